#pragma once

#include "data/database.h"

#include <QString>

namespace quilla::printing {

// The short list of printers the user switches between (DefaultPrinter): serials 1, 2,
// 3 ... without gaps, and at most one marked as the default.
struct QueueChange {
    bool done = false;
    QString message; // why not, for the user
    QString title;
};

QueueChange AddToPrinterQueue(const data::Database& db, const QString& printer);
// Removes a row; when it was the default, the first remaining row becomes it.
void RemoveFromPrinterQueue(const data::Database& db, int serial);
// Marks the row as the default (the caller makes it the system's default printer).
void MarkDefaultPrinter(const data::Database& db, int serial);
// Serials 1, 2, 3 ... in their order.
void RenumberPrinterQueue(const data::Database& db);

} // namespace quilla::printing
