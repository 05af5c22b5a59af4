/*
 * Keeps the DefaultPrinter list numbered 1, 2, 3 in serial order, with at most one row marked as
 * the default. Each change runs in one transaction, and adding or removing a row ends by
 * renumbering, so serials never keep gaps.
 */
#include "printing/printer_queue.h"

#include "data/lookups.h"

#include <QList>

namespace quilla::printing {

QueueChange AddToPrinterQueue(const data::Database& db, const QString& printer) {
    // An empty name changes nothing and returns done false with no message.
    if (printer.isEmpty())
        return {};
    QueueChange r;
    db.transaction([&] {
        if (data::CountRows(db, QStringLiteral("DefaultPrinter"), QStringLiteral("PrinterName = ?"), {printer}) > 0) {
            r = {false, QStringLiteral("Selected printer already exist. Cannot add again"), QStringLiteral("Printer exist")};
            return;
        }
        // The new row is never the default; its serial from NextNumber only has to be unused,
        // since the renumbering below closes any gap.
        db.run(QStringLiteral("INSERT INTO DefaultPrinter (SNO, PrinterName, Def) VALUES (?, ?, 0)"),
               {data::NextNumber(db, QStringLiteral("DefaultPrinter"), QStringLiteral("SNO")), printer});
        RenumberPrinterQueue(db);
        r.done = true;
    });
    return r;
}

void RemoveFromPrinterQueue(const data::Database& db, int serial) {
    db.transaction([&] {
        db.run(QStringLiteral("DELETE FROM DefaultPrinter WHERE SNO = ?"), {serial});
        // When the deleted row was the default, the lowest serial left takes its place; an empty
        // table gives a NULL min and no update.
        if (data::CountRows(db, QStringLiteral("DefaultPrinter"), QStringLiteral("Def = 1")) == 0) {
            const QVariant first = db.value(QStringLiteral("SELECT min(SNO) FROM DefaultPrinter"));
            if (!first.isNull())
                db.run(QStringLiteral("UPDATE DefaultPrinter SET Def = 1 WHERE SNO = ?"), {first});
        }
        RenumberPrinterQueue(db);
    });
}

void MarkDefaultPrinter(const data::Database& db, int serial) {
    db.transaction([&] {
        // Clearing every row first keeps a single default; an unknown serial leaves none marked.
        db.run(QStringLiteral("UPDATE DefaultPrinter SET Def = 0"));
        db.run(QStringLiteral("UPDATE DefaultPrinter SET Def = 1 WHERE SNO = ?"), {serial});
    });
}

void RenumberPrinterQueue(const data::Database& db) {
    db.transaction([&] {
        QSqlQuery q = db.run(QStringLiteral("SELECT SNO, PrinterName FROM DefaultPrinter ORDER BY SNO"));
        QList<QPair<int, QString>> rows;
        while (q.next())
            rows << qMakePair(q.value(0).toInt(), q.value(1).toString());
        // Moved out of the way first, so that no two rows share a serial on the way.
        db.run(QStringLiteral("UPDATE DefaultPrinter SET SNO = -SNO - 1000000"));
        // Serials 2 and 5 become -1000002 and -1000005, then 1 and 2; the name keeps the match
        // exact if two rows shared a serial.
        int next = 0;
        for (const auto& [sno, name] : rows)
            db.run(QStringLiteral("UPDATE DefaultPrinter SET SNO = ? WHERE SNO = ? AND PrinterName = ?"),
                   {++next, -sno - 1000000, name});
    });
}

} // namespace quilla::printing
