#include "platform/report/show_page_report.h"

#include "platform/background_work.h"
#include "platform/messages.h"
#include "platform/report/report_preview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScopeGuard>

namespace quilla::platform::report {

bool ShowPageReport(WindowHost& host, PageReport& report, const QString& sql, const QVariantList& values,
                    bool heading) {
    if (!host.session().connected()) {
        // Logged out (the login window is up again): nothing to read the report from.
        Messages::error(QStringLiteral("Log in first: there is no database to read the report from."),
                        QStringLiteral("Report"));
        return false;
    }
    // The rows are read off the window thread, on a connection of its own: the strip moves
    // and Cancel (or Esc) stops a long statement, leaving the window as it was.
    // The button that asked (it has the focus, clicked or pressed with Enter) waits
    // disabled, so that the report is not started again meanwhile.
    QList<QWidget*> asking;
    if (auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget()))
        asking << button;
    ReportTable table;
    const BackgroundResult read = RunInBackground(
        host, host.session().db(),
        [&](const data::Database& own, const BackgroundSteps&) { table = LoadTable(own, sql, values); }, asking);
    if (read.outcome == BackgroundResult::Outcome::Failed)
        Messages::error(read.reason, QStringLiteral("Printer Page??"));
    if (!read.done())
        return false;
    try {
        // Laying out a long report takes seconds: the busy pointer says so.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        RenderedReport rendered = LayOutPageReport(report, host.session(), table, heading);
        restore.dismiss();
        QApplication::restoreOverrideCursor();
        auto* preview = new ReportPreview(std::move(rendered));
        preview->setObjectName(QStringLiteral("Preview:") + report.layout().name);
        host.showChild(preview);
        return true;
    } catch (const std::exception& e) {
        const ReportFailure f = DescribeReportFailure(e);
        Messages::error(f.text, f.title);
        return false;
    }
}

} // namespace quilla::platform::report
