#include "data/stock_movements.h"

namespace quilla::data {

const QList<StockMovementKind>& StockMovementKinds() {
    static const QList<StockMovementKind> kinds{
        {"A", "Purchse", "Purchase", "UNT", +1,
         "Purchase m LEFT JOIN PurchM d ON d.CRD = m.CRD LEFT JOIN Supplier p ON p.SID = d.SID", "d.Dat", "m.CRD",
         "p.Name"},
        {"B", "Sale Return", "InvoiceR", "Unt", +1,
         "InvoiceR m LEFT JOIN InvR d ON d.InvNo = m.InvNo LEFT JOIN Customer p ON p.CID = d.CID", "d.Dat", "m.InvNo",
         "p.Name"},
        {"C", "Sale", "Invoice", "Unt", -1,
         "Invoice m LEFT JOIN InvM d ON d.InvNo = m.InvNo LEFT JOIN Customer p ON p.CID = d.CID", "d.Dat", "m.InvNo",
         "p.Name"},
        {"D", "Purch Return", "PReturn", "", -1,
         "PReturn m LEFT JOIN PRetM d ON d.CRD = m.CRD LEFT JOIN Supplier p ON p.SID = d.SID", "d.Dat", "m.CRD",
         "p.Name"},
        {"E", "Transfer In", "TransIn", "", +1, "TransIn m", "m.Dat", "m.RefNo", "'Transfer In'"},
        {"F", "Transfer Out", "TransOut", "", -1, "TransOut m", "m.Dat", "m.RefNo", "m.Typ"},
    };
    return kinds;
}

QString PackSizeSql(const QString& stockAlias) {
    return QStringLiteral("(CASE WHEN %1.Pack > 0 THEN %1.Pack ELSE 1 END)").arg(stockAlias);
}

} // namespace quilla::data
