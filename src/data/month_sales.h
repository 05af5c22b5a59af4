#pragma once

#include "data/database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace quilla::data {

// The months the dashboard's chart shows (the month-wise summary prints the same chart):
// this month and the twelve before it.
inline constexpr int kMonthsShown = 13;

// One month of the chart: net sale (returns taken off) and net profit (after invoice
// discounts, returns' profit taken off).
struct MonthFigure {
    QDate month; // its first day
    double sale = 0;
    double netProfit = 0;
};

// One bar of a ranked chart (the dashboard's top tens): an area or an item with its net sale value.
struct RankedFigure {
    QString key; // the area's id or the item's code
    QString name;
    double value = 0;
};

// The first day of the oldest month shown and the first day after the newest.
QDate FirstMonthShown(const QDate& today);
QDate EndOfMonthsShown(const QDate& today);

// The kMonthsShown months up to today's, oldest first, months without sales at 0: one
// grouped statement.
QList<MonthFigure> MonthlySales(const Database& db, const QDate& today);

} // namespace quilla::data
