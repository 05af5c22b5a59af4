#pragma once

#include "distribution/area_sale.h"

#include <QString>
#include <QVariantList>

namespace quilla::distribution {

// The stock and sale statements of the "Stock and Sale Report" tab, over its criteria
// (date range, company, group range; the same criteria as the area-wise report).

struct Statement {
    QString sql;
    QVariantList values;
};

// "&Show List": per item its opening stock and bonus, the period's purchases, purchase
// returns, sales and sale returns with their bonus, and the closing stock and its value
// at trade price, ordered by company and group. Every movement sum comes from one
// grouped aggregate per document kind joined to Stock. Without a date range the period
// is all time: the opening is the stock before any movement and the closing the
// item's stock now.
Statement StockMovementStatement(const AreaSaleCriteria& criteria);

// "&Unit Wise Sale Report": the list's movements with the net sale (quantity, bonus and
// value), the closing value and the opening value, all at trade price, and the stock's
// bonus. Changed from the old statement: the opening value and opening bonus are taken
// over the same span as the opening quantity (since the from date), so the three agree.
Statement UnitWiseStatement(const AreaSaleCriteria& criteria);

// "Unit Wise Sale Report with Bonus": the movements of QStockTransaction in the period,
// one grouped aggregate joined to Stock, valued at the chosen basis's price. With a date
// range an item without movements in the period is left out.
Statement UnitWiseBonusStatement(const AreaSaleCriteria& criteria);

// "Company Sales Statement": per item of the company that moved in the period, the
// opening stock, the period's purchases, sales with bonus, returns with bonus, net sale and
// its value, purchase returns, transfers in and out, the stock now and its value, and
// the values at trade price of each movement (OPVal, PVal, SalV, RetVal, PRVal, TRiVal,
// TRoVal) that the report sums.
Statement CompanySaleStatement(const QDate& from, const QDate& to, int company);

// "Group Sale": each item's net sale, its value and its closing stock and value from
// CompanySale, grouped by company and group (GKey). The view has no dates; the company
// and group criteria narrow it.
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
