#pragma once

#include "platform/report/page_report.h"

#include <QString>
#include <QVariantList>

#include <memory>

namespace quilla::platform::report {

// A statement of SQL with its values, bound in order: what a report, a list or a grid of
// any window reads.
struct Statement {
    QString sql;
    QVariantList values;
};

// A page report with its layout filled for the criteria, and the statement it binds: what a
// window previews and the report command writes, prepared once for both.
struct PreparedReport {
    std::unique_ptr<PageReport> report;
    QString sql;
    QVariantList values;
};

} // namespace quilla::platform::report
