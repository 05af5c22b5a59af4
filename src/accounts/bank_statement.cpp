/*
 * Builds the bank statement from four pieces: the period's BStat rows, an opening balance from the
 * entries dated before From, and heading captions. BankStatementReport combines them into
 * rptBankStat. The rows show the stored Bal from RecomputeBalances, which runs over the bank's
 * whole history in BankEntryOrder, so they continue on from the opening balance. BankListReport
 * wraps the ledger's account list for rptBank.
 */
#include "accounts/bank_statement.h"

#include "accounts/bank_ledger.h"
#include "data/number_format.h"
#include "platform/formatting.h"

#include <QSqlQuery>

namespace quilla::accounts {

using platform::report::PageReport;

Statement BankStatementStatement(const BankStatementCriteria& c) {
    // Both ends of the period are included.
    QString sql = QStringLiteral("SELECT Nbr AS \"SNO\", DAT AS \"Dated\", Detail AS \"Detail\", Deposite AS \"Deposite\", "
                                 "Withdrawal AS \"withdrawal\", Bal AS \"Balance\", USR AS \"USR\" FROM BStat "
                                 "WHERE BSNO = ? AND DAT >= ? AND DAT <= ?");
    if (c.type == EntryFilter::Deposits)
        sql += QStringLiteral(" AND Deposite > 0");
    else if (c.type == EntryFilter::Withdrawals)
        sql += QStringLiteral(" AND Withdrawal > 0");
    // Uses the same order the balances were summed in, so each printed Balance follows on from the
    // row above it.
    sql += QStringLiteral(" ORDER BY ") + BankEntryOrder();
    // No bank chosen: a code no account has, so the statement is empty.
    return {sql, {c.bank.value_or(0), c.from, c.to}};
}

std::optional<double> OpeningBalance(const data::Database& db, const BankStatementCriteria& c) {
    if (!c.bank)
        return std::nullopt;
    // The balance before the period by date: every entry dated before From (an undated one
    // stands before every date), whatever its number; the running balances in the period
    // go on from it.
    QSqlQuery q = db.run(QStringLiteral("SELECT COUNT(*), SUM(COALESCE(Deposite, 0) - COALESCE(Withdrawal, 0)) FROM BStat "
                                        "WHERE BSNO = ? AND (DAT IS NULL OR DAT < ?)"),
                         {*c.bank, c.from});
    // A COUNT of 0 returns nothing rather than 0, so OpeningLine can tell "no earlier entries"
    // from entries that sum to zero.
    if (!q.next() || q.value(0).toLongLong() == 0)
        return std::nullopt;
    // Adding 0.0 turns a negative zero from rounding into 0.
    return data::roundHalfAway(q.value(1).toDouble(), 2) + 0.0; // to the cent: no float noise
}

QString BankLine(const BankStatementCriteria& c) { return QStringLiteral("Bank : ") + c.bankText; }

QString PeriodLine(const BankStatementCriteria& c) {
    const QString type = c.type == EntryFilter::Deposits      ? QStringLiteral("Deposite")
                         : c.type == EntryFilter::Withdrawals ? QStringLiteral("Withdrawal")
                                                              : QStringLiteral("All Type Transactions");
    return QStringLiteral("From : %1   To :%2,   Type : %3")
        .arg(platform::FormatDate(c.from, QStringLiteral("dd/MM/yyyy")), platform::FormatDate(c.to, QStringLiteral("dd/MM/yyyy")),
             type);
}

QString OpeningLine(std::optional<double> opening) {
    if (!opening)
        return QStringLiteral("Opening Balance :  0");
    return QStringLiteral("Opening Balance : ") + platform::FormatValue(*opening, QStringLiteral("0.00"));
}

PreparedReport BankStatementReport(const data::Database& db, const BankStatementCriteria& c) {
    const Statement st = BankStatementStatement(c);
    PreparedReport out{std::make_unique<PageReport>(QStringLiteral("rptBankStat")), st.sql, st.values};
    out.report->setCaption(QStringLiteral("LbBank"), BankLine(c));
    out.report->setCaption(QStringLiteral("LbPeriod"), PeriodLine(c));
    // The opening balance is queried now, when the report is prepared.
    out.report->setCaption(QStringLiteral("LbOpening"), OpeningLine(OpeningBalance(db, c)));
    return out;
}

PreparedReport BankListReport() {
    const Statement st = BankListStatement();
    return {std::make_unique<PageReport>(QStringLiteral("rptBank")), st.sql, st.values};
}

} // namespace quilla::accounts
