#pragma once

#include "data/month_sales.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;
class QChart;

namespace quilla::platform::charts {

using data::MonthFigure;
using data::RankedFigure;

// The business charts of the dashboard, built the same way for the window, its printout
// and the month-wise summary. Every number on them is written by platform formatting: the value
// axes carry their own labels, and the bars of the top-ten charts their values.

// Net sale as bars and net profit as a line over the months, oldest first.
QChart* MonthChart(const QList<MonthFigure>& months);
// Ranked bars, largest at the top; each bar's label is its rank, its name shortened to
// what fits labelWidth (pixels of the chart) and its value.
QChart* TopChart(const QString& title, const QList<RankedFigure>& figures, int labelWidth);

// The label of a month on the chart ("Dec 26").
QString MonthLabel(const QDate& month);
// The label of a ranked bar: "3. Name…  1,234,567.00", at most width pixels in font.
QString BarLabel(int rank, const QString& name, double value, const QFont& font, int width);
// Evenly spaced round values from at most low to at least high, at most maxTicks of them,
// always including 0.
QList<double> AxisTicks(double low, double high, int maxTicks);
// An axis tick as it is printed: whole amounts with thousands separated (cents when the
// ticks are less than 1 apart).
QString TickLabel(double value, double step);

// Draws a chart into target on any painter (a PDF gets vectors), laid out at logical
// size (pixels at screen resolution) and scaled to fit. Takes ownership of the chart.
void PaintChart(QPainter& painter, QChart* chart, const QRectF& target, const QSizeF& logical);
// The chart as a picture: logical size times scale pixels. Takes ownership of the chart.
QImage ChartImage(QChart* chart, const QSizeF& logical, double scale);

} // namespace quilla::platform::charts
