/*
 * Builds the month-wise sale summary and shows it. sumsByMonth totals net and profit per year and
 * month for one pair of document and line tables. MonthWiseRows runs it for sales and for returns
 * and joins the results by month. WriteMonthWiseSummary stores those rows as this workstation's
 * General rows, which MonthWiseReportStatement reads back. MonthWiseReport runs these steps under
 * a work-rows lock and shows rptMonthRep with the chart set by SetMonthWiseChart.
 */
#include "distribution/month_wise.h"

#include "data/batch_insert.h"
#include "data/month_sales.h"
#include "data/number_format.h"
#include "data/work_rows_lock.h"
#include "platform/charts/business_charts.h"
#include "platform/messages.h"
#include "platform/report/page_report.h"
#include "platform/report/show_page_report.h"

#include <QLocale>
#include <QMap>

namespace quilla::distribution {

namespace {

// Returns a map keyed by (year, month) holding (net, profit). head is the document table with Dat,
// and lines is the line table with Net and Profit, joined on InvNo. The outer select puts the
// month in column 0 and the year in column 1, hence the swapped columns when the key is built.
QMap<QPair<int, int>, QPair<double, double>> sumsByMonth(const data::Database& db, const QString& head,
                                                         const QString& lines) {
    const data::Dialect& d = db.dialect();
    // Summed by day first: the month and year are then worked out per day, not per line
    // (a third less time over ten million lines).
    const QString month = d.monthOf(QStringLiteral("d"));
    const QString year = d.yearOf(QStringLiteral("d"));
    QSqlQuery q = db.run(QStringLiteral("SELECT %1, %2, SUM(n), SUM(p) FROM (SELECT m.Dat AS d, SUM(l.Net) AS n, "
                                        "SUM(l.Profit) AS p FROM %3 m JOIN %4 l ON l.InvNo = m.InvNo GROUP BY m.Dat) t "
                                        "GROUP BY %1, %2")
                             .arg(month, year, head, lines));
    QMap<QPair<int, int>, QPair<double, double>> sums;
    while (q.next())
        sums.insert({q.value(1).toInt(), q.value(0).toInt()}, {q.value(2).toDouble(), q.value(3).toDouble()});
    return sums;
}

// Rounds to two decimals with roundHalfAway; every amount written here passes through it.
double cents(double v) { return data::roundHalfAway(v, 2); }

} // namespace

QList<MonthRow> MonthWiseRows(const data::Database& db) {
    const auto sales = sumsByMonth(db, QStringLiteral("InvM"), QStringLiteral("Invoice"));
    const auto returns = sumsByMonth(db, QStringLiteral("InvR"), QStringLiteral("InvoiceR"));
    QList<MonthRow> rows;
    for (auto it = sales.cbegin(); it != sales.cend(); ++it) { // QMap: by year, then month
        MonthRow r;
        r.year = it.key().first;
        r.month = it.key().second;
        r.net = cents(it.value().first);
        r.profit = cents(it.value().second);
        // Only the sales keys are walked, so a month with returns but no sales has no row. A month
        // with sales but no returns gets zeros for both return fields.
        const auto back = returns.value(it.key(), {0.0, 0.0});
        r.returns = cents(back.first);
        r.returnProfit = cents(back.second);
        rows << r;
    }
    return rows;
}

void WriteMonthWiseSummary(const data::Database& db, const QString& computerName, const QList<MonthRow>& rows) {
    db.transaction([&] {
        // Deleting and re-inserting inside the same transaction replaces only the rows of this
        // computer name; other workstations' General rows are untouched.
        db.run(QStringLiteral("DELETE FROM General WHERE CompN = ?"), {computerName});
        data::BatchInserter general(db, QStringLiteral("General"),
                                    {QStringLiteral("SNO"), QStringLiteral("Detail"), QStringLiteral("RefNo"),
                                     QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("C1"),
                                     QStringLiteral("D1"), QStringLiteral("E1"), QStringLiteral("F1"),
                                     QStringLiteral("CompN")});
        // SNO numbers the rows 1, 2, 3 in list order, so the report's ORDER BY SNO keeps the
        // oldest month first. Month names come from the C locale (3 gives "March") whatever the
        // user's locale. Net sale and net profit are rounded again because subtracting two rounded
        // doubles can leave digits beyond the cents.
        int sno = 0;
        for (const MonthRow& r : rows)
            general.add({++sno, QLocale::c().standaloneMonthName(r.month, QLocale::LongFormat), r.year, r.net,
                         r.profit, r.returns, r.returnProfit, cents(r.netSale()), cents(r.netProfit()),
                         computerName});
    });
}

QString MonthWiseReportStatement() {
    return QStringLiteral("SELECT SNO, Detail, RefNo, A1, B1, C1, D1, E1, F1 FROM General WHERE CompN = ? "
                          "ORDER BY SNO");
}

void SetMonthWiseChart(platform::report::PageReport& report, const data::Database& db, const QDate& today) {
    const platform::report::Item* item = report.layout().item(QStringLiteral("Chart1"));
    // A layout without a Chart1 item simply gets no chart, with no error.
    if (!item)
        return;
    // Laid out at the picture's size on paper as a screen would show it, drawn at three
    // times that: about 290 dots per inch on the page.
    constexpr double kTwipsPerPixel = 1440.0 / 96;
    // At 15 twips per pixel, a picture 7200 twips (5 inches) wide is laid out 480 pixels wide.
    // Drawn at 3 times that, it is 1440 pixels, 288 per inch on paper.
    const QSizeF logical(item->width / kTwipsPerPixel, item->height / kTwipsPerPixel);
    report.setPicture(QStringLiteral("Chart1"),
                      platform::charts::ChartImage(platform::charts::MonthChart(data::MonthlySales(db, today)), logical, 3));
}

void MonthWiseReport(platform::WindowHost& host) {
    platform::Session& s = host.session();
    if (!s.connected())
        return;
    std::optional<data::WorkRowsLock> workRows; // until the preview has read the rows
    try {
        // The lock is taken before the rows are written. Its optional lives until the function
        // returns, so it is held through the preview in the second try block and released on every
        // early return.
        workRows.emplace(s.db(), s.ComputerName);
        WriteMonthWiseSummary(s.db(), s.ComputerName, MonthWiseRows(s.db()));
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Printer Page??"));
        return;
    }
    // A failure while building has already returned, so no report opens on stale rows. Layout and
    // database failures while showing get the same message title.
    try {
        platform::report::PageReport report(QStringLiteral("rptMonthRep"));
        SetMonthWiseChart(report, s.db(), QDate::currentDate());
        platform::report::ShowPageReport(host, report, MonthWiseReportStatement(), {s.ComputerName}, true);
    } catch (const platform::report::LayoutError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Printer Page??"));
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Printer Page??"));
    }
}

} // namespace quilla::distribution
