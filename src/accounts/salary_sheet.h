#pragma once

#include "platform/report/prepared_report.h"

#include <QString>

#include <optional>

// The salary sheet: the salary rows of a range of months, of one designation or one
// employee, as the salary reporting window and the report command print them.
namespace quilla::accounts {

using platform::report::PreparedReport;
using platform::report::Statement;

struct SalarySheetCriteria {
    std::optional<int> fromMonth, toMonth; // month serials (MonthCrt.SNO), both or neither
    QString fromText, toText;              // their month texts, for the criteria line
    std::optional<QString> designation;
    std::optional<int> employee;
    QString employeeText;                  // "Name  ( Desg )"
};

// EID, Name, Pay, PrevC, Pother, Dsec, DAdv, DOP, Dother, Total, Dys, GPay, PrevT, Paid,
// Bal, Mont of QStaff, by employee and month.
Statement SalarySheetStatement(const SalarySheetCriteria& c);

// " From :" month " To : " month, "," " Desig : " designation, "," " Emp Name :" name;
// each piece left out when its criterion is.
QString SalaryCriteriaLine(const SalarySheetCriteria& c);

// rptSalary with its criteria line.
PreparedReport SalarySheetReport(const SalarySheetCriteria& c);

// The month lists' items ("SNO      Mont"), and the employee search of the window: EID,
// Name, FName, Desg of the employees whose name holds the text (active: true, false, or
// either when nothing).
QString MonthItemsSql();
Statement SalaryEmployeeSearch(const QString& text, std::optional<bool> active);
// "Name  ( Desg )" of an employee, or nothing when there is none.
std::optional<QString> EmployeeLabel(const data::Database& db, int eid);

} // namespace quilla::accounts
