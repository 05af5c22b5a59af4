#include "data/stock_quantity.h"

#include "data/batch_update.h"
#include "data/lookups.h"
#include "data/stock_movements.h"

#include <QSqlQuery>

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

// The whole stock recounted: every item's closing of all time read in one grouped
// statement, then written only where it differs from what Stock holds. Read first and
// written apart, the reading is one a server may split among its workers (PostgreSQL
// never does for the reading part of an UPDATE: 2.9 s instead of 1.5 s at ten million
// lines), and a recount that finds the stock as it was writes nothing.
void updateEveryItem(const Database& db) {
    QVariantList values;
    const QString position = StockPositionSql(std::nullopt, std::nullopt, values);
    db.transaction([&] {
        QSqlQuery q = db.run(QStringLiteral("SELECT p.Code, p.ClQty, p.ClBon, s.Qty, s.Bonus FROM (%1) p "
                                            "JOIN Stock s ON s.Code = p.Code")
                                 .arg(position),
                             values);
        // Read whole before writing: the connection serves one statement at a time.
        QList<QVariantList> differing;
        while (q.next()) {
            const QVariant qty = q.value(1), bonus = q.value(2), held = q.value(3), heldBonus = q.value(4);
            if (held.isNull() || heldBonus.isNull() || held.toDouble() != qty.toDouble() ||
                heldBonus.toDouble() != bonus.toDouble())
                differing << QVariantList{q.value(0), qty, bonus};
        }
        q.finish();
        UpdateRowsByKey(db, QStringLiteral("Stock"), QStringLiteral("Code"), QStringLiteral("TEXT"),
                        {QStringLiteral("Qty"), QStringLiteral("Bonus")}, QStringLiteral("DOUBLE PRECISION"), differing);
    });
}

} // namespace

void UpdateQty(const Database& db, const QString& code) {
    if (code.isEmpty()) {
        updateEveryItem(db);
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
