/*
 * Builds the SQL text of the reporting views and hands them out as named definitions. Each helper
 * returns one SELECT, and buildViews pairs each with its view name. The list puts every view after
 * the views it reads from: StockSale and CompanySale read SaleAndReturn, and QSandRSummary reads
 * QSRSM. SchemaViews builds the list once and keeps it. InvoiceDiscountSql gives callers the same
 * discount expression the views use.
 */
#include "data/balances.h"
#include "data/schema.h"
#include "data/stock_movements.h"

namespace quilla::data {

namespace {

// Loose units are turned into packs by the item's pack size, as the stock recount does;
// a missing or non-positive pack size counts each unit as a pack.
QString inPacks(const QString& qty, const QString& units, const QString& pack) { return PacksSql(qty, units, pack); }

// The header's discount as an amount, over an InvM header aliased m. DiscType 1 takes Disc as the
// amount itself; any other type takes it as a percent of Total. For example, Total 200 and Disc 5
// give 5 with type 1 and 200 * 5 / 100 = 10 otherwise. Missing values count as 0.
const char* kDiscountAmount =
    "(CASE WHEN m.DiscType = 1 THEN COALESCE(m.Disc,0) "
    "ELSE COALESCE(m.Total,0) * COALESCE(m.Disc,0) / 100 END)";

// Sale lines (Categ 1) and sale-return lines (Categ 2) with their header and names.
// Return lines carry negative quantities and amounts, so that a sum over both kinds
// is the net sale. InvNo is the line's own (equal to its document's), so that a range of
// numbers reaches the lines' key.
QString saleAndReturn() {
    // In the return branch the pack comes from Stock, not the line, and SaleType is the literal
    // 'R'. Price, cost and discount percent keep their sign, while Qty, Unt, Bon, Stax, Net and
    // Profit are negated.
    return QStringLiteral(
        "SELECT 1 AS Categ, m.Dat, l.InvNo, l.SNO, m.CID, c.Name AS CName, l.Code, l.Name, "
        "l.Batch, l.STP, s.TP, l.Cost, l.Qty, l.Unt AS UNT, l.Pack, l.Bon, l.Disc, l.Stax, "
        "l.Net, l.Profit, s.cmp, m.SMID AS smid, m.SRID AS srid, m.TAr AS AID, m.TAr AS Area, "
        "l.SaleType "
        "FROM Invoice l JOIN InvM m ON m.InvNo = l.InvNo "
        "LEFT JOIN Customer c ON c.CID = m.CID LEFT JOIN Stock s ON s.Code = l.Code "
        "UNION ALL "
        "SELECT 2, r.Dat, l.InvNo, l.SNO, r.CID, c.Name, l.Code, l.Name, l.Batch, l.STP, "
        "s.TP, l.Cost, -l.Qty, -l.Unt, s.Pack, -l.Bon, l.Disc, -l.Stax, -l.Net, -l.Profit, "
        "s.cmp, r.SMID, r.SRID, r.TAr, r.TAr, 'R' "
        "FROM InvoiceR l JOIN InvR r ON r.InvNo = l.InvNo "
        "LEFT JOIN Customer c ON c.CID = r.CID LEFT JOIN Stock s ON s.Code = l.Code");
}

// Adds the area's name to each SaleAndReturn row through its AID. A row whose area is missing
// keeps a null AreaName.
QString stockSale() {
    return QStringLiteral("SELECT sr.*, a.Name AS AreaName FROM SaleAndReturn sr "
                          "LEFT JOIN Area a ON a.AID = sr.AID");
}

// Purchase lines (categ 1) and purchase-return lines (categ 2, negative).
QString stockPurchase() {
    // The union takes its column names from the first select. The return branch writes 0 for UNT,
    // so a return's quantity is its Qty alone, negated.
    return QStringLiteral(
        "SELECT 1 AS categ, m.CRD AS Crd, m.Dat, l.SNO, l.Code, l.Name, l.Qty, l.UNT, l.Bon, "
        "l.Disc, l.TP, l.Net, s.cmp, m.SID AS sID "
        "FROM Purchase l JOIN PurchM m ON m.CRD = l.CRD LEFT JOIN Stock s ON s.Code = l.Code "
        "UNION ALL "
        "SELECT 2, m.CRD, m.Dat, l.SNO, l.Code, l.Name, -l.Qty, 0, -l.Bon, l.Disc, l.TP, -l.Net, "
        "s.cmp, m.SID "
        "FROM PReturn l JOIN PRetM m ON m.CRD = l.CRD LEFT JOIN Stock s ON s.Code = l.Code");
}

// Sale lines only, with no returns. Gross is STP * Qty and DiscVal is that gross times Disc / 100.
// For example, STP 50 and Qty 4 give Gross 200, and Disc 5 gives DiscVal 10.
QString invoiceDet() {
    return QStringLiteral(
        "SELECT m.InvNo, m.Dat, m.CID, c.Name AS CstName, c.Address, c.Contact, m.SMID, "
        "sm.Name AS SMName, m.SRID, l.SNO, l.Code, l.Name, l.Batch, l.STP, l.Qty, l.Unt AS UNT, "
        "l.Pack, l.Bon, l.STP * l.Qty AS Gross, l.Disc, (l.STP * l.Qty) * (l.Disc / 100) AS "
        "DiscVal, l.Stax, l.Net AS NET, l.Profit, s.cmp, co.Name AS CompName "
        "FROM Invoice l JOIN InvM m ON m.InvNo = l.InvNo "
        "LEFT JOIN Customer c ON c.CID = m.CID LEFT JOIN Salesman sm ON sm.SMID = m.SMID "
        "LEFT JOIN Stock s ON s.Code = l.Code LEFT JOIN Company co ON co.ID = s.cmp");
}

// One row per invoice header, with the discount amount from kDiscountAmount put in place of %1.
// Customer, area, salesman and rep names are left-joined, so a missing one leaves its name null.
QString invlog() {
    return QStringLiteral(
               "SELECT m.InvNo AS Invno, m.Dat, m.INVTIME, m.CID, c.Name, c.Address, "
               "c.Contact AS CustContact, c.Typ, c.RegNo, m.TAr AS AID, a.Name AS Area, "
               "m.SMID, sm.Name AS SMName, m.SRID, sr.Name AS SRName, m.RefNo AS RefNO, m.txt, "
               "m.CompN, m.USR, m.DiscType, m.Disc, %1 AS DiscAmount, m.Total, m.Net, m.Rec, "
               "m.Returned "
               "FROM InvM m LEFT JOIN Customer c ON c.CID = m.CID "
               "LEFT JOIN Area a ON a.AID = m.TAr LEFT JOIN Salesman sm ON sm.SMID = m.SMID "
               "LEFT JOIN SRep sr ON sr.SRID = m.SRID")
        .arg(QLatin1String(kDiscountAmount));
}

// One row per invoice (Stype 1) and per sale return (Stype 2, negative), with the profit
// after the invoice discount.
QString qInvSaleRetSum() {
    // arg fills both %1 markers, so Netprofit is the sum of the lines' profits less the same
    // discount amount shown in DiscAmount. Returns get no discount. A return with no lines gets 0
    // through the COALESCE on the grouped totals.
    return QStringLiteral(
               "SELECT m.InvNo, m.Dat, m.CID, c.Name, c.Address, m.Total, %1 AS DiscAmount, "
               "m.Net, m.USR, 1 AS Stype, "
               "COALESCE((SELECT SUM(l.Profit) FROM Invoice l WHERE l.InvNo = m.InvNo), 0) - %1 "
               "AS Netprofit "
               "FROM InvM m LEFT JOIN Customer c ON c.CID = m.CID "
               "UNION ALL "
               "SELECT r.InvNo, r.Dat, r.CID, c.Name, c.Address, -COALESCE(t.Net,0), 0, "
               "-COALESCE(t.Net,0), r.USR, 2, -COALESCE(t.Profit,0) "
               "FROM InvR r LEFT JOIN (SELECT InvNo, SUM(Net) AS Net, SUM(Profit) AS Profit "
               "FROM InvoiceR GROUP BY InvNo) t ON t.InvNo = r.InvNo "
               "LEFT JOIN Customer c ON c.CID = r.CID")
        .arg(QLatin1String(kDiscountAmount));
}

// The employee's own name wins. The name stored on the salary row is used when no Emp row matches
// the EID.
QString qStaff() {
    return QStringLiteral(
        "SELECT ms.MCNo AS Sno, ms.sno AS RowNo, ms.EID, COALESCE(e.Name, ms.Name) AS Name, "
        "e.FName, e.Gender, e.NIC, e.Address, e.DOB, e.DOA, e.BPS, e.Desg, e.PhNo, e.Act, "
        "ms.Mont, ms.clos, ms.Pay, ms.PrevC, ms.POther, ms.DW, ms.OT, ms.DSec, ms.DAdv, ms.DOP, "
        "ms.DOther, ms.Total, ms.Dys, ms.GPay, ms.PrevT, ms.Paid, ms.Bal "
        "FROM MonthSalary ms LEFT JOIN Emp e ON e.EID = ms.EID");
}

// Sold (S) and returned (R) quantities in packs, one row per document line.
QString qSRSM() {
    // Unlike SaleAndReturn, returns are not negated here. A sale fills Qt and Bn, and a return
    // fills RT and BRT with zeros in the sale columns. Only quantities are turned into packs;
    // bonuses stay as stored.
    return QStringLiteral(
               // AID is the customer's area: the area summaries and statements count a
               // customer's documents under the area the customer belongs to.
               "SELECT l.Code, l.Name, s.TP, %1 AS Qt, l.Bon AS Bn, 0 AS RT, 0 AS BRT, "
               "'S' AS SaleType, m.Dat, l.InvNo AS Invno, m.SMID, m.SRID, c.AID, m.CID, "
               "s.cmp "
               "FROM Invoice l JOIN InvM m ON m.InvNo = l.InvNo LEFT JOIN Stock s ON s.Code = l.Code "
               "LEFT JOIN Customer c ON c.CID = m.CID "
               "UNION ALL "
               "SELECT l.Code, l.Name, s.TP, 0, 0, %1, l.Bon, 'R', r.Dat, l.InvNo, r.SMID, r.SRID, "
               "c.AID, r.CID, s.cmp "
               "FROM InvoiceR l JOIN InvR r ON r.InvNo = l.InvNo "
               "LEFT JOIN Stock s ON s.Code = l.Code LEFT JOIN Customer c ON c.CID = r.CID")
        .arg(inPacks(QStringLiteral("l.Qty"), QStringLiteral("l.Unt"), QStringLiteral("s.Pack")));
}

// Renames QSRSM's columns to the names used by the reports; it adds no rows and filters none.
QString qSandRSummary() {
    return QStringLiteral("SELECT Code, Name, TP, Qt AS Qty, Bn AS Bon, RT AS Ret, BRT AS BRet, "
                          "Dat AS dat, Invno, AID, cmp, CID, SMID, SRID, SaleType FROM QSRSM");
}

// One row per stock movement, each quantity in its own column; the columns and signs
// are those of the stock recount (UpdateQty).
QString qStockTransaction() {
    // sold and bought differ only in the spelling of the unit column, Unt for sale lines and UNT
    // for purchase lines.
    const QString pack = QStringLiteral("s.Pack");
    const QString sold = inPacks(QStringLiteral("l.Qty"), QStringLiteral("l.Unt"), pack);
    const QString bought = inPacks(QStringLiteral("l.Qty"), QStringLiteral("l.UNT"), pack);
    const QStringList columns{QStringLiteral("PQ"),  QStringLiteral("PB"),  QStringLiteral("SQ"),
                              QStringLiteral("SB"),  QStringLiteral("RQ"),  QStringLiteral("RB"),
                              QStringLiteral("PRt"), QStringLiteral("PRB"), QStringLiteral("TRI"),
                              QStringLiteral("TRIB"), QStringLiteral("TRO"), QStringLiteral("TROB")};
    // One movement source: the FROM clause with its header join, the date expression, and the
    // quantity expression for that source's column.
    struct Source {
        QString from;
        QString date;
        QString qty;
    };
    // The order of sources matches the column pairs. Purchase returns and transfers take their raw
    // Qty, not turned into packs. Transfers have no header, so their date is the line's own.
    const std::vector<Source> sources{
        {QStringLiteral("Purchase l JOIN PurchM m ON m.CRD = l.CRD"), QStringLiteral("m.Dat"), bought},
        {QStringLiteral("Invoice l JOIN InvM m ON m.InvNo = l.InvNo"), QStringLiteral("m.Dat"), sold},
        {QStringLiteral("InvoiceR l JOIN InvR m ON m.InvNo = l.InvNo"), QStringLiteral("m.Dat"), sold},
        {QStringLiteral("PReturn l JOIN PRetM m ON m.CRD = l.CRD"), QStringLiteral("m.Dat"),
         QStringLiteral("COALESCE(l.Qty,0)")},
        {QStringLiteral("TransIn l"), QStringLiteral("l.Dat"), QStringLiteral("COALESCE(l.Qty,0)")},
        {QStringLiteral("TransOut l"), QStringLiteral("l.Dat"), QStringLiteral("COALESCE(l.Qty,0)")},
    };
    // Source i puts its quantity in column 2i and its bonus in column 2i+1; every other column is
    // 0. For example, i = 2 (InvoiceR) fills RQ and RB.
    QStringList selects;
    for (size_t i = 0; i < sources.size(); ++i) {
        QStringList values;
        for (int c = 0; c < columns.size(); ++c) {
            QString v = QStringLiteral("0");
            if (c == int(2 * i))
                v = sources[i].qty;
            else if (c == int(2 * i + 1))
                v = QStringLiteral("COALESCE(l.Bon,0)");
            // Name every column in the first select; the union takes its names from there.
            values << (i == 0 ? QStringLiteral("%1 AS %2").arg(v, columns[c]) : v);
        }
        // Every branch selects Code, dat and the twelve values in the same order, which UNION ALL
        // needs to line them up.
        selects << QStringLiteral("SELECT l.Code, %1 AS dat, %2 FROM %3 LEFT JOIN Stock s ON "
                                  "s.Code = l.Code")
                       .arg(sources[i].date, values.join(QStringLiteral(", ")), sources[i].from);
    }
    return selects.join(QStringLiteral(" UNION ALL "));
}

// Starts from Stock, so every item appears, and one with no sales shows 0 through COALESCE.
// NetSale sums packs over SaleAndReturn, where returns are negative. ClVal is closing quantity
// times TP: for example, 10 × 25 = 250.
QString companySale() {
    return QStringLiteral(
               "SELECT s.cmp, co.Name AS CompName, s.Grp, s.Code, s.Name, "
               "COALESCE(t.NetSale,0) AS NetSale, COALESCE(t.Net,0) AS Net, s.Qty AS Closing, "
               "s.Qty * s.TP AS ClVal "
               "FROM Stock s LEFT JOIN Company co ON co.ID = s.cmp "
               "LEFT JOIN (SELECT Code, SUM(%1) AS NetSale, SUM(Net) AS Net FROM SaleAndReturn "
               "GROUP BY Code) t ON t.Code = s.Code")
        .arg(inPacks(QStringLiteral("Qty"), QStringLiteral("UNT"), QStringLiteral("Pack")));
}

// A customer's balance is the per-CID sum of the movement expression from CustomerMovementSql over
// CustAcc rows.
QString qcBal() {
    return QStringLiteral("SELECT CID, SUM(%1) AS Bal FROM CustAcc GROUP BY CID")
        .arg(CustomerMovementSql());
}

// Names paired with their SQL. Views that select from other views are listed after them.
std::vector<ViewDef> buildViews() {
    return {
        {QStringLiteral("SaleAndReturn"), saleAndReturn()},
        {QStringLiteral("StockSale"), stockSale()},
        {QStringLiteral("StockPurchase"), stockPurchase()},
        {QStringLiteral("InvoiceDet"), invoiceDet()},
        {QStringLiteral("Invlog"), invlog()},
        {QStringLiteral("QInvSaleRetSum"), qInvSaleRetSum()},
        {QStringLiteral("QStaff"), qStaff()},
        {QStringLiteral("QSRSM"), qSRSM()},
        {QStringLiteral("QSandRSummary"), qSandRSummary()},
        {QStringLiteral("QStockTransaction"), qStockTransaction()},
        {QStringLiteral("CompanySale"), companySale()},
        {QStringLiteral("QcBal"), qcBal()},
    };
}

} // namespace

// Expects the header to be aliased m, as in the views.
QString InvoiceDiscountSql() { return QLatin1String(kDiscountAmount); }

// The function-local static is built on the first call, and C++ makes that start-up happen once
// even with concurrent callers. Later calls return the same list, which lives until the program
// ends.
const std::vector<ViewDef>& SchemaViews() {
    static const std::vector<ViewDef> views = buildViews();
    return views;
}

} // namespace quilla::data
