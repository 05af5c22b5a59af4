// The six sale summaries: their statements (every column), the documents each reads, the
// customer's area, and their headings.

#include "distribution/sale_summaries.h"
#include "support/test_database.h"

#include <QRegularExpression>
#include <QSqlRecord>

using namespace quilla;
using quilla::test::exec;
using namespace quilla::distribution;

namespace {

// Runs the statement's SQL with its bound values on the test database and returns each result row
// as a list of column values, so a whole summary can be compared at once.
QList<QVariantList> rows(const data::Database& db, const Statement& s) { return test::ResultRows(db, s.sql, s.values); }

// Every document made in init is dated this day, so a From/To window that leaves it out must give
// no rows (see the salesman check below).
const QDate kDay(2026, 3, 5);


// Invoice numbers 10 to 20 keep sales 11 and 12 and return 15, and drop sale 30 and return 3;
// every other criterion stays at its default.
SummaryCriteria range(SummaryDocuments docs) {
    SummaryCriteria c;
    c.documents = docs;
    c.invoiceFrom = 10;
    c.invoiceTo = 20;
    return c;
}

} // namespace

// Builds a small ledger before each test and checks the rows, headings and report layouts that
// SummaryStatement, SummaryHeadings and SummaryReport give for each summary kind and document
// choice.
class TestSummaries : public test::DatabaseTestCase {
    Q_OBJECT

    void document(bool isReturn, int n, int cid, int area, int smid, const QList<std::tuple<QString, double, double, double>>& lines) {
        // Writes the header to the return or sale master table, then each line to the matching
        // detail table; a line's name follows its code, so A1 is Amoxil and any other code is
        // Panadol.
        exec(db(), QString("INSERT INTO %1 (InvNo, Dat, CID, TAr, SMID) VALUES (?, ?, ?, ?, ?)").arg(isReturn ? "InvR" : "InvM"),
             {n, kDay, cid, area, smid});
        // Line numbers start at 1 for each document.
        int sno = 0;
        for (const auto& [code, qty, bon, net] : lines)
            exec(db(), QString("INSERT INTO %1 (InvNo, SNO, Code, Name, Qty, Bon, Net) VALUES (?, ?, ?, ?, ?, ?, ?)")
                           .arg(isReturn ? "InvoiceR" : "Invoice"),
                 {n, ++sno, code, code == "A1" ? "Amoxil" : "Panadol", qty, bon, net});
    }

private Q_SLOTS:
    // A fresh database per test keeps the extra documents one test adds out of the next; both
    // items have Pack 1, so quantities are whole packs here.
    void init() {
        freshDatabase();
        exec(db(), "INSERT INTO Area (AID, Name) VALUES (1, 'Saddar'), (2, 'Latifabad')");
        exec(db(), "INSERT INTO Customer (CID, Name, AID) VALUES (1, 'Usman Pharmacy', 1), (2, 'Ghazi Clinic', 2)");
        exec(db(), "INSERT INTO Salesman (SMID, Name) VALUES (1, 'Asif'), (2, 'Bilal')");
        exec(db(), "INSERT INTO Stock (SNO, Code, Name, TP, Pack) VALUES (1, 'A1', 'Amoxil', 50, 1), (2, 'P1', 'Panadol', 10, 1)");
        // Invoice 11 is booked to area 2 but its customer lives in area 1.
        document(false, 11, 1, 2, 1, {{"A1", 4, 1, 180}, {"P1", 10, 2, 95}});
        document(false, 12, 2, 2, 2, {{"A1", 1, 0, 48}});
        document(false, 30, 2, 2, 2, {{"A1", 99, 0, 999}}); // outside the range
        document(true, 15, 1, 1, 1, {{"A1", 2, 1, 90}});   // a return numbered inside the range
        document(true, 3, 2, 2, 2, {{"P1", 1, 0, 9}});     // a return numbered outside it
    }

    // The traced numbers: A1 sells 4+1 packs with 1 bonus, giving QTY 5, Total 6 and TPVal
    // 5×50=250, so value comes from the stock's TP and not the lines' Net. ItemWise nets the
    // return (2+1) off the 6 issued, giving 3 and 3×50=150, while P1's 12 nets to 12 and
    // 12×10=120.
    void itemSummaries() {
        // Code, Name, TP, QTY, Bon, Total, TPVal: bonus apart, value at today's TP.
        QCOMPARE(rows(db(), SummaryStatement(SummaryKind::SaleStock, range(SummaryDocuments::Sale))),
                 (QList<QVariantList>{{"A1", "Amoxil", 50.0, 5.0, 1.0, 6.0, 250.0},
                                      {"P1", "Panadol", 10.0, 10.0, 2.0, 12.0, 100.0}}));
        // "All" reads the sales, as the report button switches to.
        QCOMPARE(rows(db(), SummaryStatement(SummaryKind::SaleStock, range(SummaryDocuments::All))).size(), 2);
        // Returns compare return numbers: 15 is in, 3 is not.
        QCOMPARE(rows(db(), SummaryStatement(SummaryKind::Return, range(SummaryDocuments::Sale))),
                 (QList<QVariantList>{{"A1", "Amoxil", 50.0, 2.0, 1.0, 3.0, 100.0}}));
        // Quantity counts bonus in.
        QCOMPARE(rows(db(), SummaryStatement(SummaryKind::Quantity, range(SummaryDocuments::Sale))),
                 (QList<QVariantList>{{"A1", "Amoxil", 6.0}, {"P1", "Panadol", 12.0}}));
        // Code, Name, TP, Qty, Bon, TIssue, Ret, NtQt, TPVal over sales and returns together.
        QCOMPARE(rows(db(), SummaryStatement(SummaryKind::ItemWise, range(SummaryDocuments::All))),
                 (QList<QVariantList>{{"A1", "Amoxil", 50.0, 5.0, 1.0, 6.0, 3.0, 3.0, 150.0},
                                      {"P1", "Panadol", 10.0, 10.0, 2.0, 12.0, 0.0, 12.0, 120.0}}));
    }

    // Loose units divide by the line's pack on a sale, and by the stock item's pack on a return.
    void looseUnitsCountAsFractionsOfThePack() {
        // A sale line of loose units only (5 of the line's pack of 10) and a return line of
        // 5 units (the item's pack, 10: a return line has none).
        exec(db(), "UPDATE Stock SET Pack = 10 WHERE Code = 'A1'");
        // Numbered 13 and 16 so both fall inside the 10 to 20 range.
        exec(db(), "INSERT INTO InvM (InvNo, Dat, CID, TAr, SMID) VALUES (13, ?, 1, 1, 1)", {kDay});
        // No whole packs and 5 of 10 units adds 0.5, so A1 reads 5.5 and 5.5×50=275.
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Name, Qty, Unt, Pack, Bon, Net) VALUES (13, 1, 'A1', 'Amoxil', 0, 5, 10, 0, 24)");
        exec(db(), "INSERT INTO InvR (InvNo, Dat, CID, TAr, SMID) VALUES (16, ?, 1, 1, 1)", {kDay});
        // 5 units over the item's pack of 10 adds 0.5 to the return's 2, giving 2.5, then 3.5 with
        // bonus, and 125.
        exec(db(), "INSERT INTO InvoiceR (InvNo, SNO, Code, Name, Qty, Unt, Bon, Net) VALUES (16, 1, 'A1', 'Amoxil', 0, 5, 0, 24)");
        // Code, Name, TP, QTY, Bon, Total, TPVal
        QCOMPARE(rows(db(), SummaryStatement(SummaryKind::SaleStock, range(SummaryDocuments::Sale))).value(0),
                 (QVariantList{"A1", "Amoxil", 50.0, 5.5, 1.0, 6.5, 275.0}));
        QCOMPARE(rows(db(), SummaryStatement(SummaryKind::Return, range(SummaryDocuments::Sale))),
                 (QList<QVariantList>{{"A1", "Amoxil", 50.0, 2.5, 1.0, 3.5, 125.0}}));
        QCOMPARE(rows(db(), SummaryStatement(SummaryKind::Quantity, range(SummaryDocuments::Sale))).value(0),
                 (QVariantList{"A1", "Amoxil", 6.5}));
        // With Return chosen, the Quantity summary reads the return tables: 2+1+0.5.
        QCOMPARE(rows(db(), SummaryStatement(SummaryKind::Quantity, range(SummaryDocuments::Return))),
                 (QList<QVariantList>{{"A1", "Amoxil", 3.5}}));
    }

    // An item renamed between two sales keeps a row per name it was sold under: one row
    // per code would print one of the names against both quantities.
    void anItemSoldUnderTwoNamesHasARowPerName() {
        // A second sale of code A1 under a new name, inside the range.
        exec(db(), "INSERT INTO InvM (InvNo, Dat, CID, TAr, SMID) VALUES (13, ?, 2, 2, 2)", {kDay});
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Name, Qty, Bon, Net) VALUES (13, 1, 'A1', 'Amoxil 500', 3, 0, 141)");
        // The new name's TPVal is 3×50=150 from today's TP, not the line's Net of 141.
        QCOMPARE(rows(db(), SummaryStatement(SummaryKind::SaleStock, range(SummaryDocuments::Sale))),
                 (QList<QVariantList>{{"A1", "Amoxil", 50.0, 5.0, 1.0, 6.0, 250.0},
                                      {"A1", "Amoxil 500", 50.0, 3.0, 0.0, 3.0, 150.0},
                                      {"P1", "Panadol", 10.0, 10.0, 2.0, 12.0, 100.0}}));
        QCOMPARE(rows(db(), SummaryStatement(SummaryKind::Quantity, range(SummaryDocuments::Sale))),
                 (QList<QVariantList>{{"A1", "Amoxil", 6.0}, {"A1", "Amoxil 500", 3.0}, {"P1", "Panadol", 12.0}}));
        QCOMPARE(rows(db(), SummaryStatement(SummaryKind::ItemWise, range(SummaryDocuments::All))),
                 (QList<QVariantList>{{"A1", "Amoxil", 50.0, 5.0, 1.0, 6.0, 3.0, 3.0, 150.0},
                                      {"A1", "Amoxil 500", 50.0, 3.0, 0.0, 3.0, 0.0, 3.0, 150.0},
                                      {"P1", "Panadol", 10.0, 10.0, 2.0, 12.0, 0.0, 12.0, 120.0}}));
    }

    // The area filter goes by the customer's area and the salesman filter by the document's
    // salesman.
    void conditionsUseTheCustomersAreaAndTheSalesman() {
        SummaryCriteria c = range(SummaryDocuments::Sale);
        c.area = 1;
        c.areaText = "1      Saddar";
        // Invoice 11 is booked to area 2 but counts here, since its customer is in area 1. Invoice
        // 12's customer is in area 2, so A1 keeps only invoice 11's 4+1.
        QCOMPARE(rows(db(), SummaryStatement(SummaryKind::Quantity, c)),
                 (QList<QVariantList>{{"A1", "Amoxil", 5.0}, {"P1", "Panadol", 12.0}}));
        c.area.reset();
        c.salesman = 2;
        c.salesmanText = "2      Bilal";
        // Salesman 2 has only sale 12 in range, and his return 3 is out of range, so Ret is 0.
        QCOMPARE(rows(db(), SummaryStatement(SummaryKind::ItemWise, c)),
                 (QList<QVariantList>{{"A1", "Amoxil", 50.0, 1.0, 0.0, 1.0, 0.0, 1.0, 50.0}}));
        // A window that starts the day after kDay leaves out every document.
        c.from = kDay.addDays(1);
        c.to = kDay.addDays(9);
        QVERIFY(rows(db(), SummaryStatement(SummaryKind::SaleStock, c)).isEmpty());
    }

    // Invoice 11's Net is 180+95=275, and return 15 shows -90.
    void documentSummariesAndTheirSigns() {
        // InvNo, Dat, CID, CName, AreaName, Net: sales first, then returns, which net off.
        QCOMPARE(rows(db(), SummaryStatement(SummaryKind::Invoice, range(SummaryDocuments::All))),
                 (QList<QVariantList>{{11.0, "2026-03-05", 1.0, "Usman Pharmacy", "Saddar", 275.0}, // the customer's area
                                      {12.0, "2026-03-05", 2.0, "Ghazi Clinic", "Latifabad", 48.0},
                                      {15.0, "2026-03-05", 1.0, "Usman Pharmacy", "Saddar", -90.0}}));
        // Returns alone read positive.
        QCOMPARE(rows(db(), SummaryStatement(SummaryKind::CustomerInvoice, range(SummaryDocuments::Return))),
                 (QList<QVariantList>{{15.0, "2026-03-05", 1.0, "Usman Pharmacy", "Saddar", 90.0}}));
    }

    void headingsAndTitles() {
        SummaryCriteria c = range(SummaryDocuments::All);
        c.from = QDate(2026, 3, 1);
        c.to = QDate(2026, 3, 31);
        // With no salesman or area, the third heading is a single space.
        QCOMPARE(SummaryHeadings(SummaryKind::Invoice, c),
                 (QStringList{" From Inv # 10  To Inv # 20", "From : 01-Mar-2026  To : 31-Mar-2026", " "}));
        c.salesman = 1;
        c.salesmanText = "1      Asif";
        c.area = 2;
        c.areaText = "2      Latifabad";
        // For Invoice, the salesman's line takes the place of the dates line.
        QCOMPARE(SummaryHeadings(SummaryKind::Invoice, c).value(1), QString("Salesman : 1      Asif"));
        // For Return, the salesman is appended to the dates line and the area goes on the third
        // line.
        QCOMPARE(SummaryHeadings(SummaryKind::Return, c).value(1),
                 QString("From : 01-Mar-2026  To : 31-Mar-2026, Salesman : 1      Asif"));
        QCOMPARE(SummaryHeadings(SummaryKind::Return, c).value(2), QString("Area : 2      Latifabad"));
        // The layout and its title depend on the kind and on which documents are chosen.
        const PreparedReport all = SummaryReport(SummaryKind::CustomerInvoice, c);
        QCOMPARE(all.report->layout().name, QString("rptRetInvSummary"));
        QCOMPARE(all.report->layout().item("Label1")->text, QString("Customer Sale and Return Summary"));
        // Choosing Return alone changes the titles of the Quantity and SaleStock reports.
        c.documents = SummaryDocuments::Return;
        QCOMPARE(SummaryReport(SummaryKind::Quantity, c).report->layout().item("Label9")->text,
                 QString("R E T U R N   S U M M A R Y"));
        QCOMPARE(SummaryReport(SummaryKind::SaleStock, c).report->layout().item("Label1")->text, QString("Sale Return Summary"));
        QCOMPARE(SummaryReport(SummaryKind::Return, c).report->layout().name, QString("rptReturnStockSumm"));
    }
};

QUILLA_DB_TEST_MAIN(TestSummaries)
#include "test_summaries.moc"
