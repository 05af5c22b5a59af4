#include "data/balances.h"

#include "data/number_format.h"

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

// One set-based statement writes every running balance of the party: the servers add
// the movements up in double precision, in ledger order. Rows are named by the server's
// own row identity, not by SNO: a row the point-of-sale program left without a serial
// gets its balance too. Rows without a date, entry number or serial come first, as they
// always did; rows alike in all three keep the order they were written in.
double rewriteBalances(const Database& db, const LedgerRule& rule, int party,
                       double (*stored)(double)) {
    const QString ledger = QLatin1String(rule.ledger);
    const QString partyColumn = QLatin1String(rule.party);
    const QString movement = QLatin1String(rule.movement);
    const QString row = db.dialect().rowIdentity();
    const QString running =
        QStringLiteral("UPDATE %1 SET Balance = r.b FROM ("
                       " SELECT %4 AS rrow, SUM(%3) OVER (ORDER BY Dat NULLS FIRST,"
                       " Entry NULLS FIRST, SNO NULLS FIRST, %4 ROWS BETWEEN UNBOUNDED PRECEDING"
                       " AND CURRENT ROW) AS b FROM %1 WHERE %2 = ?) r"
                       " WHERE %1.%2 = ? AND %1.%4 = r.rrow")
            .arg(ledger, partyColumn, movement, row);
    const QString total =
        QStringLiteral("SELECT SUM(%3) FROM %1 WHERE %2 = ?").arg(ledger, partyColumn, movement);
    const QString master = QStringLiteral("UPDATE %1 SET Balance = ? WHERE %2 = ?")
                               .arg(QLatin1String(rule.master), partyColumn);

    double balance = 0.0;
    db.transaction([&] {
        db.run(running, {party, party});
        balance = db.value(total, {party}).toDouble();
        db.run(master, {stored(balance), party});
    });
    return balance;
}

double wholeNumber(double b) { return roundHalfAway(b, 0); }
double fullValue(double b) { return b; }

} // namespace

QString CustomerMovementSql() { return QLatin1String(kCustomer.movement); }
QString SupplierMovementSql() { return QLatin1String(kSupplier.movement); }

double CustomerBalance(const Database& db, int cid) {
    return wholeNumber(rewriteBalances(db, kCustomer, cid, wholeNumber));
}

double SupplierBalance(const Database& db, int sid) {
    return roundHalfAway(rewriteBalances(db, kSupplier, sid, fullValue), 3);
}

} // namespace quilla::data
