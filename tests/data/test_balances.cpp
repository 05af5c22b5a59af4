// CustomerBalance and SupplierBalance: ledger order, the sign rules of each party,
// double precision, rounding of the stored balance, and all-or-nothing writes.

#include "data/balances.h"
#include "data/lookups.h"
#include "support/test_database.h"

#include <tuple>

using namespace quilla;
using quilla::test::exec;

namespace {

struct Row {
    QVariant sno; // null: a row written without a serial
    QDate dat;
    int entry;
    double billTot, credit, debit, ret;
    int loc;
};

void addLedger(data::Database& db, const QString& table, const QString& party, int id,
               const QList<Row>& rows) {
    for (const Row& r : rows)
        exec(db,
             QString("INSERT INTO %1 (SNO, %2, Dat, Entry, BillTot, Credit, Debit, Ret, Loc, "
                     "Balance) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, -1)")
                 .arg(table, party),
             {r.sno, id, r.dat, r.entry, r.billTot, r.credit, r.debit, r.ret, r.loc});
}

QList<double> balances(data::Database& db, const QString& table, const QString& party, int id) {
    QList<double> out;
    QSqlQuery q = db.run(QString("SELECT Balance FROM %1 WHERE %2 = ? ORDER BY SNO, Dat, Entry").arg(table, party),
                         {id});
    while (q.next())
        out << q.value(0).toDouble();
    return out;
}

const QDate d0(2026, 3, 1);

} // namespace

class TestBalances : public test::DatabaseTestCase {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        freshDatabase();
        exec(db(), "INSERT INTO Customer (CID, Name, Balance) VALUES (7, 'Rahat Medical', 0)");
        exec(db(), "INSERT INTO Customer (CID, Name, Balance) VALUES (8, 'Other', 55)");
        exec(db(), "INSERT INTO Supplier (SID, Name, Balance) VALUES (3, 'Getz Pharma', 0)");
    }

    void customerBillPaymentReturn() {
        // Goods worth 30 come back; 5 of it is paid back in cash, so 25 comes off the account.
        addLedger(db(), "CustAcc", "CID", 7,
                  {{1, d0, 1, 100, 0, 0, 0, 1}, {2, d0, 2, 0, 0, 40, 0, 0}, {3, d0, 3, 30, 0, 0, 25, 2}});
        addLedger(db(), "CustAcc", "CID", 8, {{1, d0, 1, 999, 0, 0, 0, 1}});
        QCOMPARE(data::CustomerBalance(db(), 7), 35.0);
        QCOMPARE(balances(db(), "CustAcc", "CID", 7), (QList<double>{100, 60, 35}));
        QCOMPARE(data::ScalarLookup(db(), "Customer", "Balance", "CID = ?", {7}).toDouble(), 35.0);
        // Another customer's rows and balance are not touched.
        QCOMPARE(balances(db(), "CustAcc", "CID", 8), (QList<double>{-1}));
        QCOMPARE(data::ScalarLookup(db(), "Customer", "Balance", "CID = ?", {8}).toDouble(), 55.0);
    }

    // Rows the point-of-sale program wrote without a serial are part of the ledger too:
    // each gets its running balance, in date and entry order.
    void rowsWithoutASerialGetTheirBalance() {
        const QVariant none;
        addLedger(db(), "CustAcc", "CID", 7,
                  {{none, d0, 1, 100, 0, 0, 0, 1}, {none, d0, 2, 0, 0, 40, 0, 0}, {3, d0.addDays(1), 1, 50, 0, 0, 0, 1}});
        addLedger(db(), "SuppAcc", "SID", 3,
                  {{none, d0, 1, 100, 0, 0, 0, 1}, {none, d0, 2, 0, 40, 0, 0, 0}, {3, d0.addDays(1), 1, 50, 0, 0, 0, 1}});
        QCOMPARE(data::CustomerBalance(db(), 7), 110.0);
        QCOMPARE(data::SupplierBalance(db(), 3), 110.0);
        for (const auto& [table, party, id] : {std::tuple{"CustAcc", "CID", 7}, std::tuple{"SuppAcc", "SID", 3}}) {
            QList<double> stored;
            QSqlQuery q = db().run(QString("SELECT Balance FROM %1 WHERE %2 = ? ORDER BY Dat, Entry").arg(table, party), {id});
            while (q.next())
                stored << q.value(0).toDouble();
            QCOMPARE(stored, (QList<double>{100, 60, 110}));
        }
    }

    void ledgerOrderIsDateEntrySerial() {
        // Stored out of order: the later date comes first by serial, and within a day
        // the entry number decides before the serial does.
        addLedger(db(), "CustAcc", "CID", 7,
                  {{1, d0.addDays(1), 1, 0, 0, 50, 0, 0},
                   {2, d0, 2, 0, 20, 0, 0, 0},
                   {3, d0, 1, 200, 0, 0, 0, 1}});
        QCOMPARE(data::CustomerBalance(db(), 7), 170.0);
        // Order: SNO 3 (200), SNO 2 (+20 credit = 220), SNO 1 (-50 = 170).
        QCOMPARE(balances(db(), "CustAcc", "CID", 7), (QList<double>{170, 220, 200}));
    }

    void supplierSigns() {
        // Bill 500 paid 200 at once, a debit note of 25, a payment of 100, and a return of
        // goods worth 60 of which the supplier refunds 15 in cash: 45 comes off.
        addLedger(db(), "SuppAcc", "SID", 3,
                  {{1, d0, 1, 500, 200, 0, 0, 1},
                   {2, d0, 2, 0, 0, 25, 0, 0},
                   {3, d0, 3, 0, 100, 0, 0, 0},
                   {4, d0, 4, 60, 0, 0, 45, 2}});
        QCOMPARE(data::SupplierBalance(db(), 3), 180.0);
        QCOMPARE(balances(db(), "SuppAcc", "SID", 3), (QList<double>{300, 325, 225, 180}));
    }

    void storedBalanceRounding() {
        addLedger(db(), "CustAcc", "CID", 7, {{1, d0, 1, 10.5, 0, 0, 0, 1}});
        QCOMPARE(data::CustomerBalance(db(), 7), 11.0);
        QCOMPARE(data::ScalarLookup(db(), "Customer", "Balance", "CID = ?", {7}).toDouble(), 11.0);
        QCOMPARE(balances(db(), "CustAcc", "CID", 7), (QList<double>{10.5}));

        addLedger(db(), "SuppAcc", "SID", 3, {{1, d0, 1, 10.12345, 0, 0, 0, 1}});
        QCOMPARE(data::SupplierBalance(db(), 3), 10.123);
        // The supplier keeps the whole value.
        QCOMPARE(data::ScalarLookup(db(), "Supplier", "Balance", "SID = ?", {3}).toDouble(), 10.12345);
    }

    void centsSurviveLargeBalances() {
        // 4,000 bills of 123.45 and 3,999 payments of 100.01: single precision loses
        // the cents long before the balance reaches its 93,941.46.
        db().transaction([&] {
            int sno = 0;
            for (int i = 0; i < 4000; ++i) {
                exec(db(), "INSERT INTO CustAcc (SNO, CID, Dat, Entry, BillTot, Loc) VALUES (?, 7, ?, ?, 123.45, 1)",
                     {++sno, d0, sno});
                if (i < 3999)
                    exec(db(), "INSERT INTO CustAcc (SNO, CID, Dat, Entry, Debit, Loc) VALUES (?, 7, ?, ?, 100.01, 0)",
                         {++sno, d0, sno});
            }
        });
        data::CustomerBalance(db(), 7);
        const QList<double> b = balances(db(), "CustAcc", "CID", 7);
        QCOMPARE(b.size(), 7999);
        QVERIFY(qAbs(b.last() - (4000 * 123.45 - 3999 * 100.01)) < 1e-6);
        QVERIFY(qAbs(b[1000] - (501 * 123.45 - 500 * 100.01)) < 1e-6);
    }

    void failureLeavesStoredBalancesAsTheyWere() {
        addLedger(db(), "CustAcc", "CID", 7, {{1, d0, 1, 100, 0, 0, 0, 1}, {2, d0, 2, 0, 0, 40, 0, 0}});
        // Without the Customer table the last write fails; the running balances written
        // before it must be rolled back with it.
        exec(db(), "ALTER TABLE Customer RENAME TO CustomerAside");
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, data::CustomerBalance(db(), 7));
        QCOMPARE(balances(db(), "CustAcc", "CID", 7), (QList<double>{-1, -1}));
        exec(db(), "ALTER TABLE CustomerAside RENAME TO Customer");
        QCOMPARE(data::CustomerBalance(db(), 7), 60.0);
    }

    void emptyLedgerAndNulls() {
        QCOMPARE(data::CustomerBalance(db(), 7), 0.0);
        // Null amounts count as nothing; a row without a date comes first.
        exec(db(), "INSERT INTO CustAcc (SNO, CID, Dat, Entry, BillTot, Loc) VALUES (1, 7, ?, 1, 80, 1)", {d0});
        exec(db(), "INSERT INTO CustAcc (SNO, CID, Dat, Entry, Credit) VALUES (2, 7, NULL, NULL, 5)");
        QCOMPARE(data::CustomerBalance(db(), 7), 85.0);
        QCOMPARE(balances(db(), "CustAcc", "CID", 7), (QList<double>{85, 5}));
    }

    // Many parties in one go: each ledger in its own order as if rewritten alone, a
    // chosen party without rows gets 0, a party not chosen is left alone.
    void manyPartiesAtOnce() {
        exec(db(), "INSERT INTO Customer (CID, Name, Balance) VALUES (9, 'No ledger', 12), (10, 'Not chosen', 77)");
        // Rows of 7 and 8 interleaved by serial and date.
        addLedger(db(), "CustAcc", "CID", 7, {{1, d0.addDays(1), 1, 0, 0, 50, 0, 0}, {3, d0, 1, 200.5, 0, 0, 0, 1}});
        addLedger(db(), "CustAcc", "CID", 8, {{2, d0, 1, 999, 0, 0, 0, 1}, {4, d0.addDays(2), 1, 300, 0, 0, 120, 2}});
        addLedger(db(), "CustAcc", "CID", 10, {{5, d0, 1, 40, 0, 0, 0, 1}});
        for (int run = 0; run < 2; ++run) { // the second finds everything right already
            data::CustomerBalances(db(), "SELECT CID FROM Customer WHERE CID <> ?", {10});
            QCOMPARE(balances(db(), "CustAcc", "CID", 7), (QList<double>{150.5, 200.5}));
            QCOMPARE(balances(db(), "CustAcc", "CID", 8), (QList<double>{999, 879}));
            QCOMPARE(balances(db(), "CustAcc", "CID", 10), (QList<double>{-1}));
            QSqlQuery q = db().run("SELECT CID, Balance FROM Customer ORDER BY CID");
            QList<std::pair<int, double>> stored;
            while (q.next())
                stored << std::pair{q.value(0).toInt(), q.value(1).toDouble()};
            QCOMPARE(stored, (QList<std::pair<int, double>>{{7, 151}, {8, 879}, {9, 0}, {10, 77}}));
        }
        addLedger(db(), "SuppAcc", "SID", 3, {{1, d0, 1, 10.12345, 0, 0, 0, 1}});
        data::SupplierBalances(db(), "SELECT SID FROM Supplier", {});
        QCOMPARE(data::ScalarLookup(db(), "Supplier", "Balance", "SID = ?", {3}).toDouble(), 10.12345);
    }

    void qcBalAgreesWithTheLedger() {
        // Customer 7: a bill of 100 with 20 received at once (+80), a credit entry (+15),
        // a payment (-40), goods worth 30 returned of which 25 comes off the account (-25).
        addLedger(db(), "CustAcc", "CID", 7,
                  {{1, d0, 1, 100, 0, 20, 0, 1},
                   {2, d0, 2, 0, 15, 0, 0, 0},
                   {3, d0, 3, 0, 0, 40, 0, 0},
                   {4, d0, 4, 30, 0, 0, 25, 2}});
        // Customer 8: a bill of 999 and goods worth 200 returned, 150 of it off the account.
        addLedger(db(), "CustAcc", "CID", 8, {{1, d0, 1, 999, 0, 0, 0, 1}, {2, d0, 2, 200, 0, 0, 150, 2}});
        QCOMPARE(data::ScalarLookup(db(), "QcBal", "Bal", "CID = ?", {7}).toDouble(), 30.0);
        QCOMPARE(data::ScalarLookup(db(), "QcBal", "Bal", "CID = ?", {8}).toDouble(), 849.0);
        QCOMPARE(data::CustomerBalance(db(), 7), 30.0);
        QCOMPARE(data::CustomerBalance(db(), 8), 849.0);
    }
};

QUILLA_DB_TEST_MAIN(TestBalances)
#include "test_balances.moc"
