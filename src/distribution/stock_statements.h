#pragma once

#include "distribution/area_sale.h"
#include "platform/report/prepared_report.h"

#include <QString>
#include <QVariantList>

namespace quilla::distribution {

// The stock and sale statements of the "Stock and Sale Report" tab, over its criteria
// (date range, company, group range; the same criteria as the area-wise report).

using platform::report::Statement;

// Every statement here takes an item's opening at the period's start, its movements in
// the period and its closing at the period's end from the one stock position
// (data::StockPositionSql: the movements the stock recount counts, transfers and loose
// units included), so that the statements and the stock ledger agree on every item and
// date, and a period that ended before today never counts later movements. Without a
// date range the period is all time: the opening is the item's set-up stock and the
// closing the stock the recount keeps. Quantities are packs, loose units as fractions.

// "&Show List": per item its opening stock and bonus, the period's purchases, purchase
// returns, sales and sale returns with their bonus, and the closing stock and its value
// at trade price, ordered by company and group.
Statement StockMovementStatement(const AreaSaleCriteria& criteria);

// "&Unit Wise Sale Report": the list's movements with the net sale (quantity, bonus and
// value), the closing value and the opening value, all at trade price, and the closing
// bonus ("Bonus").
Statement UnitWiseStatement(const AreaSaleCriteria& criteria);

// "Unit Wise Sale Report with Bonus": the same figures valued at the chosen basis's
// price. With a date range an item without movements in the period is left out.
Statement UnitWiseBonusStatement(const AreaSaleCriteria& criteria);

// "Company Sales Statement": per item of the company that moved in the period, the
// opening stock, the period's purchases, sales with bonus, returns with bonus, net sale and
// its value, purchase returns, transfers in and out, the closing stock and its value, and
// the values at trade price of each movement (OPVal, PVal, SalV, RetVal, PRVal, TRiVal,
// TRoVal) that the report sums.
Statement CompanySaleStatement(const QDate& from, const QDate& to, int company);

// "Group Sale": each item's net sale of the period (packs) and its net value, its closing
// stock and value, grouped by company and group (GKey); the company and group criteria
// narrow it.
Statement GroupSaleStatement(const data::Dialect& dialect, const AreaSaleCriteria& criteria);
// Its two heading lines: company, and the period ("dd - MMM - yyyy").
QStringList GroupSaleHeadings(const AreaSaleCriteria& criteria);

// The price column of a basis: TP, STP or Cost.
QString BasisColumn(ValueBasis basis);

// The three heading lines of the unit-wise reports: date, company and group texts.
QStringList UnitWiseHeadings(const AreaSaleCriteria& criteria);

// Why the criteria cannot be used ("Enter Correct date Range Please" for a period that
// ends before it starts), or an empty text.
QString StatementCriteriaError(const AreaSaleCriteria& criteria);

} // namespace quilla::distribution
