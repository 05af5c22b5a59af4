#include "reports/near_expiry.h"

#include "platform/formatting.h"

namespace quilla::reports {

using platform::report::PageReport;

namespace {

// The packs of the batch that can still be on the shelves. The register keeps what each
// batch came with; the stock is filled from the earliest-expiring batch on (b.Before:
// the packs of the item's batches that expire before this one), so the batches of an
// item together never hold more than its stock.
const char* kHeld = "(CASE WHEN COALESCE(b.Qty, 0) < s.Qty - b.Before THEN COALESCE(b.Qty, 0) ELSE s.Qty - b.Before END)";

const char* kFrom = " FROM (SELECT x.*, COALESCE(SUM(COALESCE(x.Qty, 0)) OVER (PARTITION BY x.Code ORDER BY x.ExpDate, "
                    "x.SNO, x.Batch ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS Before "
                    "FROM BatchExpiry x) b JOIN Stock s ON s.Code = b.Code LEFT JOIN Company c ON c.ID = s.cmp "
                    "WHERE b.ExpDate >= ? AND b.ExpDate <= ? AND s.Qty > 0 AND s.Qty - b.Before > 0 "
                    "AND COALESCE(b.Qty, 0) > 0";

} // namespace

Statement NearExpiryStatement(const QDate& today, int days) {
    return {QStringLiteral("SELECT b.Code AS \"Code\", s.Name AS \"Name\", c.Name AS \"Company\", b.Batch AS \"Batch\", "
                           "b.ExpDate AS \"Expiry\", %1 AS \"Qty\", COALESCE(s.TP, 0) AS \"TP\", "
                           "%1 * COALESCE(s.TP, 0) AS \"Value\"%2 ORDER BY b.ExpDate, s.Name, b.Batch")
                .arg(QLatin1String(kHeld), QLatin1String(kFrom)),
            {today, today.addDays(days)}};
}

NearExpiryTotals NearExpiryFigures(const data::Database& db, const QDate& today, int days) {
    NearExpiryTotals t;
    QSqlQuery q = db.run(QStringLiteral("SELECT count(*), SUM(%1 * COALESCE(s.TP, 0))%2")
                             .arg(QLatin1String(kHeld), QLatin1String(kFrom)),
                         {today, today.addDays(days)});
    if (q.next()) {
        t.batches = q.value(0).toInt();
        t.value = q.value(1).toDouble();
    }
    return t;
}

QString NearExpiryWindowText(const QDate& today, int days) {
    const QString pattern = QStringLiteral("dd-MMM-yyyy");
    return QStringLiteral("Batches expiring from %1 to %2 (%3 days), items in stock")
        .arg(platform::FormatDate(today, pattern), platform::FormatDate(today.addDays(days), pattern))
        .arg(days);
}

PreparedReport NearExpiryReport(const data::Database& db, const QDate& today, int days) {
    const Statement st = NearExpiryStatement(today, days);
    PreparedReport out{std::make_unique<PageReport>(QStringLiteral("rptNearExpiry")), st.sql, st.values};
    out.report->setCaption(QStringLiteral("LbWindow"), NearExpiryWindowText(today, days));
    const NearExpiryTotals t = NearExpiryFigures(db, today, days);
    out.report->setCaption(QStringLiteral("LbBatches"), QStringLiteral("%1 batches").arg(t.batches));
    out.report->setCaption(QStringLiteral("SumValue"), platform::FormatValue(t.value, QStringLiteral("0.00")));
    return out;
}

} // namespace quilla::reports
