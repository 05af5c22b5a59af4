#include "reports/posting_reports.h"

#include "data/balances.h"
#include "data/stock_movements.h"
#include "platform/formatting.h"
#include "reports/report_texts.h"

namespace quilla::reports {

platform::report::PreparedReport PostingReport(qint64 from, qint64 to, const QDate& today) {
    // A return line is counted once, against the sale it most likely undoes: its
    // customer's latest invoice of the item dated on or before the return (by date, then
    // number), on that invoice's first line of the item. So a line's returned quantity is
    // what its own customer returned of the item on or after the invoice's date, and
    // another customer's returns never touch it. Quantities are packs, loose units as
    // fractions of the pack (the sale line's, the item's for a return).
    const QString sold = data::PacksSql(QStringLiteral("i.Qty"), QStringLiteral("i.Unt"), QStringLiteral("i.Pack"));
    const QString sql = QStringLiteral(
        "SELECT i.InvNo AS \"Invno\", i.Code AS \"Code\", i.Name AS \"Name\", %1 AS \"Qty\", "
        "COALESCE(r.QR, 0) AS \"QR\", %1 - COALESCE(r.QR, 0) AS \"NQS\", s.Qty AS \"CQty\", "
        "COALESCE(i.STP, 0) * (%1 - COALESCE(r.QR, 0)) AS \"NetAmt\" "
        "FROM Invoice i "
        "LEFT JOIN (SELECT rl.Target, rl.Code, SUM(rl.Packs) AS QR FROM ("
        "SELECT l.Code, %2 AS Packs, (SELECT m.InvNo FROM InvM m WHERE m.CID = h.CID AND m.Dat <= h.Dat "
        "AND EXISTS (SELECT 1 FROM Invoice x WHERE x.InvNo = m.InvNo AND x.Code = l.Code) "
        "ORDER BY m.Dat DESC, m.InvNo DESC LIMIT 1) AS Target "
        "FROM InvoiceR l JOIN InvR h ON h.InvNo = l.InvNo LEFT JOIN Stock st ON st.Code = l.Code "
        // A return dated before the range's first invoice cannot undo one of them: only the
        // rest look for their sale (each looks through its customer's invoices).
        "WHERE h.Dat >= (SELECT MIN(d.Dat) FROM InvM d WHERE d.InvNo >= ? AND d.InvNo <= ?)) rl "
        "WHERE rl.Target >= ? AND rl.Target <= ? GROUP BY rl.Target, rl.Code) r "
        "ON r.Target = i.InvNo AND r.Code = i.Code "
        "AND i.SNO = (SELECT MIN(y.SNO) FROM Invoice y WHERE y.InvNo = i.InvNo AND y.Code = i.Code) "
        "LEFT JOIN (SELECT Code, MAX(Qty) AS Qty FROM Stock GROUP BY Code) s ON s.Code = i.Code "
        "WHERE i.InvNo >= ? AND i.InvNo <= ? ORDER BY i.InvNo, i.SNO")
                            .arg(sold, data::PacksSql(QStringLiteral("l.Qty"), QStringLiteral("l.Unt"), QStringLiteral("st.Pack")));
    platform::report::PreparedReport out{std::make_unique<platform::report::PageReport>(QStringLiteral("postingReturn")),
                                     sql, {from, to, from, to, from, to}};
    out.report->setCaption(QStringLiteral("Label1"), QStringLiteral("From Inv # %1  To:%2").arg(from).arg(to));
    out.report->setCaption(QStringLiteral("LbToday"), LongDate(today));
    return out;
}

platform::report::PreparedReport PrsReport(const data::Database& db, qint64 from, qint64 to, const QDate& day,
                                       const QDate& today) {
    // The day's customers' ledgers brought up to date together.
    data::CustomerBalances(db, QStringLiteral("SELECT CID FROM InvM WHERE InvNo >= ? AND InvNo <= ? AND Dat = ?"),
                           {from, to, day});

    // The invoice's own bill row: its customer's lowest ledger row that refers to it and
    // is a bill, not a return that happens to carry the same number.
    const QString sql = QStringLiteral(
        "SELECT m.InvNo AS \"InvNo\", m.txt AS \"txt\", c.Address AS \"Address\", m.CID AS \"CID\", "
        "a.Balance - a.BillTot + a.Debit AS \"prevBal\", a.BillTot AS \"invtotal\", a.Debit AS \"Rec\", "
        "a.BillTot - a.Debit AS \"CBal\", a.Balance AS \"Balance\" "
        "FROM InvM m "
        "LEFT JOIN CustAcc a ON a.CID = m.CID AND a.SNO = (SELECT MIN(x.SNO) FROM CustAcc x WHERE x.RefNo = m.InvNo "
        "AND +x.CID = m.CID AND x.BillTot > 0 AND COALESCE(x.Loc, 0) <> 2) "
        "LEFT JOIN Customer c ON c.CID = m.CID "
        "WHERE m.InvNo >= ? AND m.InvNo <= ? AND m.Dat = ? ORDER BY m.InvNo");
    platform::report::PreparedReport out{std::make_unique<platform::report::PageReport>(QStringLiteral("PRS")), sql,
                                     {from, to, day}};
    out.report->setCaption(QStringLiteral("Label1"), QStringLiteral("From Inv # %1  To : %2").arg(from).arg(to));
    out.report->setCaption(QStringLiteral("Label2"),
                           QStringLiteral("Date : ") + platform::FormatDate(day, QStringLiteral("dd-MMMM-yyyy")));
    out.report->setCaption(QStringLiteral("LbToday"), LongDate(today));
    return out;
}

} // namespace quilla::reports
