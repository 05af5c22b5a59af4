#pragma once

#include "platform/window_host.h"
#include "reports/query_designer.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::reports {

// "Salary": the salary sheet of a range of months, for one employee when ticked.
class SalaryTab : public QWidget {
    Q_OBJECT

public:
    explicit SalaryTab(platform::WindowHost& host, QWidget* parent = nullptr);

    QCheckBox* checkMonth = nullptr;    // "Month": limit to a range of months
    QComboBox* monthFrom = nullptr;     // first month, "SNO      month"
    QComboBox* monthTo = nullptr;       // last month
    QCheckBox* checkEmployee = nullptr; // "Employee": limit to the one chosen
    QRadioButton* active = nullptr;     // "Active"
    QRadioButton* all = nullptr;        // "All"
    QLineEdit* employeeName = nullptr;  // narrows the employee list by name
    platform::FlexGrid* employees = nullptr; // the current row is the employee
    QPushButton* report = nullptr;      // "Report"

    void enter();
    // EmpGrid: the active (or all) employees whose name contains the name box's text.
    void fillEmployees();
    std::optional<QryDesCriteria> criteria() const;
    void showReport();

private:
    platform::WindowHost& host_;
};

} // namespace quilla::reports
