#pragma once

#include "platform/report/prepared_report.h"
#include "platform/report/criteria_lines.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace quilla::reports {

// The purchase report: purchase and purchase-return lines of the view StockPurchase
// (returns negative), item by item or totalled per item, under any combination of
// criteria, as a list, a page report (rptPurchRep, rptPurchRep2) and a workbook.

using platform::report::Choice;
using platform::report::PreparedReport;
using platform::report::Statement;

enum class PurchaseKind { All, Purchase, Return };

struct PurchaseCriteria {
    PurchaseKind kind = PurchaseKind::All;
    std::optional<QDate> from, to;             // "Date": both, or neither
    std::optional<qint64> cardFrom, cardTo;    // "Card": both, or neither
    std::optional<Choice> company, supplier;   // the list's id and its text
    std::optional<QString> item;               // "Item": the code
    QString itemName;                          // the item's name, for the heading
    bool summarized = false;                   // "Summarized": one row per item
};

// The conditions the criteria add, each " AND …" with its values, in the order date,
// card, company, supplier, item, kind.
Statement PurchaseConditions(const PurchaseCriteria& criteria);

// Detailed: Dated, Crd, Code, Name, Purch (packs and bonus), Disc, NetAmt by date and
// card. Summarized: Code, Name, Purch, NetAmt per item, by code.
Statement PurchaseListStatement(const PurchaseCriteria& criteria);

// The list's net amount and its packs with bonus, summed by the server over the same
// lines as the list.
struct PurchaseTotals {
    double net = 0;
    double units = 0;
};
PurchaseTotals PurchaseReportTotals(const data::Database& db, const PurchaseCriteria& criteria);

// "Units : " and the packs with bonus, as the window and the report show them.
QString UnitsText(double units);

// The heading lines in the order LbDates, LbCards, LbCompany, LbSupplier, LbItem,
// LbReportDate, LbKind.
QStringList PurchaseHeadings(const PurchaseCriteria& criteria, const QDate& today);

// "&Report": rptPurchRep (detailed) or rptPurchRep2 (summarized) with the heading lines
// and the footer's net total and units, both summed for the report's own criteria.
PreparedReport PurchaseReport(const data::Database& db, const PurchaseCriteria& criteria, const QDate& today);

} // namespace quilla::reports
