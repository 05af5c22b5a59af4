#pragma once

#include "distribution/distribution_reports.h"
#include "distribution/stock_statements.h"

#include <QDate>

#include <functional>

namespace quilla::distribution {

// The daily stock summary: every item's quantity at the start of the day, the day's
// purchases, purchase returns, sales, sale returns and transfers in and out, and the
// quantity those give against the quantity Stock holds now. StockSummary holds one row per
// item and is shared by every workstation: the day's first opening on any of them takes
// the snapshot for all. The day it was taken for is Info row 10 (Valu, yyyy-MM-dd).

// Hears after each step of a long piece of work (done, of steps).
using StepProgress = std::function<void(int done, int steps)>;

// Opening the window: claims the day in one transaction (only the workstation whose
// update of Info row 10 changes it to today takes the snapshot; a missing or non-date
// row is written as today) and, when it did, recounts every item's stock and replaces
// StockSummary with each item's quantity at the start of the day: its stock now less
// the movements already recorded today (FQty the same, the day's figures 0, StkQty the
// stock now). Returns whether this call took the snapshot;
// progress hears only when it does (after the claim, the recount and the replacement).
bool TakeDailySnapshot(const data::Database& db, const QDate& today, const StepProgress& progress = {});

// The "General" placeholder records (id 0) of Salesman, SRep, Regn and Area, each added
// only when missing.
void EnsureGeneralRecords(const data::Database& db);

// "Refresh Entries": the day's figures from one grouped statement per movement kind
// (purchases, purchase returns, sales, sale returns, transfers in, transfers out), the
// computed quantity FQty = Qty + PQty - PRQty - Sqty + SRQty + TRQty - TROQty and the
// stock's quantity now (StkQty), in one transaction that writes only the rows whose
// figures changed. Quantities are in packs (loose units as fractions of the item's pack,
// as the stock recount counts them); each value column is the quantity at the row's own
// Cost; transfers count only items the stock knows.
void RefreshStockSummary(const data::Database& db, const QDate& today, const StepProgress& progress = {});
inline constexpr int kRefreshSteps = 2;

// The grouped statement of each movement kind a refresh reads (one date value each):
// Code, Qty in packs, Cost and, for sales and sale returns, Price.
QStringList DayMovementStatements();

// "Over All Report" (differenceOnly false): every row by name; "Quantity Difference":
// the rows whose computed quantity differs from the stock's by more than a rounding
// tail. Columns Code, Name, Qty, Cost, Net, PQty, PNet, PRQty, PRNet, Sqty, SNet,
// SRQty, SRNet, TRQty, TRNet, TROQty, TRONet, FQty, StkQty.
Statement StockSummaryStatement(bool differenceOnly);

// "Report": rptStockSummary with the footer's sums and the present stock's value at
// cost, all summed by the server.
PreparedReport StockSummaryReport(const data::Database& db, bool differenceOnly);

} // namespace quilla::distribution
