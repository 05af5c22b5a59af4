/*
 * Builds the criteria lines of a report heading: the period with dates as dd-MMM-yyyy, and a
 * chosen list entry in capitals.
 */
#include "platform/report/criteria_lines.h"

#include "platform/formatting.h"

namespace quilla::platform::report {

QString PeriodLine(const std::optional<QDate>& from, const std::optional<QDate>& to) {
    // One missing end is enough to print "All", even when the other date is set.
    if (!from || !to)
        return QStringLiteral("Date:  All");
    return QStringLiteral("From Date : %1   To Date : %2")
        .arg(platform::FormatDate(*from, QStringLiteral("dd-MMM-yyyy")),
             platform::FormatDate(*to, QStringLiteral("dd-MMM-yyyy")));
}

QString ChoiceLine(const QString& head, const std::optional<Choice>& c, const QString& none) {
    return c ? head + c->text.toUpper() : none;
}

} // namespace quilla::platform::report
