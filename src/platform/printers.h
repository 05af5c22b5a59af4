#pragma once

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace quilla::platform {

// Makes the installed printer whose name equals name the printer's target; nothing
// happens (and false is returned) when no installed printer has that name.
bool SelectPrinterByName(QPrinter& printer, const QString& name);

// "Print": the print dialog with the default printer chosen; whether the user went on.
bool ChoosePrinter(QPrinter& printer, QWidget* parent);

// The names of the printers the printing system (CUPS) knows.
QStringList InstalledPrinters();
// Makes the named printer the user's default printer when the printing system knows it
// (the user's lpoptions file, as "lpoptions -d" writes it); returns whether it did.
bool MakeDefaultPrinter(const QString& name);

} // namespace quilla::platform
