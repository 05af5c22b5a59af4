#pragma once

#include "platform/formatting.h"

#include <QDate>
#include <QVariant>

namespace quilla::reports {

// Today's date as the report centre's headings print it ("Sunday, December 13, 2026").
inline QString LongDate(const QDate& d) { return platform::FormatDate(d, QStringLiteral("dddd, MMMM dd, yyyy")); }

// A date column as either server hands it back (a date, or ISO text on SQLite).
inline QDate DateOfValue(const QVariant& v) {
    return v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

} // namespace quilla::reports
