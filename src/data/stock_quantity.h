#pragma once

#include "data/database.h"

#include <QString>

namespace quilla::data {

// UpdateQty: recomputes Stock.Qty and Stock.Bonus of one item from its opening stock and
// its movements (the formula is written down in stock_quantity.cpp). An empty code
// recomputes every item in the same single statement. Errors reach the caller.
void UpdateQty(const Database& db, const QString& code);

// RefreshItemQuantity: UpdateQty for the item, then its Qty + Bonus as a whole number
// (0 when the item does not exist).
qint32 RefreshItemQuantity(const Database& db, const QString& code);

} // namespace quilla::data
