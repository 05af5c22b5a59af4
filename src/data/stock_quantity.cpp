#include "data/stock_quantity.h"

#include "data/lookups.h"

#include <cmath>

namespace quilla::data {

namespace {

// Stock is counted in packs. Loose units become packs by the item's pack size; an item
// whose pack size is missing or not positive counts each unit as a pack.
//
//   Qty   = OpQty + OpUnit/Pack
//         + purchases (Qty + UNT/Pack)        - purchase returns (Qty)
//         - sales (Qty + Unt/Pack)            + sale returns (Qty + Unt/Pack)
//         + transfers in (Qty)                - transfers out (Qty)
//   Bonus = OpBonus
//         + purchase Bon - purchase return Bon - sale Bon + sale return Bon
//         + transfer in Bon - transfer out Bon
//
// CrossSale and CrossPurch only record that a pack was opened to sell or buy loose
// units; the units themselves are already in the invoice and purchase lines, so the
// cross tables do not move the stock again. The same movements, with the same signs,
// are what the view QStockTransaction lists.
const char* kPackOf = "(CASE WHEN Stock.Pack > 0 THEN Stock.Pack ELSE 1 END)";

QString movementSum(const QString& table, const QString& expr) {
    return QStringLiteral("COALESCE((SELECT SUM(%2) FROM %1 m WHERE m.Code = Stock.Code), 0)")
        .arg(table, expr);
}

QString updateStatement(bool oneItem) {
    const QString pack = QLatin1String(kPackOf);
    const QString units = QStringLiteral("COALESCE(m.Qty,0) + COALESCE(m.%1,0) / ") + pack;
    const QString qty =
        QStringLiteral("COALESCE(Stock.OpQty,0) + COALESCE(Stock.OpUnit,0) / %1").arg(pack) +
        QStringLiteral(" + ") + movementSum(QStringLiteral("Purchase"), units.arg(QStringLiteral("UNT"))) +
        QStringLiteral(" - ") + movementSum(QStringLiteral("PReturn"), QStringLiteral("COALESCE(m.Qty,0)")) +
        QStringLiteral(" - ") + movementSum(QStringLiteral("Invoice"), units.arg(QStringLiteral("Unt"))) +
        QStringLiteral(" + ") + movementSum(QStringLiteral("InvoiceR"), units.arg(QStringLiteral("Unt"))) +
        QStringLiteral(" + ") + movementSum(QStringLiteral("TransIn"), QStringLiteral("COALESCE(m.Qty,0)")) +
        QStringLiteral(" - ") + movementSum(QStringLiteral("TransOut"), QStringLiteral("COALESCE(m.Qty,0)"));
    const QString bon = QStringLiteral("COALESCE(m.Bon,0)");
    const QString bonus =
        QStringLiteral("COALESCE(Stock.OpBonus,0)") +
        QStringLiteral(" + ") + movementSum(QStringLiteral("Purchase"), bon) +
        QStringLiteral(" - ") + movementSum(QStringLiteral("PReturn"), bon) +
        QStringLiteral(" - ") + movementSum(QStringLiteral("Invoice"), bon) +
        QStringLiteral(" + ") + movementSum(QStringLiteral("InvoiceR"), bon) +
        QStringLiteral(" + ") + movementSum(QStringLiteral("TransIn"), bon) +
        QStringLiteral(" - ") + movementSum(QStringLiteral("TransOut"), bon);
    return QStringLiteral("UPDATE Stock SET Qty = %1, Bonus = %2").arg(qty, bonus) +
           (oneItem ? QStringLiteral(" WHERE Code = ?") : QString());
}

} // namespace

void UpdateQty(const Database& db, const QString& code) {
    if (code.isEmpty()) {
        db.transaction([&] { db.run(updateStatement(false)); });
        return;
    }
    db.run(updateStatement(true), {code});
}

qint32 RefreshItemQuantity(const Database& db, const QString& code) {
    UpdateQty(db, code);
    const QVariant total =
        db.value(QStringLiteral("SELECT Qty + Bonus FROM Stock WHERE Code = ?"), {code});
    return total.isValid() ? qint32(std::lround(total.toDouble())) : 0;
}

} // namespace quilla::data
