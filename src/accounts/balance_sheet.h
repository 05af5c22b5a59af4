#pragma once

#include "accounts/cash_book.h"
#include "platform/report/prepared_report.h"

#include <QList>
#include <QString>

// The balance sheet: seven lines of assets and liabilities, written as this
// workstation's rows of the work table General, and the reports of the balance-sheet
// window (the sheet, the customers and the suppliers with open balances).
namespace quilla::accounts {

using platform::report::PreparedReport;
using platform::report::Statement;

struct BalanceSheetLine {
    int sno = 0;
    QString detail;
    double assets = 0;      // A1
    double liabilities = 0; // B1
};

// The seven lines from the stored cash book, stock, bank entries, customer and supplier
// balances and fixed assets, in their order.
QList<BalanceSheetLine> BalanceSheetLines(const data::Database& db);

struct BalanceSheetTotals {
    double assets = 0;
    double liabilities = 0;
    double net() const { return assets - liabilities; }
};

// The computation of the balance sheet: the stored cash book numbered by date and
// balanced (unless it was just rebuilt, and so is already), then this workstation's
// General rows replaced by the seven lines (other workstations' rows stay), in one
// transaction. Returns the totals the window shows under the grid.
BalanceSheetTotals ComputeBalanceSheet(const data::Database& db, const QString& workstation, bool justRebuilt = false);

// "Refresh": the cash book rebuilt from the sources (RebuildCashBook, under user) and
// the sheet computed from it, in one transaction. Cut off anywhere, the database keeps
// the previous cash book with the sheet that was computed from it, never a new book
// under an old sheet.
BalanceSheetTotals RebuildBalanceSheet(const data::Database& db, const QString& workstation, const QString& user,
                                       const Steps& steps = {});

// The grid's and the report's rows: SNO, Detail, Assetts, Liabilitie.
Statement BalanceSheetStatement(const QString& workstation);
BalanceSheetTotals BalanceSheetTotalsOf(const data::Database& db, const QString& workstation);

// The net label under the grid, also printed after "Net Business:".
QString NetText(const BalanceSheetTotals& totals);

// rptBalanceSheet with the net.
PreparedReport BalanceSheetReport(const QString& workstation, const BalanceSheetTotals& totals);
// rptCust: customers whose balance is not 0; rptSupp: suppliers likewise.
PreparedReport ReceivablesReport();
PreparedReport PayablesReport();

} // namespace quilla::accounts
