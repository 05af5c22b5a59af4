#pragma once

#include "data/database.h"

#include <QString>

namespace quilla::app {

struct DefaultPrinterChoice {
    int serial = 0;
    QString name;
};

// The printer marked Def=1 in DefaultPrinter (serial 0 and no name when none is).
DefaultPrinterChoice CurrentDefaultPrinter(const data::Database& db);
// F6: the row after the current one, or the first row after the last; marks it Def=1
// and every other row 0.
DefaultPrinterChoice SwitchDefaultPrinter(const data::Database& db, int currentSerial);

} // namespace quilla::app
