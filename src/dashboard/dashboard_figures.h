#pragma once

#include "data/database.h"
#include "data/month_sales.h"

#include <QDate>
#include <functional>
#include <QList>
#include <QString>

namespace quilla::dashboard {

// The months (kMonthsShown, MonthlySales, FirstMonthShown, EndOfMonthsShown) and the
// figure types are in data/month_sales.h: the month-wise summary prints the same chart.
using data::EndOfMonthsShown;
using data::FirstMonthShown;
using data::kMonthsShown;
using data::MonthFigure;
using data::MonthlySales;
using data::RankedFigure;

// How far the dashboard looks. docs/dashboard.md gives the rules in words.
inline constexpr int kTopCount = 10;        // areas and items ranked
inline constexpr int kOverdueDays = 30;     // no payment for this long: the balance is overdue
inline constexpr int kNearExpiryDays = 90;  // a batch expiring within this many days from today

// A tile: how many, and what they are worth.
struct TileFigure {
    int count = 0;
    double value = 0;
};

struct DashboardFigures {
    QDate today;
    QList<MonthFigure> months; // kMonthsShown of them, oldest first, months without sales at 0
    QList<RankedFigure> topAreas, topItems; // this month's, largest first
    TileFigure nearExpiry;
    TileFigure overdue;
};

// Each figure set is one grouped statement, every value bound.
// Areas by the area the document is booked to; only those with a net sale above 0;
// equal values in order of the area's id.
QList<RankedFigure> TopAreas(const data::Database& db, const QDate& today, int count = kTopCount);
// Items by code (named as the stock names them); equal values in order of the code.
QList<RankedFigure> TopItems(const data::Database& db, const QDate& today, int count = kTopCount);
// Batches of the expiry register expiring from today to today + kNearExpiryDays (both
// included) of items in stock, valued at the packs of them still in stock × the trade
// price: the near-expiry window's figures (data::NearExpiryFigures).
TileFigure NearExpiryBatches(const data::Database& db, const QDate& today, int days = kNearExpiryDays);
// Customers whose ledger balance is above 0 and who paid nothing (no ledger row with a
// Debit above 0) on or after today − kOverdueDays.
TileFigure OverdueBalances(const data::Database& db, const QDate& today, int days = kOverdueDays);

// Every figure of the dashboard. progress (may be empty) is told (done, of steps).
inline constexpr int kFigureSteps = 5;
DashboardFigures ComputeDashboard(const data::Database& db, const QDate& today,
                                  const std::function<void(int, int)>& progress = {});

// The captions that say what the figures mean, shown on the window and the printout.
QString MonthsCaption();
QString TopCaption(const QDate& today);
QString NearExpiryCaption();
QString OverdueCaption();

} // namespace quilla::dashboard
