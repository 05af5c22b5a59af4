#include "data/balances.h"

#include "data/batch_update.h"
#include "data/number_format.h"

#include <QMap>
#include <QSqlQuery>

namespace quilla::data {

namespace {

// How one ledger row moves the balance. A customer owes more with a bill or a credit
// entry and less with a payment (Debit); a supplier is owed more with a bill or a Debit
// and less with a payment made (Credit). A return (Loc 2, carrying a bill total) takes
// its returned value off either balance.
struct LedgerRule {
    const char* ledger;   // the ledger table
    const char* party;    // its party column
    const char* master;   // the party table holding Balance
    const char* movement; // the row's effect on the balance, as an SQL expression
};

constexpr LedgerRule kCustomer{
    "CustAcc", "CID", "Customer",
    "CASE WHEN COALESCE(BillTot,0) > 0 AND Loc = 2 THEN -COALESCE(Ret,0) "
    "WHEN COALESCE(BillTot,0) > 0 THEN BillTot - COALESCE(Debit,0) "
    "ELSE COALESCE(Credit,0) - COALESCE(Debit,0) END"};

constexpr LedgerRule kSupplier{
    "SuppAcc", "SID", "Supplier",
    "CASE WHEN COALESCE(BillTot,0) > 0 AND Loc = 2 THEN -COALESCE(Ret,0) "
    "WHEN COALESCE(BillTot,0) > 0 THEN BillTot - COALESCE(Credit,0) "
    "ELSE COALESCE(Debit,0) - COALESCE(Credit,0) END"};

// One set-based statement writes every running balance of the parties chosen
// (`parties`: a statement listing their numbers, with its values): the servers add the
// movements up in double precision, in ledger order, party by party. Rows are named by
// the server's own row identity, not by SNO: a row the point-of-sale program left without
// a serial gets its balance too. Rows without a date, entry number or serial come first,
// as they always did; rows alike in all three keep the order they were written in. Only
// rows whose balance changes are written, so a ledger already right costs a reading.
// Returns each party's balance as the movements add up; its party row receives
// stored(balance) (a chosen party without a ledger row: 0).
QMap<int, double> rewriteBalances(const Database& db, const LedgerRule& rule, const QString& parties,
                                  const QVariantList& values, double (*stored)(double)) {
    const QString ledger = QLatin1String(rule.ledger);
    const QString partyColumn = QLatin1String(rule.party);
    const QString movement = QLatin1String(rule.movement);
    const QString masterTable = QLatin1String(rule.master);
    const QString row = db.dialect().rowIdentity();
    const QString running =
        QStringLiteral("UPDATE %1 SET Balance = r.b FROM (SELECT rrow, b FROM ("
                       " SELECT %4 AS rrow, Balance AS old, SUM(%3) OVER (PARTITION BY %2 ORDER BY Dat NULLS FIRST,"
                       " Entry NULLS FIRST, SNO NULLS FIRST, %4 ROWS BETWEEN UNBOUNDED PRECEDING"
                       " AND CURRENT ROW) AS b FROM %1 WHERE %2 IN (%5)) w WHERE w.old IS NULL OR w.old <> w.b) r"
                       " WHERE %1.%2 IN (%5) AND %1.%4 = r.rrow")
            .arg(ledger, partyColumn, movement, row, parties);
    // Each chosen party with ledger rows, and each without (balance 0) that has a party
    // row, beside the balance its party row holds.
    const QString totals =
        QStringLiteral("SELECT t.party, t.total, m.Balance FROM (SELECT %2 AS party, SUM(%3) AS total FROM %1 "
                       "WHERE %2 IN (%5) GROUP BY %2) t LEFT JOIN %4 m ON m.%2 = t.party "
                       "UNION ALL SELECT m.%2, 0, m.Balance FROM %4 m WHERE m.%2 IN (%5) "
                       "AND NOT EXISTS (SELECT 1 FROM %1 l WHERE l.%2 = m.%2)")
            .arg(ledger, partyColumn, movement, masterTable, parties);

    QMap<int, double> balances;
    db.transaction([&] {
        // The parties named again for the rows written: found through the party's index,
        // not by reading the whole ledger to meet the row identities.
        db.run(running, values + values);
        QSqlQuery q = db.run(totals, values + values);
        QList<QVariantList> changed;
        while (q.next()) {
            const double balance = q.value(1).toDouble();
            balances.insert(q.value(0).toInt(), balance);
            const double kept = stored(balance);
            if (q.value(2).isNull() || q.value(2).toDouble() != kept)
                changed << QVariantList{q.value(0), kept};
        }
        q.finish();
        UpdateRowsByKey(db, masterTable, partyColumn, QStringLiteral("INTEGER"), {QStringLiteral("Balance")},
                        QStringLiteral("DOUBLE PRECISION"), changed);
    });
    return balances;
}

double rewriteOne(const Database& db, const LedgerRule& rule, int party, double (*stored)(double)) {
    return rewriteBalances(db, rule, QStringLiteral("?"), {party}, stored).value(party, 0.0);
}

double wholeNumber(double b) { return roundHalfAway(b, 0); }
double fullValue(double b) { return b; }

} // namespace

QString CustomerMovementSql() { return QLatin1String(kCustomer.movement); }
QString SupplierMovementSql() { return QLatin1String(kSupplier.movement); }

double CustomerBalance(const Database& db, int cid) {
    return wholeNumber(rewriteOne(db, kCustomer, cid, wholeNumber));
}

double SupplierBalance(const Database& db, int sid) {
    return roundHalfAway(rewriteOne(db, kSupplier, sid, fullValue), 3);
}

void CustomerBalances(const Database& db, const QString& customers, const QVariantList& values) {
    rewriteBalances(db, kCustomer, customers, values, wholeNumber);
}

void SupplierBalances(const Database& db, const QString& suppliers, const QVariantList& values) {
    rewriteBalances(db, kSupplier, suppliers, values, fullValue);
}

} // namespace quilla::data
