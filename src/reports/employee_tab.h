#pragma once

#include "platform/window_host.h"
#include "reports/employee_reports.h"

#include <QWidget>

class QPushButton;
class QRadioButton;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::reports {

// "Employee": the employee list by status, the employee report and one employee's
// monthly salary statement.
class EmployeeTab : public QWidget {
    Q_OBJECT

public:
    explicit EmployeeTab(platform::WindowHost& host, QWidget* parent = nullptr);

    QRadioButton* activeOnly = nullptr; // "Active Only"
    QRadioButton* inactive = nullptr;   // "In Active"
    QRadioButton* all = nullptr;        // "All employees"
    platform::FlexGrid* employees = nullptr; // the list; the current row's salary details
    QPushButton* report = nullptr;      // "Employee Report"
    QPushButton* balanceSheet = nullptr; // "Balance Sheet"

    // The user's Reports right of the "Employee" section.
    void setAllowed(bool allowed);
    EmployeeChoice choice() const;
    // The list of the chosen option; "Balance Sheet" works only with someone listed.
    void fill();
    void showReport();
    void showSalary();

private:
    platform::WindowHost& host_;
    bool allowed_ = false;
};

} // namespace quilla::reports
