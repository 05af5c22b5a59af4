// The lookup helpers on both servers: their results, their edge cases, and which of
// them swallow errors and which pass them on.

#include "data/lookups.h"
#include "support/test_database.h"

using namespace quilla;
using quilla::test::exec;

// Checks the lookup helpers against small hand-inserted rows. The helpers take a table, a column
// or expression, and WHERE text with ? placeholders plus the values bound to them.
class TestLookups : public test::DatabaseTestCase {
    Q_OBJECT

private Q_SLOTS:

    // Three outcomes are told apart: no row gives a valid, non-null value that reads as 0, a NULL
    // column gives a valid null QVariant, and a failing statement gives an invalid QVariant that
    // reads as 0 and as empty text.
    void scalarLookupTellsMissingRowFromNullColumn() {
        exec(db(), "INSERT INTO Info (Nbr, Des, Valu) VALUES (1, 'x', 'Al Shifa Pharmacy')");
        exec(db(), "INSERT INTO Info (Nbr, Des, Valu) VALUES (2, 'y', NULL)");

        QCOMPARE(data::ScalarLookup(db(), "Info", "Valu", "Nbr = ?", {1}).toString(),
                 QString("Al Shifa Pharmacy"));
        const QVariant missing = data::ScalarLookup(db(), "Info", "Valu", "Nbr = ?", {99});
        QCOMPARE(missing.toInt(), 0);
        QVERIFY(!missing.isNull());
        const QVariant null = data::ScalarLookup(db(), "Info", "Valu", "Nbr = ?", {2});
        QVERIFY(null.isValid());
        QVERIFY(null.isNull());
        // A failing statement says nothing and gives the empty value.
        const QVariant failed = data::ScalarLookup(db(), "NoSuchTable", "Valu", "1=1");
        QVERIFY(!failed.isValid());
        QCOMPARE(failed.toInt(), 0);
        QCOMPARE(failed.toString(), QString());
        // The column may be an expression; max(Nbr) over both rows gives 2.
        QCOMPARE(data::ScalarLookup(db(), "Info", "max(Nbr)", "Nbr = Nbr").toInt(), 2);
    }

    void valuesAreBoundNotSpliced() {
        // A name with a quote and SQL in it is data, never statement text.
        const QString hostile = "O'Brien'; DELETE FROM Customer; --";
        exec(db(), "INSERT INTO Customer (CID, Name) VALUES (1, ?)", {hostile});
        exec(db(), "INSERT INTO Customer (CID, Name) VALUES (2, 'Other')");
        QCOMPARE(data::ScalarLookup(db(), "Customer", "CID", "Name = ?", {hostile}).toInt(), 1);
        QCOMPARE(data::CountRows(db(), "Customer", "Name = ?", {hostile}), 1);
        // The name matches only as a bound value, and the count of 2 shows the embedded DELETE
        // never ran.
        QCOMPARE(data::CountRows(db(), "Customer", "1=1"), 2);
    }

    void lastRowAndCounts() {
        // cmp alternates 1, 0, 1, 0, 1, so the cmp 1 rows are SNO 1, 3 and 5: the last by SNO is
        // Item 5, the count is 3 and the distinct cmp values number 2.
        for (int i = 1; i <= 5; ++i)
            exec(db(), "INSERT INTO Stock (SNO, Code, Name, cmp) VALUES (?, ?, ?, ?)",
                 {i, QString("C%1").arg(i), QString("Item %1").arg(i), i % 2});
        QCOMPARE(data::LastRowLookup(db(), "Stock", "Name", "cmp = ?", "SNO", {1}).toString(),
                 QString("Item 5"));
        // No matching row reads as 0.
        QCOMPARE(data::LastRowLookup(db(), "Stock", "Name", "cmp = ?", "SNO", {7}).toInt(), 0);
        QCOMPARE(data::CountRows(db(), "Stock", "cmp = ?", {1}), 3);
        QCOMPARE(data::CountRows(db(), "Stock", "cmp = ?", {9}), 0);
        QCOMPARE(data::CountDistinct(db(), "Stock", "cmp", "SNO > ?", {0}), 2);
        // The counting helpers swallow a failing statement and return 0.
        QCOMPARE(data::CountRows(db(), "NoSuchTable", "1=1"), 0);
        QCOMPARE(data::CountDistinct(db(), "NoSuchTable", "x", "1=1"), 0);
    }

    void nextNumber() {
        QCOMPARE(data::NextNumber(db(), "RemPrint", "sno"), 1);
        exec(db(), "INSERT INTO RemPrint (sno, LC, NBR) VALUES (41, 1, 7)");
        exec(db(), "INSERT INTO RemPrint (sno, LC, NBR) VALUES (3, 1, 8)");
        // The next number is the maximum plus one, whatever the insert order: 41 and 3 give 42.
        QCOMPARE(data::NextNumber(db(), "RemPrint", "sno"), 42);
        // Restricted to NBR 8, the maximum is 3, giving 4; with no matching row the result is 1.
        QCOMPARE(data::NextNumberWhere(db(), "RemPrint", "sno", "NBR = ?", {8}), 4);
        QCOMPARE(data::NextNumberWhere(db(), "RemPrint", "sno", "NBR = ?", {9}), 1);
        // A null serial does not hide the highest one.
        exec(db(), "INSERT INTO CustAcc (SNO, CID) VALUES (NULL, 1)");
        exec(db(), "INSERT INTO CustAcc (SNO, CID) VALUES (12, 1)");
        QCOMPARE(data::NextNumberWhere(db(), "CustAcc", "SNO", "CID = ?", {1}), 13);
        // This family passes errors on.
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, data::NextNumber(db(), "NoSuchTable", "x"));
    }

    void sumColumn_data() {
        QTest::addColumn<QVariantList>("cells");
        QTest::addColumn<double>("sum");
        QTest::addColumn<QString>("text");
        QTest::newRow("no row") << QVariantList{} << 0.0 << "0.00";
        QTest::newRow("one null") << QVariantList{QVariant()} << 0.0 << "0.00";
        QTest::newRow("one value") << QVariantList{12.5} << 12.5 << "12.50";
        // Text that is not a number adds nothing: 5 and 'abc' sum to 5.
        QTest::newRow("number and text") << QVariantList{5, "abc"} << 5.0 << "5.00";
        QTest::newRow("numeric text") << QVariantList{"2.25", 1} << 3.25 << "3.25";
        // The expected text rounds the half up, from 2.005 to 2.01.
        QTest::newRow("half away from zero") << QVariantList{1.005, 1.0} << 2.005 << "2.01";
        // Single precision would already be off in the cents here.
        QTest::newRow("large with cents")
            << QVariantList{123456.78, 987654.33, 0.01} << 1111111.12 << "1111111.12";
    }

    void sumColumn() {
        QFETCH(QVariantList, cells);
        QFETCH(double, sum);
        QFETCH(QString, text);
        int i = 0;
        for (const QVariant& cell : cells)
            exec(db(), "INSERT INTO General (SNO, Des) VALUES (?, ?)",
                 {++i, cell.isValid() ? cell.toString() : QVariant(QMetaType(QMetaType::QString))});
        const QString sql = "SELECT Des FROM General WHERE SNO > ? ORDER BY SNO";
        QVERIFY(qAbs(data::SumColumn(db(), sql, {0}) - sum) < 1e-9);
        QCOMPARE(data::SumColumnText(db(), sql, {0}), text);
        // SumColumn passes errors on, unlike the counting helpers.
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, data::SumColumn(db(), "SELECT x FROM nope"));
    }

    void fillListItems() {
        exec(db(), "INSERT INTO Company (ID, Name) VALUES (12, ' Cough Syrup ')");
        exec(db(), "INSERT INTO Company (ID, Name) VALUES (3, 'Abbott')");
        const QString sql = "SELECT ID, Name FROM Company WHERE ID > ? ORDER BY ID DESC";
        const QStringList two = data::FillListItems(db(), sql, {0}, true);
        // With names, each item is the key, six spaces and the name without its surrounding
        // spaces; ListItemKey reads the key back off the front.
        QCOMPARE(two, (QStringList{"12      Cough Syrup", "3      Abbott"}));
        QCOMPARE(data::ListItemKey(two.first()), QString("12"));
        QCOMPARE(data::FillListItems(db(), sql, {0}, false), (QStringList{"12", "3"}));
        // No matching rows give an empty list, and a failing statement throws.
        QVERIFY(data::FillListItems(db(), sql, {100}, true).isEmpty());
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError,
                                 data::FillListItems(db(), "SELECT x FROM nope", {}, true));
    }

    // OpenRecordset reports failure as an empty optional rather than throwing.
    void openRecordset() {
        exec(db(), "INSERT INTO Bank (BSNO, Name) VALUES (1, 'HBL')");
        auto rs = data::OpenRecordset(db(), "SELECT Name FROM Bank WHERE BSNO = ?", {1});
        QVERIFY(rs.has_value());
        QVERIFY(rs->next());
        QCOMPARE(rs->value(0).toString(), QString("HBL"));
        QVERIFY(!data::OpenRecordset(db(), "SELECT broken FROM").has_value());
    }

    void datesAreRealDates() {
        exec(db(), "INSERT INTO Exp (SNO, Dat, Amount) VALUES (1, ?, 10)", {QDate(2026, 1, 31)});
        exec(db(), "INSERT INTO Exp (SNO, Dat, Amount) VALUES (2, ?, 20)", {QDate(2026, 2, 1)});
        exec(db(), "INSERT INTO Exp (SNO, Dat, Amount) VALUES (3, ?, 40)", {QDate(2025, 12, 31)});
        // In locale text "2/1/2026" sorts before "12/31/2025"; as dates it does not.
        QCOMPARE(data::SumColumn(db(), "SELECT Amount FROM Exp WHERE Dat >= ? AND Dat <= ?",
                                 {QDate(2026, 1, 1), QDate(2026, 12, 31)}),
                 30.0);
        const QVariant d = data::ScalarLookup(db(), "Exp", "Dat", "SNO = ?", {2});
        // The stored value reads back as the same QDate.
        QCOMPARE(d.toDate(), QDate(2026, 2, 1));
    }
};

QUILLA_DB_TEST_MAIN(TestLookups)
#include "test_lookups.moc"
