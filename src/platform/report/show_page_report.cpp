#include "platform/report/show_page_report.h"

#include "platform/messages.h"
#include "platform/report/report_preview.h"

namespace quilla::platform::report {

bool ShowPageReport(WindowHost& host, PageReport& report, const QString& sql, const QVariantList& values,
                    bool heading) {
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
