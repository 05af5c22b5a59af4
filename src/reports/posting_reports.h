#pragma once

#include "distribution/distribution_reports.h"

#include <QDate>

namespace quilla::reports {

// "Posting on Invoice and Return": each line of the invoices from..to with the item's
// returned quantity, the quantity that remains, the stock and the remaining value.
// Returns are summed per item code once (every sale-return line of the item), so each
// invoice line stays one row.
distribution::PreparedReport PostingReport(qint64 from, qint64 to, const QDate& today);

// "PRS Report": the invoices from..to of one day, each with its own ledger row (the
// invoice's bill row of its customer): previous balance, invoice total, amount received,
// the invoice's balance and the customer's balance after it.
distribution::PreparedReport PrsReport(qint64 from, qint64 to, const QDate& day, const QDate& today);

} // namespace quilla::reports
