// Several workstations on one PostgreSQL server at once, each a headless process with a
// workstation name of its own: their reports come out as each gets them alone, their
// saves all arrive whole, and every invoice they queue for the print server prints once.

#include "data/settings_files/local_settings.h"
#include "data/settings_files/settings_file.h"
#include "support/concurrent_runs.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace quilla;
using test::bin;
using test::Outcome;
using test::runTogether;
using test::sheetRows;

namespace {

// A report a workstation runs, with criteria of its own so that rows of one workstation
// in another's output would show.
struct ReportStep {
    // Names the output files and the failure messages, e.g. "area-wise" or "balance-sheet".
    QString key;
    QStringList args; // after "report NAME"
};

QDate monthStart(int back) {
    const QDate t = QDate::currentDate().addMonths(-back);
    return QDate(t.year(), t.month(), 1);
}

// For workstation ws the area-wise period is one whole calendar month ws+1 months back: for ws 0
// last month, for ws 1 the month before. Areas and stock codes also differ: ws 0 takes area 1 and
// item I00001, ws 3 area 4 and I00004.
QList<ReportStep> reportsOf(int ws, bool withBalanceSheet) {
    const QString from = monthStart(ws + 1).toString(Qt::ISODate);
    const QString to = monthStart(ws).addDays(-1).toString(Qt::ISODate);
    QList<ReportStep> steps{
        {"area-wise", {"area-wise", "--set", "from=" + from, "--set", "to=" + to, "--set", "list=1"}},
        {"recovery-slip", {"recovery-slip", "--set", QStringLiteral("areas=%1").arg(ws + 1)}},
        {"month-wise", {"month-wise"}},
        {"stock-ledger", {"stock-ledger", "--set", QStringLiteral("code=I%1").arg(ws + 1, 5, 10, QLatin1Char('0')),
                          "--set", "from=" + monthStart(12).toString(Qt::ISODate), "--set",
                          "to=" + QDate::currentDate().toString(Qt::ISODate)}},
    };
    // Placed first so the balance sheet, which rebuilds the shared cash book, leads each chain.
    if (withBalanceSheet)
        steps.prepend(ReportStep{"balance-sheet", {"balance-sheet"}});
    return steps;
}

// Counts per workstation; the checks at the end expect kWorkstations times each of them.
constexpr int kWorkstations = 4;
constexpr int kBankEntries = 3; // per workstation
constexpr int kExpenses = 3;
constexpr int kQueued = 3;

// A printout without its time of printing, the one thing two prints of an invoice differ in.
QString withoutTime(const QByteArray& printed) {
    // Keeps the spaces before the colon through \1, so "Time  :9:05:07 PM" becomes "Time  :(time)"
    // and both sides keep their layout.
    static const QRegularExpression time("Time( *):\\d{1,2}:\\d\\d:\\d\\d [AP]M");
    return QString::fromLatin1(printed).replace(time, "Time\\1:(time)");
}

// The printed line where `a` first leaves `b`, with the line before it, control bytes shown.
QString firstDifference(const QString& a, const QString& b) {
    // at ends as the length of the common prefix, the first index where a and b differ or where
    // the shorter one ends.
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    // The inner lastIndexOf finds the newline that starts the differing line; the outer one,
    // searched from the character before it, finds the start of the line above. std::max keeps
    // both at zero or above when no newline is found.
    const qsizetype from = std::max<qsizetype>(0, a.lastIndexOf('\n', std::max<qsizetype>(0, a.lastIndexOf('\n', at - 1) - 1)));
    QString shown = a.mid(from, at - from + 80);
    // Control bytes other than newline become their Unicode control pictures (U+2400 plus the
    // code, so ESC shows as ␛), so printer escapes are visible in the message.
    for (QChar& c : shown)
        if (c.unicode() < 32 && c != '\n')
            c = QChar(0x2400 + c.unicode());
    return QStringLiteral("  at byte %1: %2").arg(at).arg(shown);
}

// ws 0 gives "DESK-A", ws 3 "DESK-D"; the name is also the folder of its settings root.
QString wsName(int ws) { return QStringLiteral("DESK-%1").arg(QChar('A' + ws)); }
// Amounts no two saves share, so a lost or doubled save cannot hide behind another.
QString bankAmount(int ws, int k) { return QStringLiteral("%1.%2").arg(1000 * (ws + 1) + 10 * k + 7).arg(25 + k); }
// For ws 1, k 2 this is 600+6+1 = 607 and 10+14 = 24, so "607.24"; 3k+1 stays below 300, so no two
// workstations' amounts meet.
QString expenseAmount(int ws, int k) { return QStringLiteral("%1.%2").arg(300 * (ws + 1) + 3 * k + 1).arg(10 + 7 * k); }
// ws 0 queues 1, 4 and 7, ws 1 queues 21, 24 and 27, up to 81, 84 and 87 for ws 3; no number
// repeats, which the final printed-against-queued comparison relies on.
int queuedInvoice(int ws, int k) { return 20 * (ws + 1) + 3 * k + 1; }

} // namespace

// Runs the program as separate processes against one test database. The per-workstation settings
// roots and output files live in one temporary directory, and the reports each workstation makes
// alone are the reference for every later phase.
class TestWorkstations : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> t;
    // Holds each workstation's and print server's settings root, the spreadsheets, and the .prn
    // files the servers' ports write.
    QTemporaryDir dir;

    QStringList common(const QString& name, const QString& root) const {
        return {"--workstation", name, "--settings-root", root, "--database", t->url()};
    }
    QString root(const QString& name) const { return dir.filePath(name); }
    // For example DESK-B-area-wise-alone.xlsx; the phase keeps runs of one report apart.
    QString reportFile(int ws, const QString& key, const QString& phase) const {
        return dir.filePath(QStringLiteral("%1-%2-%3.xlsx").arg(wsName(ws), key, phase));
    }
    QList<QStringList> reportChain(int ws, bool withBalanceSheet, const QString& phase) const {
        QList<QStringList> chain;
        for (const ReportStep& s : reportsOf(ws, withBalanceSheet))
            chain << QStringList{"report"} + s.args + QStringList{"--xlsx", reportFile(ws, s.key, phase)} +
                         common(wsName(ws), root(wsName(ws)));
        return chain;
    }
    // Every report of every workstation as it came out in the phase against alone.
    void compareReports(bool withBalanceSheet, const QString& phase) {
        // Requiring more than one row alone keeps an empty report from passing as equal to an
        // empty one.
        for (int ws = 0; ws < kWorkstations; ++ws)
            for (const ReportStep& s : reportsOf(ws, withBalanceSheet)) {
                const QList<QStringList> alone = sheetRows(reportFile(ws, s.key, "alone"));
                const QList<QStringList> together = sheetRows(reportFile(ws, s.key, phase));
                QVERIFY2(alone.size() > 1, qPrintable(wsName(ws) + " " + s.key + ": no rows alone"));
                QVERIFY2(alone == together, qPrintable(QStringLiteral("%1 %2 (%3): %4 rows alone, %5 together")
                                                           .arg(wsName(ws), s.key, phase)
                                                           .arg(alone.size())
                                                           .arg(together.size())));
            }
    }
    static void expectAllSucceeded(const QList<QList<Outcome>>& results) {
        for (const QList<Outcome>& chain : results)
            for (const Outcome& o : chain)
                QVERIFY2(o.code == 0, qPrintable(o.text()));
    }
    // Returns counts as double too, so the QCOMPAREs against it compare doubles.
    double number(const QString& sql, const QVariantList& values = {}) {
        return t->db().value(sql, values).toDouble();
    }

private Q_SLOTS:
    // The test's own connection is closed while the demo-data process fills the database, allowing
    // up to ten minutes, and reopened to read what it wrote.
    void initTestCase() {
        t = std::make_unique<test::TestDatabase>();
        t->close();
        QProcess p;
        p.start(bin(), {"demo-data", "--invoices", "300", "--settings-root", root("setup"), "--database", t->url()});
        QVERIFY(p.waitForFinished(600000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        t->reopen();
        for (int ws = 0; ws < kWorkstations; ++ws) {
            // Invoices go to the workstation with the printer.
            data::LocalSettings settings(root(wsName(ws)));
            // Differs from the servers' file only in the third value; with this file the
            // workstations' print-invoice calls below go to the queue rather than to a port.
            data::settings_file::writeLines(settings.path("VSS/PrtSet.mmc"), {"D", "L1", "1", "1", "0", "0", "0"});
        }
        for (const QString& server : {QStringLiteral("PRINT-1"), QStringLiteral("PRINT-2")}) {
            data::LocalSettings settings(root(server));
            data::settings_file::writeLines(settings.path("VSS/PrtSet.mmc"), {"D", "L1", "0", "1", "0", "0", "0"});
            // Maps LPT1 to PRINT-1.prn or PRINT-2.prn in the temporary directory, which the last
            // checks read as what each server printed.
            data::settings_file::writeLines(settings.path("VSS/Ports.mmc"), {"LPT1=" + dir.filePath(server + ".prn")});
        }
    }

    void workstationsTogetherGetWhatTheyGetAlone() {
        // Alone: one workstation after the other.
        for (int ws = 0; ws < kWorkstations; ++ws)
            expectAllSucceeded(runTogether(QList<QList<QStringList>>{reportChain(ws, true, "alone")}));
        // The cash book as left by the alone balance sheets; the concurrent run must leave the
        // same count, each SNO once.
        const double cashRows = number("SELECT count(*) FROM CashTransaction");
        QVERIFY(cashRows > 0);

        // Together: every report at once, the balance sheets rebuilding the one cash book.
        QList<QList<QStringList>> chains;
        for (int ws = 0; ws < kWorkstations; ++ws)
            chains << reportChain(ws, true, "together");
        expectAllSucceeded(runTogether(chains));
        compareReports(true, "together");
        QCOMPARE(number("SELECT count(*) FROM CashTransaction"), cashRows);
        QCOMPARE(number("SELECT count(DISTINCT SNO) FROM CashTransaction"), cashRows);
    }

    void savesAndPrintsAmongReportsAllArriveOnce() {
        const double bankRowsBefore = number("SELECT count(*) FROM BStat");
        const double expenseRowsBefore = number("SELECT count(*) FROM Exp");
        const double expenseSumBefore = number("SELECT COALESCE(SUM(Amount), 0) FROM Exp");

        // Every invoice once alone, as the print server's port would get it.
        QMap<int, QByteArray> alone;
        // Each queued invoice is printed once through PRINT-1's settings into its own file; these
        // bytes are the reference that the servers' port output is built from.
        for (int ws = 0; ws < kWorkstations; ++ws)
            for (int k = 0; k < kQueued; ++k) {
                const int n = queuedInvoice(ws, k);
                const QString out = dir.filePath(QStringLiteral("alone-%1.prn").arg(n));
                const QStringList args =
                    QStringList{"print-invoice", QString::number(n), "--output", out} + common("PRINT-1", root("PRINT-1"));
                expectAllSucceeded(runTogether(QList<QList<QStringList>>{QList<QStringList>{args}}));
                QFile f(out);
                QVERIFY(f.open(QIODevice::ReadOnly));
                alone.insert(n, f.readAll());
                QVERIFY(!alone.value(n).isEmpty());
            }

        // Two print servers serve the queue while the workstations work.
        QList<QProcess*> servers;
        for (const QString& server : {QStringLiteral("PRINT-1"), QStringLiteral("PRINT-2")}) {
            auto* p = new QProcess(this);
            // Children of the test object; they run until terminate() below and their standard
            // output is read after they finish.
            p->start(bin(), QStringList{"print-server", "--interval", "50"} + common(server, root(server)));
            QVERIFY(p->waitForStarted());
            servers << p;
        }

        QList<QList<QStringList>> chains;
        for (int ws = 0; ws < kWorkstations; ++ws) {
            const QStringList c = common(wsName(ws), root(wsName(ws)));
            QList<QStringList> chain;
            const QList<QStringList> reports = reportChain(ws, false, "busy");
            // Interleaves the kinds step by step: at step k a report, a bank entry, a print and an
            // expense. With four reports and three of each other kind that is four steps and 13
            // commands per workstation.
            for (int k = 0; k < std::max({kBankEntries, kExpenses, kQueued, int(reports.size())}); ++k) {
                if (k < reports.size())
                    chain << reports[k];
                // The bank cycles 1, 2, 3 over ws+k so every bank gets entries, and the second
                // entry of each workstation is a withdrawal.
                if (k < kBankEntries)
                    chain << QStringList{"bank-entry", "--bank", QString::number(1 + (ws + k) % 3), "--amount",
                                         bankAmount(ws, k), "--detail", QStringLiteral("%1 entry %2").arg(wsName(ws)).arg(k)} +
                                 (k == 1 ? QStringList{"--withdrawal"} : QStringList{}) + c;
                // Without --output the invoice is expected to enter the RemPrint queue the servers
                // drain.
                if (k < kQueued)
                    chain << QStringList{"print-invoice", QString::number(queuedInvoice(ws, k))} + c;
                if (k < kExpenses)
                    chain << QStringList{"expense", "--head", QString::number(1 + (ws + k) % 10), "--amount",
                                         expenseAmount(ws, k), "--details",
                                         QStringLiteral("%1 expense %2").arg(wsName(ws)).arg(k)} +
                                 c;
            }
            chains << chain;
        }
        // Results come back in chain order, so results[ws] belongs to workstation ws.
        const QList<QList<Outcome>> results = runTogether(chains);

        // The queue drains; then the servers stop.
        QElapsedTimer waited;
        waited.start();
        // Waits up to two minutes for the servers to empty the queue; qWait runs the event loop
        // meanwhile.
        while (number("SELECT count(*) FROM RemPrint") > 0 && waited.elapsed() < 120000)
            QTest::qWait(100);
        for (QProcess* p : servers) {
            p->terminate();
            QVERIFY(p->waitForFinished(30000));
        }
        // Checked only after the servers are stopped, so a failing command cannot end the test
        // with the servers still running.
        expectAllSucceeded(results);
        compareReports(false, "busy");
        // Confirms the wait above ended because the queue emptied and not by timeout.
        QCOMPARE(number("SELECT count(*) FROM RemPrint"), 0.0);

        // Every bank entry and expense is there once, under the number its command told.
        static const QRegularExpression savedAs("Saved (?:bank entry|expense) (\\d+):");
        // told maps each saved row's detail text, the argument after --details for an expense or
        // --detail for a bank entry, to the number its command printed.
        for (int ws = 0; ws < kWorkstations; ++ws) {
            QMap<QString, int> told;
            for (const Outcome& o : results[ws]) {
                const QRegularExpressionMatch m = savedAs.match(o.out);
                if (m.hasMatch())
                    told.insert(o.args.at(o.args.indexOf(o.args.first() == "expense" ? "--details" : "--detail") + 1),
                                m.captured(1).toInt());
            }
            for (int k = 0; k < kBankEntries; ++k) {
                const QString detail = QStringLiteral("%1 entry %2").arg(wsName(ws)).arg(k);
                // A row fills either the deposit or the withdrawal, so their sum with nulls as 0
                // is the entry's amount; amounts are compared in whole cents to avoid
                // floating-point mismatch.
                QSqlQuery q = t->db().run("SELECT Nbr, BSNO, COALESCE(Deposite, 0) + COALESCE(Withdrawal, 0) FROM BStat "
                                          "WHERE Detail = ?",
                                          {detail});
                QVERIFY2(q.next(), qPrintable(detail + " is missing"));
                QCOMPARE(q.value(0).toInt(), told.value(detail));
                QCOMPARE(q.value(1).toInt(), 1 + (ws + k) % 3);
                QCOMPARE(qRound64(q.value(2).toDouble() * 100), qRound64(bankAmount(ws, k).toDouble() * 100));
                QVERIFY2(!q.next(), qPrintable(detail + " is there twice"));
            }
            for (int k = 0; k < kExpenses; ++k) {
                const QString details = QStringLiteral("%1 expense %2").arg(wsName(ws)).arg(k);
                QSqlQuery q = t->db().run("SELECT SNO, EHead, Amount FROM Exp WHERE Details = ?", {details});
                QVERIFY2(q.next(), qPrintable(details + " is missing"));
                QCOMPARE(q.value(0).toInt(), told.value(details));
                QCOMPARE(q.value(1).toInt(), 1 + (ws + k) % 10);
                QCOMPARE(qRound64(q.value(2).toDouble() * 100), qRound64(expenseAmount(ws, k).toDouble() * 100));
                QVERIFY2(!q.next(), qPrintable(details + " is there twice"));
            }
        }
        // Each count grew by exactly 12, so with the per-row checks nothing was lost or doubled.
        QCOMPARE(number("SELECT count(*) FROM BStat"), bankRowsBefore + kWorkstations * kBankEntries);
        QCOMPARE(number("SELECT count(*) FROM Exp"), expenseRowsBefore + kWorkstations * kExpenses);
        double added = 0;
        for (int ws = 0; ws < kWorkstations; ++ws)
            for (int k = 0; k < kExpenses; ++k)
                added += expenseAmount(ws, k).toDouble();
        QCOMPARE(qRound64(number("SELECT SUM(Amount) FROM Exp") * 100), qRound64((expenseSumBefore + added) * 100));
        // Each bank's running balance ends at its deposits less its withdrawals.
        const QList<QVariantList> banks = test::ResultRows(
            t->db(), "SELECT BSNO, SUM(COALESCE(Deposite, 0) - COALESCE(Withdrawal, 0)), MAX(Nbr) FROM BStat GROUP BY BSNO");
        // Three banks in BStat after the entries, cycling over banks 1 to 3; each bank's last row
        // by Nbr must hold its balance as deposits less withdrawals over all its rows.
        QCOMPARE(banks.size(), 3);
        for (const QVariantList& bank : banks)
            QCOMPARE(qRound64(number("SELECT Bal FROM BStat WHERE Nbr = ?", {bank.at(2)}) * 100),
                     qRound64(bank.at(1).toDouble() * 100));

        // Every queued invoice printed once: each server's port got the invoices it
        // told it printed, whole and in that order, and together they are the queued ones.
        static const QRegularExpression printedLine("printed invoice (\\d+)");
        // Counts every "printed invoice" line across both servers, and per server builds the
        // expected port bytes by joining the alone printouts in the order logged.
        QMap<int, int> printed;
        for (int s = 0; s < servers.size(); ++s) {
            QByteArray expected;
            const QString log = QString::fromUtf8(servers[s]->readAllStandardOutput());
            for (auto m = printedLine.globalMatch(log); m.hasNext();) {
                const int n = m.next().captured(1).toInt();
                ++printed[n];
                expected += alone.value(n);
            }
            QFile port(dir.filePath(QStringLiteral("PRINT-%1.prn").arg(s + 1)));
            // A server that printed nothing may have no port file; that reads as empty.
            const QByteArray got = port.open(QIODevice::ReadOnly) ? port.readAll() : QByteArray();
            const QString gotText = withoutTime(got);
            const QString expectedText = withoutTime(expected);
            // The message shows the first difference from each side, then the server's log.
            QVERIFY2(gotText == expectedText,
                     qPrintable(QStringLiteral("PRINT-%1: %2 bytes printed, %3 expected; first difference:\n%4\n%5\n%6")
                                    .arg(s + 1)
                                    .arg(got.size())
                                    .arg(expected.size())
                                    .arg(firstDifference(gotText, expectedText))
                                    .arg(firstDifference(expectedText, gotText))
                                    .arg(log)));
        }
        QMap<int, int> queued;
        for (int ws = 0; ws < kWorkstations; ++ws)
            for (int k = 0; k < kQueued; ++k)
                queued.insert(queuedInvoice(ws, k), 1);
        // All values 1 and the same keys: each queued invoice printed exactly once across both
        // servers, and nothing else printed.
        QCOMPARE(printed, queued);
    }

    void cleanupTestCase() { t.reset(); }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestWorkstations test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}

#include "test_workstations.moc"
