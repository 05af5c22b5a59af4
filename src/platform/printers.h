#pragma once

#include <QString>

class QPrinter;

namespace quilla::platform {

// Makes the installed printer whose name equals name the printer's target; nothing
// happens (and false is returned) when no installed printer has that name.
bool SelectPrinterByName(QPrinter& printer, const QString& name);

} // namespace quilla::platform
