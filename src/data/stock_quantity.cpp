#include "data/stock_quantity.h"

#include "data/lookups.h"
#include "data/stock_movements.h"

#include <cmath>

namespace quilla::data {

namespace {

// Stock is counted in packs. Loose units become packs by the item's pack size; an item
// whose pack size is missing or not positive counts each unit as a pack.
//
//   Qty   = OpQty + OpUnit/Pack + the movements' signed (Qty + units/Pack)
//   Bonus = OpBonus + the movements' signed Bon
//
// The movements are those of StockMovementKinds (purchases, sale returns and transfers in
// add; sales, purchase returns and transfers out take off); the view QStockTransaction
// lists the same ones with the same signs.
QString movementSum(const QString& table, const QString& expr) {
    return QStringLiteral("COALESCE((SELECT SUM(%2) FROM %1 m WHERE m.Code = Stock.Code), 0)")
        .arg(table, expr);
}

// One item's recount: its own lines, found through the lines' Code index.
QString updateOneItem() {
    const QString pack = PackSizeSql(QStringLiteral("Stock"));
    QString qty = QStringLiteral("COALESCE(Stock.OpQty,0) + COALESCE(Stock.OpUnit,0) / %1").arg(pack);
    QString bonus = QStringLiteral("COALESCE(Stock.OpBonus,0)");
    for (const StockMovementKind& k : StockMovementKinds()) {
        const QString sign = k.sign > 0 ? QStringLiteral(" + ") : QStringLiteral(" - ");
        QString packs = QStringLiteral("COALESCE(m.Qty,0)");
        if (!k.units.isEmpty())
            packs += QStringLiteral(" + COALESCE(m.%1,0) / %2").arg(k.units, pack);
        qty += sign + movementSum(k.lines, packs);
        bonus += sign + movementSum(k.lines, QStringLiteral("COALESCE(m.Bon,0)"));
    }
    return QStringLiteral("UPDATE Stock SET Qty = %1, Bonus = %2 WHERE Code = ?").arg(qty, bonus);
}

} // namespace

void UpdateQty(const Database& db, const QString& code) {
    if (code.isEmpty()) {
        // Every item at once: the movement list grouped in one pass (the closing stock of
        // all time), not the correlated sums, which read each item's lines item by item.
        QVariantList values;
        const QString position = StockPositionSql(std::nullopt, std::nullopt, values);
        db.transaction([&] {
            db.run(QStringLiteral("UPDATE Stock SET Qty = p.ClQty, Bonus = p.ClBon FROM (%1) p WHERE p.Code = Stock.Code")
                       .arg(position),
                   values);
        });
        return;
    }
    db.run(updateOneItem(), {code});
}

qint32 RefreshItemQuantity(const Database& db, const QString& code) {
    UpdateQty(db, code);
    const QVariant total =
        db.value(QStringLiteral("SELECT Qty + Bonus FROM Stock WHERE Code = ?"), {code});
    return total.isValid() ? qint32(std::lround(total.toDouble())) : 0;
}

} // namespace quilla::data
