// One workstation name, two runs: the desktop program and a script on the same computer
// (the default name is the host's), or two terminals. Each run of a report that builds
// work rows gets exactly what it gets alone — never the other run's rows, never every
// row twice — and a balance sheet made while others save bank entries reads one moment.

#include "data/work_rows_lock.h"
#include "support/concurrent_runs.h"
#include "support/test_database.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sys/stat.h>

using namespace quilla;
using test::bin;
using test::Outcome;
using test::runTogether;
using test::sheetRows;

namespace {

QDate monthStart(int back) {
    const QDate t = QDate::currentDate().addMonths(-back);
    return QDate(t.year(), t.month(), 1);
}

// Reports that rebuild work rows, each with criteria of its own, so that one run's rows
// in another's output would show.
struct Step {
    QString key;
    QStringList args;
};

QList<Step> steps() {
    auto period = [](int back) {
        return QStringList{"--set", "from=" + monthStart(back).toString(Qt::ISODate), "--set",
                           "to=" + monthStart(back - 1).addDays(-1).toString(Qt::ISODate)};
    };
    return {
        {"area-wise-1", QStringList{"area-wise", "--set", "list=1"} + period(1)},
        {"area-wise-2", QStringList{"area-wise", "--set", "list=1"} + period(2)},
        {"stock-ledger", {"stock-ledger", "--set", "item=I00002", "--set",
                          "from=" + monthStart(12).toString(Qt::ISODate), "--set",
                          "to=" + QDate::currentDate().toString(Qt::ISODate)}},
        {"recovery-slip", {"recovery-slip", "--set", "areas=1"}},
        {"month-wise", {"month-wise"}},
    };
}

} // namespace

class TestSharedWorkstation : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> t;
    QTemporaryDir dir;

    QStringList common(const QString& workstation) const {
        return {"--workstation", workstation, "--settings-root", dir.filePath("root"), "--database", t->url(), "--quiet"};
    }
    QStringList report(const Step& s, const QString& workstation, const QString& file) const {
        return QStringList{"report"} + s.args + QStringList{"--xlsx", dir.filePath(file)} + common(workstation);
    }
    static void expectAllSucceeded(const QList<QList<Outcome>>& results) {
        for (const QList<Outcome>& chain : results)
            for (const Outcome& o : chain)
                QVERIFY2(o.code == 0, qPrintable(o.text()));
    }

    // Whether another process waits for the work-rows lock: on PostgreSQL an advisory lock
    // not granted, on SQLite an open-file-description lock queued on the database file.
    bool someoneWaits() {
        if (t->target().kind != data::ServerKind::SQLite)
            return t->db().value("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted").toInt() > 0;
        struct stat st {};
        if (::stat(QFile::encodeName(t->target().sqlitePath).constData(), &st) != 0)
            return false;
        QFile locks("/proc/locks");
        if (!locks.open(QIODevice::ReadOnly))
            return false;
        const QByteArray inode = ':' + QByteArray::number(qulonglong(st.st_ino)) + ' ';
        for (const QByteArray& line : locks.readAll().split('\n'))
            if (line.contains("->") && line.contains("OFDLCK") && line.contains(inode))
                return true;
        return false;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir.isValid());
        t = std::make_unique<test::TestDatabase>();
        t->close();
        QProcess p;
        p.start(bin(), {"demo-data", "--invoices", "300", "--settings-root", dir.filePath("root"), "--database", t->url()});
        QVERIFY(p.waitForFinished(600000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        t->reopen();
    }

    void runsUnderOneNameGetWhatTheyGetAlone() {
        for (const Step& s : steps())
            expectAllSucceeded(runTogether({{report(s, "SAME", s.key + "-alone.xlsx")}}));
        // Every report at once under the one name, three times over: each run deletes the
        // name's rows and builds its own while the others build and read theirs.
        for (int round = 0; round < 3; ++round) {
            QList<QList<QStringList>> chains;
            for (const Step& s : steps())
                chains << QList<QStringList>{report(s, "SAME", QStringLiteral("%1-%2.xlsx").arg(s.key).arg(round))};
            chains << QList<QStringList>{report(steps().first(), "SAME", QStringLiteral("again-%1.xlsx").arg(round))};
            expectAllSucceeded(runTogether(chains));
            for (const Step& s : steps()) {
                const QList<QStringList> alone = sheetRows(dir.filePath(s.key + "-alone.xlsx"));
                const QList<QStringList> together = sheetRows(dir.filePath(QStringLiteral("%1-%2.xlsx").arg(s.key).arg(round)));
                QVERIFY2(alone.size() > 4, qPrintable(s.key + ": no rows alone"));
                QVERIFY2(alone == together, qPrintable(QStringLiteral("%1, round %2: %3 rows alone, %4 together")
                                                           .arg(s.key)
                                                           .arg(round)
                                                           .arg(alone.size())
                                                           .arg(together.size())));
            }
            QCOMPARE(sheetRows(dir.filePath(QStringLiteral("again-%1.xlsx").arg(round))),
                     sheetRows(dir.filePath(steps().first().key + "-alone.xlsx")));
        }
    }

    void aRunWaitsWhileItsNameIsHeldAndOtherNamesGoOn() {
        const Step area = steps().first();
        expectAllSucceeded(runTogether({{report(area, "DESK", "desk-alone.xlsx")}}));
        // Held here as the desktop program holds it from generating to its preview.
        auto held = std::make_unique<data::WorkRowsLock>(t->db(), QStringLiteral("DESK"));
        QProcess waiting;
        waiting.start(bin(), report(area, "DESK", "desk-waited.xlsx"));
        QVERIFY(waiting.waitForStarted());
        QDeadlineTimer deadline(120000);
        while (!someoneWaits() && waiting.state() == QProcess::Running && !deadline.hasExpired())
            QThread::msleep(20);
        QVERIFY2(waiting.state() == QProcess::Running, waiting.readAllStandardError().constData());
        QVERIFY(someoneWaits());
        // Another name is not held up meanwhile.
        expectAllSucceeded(runTogether({{report(area, "OTHER", "other.xlsx")}}));
        QCOMPARE(waiting.state(), QProcess::Running);
        held.reset();
        QVERIFY(waiting.waitForFinished(120000));
        QVERIFY2(waiting.exitCode() == 0, waiting.readAllStandardError().constData());
        QCOMPARE(sheetRows(dir.filePath("desk-waited.xlsx")), sheetRows(dir.filePath("desk-alone.xlsx")));
        QCOMPARE(sheetRows(dir.filePath("other.xlsx")), sheetRows(dir.filePath("desk-alone.xlsx")));
    }

    void aBalanceSheetReadsOneMomentWhileDepositsAreSaved() {
        // A deposit moves cash from the hand to the bank: the net stays as it was. A sheet
        // that read the cash book before a deposit and the bank after it is off by one.
        expectAllSucceeded(runTogether({{QStringList{"report", "balance-sheet", "--xlsx", dir.filePath("bs-alone.xlsx")} +
                                         common("BS-ALONE")}}));
        auto netOf = [&](const QString& workstation) {
            return t->db().value("SELECT SUM(A1) - SUM(B1) FROM General WHERE CompN = ?", {workstation}).toDouble();
        };
        const double net = netOf("BS-ALONE");
        const int bankRows = t->db().value("SELECT count(*) FROM BStat").toInt();

        constexpr int kDeposits = 12, kSheetChains = 3, kSheets = 4;
        QList<QList<QStringList>> chains;
        QList<QStringList> deposits;
        for (int k = 0; k < kDeposits; ++k)
            deposits << QStringList{"bank-entry", "--bank", "1", "--amount", QStringLiteral("%1.10").arg(1010 + k),
                                    "--detail", QStringLiteral("deposit %1").arg(k)} +
                            common("CASHIER");
        chains << deposits;
        QStringList names;
        for (int c = 0; c < kSheetChains; ++c) {
            QList<QStringList> sheets;
            for (int k = 0; k < kSheets; ++k) {
                names << QStringLiteral("BS-%1-%2").arg(c).arg(k);
                sheets << QStringList{"report", "balance-sheet", "--xlsx", dir.filePath(names.last() + ".xlsx")} +
                              common(names.last());
            }
            chains << sheets;
        }
        expectAllSucceeded(runTogether(chains));
        QCOMPARE(t->db().value("SELECT count(*) FROM BStat").toInt(), bankRows + kDeposits);
        for (const QString& name : names)
            QVERIFY2(qAbs(netOf(name) - net) < 0.005,
                     qPrintable(QStringLiteral("%1: net %2, alone %3").arg(name).arg(netOf(name), 0, 'f', 2).arg(net, 0, 'f', 2)));
        // The cash book left behind is one book, each row once.
        QCOMPARE(t->db().value("SELECT count(DISTINCT SNO) FROM CashTransaction").toInt(),
                 t->db().value("SELECT count(*) FROM CashTransaction").toInt());
    }

    void cleanupTestCase() { t.reset(); }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestSharedWorkstation test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}
#include "test_shared_workstation.moc"
