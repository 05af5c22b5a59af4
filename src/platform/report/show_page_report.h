#pragma once

#include "platform/report/page_report.h"
#include "platform/window_host.h"

namespace quilla::platform::report {

// ShowPageReport: binds the report to the statement's rows, fills the heading when asked,
// and shows the preview as a child of the main window. Failures are shown to the user
// ("Printer Page" / "Printer Page??"); returns whether the preview opened.
bool ShowPageReport(WindowHost& host, PageReport& report, const QString& sql,
                    const QVariantList& values, bool heading);

} // namespace quilla::platform::report
