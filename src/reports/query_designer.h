#pragma once

#include "platform/report/criteria_lines.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <optional>

namespace quilla::reports {

using platform::report::Chosen;

// The ticked criteria of one of the report centre's query tabs; an unticked criterion is
// empty.
struct QryDesCriteria {
    std::optional<std::pair<QDate, QDate>> date;     // "Date": From and To
    std::optional<Chosen> party;                     // "Customer" (Invoice) / "Supplier" (Purchase): its name
    Chosen person;                                   // the salesman or representative (always applied)
    std::optional<Chosen> company;                   // "Company": its list entry
    std::optional<std::pair<qint64, qint64>> invoices; // "Invoice": from and to numbers
    std::optional<std::pair<Chosen, Chosen>> months; // "Month": first and last month, their names
    std::optional<Chosen> employee;                  // "Employee": the employee's name
};

// The report statement of a tab, its values, and the criteria line printed under the
// title.
struct DesignedQuery {
    QString sql;
    QVariantList values;
    QString criteria;
};

// QryDes: the statement and criteria line of the Invoice (2), Purchase (3), Salesman (5),
// Salary (6) and Sale Representative (8) tabs. Other tabs have none (an empty statement).
DesignedQuery QryDes(int tab, const QryDesCriteria& c);

} // namespace quilla::reports
