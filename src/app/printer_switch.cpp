/*
 * Reads and moves the default-printer mark in the DefaultPrinter table, where the row with Def = 1
 * is the default and rows are numbered by SNO.
 */
#include "app/printer_switch.h"

#include "data/lookups.h"

namespace quilla::app {

DefaultPrinterChoice CurrentDefaultPrinter(const data::Database& db) {
    const QString table = QStringLiteral("DefaultPrinter");
    return {data::ScalarLookup(db, table, QStringLiteral("SNO"), QStringLiteral("Def = 1")).toInt(),
            data::ScalarLookup(db, table, QStringLiteral("PrinterName"), QStringLiteral("Def = 1"))
                .toString()};
}

DefaultPrinterChoice SwitchDefaultPrinter(const data::Database& db, int currentSerial) {
    const QString table = QStringLiteral("DefaultPrinter");
    // Serials are taken as 1, 2, 3 in turn: with three rows, 2 goes to 3, and 3 goes to 4, which
    // has no row, so it goes back to 1; a gap also sends it to 1.
    DefaultPrinterChoice next{currentSerial + 1, {}};
    if (data::CountRows(db, table, QStringLiteral("SNO = ?"), {next.serial}) != 1)
        next.serial = 1;
    next.name = data::ScalarLookup(db, table, QStringLiteral("PrinterName"), QStringLiteral("SNO = ?"),
                                   {next.serial})
                    .toString();
    // Clearing every mark and setting the new one share one transaction.
    db.transaction([&] {
        db.run(QStringLiteral("UPDATE DefaultPrinter SET Def = 0"));
        db.run(QStringLiteral("UPDATE DefaultPrinter SET Def = 1 WHERE SNO = ?"), {next.serial});
    });
    return next;
}

} // namespace quilla::app
