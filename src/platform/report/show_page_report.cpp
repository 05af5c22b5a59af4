#include "platform/report/show_page_report.h"

#include "platform/messages.h"
#include "platform/report/report_preview.h"

namespace quilla::platform::report {

bool ShowPageReport(WindowHost& host, PageReport& report, const QString& sql, const QVariantList& values,
                    bool heading) {
    if (!host.session().connected()) {
        // Logged out (the login window is up again): nothing to read the report from.
        Messages::error(QStringLiteral("Log in first: there is no database to read the report from."),
                        QStringLiteral("Report"));
        return false;
    }
    try {
        RenderedReport rendered = BindPageReport(report, host.session(), sql, values, heading);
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
