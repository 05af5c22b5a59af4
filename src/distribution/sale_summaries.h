#pragma once

#include "distribution/distribution_reports.h"
#include "distribution/stock_statements.h"

#include <QDate>

#include <optional>

namespace quilla::distribution {

// The "Summary" tab: six summaries of the sale invoices and returns of a range of
// document numbers, per item (the loading and return sheets of a delivery run) or per
// document.

enum class SummaryDocuments { All, Sale, Return }; // "All (Sale+Return)", "Sale", "Return"
enum class SummaryKind {
    SaleStock,       // "Sale Stock Summary" (rptSaleStockSumm)
    Quantity,        // "Quantity Summary" (rptSaleSmry), bonus counted in
    Invoice,         // "Invoice Summary" (rptInvSummary)
    ItemWise,        // "Item wise Summary" (rptSaleReturnSumm)
    Return,          // "Return Summary" (rptReturnStockSumm): always the returns
    CustomerInvoice, // "Sale and Return Invoice Summary" (rptRetInvSummary)
};

struct SummaryCriteria {
    SummaryDocuments documents = SummaryDocuments::Sale;
    int invoiceFrom = 0, invoiceTo = 0; // compared with return numbers for returns
    std::optional<int> area;            // the customer's area
    QString areaText;
    std::optional<int> salesman;
    QString salesmanText;
    std::optional<QDate> from, to;      // "Date"
};

// The documents a summary reads: the sale stock and quantity summaries have no form for
// "All (Sale+Return)" and read the sales, as their buttons switch the choice to.
SummaryDocuments EffectiveDocuments(SummaryKind kind, SummaryDocuments chosen);

// The summary's statement. Every condition stands in WHERE before the grouping. Signs:
// item quantities and values of returns are positive (they are read from the return
// lines); the per-document net is positive for sales and, with "All", negative for
// returns so that the total is the net sale; with "Return" alone returns read positive.
Statement SummaryStatement(SummaryKind kind, const SummaryCriteria& criteria);

// The three heading texts: number, date (or salesman) and area.
QStringList SummaryHeadings(SummaryKind kind, const SummaryCriteria& criteria);

PreparedReport SummaryReport(SummaryKind kind, const SummaryCriteria& criteria);

} // namespace quilla::distribution
