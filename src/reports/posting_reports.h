#pragma once

#include "data/database.h"
#include "platform/report/prepared_report.h"

#include <QDate>

namespace quilla::reports {

// "Posting on Invoice and Return": each line of the invoices from..to with the item's
// returned quantity, the quantity that remains, the stock and the remaining value.
// A line's returned quantity is what the invoice's own customer returned of the item on
// or after the invoice's date; each return line counts once, against the customer's
// latest invoice of the item on or before the return (its first line of the item). Each
// invoice line stays one row.
platform::report::PreparedReport PostingReport(qint64 from, qint64 to, const QDate& today);

// "PRS Report": the invoices from..to of one day, each with its own ledger row (the
// invoice's bill row of its customer): previous balance, invoice total, amount received,
// the invoice's balance and the customer's balance after it. The listed customers' running
// balances are recomputed first (as their statements do), so a back-dated receipt shows in
// Prev Bal at once.
platform::report::PreparedReport PrsReport(const data::Database& db, qint64 from, qint64 to, const QDate& day,
                                       const QDate& today);

} // namespace quilla::reports
