#pragma once

#include "data/database.h"
#include "platform/report/prepared_report.h"

#include <QDate>

namespace quilla::reports {

// The employee tab's three options.
enum class EmployeeChoice { Active, Inactive, All };

// The employee grid's statement (ID, Name, Fname, Desg, Address, DOA) and the employee
// report's (EID, Name, FName, Desg, PhNo, DOA), both ordered by EID.
struct EmployeeStatements {
    QString grid;
    QString report;
    QVariantList values;
};
EmployeeStatements EmployeeListStatements(EmployeeChoice choice);

// rptEmp over the employees of the choice.
platform::report::PreparedReport EmployeeListReport(EmployeeChoice choice, const QDate& today);

// What the salary statement's heading shows of the employee.
struct EmployeeHeading {
    qint64 eid = 0;
    QString name, fatherName, address;
    QDate hired;
};

// rptEmpSal: the employee's balance-sheet row and the net amount payable (0 without one).
platform::report::PreparedReport EmployeeSalaryReport(const data::Database& db, const EmployeeHeading& e, const QDate& today);

// The heading of one employee; nothing when there is no such employee.
std::optional<EmployeeHeading> EmployeeHeadingOf(const data::Database& db, qint64 eid);

} // namespace quilla::reports
