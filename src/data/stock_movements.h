#pragma once

#include <QDate>
#include <QList>
#include <QVariantList>

#include <optional>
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
    QString qtyColumn;   // the column of the stock position holding the period's packs of this kind
    QString bonusColumn; // and the one holding its bonus packs
    QString head;        // the documents' table (joined as d in `from`), empty when the
    QString key;         // lines carry their own date; and the number joining the two
};

const QList<StockMovementKind>& StockMovementKinds();

// Units per pack as the recount counts them: an item without a positive pack size counts
// a unit as a pack.
QString PackSizeSql(const QString& stockAlias);

// A line's quantity in packs: Qty + Unt / Pack, with the pack size taken as PackSizeSql
// takes it (a missing or non-positive pack counts a unit as a pack). Every quantity and
// value of a sale or return line counts its loose units this way.
QString PacksSql(const QString& qty, const QString& units, const QString& pack);

// Per item of Stock s (one row for each), its stock over a period, from the lines of
// StockMovementKinds (with and without a document: a line whose document is missing
// has no date), as the recount counts them:
//   Code, OpQty, OpBon    the stock and bonus at the period's start: the set-up stock and
//                         every movement before From (a movement without a date counts
//                         before every dated one);
//   PQ, PB, ... TRO, TROB each kind's packs and bonus in the period (the kinds'
//                         qtyColumn / bonusColumn, all positive);
//   ClQty, ClBon          the stock and bonus at the period's end, so that movements after
//                         To (today or later) never count in a past period's figures;
//   Moves                 the number of movement lines in the period.
// Without a period (from or to missing) the period is all time: the opening is the set-up
// stock and the closing is the stock the recount keeps, and the lines are read without
// their documents. The period's two dates are appended to values once for each kind.
QString StockPositionSql(const std::optional<QDate>& from, const std::optional<QDate>& to, QVariantList& values);

} // namespace quilla::data
