/*
 * Builds the near-expiry query, its window caption and the prepared page report that brings them
 * together with the batch totals. The held-quantity expression and the FROM/WHERE text come from
 * the data layer. Two dates are bound to the query: today and today plus the chosen window.
 */
#include "reports/near_expiry.h"

#include "platform/formatting.h"

namespace quilla::reports {

using platform::report::PageReport;


// %1 appears twice, so the same held-quantity expression feeds both Qty and Value; %2 is the FROM
// clause. The bound values, in order, are today and today plus days. For example, 15-Jun-2026 with
// 90 days gives 13-Sep-2026.
Statement NearExpiryStatement(const QDate& today, int days) {
    return {QStringLiteral("SELECT b.Code AS \"Code\", s.Name AS \"Name\", c.Name AS \"Company\", b.Batch AS \"Batch\", "
                           "b.ExpDate AS \"Expiry\", %1 AS \"Qty\", COALESCE(s.TP, 0) AS \"TP\", "
                           "%1 * COALESCE(s.TP, 0) AS \"Value\"%2 ORDER BY b.ExpDate, s.Name, b.Batch")
                .arg(data::NearExpiryHeldSql(), data::NearExpiryFromSql()),
            {today, today.addDays(days)}};
}

QString NearExpiryWindowText(const QDate& today, int days) {
    const QString pattern = QStringLiteral("dd-MMM-yyyy");
    return QStringLiteral("Batches expiring from %1 to %2 (%3 days), items in stock")
        .arg(platform::FormatDate(today, pattern), platform::FormatDate(today.addDays(days), pattern))
        .arg(days);
}

// The report's rows come from the statement's SQL and values. The footer's batch count and value
// come from a separate NearExpiryFigures call.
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
