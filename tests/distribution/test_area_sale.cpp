// The area-wise sale report's generation and lists: the cross-table against sums taken
// straight from the documents, items under two names, full returns, the customer's and
// the document's area, eleven areas in two lists, and two workstations at once.

#include "distribution/area_sale.h"
#include "data/lookups.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QProcess>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <tuple>

using namespace quilla;
using quilla::test::exec;
using distribution::AreaSaleCriteria;

namespace {

// kIn and kLater fall inside the March period of march(); kBefore is in February, so invoice 99
// dated on it must stay out of every March result.
const QDate kIn(2026, 3, 5), kLater(2026, 3, 10), kBefore(2026, 2, 1);

// Criteria for all of March 2026. Every other field keeps its default, which the criteria text
// shows as the trade-price basis.
AreaSaleCriteria march() {
    AreaSaleCriteria c;
    c.from = QDate(2026, 3, 1);
    c.to = QDate(2026, 3, 31);
    return c;
}

// Column values of one cross-table row.
QVariantList arsale(const data::Database& db, const QString& ws, const QString& code, const QString& name,
                    const QStringList& columns) {
    // A row is found by workstation, code and name together, because one code can have two rows
    // under two names, as A1 does.
    QSqlQuery q = db.run(QString("SELECT %1 FROM Arsale WHERE CompN = ? AND Code = ? AND Name = ?").arg(columns.join(", ")),
                         {ws, code, name});
    QVariantList out;
    if (q.next())
        for (int i = 0; i < columns.size(); ++i)
            out << q.value(i);
    return out;
}

// Null cells become -999 so an expected list can tell a column left empty from one holding 0.
QList<double> numbers(const QVariantList& values) {
    QList<double> out;
    for (const QVariant& v : values)
        out << (v.isNull() ? -999.0 : v.toDouble()); // -999: empty
    return out;
}

} // namespace

// Fixture of eleven areas with one customer each (customer a lives in area a) and two stocked
// items. Area 1, area 2's full return and areas 3 to 11 each exercise one rule.
class TestAreaSale : public test::DatabaseTestCase {
    Q_OBJECT

    void invoice(int n, QDate d, int cid, int booked, const QList<std::tuple<QString, QString, double, double>>& lines,
                 bool isReturn = false) {
        // The header goes to InvR for a return and to InvM otherwise. TAr is the area the document
        // is booked to, which may differ from the customer's own area.
        exec(db(), QString("INSERT INTO %1 (InvNo, Dat, CID, TAr) VALUES (?, ?, ?, ?)").arg(isReturn ? "InvR" : "InvM"),
             {n, d, cid, booked});
        int sno = 0;
        for (const auto& [code, name, qty, bon] : lines)
            exec(db(), QString("INSERT INTO %1 (InvNo, SNO, Code, Name, Qty, Bon, STP) VALUES (?, ?, ?, ?, ?, ?, 1)")
                           .arg(isReturn ? "InvoiceR" : "Invoice"),
                 {n, ++sno, code, name, qty, bon});
    }

private Q_SLOTS:
    // Short names are zero-padded to two digits (Ar01 to Ar11), which the list captions show
    // uppercased.
    void init() {
        freshDatabase();
        exec(db(), "INSERT INTO Company (ID, Name) VALUES (1, 'Getz'), (2, 'Abbott')");
        exec(db(), "INSERT INTO Stock (SNO, Code, Name, cmp, Grp, TP, STP, Cost) VALUES "
                   "(1, 'A1', 'Amoxil', 1, 'A', 50, 60, 40), (2, 'P1', 'Panadol', 2, 'B', 10, 12, 8)");
        for (int a = 1; a <= 11; ++a) {
            exec(db(), "INSERT INTO Area (AID, Name, ShortName) VALUES (?, ?, ?)",
                 {a, QString("Area %1").arg(a), QString("Ar%1").arg(a, 2, 10, QChar('0'))});
            exec(db(), "INSERT INTO Customer (CID, Name, AID, Typ) VALUES (?, ?, ?, 1)", {a, QString("C%1").arg(a), a});
        }
        // Area 1: Amoxil under two names, Panadol, and an item missing from Stock.
        invoice(1, kIn, 1, 1, {{"A1", "Amoxil", 5, 1}, {"P1", "Panadol", 3, 0}, {"X9", "Unknown", 7, 0}});
        // Same code as invoice 1's first line but another name, so it lands in a row of its own.
        invoice(2, kIn, 1, 1, {{"A1", "Amoxil 500", 2, 0}});
        // Area 2's customer, booked to area 3; returned in full.
        invoice(3, kIn, 2, 3, {{"A1", "Amoxil", 4, 0}});
        // Customer 2's area is 2, so by customer area invoice 3's 4 packs and this return cancel
        // to 0 in area 2. By booked area they split into +4 in area 3 and -4 in area 2.
        invoice(1, kLater, 2, 2, {{"A1", "Amoxil", 4, 0}}, true);
        // Invoices 4 to 12 give areas 3 to 11 one Panadol each, making eleven areas with sales and
        // so a second list.
        for (int a = 3; a <= 11; ++a)
            invoice(a + 1, kLater, a, a, {{"P1", "Panadol", 1, 0}});
        invoice(99, kBefore, 1, 1, {{"A1", "Amoxil", 100, 0}}); // outside the period
    }

    void theCrossTableHoldsTheNetOfEachAreaAndName() {
        const distribution::AreaSaleGeneration g = distribution::GenerateAreaSale(db(), "WS1", march());
        // 13 is one sum per area and stocked code-name pair: three in area 1 (X9 has no Stock
        // row), one in area 2 and nine in areas 3 to 11. items counts the three code-name rows.
        QCOMPARE(g.sums, qint64(13));
        QCOMPARE(g.areas, 11);
        QCOMPARE(g.lists(), 2);
        QCOMPARE(g.items, qint64(3));
        QVERIFY(g.areasLeftOut.isEmpty());
        // A<k> and B<k> are the quantity and bonus of the k-th area. Totals are the net quantity
        // times each price, e.g. Amoxil 5 x 50 = 250, 5 x 60 = 300 and 5 x 40 = 200.
        const QStringList cols{"A1", "B1", "A2", "B2", "A3", "A11", "A12", "TP", "STP", "Cost", "TPTotal", "STPTotal", "costTotal"};
        // Fully returned in area 2: 0, not empty; areas without the item: 0; beyond the
        // eleventh: empty.
        QCOMPARE(numbers(arsale(db(), "WS1", "A1", "Amoxil", cols)),
                 (QList<double>{5, 1, 0, 0, 0, 0, -999, 50, 60, 40, 250, 300, 200}));
        QCOMPARE(numbers(arsale(db(), "WS1", "A1", "Amoxil 500", cols)),
                 (QList<double>{2, 0, 0, 0, 0, 0, -999, 50, 60, 40, 100, 120, 80}));
        // Panadol nets 3 in area 1 plus 1 in each of areas 3 to 11, 12 in all: 12 x 10 = 120, 12 x
        // 12 = 144 and 12 x 8 = 96.
        QCOMPARE(numbers(arsale(db(), "WS1", "P1", "Panadol", cols)),
                 (QList<double>{3, 0, 0, 0, 1, 1, -999, 10, 12, 8, 120, 144, 96}));
        // Each code's quantities over all areas are the documents' own net.
        for (const QString code : {"A1", "P1"}) {
            QStringList all;
            // Summing A1 to A60 with COALESCE treats unused area slots as 0.
            for (int k = 1; k <= 60; ++k)
                all << QString("COALESCE(A%1, 0)").arg(k);
            const double crossed = data::SumColumn(db(), QString("SELECT %1 FROM Arsale WHERE CompN = 'WS1' AND Code = ?")
                                                              .arg(all.join(" + ")),
                                                   {code});
            // For A1, 5 + 2 + 4 are sold in March (invoice 99 is in February) and 4 are returned,
            // so the net is 7, which equals 5 + 2 across its two names.
            const double sold = data::SumColumn(db(), "SELECT l.Qty FROM Invoice l JOIN InvM m ON m.InvNo = l.InvNo "
                                                      "WHERE l.Code = ? AND m.Dat BETWEEN ? AND ?",
                                                {code, *march().from, *march().to});
            const double returned = data::SumColumn(db(), "SELECT l.Qty FROM InvoiceR l JOIN InvR m ON m.InvNo = l.InvNo "
                                                          "WHERE l.Code = ? AND m.Dat BETWEEN ? AND ?",
                                                    {code, *march().from, *march().to});
            QCOMPARE(crossed, sold - returned);
        }
        QCOMPARE(distribution::StoredAreaCount(db(), "WS1"), 11);
    }

    void looseUnitsCountAsFractionsOfThePack() {
        // Area 4: 5 loose units of the line's pack of 10 sold; area 5: 2 units of Panadol
        // returned (the item's pack, 4: a return line has none).
        exec(db(), "UPDATE Stock SET Pack = 4 WHERE Code = 'P1'");
        exec(db(), "INSERT INTO InvM (InvNo, Dat, CID, TAr) VALUES (40, ?, 4, 4)", {kIn});
        // Qty 0 with Unt 5 on a pack of 10 is 0.5 pack for area 4.
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Name, Qty, Unt, Pack, Bon, STP) VALUES (40, 1, 'A1', 'Amoxil', 0, 5, 10, 0, 1)");
        exec(db(), "INSERT INTO InvR (InvNo, Dat, CID, TAr) VALUES (41, ?, 5, 5)", {kLater});
        exec(db(), "INSERT INTO InvoiceR (InvNo, SNO, Code, Name, Qty, Unt, Bon, STP) VALUES (41, 1, 'P1', 'Panadol', 0, 2, 0, 1)");
        distribution::GenerateAreaSale(db(), "WS1", march());
        const QStringList cols{"A4", "A5", "TPTotal", "STPTotal", "costTotal"};
        // Amoxil rises from 5 to 5.5 packs, giving 275, 330 and 220 at trade price, sale price and
        // cost.
        QCOMPARE(numbers(arsale(db(), "WS1", "A1", "Amoxil", cols)), (QList<double>{0.5, 0, 275, 330, 220}));
        // Panadol: 1 pack sold in area 5, half a pack back; 3 + 9 x 1 - 0.5 in all.
        QCOMPARE(numbers(arsale(db(), "WS1", "P1", "Panadol", cols)), (QList<double>{1, 0.5, 115, 138, 92}));
    }

    void listsShowTenAreasWithTheirTotals() {
        AreaSaleCriteria c = march();
        c.basis = distribution::ValueBasis::SalePrice;
        distribution::GenerateAreaSale(db(), "WS1", c);
        // Even with the SalePrice basis the per-area totals stay at trade price, while the row
        // values use STP.
        const distribution::AreaSaleList first = distribution::PrepareAreaSaleList(db(), "WS1", 1, c.basis);
        QCOMPARE(first.captions, (QStringList{"AR01", "AR02", "AR03", "AR04", "AR05", "AR06", "AR07", "AR08", "AR09", "AR10"}));
        QCOMPARE(first.criteria, QString("From Date : 01/Mar/2026   To : 31/Mar/2026, Based on : STP"));
        // Per-area totals at trade price, whatever the basis.
        QCOMPARE(first.areaTotals.mid(0, 3), (QList<double>{7 * 50 + 3 * 10, 0, 10}));
        QSqlQuery rows = db().run(first.statement, first.values);
        // The 24 columns are code, name, ten quantity-bonus pairs and two totals; positions 1, 22
        // and 23 are read.
        QCOMPARE(rows.record().count(), 24);
        QMap<QString, QPair<double, double>> values; // name -> (TotalVal, TotalValP)
        while (rows.next())
            values[rows.value(1).toString()] = {rows.value(22).toDouble(), rows.value(23).toDouble()};
        // Amoxil is sold only in area 1, which is on list 1, so both values are 5 x 60 = 300.
        // Panadol's values are 12 x 12 = 144 and 11 x 12 = 132.
        QCOMPARE(values.value("Amoxil"), qMakePair(5.0 * 60, 5.0 * 60));
        QCOMPARE(values.value("Panadol"), qMakePair(12.0 * 12, 11.0 * 12)); // area 11 is on list 2

        const distribution::AreaSaleList second = distribution::PrepareAreaSaleList(db(), "WS1", 2, c.basis);
        // The second list holds area 11 alone, so the nine unused slots get empty captions. Its
        // total is 1 Panadol x 10.
        QCOMPARE(second.captions, (QStringList{"AR11", "", "", "", "", "", "", "", "", ""}));
        QCOMPARE(second.areaTotals.mid(0, 2), (QList<double>{10, 0}));
    }

    void theOpenAreaIsTheDocumentsOwn() {
        AreaSaleCriteria c = march();
        // openArea takes each document's booked area (TAr) in place of its customer's area.
        c.openArea = true;
        distribution::GenerateAreaSale(db(), "WS1", c);
        // Sold to area 2's customer but booked to area 3; returned booked to area 2.
        QCOMPARE(numbers(arsale(db(), "WS1", "A1", "Amoxil", {"A1", "A2", "A3"})), (QList<double>{5, -4, 4}));
    }

    void criteriaNarrowTheLinesAndNothingFoundKeepsTheLastResult() {
        AreaSaleCriteria c = march();
        c.company = 2;
        c.companyText = "2      Abbott";
        const auto g = distribution::GenerateAreaSale(db(), "WS1", c);
        QCOMPARE(g.items, qint64(1));
        // The criteria text is stored in RT row SNO 1 of the workstation, with companyText copied
        // as given after "Company : ".
        QCOMPARE(data::ScalarLookup(db(), "RT", "CrtA", "CompN = 'WS1' AND SNO = 1").toString(),
                 QString("Company : 2      Abbott, From Date : 01/Mar/2026   To : 31/Mar/2026, Based on : TP"));
        AreaSaleCriteria none;
        none.from = QDate(2025, 1, 1);
        none.to = QDate(2025, 1, 31);
        // January 2025 has no documents, so nothing is found and the previous company-2 result
        // stays in Arsale, as the next two checks show.
        QCOMPARE(distribution::GenerateAreaSale(db(), "WS1", none).sums, qint64(0));
        QCOMPARE(distribution::StoredAreaCount(db(), "WS1"), 10); // areas 1 and 3 to 11 bought Panadol
        QCOMPARE(data::CountRows(db(), "Arsale", "CompN = 'WS1'"), 1);
        // Without dates and company, every document counts and the line starts with the basis.
        QCOMPARE(distribution::AreaSaleCriteriaText(AreaSaleCriteria{}), QString("Based on : TP"));
        // With no dates, invoice 99's 100 Amoxil counts too, but it joins area 1's existing
        // A1-Amoxil sum, so the count is still 13.
        QCOMPARE(distribution::GenerateAreaSale(db(), "WS1", AreaSaleCriteria{}).sums, qint64(13));
    }

    void twoWorkstationsKeepTheirOwnResults() {
        distribution::GenerateAreaSale(db(), "WS1", march());
        AreaSaleCriteria c = march();
        c.company = 2;
        distribution::GenerateAreaSale(db(), "WS2", c);
        // CompN keeps the workstations apart: WS1 has three code-name rows, and WS2 has only
        // company 2's Panadol.
        QCOMPARE(data::CountRows(db(), "Arsale", "CompN = 'WS1'"), 3);
        QCOMPARE(data::CountRows(db(), "Arsale", "CompN = 'WS2'"), 1);
        QCOMPARE(numbers(arsale(db(), "WS1", "A1", "Amoxil", {"A1", "TPTotal"})), (QList<double>{5, 250}));
        distribution::PrepareAreaSaleList(db(), "WS2", 1, c.basis);
        // Preparing WS2's list leaves WS1's TPTotalP null, since WS1's list was never prepared.
        QCOMPARE(numbers(arsale(db(), "WS1", "A1", "Amoxil", {"TPTotalP"})), (QList<double>{-999}));
        QCOMPARE(distribution::StoredAreaCount(db(), "WS2"), 10);
        QCOMPARE(distribution::StoredAreaCount(db(), "WS3"), 0);
    }

    // report area-wise generates and writes the list's rows under the report's names.
    void theCommandWritesTheRowsOfTheChosenList() {
        // The connection is closed while the binary named by QUILLA_BIN works on the same database
        // through t->url(), and it is reopened at the end.
        t->close();
        QTemporaryDir dir;
        const QString book = dir.filePath("list2.xlsx");
        QProcess p;
        p.start(qEnvironmentVariable("QUILLA_BIN"), {"report", "area-wise", "--set", "from=2026-03-01", "--set", "to=2026-03-31",
                                                     "--set", "list=2", "--xlsx", book, "--database", t->url()});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        const test::XlsxContent x = test::ReadXlsxTable(book);
        QStringList header;
        for (const test::XlsxCell& c : x.rows.value(0))
            header << c.text;
        // The printed captions: the list's one area over its pair, the rest blank.
        QStringList expected{"Code", "Item Name", "AR11 Qty", "AR11 Bon"};
        for (int k = 12; k <= 20; ++k)
            expected << "Qty" << "Bon";
        expected << "P.Total" << "G.Total";
        QCOMPARE(header, expected);
        QCOMPARE(x.rows.size(), 1 + 3);
        // Panadol: one in area 11, the only area of list 2; twelve in all at trade price.
        const QList<test::XlsxCell> panadol = x.rows.value(3);
        QCOMPARE(panadol.value(1).text, QString("Panadol"));
        QCOMPARE(panadol.value(2).text, QString("1"));
        QVERIFY(panadol.value(4).text.isEmpty()); // area 12 does not exist
        // At trade price, list 2's only area gives 1 x 10 = 10, and all areas give 12 x 10 = 120.
        QCOMPARE(panadol.value(22).text, QString("10"));
        QCOMPARE(panadol.value(23).text, QString("120"));

        // Without dates there are still eleven areas and so two lists, so asking for list 3 must
        // fail with exit code 2.
        p.start(qEnvironmentVariable("QUILLA_BIN"), {"report", "area-wise", "--set", "list=3", "--xlsx", book,
                                                     "--database", t->url()});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains("list 3 does not exist"));
        t->reopen();
    }

    // Ten areas fit on a list, and the count stops at six lists: 11 areas need 2, 60 need 6, and
    // 75 still give 6.
    void listCounts_data() {
        QTest::addColumn<int>("areas");
        QTest::addColumn<int>("lists");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("ten") << 10 << 1;
        QTest::newRow("eleven") << 11 << 2;
        QTest::newRow("sixty") << 60 << 6;
        QTest::newRow("more than sixty") << 75 << 6;
    }
    void listCounts() {
        QFETCH(int, areas);
        QFETCH(int, lists);
        QCOMPARE(distribution::AreaSaleListCount(areas), lists);
    }
};

QUILLA_DB_TEST_MAIN(TestAreaSale)
#include "test_area_sale.moc"
