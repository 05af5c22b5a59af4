// The program killed (SIGKILL, as a power cut or an impatient user's kill would) in the
// middle of work that rewrites stored rows: balances recomputed, the cash book rebuilt,
// a report's work rows generated. Whatever the moment, the rows it touches are as they
// were before the run or as an uninterrupted run leaves them, never a mix; the SQLite
// file stays sound and the next run does the work.
//
// Three kinds of kill: at every commit point in turn (QUILLA_TEST_STALL_AT_COMMIT holds
// the program just before it), so that work split over two commits shows; at seeded
// random moments over the length of an uninterrupted run; and, on PostgreSQL, while the
// server is seen running a statement of a transaction of the program's that has written.

#include "data/settings_files/local_settings.h"
#include "platform/system_services.h"
#include "support/test_database.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <functional>
#include <unistd.h>

using namespace quilla;
using quilla::test::exec;

namespace {

QString bin() {
    return qEnvironmentVariable("QUILLA_BIN");
}

// One piece of work, the tables it may touch, and how to put them into a state the work
// changes (stale balances, an old cash book, someone's old report rows).
struct Work {
    QString name;
    QStringList args; // after "report NAME"
    QStringList tables;
    std::function<void(const data::Database&)> makeStale;
};

// The rows of each table, in an order of their own, as one digest per table. Amounts to
// the cent: two uninterrupted runs of the same work on PostgreSQL store sums (a
// supplier's balance over 60,000 rows, the area-wise quantities) that differ in their
// last binary digits, the rows being added in another order.
QStringList snapshot(const data::Database& db, const QStringList& tables) {
    QStringList out;
    for (const QString& table : tables) {
        QStringList rows;
        for (const QVariantList& row :
             test::ResultRows(db, QStringLiteral("SELECT * FROM ") + table)) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << v.toString();
            rows << cells.join(QChar(0x1f));
        }
        rows.sort();
        out << QStringLiteral("%1: %2 rows, %3")
                   .arg(table)
                   .arg(rows.size())
                   .arg(
                       QString::fromLatin1(QCryptographicHash::hash(rows.join(QChar(0x1e)).toUtf8(),
                                                                    QCryptographicHash::Sha1)
                                               .toHex()));
    }
    return out;
}

QString bulkNumbers() {
    return QStringLiteral(
        "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "SELECT i FROM n) s");
}

// A PDF that is there is whole: what a killed writer leaves is no file, never half a one.
bool wholeOrAbsent(const QString& path) {
    QFile f(path);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    return bytes.startsWith("%PDF") && bytes.trimmed().endsWith("%%EOF");
}

struct Figures {
    int commitPoints = 0, timed = 0, watched = 0;
    int leftBefore = 0, leftAfter = 0;
};

} // namespace

class TestCrashSafety : public test::DatabaseTestCase {
    Q_OBJECT

    QTemporaryDir dir_;
    int runs_ = 0;
    int customer_ = 0, supplier_ = 0; // the parties with the longest ledgers
    Figures total_;

    QStringList command(const Work& w) {
        return QStringList{"report", w.name} + w.args +
               QStringList{"--pdf",
                           dir_.filePath(QStringLiteral("%1-%2.pdf").arg(w.name).arg(++runs_)),
                           "--settings-root",
                           dir_.filePath("ws"),
                           "--database",
                           t->url()};
    }

    QProcess* start(const Work& w, int stallAt = 0) {
        auto* p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (stallAt > 0)
            env.insert("QUILLA_TEST_STALL_AT_COMMIT", QString::number(stallAt));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(bin(), command(w));
        return p;
    }

    void kill(QProcess* p) {
        // Only a running process: kill(0) would reach this test's own process group.
        if (const qint64 pid = p->processId(); pid > 0)
            ::kill(pid_t(pid), SIGKILL);
        p->waitForFinished(30000);
        // PostgreSQL: the killed client's server process finishes the statement it was
        // running before it notices the client gone and rolls back. The rows are looked
        // at, and staged again, once it has gone; staged meanwhile, they would deadlock
        // with it.
        if (!test::onPostgres())
            return;
        QElapsedTimer waited;
        waited.start();
        while (
            db().value("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                       "AND pid <> pg_backend_pid()")
                    .toInt() > 0 &&
            waited.elapsed() < 120000)
            QTest::qWait(20);
    }

    // The SQLite file as a fresh connection finds it after the kill: every page and
    // record readable (quick_check), and, at the end, every index agreeing with its table.
    bool sound(bool thorough = false) {
        if (test::onPostgres())
            return true;
        auto fresh = db().openAnother();
        return fresh->value(thorough ? "PRAGMA integrity_check" : "PRAGMA quick_check")
                   .toString() == QLatin1String("ok");
    }

    // The database's whole business: demo documents, and one customer, one supplier and
    // one bank with ledgers long enough that rewriting them takes a while.
    void business() {
        t->close();
        QProcess demo;
        demo.start(bin(), {"demo-data", "--invoices", "1500", "--settings-root",
                           dir_.filePath("ws"), "--database", t->url()});
        QVERIFY(demo.waitForFinished(600000));
        QVERIFY2(demo.exitCode() == 0, demo.readAll().constData());
        t->reopen();
        customer_ =
            db().value("SELECT CID FROM CustAcc GROUP BY CID ORDER BY COUNT(*) DESC, CID LIMIT 1")
                .toInt();
        supplier_ =
            db().value("SELECT SID FROM SuppAcc GROUP BY SID ORDER BY COUNT(*) DESC, SID LIMIT 1")
                .toInt();
        QVERIFY(customer_ > 0 && supplier_ > 0);
        const int rows = 60000;
        exec(db(),
             "INSERT INTO CustAcc (SNO, CID, Dat, Entry, Details, BillTot, Credit, Debit, Ret, "
             "Balance, Loc, USR) "
             "SELECT 1000000 + i, ?, ?, 900000 + i, 'receipt', 0, 0, (i % 97) + 0.25, 0, 0, 1, "
             "'crash' FROM " +
                 bulkNumbers(),
             {customer_, QDate(2019, 4, 1), rows});
        exec(db(),
             "INSERT INTO SuppAcc (SNO, SID, Dat, Entry, Details, BillTot, Credit, Debit, Ret, "
             "Balance, Loc, USR) "
             "SELECT 1000000 + i, ?, ?, 900000 + i, 'payment', 0, (i % 89) + 0.5, 0, 0, 0, 1, "
             "'crash' FROM " +
                 bulkNumbers(),
             {supplier_, QDate(2019, 5, 1), rows});
        exec(db(),
             "INSERT INTO BStat (Nbr, BSNO, DAT, Detail, Deposite, Withdrawal, Bal, USR) "
             "SELECT 1000000 + i, 2, ?, 'cheque', CASE WHEN i % 3 = 0 THEN 0 ELSE (i % 83) + 0.75 "
             "END, "
             "CASE WHEN i % 3 = 0 THEN (i % 41) + 0.5 ELSE 0 END, 0, 'crash' FROM " +
                 bulkNumbers(),
             {QDate(2019, 6, 1), rows});
    }

    QList<Work> works() {
        const QString here = platform::ComputerName();
        // Someone's old report rows, this workstation's and another's, in a work table.
        auto oldRows = [here](const QString& table, const QString& columns, const QString& values) {
            return [=](const data::Database& on) {
                exec(on, "DELETE FROM " + table);
                for (const QString& ws : {here, QStringLiteral("TILL-2")})
                    exec(on,
                         QStringLiteral("INSERT INTO %1 (%2, CompN) VALUES (%3, ?)")
                             .arg(table, columns, values),
                         {ws});
            };
        };
        const QString item =
            db().value(
                    "SELECT Code FROM Invoice GROUP BY Code ORDER BY COUNT(*) DESC, Code LIMIT 1")
                .toString();
        return {
            {"customer-account",
             {"--set", QStringLiteral("cid=%1").arg(customer_)},
             {"CustAcc", "Customer"},
             [cid = customer_](const data::Database& on) {
                 exec(on, "UPDATE CustAcc SET Balance = -1 WHERE CID = ?", {cid});
                 exec(on, "UPDATE Customer SET Balance = -1 WHERE CID = ?", {cid});
             }},
            {"supplier-account",
             {"--set", QStringLiteral("sid=%1").arg(supplier_)},
             {"SuppAcc", "Supplier"},
             [sid = supplier_](const data::Database& on) {
                 exec(on, "UPDATE SuppAcc SET Balance = -1 WHERE SID = ?", {sid});
                 exec(on, "UPDATE Supplier SET Balance = -1 WHERE SID = ?", {sid});
             }},
            {"bank-statement",
             {"--set", "bank=2", "--set",
              "from=2020-01-01"}, // the long ledger recomputed, not printed
             {"BStat"},
             [](const data::Database& on) {
                 exec(on, "UPDATE BStat SET Bal = -1 WHERE BSNO = 2");
             }},
            {"balance-sheet",
             {},
             {"CashTransaction", "General"},
             [oldRows](const data::Database& on) {
                 exec(on, "DELETE FROM CashTransaction");
                 exec(on,
                      "INSERT INTO CashTransaction (SNO, Dat, Details, Kind, AmtIn, AMTOut, "
                      "Balance, USR) "
                      "VALUES (1, ?, 'old book', 'Opening', 500, 0, 500, 'x')",
                      {QDate(2018, 1, 2)});
                 oldRows("General", "SNO, Detail, A1", "1, 'old sheet', 12.5")(on);
             }},
            {"stock-ledger",
             {"--set", "code=" + item, "--set", "from=2000-01-01"},
             {"General"},
             oldRows("General", "SNO, Detail, A1", "1, 'old ledger', 7")},
            {"area-wise",
             {},
             {"AreaSale1", "RT", "Arsale"},
             [oldRows](const data::Database& on) {
                 oldRows("AreaSale1", "SNO, Area, Code, Qty", "1, 'Old Town', 'Z9', 4")(on);
                 oldRows("RT", "SNO, Area, ICode, NetQty, AreaNo", "1, 'Old Town', 'Z9', 4, 1")(on);
                 oldRows("Arsale", "Code, Name", "'Z9', 'old item'")(on);
             }},
            {"month-wise",
             {},
             {"General"},
             oldRows("General", "SNO, Detail, A1", "1, 'old month', 3")},
        };
    }

    // PostgreSQL: whether a backend other than ours is running a statement in a
    // transaction that has written already (it has a transaction id only then). Qt's
    // driver runs prepared statements as EXECUTE, so the statement's text says nothing.
    bool writerAtWork() {
        return db().value(
                       "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                       "AND pid <> pg_backend_pid() AND state = 'active' AND backend_xid IS NOT "
                       "NULL")
                   .toInt() > 0;
    }

private Q_SLOTS:
    // One business for every piece of work: it takes a while to write.
    void init() {
        if (t)
            return;
        QVERIFY(dir_.isValid());
        freshDatabase();
        business();
    }
    void cleanup() {}

    void cleanupTestCase() {
        if (!t)
            return;
        QVERIFY(sound(true));
        QVERIFY2(!test::onPostgres() || total_.watched > 0,
                 "no run was caught inside a writing statement, so none was killed there");
        qInfo("%s: %d kills survived (%d at commit points, %d timed, %d in a statement)",
              test::onPostgres() ? "PostgreSQL" : "SQLite",
              total_.commitPoints + total_.timed + total_.watched, total_.commitPoints,
              total_.timed, total_.watched);
        t.reset();
    }

    void killedWorkLeavesItsRowsBeforeOrAfter_data() {
        QTest::addColumn<QString>("work");
        for (const char* name : {"customer-account", "supplier-account", "bank-statement",
                                 "balance-sheet", "stock-ledger", "area-wise", "month-wise"})
            QTest::newRow(name) << QString(name);
    }
    void killedWorkLeavesItsRowsBeforeOrAfter() {
        QFETCH(QString, work);
        QRandomGenerator random(20260313);
        for (const Work& w : works()) {
            if (w.name != work)
                continue;
            const QString what = w.name;
            w.makeStale(db());
            const QStringList before = snapshot(db(), w.tables);

            QElapsedTimer clock;
            clock.start();
            QProcess* clean = start(w);
            QVERIFY(clean->waitForFinished(300000));
            const qint64 length = clock.elapsed();
            QVERIFY2(clean->exitCode() == 0, qPrintable(what + ": " + clean->readAll()));
            const QStringList after = snapshot(db(), w.tables);
            QVERIFY2(before != after,
                     qPrintable(what + " changed nothing; the fixture shows no fault"));

            Figures f;
            auto check = [&](const QString& how) {
                const QStringList now = snapshot(db(), w.tables);
                QVERIFY2(now == before || now == after,
                         qPrintable(
                             QStringLiteral("%1 killed %2 left:\n  %3\nbefore:\n  %4\nafter:\n  %5")
                                 .arg(what, how, now.join("\n  "), before.join("\n  "),
                                      after.join("\n  "))));
                ++(now == before ? f.leftBefore : f.leftAfter);
                QVERIFY2(sound(),
                         qPrintable(what + " killed " + how + " left a damaged database file"));
            };
            // The rows as before the run again; false (and the test failed) when they are not.
            auto again = [&] {
                w.makeStale(db());
                const bool same = snapshot(db(), w.tables) == before;
                if (!same)
                    QTest::qFail(qPrintable(what + ": the stale rows could not be put back"),
                                 __FILE__, __LINE__);
                return same;
            };

            // At each commit point in turn, until the work finishes before the next.
            qint64 firstCommit = 0; // how long the work takes to reach its first commit
            for (int point = 1;; ++point) {
                if (!again())
                    return;
                QProcess* p = start(w, point);
                QByteArray said;
                QElapsedTimer waited;
                waited.start();
                while (!said.contains("stalled before commit point") &&
                       p->state() != QProcess::NotRunning && waited.elapsed() < 300000) {
                    p->waitForReadyRead(200);
                    said += p->readAll();
                }
                const bool stalled = said.contains("stalled before commit point");
                if (point == 1 && stalled)
                    firstCommit = waited.elapsed();
                if (!stalled) {
                    QVERIFY2(p->state() == QProcess::NotRunning,
                             qPrintable(what + " neither stalled nor ended"));
                    QVERIFY2(p->exitCode() == 0,
                             qPrintable(what + " failed under the commit hook"));
                    break;
                }
                kill(p);
                ++f.commitPoints;
                check(QStringLiteral("before commit point %1").arg(point));
                if (QTest::currentTestFailed())
                    return;
            }

            // At random moments from a quarter of the way to the first commit (start-up
            // and criteria behind) to the end of an uninterrupted run.
            const double earliest = double(firstCommit > 0 ? firstCommit : length) / 4;
            const double latest = std::max(double(length) * 1.05, earliest + 1);
            for (int i = 0; i < 6; ++i) {
                if (!again())
                    return;
                const int at = int(earliest + random.bounded(latest - earliest));
                QProcess* p = start(w);
                QVERIFY(p->waitForStarted());
                QTest::qWait(at);
                kill(p);
                ++f.timed;
                check(QStringLiteral("after %1 ms").arg(at));
                if (QTest::currentTestFailed())
                    return;
            }

            // On PostgreSQL, while the server runs one of its writing statements: three
            // such kills, in up to ten runs (a run may end between two looks). Counted:
            // a test run without any such kill fails (cleanupTestCase).
            if (test::onPostgres()) {
                for (int run = 0; run < 10 && f.watched < 3; ++run) {
                    if (!again())
                        return;
                    QProcess* p = start(w);
                    bool seen = false;
                    while (!seen && !p->waitForFinished(5))
                        seen = writerAtWork();
                    kill(p);
                    if (!seen)
                        continue;
                    ++f.watched;
                    check(QStringLiteral("in a statement"));
                    if (QTest::currentTestFailed())
                        return;
                }
            }

            // The PDFs of killed runs: whole or not there.
            for (const QFileInfo& pdf : QDir(dir_.path()).entryInfoList({w.name + "-*.pdf"}))
                QVERIFY2(wholeOrAbsent(pdf.filePath()),
                         qPrintable(pdf.fileName() + " is half written"));

            // The program works afterwards.
            if (!again())
                return;
            QProcess* last = start(w);
            QVERIFY(last->waitForFinished(300000));
            QVERIFY2(last->exitCode() == 0,
                     qPrintable(what + " after the kills: " + last->readAll()));
            QCOMPARE(snapshot(db(), w.tables), after);

            qInfo("%s (%lld ms): %d kills at commit points, %d timed, %d in a statement; %d left "
                  "the rows as before, "
                  "%d as after",
                  qPrintable(what), length, f.commitPoints, f.timed, f.watched, f.leftBefore,
                  f.leftAfter);
            total_.commitPoints += f.commitPoints;
            total_.timed += f.timed;
            total_.watched += f.watched;
            total_.leftBefore += f.leftBefore;
            total_.leftAfter += f.leftAfter;
        }
    }
};

QUILLA_DB_TEST_MAIN(TestCrashSafety)
#include "test_crash_safety.moc"
