#include "accounts/cash_book.h"

#include "data/lookups.h"

namespace quilla::accounts {

namespace {

// One branch per kind of cash movement. Each yields the row's date, its place among the
// kinds (grp), the keys that order it within its kind (k1 to k3, then the server's row
// identity k4, then sub for the two rows one bank entry or advance makes), and the
// cash-book columns. A day's rows follow the kinds' order; NULL keys come first, as the
// old server sorted them.
QString sources(const data::Dialect& d) {
    const QString row = d.rowIdentity();
    // A quantity as the old program printed it before a name: "3", "2.5".
    const QString qty = QStringLiteral("CASE WHEN Qty IS NULL THEN '' WHEN Qty = CAST(Qty AS BIGINT) "
                                       "THEN %1 ELSE %2 END")
                            .arg(d.textCast(QStringLiteral("CAST(Qty AS BIGINT)")), d.textCast(QStringLiteral("Qty")));
    return QStringLiteral(
               // Opening and adjustment cash entries, by number.
               "SELECT Dat, 1 AS grp, SnO AS k1, 0 AS k2, 0 AS k3, %1 AS k4, 0 AS sub, Details AS Details, "
               "CASE WHEN code = 0 THEN 'Opening' ELSE 'Adjustment' END AS Kind, "
               "COALESCE(AmtIn, 0) AS AmtIn, COALESCE(AMTOut, 0) AS AMTOut, USR AS USR FROM Cash "
               // Supplier ledger: purchases paid at once, payments, adjustments, each by date.
               "UNION ALL SELECT Dat, 2, Entry, SNO, SID, %1, 0, Details, 'Stock Purchase', 0, Credit, USR "
               "FROM SuppAcc WHERE BillTot > 0 AND Credit > 0 "
               "UNION ALL SELECT Dat, 3, Entry, SNO, SID, %1, 0, Details, 'Supp Payments', 0, Credit, USR "
               "FROM SuppAcc WHERE BillTot = 0 AND Credit > 0 "
               "UNION ALL SELECT Dat, 4, Entry, SNO, SID, %1, 0, Details, 'Supp Adjustment', Debit, 0, USR "
               "FROM SuppAcc WHERE BillTot = 0 AND Credit = 0 AND Debit > 0 "
               // Customer ledger: sales paid at once, receipts, cash adjustments, each by date.
               "UNION ALL SELECT Dat, 5, Entry, SNO, CID, %1, 0, Details, 'Stock Sale', Debit, 0, USR "
               "FROM CustAcc WHERE BillTot > 0 AND Debit > 0 "
               "UNION ALL SELECT Dat, 6, Entry, SNO, CID, %1, 0, Details, 'Cust Rec', Debit, 0, USR "
               "FROM CustAcc WHERE BillTot = 0 AND Debit > 0 "
               "UNION ALL SELECT Dat, 7, Entry, SNO, CID, %1, 0, Details, 'Cash Adjustment', 0, Credit, USR "
               "FROM CustAcc WHERE BillTot = 0 AND Credit > 0 AND Debit = 0 "
               // Expenses, by number.
               "UNION ALL SELECT Dat, 8, SNO, 0, 0, %1, 0, COALESCE(HName, '') || ' ' || COALESCE(Details, ''), "
               "'Expense', 0, Amount, USR FROM Exp WHERE Amount > 0 "
               // Fixed assets, by number; they carry no user of their own.
               "UNION ALL SELECT Dat, 9, SNO, 0, 0, %1, 0, %2 || ' ' || COALESCE(Name, ''), 'Assets', 0, "
               "COALESCE(Total, 0), CAST(? AS TEXT) FROM FixAss "
               // Bank entries, by number: a deposit takes cash out, a withdrawal brings it
               // in; an entry with both gives both rows, side by side.
               "UNION ALL SELECT DAT, 10, Nbr, 0, 0, %1, 0, Detail, 'Deposite', 0, Deposite, USR "
               "FROM BStat WHERE Deposite > 0 "
               "UNION ALL SELECT DAT, 10, Nbr, 0, 0, %1, 1, Detail, 'Withdrawal', Withdrawal, 0, USR "
               "FROM BStat WHERE Withdrawal > 0 "
               // Advances, by date: a repayment brings cash in, a loan takes it out.
               "UNION ALL SELECT Dat, 11, SNO, 0, 0, %1, 0, COALESCE(Mont, '') || ' ' || COALESCE(Name, ''), "
               "'Loan Rec', Credit, 0, USR FROM Advance WHERE Credit > 0 "
               "UNION ALL SELECT Dat, 11, SNO, 0, 0, %1, 1, COALESCE(Mont, '') || ' ' || COALESCE(Name, ''), "
               "'Loan Granted', 0, Debit, USR FROM Advance WHERE Debit > 0")
        .arg(row, qty);
}

// The running balance over an order: every row up to this one, ties never summed together.
const QString kRunning = QStringLiteral(" ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW");

} // namespace

int RebuildCashBook(const data::Database& db, const QString& user, const Steps& steps) {
    const QString order = QStringLiteral("ORDER BY Dat NULLS FIRST, grp, k1 NULLS FIRST, k2 NULLS FIRST, "
                                         "k3 NULLS FIRST, k4, sub");
    // One window for the number and the balance: the rows are sorted once.
    const QString insert =
        QStringLiteral("INSERT INTO CashTransaction (SNO, Dat, Details, Kind, AmtIn, AMTOut, Balance, USR) "
                       "SELECT ROW_NUMBER() OVER w, Dat, Details, Kind, AmtIn, AMTOut, SUM(AmtIn - AMTOut) OVER w, USR "
                       "FROM (%3) s WINDOW w AS (%1%2)")
            .arg(order, kRunning, sources(db.dialect()));
    int rows = 0;
    db.transaction([&] {
        // Two workstations rebuilding at once: without the hold, the second one's delete
        // misses the rows the first one inserted meanwhile, and the book holds both.
        data::HoldTable(db, QStringLiteral("CashTransaction"));
        db.run(QStringLiteral("DELETE FROM CashTransaction"));
        if (steps)
            steps(1, 2);
        rows = db.run(insert, {user}).numRowsAffected();
    });
    if (steps)
        steps(2, 2);
    return rows;
}

void RenumberCashBook(const data::Database& db) {
    const QString row = db.dialect().rowIdentity();
    const QString order = QStringLiteral("ORDER BY Dat NULLS FIRST, SNO NULLS FIRST, %1").arg(row);
    db.transaction([&] {
        data::HoldTable(db, QStringLiteral("CashTransaction"));
        db.run(QStringLiteral("UPDATE CashTransaction SET SNO = r.n, Balance = r.b FROM ("
                              " SELECT %1 AS rrow, ROW_NUMBER() OVER w AS n,"
                              " SUM(COALESCE(AmtIn, 0) - COALESCE(AMTOut, 0)) OVER w AS b"
                              " FROM CashTransaction WINDOW w AS (%2%3)) r"
                              " WHERE CashTransaction.%1 = r.rrow AND (CashTransaction.SNO IS NULL"
                              " OR CashTransaction.Balance IS NULL OR CashTransaction.SNO <> r.n"
                              " OR CashTransaction.Balance <> r.b)")
                   .arg(row, order, kRunning));
    });
}

double CashInHand(const data::Database& db) {
    return db.value(QStringLiteral("SELECT Balance FROM CashTransaction ORDER BY SNO DESC NULLS LAST LIMIT 1"))
        .toDouble();
}

} // namespace quilla::accounts
