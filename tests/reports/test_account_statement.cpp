// Customer and supplier account statements: the account search, the opening and closing
// balances taken in the ledger's own order (back-dated rows, no earlier rows, a reversed
// period), every column of the period's rows, the heading lines and the report commands.

#include "reports/account_statement.h"
#include "support/report_command.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QTemporaryDir>

using namespace quilla;
using namespace quilla::reports;
using quilla::test::exec;

namespace {
// The period of most tests: the whole of March 2026.
const QDate kFrom(2026, 3, 1), kTo(2026, 3, 31);
}

class TestAccountStatement : public test::DatabaseTestCase {
    Q_OBJECT

private Q_SLOTS:
    // Each test starts from a fresh database. Customers 7 and 8 share the name start Usman,
    // customer 17 starts without ledger rows for the tests that add their own, and supplier 3 has
    // two March rows.
    void init() {
        freshDatabase();
        exec(db(), "INSERT INTO Customer (CID, Name, Address) VALUES (7, 'Usman Pharmacy', 'Mall Road'), "
                   "(8, 'Usman Medical Store', 'Saddar'), (17, 'Abid Store', 'Canal Road')");
        exec(db(), "INSERT INTO Supplier (SID, Name) VALUES (3, 'Getz Distributors')");
        // SNO, Dat, Entry, Details, BillTot, Credit, Debit, Ret, Loc. Row 3 is back-dated
        // (written after row 2, dated before it); row 6 has the period's highest entry
        // number but the earliest date.
        const QList<QVariantList> rows{
            {1, "2026-02-10", 5, "Sale Invoice # 5", 1000.0, 0.0, 200.0, 0.0, 1},   // 800
            {2, "2026-02-20", 9, "Cash received", 0.0, 0.0, 300.0, 0.0, 0},         // 550 (after row 3)
            {3, "2026-02-15", 12, "Adjustment", 0.0, 50.0, 0.0, 0.0, 0},            // 850
            {4, "2026-03-05", 20, "Sale Invoice # 20", 400.0, 0.0, 0.0, 0.0, 1},    // 849.5
            {5, "2026-03-25", 8, "Sale return", 120.0, 0.0, 0.0, 120.0, 2},         // 729.5
            {6, "2026-03-03", 30, "Cash received", 0.0, 0.0, 100.5, 0.0, 0},        // 449.5
            {7, "2026-04-02", 31, "Cash received", 0.0, 0.0, 30.0, 0.0, 0}};        // 699.5
        // All seven rows belong to customer 7. The running balances noted above follow date order,
        // not SNO or entry order, so back-dated row 3 comes before row 2.
        for (const QVariantList& r : rows)
            exec(db(), "INSERT INTO CustAcc (SNO, Dat, Entry, Details, BillTot, Credit, Debit, Ret, Loc, CID) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 7)",
                 r);
        // A March row of customer 8; it must never reach customer 7's balances or rows.
        exec(db(), "INSERT INTO CustAcc (SNO, Dat, Entry, Details, BillTot, Credit, Debit, Ret, Loc, CID) "
                   "VALUES (1, '2026-03-04', 40, 'Other customer', 70, 0, 0, 0, 1, 8)");
        exec(db(), "INSERT INTO SuppAcc (SNO, Dat, Entry, Details, BillTot, Credit, Debit, Ret, Loc, SID) VALUES "
                   "(1, '2026-03-02', 1, 'Purchase # 11', 2000, 500, 0, 0, 1, 3), "
                   "(2, '2026-03-04', 2, 'Payment', 0, 700, 0, 0, 0, 3)");
    }

    void findsAccounts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("a number") << "7" << QList<int>{7};
        // Lowercase text still matches. The expected order, 8 before 7, matches the names'
        // alphabetical order.
        QTest::newRow("a name's start, any case") << "usman" << QList<int>{8, 7};
        QTest::newRow("a number that is no account") << "99" << QList<int>{};
        // A pattern character must not act as a wildcard: % finds nothing rather than every
        // customer.
        QTest::newRow("a pattern character") << "%" << QList<int>{};
    }
    void findsAccounts() {
        QFETCH(QString, text);
        QFETCH(QList<int>, ids);
        QList<int> found;
        for (const AccountMatch& m : FindAccounts(db(), Party::Customer, text))
            found << m.id;
        QCOMPARE(found, ids);
    }

    void balancesInTheLedgersOrder_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<double>("opening");
        QTest::addColumn<double>("closing");
        QTest::addColumn<QString>("openingLine");
        QTest::addColumn<QString>("closingText");
        // The opening takes the rows dated before From in date order (800, 850, then 550), and the
        // closing runs on through March to 729.5. The opening line drops trailing zeros, while the
        // closing text always shows two decimals.
        QTest::newRow("back-dated rows") << kFrom << kTo << 550.0 << 729.5 << "Opening Balance :  550" << "729.50";
        QTest::newRow("no earlier rows") << QDate(2026, 1, 1) << kTo << 0.0 << 729.5 << "Opening Balance :  0" << "729.50";
        // With From after To, each balance is still computed on its own. Rows before March 31 give
        // an opening of 729.5, rows through March 1 give a closing of 550, and the period query
        // returns no rows.
        QTest::newRow("reversed period") << kTo << kFrom << 729.5 << 550.0 << "Opening Balance :  729.5" << "550.00";
    }
    void balancesInTheLedgersOrder() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(double, opening);
        QFETCH(double, closing);
        QFETCH(QString, openingLine);
        QFETCH(QString, closingText);
        const AccountStatement s = ComputeAccountStatement(db(), Party::Customer, 7, from, to);
        QCOMPARE(s.opening, opening);
        QCOMPARE(s.closing, closing);
        const platform::report::PreparedReport r = AccountStatementReport(db().dialect(), s, QDate(2026, 12, 13));
        QCOMPARE(r.report->layout().item("LbOpening")->text, openingLine);
        QCOMPARE(r.report->layout().item("LbClosing")->text, closingText);
        // Only the reversed period is checked for an empty row set.
        if (from > to)
            QCOMPARE(test::ResultRows(db(), r.sql, r.values).size(), 0);
    }

    void balancesCarryNoFloatNoise() {
        // 123456.78 + 342.94 - 123456.78 is 342.9400000000023 in double precision.
        exec(db(), "INSERT INTO CustAcc (SNO, Dat, Entry, Details, BillTot, Credit, Debit, Ret, Loc, CID) VALUES "
                   "(1, '2026-02-01', 1, 'a', 0, 123456.78, 0, 0, 0, 17), (2, '2026-02-02', 2, 'b', 0, 342.94, 0, 0, 0, 17), "
                   "(3, '2026-02-03', 3, 'c', 0, 0, 123456.78, 0, 0, 17)");
        const AccountStatement s = ComputeAccountStatement(db(), Party::Customer, 17, kFrom, kTo);
        QCOMPARE(s.opening, 342.94);
        const platform::report::PreparedReport r = AccountStatementReport(db().dialect(), s, QDate(2026, 12, 13));
        // The labels must read 342.94, not the extra digits of the raw double sum.
        QCOMPARE(r.report->layout().item("LbOpening")->text, QString("Opening Balance :  342.94"));
        QCOMPARE(r.report->layout().item("LbClosing")->text, QString("342.94"));
    }

    // A row dated on the From day is the period's first row, not part of the opening; a
    // row on the To day is the period's last. Abid Store: 600 owed before the period.
    void rowsOnThePeriodsFirstAndLastDays() {
        exec(db(), "INSERT INTO CustAcc (SNO, Dat, Entry, Details, BillTot, Credit, Debit, Ret, Loc, CID) VALUES "
                   "(1, '2026-02-27', 50, 'Sale Invoice # 50', 600, 0, 0, 0, 1, 17), "
                   "(2, '2026-03-01', 51, 'Cash received', 0, 0, 250, 0, 0, 17), "
                   "(3, '2026-03-31', 52, 'Sale Invoice # 52', 80.25, 0, 0, 0, 1, 17), "
                   "(4, '2026-04-01', 53, 'Cash received', 0, 0, 30, 0, 0, 17)");
        const AccountStatement s = ComputeAccountStatement(db(), Party::Customer, 17, kFrom, kTo);
        // Only the February row counts toward the opening. 600 less the 250 received on March 1 is
        // 350, plus 80.25 on March 31 gives 430.25, and the April row is left out.
        QCOMPARE(s.opening, 600.0);
        QCOMPARE(s.closing, 430.25);
        const platform::report::PreparedReport r = AccountStatementReport(db().dialect(), s, QDate(2026, 12, 13));
        QCOMPARE(r.report->layout().item("LbOpening")->text, QString("Opening Balance :  600"));
        QCOMPARE(r.report->layout().item("LbClosing")->text, QString("430.25"));
        // dat, Details, BillTot, Credit, Balance, Debit, Entry, ret
        QCOMPARE(test::ResultRows(db(), r.sql, r.values),
                 (QList<QVariantList>{{"2026-03-01", "Cash received", 0.0, 0.0, 350.0, 250.0, 51.0, 0.0},
                                      {"2026-03-31", "Sale Invoice # 52", 80.25, 0.0, 430.25, 0.0, 52.0, 0.0}}));
    }

    void customerStatement() {
        const AccountStatement s = ComputeAccountStatement(db(), Party::Customer, 7, kFrom, kTo);
        // Rows come in date order: entry 30, dated March 3, leads although it has the period's
        // highest entry number.
        const platform::report::PreparedReport r = AccountStatementReport(db().dialect(), s, QDate(2026, 12, 13));
        // dat, Details, BillTot, Credit, Balance, Debit, Entry, ret
        QCOMPARE(test::ResultRows(db(), r.sql, r.values),
                 (QList<QVariantList>{{"2026-03-03", "Cash received", 0.0, 0.0, 449.5, 100.5, 30.0, 0.0},
                                      {"2026-03-05", "Sale Invoice # 20", 400.0, 0.0, 849.5, 0.0, 20.0, 0.0},
                                      {"2026-03-25", "Sale return", 120.0, 0.0, 729.5, 0.0, 8.0, 120.0}}));
        auto& l = r.report->layout();
        QCOMPARE(l.name, QString("AccDetail"));
        QCOMPARE(l.item("LbTitle")->text, QString("CUSTOMER ACCOUNT DETAILS"));
        QCOMPARE(l.item("LbParty")->text, QString("Customer : 7 / Usman Pharmacy"));
        // Period dates use a two-digit day and a short month name, separated by spaced dashes.
        QCOMPARE(l.item("LbPeriod")->text, QString("From Date : 01 - Mar - 2026      To : 31 - Mar - 2026"));
        // The day line is the date passed to the report, written with weekday and month names.
        QCOMPARE(l.item("LbToday")->text, QString("Sunday, December 13, 2026"));
        QCOMPARE(l.item("LbClosingCaption")->text, QString("Closing Balance "));
        QCOMPARE(l.item("CapBillTot3")->text, QString("Invoice Total"));
        QCOMPARE(l.item("CapCredit4")->text, QString("Credit"));
        QCOMPARE(l.item("CapDebit5")->text, QString("Debit"));
    }

    void supplierStatementSwapsHeadings() {
        const AccountStatement s = ComputeAccountStatement(db(), Party::Supplier, 3, kFrom, kTo);
        QCOMPARE(s.name, QString("Getz Distributors"));
        QCOMPARE(s.opening, 0.0);
        // For a supplier, Credit lowers the balance: 2000 less 500 is 1500, and less 700 is 800.
        // The opening is 0 because no row precedes March.
        QCOMPARE(s.closing, 800.0);
        const platform::report::PreparedReport r = AccountStatementReport(db().dialect(), s, QDate(2026, 12, 13));
        QCOMPARE(test::ResultRows(db(), r.sql, r.values),
                 (QList<QVariantList>{{"2026-03-02", "Purchase # 11", 2000.0, 500.0, 1500.0, 0.0, 1.0, 0.0},
                                      {"2026-03-04", "Payment", 0.0, 700.0, 800.0, 0.0, 2.0, 0.0}}));
        auto& l = r.report->layout();
        QCOMPARE(l.name, QString("PartyDetail"));
        QCOMPARE(l.item("LbTitle")->text, QString("SUPPLIER ACCOUNT"));
        QCOMPARE(l.item("LbParty")->text, QString("Supplier : 3 / Getz Distributors"));
        QCOMPARE(l.item("CapBillTot3")->text, QString("Card Total"));
        QCOMPARE(l.item("CapCredit4")->text, QString("Debit")); // the Credit column, headed "Debit"
        QCOMPARE(l.item("CapDebit5")->text, QString("Credit"));
        // The supplier layout has no closing caption item, so item() yields nothing for that name.
        QVERIFY(!l.item("LbClosingCaption"));
        QCOMPARE(l.item("LbClosing")->text, QString("800.00"));
    }

    void noSuchAccount() {
        // An unknown id gives an empty name and zero balances rather than an error.
        const AccountStatement s = ComputeAccountStatement(db(), Party::Customer, 99, kFrom, kTo);
        QCOMPARE(s.name, QString());
        QCOMPARE(s.opening, 0.0);
        QCOMPARE(s.closing, 0.0);
    }

    void theReportCommands() {
        t->close();
        QTemporaryDir dir;
        const QString xlsx = dir.filePath("acc.xlsx");
        // cid=7 with the March dates asks for the same statement that customerStatement checks.
        test::CommandRun r = test::RunReport(*t, {"customer-account", "--set", "cid=7", "--set", "from=2026-03-01", "--set",
                                                  "to=2026-03-31", "--xlsx", xlsx},
                                             dir.path());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const test::XlsxContent book = test::ReadXlsxTable(xlsx);
        // One caption row plus customer 7's three March rows.
        QCOMPARE(book.rows.size(), 4);
        QStringList header;
        for (const test::XlsxCell& c : book.rows[0])
            header << c.text;
        // The workbook's columns run in a different order from the SQL result columns checked
        // above.
        QCOMPARE(header, (QStringList{"Date", "Entry #", "Detail", "Invoice Total", "Credit", "Debit", "Ret", "Balance"}));
        // Given only sid, with no dates, the supplier command still writes a one-page PDF.
        r = test::RunReport(*t, {"supplier-account", "--set", "sid=3", "--pdf", dir.filePath("s.pdf")}, dir.path());
        QVERIFY2(r.code == 0 && r.out.contains("Wrote 1 page to"), qPrintable(r.out + r.err));
        // Without an id, the customer command fails with exit code 2 and names the missing setting
        // in its error text.
        r = test::RunReport(*t, {"customer-account", "--pdf", dir.filePath("c.pdf")}, dir.path());
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("--set customer=ID"), qPrintable(r.err));
    }
};

QUILLA_DB_TEST_MAIN(TestAccountStatement)
#include "test_account_statement.moc"
