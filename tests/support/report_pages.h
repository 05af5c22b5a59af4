#pragma once

// A prepared page report laid out against a test database, and the texts of its items.

#include "platform/report/prepared_report.h"
#include "platform/report/page_report.h"
#include "support/test_database.h"

#include <QStringList>

namespace quilla::test {

// Binds the report on a connection of its own, as the preview does, with a shop name.
inline platform::report::RenderedReport BindPrepared(const TestDatabase& t, platform::report::PreparedReport& r) {
    platform::Session s;
    s.MainConnection = data::Database::open(t.target(), data::Database::OpenMode::Another);
    s.BusinessName = QStringLiteral("Al-Noor Medicine");
    return platform::report::BindPageReport(*r.report, s, r.sql, r.values, true);
}

// The texts an item of the first page printed, in order.
inline QStringList ItemTexts(const platform::report::RenderedReport& r, const QString& item) {
    QStringList out;
    for (const auto* e : r.elementsOf(0, item))
        out << e->text;
    return out;
}

} // namespace quilla::test
