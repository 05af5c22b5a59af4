// The cash book rebuilt from every source of cash (order on a day, numbering, running
// balance, two rows for an entry both ways, texts with apostrophes), kept whole when the
// rebuild fails; the seven balance-sheet lines and their totals for this workstation
// only; a stored cash book numbered again; the three reports and their commands.

#include "accounts/balance_sheet.h"
#include "data/lookups.h"
#include "support/report_command.h"
#include "support/report_pages.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QGuiApplication>
#include <QTemporaryDir>

using namespace quilla;
using namespace quilla::accounts;
using quilla::test::exec;

namespace {

// The workstation whose balance sheet is built; General rows carry a CompN column, and the sheet's
// statement reads only this name's rows.
const QString kHere = QStringLiteral("TILL-1");
// A second workstation; its row in General must come through a rebuild for TILL-1 untouched.
const QString kOther = QStringLiteral("TILL-2");

} // namespace

// Each slot runs on the fixture's database: db() is the connection the code under test uses, and
// *t is handed to the report helpers so they open the same data.
class TestBalanceSheet : public test::DatabaseTestCase {
    Q_OBJECT

    QList<QVariantList> cashBook() {
        // Ordered by SNO, so a test compares both the numbering and the running balance that the
        // rebuild gave each row.
        return test::StoredRows(db(), "SELECT SNO, Dat, Details, Kind, AmtIn, AMTOut, Balance, USR FROM CashTransaction "
                                      "ORDER BY SNO");
    }
    // Reads the sheet's rows through the same statement and bound values the code builds for a
    // workstation, so the tests see exactly what the report would list.
    QList<QVariantList> lines(const QString& ws) {
        const Statement st = BalanceSheetStatement(ws);
        return test::ResultRows(db(), st.sql, st.values);
    }

    // One movement of every kind, on three days, each source listed out of its order.
    void fillSources() {
        // The doubled quote is SQL's way to write one apostrophe; the rebuilt cash book must hold
        // "Owner's drawing" with a single one. The rows go in with SnO 2 before 1 so that order
        // comes from the date, not the insert.
        exec(db(), "INSERT INTO Cash (SnO, Dat, Details, code, AmtIn, AMTOut, USR) VALUES "
                   "(2, '2026-03-02', 'Owner''s drawing', 1, 0, 700, 'Admin'), "
                   "(1, '2026-03-01', 'Opening Cash', 0, 5000, 0, 'Admin')");
        // In the expected book a supplier's Credit is cash out and Debit cash in: Bill 11 pays
        // 400, Cash back brings 60. "Bill 12 on credit" has neither, so it gives no cash row.
        exec(db(), "INSERT INTO SuppAcc (SNO, SID, Dat, Entry, Details, BillTot, Credit, Debit, USR) VALUES "
                   "(1, 1, '2026-03-02', 1, 'Bill 11', 900, 400, 0, 'Buyer'), "
                   "(2, 1, '2026-03-01', 2, 'Paid', 0, 250, 0, 'Buyer'), "
                   "(1, 2, '2026-03-02', 1, 'Cash back', 0, 0, 60, 'Buyer'), "
                   "(3, 1, '2026-03-02', 3, 'Bill 12 on credit', 700, 0, 0, 'Buyer')");
        // For customers Debit is cash in (Inv 5, 300; Received, 150) and Credit cash out (Refund,
        // 80); "Inv 6 on credit" moves no cash and is left out.
        exec(db(), "INSERT INTO CustAcc (SNO, CID, Dat, Entry, Details, BillTot, Credit, Debit, USR) VALUES "
                   "(1, 1, '2026-03-02', 1, 'Inv 5', 1200, 0, 300, 'Seller'), "
                   "(1, 2, '2026-03-01', 1, 'Received', 0, 0, 150, 'Seller'), "
                   "(2, 1, '2026-03-03', 2, 'Refund', 0, 80, 0, 'Seller'), "
                   "(3, 1, '2026-03-03', 3, 'Inv 6 on credit', 500, 0, 0, 'Seller')");
        // The expense of 0 is left out of the book; the other's detail becomes the head's name and
        // its details, "Rent March".
        exec(db(), "INSERT INTO Exp (SNO, Dat, EHead, HName, Details, Amount, USR) VALUES "
                   "(1, '2026-03-02', 1, 'Rent', 'March', 1000, 'Clerk'), (2, '2026-03-02', 1, 'Rent', 'none', 0, 'Clerk')");
        // FixAss has no USR column, so the asset row takes the user passed to the rebuild
        // ("Boss"); its detail joins quantity and name, "2 Computer".
        exec(db(), "INSERT INTO FixAss (SNO, Dat, Name, Qty, Total) VALUES (1, '2026-03-01', 'Computer', 2, 3000)");
        // One bank row with both a deposit and a withdrawal gives two cash rows: the 500 deposit
        // as cash out, the 200 withdrawal as cash in. Its Bal of 300 is what the sheet later shows
        // as Cash in Bank.
        exec(db(), "INSERT INTO BStat (Nbr, BSNO, DAT, Detail, Deposite, Withdrawal, Bal, USR) VALUES "
                   "(1, 1, '2026-03-02', 'Both ways', 500, 200, 300, 'Teller')");
        // The advance gives two rows on one day: Credit 100 as "Loan Rec" in, Debit 2500 as "Loan
        // Granted" out, each with the month and the name as detail.
        exec(db(), "INSERT INTO Advance (SNO, Eid, Name, Dat, Mont, Credit, Debit, Bal, USR) VALUES "
                   "(1, 1, 'Zahid', '2026-03-01', 'Mar-2026', 100, 2500, 2400, 'Accounts')");
    }

    void fillBalances() {
        // Inventory is quantity times cost: 10 × 12.5 + 4 × 100 = 525.
        exec(db(), "INSERT INTO Stock (Code, Name, Qty, Cost) VALUES ('A1', 'Panadol', 10, 12.5), ('B2', 'Brufen', 4, 100)");
        // The balances 1500 and -200 net to the receivable of 1300; the customer at 0 appears in
        // neither report.
        exec(db(), "INSERT INTO Customer (CID, Name, Address, Contact, Balance, Typ) VALUES "
                   "(1, 'Bilal Traders', 'Saddar', '0300-1', 1500, 1), (2, 'Qasim Store', 'Hirabad', '0300-2', -200, 2), "
                   "(3, 'Settled Shop', 'Latifabad', '0300-3', 0, 1)");
        // Getz's 800 is the payable; the negative balances -60 and -15.5 become a positive 75.5
        // under Paid in Advance; Hilton at 0 is not listed.
        exec(db(), "INSERT INTO Supplier (SID, Name, Address, Contact, Balance) VALUES "
                   "(1, 'Getz Pharma', 'Karachi', '021-1', 800), (2, 'Abbott', 'Lahore', '042-2', -60), "
                   "(3, 'Searle', 'Quetta', '081-3', -15.5), (4, 'Hilton', 'Multan', '061-4', 0)");
    }

private Q_SLOTS:
    // With no movements the rebuild writes no rows, yet the sheet still has all seven lines, each
    // at zero, and the net text keeps two decimals.
    void emptySourcesGiveZeroLines() {
        QCOMPARE(RebuildCashBook(db(), "Boss"), 0);
        const BalanceSheetTotals totals = ComputeBalanceSheet(db(), kHere);
        QCOMPARE(lines(kHere), (QList<QVariantList>{{1.0, "Cash in Hand", 0.0, 0.0},
                                                   {2.0, "Inventory", 0.0, 0.0},
                                                   {3.0, "Cash in Bank", 0.0, 0.0},
                                                   {4.0, "Account Receivable", 0.0, 0.0},
                                                   {5.0, "Paid in Advance", 0.0, 0.0},
                                                   {6.0, "Fixed Assetts", 0.0, 0.0},
                                                   {7.0, "Account Payable", 0.0, 0.0}}));
        QCOMPARE(totals.net(), 0.0);
        QCOMPARE(NetText(totals), QString("Net  : 0.00"));
    }

    // The fourteen rows come from fifteen money-moving source rows less the expense of 0, plus one
    // for the bank row taken both ways. Within a day the rows keep the order of their source.
    // Traced: 5000 − 250 + 150 − 3000 + 100 − 2500 = −500 on the 1st, down to −2620 after the 80
    // refund on the 3rd.
    void theCashBookFollowsDateThenSourceOrder() {
        fillSources();
        QCOMPARE(RebuildCashBook(db(), "Boss"), 14);
        QCOMPARE(cashBook(),
                 (QList<QVariantList>{
                     {1.0, "2026-03-01", "Opening Cash", "Opening", 5000.0, 0.0, 5000.0, "Admin"},
                     {2.0, "2026-03-01", "Paid", "Supp Payments", 0.0, 250.0, 4750.0, "Buyer"},
                     {3.0, "2026-03-01", "Received", "Cust Rec", 150.0, 0.0, 4900.0, "Seller"},
                     {4.0, "2026-03-01", "2 Computer", "Assets", 0.0, 3000.0, 1900.0, "Boss"},
                     {5.0, "2026-03-01", "Mar-2026 Zahid", "Loan Rec", 100.0, 0.0, 2000.0, "Accounts"},
                     {6.0, "2026-03-01", "Mar-2026 Zahid", "Loan Granted", 0.0, 2500.0, -500.0, "Accounts"},
                     {7.0, "2026-03-02", "Owner's drawing", "Adjustment", 0.0, 700.0, -1200.0, "Admin"},
                     {8.0, "2026-03-02", "Bill 11", "Stock Purchase", 0.0, 400.0, -1600.0, "Buyer"},
                     {9.0, "2026-03-02", "Cash back", "Supp Adjustment", 60.0, 0.0, -1540.0, "Buyer"},
                     {10.0, "2026-03-02", "Inv 5", "Stock Sale", 300.0, 0.0, -1240.0, "Seller"},
                     {11.0, "2026-03-02", "Rent March", "Expense", 0.0, 1000.0, -2240.0, "Clerk"},
                     {12.0, "2026-03-02", "Both ways", "Deposite", 0.0, 500.0, -2740.0, "Teller"},
                     {13.0, "2026-03-02", "Both ways", "Withdrawal", 200.0, 0.0, -2540.0, "Teller"},
                     {14.0, "2026-03-03", "Refund", "Cash Adjustment", 0.0, 80.0, -2620.0, "Seller"},
                 }));
        // Cash in hand is the last running balance of the book.
        QCOMPARE(CashInHand(db()), -2620.0);
        // A second rebuild gives the same book, not twice the rows.
        QCOMPARE(RebuildCashBook(db(), "Boss"), 14);
        QCOMPARE(data::CountRows(db(), "CashTransaction", "1=1"), 14);
    }

    // Dropping a source table makes the rebuild throw partway; the book read before must come back
    // unchanged.
    void aFailedRebuildKeepsThePreviousCashBook() {
        fillSources();
        RebuildCashBook(db(), "Boss");
        const QList<QVariantList> before = cashBook();
        exec(db(), "DROP TABLE Advance");
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, RebuildCashBook(db(), "Boss"));
        QCOMPARE(cashBook(), before);
    }

    // The cash book and the sheet are rebuilt in one transaction: when the sheet's half
    // fails after the cash book's half has run, the cash book is as it was before.
    void aSheetFailingAfterTheCashBookKeepsThePreviousCashBook() {
        // A stored row that the rebuild would replace, so the test can tell whether the old book
        // survives.
        fillSources();
        exec(db(), "INSERT INTO CashTransaction (SNO, Dat, Details, Kind, AmtIn, AMTOut, Balance, USR) VALUES "
                   "(1, '2026-02-01', 'old book', 'Opening', 75, 0, 75, 'Earlier')");
        const QList<QVariantList> before = cashBook();
        // The sheet's rows go to the work table, which the cash book never touches.
        exec(db(), "ALTER TABLE General RENAME TO GeneralAway");
        // The sheet's half fails on the missing General table and throws.
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, RebuildBalanceSheet(db(), kHere, "Boss"));
        QCOMPARE(cashBook(), before);
        exec(db(), "ALTER TABLE GeneralAway RENAME TO General");
        // With the table back, no sheet rows exist for this workstation: the failed rebuild wrote
        // none.
        QCOMPARE(lines(kHere), QList<QVariantList>());
    }

    // TILL-2's row is put in first to prove that recomputing TILL-1's sheet leaves it in place.
    void theSevenLinesForThisWorkstationOnly() {
        fillSources();
        fillBalances();
        exec(db(), "INSERT INTO General (SNO, Detail, A1, B1, CompN) VALUES (1, 'Their ledger row', 5, 0, ?)", {kOther});
        RebuildCashBook(db(), "Boss");
        ComputeBalanceSheet(db(), kHere);
        // A second compute must replace the first one's rows, not add seven more.
        const BalanceSheetTotals totals = ComputeBalanceSheet(db(), kHere); // again: still seven rows
        QCOMPARE(lines(kHere), (QList<QVariantList>{{1.0, "Cash in Hand", -2620.0, 0.0},
                                                   {2.0, "Inventory", 525.0, 0.0},
                                                   {3.0, "Cash in Bank", 300.0, 0.0},
                                                   // a customer in credit lowers the receivable
                                                   {4.0, "Account Receivable", 1300.0, 0.0},
                                                   // suppliers paid ahead count here, positive
                                                   {5.0, "Paid in Advance", 75.5, 0.0},
                                                   {6.0, "Fixed Assetts", 3000.0, 0.0},
                                                   {7.0, "Account Payable", 0.0, 800.0}}));
        // Assets are the first six lines: −2620 + 525 + 300 + 1300 + 75.5 + 3000 = 2580.5; the net
        // is 2580.5 − 800 = 1780.50.
        QCOMPARE(totals.assets, 2580.5);
        QCOMPARE(totals.liabilities, 800.0);
        QCOMPARE(NetText(totals), QString("Net  : 1780.50"));
        // The other workstation's row is still there.
        QCOMPARE(lines(kOther), (QList<QVariantList>{{1.0, "Their ledger row", 5.0, 0.0}}));
    }

    // The stored rows are out of date order and their balances are 0; one AMTOut is NULL.
    void aStoredCashBookIsNumberedByDateAgain() {
        exec(db(), "INSERT INTO CashTransaction (SNO, Dat, Details, Kind, AmtIn, AMTOut, Balance, USR) VALUES "
                   "(1, '2026-03-05', 'late', 'Adjustment', 10, 0, 0, 'A'), "
                   "(2, '2026-03-01', 'early', 'Opening', 100, NULL, 0, 'A'), "
                   "(3, '2026-03-05', 'late out', 'Expense', 0, 30, 0, 'A')");
        // Computing the sheet numbers the book again by date and rebuilds the balances: early 100,
        // late +10 = 110, late out −30 = 80, with rows of the same date kept in their old SNO
        // order and NULL counted as zero.
        ComputeBalanceSheet(db(), kHere);
        QCOMPARE(test::ResultRows(db(), "SELECT SNO, Details, Balance FROM CashTransaction ORDER BY SNO"),
                 (QList<QVariantList>{{1.0, "early", 100.0}, {2.0, "late", 110.0}, {3.0, "late out", 80.0}}));
        QCOMPARE(lines(kHere).first(), (QVariantList{1.0, "Cash in Hand", 80.0, 0.0}));
    }

    // Every column of the three reports is checked by the name of its report item, as bound to the
    // rows the computation left.
    void theReportsPrintEveryColumn() {
        fillSources();
        fillBalances();
        RebuildCashBook(db(), "Boss");
        const BalanceSheetTotals totals = ComputeBalanceSheet(db(), kHere);
        PreparedReport sheet = BalanceSheetReport(kHere, totals);
        platform::report::RenderedReport page = test::BindPrepared(*t, sheet);
        QCOMPARE(test::ItemTexts(page, "LbTitle"), QStringList{"B A L A N C E   S H E E T"});
        QCOMPARE(test::ItemTexts(page, "TxtSNo"), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
        QCOMPARE(test::ItemTexts(page, "TxtDetail"),
                 (QStringList{"Cash in Hand", "Inventory", "Cash in Bank", "Account Receivable", "Paid in Advance",
                              "Fixed Assetts", "Account Payable"}));
        QCOMPARE(test::ItemTexts(page, "TxtAssets"),
                 (QStringList{"-2620.00", "525.00", "300.00", "1300.00", "75.50", "3000.00", "0.00"}));
        QCOMPARE(test::ItemTexts(page, "TxtLiab"),
                 (QStringList{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "800.00"}));
        QCOMPARE(test::ItemTexts(page, "SumAssets"), QStringList{"2580.50"});
        QCOMPARE(test::ItemTexts(page, "SumLiab"), QStringList{"800.00"});
        QCOMPARE(test::ItemTexts(page, "LbNet"), QStringList{"Net  : 1780.50"});

        // Only customers with a balance are listed; the sum 1500 − 200 = 1300 matches the sheet's
        // receivable.
        PreparedReport cust = ReceivablesReport();
        page = test::BindPrepared(*t, cust);
        QCOMPARE(test::ItemTexts(page, "LbTitle"), QStringList{"CUSTOMER LIST"});
        QCOMPARE(test::ItemTexts(page, "TxtCID"), (QStringList{"1", "2"}));
        QCOMPARE(test::ItemTexts(page, "TxtName"), (QStringList{"Bilal Traders", "Qasim Store"}));
        QCOMPARE(test::ItemTexts(page, "TxtAddress"), (QStringList{"Saddar", "Hirabad"}));
        QCOMPARE(test::ItemTexts(page, "TxtTyp"), (QStringList{"1", "2"}));
        QCOMPARE(test::ItemTexts(page, "TxtContact"), (QStringList{"0300-1", "0300-2"}));
        QCOMPARE(test::ItemTexts(page, "TxtBalance"), (QStringList{"1500.00", "-200.00"}));
        QCOMPARE(test::ItemTexts(page, "CountRows"), QStringList{"2"});
        QCOMPARE(test::ItemTexts(page, "SumBalance"), QStringList{"1300.00"});

        // Suppliers with a balance other than zero are listed; 800 − 60 − 15.5 = 724.50.
        PreparedReport supp = PayablesReport();
        page = test::BindPrepared(*t, supp);
        QCOMPARE(test::ItemTexts(page, "LbTitle"), QStringList{"SUPPLIERS  LIST"});
        QCOMPARE(test::ItemTexts(page, "TxtSID"), (QStringList{"1", "2", "3"}));
        QCOMPARE(test::ItemTexts(page, "TxtName"), (QStringList{"Getz Pharma", "Abbott", "Searle"}));
        QCOMPARE(test::ItemTexts(page, "TxtAddress"), (QStringList{"Karachi", "Lahore", "Quetta"}));
        QCOMPARE(test::ItemTexts(page, "TxtContact"), (QStringList{"021-1", "042-2", "081-3"}));
        QCOMPARE(test::ItemTexts(page, "TxtBalance"), (QStringList{"800.00", "-60.00", "-15.50"}));
        QCOMPARE(test::ItemTexts(page, "CountRows"), QStringList{"3"});
        QCOMPARE(test::ItemTexts(page, "SumBalance"), QStringList{"724.50"});
    }

    // The commands run on sources alone; the 14 rows found afterwards show that the balance-sheet
    // command rebuilds the cash book itself.
    void theReportCommands() {
        fillSources();
        fillBalances();
        QTemporaryDir dir;
        test::CommandRun run = test::RunReport(*t, {"balance-sheet", "--xlsx", dir.filePath("b.xlsx")}, dir.path());
        QVERIFY2(run.code == 0, qPrintable(run.err));
        test::XlsxContent book = test::ReadXlsxTable(dir.filePath("b.xlsx"));
        // A header row and the seven lines.
        QCOMPARE(book.rows.size(), 8);
        QCOMPARE(book.rows[0][2].text, QString("Assets")); // the printed caption of Assetts
        QCOMPARE(book.rows[1][2].text, QString("-2620"));
        QCOMPARE(data::CountRows(db(), "CashTransaction", "1=1"), 14);
        run = test::RunReport(*t, {"receivables", "--xlsx", dir.filePath("c.xlsx")}, dir.path());
        QVERIFY2(run.code == 0, qPrintable(run.err));
        book = test::ReadXlsxTable(dir.filePath("c.xlsx"));
        QCOMPARE(book.rows.size(), 3);
        QCOMPARE(book.rows[0][3].text, QString("Type")); // the printed caption of Typ, where it stands
        run = test::RunReport(*t, {"payables", "--pdf", dir.filePath("s.pdf")}, dir.path());
        QVERIFY2(run.code == 0, qPrintable(run.err));
        // A value of 2 for rebuild is not accepted, and the command ends with code 2.
        run = test::RunReport(*t, {"balance-sheet", "--set", "rebuild=2", "--pdf", dir.filePath("x.pdf")}, dir.path());
        QCOMPARE(run.code, 2);
    }
};

QUILLA_DB_PAGES_TEST_MAIN(TestBalanceSheet)
#include "test_balance_sheet.moc"
