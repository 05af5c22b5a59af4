#include "data/stock_movements.h"

namespace quilla::data {

const QList<StockMovementKind>& StockMovementKinds() {
    static const QList<StockMovementKind> kinds{
        {"A", "Purchse", "Purchase", "UNT", +1,
         "Purchase m LEFT JOIN PurchM d ON d.CRD = m.CRD LEFT JOIN Supplier p ON p.SID = d.SID", "d.Dat", "m.CRD",
         "p.Name", "PQ", "PB"},
        {"B", "Sale Return", "InvoiceR", "Unt", +1,
         "InvoiceR m LEFT JOIN InvR d ON d.InvNo = m.InvNo LEFT JOIN Customer p ON p.CID = d.CID", "d.Dat", "m.InvNo",
         "p.Name", "RQ", "RB"},
        {"C", "Sale", "Invoice", "Unt", -1,
         "Invoice m LEFT JOIN InvM d ON d.InvNo = m.InvNo LEFT JOIN Customer p ON p.CID = d.CID", "d.Dat", "m.InvNo",
         "p.Name", "SQ", "SB"},
        {"D", "Purch Return", "PReturn", "", -1,
         "PReturn m LEFT JOIN PRetM d ON d.CRD = m.CRD LEFT JOIN Supplier p ON p.SID = d.SID", "d.Dat", "m.CRD",
         "p.Name", "PRt", "PRB"},
        {"E", "Transfer In", "TransIn", "", +1, "TransIn m", "m.Dat", "m.RefNo", "'Transfer In'", "TRI", "TRIB"},
        {"F", "Transfer Out", "TransOut", "", -1, "TransOut m", "m.Dat", "m.RefNo", "m.Typ", "TRO", "TROB"},
    };
    return kinds;
}

QString PackSizeSql(const QString& stockAlias) {
    return QStringLiteral("(CASE WHEN %1.Pack > 0 THEN %1.Pack ELSE 1 END)").arg(stockAlias);
}

QString PacksSql(const QString& qty, const QString& units, const QString& pack) {
    return QStringLiteral("(COALESCE(%1,0) + COALESCE(%2,0) / (CASE WHEN %3 > 0 THEN %3 ELSE 1 END))")
        .arg(qty, units, pack);
}

QString StockMovementsSql(MovementDates dates) {
    const bool dated = dates == MovementDates::Needed;
    QStringList selects;
    const QList<StockMovementKind>& kinds = StockMovementKinds();
    for (int i = 0; i < kinds.size(); ++i) {
        const StockMovementKind& k = kinds[i];
        const QString units = k.units.isEmpty() ? QStringLiteral("0") : QStringLiteral("COALESCE(m.%1,0)").arg(k.units);
        // NULL needs a type in the first arm of a compound select on PostgreSQL.
        selects << QStringLiteral("SELECT m.Code AS Code, %1 AS dat, %2 AS kind, %3 AS sign, COALESCE(m.Qty,0) AS qty, "
                                  "%4 AS units, COALESCE(m.Bon,0) AS bon FROM %5")
                       .arg(dated ? k.date : QStringLiteral("CAST(NULL AS DATE)"))
                       .arg(i)
                       .arg(k.sign)
                       .arg(units, dated ? k.from : k.lines + QStringLiteral(" m"));
    }
    return selects.join(QStringLiteral(" UNION ALL "));
}

QString StockPositionSql(const std::optional<QDate>& from, const std::optional<QDate>& to, QVariantList& values) {
    const bool dated = from && to;
    // span: 0 before the period (or undated), 1 in it, 2 after it.
    const QString span = dated ? QStringLiteral("CASE WHEN u.dat IS NULL OR u.dat < ? THEN 0 WHEN u.dat <= ? THEN 1 "
                                                "ELSE 2 END")
                               : QStringLiteral("1");
    if (dated)
        values << *from << *to;
    const QString packs = QStringLiteral("mv.qty + mv.units / %1").arg(PackSizeSql(QStringLiteral("s")));
    const QString setUpQty = QStringLiteral("COALESCE(s.OpQty,0) + COALESCE(s.OpUnit,0) / %1").arg(PackSizeSql(QStringLiteral("s")));
    auto sum = [](const QString& when, const QString& what) {
        return QStringLiteral("COALESCE(SUM(CASE WHEN %1 THEN %2 END), 0)").arg(when, what);
    };
    const QString openQty = setUpQty + QStringLiteral(" + ") + sum(QStringLiteral("mv.span = 0"), QStringLiteral("mv.sign * (%1)").arg(packs));
    const QString openBon = QStringLiteral("COALESCE(s.OpBonus,0) + ") + sum(QStringLiteral("mv.span = 0"), QStringLiteral("mv.sign * mv.bon"));
    QStringList columns{QStringLiteral("s.Code AS Code"), openQty + QStringLiteral(" AS OpQty"), openBon + QStringLiteral(" AS OpBon")};
    const QList<StockMovementKind>& kinds = StockMovementKinds();
    for (int i = 0; i < kinds.size(); ++i) {
        const QString when = QStringLiteral("mv.span = 1 AND mv.kind = %1").arg(i);
        columns << sum(when, packs) + QStringLiteral(" AS ") + kinds[i].qtyColumn
                << sum(when, QStringLiteral("mv.bon")) + QStringLiteral(" AS ") + kinds[i].bonusColumn;
    }
    columns << setUpQty + QStringLiteral(" + ") + sum(QStringLiteral("mv.span <= 1"), QStringLiteral("mv.sign * (%1)").arg(packs)) +
                   QStringLiteral(" AS ClQty")
            << QStringLiteral("COALESCE(s.OpBonus,0) + ") + sum(QStringLiteral("mv.span <= 1"), QStringLiteral("mv.sign * mv.bon")) +
                   QStringLiteral(" AS ClBon")
            << QStringLiteral("COALESCE(SUM(CASE WHEN mv.span = 1 THEN mv.lines END), 0) AS Moves");
    // The movements are summed per item, kind and span before they meet the items: ten
    // million lines become a few rows per item, and the pack conversion and the columns
    // above work on those (a sum of units divided by the pack is the sum of the divisions).
    return QStringLiteral("SELECT %1 FROM Stock s LEFT JOIN (SELECT Code, kind, sign, span, SUM(qty) AS qty, "
                          "SUM(units) AS units, SUM(bon) AS bon, COUNT(*) AS lines FROM (SELECT u.Code, u.kind, u.sign, "
                          "u.qty, u.units, u.bon, %2 AS span FROM (%3) u) v GROUP BY Code, kind, sign, span) mv "
                          "ON mv.Code = s.Code GROUP BY s.Code, s.OpQty, s.OpUnit, s.OpBonus, s.Pack")
        .arg(columns.join(QStringLiteral(", ")), span,
             StockMovementsSql(dated ? MovementDates::Needed : MovementDates::NotNeeded));
}

} // namespace quilla::data
