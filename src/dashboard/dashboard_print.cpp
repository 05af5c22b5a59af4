/*
 * Paints the dashboard onto any paged device (a PDF writer or a printer) as two A4 pages, and
 * turns the same figures into rows for a workbook. PaintDashboard sets the page layout and owns
 * the painter, and paintPages lays out each page through a PageWriter. PageWriter keeps a vertical
 * cursor in device pixels: every line, paragraph, chart and skip draws at the cursor and moves it
 * down, so the order of the calls is the order on the page. The two tiles and the footer move or
 * ignore the cursor so they can sit beside each other or at the page's bottom. WriteDashboardPdf
 * and PrintDashboard only wrap PaintDashboard for their devices.
 */
#include "dashboard/dashboard_print.h"

#include "platform/charts/business_charts.h"
#include "platform/formatting.h"
#include "platform/report/report_output.h"

#include <QChart>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace quilla::dashboard {

using namespace platform::charts;

namespace {

constexpr double kMarginMm = 12;
// A chart is laid out at the size it would have on a 96 dpi screen and then scaled onto the
// device, so its fonts and spacing do not shrink at high resolutions. For example, 2000 px at 600
// dpi is laid out as 2000 / 600 × 96 = 320 logical pixels.
constexpr double kScreenDpi = 96; // charts are laid out as they would be on a screen

QString money(double v) { return platform::FormatAmount(v); }
QString whole(int v) { return platform::FormatValue(v, QStringLiteral("#,##0")); }

QFont font(double points, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Draws on one page in device pixels, top to bottom; fonts are in points, so they come
// out the same size on any resolution.
class PageWriter {
public:
    // Every position is taken relative to area, and the cursor starts at its top edge. A new page
    // therefore needs a new writer (or a moveTo) to start again from the top.
    PageWriter(QPainter& painter, const QRectF& area, double dpi) : p_(painter), area_(area), dpi_(dpi) {
        y_ = area.top();
    }

    // Millimetres to device pixels: at 300 dpi, 10 mm is 10 × 300 / 25.4 ≈ 118 px.
    double mm(double v) const { return v * dpi_ / 25.4; }
    double width() const { return area_.width(); }
    double y() const { return y_; }
    void skip(double millimetres) { y_ += mm(millimetres); }

    void moveTo(double y) { y_ = y; }

    // A line of text in the page's width (or a part of it), shortened to fit it; with
    // advance false the next line goes beside it.
    void line(const QString& text, const QFont& f, Qt::Alignment align = Qt::AlignLeft, double left = 0,
              double w = -1, bool advance = true) {
        // The metrics are taken for the painter's device, so the line height and the elision match
        // the device's resolution rather than the screen's.
        p_.setFont(f);
        const QFontMetricsF m(f, p_.device());
        // A negative w means the rest of the width from left onward. The text is cut with an
        // ellipsis to that box, so it never runs into a neighbour drawn beside it.
        const double box = w < 0 ? area_.width() - left : w;
        const QRectF r(area_.left() + left, y_, box, m.height());
        p_.drawText(r, int(align | Qt::AlignVCenter), m.elidedText(text, Qt::ElideRight, box));
        if (advance)
            y_ += m.height();
    }

    // Text broken into lines at words, as tall as it needs.
    void paragraph(const QString& text, const QFont& f, double left = 0, double w = -1) {
        p_.setFont(f);
        const QFontMetricsF m(f, p_.device());
        const double box = w < 0 ? area_.width() - left : w;
        // Measures the wrapped text in a box of the real width and a practically unlimited height,
        // so the returned height is exactly what the words need. The cursor then moves down by
        // that height.
        const QRectF need = m.boundingRect(QRectF(0, 0, box, 1e6), Qt::TextWordWrap, text);
        p_.drawText(QRectF(area_.left() + left, y_, box, need.height()), Qt::TextWordWrap | Qt::AlignLeft, text);
        y_ += need.height();
    }

    void rule() {
        QPen pen(Qt::black);
        // The line is 0.25 mm thick whatever the resolution.
        pen.setWidthF(mm(0.25));
        p_.setPen(pen);
        p_.drawLine(QPointF(area_.left(), y_), QPointF(area_.right(), y_));
        // Puts back a plain black pen so that text drawn afterwards does not inherit the thick
        // pen.
        p_.setPen(Qt::black);
    }

    // A chart heightMm tall across the page, laid out at the size it has on paper.
    void chart(QChart* c, double heightMm) {
        const QRectF target(area_.left(), y_, area_.width(), mm(heightMm));
        // The target is in device pixels, and the logical size is what the chart is laid out at
        // (see kScreenDpi).
        const QSizeF logical(target.width() / dpi_ * kScreenDpi, target.height() / dpi_ * kScreenDpi);
        PaintChart(p_, c, target, logical);
        y_ += target.height();
    }
    double logicalWidth() const { return area_.width() / dpi_ * kScreenDpi; }

    // Drawn against the bottom of the area without moving the cursor, so it can be drawn last. The
    // total number of pages comes from kPrintedPages, not from what was actually painted.
    void footer(int page) {
        p_.setFont(font(8));
        const QFontMetricsF m(p_.font(), p_.device());
        // Right-aligned in one line of the 8 pt font, flush with the paintable area's bottom edge.
        p_.drawText(QRectF(area_.left(), area_.bottom() - m.height(), area_.width(), m.height()),
                    int(Qt::AlignRight | Qt::AlignVCenter),
                    QStringLiteral("Page %1 of %2").arg(page).arg(kPrintedPages));
    }

    QPainter& painter() { return p_; }
    const QRectF& area() const { return area_; }

private:
    QPainter& p_;
    QRectF area_;
    double dpi_;
    double y_ = 0;
};

// shop.value(0) is empty for an empty list, so a shop without heading lines is fine. full adds the
// remaining heading lines, and the second page passes false to show only the first one.
void heading(PageWriter& w, const QStringList& shop, const DashboardFigures& f, const QString& title, bool full) {
    if (!shop.value(0).isEmpty())
        w.line(shop[0], font(14, true), Qt::AlignHCenter);
    if (full)
        for (int i = 1; i < shop.size(); ++i)
            if (!shop[i].isEmpty())
                w.line(shop[i], font(9), Qt::AlignHCenter);
    w.skip(2);
    const QString date = QStringLiteral("Date : ") + platform::FormatDate(f.today, QStringLiteral("dd-MMM-yyyy"));
    // The title and, beside it on the right, the date.
    w.line(date, font(9), Qt::AlignRight, w.width() * 0.7, w.width() * 0.3, false);
    // The title gets the left 70 % and moves the cursor down. The date line drawn just before it
    // did not advance, so both sit on the same line.
    w.line(title, font(12, true), Qt::AlignLeft, 0, w.width() * 0.7);
    w.skip(1.5);
    w.rule();
    w.skip(3);
}

// Draws at an absolute top and returns with the cursor at the tile's bottom. The frame is drawn
// last, from top down to wherever the caption ended, so the box's height follows the text. left
// and width are relative to the area, and the text is indented by a 3 mm pad on each side.
void tile(PageWriter& w, double left, double width, double top, const QString& title, const TileFigure& t,
          const QString& what, const QString& caption) {
    QPainter& p = w.painter();
    w.moveTo(top);
    const double pad = w.mm(3);
    w.skip(2);
    w.line(title, font(10, true), Qt::AlignLeft, left + pad, width - 2 * pad);
    w.skip(1);
    w.line(QStringLiteral("%1: %2").arg(what, whole(t.count)), font(11), Qt::AlignLeft, left + pad, width - 2 * pad);
    w.line(QStringLiteral("Value: %1").arg(money(t.value)), font(11, true), Qt::AlignLeft, left + pad,
           width - 2 * pad);
    w.skip(1);
    w.paragraph(caption, font(7.5), left + pad, width - 2 * pad);
    w.skip(2);
    QPen pen(QColor(0x80, 0x80, 0x80));
    pen.setWidthF(w.mm(0.3));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(w.area().left() + left, top, width, w.y() - top));
    p.setPen(Qt::black);
}

bool paintPages(QPainter& painter, QPagedPaintDevice& device, const DashboardFigures& f, const QStringList& shop) {
    // The vertical logical dpi is used for every conversion, in both directions.
    const double dpi = device.logicalDpiY();
    // The painter starts at the paintable area's corner, inside the margins.
    const QRectF area(QPointF(0, 0), QSizeF(device.pageLayout().paintRectPixels(int(dpi)).size()));

    // Here the cursor starts at the top of the area, which is also where a new page starts.
    PageWriter one(painter, area, dpi);
    heading(one, shop, f, QStringLiteral("SALES DASHBOARD"), true);
    // Two tiles share the width minus a 6 mm gap. On a 186 mm wide area, each tile is (186 − 6) /
    // 2 = 90 mm wide.
    const double top = one.y(), gap = one.mm(6), half = (one.width() - gap) / 2;
    tile(one, 0, half, top, QStringLiteral("Near-Expiry Batches"), f.nearExpiry, QStringLiteral("Batches"),
         NearExpiryCaption());
    // Saved because the second tile moves the cursor back to top. The chart then goes below
    // whichever tile is taller.
    const double leftBottom = one.y();
    tile(one, half + gap, half, top, QStringLiteral("Overdue Customer Balances"), f.overdue,
         QStringLiteral("Customers"), OverdueCaption());
    one.moveTo(std::max(leftBottom, one.y()));
    one.skip(5);
    one.paragraph(MonthsCaption(), font(8));
    one.skip(1);
    // The room left, in millimetres, minus 10 mm for the footer. If 150 mm remain, room is 140,
    // and the chart is min(170, 140) = 140 mm tall.
    const double room = (area.bottom() - one.y()) / one.mm(1) - 10; // the footer's line and a gap
    one.chart(MonthChart(f.months), std::min(170.0, room));
    one.footer(1);

    // If the device cannot start a second page, painting stops with false, and PaintDashboard
    // still ends the painter.
    if (!device.newPage())
        return false;
    PageWriter two(painter, area, dpi);
    heading(two, shop, f, QStringLiteral("SALES DASHBOARD: TOP 10 OF THE MONTH"), false);
    two.paragraph(TopCaption(f.today), font(8));
    two.skip(2);
    // The remaining height in millimetres, less 16 mm for the 6 mm gap between the charts and the
    // footer's room, is split between the two charts. With 250 mm left, each chart is (250 − 16) /
    // 2 = 117 mm tall.
    const double each = ((area.bottom() - two.y()) / two.mm(1) - 16) / 2;
    // The chart gives its category axis about a third of its width; more runs off its edge.
    const int labelWidth = int(two.logicalWidth() * 0.36);
    two.chart(TopChart(QStringLiteral("Top 10 Areas"), f.topAreas, labelWidth), each);
    two.skip(6);
    two.chart(TopChart(QStringLiteral("Top 10 Items"), f.topItems, labelWidth), each);
    two.footer(2);
    return true;
}

} // namespace

bool PaintDashboard(QPagedPaintDevice& device, const DashboardFigures& f, const QStringList& shop) {
    // The layout has to be set before the painter begins, so that the first page already has A4
    // and the 12 mm margins.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The painter is ended even when the pages failed. The result is true only if painting and
    // ending both succeeded.
    const bool painted = paintPages(painter, device, f, shop);
    return painter.end() && painted;
}

bool WriteDashboardPdf(const QString& path, const DashboardFigures& f, const QStringList& shop, QString* error) {
    // The figures and the heading are captured by reference. The writer only lives for the
    // duration of the call, and the lambda's result is PaintDashboard's.
    return platform::report::WritePdfFile(path, QStringLiteral("Sales Dashboard"),
                                          [&](QPdfWriter& writer) { return PaintDashboard(writer, f, shop); }, error);
}

bool PrintDashboard(QPrinter& printer, const DashboardFigures& f, const QStringList& shop, QString* error) {
    printer.setDocName(QStringLiteral("Sales Dashboard"));
    // error is written only on failure, with the printer's name in the message, so the caller must
    // pass a valid pointer.
    if (PaintDashboard(printer, f, shop))
        return true;
    *error = QStringLiteral("Printing on %1 failed.").arg(printer.printerName());
    return false;
}

QStringList DashboardColumns() {
    return {QStringLiteral("Figure"), QStringLiteral("Name"), QStringLiteral("Count"), QStringLiteral("Value"),
            QStringLiteral("Net Profit")};
}

// Rows come in a fixed order: every month, then every ranked area, then every ranked item, then
// the two tiles. Count is filled only for the tiles, and Net Profit only for the months. Amounts
// use a plain two-decimal format without grouping, unlike the screen's money format, so a
// spreadsheet reads them as numbers.
QList<QStringList> DashboardRows(const DashboardFigures& f) {
    const auto amount = [](double v) { return platform::FormatValue(v, QStringLiteral("0.00")); };
    QList<QStringList> rows;
    for (const MonthFigure& m : f.months)
        rows << QStringList{QStringLiteral("Month"), MonthLabel(m.month), QString(), amount(m.sale), amount(m.netProfit)};
    for (int i = 0; i < f.topAreas.size(); ++i)
        rows << QStringList{QStringLiteral("Top area %1").arg(i + 1), f.topAreas[i].name, QString(),
                            amount(f.topAreas[i].value), QString()};
    for (int i = 0; i < f.topItems.size(); ++i)
        rows << QStringList{QStringLiteral("Top item %1").arg(i + 1), f.topItems[i].name, QString(),
                            amount(f.topItems[i].value), QString()};
    rows << QStringList{QStringLiteral("Near-expiry batches"), QString(), QString::number(f.nearExpiry.count),
                        amount(f.nearExpiry.value), QString()};
    rows << QStringList{QStringLiteral("Overdue customer balances"), QString(), QString::number(f.overdue.count),
                        amount(f.overdue.value), QString()};
    return rows;
}

} // namespace quilla::dashboard
