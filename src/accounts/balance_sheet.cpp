/*
 * Computes the balance sheet, stores it as this workstation's rows of the work table General, and
 * reads it back for the grid, the totals and the printed report. BalanceSheetLines gathers the
 * seven figures. ComputeBalanceSheet renumbers the cash book unless told it was just rebuilt, then
 * replaces this workstation's rows with those figures. RebuildBalanceSheet runs the cash-book
 * rebuild and that computation in one transaction. BalanceSheetStatement and BalanceSheetTotalsOf
 * only read the stored rows, so they show the last computation until it runs again.
 */
#include "accounts/balance_sheet.h"

#include "data/lookups.h"
#include "data/number_format.h"
#include "platform/formatting.h"
#include "platform/report/page_report.h"

#include <QSqlQuery>

namespace quilla::accounts {

namespace {

double cents(double v) { return data::roundHalfAway(v, 2); }

} // namespace

QList<BalanceSheetLine> BalanceSheetLines(const data::Database& db) {
    QSqlQuery q = db.run(QStringLiteral(
        "SELECT (SELECT SUM(Qty * Cost) FROM Stock), "
        "(SELECT COALESCE(SUM(Deposite), 0) - COALESCE(SUM(Withdrawal), 0) FROM BStat), "
        // Credit balances of customers reduce what is receivable.
        "(SELECT SUM(Balance) FROM Customer WHERE Balance <> 0), "
        // A supplier owed less than nothing was paid in advance.
        "(SELECT ABS(SUM(Balance)) FROM Supplier WHERE Balance < 0), "
        "(SELECT SUM(Total) FROM FixAss), "
        "(SELECT SUM(Balance) FROM Supplier WHERE Balance > 0)"));
    q.next();
    auto sum = [&q](int i) { return cents(q.value(i).toDouble()); };
    // Cash in hand comes from CashInHand, not from this query. Account Payable is the only line
    // whose figure is in the liabilities column.
    return {
        {1, QStringLiteral("Cash in Hand"), CashInHand(db), 0},
        {2, QStringLiteral("Inventory"), sum(0), 0},
        {3, QStringLiteral("Cash in Bank"), sum(1), 0},
        {4, QStringLiteral("Account Receivable"), sum(2), 0},
        {5, QStringLiteral("Paid in Advance"), sum(3), 0},
        {6, QStringLiteral("Fixed Assetts"), sum(4), 0},
        {7, QStringLiteral("Account Payable"), 0, sum(5)},
    };
}

BalanceSheetTotals ComputeBalanceSheet(const data::Database& db, const QString& workstation, bool justRebuilt) {
    // Cash in hand and in the bank from one moment: a deposit saved between the two reads
    // would count on one side only.
    db.transaction([&] {
        if (!justRebuilt)
            RenumberCashBook(db);
        const QList<BalanceSheetLine> lines = BalanceSheetLines(db);
        // Only this workstation's rows: another one may be showing its own sheet, or its
        // stock ledger, from the same work table.
        db.run(QStringLiteral("DELETE FROM General WHERE CompN = ?"), {workstation});
        QString values;
        QVariantList bound;
        for (const BalanceSheetLine& l : lines) {
            // All lines go in one insert: seven groups of five placeholders bound to 35 values,
            // with the workstation last in each group.
            values += QLatin1String(values.isEmpty() ? "(?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?)");
            bound << l.sno << l.detail << l.assets << l.liabilities << workstation;
        }
        db.run(QStringLiteral("INSERT INTO General (SNO, Detail, A1, B1, CompN) VALUES ") + values, bound);
    }, data::Database::Reads::OneSnapshot);
    // The totals are read back from the stored rows after the transaction, so they match what the
    // grid shows.
    return BalanceSheetTotalsOf(db, workstation);
}

BalanceSheetTotals RebuildBalanceSheet(const data::Database& db, const QString& workstation, const QString& user,
                                       const Steps& steps) {
    BalanceSheetTotals totals;
    db.transaction([&] {
        RebuildCashBook(db, user, steps);
        // RebuildCashBook has just numbered the book, so justRebuilt is true and the book is not
        // renumbered a second time.
        totals = ComputeBalanceSheet(db, workstation, true);
    }, data::Database::Reads::OneSnapshot);
    return totals;
}

Statement BalanceSheetStatement(const QString& workstation) {
    // The quoted aliases keep these exact spellings and their case, which are the column names the
    // grid and the report read.
    return {QStringLiteral("SELECT SNO AS \"SNO\", Detail AS \"Detail\", A1 AS \"Assetts\", B1 AS \"Liabilitie\" "
                           "FROM General WHERE CompN = ? ORDER BY SNO"),
            {workstation}};
}

BalanceSheetTotals BalanceSheetTotalsOf(const data::Database& db, const QString& workstation) {
    QSqlQuery q = db.run(QStringLiteral("SELECT SUM(A1), SUM(B1) FROM General WHERE CompN = ?"), {workstation});
    q.next();
    return {q.value(0).toDouble(), q.value(1).toDouble()};
}

QString NetText(const BalanceSheetTotals& totals) {
    // With assets 1500 and liabilities 400.25 the net is 1099.75, formatted with the pattern 0.00
    // after the label.
    return QStringLiteral("Net  : ") + platform::FormatValue(totals.net(), QStringLiteral("0.00"));
}

PreparedReport BalanceSheetReport(const QString& workstation, const BalanceSheetTotals& totals) {
    const Statement st = BalanceSheetStatement(workstation);
    PreparedReport out{std::make_unique<platform::report::PageReport>(QStringLiteral("rptBalanceSheet")), st.sql,
                       st.values};
    out.report->setCaption(QStringLiteral("LbNet"), NetText(totals));
    return out;
}

PreparedReport ReceivablesReport() {
    // Balance <> 0 lists customers with credit balances as well as those who owe, ordered by
    // customer id.
    return {std::make_unique<platform::report::PageReport>(QStringLiteral("rptCust")),
            QStringLiteral("SELECT CID AS \"CID\", Name AS \"Name\", Address AS \"Address\", Contact AS \"Contact\", "
                           "Balance AS \"Balance\", Typ AS \"Typ\" FROM Customer WHERE Balance <> 0 ORDER BY CID"),
            {}};
}

PreparedReport PayablesReport() {
    return {std::make_unique<platform::report::PageReport>(QStringLiteral("rptSupp")),
            QStringLiteral("SELECT SID AS \"SID\", Name AS \"Name\", Address AS \"Address\", Contact AS \"Contact\", "
                           "Balance AS \"Balance\" FROM Supplier WHERE Balance <> 0 ORDER BY SID"),
            {}};
}

} // namespace quilla::accounts
