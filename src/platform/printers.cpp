/*
 * Wraps the system's printer list for the program: aiming a QPrinter at an installed printer by
 * its exact name or through the print dialog, and making a printer the user's default by rewriting
 * the user's CUPS lpoptions file.
 */
#include "platform/printers.h"

#include "data/file_output.h"

#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace quilla::platform {

bool ChoosePrinter(QPrinter& printer, QWidget* parent) {
    // With no system default the printer keeps the name it already had when the dialog opens.
    const QPrinterInfo def = QPrinterInfo::defaultPrinter();
    if (!def.isNull())
        printer.setPrinterName(def.printerName());
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool SelectPrinterByName(QPrinter& printer, const QString& name) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    // Only an exact, case-sensitive name match counts; otherwise the printer's target stays as it
    // was.
    if (info.isNull() || info.printerName() != name)
        return false;
    printer.setPrinterName(name);
    return true;
}

QStringList InstalledPrinters() { return QPrinterInfo::availablePrinterNames(); }

bool MakeDefaultPrinter(const QString& name) {
    if (name.isEmpty() || !InstalledPrinters().contains(name))
        return false;
    const QString folder = QDir::home().filePath(QStringLiteral(".cups"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("lpoptions"));
    QStringList lines;
    QFile in(path);
    // A missing or unreadable file starts the list empty.
    if (in.open(QIODevice::ReadOnly)) {
        // Blank lines and every earlier "Default" line are dropped and the rest keep their order,
        // so "Default old\nDest x a=1" becomes "Default new\nDest x a=1\n".
        for (const QString& line : QString::fromUtf8(in.readAll()).split(QLatin1Char('\n')))
            if (!line.isEmpty() && !line.startsWith(QLatin1String("Default ")))
                lines << line;
    }
    lines.prepend(QStringLiteral("Default ") + name);
    QString error;
    // The error text stays here; the caller only learns whether the write succeeded.
    return data::WriteWholeFile(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), &error);
}

} // namespace quilla::platform
