#include "platform/printers.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace quilla::platform {

bool SelectPrinterByName(QPrinter& printer, const QString& name) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull() || info.printerName() != name)
        return false;
    printer.setPrinterName(name);
    return true;
}

} // namespace quilla::platform
