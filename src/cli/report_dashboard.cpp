/*
 * Registers the sales dashboard as a report its own code draws rather than a layout. The figures
 * are computed once for today; copies of them are captured by the PDF and print callbacks and also
 * turned into rows for --xlsx. It takes no --set values.
 */
#include "cli/report_command_parts.h"

#include "dashboard/dashboard_figures.h"
#include "dashboard/dashboard_print.h"

namespace quilla::cli::report_parts {

namespace {

// The sales dashboard as of today: drawn pages, or its figures as rows.
ReportRun dashboardReport(const data::Database& db, const QMap<QString, QString>&) {
    // The figures are computed once, so the PDF, the print and the rows all show the same numbers.
    const dashboard::DashboardFigures f = dashboard::ComputeDashboard(db, QDate::currentDate());
    ReportRun run;
    ReportRun::Drawn d;
    d.pdf = [f](const QString& path, const QStringList& shop, QString* error) {
        return dashboard::WriteDashboardPdf(path, f, shop, error);
    };
    d.print = [f](QPrinter& printer, const QStringList& shop, QString* error) {
        return dashboard::PrintDashboard(printer, f, shop, error);
    };
    d.figures.columns = dashboard::DashboardColumns();
    for (const QStringList& row : dashboard::DashboardRows(f))
        d.figures.rows << QVariantList(row.cbegin(), row.cend());
    run.drawn = std::move(d);
    return run;
}

} // namespace

// The sales dashboard.
Definitions DashboardReports() {
    return {
        {QStringLiteral("dashboard"),
         QStringLiteral("Sales dashboard: 13 months' sale and profit, top areas and items, near-expiry, overdue"), {},
         dashboardReport},
    };
}

} // namespace quilla::cli::report_parts
