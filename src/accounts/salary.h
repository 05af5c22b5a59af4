#pragma once

#include "platform/report/prepared_report.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Employees' monthly salaries of the open month: finding an employee, the salary row's
// figures and how they follow one another, saving them, stepping through the employees
// and the salary slip. What the salary adjustment window does, without the window.
namespace quilla::accounts {

using platform::report::PreparedReport;
using platform::report::Statement;

// The month whose salaries are adjusted: the MonthCrt row not closed (Clos = 0). When
// several are open the latest (highest SNO) is the one; the others are named.
struct OpenMonth {
    std::optional<int> sno;  // nothing when no month is open
    QString mont;            // "Oct-2015"; "0" when no month is open
    QStringList alsoOpen;    // earlier months left open
};
OpenMonth FindOpenMonth(const data::Database& db);

// Rounds to a whole number with halves to the even neighbour (5000.5 -> 5000, 5001.5 ->
// 5002), as salaries have always been rounded.
double RoundHalfEven(double value);

inline constexpr int kMaxDays = 31;

// The figures of one employee's salary row.
struct SalaryFigures {
    double days = 0;   // Dys
    double gross = 0;  // GPay: the month's basic pay
    double pay = 0;    // Pay: the basic pay for the days
    double prevCredit = 0;  // PrevC
    double otherCredit = 0; // POther
    double advance = 0;     // DAdv: deduction in advance
    double overPaid = 0;    // DOP: deduction in over payment
    double security = 0;    // DSec: shown, never part of the total
    double otherDeduction = 0; // DOther
    double total = 0;
    double previous = 0; // PrevT: the balance carried from earlier months
    double paid = 0;
    double balance = 0;  // Bal

    double grandTotal() const { return total + previous; }
};

// Pay = gross × days / 30 (every month counts 30 days); Total = Pay + credits −
// deductions (without the security deposit); both whole, halves to even; Balance =
// Total + previous − paid.
void Recalculate(SalaryFigures& f);

struct Employee {
    int eid = 0;
    QString name, designation, payScale, phone;
    QByteArray photo;               // EmpPic, empty when there is none
    std::optional<int> salaryRow;   // MonthSalary.sno of the open month's row
    SalaryFigures figures;          // that row's figures (zeros without one)
};

// An active employee with the open month's salary row, if it has one; nothing for an
// employee that is not active or does not exist.
std::optional<Employee> LoadEmployee(const data::Database& db, int eid, const QString& mont);

// Enter in "Employee ID:": the open month's rows whose EID is the text's number or whose
// name holds the text, in any case. One row: that employee; more: the search grid.
struct EmployeeSearch {
    int rows = 0;
    int eid = 0; // of the one row found
};
EmployeeSearch FindEmployees(const data::Database& db, const QString& text, const QString& mont);
// The search grid: active employees whose name holds the text (EID, Name, Desg, BPS).
Statement EmployeeSearchStatement(const QString& text);

// The active employee with the open month's row just below (above) eid, if any.
std::optional<int> PreviousEmployee(const data::Database& db, int eid, const QString& mont);
std::optional<int> NextEmployee(const data::Database& db, int eid, const QString& mont);

enum class SalarySave { Saved, NoRow, Gone };
// "Save": the loaded row's days, every credit and deduction it was computed from, and
// Pay, Total, Paid and Bal recomputed from them, so the stored total matches its parts.
SalarySave SaveSalary(const data::Database& db, std::optional<int> salaryRow, SalaryFigures figures);

// The slip's statement (one employee, one month, from QStaff) and rptEmpSSlip with the
// totals of every month of the employee and the photo.
Statement SalarySlipStatement(int eid, const QString& mont);
PreparedReport SalarySlipReport(const data::Database& db, int eid, const QString& mont);

} // namespace quilla::accounts
