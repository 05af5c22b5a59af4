// The sale report: the conditions in their order, every criterion alone and together
// against the lines they must select, the profit and discount columns and totals, the
// page reports with every column and footer, the invoice summary and the customer's
// invoices, and the report command.

#include "data/period_lines.h"
#include "distribution/sale_report.h"
#include "platform/report/page_report.h"
#include "support/rendered_report.h"
#include "support/report_command.h"
#include "support/sale_fixture.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace quilla;
using distribution::Choice;
using distribution::SaleCriteria;
using distribution::SaleKind;

namespace {

// Tests the sale report built from SaleCriteria against the rows that LoadSaleFixture stores. The
// conditions and their bound values are checked in order, each criterion alone and some together
// against the lines and totals they must give, and how switching off profit swaps the profit
// column for the discount. The prepared page reports are bound and checked heading by heading,
// column by column and footer by footer; so are the invoice summary and a customer's invoices. The
// report command is checked for its outputs, its exit codes and its help. Each slot starts on a
// fresh database loaded with the same fixture.
SaleCriteria march() {
    SaleCriteria c;
    c.from = QDate(2026, 3, 1);
    c.to = QDate(2026, 3, 31);
    return c;
}

} // namespace

class TestSaleReport : public test::DatabaseTestCase {
    Q_OBJECT

    // "InvNo/Code" of every listed line, in the list's order.
    QStringList lines(const SaleCriteria& c) {
        const distribution::Statement st = distribution::SaleListStatement(c);
        QSqlQuery q = db().run(st.sql, st.values);
        QStringList out;
        while (q.next())
            out << q.value(1).toString() + "/" + q.value(2).toString();
        return out;
    }

    platform::report::RenderedReport bind(distribution::PreparedReport& r) { return test::BindPrepared(*t, r); }
    static QStringList column(const platform::report::RenderedReport& r, const QString& item) {
        return test::PrintedColumn(r, item);
    }
    static QString text(const platform::report::RenderedReport& r, const QString& item) {
        return test::PrintedText(r, item);
    }

private Q_SLOTS:
    void init() {
        freshDatabase();
        test::LoadSaleFixture(db());
    }

    void conditionsInTheirOrder() {
        SaleCriteria c = march();
        c.kind = SaleKind::Sale;
        c.invoiceFrom = 100;
        c.invoiceTo = 200;
        c.area = Choice{2, "2      South Market"};
        c.company = Choice{3, "3      Getz"};
        c.customer = Choice{12345, "12345      Zam Zam Pharmacy"};
        c.salesman = Choice{4, "4      Rafiq"};
        c.representative = Choice{5, "5      Nadia"};
        c.item = "A1";
        const distribution::Statement st = distribution::SaleConditions(c);
        // The period (with each arm's lines found through their key) comes first.
        QVariantList values;
        const QString period = data::SaleAndReturnPeriodSql(QDate(2026, 3, 1), QDate(2026, 3, 31), values);
        QVERIFY(period.startsWith("Dat >= ? AND Dat <= ? AND "));
        // The conditions follow the period in a fixed order: invoice range, company, area,
        // customer, salesman, item, representative, then the kind. The kind needs no bound value.
        QCOMPARE(st.sql, " AND " + period +
                             QString(" AND InvNo >= ? AND InvNo <= ? AND cmp = ? AND AID = ? "
                                     "AND CID = ? AND smid = ? AND Code = ? AND srid = ? AND Categ = 1"));
        // Invoice numbers are bound as qint64 and the other ids as int, and the value list must
        // match exactly, types included.
        values += QVariantList{qint64(100), qint64(200), 3, 2, 12345, 4, QString("A1"), 5};
        QCOMPARE(st.values, values);
        c.kind = SaleKind::Return;
        QVERIFY(distribution::SaleConditions(c).sql.endsWith(" AND Categ = 2"));
        // Empty criteria add no condition at all, not even a leading " AND ".
        QCOMPARE(distribution::SaleConditions(SaleCriteria{}).sql, QString());
    }

    void eachCriterionSelectsItsLines() {
        struct Case {
            const char* name;
            std::function<void(SaleCriteria&)> set;
            QStringList lines;
            double net, profit;
        };
        // Each case starts from default criteria, so only what its lambda sets is filtered.
        const QList<Case> cases{
            {"none: every line, by date and invoice", [](SaleCriteria&) {},
             {"101/A1", "101/P1", "102/A1", "7/A1", "103/P1"}, 455.85, 120.35},
            {"date", [](SaleCriteria& c) { c.from = QDate(2026, 3, 1); c.to = QDate(2026, 3, 31); },
             {"101/A1", "101/P1", "102/A1", "7/A1"}, 333, 79.5},
            {"invoice range", [](SaleCriteria& c) { c.invoiceFrom = 101; c.invoiceTo = 102; },
             {"101/A1", "101/P1", "102/A1"}, 387, 93.5},
            {"area", [](SaleCriteria& c) { c.area = Choice{2, ""}; }, {"102/A1"}, 114, 34},
            {"company", [](SaleCriteria& c) { c.company = Choice{1, ""}; }, {"101/A1", "102/A1", "7/A1"}, 249, 51.5},
            {"customer", [](SaleCriteria& c) { c.customer = Choice{12345, ""}; }, {"102/A1"}, 114, 34},
            {"salesman", [](SaleCriteria& c) { c.salesman = Choice{2, ""}; }, {"102/A1", "103/P1"}, 236.85, 74.85},
            {"item", [](SaleCriteria& c) { c.item = "P1"; }, {"101/P1", "103/P1"}, 206.85, 68.85},
            {"representative", [](SaleCriteria& c) { c.representative = Choice{1, ""}; },
             {"101/A1", "101/P1", "7/A1", "103/P1"}, 341.85, 86.35},
            {"sales only", [](SaleCriteria& c) { c.kind = SaleKind::Sale; },
             {"101/A1", "101/P1", "102/A1", "103/P1"}, 509.85, 134.35},
            {"returns only, negative", [](SaleCriteria& c) { c.kind = SaleKind::Return; }, {"7/A1"}, -54, -14},
            {"customer, sales and March together",
             [](SaleCriteria& c) {
                 c.customer = Choice{1, ""};
                 c.kind = SaleKind::Sale;
                 c.from = QDate(2026, 3, 1);
                 c.to = QDate(2026, 3, 31);
             },
             {"101/A1", "101/P1"}, 273, 59.5},
        };
        // For each case the listed lines and SaleReportTotals must agree with the same criteria.
        for (const Case& k : cases) {
            SaleCriteria c;
            k.set(c);
            QCOMPARE(lines(c), k.lines);
            const distribution::SaleTotals t = distribution::SaleReportTotals(db(), c);
            // A tolerance is used because sums such as 455.85 are not exact in floating point.
            QVERIFY2(qAbs(t.net - k.net) < 1e-6 && qAbs(t.profit - k.profit) < 1e-6,
                     qPrintable(QString("%1: net %2, profit %3").arg(k.name).arg(t.net).arg(t.profit)));
        }
    }

    void withoutProfitTheDiscountTakesItsPlace() {
        SaleCriteria c = march();
        const distribution::Statement with = distribution::SaleListStatement(c);
        c.withProfit = false;
        const distribution::Statement without = distribution::SaleListStatement(c);
        const auto names = [&](const distribution::Statement& st) {
            QSqlQuery q = db().run(st.sql, st.values);
            QStringList out;
            for (int i = 0; i < q.record().count(); ++i)
                out << q.record().fieldName(i);
            return out;
        };
        QCOMPARE(names(with), (QStringList{"Dated", "InvNo", "Code", "Name", "Qty", "UNT", "profit", "NetAmt"}));
        QCOMPARE(names(without), (QStringList{"Dated", "InvNo", "Code", "Name", "Qty", "Unt", "Disc", "NetAmt"}));
        // The discount in money: sale price x packs (loose units as a fraction) x rate.
        QSqlQuery q = db().run(without.sql, without.values);
        QList<double> discounts;
        while (q.next())
            discounts << q.value(6).toDouble();
        // The discount column sums to 21 (21 + 0 + 6 - 6), and that sum becomes the totals' profit
        // figure. Expenses are 0 because expenses are not counted without profit.
        QCOMPARE(discounts, (QList<double>{21, 0, 6, -6}));
        const distribution::SaleTotals t = distribution::SaleReportTotals(db(), c);
        QCOMPARE(t.profit, 21.0);
        QCOMPARE(t.net, 333.0);
        QCOMPARE(t.expenses, 0.0);
    }

    void theReportWithProfit() {
        SaleCriteria c = march();
        c.customer = Choice{1, "1      Noor Chemist"};
        c.representative = Choice{1, "1      Kamal"};
        c.item = "A1";
        c.itemName = "Amoxil 250mg Capsules";
        // The date passed here is the reporting date printed in the heading.
        distribution::PreparedReport prepared = distribution::SaleReport(db(), c, QDate(2026, 12, 13));
        const auto r = bind(prepared);
        QCOMPARE(r.title, QString("Sale Report"));
        QCOMPARE(r.pages.size(), 1);
        const QList<std::pair<QString, QString>> headings{
            {"LbDates", "From Date : 01-Mar-2026   To Date : 31-Mar-2026"},
            {"LbInvoices", "Inv No #   All"}, // printed without its trailing blank
            {"LbArea", "Area : All"},
            {"LbCompany", "Company : All,   Supplier : 1      Kamal"},
            {"LbCustomer", "Customer : 1      NOOR CHEMIST"},
            {"LbSalesman", "Salesman : All"},
            {"LbItem", "Item Name : A1: Amoxil 250mg Capsules"},
            {"LbReportDate", "Reporting Date : December 13, 2026"},
            {"LbKind", "Sale + Return"},
            {"LbProfit", "Profit"},
            {"Lbcomp", "Al-Noor Medicine"}};
        for (const auto& [item, want] : headings)
            QCOMPARE(text(r, item), want);
        QCOMPARE(column(r, "TxtDated"), (QStringList{"02-03-26", "20-03-26"}));
        QCOMPARE(column(r, "TxtInvNo"), (QStringList{"101", "7"}));
        QCOMPARE(column(r, "TxtCode"), (QStringList{"A1", "A1"}));
        QCOMPARE(column(r, "TxtName"), (QStringList{"Amoxil 250mg Capsules", "Amoxil 250mg Capsules"}));
        QCOMPARE(column(r, "TxtQty"), (QStringList{"3", "-1"}));
        QCOMPARE(column(r, "TxtUnits"), (QStringList{"5", "0"}));
        QCOMPARE(column(r, "TxtProfit"), (QStringList{"31.50", "-14.00"}));
        QCOMPARE(column(r, "TxtNet"), (QStringList{"189.00", "-54.00"}));
        // Footer: the lines' sums, March's expenses and what is left.
        QCOMPARE(text(r, "SumNet"), QString("135.00"));
        QCOMPARE(text(r, "SumProfit"), QString("17.50"));
        QCOMPARE(text(r, "SumExpenses"), QString("500.00"));
        QCOMPARE(text(r, "NetProfit"), QString("-482.50"));
        QCOMPARE(text(r, "LbNetProfit"), QString("Net Profit:"));
    }

    void theReportWithoutProfit() {
        SaleCriteria c;
        c.withProfit = false;
        c.kind = SaleKind::Sale;
        c.invoiceFrom = 102;
        c.invoiceTo = 103;
        c.area = Choice{1, "1      North Town"};
        c.company = Choice{2, "2      Abbott"};
        c.salesman = Choice{2, "2      Rafiq"};
        distribution::PreparedReport prepared = distribution::SaleReport(db(), c, QDate(2026, 12, 13));
        const auto r = bind(prepared);
        // With no period the dates heading reads "All", and the item heading becomes "Name : All"
        // when no item is chosen.
        QCOMPARE(text(r, "LbDates"), QString("Date:  All"));
        QCOMPARE(text(r, "LbInvoices"), QString("From Inv No # 102  To Inv No # 103"));
        QCOMPARE(text(r, "LbArea"), QString("Area : 1      NORTH TOWN"));
        QCOMPARE(text(r, "LbCompany"), QString("Company : 2      ABBOTT,   Supplier : All"));
        QCOMPARE(text(r, "LbCustomer"), QString("Customer : All"));
        QCOMPARE(text(r, "LbSalesman"), QString("Salesman  : 2      RAFIQ"));
        QCOMPARE(text(r, "LbItem"), QString("Name : All"));
        QCOMPARE(text(r, "LbKind"), QString("Sale Only"));
        QCOMPARE(text(r, "LbProfit"), QString("Disc"));
        QCOMPARE(column(r, "TxtInvNo"), QStringList{"103"});
        QCOMPARE(column(r, "TxtUnits"), QStringList{"10"});
        QCOMPARE(column(r, "TxtProfit"), QStringList{"3.15"});
        QCOMPARE(column(r, "TxtNet"), QStringList{"122.85"});
        QCOMPARE(text(r, "SumProfit"), QString("3.15"));
        QCOMPARE(text(r, "SumNet"), QString("122.85"));
        // No expenses and no net profit without profit.
        for (const char* hidden : {"LbExpenses", "SumExpenses", "FootRule", "LbNetProfit", "NetProfit"})
            QVERIFY2(r.elementsOf(0, hidden).isEmpty(), hidden);
        QCOMPARE(text(r, "LbAmount"), QString("Amount Total :"));
    }

    void invoiceSummary() {
        distribution::InvoiceSummaryCriteria c;
        c.kind = SaleKind::Sale;
        c.from = QDate(2026, 3, 1);
        c.to = QDate(2026, 3, 31);
        // Only sale invoices 101 and 102 fall in March; the March return 7 is not listed.
        const distribution::InvoiceSummaryTotals t = distribution::InvoiceSummaryFigures(db(), c);
        QCOMPARE(t.total, 420.0);
        QCOMPARE(t.discount, 33.0);
        QCOMPARE(t.profit, 60.5); // 59.5 - 27 + 34 - 6
        QCOMPARE(t.net, 387.0);
        QCOMPARE(t.expenses, 500.0);
        // The net profit counts the return too, whichever kind is listed: 60.5 - 14 - 500.
        QCOMPARE(t.netProfit, -453.5);

        // The same criteria are bound as a page report, whose sums must match the figures above.
        distribution::PreparedReport prepared = distribution::InvoiceSummaryReport(db(), c);
        const auto r = bind(prepared);
        QCOMPARE(r.title, QString("Sale Invoice Summary"));
        QCOMPARE(text(r, "LbDates"), QString("From Date : 01-Mar-2026   To Date : 31-Mar-2026"));
        QCOMPARE(text(r, "LbInvoices"), QString("Inv No #   All"));
        QCOMPARE(text(r, "LbKind"), QString("Sale Type :  Sale only"));
        QCOMPARE(column(r, "TxtInvNo"), (QStringList{"101", "102"}));
        QCOMPARE(column(r, "TxtDat"), (QStringList{"02-03-26", "15-03-26"}));
        QCOMPARE(column(r, "TxtCID"), (QStringList{"1", "12345"}));
        QCOMPARE(column(r, "TxtName"), (QStringList{"Noor Chemist", "Zam Zam Pharmacy"}));
        QCOMPARE(column(r, "TxtAddress"), (QStringList{"Shop 4, Main Road", "Block 7"}));
        QCOMPARE(column(r, "TxtType"), (QStringList{"Sale", "Sale"}));
        QCOMPARE(column(r, "TxtUser"), (QStringList{"Admin", "Counter"}));
        QCOMPARE(column(r, "TxtTotal"), (QStringList{"300.00", "120.00"}));
        QCOMPARE(column(r, "TxtDisc"), (QStringList{"27.00", "6.00"}));
        QCOMPARE(column(r, "TxtProfit"), (QStringList{"32.50", "28.00"}));
        QCOMPARE(column(r, "TxtNet"), (QStringList{"273.00", "114.00"}));
        QCOMPARE(text(r, "SumTotal"), QString("420.00"));
        QCOMPARE(text(r, "SumDisc"), QString("33.00"));
        QCOMPARE(text(r, "SumProfit"), QString("60.50"));
        QCOMPARE(text(r, "SumNet"), QString("387.00"));
        QCOMPARE(text(r, "Expenses"), QString("500"));
        // -453.5 is printed as a whole number rounded away from zero.
        QCOMPARE(text(r, "NetProfit"), QString("-454")); // halves away from zero
        QVERIFY(r.texts(0).contains("Computer Operater"));

        // Returns only, by invoice number: the return's row is negative.
        distribution::InvoiceSummaryCriteria back;
        back.kind = SaleKind::Return;
        back.invoiceFrom = 1;
        back.invoiceTo = 9;
        prepared = distribution::InvoiceSummaryReport(db(), back);
        const auto returns = bind(prepared);
        QCOMPARE(column(returns, "TxtInvNo"), QStringList{"7"});
        QCOMPARE(column(returns, "TxtType"), QStringList{"Return"});
        QCOMPARE(column(returns, "TxtNet"), QStringList{"-54.00"});
        QCOMPARE(text(returns, "LbKind"), QString("Sale Type :  Return Only"));
        // Without a period, every expense counts.
        QCOMPARE(text(returns, "Expenses"), QString("1800")); // no period: every expense
    }

    void customerInvoices() {
        const Choice noor{1, "1      Noor Chemist"};
        distribution::PreparedReport prepared =
            distribution::CustomerInvoicesReport(db(), noor, QDate(2026, 3, 1), QDate(2026, 4, 30));
        const auto r = bind(prepared);
        QCOMPARE(r.title, QString("Customer Invoices"));
        QCOMPARE(text(r, "LbCustomer"), QString("Customer : 1      NOOR CHEMIST"));
        QCOMPARE(text(r, "LbDates"), QString("From Date : 01-Mar-2026   To Date : 30-Apr-2026"));
        // 103 is dated April, so the period up to 30 April takes in both invoices: 273 + 122.85 =
        // 395.85.
        QCOMPARE(column(r, "TxtInvNo"), (QStringList{"101", "103"}));
        QCOMPARE(column(r, "TxtDat"), (QStringList{"02-Mar-2026", "01-Apr-2026"}));
        QCOMPARE(column(r, "TxtAmt"), (QStringList{"273.00", "122.85"}));
        QCOMPARE(text(r, "SumAmt"), QString("395.85"));
        QCOMPARE(text(r, "CountInv"), QString("2"));
        // Customer 12345 has no invoice in April, so the statement returns no row.
        const distribution::Statement none = distribution::CustomerInvoicesStatement(12345, QDate(2026, 4, 1), QDate(2026, 4, 30));
        QVERIFY(!db().run(none.sql, none.values).next());
    }

    void invoiceNumbersThatAreNotNumbersCountAsZero() {
        // Surrounding spaces are ignored, and anything else that is not a number gives 0.
        QCOMPARE(distribution::InvoiceNumberOf(" 1452 "), qint64(1452));
        QCOMPARE(distribution::InvoiceNumberOf("14a"), qint64(0));
        QCOMPARE(distribution::InvoiceNumberOf(""), qint64(0));
    }

    void theReportCommand() {
        t->close();
        QTemporaryDir dir;
        auto run = [&](const QStringList& args) {
            const test::CommandRun r = test::RunReport(*t, args, dir.path());
            return std::tuple{r.code, r.out, r.err};
        };
        // The rows the page report binds, under the captions it prints.
        const QString xlsx = dir.filePath("sale.xlsx");
        // profit=0 turns the profit column into Disc, so the workbook's captions and values follow
        // the page report without profit.
        auto [code, out, err] = run({"sale", "--set", "from=2026-03-01", "--set", "to=2026-03-31", "--set", "profit=0",
                                     "--set", "customer=1", "--xlsx", xlsx});
        QVERIFY2(code == 0, qPrintable(err));
        const test::XlsxContent book = test::ReadXlsxTable(xlsx);
        // A header row plus customer 1's three March lines; the fourth row is return 7, whose
        // discount is -6.
        QCOMPARE(book.rows.size(), 4);
        QStringList header;
        for (const test::XlsxCell& cell : book.rows[0])
            header << cell.text;
        QCOMPARE(header, (QStringList{"Dated", "Ref No", "Code", "Item Name", "Qty", "Unts", "Disc", "Net Amount"}));
        QCOMPARE(book.rows[3][1].text, QString("7"));
        QCOMPARE(book.rows[3][6].text.toDouble(), -6.0);

        std::tie(code, out, err) = run({"sale", "--set", "kind=return", "--pdf", dir.filePath("sale.pdf")});
        // The command reports on standard output how many pages or rows it wrote.
        QVERIFY2(code == 0 && out.contains("Wrote 1 page to"), qPrintable(err));
        std::tie(code, out, err) = run({"invoice-discount-summary", "--set", "kind=sale", "--pdf", dir.filePath("s.pdf")});
        QVERIFY2(code == 0, qPrintable(err));
        std::tie(code, out, err) = run({"customer-invoices", "--set", "customer=12345", "--xlsx", dir.filePath("c.xlsx")});
        QVERIFY2(code == 0 && out.contains("Wrote 1 row to"), qPrintable(err));

        // Criteria that cannot be read say which and why, as a mistake of the command
        // line (2); criteria that find nothing fail the command (1).
        const QList<std::tuple<QStringList, QString, int>> bad{
            {{"sale", "--set", "area=9"}, "there is no area 9.", 2},
            {{"sale", "--set", "item=ZZ"}, "there is no item \"ZZ\".", 2},
            {{"sale", "--set", "kind=both"}, "--set kind takes sale, return or all", 2},
            {{"sale", "--set", "profit=2"}, "--set profit takes a number from 0 to 1", 2},
            {{"sale", "--set", "from=2026-04-01", "--set", "to=2026-03-01"}, "the period ends before it starts.", 2},
            {{"customer-invoices"}, "name the customer", 2},
            {{"customer-invoices", "--set", "customer=12345", "--set", "from=2026-04-01"},
             "No Invoice Recoreded for the customer", 1}};
        for (const auto& [args, why, failure] : bad) {
            std::tie(code, out, err) = run(args + QStringList{"--pdf", dir.filePath("x.pdf")});
            QCOMPARE(code, failure);
            QVERIFY2(err.contains(why), qPrintable(err));
        }
        QVERIFY(!QFile::exists(dir.filePath("x.pdf")));

        QProcess help;
        help.start(qEnvironmentVariable("QUILLA_BIN"), {"report", "--help"});
        help.waitForFinished(60000);
        const QString usage = QString::fromUtf8(help.readAllStandardOutput() + help.readAllStandardError());
        // Each report name appears on its own indented line of the usage.
        for (const char* name : {"sale", "invoice-discount-summary", "customer-invoices", "stock-summary"})
            QVERIFY2(usage.contains(QString("\n  %1 ").arg(name)), qPrintable(usage));
        // The criteria in order, however the help wraps them.
        QVERIFY(usage.simplified().contains("--set kind= from= to= invoice-from= invoice-to= area= company= customer= "
                                            "salesman= rep= item= profit="));
        t->reopen();
    }
};

QUILLA_DB_PAGES_TEST_MAIN(TestSaleReport)
#include "test_sale_report.moc"
