#include "dashboard/dashboard_figures.h"

#include "data/near_expiry.h"
#include "data/period_lines.h"
#include "data/schema.h"
#include "platform/formatting.h"

#include <QMap>

namespace quilla::dashboard {

namespace {

QDate firstOfMonth(const QDate& d) { return QDate(d.year(), d.month(), 1); }

// A ranked list from a statement whose rows are (key, name, value).
QList<RankedFigure> ranked(const data::Database& db, const QString& sql, const QVariantList& values) {
    QList<RankedFigure> out;
    QSqlQuery q = db.run(sql, values);
    while (q.next())
        out << RankedFigure{q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble()};
    return out;
}

TileFigure tile(const data::Database& db, const QString& sql, const QVariantList& values) {
    QSqlQuery q = db.run(sql, values);
    TileFigure t;
    if (q.next()) {
        t.count = q.value(0).toInt();
        t.value = q.value(1).toDouble();
    }
    return t;
}

// The sale and return lines of a period with their document's area, returns negative:
// SaleAndReturn's rule, read from the document tables. Inside the compound view SQLite
// keeps its joins to Customer and Stock for every line; here the names are joined once
// per group. The period runs from its first day to the day before `end`; its values are
// appended to values.
QString documentLines(const QDate& from, const QDate& end, QVariantList& values) {
    const auto arm = [&](const char* head, const char* lines, const char* sign) {
        values << from << end;
        const QString range = data::PeriodLinesSql(QStringLiteral("l.InvNo"), QLatin1String(head), from,
                                                   end.addDays(-1), values);
        return QStringLiteral("SELECT h.TAr AS AID, l.Code, l.Name, %1l.Net AS Net FROM %2 h "
                              "JOIN %3 l ON l.InvNo = h.InvNo WHERE h.Dat >= ? AND h.Dat < ? AND %4")
            .arg(QLatin1String(sign), QLatin1String(head), QLatin1String(lines), range);
    };
    const QString sold = arm("InvM", "Invoice", "");
    return sold + QStringLiteral(" UNION ALL ") + arm("InvR", "InvoiceR", "-");
}

// This month's net sale by key, largest first: rows (key, name, value) of a statement
// over the month's lines (%1) that takes the count.
QList<RankedFigure> thisMonthsTop(const data::Database& db, const QDate& today, int count, const QString& sql) {
    const QDate from = firstOfMonth(today), to = from.addMonths(1);
    QVariantList values;
    const QString lines = documentLines(from, to, values);
    values << count;
    return ranked(db, sql.arg(lines), values);
}

} // namespace

QList<RankedFigure> TopAreas(const data::Database& db, const QDate& today, int count) {
    return thisMonthsTop(db, today, count,
                         QStringLiteral("SELECT t.AID, COALESCE(a.Name, ''), t.v FROM (SELECT AID, SUM(Net) AS v "
                                        "FROM (%1) x GROUP BY AID HAVING SUM(Net) > 0) t "
                                        "LEFT JOIN Area a ON a.AID = t.AID ORDER BY t.v DESC, t.AID LIMIT ?"));
}

QList<RankedFigure> TopItems(const data::Database& db, const QDate& today, int count) {
    // An item the stock list no longer has is named from its lines.
    return thisMonthsTop(db, today, count,
                         QStringLiteral("SELECT t.Code, COALESCE(s.Name, t.Name, ''), t.v FROM (SELECT Code, "
                                        "MAX(Name) AS Name, SUM(Net) AS v FROM (%1) x GROUP BY Code "
                                        "HAVING SUM(Net) > 0) t LEFT JOIN Stock s ON s.Code = t.Code "
                                        "ORDER BY t.v DESC, t.Code LIMIT ?"));
}

TileFigure NearExpiryBatches(const data::Database& db, const QDate& today, int days) {
    // The near-expiry window's own figures: the tile and the window never disagree.
    const data::NearExpiryTotals t = data::NearExpiryFigures(db, today, days);
    return {t.batches, t.value};
}

TileFigure OverdueBalances(const data::Database& db, const QDate& today, int days) {
    // Half a cent: a ledger settled to the cent can keep floating-point dust.
    return tile(db,
                QStringLiteral("SELECT COUNT(*), SUM(b.Bal) FROM QcBal b WHERE b.Bal > ? "
                               "AND NOT EXISTS (SELECT 1 FROM CustAcc p WHERE p.CID = b.CID "
                               "AND p.Debit > 0 AND p.Dat >= ?)"),
                {0.005, today.addDays(-days)});
}

DashboardFigures ComputeDashboard(const data::Database& db, const QDate& today,
                                  const std::function<void(int, int)>& progress) {
    const auto step = [&](int done) {
        if (progress)
            progress(done, kFigureSteps);
    };
    DashboardFigures f;
    f.today = today;
    step(0);
    f.months = MonthlySales(db, today);
    step(1);
    f.topAreas = TopAreas(db, today);
    step(2);
    f.topItems = TopItems(db, today);
    step(3);
    f.nearExpiry = NearExpiryBatches(db, today);
    step(4);
    f.overdue = OverdueBalances(db, today);
    step(5);
    return f;
}

QString MonthsCaption() {
    return QStringLiteral("Net sale (returns taken off) and net profit (after invoice discounts), "
                          "this month and the %1 before it")
        .arg(kMonthsShown - 1);
}

QString TopCaption(const QDate& today) {
    return QStringLiteral("Net sale value of %1, returns taken off")
        .arg(platform::FormatDate(today, QStringLiteral("MMMM yyyy")));
}

QString NearExpiryCaption() {
    return QStringLiteral("Batches expiring today to %1 days ahead, items in stock; value = the packs still in stock × trade price")
        .arg(kNearExpiryDays);
}

QString OverdueCaption() {
    return QStringLiteral("Customers with a balance above 0 and no payment in the last %1 days").arg(kOverdueDays);
}

} // namespace quilla::dashboard
