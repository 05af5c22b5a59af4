#pragma once

#include <QList>
#include <QString>

namespace quilla::data {

// One kind of stock movement: the document lines that move an item's stock, which way,
// and how the lines name their date, document and party. The stock recount (UpdateQty)
// and the stock ledger both read this list, so that a ledger's closing balance is the
// item's stock as the recount keeps it.
//
// A line moves (Qty + Bon) packs and `units` loose units (a column of the line, or none).
// CrossSale and CrossPurch are not here: they record that a pack was opened to sell or
// buy loose units, and those units are already on the invoice and purchase lines.
struct StockMovementKind {
    QString typ;     // the ledger's kind letter, A, B, ... in the order movements print on a date
    QString name;    // the ledger's kind text
    QString lines;   // the table of the lines, aliased m in `from`
    QString units;   // the loose-unit column of m, empty when the lines carry none
    int sign;        // +1 into the stock, -1 out of it
    QString from;    // lines joined to their document (d) and party (p); left joins, so a
                     // line whose document or party is missing still moves the stock
    QString date;    // the movement's date
    QString ref;     // the document's number
    QString detail;  // the text the ledger shows for the movement
};

const QList<StockMovementKind>& StockMovementKinds();

// Units per pack as the recount counts them: an item without a positive pack size counts
// a unit as a pack.
QString PackSizeSql(const QString& stockAlias);

} // namespace quilla::data
