#pragma once

#include "distribution/distribution_reports.h"
#include "distribution/stock_statements.h"
#include "platform/report/criteria_lines.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace quilla::distribution {

// The sale report: sold and returned item lines of the view StockSale, filtered by any
// combination of criteria, as a list, a page report (rptSale) and a workbook; and the
// invoice-level summary of sales and returns (rptInvDiscSummary).

enum class SaleKind { All, Sale, Return };

using platform::report::Choice;
using platform::report::ChoiceLine;
using platform::report::PeriodLine;

// What both tabs choose: the kind, the period and the invoice range.
struct SaleSelection {
    SaleKind kind = SaleKind::All;
    std::optional<QDate> from, to;                // "Date": both, or neither
    std::optional<qint64> invoiceFrom, invoiceTo; // "Invoice": both, or neither
};

struct SaleCriteria : SaleSelection {
    std::optional<Choice> area, company, customer, salesman, representative;
    std::optional<QString> item; // "Item": the code
    QString itemName;            // the item's name, for the heading
    bool withProfit = true;      // "With Profit": the profit column, else the discount
};

// An invoice number as the boxes give it: a text that is not a number counts as 0.
qint64 InvoiceNumberOf(const QString& text);

// The conditions the criteria add, each " AND …" with its values, appended in the order
// date, invoice, company, area, customer, salesman, item, representative, kind.
Statement SaleConditions(const SaleCriteria& criteria);

// "&Show List": Dated, InvNo, Code, Name, Qty, UNT, profit and NetAmt with profit;
// Dated, InvNo, Code, Name, Qty, Unt, Disc and NetAmt without, ordered by date and
// invoice. Disc is the line's discount in money (sale price × packs × Disc %), so that the
// column and the total under it in the report are the same thing.
Statement SaleListStatement(const SaleCriteria& criteria);

// The report's footer, summed by the server over the same lines as the list.
struct SaleTotals {
    double net = 0;      // the lines' Net
    double profit = 0;   // their profit, or with "With Profit" off their discount
    double expenses = 0; // Exp over the period ("Date" checked) or over all time
    double netProfit() const { return profit - expenses; }
};
SaleTotals SaleReportTotals(const data::Database& db, const SaleCriteria& criteria);

// The heading lines of rptSale, in the order LbDates, LbInvoices, LbArea, LbCompany,
// LbCustomer, LbSalesman, LbItem, LbReportDate, LbKind.
QStringList SaleHeadings(const SaleCriteria& criteria, const QDate& today);

// "&Report": rptSale with its heading lines, the profit or discount caption, and the
// footer (the expense and net profit lines only with profit).
PreparedReport SaleReport(const data::Database& db, const SaleCriteria& criteria, const QDate& today);

// The second tab, "Sale Invoice Summary", chooses only the kind, period and range.
using InvoiceSummaryCriteria = SaleSelection;

// One row per invoice and per return of QInvSaleRetSum (returns negative), by date.
Statement InvoiceSummaryStatement(const InvoiceSummaryCriteria& criteria);

// The summary's figures: the sums of its columns, the period's expenses and the net
// profit (the profit of sales and returns less the expenses, whatever kind is listed).
struct InvoiceSummaryTotals {
    double total = 0, discount = 0, profit = 0, net = 0;
    double expenses = 0;
    double netProfit = 0;
};
InvoiceSummaryTotals InvoiceSummaryFigures(const data::Database& db, const InvoiceSummaryCriteria& criteria);

// "Report" of the second tab: rptInvDiscSummary with its three heading lines and totals.
PreparedReport InvoiceSummaryReport(const data::Database& db, const InvoiceSummaryCriteria& criteria);

// "Customer Invoices": the customer's invoices of the period with their amounts.
Statement CustomerInvoicesStatement(int customer, const QDate& from, const QDate& to);
// Its page report (rptCustInvoices) with the customer, the period and the total; the
// total is summed by the server.
PreparedReport CustomerInvoicesReport(const data::Database& db, const Choice& customer, const QDate& from,
                                      const QDate& to);

} // namespace quilla::distribution
