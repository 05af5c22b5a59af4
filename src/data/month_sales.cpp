#include "data/month_sales.h"

#include "data/schema.h"

#include <QMap>

namespace quilla::data {

namespace {

QDate firstOfMonth(const QDate& d) { return QDate(d.year(), d.month(), 1); }

} // namespace

QDate FirstMonthShown(const QDate& today) { return firstOfMonth(today).addMonths(-(kMonthsShown - 1)); }

QDate EndOfMonthsShown(const QDate& today) { return firstOfMonth(today).addMonths(1); }

QList<MonthFigure> MonthlySales(const Database& db, const QDate& today) {
    const Dialect& d = db.dialect();
    const QDate from = FirstMonthShown(today), to = EndOfMonthsShown(today);
    // The figures of QInvSaleRetSum (returns negative, the profit after the invoice
    // discount) summed by day first and then by month: each day's lines are found through
    // the document dates, and the month is worked out for some 400 days rather than for
    // every line. A per-document subquery here ran twice per invoice.
    const QString inPeriod = QStringLiteral("h.Dat >= ? AND h.Dat < ?");
    const QString sql =
        QStringLiteral("SELECT %1 AS y, %2 AS m, SUM(sale), SUM(profit) FROM ("
                       "SELECT h.Dat AS d, SUM(l.Net) AS sale, SUM(l.Profit) AS profit FROM InvM h "
                       "JOIN Invoice l ON l.InvNo = h.InvNo WHERE %3 GROUP BY h.Dat "
                       "UNION ALL SELECT m.Dat, NULL, -SUM(%4) FROM InvM m WHERE m.Dat >= ? AND m.Dat < ? GROUP BY m.Dat "
                       "UNION ALL SELECT h.Dat, -SUM(l.Net), -SUM(l.Profit) FROM InvR h "
                       "JOIN InvoiceR l ON l.InvNo = h.InvNo WHERE %3 GROUP BY h.Dat) t GROUP BY 1, 2")
            .arg(d.yearOf(QStringLiteral("d")), d.monthOf(QStringLiteral("d")), inPeriod,
                 InvoiceDiscountSql());
    QSqlQuery q = db.run(sql, {from, to, from, to, from, to});
    QMap<QDate, MonthFigure> found;
    while (q.next()) {
        const QDate month(q.value(0).toInt(), q.value(1).toInt(), 1);
        found.insert(month, MonthFigure{month, q.value(2).toDouble(), q.value(3).toDouble()});
    }
    QList<MonthFigure> months;
    for (QDate m = from; m < to; m = m.addMonths(1))
        months << found.value(m, MonthFigure{m, 0, 0});
    return months;
}

} // namespace quilla::data
