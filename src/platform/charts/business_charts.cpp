/*
 * Builds the dashboard's Qt charts and draws them onto a painter or into an image. MonthChart and
 * TopChart each start from newChart and fill their bars (and, for months, a profit line) while
 * tracking the lowest and highest value. They hand that range to valueAxis, which takes round tick
 * values from AxisTicks and labels each one through TickLabel. BarLabel fits a ranked bar's label
 * into a pixel width. The chart returned has no parent; PaintChart adds it to a scene that lives
 * only for that call, which deletes it, lays it out, then renders it, and ChartImage wraps that
 * into a white image at a scale.
 */
#include "platform/charts/business_charts.h"

#include "platform/formatting.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quilla::platform::charts {

namespace {

// Sale bars of both charts share this colour; the profit line uses the next one.
const QColor kSaleColour(0x2f, 0x6d, 0xb5);
const QColor kProfitColour(0xd9, 0x6b, 0x1c);

QFont labelFont() {
    QFont f;
    f.setPointSizeF(8);
    return f;
}

QFont titleFont() {
    QFont f;
    f.setPointSizeF(10);
    f.setBold(true);
    return f;
}

// Settings every chart shares: no animation, square corners, thin margins. The caller owns the
// chart until PaintChart or ChartImage takes it.
QChart* newChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setTitleFont(titleFont());
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

// A value axis whose every label is written by platform formatting.
QCategoryAxis* valueAxis(double low, double high, int maxTicks) {
    // AxisTicks returns at least one value, so first() and last() below are valid.
    const QList<double> ticks = AxisTicks(low, high, maxTicks);
    auto* axis = new QCategoryAxis;
    axis->setLabelsFont(labelFont());
    // Each label sits on its tick value rather than in the band between two ticks.
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(ticks.first());
    // The spacing of the first two ticks decides whether labels show cents; a single tick counts
    // as whole.
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
    for (double t : ticks)
        axis->append(TickLabel(t, step), t);
    axis->setRange(ticks.first(), ticks.last());
    return axis;
}

} // namespace

// A month's three-letter name and two-digit year, through the C-locale date formatting.
QString MonthLabel(const QDate& month) { return platform::FormatDate(month, QStringLiteral("MMM yy")); }

QString TickLabel(double value, double step) {
    // Ticks 1 or more apart print whole and grouped ("1,500"); closer ticks print two decimals, so
    // 0, 0.25, 0.5 read "0.00", "0.25", "0.50".
    return platform::FormatValue(value, step >= 1 ? QStringLiteral("#,##0") : QStringLiteral("#,##0.00"));
}

// Example: low -300, high 1234, maxTicks 6 gives raw 1534 / 5 = 306.8 and magnitude 100. The first
// multiplier reaching 306.8 is 5, so the step is 500. That gives ticks -500, 0, 500, 1000, 1500.
QList<double> AxisTicks(double low, double high, int maxTicks) {
    // The range is stretched to take in 0, so bars grow from zero and 0 is always a tick.
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    // An empty range (every value 0) becomes 0..1, which keeps log10 away from zero.
    if (high - low <= 0)
        high = low + 1;
    const int intervals = std::max(1, maxTicks - 1);
    const double raw = (high - low) / intervals;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude * 10;
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * magnitude >= raw) {
            step = m * magnitude;
            break;
        }
    // Whole steps from a multiple of the step at or below low to one at or above high.
    const double first = std::floor(low / step + 1e-9) * step;
    const double last = std::ceil(high / step - 1e-9) * step;
    QList<double> ticks;
    // Half a step of slack keeps rounding error in the sums from dropping the last tick.
    for (int i = 0; first + i * step <= last + step / 2; ++i)
        ticks << first + i * step;
    return ticks;
}

QString BarLabel(int rank, const QString& name, double value, const QFont& font, int width) {
    const QFontMetricsF metrics(font);
    const QString head = QStringLiteral("%1. ").arg(rank);
    const QString tail = QStringLiteral("  ") + platform::FormatAmount(value);
    // Room for the name is the width left after the rank and the amount. A negative room is
    // clamped to 0, which drops the name altogether but keeps rank and amount.
    const qreal room = width - metrics.horizontalAdvance(head) - metrics.horizontalAdvance(tail);
    // The name's whitespace is collapsed before it is shortened with a trailing "…".
    return head + metrics.elidedText(name.simplified(), Qt::ElideRight, std::max<qreal>(room, 0)) + tail;
}

QChart* MonthChart(const QList<MonthFigure>& months) {
    QChart* chart = newChart(QStringLiteral("Sale and Net Profit, last %1 months").arg(months.size()));
    auto* sale = new QBarSet(QStringLiteral("Net sale"));
    sale->setColor(kSaleColour);
    sale->setBorderColor(kSaleColour);
    auto* profit = new QLineSeries;
    profit->setName(QStringLiteral("Net profit"));
    QPen pen(kProfitColour);
    pen.setWidthF(2.5);
    profit->setPen(pen);
    profit->setPointsVisible(true);
    QStringList labels;
    // The range starts at 0 and widens with both the sales and the profits, so a loss month pushes
    // low below zero.
    double low = 0, high = 0;
    for (int i = 0; i < months.size(); ++i) {
        const MonthFigure& m = months[i];
        *sale << m.sale;
        // Profit point i sits at x = i, the position of the i-th month's bar on the category axis.
        profit->append(i, m.netProfit);
        labels << MonthLabel(m.month);
        low = std::min({low, m.sale, m.netProfit});
        high = std::max({high, m.sale, m.netProfit});
    }
    auto* bars = new QBarSeries;
    bars->append(sale);
    bars->setBarWidth(0.7);
    chart->addSeries(bars);
    chart->addSeries(profit);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    x->setLabelsFont(labelFont());
    // Slanted, a month's label needs no more width than its bar has, however narrow: the
    // axis need not shorten it.
    x->setLabelsAngle(-45);
    x->setTruncateLabels(false);
    chart->addAxis(x, Qt::AlignBottom);
    QCategoryAxis* y = valueAxis(low, high, 6);
    chart->addAxis(y, Qt::AlignLeft);
    // Both series share both axes, so the line and the bars use one scale.
    for (QAbstractSeries* s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->legend()->setFont(labelFont());
    return chart;
}

QChart* TopChart(const QString& title, const QList<RankedFigure>& figures, int labelWidth) {
    // With no figures the chart keeps only its title, marked as having no sales, and gets no
    // series or axes.
    QChart* chart = newChart(figures.isEmpty() ? title + QStringLiteral(": no sales yet") : title);
    chart->legend()->hide();
    if (figures.isEmpty())
        return chart;
    auto* set = new QBarSet(title);
    set->setColor(kSaleColour);
    set->setBorderColor(kSaleColour);
    QStringList labels;
    double high = 0;
    // The axis lists its categories from the bottom up: the largest goes last, on top.
    for (int i = int(figures.size()) - 1; i >= 0; --i) {
        *set << figures[i].value;
        labels << BarLabel(i + 1, figures[i].name, figures[i].value, labelFont(), labelWidth);
        high = std::max(high, figures[i].value);
    }
    auto* bars = new QHorizontalBarSeries;
    bars->append(set);
    bars->setBarWidth(0.7);
    chart->addSeries(bars);
    auto* names = new QBarCategoryAxis;
    names->append(labels);
    names->setLabelsFont(labelFont());
    names->setGridLineVisible(false);
    // The labels are made to fit labelWidth, names shortened and numbers whole: the axis
    // must not shorten them again (to "…").
    names->setTruncateLabels(false);
    chart->addAxis(names, Qt::AlignLeft);
    // The value axis runs from 0 to the largest figure, in at most about five steps.
    QCategoryAxis* values = valueAxis(0, high, 5);
    chart->addAxis(values, Qt::AlignBottom);
    // The last tick's label stands centred on the plot's right edge: room for its half.
    const QStringList ticks = values->categoriesLabels();
    // The right margin is half the last tick label's width plus 6 pixels, never below 4: a label
    // 30 pixels wide gives 21.
    const int half = int(QFontMetricsF(labelFont()).horizontalAdvance(ticks.last()) / 2) + 6;
    chart->setMargins(QMargins(4, 4, std::max(4, half), 4));
    bars->attachAxis(names);
    bars->attachAxis(values);
    return chart;
}

void PaintChart(QPainter& painter, QChart* chart, const QRectF& target, const QSizeF& logical) {
    QGraphicsScene scene; // owns the chart from here on
    scene.addItem(chart);
    // The chart is laid out at the logical size; render then scales that rectangle into target.
    chart->setGeometry(QRectF(QPointF(0, 0), logical));
    // The chart places its axes and labels on posted layout requests: let them run.
    if (chart->layout())
        chart->layout()->activate();
    // Delivers every pending posted event now, so axis and label positions are final before
    // drawing.
    QCoreApplication::sendPostedEvents();
    // Saved and restored so these render hints do not stay on the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene.render(&painter, target, QRectF(QPointF(0, 0), logical), Qt::KeepAspectRatio);
    painter.restore();
}

QImage ChartImage(QChart* chart, const QSizeF& logical, double scale) {
    // The pixel size is the logical size times scale, rounded: 600 by 300 at scale 2 gives 1200 by
    // 600.
    QImage image((logical * scale).toSize(), QImage::Format_RGB32);
    // RGB32 memory starts uninitialised; the white fill is the background of whatever the chart
    // does not paint.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintChart(painter, chart, QRectF(QPointF(0, 0), logical * scale), logical);
    return image;
}

} // namespace quilla::platform::charts
