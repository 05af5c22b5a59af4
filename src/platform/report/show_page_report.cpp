#include "platform/report/show_page_report.h"

#include "platform/background_work.h"
#include "platform/messages.h"
#include "platform/report/report_preview.h"

#include <QAbstractButton>
#include <QApplication>

#include <optional>

namespace quilla::platform::report {

bool ShowPageReport(WindowHost& host, PageReport& report, const QString& sql, const QVariantList& values,
                    bool heading) {
    if (!host.session().connected()) {
        // Logged out (the login window is up again): nothing to read the report from.
        Messages::error(QStringLiteral("Log in first: there is no database to read the report from."),
                        QStringLiteral("Report"));
        return false;
    }
    PreparePageReport(report, host.session(), heading);
    // The rows are read and laid out off the window thread, the rows on a connection of
    // their own: the strip moves ("page 12" while the pages are laid out) and Cancel (or
    // Esc) stops a long statement or a long layout, leaving the window as it was. The
    // layout pass measures texts with fonts alone, which a thread may do; widgets are made
    // only once it is over. The button that asked (it has the focus, clicked or pressed
    // with Enter) waits disabled, so that the report is not started again meanwhile.
    QList<QWidget*> asking;
    if (auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget()))
        asking << button;
    const Layout& layout = report.layout();
    const QDate today = QDate::currentDate();
    RenderedReport rendered;
    std::optional<ReportFailure> failure;
    const BackgroundResult made = RunInBackground(
        host, host.session().db(),
        [&](const data::Database& own, const BackgroundSteps& step) {
            const ReportTable table = LoadTable(own, sql, values);
            try {
                rendered = LayOut(layout, table, today, [&step](int page, int placed, int rows) {
                    return step(placed, rows, QStringLiteral("page %1").arg(page));
                });
            } catch (const LayoutStopped&) {
                throw; // cancelled: nothing to tell
            } catch (const std::exception& e) {
                failure = DescribeReportFailure(e);
            }
        },
        asking);
    if (made.outcome == BackgroundResult::Outcome::Failed)
        Messages::error(made.reason, QStringLiteral("Printer Page??"));
    if (!made.done())
        return false;
    if (failure) {
        Messages::error(failure->text, failure->title);
        return false;
    }
    auto* preview = new ReportPreview(std::move(rendered));
    preview->setObjectName(QStringLiteral("Preview:") + report.layout().name);
    host.showChild(preview);
    return true;
}

} // namespace quilla::platform::report
