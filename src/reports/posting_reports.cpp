#include "reports/posting_reports.h"

#include "platform/formatting.h"
#include "reports/report_texts.h"

namespace quilla::reports {

distribution::PreparedReport PostingReport(qint64 from, qint64 to, const QDate& today) {
    const QString sql = QStringLiteral(
        "SELECT i.InvNo AS \"Invno\", i.Code AS \"Code\", i.Name AS \"Name\", i.Qty AS \"Qty\", "
        "COALESCE(r.QR, 0) AS \"QR\", COALESCE(i.Qty, 0) - COALESCE(r.QR, 0) AS \"NQS\", s.Qty AS \"CQty\", "
        "COALESCE(i.STP, 0) * (COALESCE(i.Qty, 0) - COALESCE(r.QR, 0)) AS \"NetAmt\" "
        "FROM Invoice i "
        "LEFT JOIN (SELECT Code, SUM(Qty) AS QR FROM InvoiceR GROUP BY Code) r ON r.Code = i.Code "
        "LEFT JOIN (SELECT Code, MAX(Qty) AS Qty FROM Stock GROUP BY Code) s ON s.Code = i.Code "
        "WHERE i.InvNo >= ? AND i.InvNo <= ? ORDER BY i.InvNo, i.SNO");
    distribution::PreparedReport out{std::make_unique<platform::report::PageReport>(QStringLiteral("postingReturn")),
                                     sql, {from, to}};
    out.report->setCaption(QStringLiteral("Label1"), QStringLiteral("From Inv # %1  To:%2").arg(from).arg(to));
    out.report->setCaption(QStringLiteral("LbToday"), LongDate(today));
    return out;
}

distribution::PreparedReport PrsReport(qint64 from, qint64 to, const QDate& day, const QDate& today) {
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
    distribution::PreparedReport out{std::make_unique<platform::report::PageReport>(QStringLiteral("PRS")), sql,
                                     {from, to, day}};
    out.report->setCaption(QStringLiteral("Label1"), QStringLiteral("From Inv # %1  To : %2").arg(from).arg(to));
    out.report->setCaption(QStringLiteral("Label2"),
                           QStringLiteral("Date : ") + platform::FormatDate(day, QStringLiteral("dd-MMMM-yyyy")));
    out.report->setCaption(QStringLiteral("LbToday"), LongDate(today));
    return out;
}

} // namespace quilla::reports
