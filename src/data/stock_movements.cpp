#include "data/stock_movements.h"

namespace quilla::data {

const QList<StockMovementKind>& StockMovementKinds() {
    static const QList<StockMovementKind> kinds{
        {"A", "Purchse", "Purchase", "UNT", +1,
         "Purchase m LEFT JOIN PurchM d ON d.CRD = m.CRD LEFT JOIN Supplier p ON p.SID = d.SID", "d.Dat", "m.CRD",
         "p.Name", "PQ", "PB", "PurchM", "CRD"},
        {"B", "Sale Return", "InvoiceR", "Unt", +1,
         "InvoiceR m LEFT JOIN InvR d ON d.InvNo = m.InvNo LEFT JOIN Customer p ON p.CID = d.CID", "d.Dat", "m.InvNo",
         "p.Name", "RQ", "RB", "InvR", "InvNo"},
        {"C", "Sale", "Invoice", "Unt", -1,
         "Invoice m LEFT JOIN InvM d ON d.InvNo = m.InvNo LEFT JOIN Customer p ON p.CID = d.CID", "d.Dat", "m.InvNo",
         "p.Name", "SQ", "SB", "InvM", "InvNo"},
        {"D", "Purch Return", "PReturn", "", -1,
         "PReturn m LEFT JOIN PRetM d ON d.CRD = m.CRD LEFT JOIN Supplier p ON p.SID = d.SID", "d.Dat", "m.CRD",
         "p.Name", "PRt", "PRB", "PRetM", "CRD"},
        {"E", "Transfer In", "TransIn", "", +1, "TransIn m", "m.Dat", "m.RefNo", "'Transfer In'", "TRI", "TRIB", "", ""},
        {"F", "Transfer Out", "TransOut", "", -1, "TransOut m", "m.Dat", "m.RefNo", "m.Typ", "TRO", "TROB", "", ""},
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

namespace {

// Each kind's lines summed per item and span (0 before the period or undated, 1 in it, 2
// after it) inside the kind's own arm: ten million lines become a few rows per item
// before they meet one another or the items, and each arm's grouping is one the server
// can split among its workers (a union of all the lines grouped at once cannot be).
QString movementSumsSql(const std::optional<QDate>& from, const std::optional<QDate>& to, QVariantList& values) {
    const bool dated = from && to;
    QStringList arms;
    const QList<StockMovementKind>& kinds = StockMovementKinds();
    for (int i = 0; i < kinds.size(); ++i) {
        const StockMovementKind& k = kinds[i];
        const QString units = k.units.isEmpty() ? QStringLiteral("0") : QStringLiteral("COALESCE(m.%1,0)").arg(k.units);
        QString span = QStringLiteral("1");
        QString lines = k.lines + QStringLiteral(" m");
        if (dated) {
            span = QStringLiteral("CASE WHEN %1 IS NULL OR %1 < ? THEN 0 WHEN %1 <= ? THEN 1 ELSE 2 END").arg(k.date);
            values << *from << *to;
            if (!k.head.isEmpty()) {
                // Every document numbered below the first one dated in or after the period
                // is dated before it, so only the documents from that number on are joined:
                // a line below it finds none and counts before the period, as a line
                // whose document is missing does. ("+ 0": the least number is found among
                // the dated documents through the date index.)
                lines += QStringLiteral(" LEFT JOIN (SELECT %2, Dat FROM %1 WHERE %2 >= (SELECT MIN(h.%2 + 0) FROM %1 h "
                                        "WHERE h.Dat >= ?)) d ON d.%2 = m.%2")
                             .arg(k.head, k.key);
                values << *from;
            }
        }
        // Without dates the lines are read without their documents (the same lines: a
        // document is joined to its lines by its unique number). The code is grouped as
        // an expression ("|| ''", the same text): SQLite would otherwise walk the lines'
        // (Code, InvNo) index to group them and fetch every line from the table in that
        // order, three times slower than sorting them.
        arms << QStringLiteral("SELECT Code, %1 AS kind, %2 AS sign, span, SUM(qty) AS qty, SUM(units) AS units, "
                               "SUM(bon) AS bon, COUNT(*) AS lines FROM (SELECT m.Code || '' AS Code, %3 AS span, "
                               "COALESCE(m.Qty,0) AS qty, %4 AS units, COALESCE(m.Bon,0) AS bon FROM %5) v "
                               "GROUP BY Code, span")
                    .arg(i)
                    .arg(k.sign)
                    .arg(span, units, lines);
    }
    return arms.join(QStringLiteral(" UNION ALL "));
}

} // namespace

QString StockPositionSql(const std::optional<QDate>& from, const std::optional<QDate>& to, QVariantList& values) {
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
    // The pack conversion and the columns above work on the sums (a sum of units divided
    // by the pack is the sum of the divisions).
    return QStringLiteral("SELECT %1 FROM Stock s LEFT JOIN (%2) mv ON mv.Code = s.Code "
                          "GROUP BY s.Code, s.OpQty, s.OpUnit, s.OpBonus, s.Pack")
        .arg(columns.join(QStringLiteral(", ")), movementSumsSql(from, to, values));
}

} // namespace quilla::data
