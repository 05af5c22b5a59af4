// The stock recount (UpdateQty / RefreshItemQuantity) against a small fixture with
// every kind of movement, and its agreement with QStockTransaction.

#include "data/lookups.h"
#include "data/stock_quantity.h"
#include "support/test_database.h"

using namespace quilla;
using quilla::test::exec;

class TestStockQuantity : public test::DatabaseTestCase {
    Q_OBJECT

    double stock(const QString& code, const char* column) {
        return data::ScalarLookup(db(), "Stock", column, "Code = ?", {code}).toDouble();
    }

private Q_SLOTS:
    void init() {
        freshDatabase();
        const QDate d(2026, 5, 10);
        // Pack of 10: opening 10 packs, 5 loose units (0.5 pack), 2 bonus packs.
        exec(db(), "INSERT INTO Stock (SNO, Code, Name, Pack, Qty, Bonus, OpQty, OpBonus, OpUnit) "
                   "VALUES (1, 'P-10', 'Panadol 10s', 10, 999, 999, 10, 2, 5)");
        // A second item without movements, and one without a pack size.
        exec(db(), "INSERT INTO Stock (SNO, Code, Name, Pack, Qty, Bonus, OpQty, OpBonus, OpUnit) "
                   "VALUES (2, 'X-1', 'Other', 1, 999, 999, 4, 0, 0)");
        exec(db(), "INSERT INTO Stock (SNO, Code, Name, Pack, Qty, Bonus, OpQty, OpBonus, OpUnit) "
                   "VALUES (3, 'NP', 'No pack', NULL, 0, 0, 1, NULL, 2)");

        exec(db(), "INSERT INTO PurchM (CRD, Dat, SID) VALUES (1, ?, 1)", {d});
        exec(db(), "INSERT INTO Purchase (CRD, SNO, Code, Qty, UNT, Bon) VALUES (1, 1, 'P-10', 3, 5, 1)");
        exec(db(), "INSERT INTO PRetM (CRD, Dat, SID) VALUES (1, ?, 1)", {d});
        exec(db(), "INSERT INTO PReturn (CRD, SNO, Code, Qty, Bon) VALUES (1, 1, 'P-10', 1, 0.5)");
        exec(db(), "INSERT INTO InvM (InvNo, Dat, CID) VALUES (1, ?, 1)", {d});
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Qty, Unt, Pack, Bon) VALUES (1, 1, 'P-10', 2, 5, 10, 1)");
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Qty, Unt, Pack, Bon) VALUES (1, 2, 'NP', 0, 1, 0, 0)");
        exec(db(), "INSERT INTO InvR (InvNo, Dat, CID) VALUES (1, ?, 1)", {d});
        exec(db(), "INSERT INTO InvoiceR (InvNo, SNO, Code, Qty, Unt, Bon) VALUES (1, 1, 'P-10', 1, 0, 0)");
        exec(db(), "INSERT INTO TransIn (RefNo, Dat, Code, Qty, Bon) VALUES (1, ?, 'P-10', 4, 1)", {d});
        exec(db(), "INSERT INTO TransOut (RefNo, Dat, Code, Qty, Bon) VALUES (1, ?, 'P-10', 2, 0)", {d});
        // Cross records are bookkeeping of opened packs: they do not move stock again.
        exec(db(), "INSERT INTO CrossSale (InvNo, Dat, Code, Qty, LUnit) VALUES (1, ?, 'P-10', 1, 5)", {d});
    }

    void recountsOneItem() {
        // Qty: 10.5 opening + 3.5 bought - 1 returned - 2.5 sold + 1 taken back + 4 in
        // - 2 out = 13.5; Bonus 2.5; Qty + Bonus = 16.
        QCOMPARE(data::RefreshItemQuantity(db(), "P-10"), qint32(16));
    }

    void quantitiesAndBonus() {
        data::UpdateQty(db(), "P-10");
        QCOMPARE(stock("P-10", "Qty"), 13.5);
        // 2 opening + 1 bought - 0.5 returned - 1 sold + 0 taken back + 1 in - 0 out
        QCOMPARE(stock("P-10", "Bonus"), 2.5);
        // The other items are left alone.
        QCOMPARE(stock("X-1", "Qty"), 999.0);
    }

    void everyItemAtOnce() {
        data::UpdateQty(db(), QString());
        QCOMPARE(stock("P-10", "Qty"), 13.5);
        QCOMPARE(stock("X-1", "Qty"), 4.0);
        QCOMPARE(stock("X-1", "Bonus"), 0.0);
        // Without a pack size each loose unit counts as a pack: 1 + 2 - 1.
        QCOMPARE(stock("NP", "Qty"), 2.0);
        QCOMPARE(stock("NP", "Bonus"), 0.0);
    }

    void missingItem() { QCOMPARE(data::RefreshItemQuantity(db(), "NOPE"), qint32(0)); }

    void agreesWithTheMovementView() {
        data::UpdateQty(db(), QString());
        QSqlQuery q = db().run(
            "SELECT SUM(PQ) - SUM(PRt) - SUM(SQ) + SUM(RQ) + SUM(TRI) - SUM(TRO), "
            "SUM(PB) - SUM(PRB) - SUM(SB) + SUM(RB) + SUM(TRIB) - SUM(TROB) "
            "FROM QStockTransaction WHERE Code = ?", {QString("P-10")});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble() + 10.5, stock("P-10", "Qty"));
        QCOMPARE(q.value(1).toDouble() + 2, stock("P-10", "Bonus"));
    }
};

QUILLA_DB_TEST_MAIN(TestStockQuantity)
#include "test_stock_quantity.moc"
