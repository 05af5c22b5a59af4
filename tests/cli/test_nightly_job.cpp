// The nightly job as cron and the systemd timer run it: a past day's reports (the stock
// summary of that day too), the days a missed night left out, a failing report that does
// not stop the backup, and old backups pruned to the count asked for.

#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

using namespace quilla;
using quilla::test::exec;

class TestNightlyJob : public test::DatabaseTestCase {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder; // each test's own, made by fixture()
    const QTemporaryDir& dir() const { return *folder; }

    struct Run {
        int code = -1;
        QString out, err;
    };
    Run nightly(const QStringList& args, int keep = 14) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUILLA_CLOSING", qEnvironmentVariable("QUILLA_BIN"));
        env.insert("QUILLA_SETTINGS_ROOT", dir().filePath("ws"));
        env.insert("QUILLA_DATA_ROOT", dir().filePath("data"));
        env.insert("QUILLA_BACKUP_DIR", backups());
        env.insert("QUILLA_KEEP_BACKUPS", QString::number(keep));
        p.setProcessEnvironment(env);
        p.start("sh", QStringList{qEnvironmentVariable("QUILLA_NIGHTLY"), reports()} + args +
                          QStringList{"--database", t->url()});
        if (!p.waitForFinished(300000))
            return {-1, {}, "timed out"};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    QString reports() const { return dir().filePath("reports"); }
    QString backups() const { return dir().filePath("backups"); }
    QStringList backupFiles() const { return QDir(backups()).entryList(QDir::Files, QDir::Name); }

    static QStringList files(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    // One item, 100 packs in stock now: 20 bought and 3 sold on 2 March, 2 sold on 3 March.
    void fixture() {
        folder = std::make_unique<QTemporaryDir>();
        exec(db(), "INSERT INTO Stock (SNO, Code, Name, Pack, Qty, Cost) VALUES (1, 'A1', 'Amoxil', 10, 100, 5)");
        exec(db(), "INSERT INTO Customer (CID, Name, Typ) VALUES (1, 'Rahat', 0)");
        exec(db(), "INSERT INTO PurchM (CRD, Dat, SID) VALUES (1, ?, 1)", {QDate(2026, 3, 2)});
        exec(db(), "INSERT INTO Purchase (CRD, SNO, Code, Name, Cost, Qty, UNT, Bon, Net) "
                   "VALUES (1, 1, 'A1', 'Amoxil', 5, 20, 0, 0, 100)");
        exec(db(), "INSERT INTO InvM (InvNo, Dat, CID, Net) VALUES (1, ?, 1, 24), (2, ?, 1, 16)",
             {QDate(2026, 3, 2), QDate(2026, 3, 3)});
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Name, STP, Cost, Qty, Unt, Pack, Bon, Disc, Stax, Net) "
                   "VALUES (1, 1, 'A1', 'Amoxil', 8, 5, 3, 0, 10, 0, 0, 0, 24), "
                   "(2, 1, 'A1', 'Amoxil', 8, 5, 2, 0, 10, 0, 0, 0, 16)");
    }

    static const QStringList& dayFiles() {
        static const QStringList all{"expenses.pdf", "invoices.pdf", "invoices.xlsx", "returns.pdf",
                                     "sales.pdf",    "stock.pdf",    "stock.xlsx"};
        return all;
    }

private Q_SLOTS:
    void aPastDayGetsEveryReportOfThatDay() {
        fixture();
        const Run r = nightly({"2026-03-02"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out, QString()); // cron mails nothing when all went well
        QCOMPARE(r.err, QString());
        const QString day = QDir(reports()).filePath("2026-03-02");
        QCOMPARE(files(day), dayFiles());
        // The stock summary of 2 March: 85 at its start (100 now, less the 15 moved since),
        // 20 bought, 3 sold, 102 computed and 102 at its end.
        const test::XlsxContent stock = test::ReadXlsxTable(QDir(day).filePath("stock.xlsx"));
        QStringList header, row;
        for (const test::XlsxCell& c : stock.rows.value(0))
            header << c.text;
        for (const test::XlsxCell& c : stock.rows.value(1))
            row << c.text;
        // The printed captions (the sheet is the page report's form).
        QCOMPARE(header, (QStringList{"Code", "Item Name", "Qty", "Cost", "Net", "+ Qty", "Purchase Net", "- Qty",
                                      "Purch. Ret Net", "- Qty", "Sale Net", "+ Qty", "Sale Ret Net", "+ Qty", "TR In Net",
                                      "- Qty", "TR Out Net", "F.Qty", "S.Qty"}));
        QCOMPARE(row, (QStringList{"A1", "Amoxil", "85", "5", "425", "20", "100", "0", "0", "3", "15", "0", "0", "0", "0",
                                   "0", "0", "102", "102"}));
        QCOMPARE(stock.rows.size(), 2);
        // The day's invoices: invoice 1 only.
        const test::XlsxContent invoices = test::ReadXlsxTable(QDir(day).filePath("invoices.xlsx"));
        QCOMPARE(invoices.rows.size(), 2);
        QCOMPARE(invoices.rows[1].value(0).text, QString("1"));
        QCOMPARE(backupFiles().size(), 1);
        // A day asked for is not where the nightly runs left off.
        QVERIFY(!QFile::exists(QDir(reports()).filePath(".last-day")));
    }

    void aMissedNightIsWrittenByTheNextRun() {
        fixture();
        const QDate today = QDate::currentDate();
        QVERIFY(QDir().mkpath(reports()));
        QFile last(QDir(reports()).filePath(".last-day"));
        QVERIFY(last.open(QIODevice::WriteOnly));
        last.write(today.addDays(-3).toString(Qt::ISODate).toUtf8() + "\n");
        last.close();
        const Run r = nightly({});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(QDir(reports()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{today.addDays(-2).toString(Qt::ISODate), today.addDays(-1).toString(Qt::ISODate),
                              today.toString(Qt::ISODate)}));
        for (int back = 0; back <= 2; ++back)
            QCOMPARE(files(QDir(reports()).filePath(today.addDays(-back).toString(Qt::ISODate))), dayFiles());
        QVERIFY(last.open(QIODevice::ReadOnly));
        QCOMPARE(last.readAll().trimmed(), today.toString(Qt::ISODate).toUtf8());
        last.close();
        // Run again the same night: today only.
        QVERIFY(QDir(QDir(reports()).filePath(today.addDays(-1).toString(Qt::ISODate))).removeRecursively());
        QCOMPARE(nightly({}).code, 0);
        QVERIFY(!QFile::exists(QDir(reports()).filePath(today.addDays(-1).toString(Qt::ISODate))));
    }

    void aFailingReportDoesNotSkipTheBackupAndOldBackupsGo() {
        fixture();
        QCOMPARE(nightly({"2026-03-02"}).code, 0);
        const QStringList first = backupFiles();
        QCOMPARE(first.size(), 1);
        // Three older backups of the same database, and one of another.
        const QString name = first.first();
        const QString prefix = name.left(name.size() - QString("-yyyyMMdd-HHmmss.db").size() -
                                         (name.endsWith(".dump") ? 2 : 0));
        const QString ext = name.section('.', -1);
        for (const char* moment : {"20200101-000000", "20200102-000000", "20200103-000000"})
            QVERIFY(QFile(QDir(backups()).filePath(prefix + "-" + moment + "." + ext)).open(QIODevice::WriteOnly));
        QVERIFY(QFile(QDir(backups()).filePath("quilla-other-20200101-000000." + ext)).open(QIODevice::WriteOnly));
        // The sales report cannot be written: a folder stands where it goes.
        QVERIFY(QDir().mkpath(QDir(reports()).filePath("2026-03-03/sales.pdf")));
        QTest::qWait(1100); // backups are named to the second
        const Run r = nightly({"2026-03-03"}, 2);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("the report daily-sales for " + QDir(reports()).filePath("2026-03-03/sales.pdf") +
                                " was not written"),
                 qPrintable(r.err));
        QCOMPARE(files(QDir(reports()).filePath("2026-03-03")),
                 (QStringList{"expenses.pdf", "invoices.pdf", "invoices.xlsx", "returns.pdf", "stock.pdf", "stock.xlsx"}));
        const QStringList left = backupFiles();
        QCOMPARE(left.size(), 3);
        QVERIFY(left.contains(name));
        QVERIFY(left.contains("quilla-other-20200101-000000." + ext));
        QVERIFY(!left.contains(prefix + "-20200103-000000." + ext));
    }
};

QUILLA_DB_TEST_MAIN(TestNightlyJob)
#include "test_nightly_job.moc"
