// The batch expiry register: the month filter and the other criteria, rptExpiry, the
// register grid's search, the entry row, adding and updating batches; the near-expiry
// windows and their in-stock rule; and the report commands.

#include "platform/report/page_report.h"
#include "reports/batch_expiry.h"
#include "reports/near_expiry.h"
#include "report_fixtures.h"
#include "support/rendered_report.h"
#include "support/report_command.h"
#include "support/test_database.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <mutex>
#include <thread>

using namespace quilla;
using reports::Choice;
using reports::ExpiryCriteria;
using quilla::test::exec;

// Each slot runs on a database rebuilt by init, so rows one slot inserts or saves never reach the
// next. The checks compare what the statements, entry loading and saving give back against the
// purchase and batch fixtures.
class TestBatchExpiry : public test::DatabaseTestCase {
    Q_OBJECT

    // "Code/Batch" of every listed row, in the list's order.
    QStringList batches(const reports::Statement& st) {
        QSqlQuery q = db().run(st.sql, st.values);
        QStringList out;
        // Reads the code from column 0 and the batch from column 3, so every statement passed here
        // must keep those two columns in those places; a row for item P1, batch GA-11 becomes
        // "P1/GA-11".
        while (q.next())
            out << q.value(0).toString() + "/" + q.value(3).toString();
        return out;
    }
    QList<QVariantList> batchRow(const QString& code, const QString& batch) {
        // One list per matching row, in the SELECT's column order. An empty result means there is
        // no such batch, and two lists would mean the pair was stored twice.
        return test::ResultRows(db(), "SELECT SNO, Qty, Bon, Retail, TP, STP, ExpDate FROM BatchExpiry "
                                      "WHERE Code = ? AND Batch = ?",
                                {code, batch});
    }
private Q_SLOTS:
    void init() {
        // QtTest calls init before every test function, so each starts from a fresh database with
        // the purchase fixture loaded before the batch fixture.
        freshDatabase();
        test::LoadPurchaseFixture(db());
        test::LoadBatchFixture(db());
    }

    void theMonthAndTheOtherCriteria() {
        struct Case {
            const char* name;
            ExpiryCriteria criteria;
            QStringList batches;
        };
        // A month matches the whole month whatever day the date carries: 17 March 2027 still takes
        // A1/GA-11, which expires on 1 March, and A1/GA-12 on 31 March. An empty field sets no
        // condition, and the last case shows the list runs by expiry: March 2026, then 1, 10 and
        // 31 March 2027, then April 2027.
        const QList<Case> cases{
            // The first and the last day of March 2027; not March 2026, not 1 April 2027.
            {"March 2027", {QDate(2027, 3, 17), {}, {}, {}}, {"A1/GA-11", "P1/GA-11", "A1/GA-12"}},
            {"March 2026", {QDate(2026, 3, 1), {}, {}, {}}, {"P1/AB-77"}},
            {"April 2027", {QDate(2027, 4, 30), {}, {}, {}}, {"P1/AB-78"}},
            {"March 2027, company 2", {QDate(2027, 3, 1), Choice{2, ""}, {}, {}}, {"P1/GA-11"}},
            {"batch GA-11, any month", {{}, {}, QString("GA-11"), {}}, {"A1/GA-11", "P1/GA-11"}},
            {"item P1, any month", {{}, {}, {}, QString("P1")}, {"P1/AB-77", "P1/GA-11", "P1/AB-78"}},
            {"every batch", {}, {"P1/AB-77", "A1/GA-11", "P1/GA-11", "A1/GA-12", "P1/AB-78"}},
        };
        // QVERIFY2 ends the slot at the first failing case; its message runs the statement a
        // second time to show the case's name and the batches really listed.
        for (const Case& k : cases)
            QVERIFY2(batches(reports::ExpiryStatement(k.criteria)) == k.batches,
                     qPrintable(QString("%1: %2").arg(k.name, batches(reports::ExpiryStatement(k.criteria)).join(' '))));
    }

    void theExpiryReport() {
        ExpiryCriteria c;
        c.month = QDate(2027, 3, 1);
        // The choice's text is printed after "Company :" exactly as given, spaces included, while
        // its id 1 limits the rows to A1's two March batches.
        c.company = Choice{1, "1      Getz Pharma"};
        reports::PreparedReport prepared = reports::ExpiryReport(c);
        const auto r = test::BindPrepared(*t, prepared);
        QCOMPARE(r.title, QString("Expiry Report"));
        QCOMPARE(test::PrintedText(r, "LbTitle"), QString("EXPIRY REPORT"));
        QCOMPARE(test::PrintedText(r, "LbCompany"), QString("Company :1      Getz Pharma"));
        // ExpiryReport is given no date, so the reporting date depends on the day of the run and
        // only the fixed prefix is compared.
        QVERIFY(test::PrintedText(r, "LbReportDate").startsWith("Reporting Date :    "));
        QCOMPARE(test::PrintedColumn(r, "TxtCode"), (QStringList{"A1", "A1"}));
        QCOMPARE(test::PrintedColumn(r, "TxtName"), QStringList(2, "Amoxil 250mg Capsules"));
        QCOMPARE(test::PrintedColumn(r, "TxtCompany"), QStringList(2, "Getz Pharma"));
        QCOMPARE(test::PrintedColumn(r, "TxtBatch"), (QStringList{"GA-11", "GA-12"}));
        QCOMPARE(test::PrintedColumn(r, "TxtQty"), (QStringList{"100", "60"}));
        QCOMPARE(test::PrintedColumn(r, "TxtExpiry"), QStringList(2, "March 2027"));
        QCOMPARE(test::PrintedText(r, "LbTotal"), QString("TOTAL:"));
        // CountRows prints the number of detail rows, here the two A1 batches.
        QCOMPARE(test::PrintedText(r, "CountRows"), QString("2"));

        // Clearing the company must turn the heading into "  All"; only the heading is compared
        // for this second report.
        c.company.reset();
        prepared = reports::ExpiryReport(c);
        QCOMPARE(test::PrintedText(test::BindPrepared(*t, prepared), "LbCompany"), QString("Company :  All"));
    }

    void theRegisterSearch() {
        // X_1 and its batch ga%1 hold the characters LIKE treats as wildcards, so a search that
        // passed them through as patterns would match more than this one row.
        exec(db(), "INSERT INTO Stock (SNO, Code, Name, cmp) VALUES (3, 'X_1', 'Xylo Drops', 2)");
        exec(db(), "INSERT INTO BatchExpiry (SNO, Code, Batch, ExpDate, Qty, Bon) VALUES (1, 'X_1', 'ga%1', ?, 0, 0)",
             {QDate(2028, 1, 1)});
        // Empty fragments list every batch, in batch order with AB-77 first and ga%1 last, not by
        // expiry as the month list is.
        QCOMPARE(batches(reports::RegisterStatement("", "")),
                 (QStringList{"P1/AB-77", "P1/AB-78", "A1/GA-11", "P1/GA-11", "A1/GA-12", "X_1/ga%1"}));
        // Both fragments match anywhere inside the value and ignore case: "1" is in A1, P1 and
        // X_1, and "ga-1" is inside GA-11 and GA-12, so only those three batches are left.
        QCOMPARE(batches(reports::RegisterStatement("1", "ga-1")), (QStringList{"A1/GA-11", "P1/GA-11", "A1/GA-12"}));
        // % and _ are what they are, not patterns.
        QCOMPARE(batches(reports::RegisterStatement("_", "")), QStringList{"X_1/ga%1"});
        QCOMPARE(batches(reports::RegisterStatement("", "a%")), QStringList{"X_1/ga%1"});
        // Searching "A" leaves only A1's batches, as neither P1 nor X_1 contains an a.
        QCOMPARE(batches(reports::RegisterStatement("A", "")), (QStringList{"A1/GA-11", "A1/GA-12"}));
    }

    void theEntryRow() {
        // No code: nothing, not the register's first batch.
        QVERIFY(!reports::LoadBatchEntry(db(), "  ", "GA-11"));
        // An unknown code gives nothing even with the batch left empty.
        QVERIFY(!reports::LoadBatchEntry(db(), "NONE", ""));
        struct Case {
            const char* code;
            const char* batch;
            double retail, tp, stp;
            QDate expiry;
        };
        // The last case shows the code and the batch are trimmed before the lookup: " A1 " and "
        // GA-12 " find the batch expiring 31 March 2027. QCOMPARE on doubles allows for rounding,
        // so the whole-number prices compare as written.
        const QList<Case> cases{
            {"P1", "", 13, 9, 11, QDate(2026, 3, 15)},          // the item's first batch
            {"P1", "NEW-1", 13, 9, 11, QDate(2026, 3, 15)},     // a new batch starts from it
            {"P1", "GA-11", 14, 10, 12, QDate(2027, 3, 10)},    // a registered batch shows its own
            {" A1 ", " GA-12 ", 67, 49, 59, QDate(2027, 3, 31)},
        };
        for (const Case& k : cases) {
            const auto e = reports::LoadBatchEntry(db(), k.code, k.batch);
            QVERIFY2(e, k.batch);
            QCOMPARE(e->retail, k.retail);
            QCOMPARE(e->tp, k.tp);
            QCOMPARE(e->stp, k.stp);
            QCOMPARE(e->expiry, k.expiry);
        }
        // The entry also carries the item's name, here read along with A1's first batch.
        QCOMPARE(reports::LoadBatchEntry(db(), "A1", "")->name, QString("Amoxil 250mg Capsules"));
    }

    void addingAndUpdatingBatches() {
        // An existing code and batch: prices and expiry change, SNO, Qty and Bon stay.
        QCOMPARE(reports::SaveBatch(db(), {" P1", "GA-11 ", QDate(2028, 7, 19), 15.5, 11.25, 13.75}),
                 reports::BatchSaved::Updated);
        // The saved expiry keeps only its month: 19 July 2028 is stored as 2028-07-01. " P1" and
        // "GA-11 " were trimmed to find the row, which keeps SNO 3, Qty 70 and Bon 3.
        QCOMPARE(batchRow("P1", "GA-11"), (QList<QVariantList>{{3.0, 70.0, 3.0, 15.5, 11.25, 13.75, "2028-07-01"}}));
        // A1's own GA-11 is untouched, because an update matches the code and the batch together.
        QCOMPARE(batchRow("A1", "GA-11"), (QList<QVariantList>{{1.0, 100.0, 4.0, 66.0, 48.0, 58.0, "2027-03-01"}}));
        // New batches are numbered within their item, with no quantity.
        QCOMPARE(reports::SaveBatch(db(), {"P1", "AB-90", QDate(2029, 2, 2), 1, 2, 3}), reports::BatchSaved::Added);
        QCOMPARE(reports::SaveBatch(db(), {"A1", "AB-90", QDate(2029, 3, 3), 4, 5, 6}), reports::BatchSaved::Added);
        // N1 is an item with no batch yet, so its numbering has to start from nothing.
        exec(db(), "INSERT INTO Stock (SNO, Code, Name, cmp) VALUES (3, 'N1', 'Nexum 20mg', 2)");
        QCOMPARE(reports::SaveBatch(db(), {"N1", "NX-1", QDate(2029, 4, 4), 7, 8, 9}), reports::BatchSaved::Added);
        QCOMPARE(reports::SaveBatch(db(), {"N1", "NX-2", QDate(2029, 5, 5), 7, 8, 9}), reports::BatchSaved::Added);
        // A new batch's SNO follows the item's existing ones: P1's three batches lead to 4, A1's
        // two to 3, and N1 starts at 1, then 2. Qty and Bon start at 0.
        QCOMPARE(batchRow("P1", "AB-90"), (QList<QVariantList>{{4.0, 0.0, 0.0, 1.0, 2.0, 3.0, "2029-02-01"}}));
        QCOMPARE(batchRow("A1", "AB-90"), (QList<QVariantList>{{3.0, 0.0, 0.0, 4.0, 5.0, 6.0, "2029-03-01"}}));
        QCOMPARE(batchRow("N1", "NX-1").value(0).value(0), QVariant(1.0));
        QCOMPARE(batchRow("N1", "NX-2").value(0).value(0), QVariant(2.0));
        // Adding the same batch again is one row.
        QCOMPARE(reports::SaveBatch(db(), {"N1", "NX-2", QDate(2030, 1, 1), 1, 1, 1}), reports::BatchSaved::Updated);
        // The second save of NX-2 updated its row instead of adding one, so N1 still has two
        // batches.
        QCOMPARE(db().value("SELECT count(*) FROM BatchExpiry WHERE Code = 'N1'").toInt(), 2);
        // ItemExists trims the code as SaveBatch does; PriceOf reads an empty text as 0.
        QVERIFY(reports::ItemExists(db(), " N1 "));
        QVERIFY(!reports::ItemExists(db(), "N9"));
        QCOMPARE(reports::PriceOf(""), 0.0);
        QCOMPARE(reports::PriceOf("12.5"), 12.5);
    }

    // Workstations adding batches at the same moment, each on its own connection: the same
    // batch is one row, and no two batches of an item share a number.
    void workstationsAddingAtOnce() {
        // Each round's CO batch is saved by all four workstations, while each W batch is saved by
        // one workstation only.
        constexpr int kWorkstations = 4, kRounds = 6;
        std::vector<std::thread> workstations;
        QStringList failures;
        std::mutex failed;
        for (int w = 0; w < kWorkstations; ++w)
            workstations.emplace_back([&, w] {
                try {
                    // Each thread works only through the database it opened here; the test's own
                    // db() is read again only after all threads are joined.
                    auto own = data::Database::open(t->target(), data::Database::OpenMode::Another);
                    for (int round = 0; round < kRounds; ++round) {
                        // Everybody adds the round's common batch and one of their own.
                        reports::SaveBatch(*own, {"A1", QString("CO-%1").arg(round), QDate(2028, 1, 1), 1, 2, 3});
                        reports::SaveBatch(*own, {"A1", QString("W%1-%2").arg(w).arg(round), QDate(2028, 2, 1), 4, 5, 6});
                    }
                } catch (const std::exception& e) {
                    // failures is shared by every thread, so appending is done under the mutex; an
                    // exception ends only that thread's rounds.
                    const std::lock_guard<std::mutex> lock(failed);
                    failures << QString::fromStdString(e.what());
                }
            });
        // All threads must finish before the counts are read, and join also makes their appends to
        // failures visible here.
        for (std::thread& w : workstations)
            w.join();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        // A1's 2 fixture batches, plus 6 common ones, plus 4 × 6 of the workstations' own, make 32
        // rows. As many distinct batches means no batch was stored twice, and 32 distinct SNOs
        // with 32 the highest means the numbers fill 1 to 32 without repeats.
        QCOMPARE(db().value("SELECT count(*) FROM BatchExpiry WHERE Code = 'A1'").toInt(),
                 2 + kRounds + kWorkstations * kRounds);
        QCOMPARE(db().value("SELECT count(DISTINCT Batch) FROM BatchExpiry WHERE Code = 'A1'").toInt(),
                 2 + kRounds + kWorkstations * kRounds);
        QCOMPARE(db().value("SELECT count(DISTINCT SNO) FROM BatchExpiry WHERE Code = 'A1'").toInt(),
                 2 + kRounds + kWorkstations * kRounds);
        QCOMPARE(db().value("SELECT max(SNO) FROM BatchExpiry WHERE Code = 'A1'").toInt(),
                 2 + kRounds + kWorkstations * kRounds);
    }

    void theNearExpiryWindows() {
        const QDate today(2026, 6, 15);
        // Every fixture batch is removed, so only the near-expiry fixture's batches, placed around
        // today, are counted.
        exec(db(), "DELETE FROM BatchExpiry");
        test::LoadNearExpiryFixture(db(), today);
        struct Case {
            int days;
            QStringList batches;
            int count;
            double value;
        };
        // Not the day before; the day itself and the window's last day; never an item out
        // of stock (none, or less than none). S1's 40 packs fill its batches from the
        // earliest expiry on: 10 in the expired E-1, 11 in E0, 12 in E30, the last 7 in
        // E31; the later batches hold none and are not listed.
        const QList<Case> cases{
            {30, {"S1/E0", "S2/F10", "S1/E30"}, 3, 110 + 37.5 + 120},
            {60, {"S1/E0", "S2/F10", "S1/E30", "S1/E31"}, 4, 267.5 + 70},
            {90, {"S1/E0", "S2/F10", "S1/E30", "S1/E31"}, 4, 267.5 + 70},
        };
        // Value is Qty × TP: E0 11 × 10 = 110, F10 5 × 7.5 = 37.5 and E30 12 × 10 = 120 give
        // 267.5. At 60 days E31 adds 7 × 10 = 70, and at 90 days nothing more is added.
        for (const Case& k : cases) {
            const reports::Statement st = reports::NearExpiryStatement(today, k.days);
            QSqlQuery q = db().run(st.sql, st.values);
            // Same positions as the batches helper: the code in column 0 and the batch in column
            // 3.
            QStringList got;
            while (q.next())
                got << q.value(0).toString() + "/" + q.value(3).toString();
            QCOMPARE(got, k.batches);
            // The totals come from NearExpiryFigures, apart from the statement, and must agree
            // with its rows. This t hides the member of the same name only inside the loop body.
            const reports::NearExpiryTotals t = reports::NearExpiryFigures(db(), today, k.days);
            QCOMPARE(t.batches, k.count);
            QVERIFY2(qAbs(t.value - k.value) < 1e-6, qPrintable(QString::number(t.value)));
        }
        // Every column: the 500 packs of S2's batch count as the 5 it has in stock.
        const reports::Statement st = reports::NearExpiryStatement(today, 30);
        // Columns run code, name, company, batch, expiry, quantity, TP and value, with rows sorted
        // by expiry: 15 June, 25 June, 15 July.
        QCOMPARE(test::ResultRows(db(), st.sql, st.values),
                 (QList<QVariantList>{{"S1", "Septran DS Tablets", "Searle Pharma", "E0", "2026-06-15", 11.0, 10.0, 110.0},
                                      {"S2", "Surbex Z", "Searle Pharma", "F10", "2026-06-25", 5.0, 7.5, 37.5},
                                      {"S1", "Septran DS Tablets", "Searle Pharma", "E30", "2026-07-15", 12.0, 10.0, 120.0}}));

        reports::PreparedReport prepared = reports::NearExpiryReport(db(), today, 30);
        const auto r = test::BindPrepared(*t, prepared);
        // The window ends 30 days after today, on 15 July 2026, and both ends print as
        // dd-MMM-yyyy.
        QCOMPARE(test::PrintedText(r, "LbWindow"), QString("Batches expiring from 15-Jun-2026 to 15-Jul-2026 (30 days), items in stock"));
        QCOMPARE(test::PrintedColumn(r, "TxtCode"), (QStringList{"S1", "S2", "S1"}));
        QCOMPARE(test::PrintedColumn(r, "TxtName"), (QStringList{"Septran DS Tablets", "Surbex Z", "Septran DS Tablets"}));
        QCOMPARE(test::PrintedColumn(r, "TxtCompany"), QStringList(3, "Searle Pharma"));
        QCOMPARE(test::PrintedColumn(r, "TxtBatch"), (QStringList{"E0", "F10", "E30"}));
        QCOMPARE(test::PrintedColumn(r, "TxtExpiry"), (QStringList{"15-Jun-2026", "25-Jun-2026", "15-Jul-2026"}));
        QCOMPARE(test::PrintedColumn(r, "TxtQty"), (QStringList{"11", "5", "12"}));
        // Quantities print as whole numbers, TP and value with two decimals, and SumValue is 110 +
        // 37.5 + 120.
        QCOMPARE(test::PrintedColumn(r, "TxtTP"), (QStringList{"10.00", "7.50", "10.00"}));
        QCOMPARE(test::PrintedColumn(r, "TxtValue"), (QStringList{"110.00", "37.50", "120.00"}));
        QCOMPARE(test::PrintedText(r, "LbBatches"), QString("3 batches"));
        QCOMPARE(test::PrintedText(r, "SumValue"), QString("267.50"));
    }

    void theReportCommands() {
        QTemporaryDir dir;
        exec(db(), "INSERT INTO Company (ID, Name, Address) VALUES (3, 'Searle Pharma', 'Karachi')");
        // S9 holds 8 in stock, at least its batches' 3 + 4, so the in-stock rule cuts neither
        // batch.
        exec(db(), "INSERT INTO Stock (SNO, Code, Name, cmp, TP, Qty) VALUES (9, 'S9', 'Sinemet', 3, 20, 8)");
        // The command works from the real current date, so the batches are placed from today: SN-1
        // 20 days ahead and SN-2 70 days ahead.
        exec(db(), "INSERT INTO BatchExpiry (SNO, Code, Batch, ExpDate, Qty, Bon) VALUES (1, 'S9', 'SN-1', ?, 3, 0), "
                   "(2, 'S9', 'SN-2', ?, 4, 0)",
             {QDate::currentDate().addDays(20), QDate::currentDate().addDays(70)});
        t->close();
        const QString book = dir.filePath("expiry.xlsx");
        // The xlsx keeps the expiry as a date, 2027-03-01, where the printed report shows "March
        // 2027".
        test::CommandRun run = test::RunReport(*t, {"expiry", "--set", "month=2027-03", "--set", "company=1", "--xlsx", book},
                                               dir.path());
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QCOMPARE(test::XlsxTexts(book),
                 (QList<QStringList>{{"Code", "ITEM NAME", "Company", "BATCH", "QTY", "EXPIRY DATE"},
                                     {"A1", "Amoxil 250mg Capsules", "Getz Pharma", "GA-11", "100", "2027-03-01"},
                                     {"A1", "Amoxil 250mg Capsules", "Getz Pharma", "GA-12", "60", "2027-03-31"}}));
        // A month not written as YYYY-MM ends the run with exit code 2.
        run = test::RunReport(*t, {"expiry", "--set", "month=2027-3x", "--pdf", dir.filePath("e.pdf")}, dir.path());
        QCOMPARE(run.code, 2);
        QVERIFY2(run.err.contains("--set month takes a month as YYYY-MM"), qPrintable(run.err));

        const QString near = dir.filePath("near.xlsx");
        // A 30-day window holds only SN-1, 20 days out: 3 packs at TP 20 give 60.
        run = test::RunReport(*t, {"near-expiry", "--set", "days=30", "--xlsx", near}, dir.path());
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const QList<QStringList> rows = test::XlsxTexts(near);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0], (QStringList{"Code", "Item Name", "Company", "Batch", "Expiry", "Qty", "T.P.", "Value"}));
        // The expiry column, index 4, is skipped because it depends on the day of the run.
        QCOMPARE(rows[1].mid(0, 4), (QStringList{"S9", "Sinemet", "Searle Pharma", "SN-1"}));
        QCOMPARE(rows[1].mid(5), (QStringList{"3", "20", "60"}));
        // At 90 days SN-2, 70 days out, joins SN-1, and the PDF is still one page.
        run = test::RunReport(*t, {"near-expiry", "--set", "days=90", "--pdf", dir.filePath("n.pdf")}, dir.path());
        QVERIFY2(run.code == 0 && run.out.contains("1 page to"), qPrintable(run.err + run.out));
        // Zero days is refused with exit code 2, and no PDF is left behind.
        run = test::RunReport(*t, {"near-expiry", "--set", "days=0", "--pdf", dir.filePath("n0.pdf")}, dir.path());
        QCOMPARE(run.code, 2);
        QVERIFY(!QFile::exists(dir.filePath("n0.pdf")));
        t->reopen();
    }
};

QUILLA_DB_PAGES_TEST_MAIN(TestBatchExpiry)
#include "test_batch_expiry.moc"
