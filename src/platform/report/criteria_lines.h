#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace quilla::platform::report {

// One chosen entry of a list: its id, and the list's text ("id      name") that the
// report's heading prints.
struct Choice {
    int id = 0;
    QString text;
};

// A thing chosen in a list: its code and the text the criteria line prints for it.
struct Chosen {
    qint64 id = 0;
    QString text;
};

// The period line of a report's heading: "From Date : dd-MMM-yyyy   To Date : dd-MMM-yyyy",
// or "Date:  All" without a period.
QString PeriodLine(const std::optional<QDate>& from, const std::optional<QDate>& to);
// A list's heading line: head and the chosen entry in capitals, or none.
QString ChoiceLine(const QString& head, const std::optional<Choice>& choice, const QString& none);

} // namespace quilla::platform::report
