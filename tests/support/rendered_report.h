#pragma once

// A prepared page report bound on a connection of its own and laid out, as the preview
// would show it, and what its items print: for the report tests.

#include "platform/report/prepared_report.h"
#include "platform/report/page_report.h"
#include "support/test_database.h"

namespace quilla::test {

inline platform::report::RenderedReport BindPrepared(const TestDatabase& t, platform::report::PreparedReport& r,
                                                     const QString& business = QStringLiteral("Al-Noor Medicine")) {
    platform::Session s;
    s.MainConnection = data::Database::open(t.target(), data::Database::OpenMode::Another);
    s.BusinessName = business;
    return platform::report::BindPageReport(*r.report, s, r.sql, r.values, true);
}

// Every text an item printed on the first page, in order.
inline QStringList PrintedColumn(const platform::report::RenderedReport& r, const QString& item) {
    QStringList out;
    for (const auto* e : r.elementsOf(0, item))
        out << e->text;
    return out;
}

// The first text an item printed on the first page, or "(absent)".
inline QString PrintedText(const platform::report::RenderedReport& r, const QString& item) {
    const auto found = r.elementsOf(0, item);
    return found.isEmpty() ? QStringLiteral("(absent)") : found.first()->text;
}

} // namespace quilla::test
