// The "General" tab's reports: the three cash ledgers (which rows each keeps), the sale
// statements by area and company, customer and salesman (every column, returns netting
// off), the company's stock statement (every column and the value sums) and the daily
// lists of sales, returns and expenses, with their headings.

#include "distribution/general_reports.h"
#include "support/report_command.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QTemporaryDir>

using namespace quilla;
using quilla::test::exec;
using namespace quilla::distribution;
using Type = GeneralReportType;

namespace {

// kDay lies inside the March period kFrom to kTo; dates after kTo serve as out-of-period rows.
const QDate kFrom(2026, 3, 1), kTo(2026, 3, 31), kDay(2026, 3, 5);

QList<QVariantList> rows(const data::Database& db, const Statement& s) { return test::ResultRows(db, s.sql, s.values); }

// Fills all four selectors with an ID and its display text. Each report type reads only the ones
// it needs, as the tests show by changing one at a time.
GeneralCriteria march(Type type) {
    GeneralCriteria c;
    c.type = type;
    c.from = kFrom;
    c.to = kTo;
    c.area = {1, "1      North"};
    c.company = {1, "1      Getz Pharma"};
    c.customer = {1, "1      Usman Pharmacy"};
    c.salesman = {1, "1      Saleem"};
    return c;
}

} // namespace

class TestGeneralReports : public test::DatabaseTestCase {
    Q_OBJECT

private Q_SLOTS:
    // Customers 1 and 3 live in area 1 and customer 2 in area 2. Amoxil has pack 10, opening 34
    // and stock 40, and Zinc belongs to company 1 but never moves.
    void init() {
        freshDatabase();
        exec(db(), "INSERT INTO Company (ID, Name) VALUES (1, 'Getz Pharma'), (2, 'Abbott')");
        exec(db(), "INSERT INTO Area (AID, Name) VALUES (1, 'North'), (2, 'South')");
        exec(db(), "INSERT INTO Salesman (SMID, Name) VALUES (1, 'Saleem'), (2, 'Tariq')");
        exec(db(), "INSERT INTO Customer (CID, Name, AID) VALUES (1, 'Usman Pharmacy', 1), (2, 'Ghazi Clinic', 2), "
                   "(3, 'Noor Store', 1)");
        exec(db(), "INSERT INTO Stock (SNO, Code, Name, cmp, TP, Pack, Qty, OpQty) VALUES "
                   "(1, 'A1', 'Amoxil', 1, 50, 10, 40, 34), (2, 'P1', 'Panadol', 2, 10, 1, 100, 0), "
                   "(3, 'Z1', 'Zinc', 1, 7, 1, 9, 9)");
    }

    void cashLedgersKeepTheirOwnRows() {
        // Entry, Dat, Details, Debit, Loc, CID, SMID
        const QList<QVariantList> ledger{
            {11, kDay, "Cash received", 100.0, 0, 1, 1},
            {12, kDay, "Sale return", 30.0, 2, 1, 1},       // a return: not in the area ledger
            {13, kDay.addDays(1), "Bill", 0.0, 0, 3, 2},    // no money: only in the area ledger
            {14, kDay, "Other area", 55.0, 0, 2, 1},         // the salesman's, in area 2
            {15, kTo.addDays(1), "Next month", 70.0, 0, 1, 1},
            {2, kDay.addDays(1), "Low entry, later day", 40.0, 0, 1, 1}}; // by date, then entry
        // Rows get SNO 1 to 6 in list order, so the expected order comes from date and entry, not
        // from insertion. The area ledger keeps customers 1 and 3 of area 1 but not the Loc 2 row,
        // entry 12.
        int sno = 0;
        for (const QVariantList& r : ledger)
            exec(db(), "INSERT INTO CustAcc (SNO, Entry, Dat, Details, Debit, Loc, CID, SMID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 QVariantList{++sno} + r);
        // Entry, Dat, Details, Debit (and CID for the salesman)
        QCOMPARE(rows(db(), GeneralStatement(march(Type::AreaCashLedger))),
                 (QList<QVariantList>{{11.0, "2026-03-05", "Cash received", 100.0},
                                      {2.0, "2026-03-06", "Low entry, later day", 40.0},
                                      {13.0, "2026-03-06", "Bill", 0.0}}));
        // The customer ledger keeps customer 1's March rows, including the Loc 2 return; entry 15
        // is in April.
        QCOMPARE(rows(db(), GeneralStatement(march(Type::CustomerCashLedger))),
                 (QList<QVariantList>{{11.0, "2026-03-05", "Cash received", 100.0},
                                      {12.0, "2026-03-05", "Sale return", 30.0},
                                      {2.0, "2026-03-06", "Low entry, later day", 40.0}}));
        // The salesman ledger follows SMID 1 into any area, so entry 14 from customer 2 appears,
        // with CID as a fifth column. Entry 13 belongs to salesman 2.
        QCOMPARE(rows(db(), GeneralStatement(march(Type::SalesmanCashLedger))),
                 (QList<QVariantList>{{11.0, "2026-03-05", "Cash received", 100.0, 1.0},
                                      {12.0, "2026-03-05", "Sale return", 30.0, 1.0},
                                      {14.0, "2026-03-05", "Other area", 55.0, 2.0},
                                      {2.0, "2026-03-06", "Low entry, later day", 40.0, 1.0}}));

        // A fixed print date makes LbPrintDate comparable; dates print as dd-MMM-yyyy.
        const QDate today(2026, 12, 13);
        const PreparedReport area = GeneralReport(march(Type::AreaCashLedger), today);
        QCOMPARE(area.report->layout().name, QString("rptLedger"));
        QCOMPARE(area.report->layout().item("LbCaption")->text, QString("Area          :"));
        // The area and salesman captions show only the name, while the customer's shows the whole
        // selector text with its ID.
        QCOMPARE(area.report->layout().item("LbValue")->text, QString("North"));
        QCOMPARE(area.report->layout().item("LbFromValue")->text, QString("01-Mar-2026"));
        QCOMPARE(area.report->layout().item("LbToValue")->text, QString("31-Mar-2026"));
        QCOMPARE(area.report->layout().item("LbPrintDate")->text, QString("13-Dec-2026"));
        const PreparedReport customer = GeneralReport(march(Type::CustomerCashLedger), today);
        QCOMPARE(customer.report->layout().item("LbCaption")->text, QString("Customer : "));
        QCOMPARE(customer.report->layout().item("LbValue")->text, QString("1      Usman Pharmacy"));
        const PreparedReport salesman = GeneralReport(march(Type::SalesmanCashLedger), today);
        QCOMPARE(salesman.report->layout().item("LbCaption")->text, QString("Salesman : "));
        QCOMPARE(salesman.report->layout().item("LbValue")->text, QString("Saleem"));
    }

    void saleStatementsNetReturnsOff() {
        // Invoice 2 is customer 2's, in area 2, by salesman 2; invoice 3 is in April and stays
        // out.
        exec(db(), "INSERT INTO InvM (InvNo, Dat, CID, SMID) VALUES (1, ?, 1, 1), (2, ?, 2, 2), (3, ?, 1, 1)",
             {kDay, kDay, kTo.addDays(1)});
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Name, Qty, Unt, Bon) VALUES "
                   "(1, 1, 'A1', 'Amoxil', 3, 5, 1), (1, 2, 'P1', 'Panadol', 4, 0, 2), (2, 1, 'A1', 'Amoxil', 6, 0, 0), "
                   "(3, 1, 'A1', 'Amoxil', 9, 0, 0)");
        exec(db(), "INSERT INTO InvR (InvNo, Dat, CID, SMID) VALUES (1, ?, 1, 1)", {kDay.addDays(2)});
        exec(db(), "INSERT INTO InvoiceR (InvNo, SNO, Code, Name, Qty, Unt, Bon) VALUES (1, 1, 'A1', 'Amoxil', 1, 0, 1)");
        // Name, TP, Qt, Bn, SalVal, RT, Brt, RetVal, NetQty, NetSV: 3 packs and 5 of 10
        // units sold, one pack and one bonus pack back.
        const QVariantList amoxil{"Amoxil", 50.0, 3.5, 1.0, 175.0, 1.0, 1.0, 50.0, 2.5, 125.0};
        // Amoxil sells 3.5 x 50 = 175 and gets 1 x 50 = 50 back, a net of 2.5 packs worth 125.
        // Area 1 with company 1 keeps only Amoxil, because Panadol is Abbott's and Ghazi Clinic is
        // in area 2.
        QCOMPARE(rows(db(), GeneralStatement(march(Type::AreaCompanyStatement))), (QList<QVariantList>{amoxil}));
        // The customer statement takes customer 1's lines of both companies.
        QCOMPARE(rows(db(), GeneralStatement(march(Type::CustomerStatement))),
                 (QList<QVariantList>{amoxil, {"Panadol", 10.0, 4.0, 2.0, 40.0, 0.0, 0.0, 0.0, 4.0, 40.0}}));
        GeneralCriteria tariq = march(Type::SalesmanStatement);
        tariq.salesman = {2, "2      Tariq"};
        // Tariq's only sale is invoice 2: 6 x 50 = 300.
        QCOMPARE(rows(db(), GeneralStatement(tariq)),
                 (QList<QVariantList>{{"Amoxil", 50.0, 6.0, 0.0, 300.0, 0.0, 0.0, 0.0, 6.0, 300.0}}));
        GeneralCriteria abbott = march(Type::AreaCompanyStatement);
        abbott.company = {2, "2      Abbott"};
        QCOMPARE(rows(db(), GeneralStatement(abbott)),
                 (QList<QVariantList>{{"Panadol", 10.0, 4.0, 2.0, 40.0, 0.0, 0.0, 0.0, 4.0, 40.0}}));
        abbott.area = {2, "2      South"};
        // Abbott has no sale in area 2, so there are no rows.
        QVERIFY(rows(db(), GeneralStatement(abbott)).isEmpty());

        const QDate today(2026, 12, 13);
        const PreparedReport area = GeneralReport(march(Type::AreaCompanyStatement), today);
        QCOMPARE(area.report->layout().name, QString("rptSaleStatement"));
        QCOMPARE(area.report->layout().item("LbValue")->text, QString("North"));
        QCOMPARE(area.report->layout().item("LbCompanyCaption")->text, QString("Company  :"));
        QCOMPARE(area.report->layout().item("LbCompany")->text, QString("Getz Pharma"));
        const PreparedReport person = GeneralReport(tariq, today);
        QCOMPARE(person.report->layout().item("LbCaption")->text, QString("Salesman  :"));
        QCOMPARE(person.report->layout().item("LbValue")->text, QString("Tariq"));
        // A statement for a person has no company line, so both company labels stay empty.
        QCOMPARE(person.report->layout().item("LbCompanyCaption")->text, QString());
        QCOMPARE(person.report->layout().item("LbCompany")->text, QString());
    }

    void companyStatementListsItemsThatMoved() {
        // Amoxil's March movements, each priced at TP 50: e.g. closing 40 x 50 = 2000, opening 34
        // x 50 = 1700, and net sale (8 - 3) x 50 = 250.
        exec(db(), "INSERT INTO PurchM (CRD, Dat) VALUES (1, ?)", {kDay});
        exec(db(), "INSERT INTO Purchase (CRD, SNO, Code, Qty, UNT, Bon) VALUES (1, 1, 'A1', 10, 0, 2), (1, 2, 'P1', 50, 0, 0)");
        exec(db(), "INSERT INTO InvM (InvNo, Dat, CID) VALUES (1, ?, 1)", {kDay});
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Name, Qty, Unt, Bon) VALUES (1, 1, 'A1', 'Amoxil', 8, 0, 1)");
        exec(db(), "INSERT INTO InvR (InvNo, Dat, CID) VALUES (1, ?, 1)", {kDay});
        exec(db(), "INSERT INTO InvoiceR (InvNo, SNO, Code, Name, Qty, Unt, Bon) VALUES (1, 1, 'A1', 'Amoxil', 3, 0, 0)");
        exec(db(), "INSERT INTO PRetM (CRD, Dat) VALUES (1, ?)", {kDay});
        exec(db(), "INSERT INTO PReturn (CRD, SNO, Code, Qty) VALUES (1, 1, 'A1', 1)");
        exec(db(), "INSERT INTO TransIn (RefNo, Dat, Code, Qty) VALUES (1, ?, 'A1', 4)", {kDay});
        exec(db(), "INSERT INTO TransOut (RefNo, Dat, Code, Qty) VALUES (1, ?, 'A1', 2)", {kDay});
        // Zinc (company 1) did not move: left out. Panadol is another company's.
        // Opening 34: the set-up stock, nothing moved before March. Closing: 34 + 10 - 8 + 3
        // - 1 + 4 - 2 = 40, the stock; the row adds up.
        // Name, OpQty1, PQ, SQ, SB, RQ, RB, NetSQ, NetSVal, PRt, TRi, TRO, Qty, ClVal,
        // OPVal, PVal, SalV, RetVal, PRVal, TRiVal, TRoVal
        QCOMPARE(rows(db(), GeneralStatement(march(Type::CompanyStatement))),
                 (QList<QVariantList>{{"Amoxil", 34.0, 10.0, 8.0, 1.0, 3.0, 0.0, 5.0, 250.0, 1.0, 4.0, 2.0, 40.0, 2000.0,
                                       1700.0, 500.0, 400.0, 150.0, 50.0, 200.0, 100.0}}));
        // The company statement uses its own layout and shows the company's name alone.
        const PreparedReport r = GeneralReport(march(Type::CompanyStatement), QDate(2026, 12, 13));
        QCOMPARE(r.report->layout().name, QString("rptCompSaleState"));
        QCOMPARE(r.report->layout().item("LbCaption")->text, QString("Company          :"));
        QCOMPARE(r.report->layout().item("LbValue")->text, QString("Getz Pharma"));
    }

    void dailyListsShowSalesReturnsOrExpenses() {
        // Invoice 7's Disc of 10 with DiscType 2 shows as 50, 10% of the 500 gross, while invoice
        // 8's 5 with DiscType 1 shows as given. Invoice 9 is in April.
        exec(db(), "INSERT INTO InvM (InvNo, Dat, CID, Total, Disc, DiscType, Net, USR) VALUES "
                   "(7, ?, 1, 500, 10, 2, 450, 'Admin'), (8, ?, 2, 90, 5, 1, 85, 'Counter'), (9, ?, 1, 1, 0, 1, 1, 'Admin')",
             {kDay, kDay.addDays(1), kTo.addDays(1)});
        exec(db(), "INSERT INTO InvR (InvNo, Dat, CID, USR) VALUES (3, ?, 2, 'Counter')", {kDay});
        // The return's gross is the sum of its line nets, 48 + 9.5 = 57.5, with no discount.
        exec(db(), "INSERT INTO InvoiceR (InvNo, SNO, Code, Name, Qty, Net) VALUES (3, 1, 'A1', 'Amoxil', 1, 48), "
                   "(3, 2, 'P1', 'Panadol', 1, 9.5)");
        exec(db(), "INSERT INTO ExpHead (EHead, HName) VALUES (1, 'Fuel'), (2, 'Rent')");
        // Expense rows show SNO as the document, the head name as the party and Details as the
        // details, with the amount as both gross and net.
        exec(db(), "INSERT INTO Exp (SNO, Dat, EHead, HName, Details, Amount) VALUES (1, ?, 2, 'Rent', 'March rent', 3000), "
                   "(2, ?, 1, 'Fuel', 'Van', 250.5)",
             {kDay, kDay});
        GeneralCriteria c = march(Type::DailySales);
        // Dat, Doc, Party, Details, Gross, Disc, Net
        QCOMPARE(rows(db(), GeneralStatement(c)),
                 (QList<QVariantList>{{"2026-03-05", 7.0, "Usman Pharmacy", "Admin", 500.0, 50.0, 450.0},
                                      {"2026-03-06", 8.0, "Ghazi Clinic", "Counter", 90.0, 5.0, 85.0}}));
        c.daily = DailyKind::Return;
        QCOMPARE(rows(db(), GeneralStatement(c)),
                 (QList<QVariantList>{{"2026-03-05", 3.0, "Ghazi Clinic", "Counter", 57.5, 0.0, 57.5}}));
        c.daily = DailyKind::Expenses;
        QCOMPARE(rows(db(), GeneralStatement(c)),
                 (QList<QVariantList>{{"2026-03-05", 1.0, "Rent", "March rent", 3000.0, 0.0, 3000.0},
                                      {"2026-03-05", 2.0, "Fuel", "Van", 250.5, 0.0, 250.5}}));
        const PreparedReport r = GeneralReport(c, QDate(2026, 12, 13));
        QCOMPARE(r.report->layout().name, QString("rptDailySales"));
        QCOMPARE(r.report->layout().item("LbTitle")->text, QString("DAILY EXPENSES"));
        QCOMPARE(r.report->layout().item("CapParty")->text, QString("Expense Head"));
        // The discount field is hidden for expenses and shown for sales.
        QVERIFY(!r.report->layout().item("TxtDisc")->visible);
        c.daily = DailyKind::Sale;
        QVERIFY(GeneralReport(c, QDate(2026, 12, 13)).report->layout().item("TxtDisc")->visible);
    }

    void theReportCommands() {
        exec(db(), "INSERT INTO CustAcc (SNO, Entry, Dat, Details, Debit, Loc, CID, SMID) VALUES "
                   "(1, 21, ?, 'Cash received', 120.5, 0, 1, 1)",
             {kDay});
        // The connection is closed before the report commands run on the same database.
        t->close();
        QTemporaryDir dir;
        const QString xlsx = dir.filePath("ledger.xlsx");
        // The customer 1 ledger over March, written as an XLSX table in the temporary directory.
        test::CommandRun r = test::RunReport(*t, {"ledger", "--set", "by=customer", "--set", "customer=1", "--set",
                                                  "from=2026-03-01", "--set", "to=2026-03-31", "--xlsx", xlsx},
                                             dir.path());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const test::XlsxContent book = test::ReadXlsxTable(xlsx);
        // One heading row and the single ledger row of customer 1 in March.
        QCOMPARE(book.rows.size(), 2);
        QStringList header, row;
        for (int i = 0; i < book.rows[0].size(); ++i) {
            header << book.rows[0][i].text;
            row << book.rows[1][i].text;
        }
        QCOMPARE(header, (QStringList{"Entry #", "Date", "Details", "Amount"}));
        // The date cell reads back as an ISO date string.
        QCOMPARE(row.value(1), kDay.toString(Qt::ISODate)); // a date
        QCOMPARE(row.value(2), QString("Cash received"));
        QCOMPARE(row.value(3).toDouble(), 120.5);

        for (const QStringList& args : {QStringList{"sale-statement", "--set", "by=area-company", "--set", "area=1", "--set", "company=1"},
                                        QStringList{"company-sale-statement", "--set", "company=1"},
                                        QStringList{"daily-sales", "--set", "kind=expenses"}}) {
            // Each report must print its single page to PDF; the arguments are shown on failure.
            r = test::RunReport(*t, args + QStringList{"--pdf", dir.filePath("r.pdf")}, dir.path());
            QVERIFY2(r.code == 0 && r.out.contains("Wrote 1 page to"), qPrintable(args.join(' ') + r.out + r.err));
        }
        // Scripts read the reports and their criteria from --list.
        r = test::RunReport(*t, {"--list"}, dir.path());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // --list prints one line per report: the name, a tab, the comma-separated criteria keys, a
        // tab, then the description.
        QVERIFY2(r.out.contains("\nledger\tby,area,customer,salesman,from,to\tCash ledger of"), qPrintable(r.out));
        QVERIFY(r.out.contains("\ndaily-sales\tkind,from,to\t"));
        // A missing or unknown choice is refused with what to give.
        const QList<std::pair<QStringList, QString>> bad{
            {{"ledger", "--set", "by=customer"}, "--set customer=ID"},
            {{"ledger", "--set", "by=region", "--set", "customer=1"}, "--set by takes"},
            {{"sale-statement", "--set", "by=customer", "--set", "customer=99"}, "there is no customer 99"},
            {{"daily-sales", "--set", "kind=salary"}, "--set kind takes sale, return or expenses"}};
        // Each bad call must name what is missing or allowed: the customer ID, the values that by
        // or kind take, or the unknown customer.
        for (const auto& [args, why] : bad) {
            r = test::RunReport(*t, args + QStringList{"--pdf", dir.filePath("x.pdf")}, dir.path());
            QVERIFY2(r.code != 0 && r.err.contains(why), qPrintable(args.join(' ') + " -> " + r.err));
            // A refused command must not leave a PDF behind.
            QVERIFY(!QFile::exists(dir.filePath("x.pdf")));
        }
    }
};

QUILLA_DB_TEST_MAIN(TestGeneralReports)
#include "test_general_reports.moc"
