#pragma once

#include "platform/report/prepared_report.h"
#include "data/near_expiry.h"

#include <QDate>
#include <QString>

namespace quilla::reports {

// Near-expiry stock: the registered batches that expire within the next 30, 60 or 90
// days of items still in stock, with what they are worth at trade price; the list a
// distributor takes to the companies to return short-dated stock for credit.

using platform::report::PreparedReport;
using platform::report::Statement;

// The windows the user picks from.
inline constexpr int kNearExpiryWindows[] = {30, 60, 90};

// Batches with today <= ExpDate <= today + days (expired batches are not near expiry;
// the expiry report lists past months) of items whose stock is above 0. Columns Code,
// Name, Company, Batch, Expiry (date), Qty, TP, Value, by expiry, name and batch. Qty is
// the batch's packs, but never more than the item holds in all (the register keeps
// what a batch came with, the stock what is left of every batch); TP the item's trade
// price now, Value = Qty × TP.
Statement NearExpiryStatement(const QDate& today, int days);

// The list's batch count and value, summed by the server.
using data::NearExpiryFigures; // the batches and their value, as the dashboard counts them
using data::NearExpiryTotals;

// The window's line: "Batches expiring from 15-Jun-2026 to 13-Sep-2026 (90 days), items
// in stock".
QString NearExpiryWindowText(const QDate& today, int days);

// rptNearExpiry with its window line and footer (the number of batches, their value).
PreparedReport NearExpiryReport(const data::Database& db, const QDate& today, int days);

} // namespace quilla::reports
