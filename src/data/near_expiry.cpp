/*
 * Counts and values the batches near expiry with one aggregate over a FROM clause that the batch
 * list shares. Each batch holds its registered packs, capped by what is left of the item's stock
 * after all of its earlier-expiring batches.
 */
#include "data/near_expiry.h"

namespace quilla::data {

// For stock 10 and two batches of 6 packs each, the first holds 6 and the second min(6, 10 - 6) =
// 4.
QString NearExpiryHeldSql() {
    // b.Before: the packs of the item's batches that expire before this one.
    return QStringLiteral("(CASE WHEN COALESCE(b.Qty, 0) < s.Qty - b.Before THEN COALESCE(b.Qty, 0) "
                          "ELSE s.Qty - b.Before END)");
}

QString NearExpiryFromSql() {
    // The window ends at 1 PRECEDING, so a batch's own packs stay out of its Before; batches with
    // the same ExpDate are ordered by SNO, then Batch.
    return QStringLiteral(
        " FROM (SELECT x.*, COALESCE(SUM(COALESCE(x.Qty, 0)) OVER (PARTITION BY x.Code ORDER BY x.ExpDate, "
        "x.SNO, x.Batch ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS Before "
        "FROM BatchExpiry x) b JOIN Stock s ON s.Code = b.Code LEFT JOIN Company c ON c.ID = s.cmp "
        "WHERE b.ExpDate >= ? AND b.ExpDate <= ? AND s.Qty > 0 AND s.Qty - b.Before > 0 "
        "AND COALESCE(b.Qty, 0) > 0");
}

NearExpiryTotals NearExpiryFigures(const Database& db, const QDate& today, int days) {
    NearExpiryTotals t;
    QSqlQuery q = db.run(QStringLiteral("SELECT count(*), SUM(%1 * COALESCE(s.TP, 0))%2")
                             .arg(NearExpiryHeldSql(), NearExpiryFromSql()),
                         {today, today.addDays(days)});
    if (q.next()) {
        t.batches = q.value(0).toInt();
        t.value = q.value(1).toDouble();
    }
    return t;
}

} // namespace quilla::data
