#pragma once

#include "dashboard/dashboard_figures.h"

#include <QStringList>

class QPagedPaintDevice;
class QPrinter;

namespace quilla::dashboard {

// The dashboard on paper: A4 portrait, two pages. The first has the shop's heading, the
// date, the two tiles and the month chart; the second the two top-ten charts. Charts are
// drawn as vectors at the device's resolution. shop: the heading's lines (ShopHeading).
inline constexpr int kPrintedPages = 2;
bool PaintDashboard(QPagedPaintDevice& device, const DashboardFigures& figures, const QStringList& shop);

// "Save as PDF": written whole or not at all. False and *error when it could not.
bool WriteDashboardPdf(const QString& path, const DashboardFigures& figures, const QStringList& shop,
                       QString* error);
// "Print" on a printer already chosen.
bool PrintDashboard(QPrinter& printer, const DashboardFigures& figures, const QStringList& shop, QString* error);

// The figures as rows for a workbook: Figure, Name, Count, Value, Net Profit.
QStringList DashboardColumns();
QList<QStringList> DashboardRows(const DashboardFigures& figures);

} // namespace quilla::dashboard
