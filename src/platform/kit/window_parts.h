#pragma once

#include "data/work_rows_lock.h"
#include "platform/report/prepared_report.h"
#include "platform/kit/tab_parts.h"
#include "platform/messages.h"
#include "platform/report/show_page_report.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QScopeGuard>

#include <functional>
#include <optional>

namespace quilla::platform::kit {

// Prepares a report and shows its preview; whatever fails on the way (the statement, the
// layout, the paper) is told as the report engine words it. Returns whether it opened.
// The workstation's work rows stay this run's from the preparation to the last row read.
inline bool ShowPrepared(platform::WindowHost& host, const std::function<report::PreparedReport()>& prepare,
                         bool heading = true) {
    try {
        std::optional<data::WorkRowsLock> workRows;
        if (host.session().connected())
            workRows.emplace(host.session().db(), host.session().ComputerName);
        report::PreparedReport r;
        {
            // Preparing may build work rows for seconds: the busy pointer says so (the
            // rows are then read with the strip and its Cancel).
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
            r = prepare();
        }
        return platform::report::ShowPageReport(host, *r.report, r.sql, r.values, heading);
    } catch (const std::exception& e) {
        ShowReportFailure(e);
        return false;
    }
}

// "Close"/"E&xit" of a window that stays loaded: its subwindow closes (the main window
// keeps it, hidden, for the next opening).
inline void CloseWindow(QWidget* window) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        sub->close();
    else
        window->hide();
}

} // namespace quilla::platform::kit
