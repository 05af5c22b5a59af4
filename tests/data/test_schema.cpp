// The schema on both servers: every table and view with the columns the program reads,
// a second run that changes nothing, adopting a point-of-sale database, refusing a newer
// one, and what the views mean on a small fixture.

#include "data/lookups.h"
#include "data/schema.h"
#include "support/test_database.h"

#include <QSqlRecord>

using namespace quilla;
using quilla::test::exec;

namespace {

// Returns the lowercased column names of a table or view. Case is folded so that the names can be
// compared on either server.
QStringList resultColumns(data::Database& db, const QString& relation) {
    // The condition is never true, so no rows are fetched, but the result still carries the
    // relation's full column list in its record.
    QSqlQuery q = db.run(QString("SELECT * FROM %1 WHERE 1 = 0").arg(relation));
    QStringList names;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        names << r.fieldName(i).toLower();
    return names;
}

// The columns the windows, printouts and reports select from each view.
const QList<QPair<QString, QString>> kViewColumns{
    {"SaleAndReturn", "Categ Dat InvNo SNO CID CName Code Name STP Qty UNT Pack Bon Disc Stax Net "
                      "Profit cmp smid srid AID Area SaleType"},
    {"StockSale", "Categ Dat InvNo CID CName Code Name STP Qty UNT Bon Disc Net Profit cmp smid "
                  "srid AID AreaName"},
    {"StockPurchase", "Crd Dat Code Name Qty Bon Disc Net cmp sID categ"},
    {"InvoiceDet", "InvNo SNO CID CstName Address Contact Dat SMID SMName Code Name Batch STP Qty "
                   "Gross Bon UNT Disc DiscVal Stax NET cmp CompName"},
    {"Invlog", "Invno Dat INVTIME CID Name Address CustContact AID Area SMID SMName SRID SRName "
               "RegNo RefNO txt Typ CompN DiscType Disc DiscAmount Net Rec Returned"},
    {"QInvSaleRetSum", "InvNo Dat CID Name Address Total DiscAmount Net USR Stype Netprofit"},
    {"QStaff", "Sno EID Name FName Gender NIC Address DOB DOA BPS Desg PhNo Mont Pay PrevC POther "
               "DSec DAdv DOP DOther Total Dys GPay PrevT Paid Bal"},
    {"QSRSM", "Code Name TP Qt Bn RT BRT SaleType Dat Invno SMID AID"},
    {"QSandRSummary", "Code Name TP Qty Bon Ret BRet dat AID cmp CID SMID"},
    {"QStockTransaction", "Code dat PQ PB SQ SB RQ RB PRt PRB TRI TRIB TRO TROB"},
    {"CompanySale", "cmp CompName Grp Code Name NetSale Net Closing ClVal"},
    {"QcBal", "CID Bal"},
};

} // namespace

class TestSchema : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each table definition the program keeps is checked column by column against what the
    // database reports. A freshly made test database must already be at the current schema
    // version, so the test covers the schema as created rather than as upgraded.
    void everyTableHasItsColumns() {
        test::TestDatabase t;
        QCOMPARE(data::StoredSchemaVersion(t.db()), data::kSchemaVersion);
        for (const data::TableDef& table : data::SchemaTables()) {
            const QStringList present = data::TableColumns(t.db(), table.name);
            for (const data::ColumnDef& c : table.columns)
                QVERIFY2(present.contains(c.name.toLower()),
                         qPrintable(table.name + "." + c.name + " is missing"));
        }
    }

    // Each reader's column list is split on single spaces. Every name must appear among the view's
    // result columns, compared lowercased, so "NET" and "Net" both match a column named net.
    void everyViewYieldsWhatItsReadersSelect() {
        test::TestDatabase t;
        for (const auto& [view, wanted] : kViewColumns) {
            const QStringList present = resultColumns(t.db(), view);
            for (const QString& c : wanted.split(' '))
                QVERIFY2(present.contains(c.toLower()), qPrintable(view + "." + c + " is missing"));
        }
    }

    void secondRunChangesNothing() {
        test::TestDatabase t;
        exec(t.db(), "INSERT INTO Info (Nbr, Des, Valu) VALUES (1, 'Name', 'Shop')");
        const QVariant schemaBefore =
            t.db().dialect().isSQLite() ? t.db().value("PRAGMA schema_version") : QVariant();
        const data::SchemaResult again = data::EnsureSchema(t.db());
        QCOMPARE(again.fromVersion, data::kSchemaVersion);
        QCOMPARE(again.tablesCreated, 0);
        QCOMPARE(again.columnsAdded, 0);
        QVERIFY(!again.viewsRebuilt);
        // Still one row, so the second run neither appends a version row nor duplicates it.
        QCOMPARE(data::CountRows(t.db(), "SchemaVersion", "1=1"), 1);
        // The row written before the second run survives, so existing data is not reset.
        QCOMPARE(data::CountRows(t.db(), "Info", "1=1"), 1);
        if (t.db().dialect().isSQLite())
            QCOMPARE(t.db().value("PRAGMA schema_version"), schemaBefore);
    }

    void anOlderDatabaseLosesTheLineTablesIndex() {
        test::TestDatabase t;
        // The index is made by hand and the stored version is set back to 3, so the upgrade path
        // from version 3 is what runs next.
        exec(t.db(), "CREATE INDEX ix_areasale1_compn_code ON AreaSale1 (CompN, Code)");
        exec(t.db(), "UPDATE SchemaVersion SET Version = 3");
        const data::SchemaResult r = data::EnsureSchema(t.db());
        QCOMPARE(r.fromVersion, 3);
        // Each server lists its indexes in its own catalog: sqlite_master for SQLite, pg_indexes
        // for PostgreSQL.
        const QString count = t.db().dialect().isSQLite()
                                  ? "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'ix_areasale1_compn_code'"
                                  : "SELECT count(*) FROM pg_indexes WHERE indexname = 'ix_areasale1_compn_code'";
        QCOMPARE(t.db().value(count).toInt(), 0);
        QCOMPARE(data::StoredSchemaVersion(t.db()), data::kSchemaVersion);
    }

    void adoptsAPointOfSaleDatabase() {
        test::TestDatabase t(false);
        // The point-of-sale program's own invoice table, lacking columns we read.
        exec(t.db(), "CREATE TABLE InvM (InvNo INTEGER PRIMARY KEY, Dat DATE, CID INTEGER, Net REAL)");
        exec(t.db(), "INSERT INTO InvM (InvNo, Dat, CID, Net) VALUES (5, ?, 1, 250)", {QDate(2026, 1, 2)});
        // Closing and reopening makes the content check at open see the hand-made InvM table, and
        // it classifies the database as a point-of-sale one.
        t.close();
        t.reopen();
        QCOMPARE(t.db().contentAtOpen(), data::DatabaseContent::PointOfSale);
        const data::SchemaResult r = data::EnsureSchema(t.db());
        QCOMPARE(r.fromVersion, 0);
        QVERIFY(r.columnsAdded > 0);
        QVERIFY(r.viewsRebuilt);
        // Invlog reads the adopted row, so the views are built over the old table once its missing
        // columns are added.
        QCOMPARE(data::ScalarLookup(t.db(), "Invlog", "Net", "Invno = ?", {5}).toDouble(), 250.0);
        // InvTime is one of the columns added to the adopted table; TableColumns reports names
        // lowercased.
        QVERIFY(data::TableColumns(t.db(), "InvM").contains("invtime"));
    }

    void refusesANewerSchema() {
        test::TestDatabase t;
        // The stored version is set to one above the version this program knows.
        exec(t.db(), "UPDATE SchemaVersion SET Version = ?", {data::kSchemaVersion + 1});
        try {
            data::EnsureSchema(t.db());
            QFAIL("a newer schema was accepted");
        } catch (const data::DatabaseError& e) {
            QVERIFY2(e.message().contains("newer"), qPrintable(e.message()));
        }
        // The refusal leaves the stored version as it was instead of overwriting it with the older
        // number.
        QCOMPARE(data::StoredSchemaVersion(t.db()), data::kSchemaVersion + 1);
    }

    void viewsOnAFixture() {
        test::TestDatabase t;
        data::Database& db = t.db();
        const QDate d(2026, 4, 2);
        exec(db, "INSERT INTO Company (ID, Name) VALUES (4, 'Getz')");
        exec(db, "INSERT INTO Area (AID, Name, ShortName) VALUES (9, 'Saddar', 'SDR')");
        exec(db, "INSERT INTO Area (AID, Name, ShortName) VALUES (12, 'Clifton', 'CLF')");
        exec(db, "INSERT INTO Customer (CID, Name, Address, Contact, AID, Typ) VALUES (1, 'Rahat', 'Mall Rd', '0300', 9, 1)");
        exec(db, "INSERT INTO Salesman (SMID, Name) VALUES (2, 'Asif')");
        exec(db, "INSERT INTO Stock (SNO, Code, Name, cmp, Grp, Pack, Qty, TP) VALUES (1, 'A1', 'Amoxil', 4, 'A', 10, 20, 50)");
        // Booked to another area than the customer's own (9).
        exec(db, "INSERT INTO InvM (InvNo, Dat, CID, SMID, TAr, Total, Disc, DiscType, Net) VALUES (10, ?, 1, 2, 12, 200, 5, 0, 190)", {d});
        exec(db, "INSERT INTO Invoice (InvNo, SNO, Code, Name, STP, Qty, Unt, Pack, Bon, Disc, Net, Profit, SaleType) "
                 "VALUES (10, 1, 'A1', 'Amoxil', 80, 2, 5, 10, 1, 10, 200, 30, 'S')");
        exec(db, "INSERT INTO InvR (InvNo, Dat, CID, SMID, TAr) VALUES (3, ?, 1, 2, 12)", {d});
        exec(db, "INSERT INTO InvoiceR (InvNo, SNO, Code, Name, STP, Qty, Unt, Bon, Net, Profit) VALUES (3, 1, 'A1', 'Amoxil', 80, 1, 0, 0, 80, 12)");
        exec(db, "INSERT INTO PurchM (CRD, Dat, SID) VALUES (1, ?, 6)", {d});
        exec(db, "INSERT INTO Purchase (CRD, SNO, Code, Name, Qty, Bon, Net) VALUES (1, 1, 'A1', 'Amoxil', 10, 1, 450)");
        exec(db, "INSERT INTO PRetM (CRD, Dat, SID) VALUES (2, ?, 6)", {d});
        exec(db, "INSERT INTO PReturn (CRD, SNO, Code, Name, Qty, Bon, Net) VALUES (2, 1, 'A1', 'Amoxil', 2, 0, 90)");

        // Returns come out negative, so sums over both kinds are net figures.
        QCOMPARE(data::SumColumn(db, "SELECT Net FROM SaleAndReturn WHERE cmp = ?", {4}), 120.0);
        // Category 2 holds the return, so its quantity of 1 reads as -1.
        QCOMPARE(data::SumColumn(db, "SELECT Qty FROM SaleAndReturn WHERE Categ = ?", {2}), -1.0);
        // The invoice is booked to area 12 while its customer sits in area 9, and StockSale names
        // the booked one.
        QCOMPARE(data::ScalarLookup(db, "StockSale", "AreaName", "InvNo = ? AND Categ = 1", {10}).toString(),
                 QString("Clifton")); // the area the document is booked to
        // 360 is the purchase's 450 less the purchase return's 90.
        QCOMPARE(data::SumColumn(db, "SELECT Net FROM StockPurchase WHERE cmp = ?", {4}), 360.0);
        QCOMPARE(data::SumColumn(db, "SELECT Net FROM StockPurchase WHERE categ = ?", {2}), -90.0);

        // Invoice lines with names, gross and discount value.
        QSqlQuery line = db.run("SELECT CstName, SMName, CompName, Gross, DiscVal FROM InvoiceDet WHERE InvNo = ?", {10});
        QVERIFY(line.next());
        QCOMPARE(line.value(0).toString(), QString("Rahat"));
        QCOMPARE(line.value(1).toString(), QString("Asif"));
        QCOMPARE(line.value(2).toString(), QString("Getz"));
        // Gross is STP times Qty: 80 × 2 = 160. DiscVal is the 10 percent line discount of that
        // gross: 16.
        QCOMPARE(line.value(3).toDouble(), 160.0);
        QCOMPARE(line.value(4).toDouble(), 16.0);

        // A percentage discount of the whole invoice as an amount.
        QCOMPARE(data::ScalarLookup(db, "Invlog", "DiscAmount", "Invno = ?", {10}).toDouble(), 10.0);
        exec(db, "UPDATE InvM SET DiscType = 1 WHERE InvNo = 10");
        // With DiscType 1 the same Disc of 5 is taken as an amount as it stands.
        QCOMPARE(data::ScalarLookup(db, "Invlog", "DiscAmount", "Invno = ?", {10}).toDouble(), 5.0);
        // With the discount now 5, the net profit is the line profit of 30 less 5, that is 25.
        QCOMPARE(data::ScalarLookup(db, "QInvSaleRetSum", "Netprofit", "InvNo = ? AND Stype = 1", {10}).toDouble(), 25.0);
        // The return's summary row carries its Net of 80 as -80.
        QCOMPARE(data::ScalarLookup(db, "QInvSaleRetSum", "Net", "InvNo = ? AND Stype = 2", {3}).toDouble(), -80.0);

        // Sold and returned quantities in packs.
        QCOMPARE(data::SumColumn(db, "SELECT Qt FROM QSRSM WHERE SaleType = ?", {QString("S")}), 2.5);
        // The return has Qty 1 and no loose units, so it counts as 1 pack.
        QCOMPARE(data::SumColumn(db, "SELECT RT FROM QSRSM WHERE SaleType = ?", {QString("R")}), 1.0);
        // Sold 2.5 packs less returned 1 gives 1.5.
        QCOMPARE(data::SumColumn(db, "SELECT Qty - Ret FROM QSandRSummary WHERE Code = ?", {QString("A1")}), 1.5);
        // The summaries count a document under its customer's area, not the booked one.
        QCOMPARE(data::SumColumn(db, "SELECT Qt FROM QSRSM WHERE AID = ?", {9}), 2.5);
        QCOMPARE(data::SumColumn(db, "SELECT RT FROM QSRSM WHERE AID = ?", {9}), 1.0);
        QCOMPARE(data::SumColumn(db, "SELECT Qty - Ret FROM QSandRSummary WHERE AID = ?", {9}), 1.5);
        // Nothing is summarised under the booked area 12, since both documents count under the
        // customer's area 9.
        QCOMPARE(data::CountRows(db, "QSRSM", "AID = ?", {12}), 0);

        QSqlQuery company = db.run("SELECT CompName, NetSale, Net, Closing, ClVal FROM CompanySale WHERE Code = ?",
                                   {QString("A1")});
        QVERIFY(company.next());
        QCOMPARE(company.value(0).toString(), QString("Getz"));
        QCOMPARE(company.value(1).toDouble(), 1.5);
        QCOMPARE(company.value(2).toDouble(), 120.0);
        // Closing comes from the stock row's Qty of 20. ClVal values it at TP: 20 × 50 = 1000.
        QCOMPARE(company.value(3).toDouble(), 20.0);
        QCOMPARE(company.value(4).toDouble(), 1000.0);
    }
};

QUILLA_DB_TEST_MAIN(TestSchema)
#include "test_schema.moc"
