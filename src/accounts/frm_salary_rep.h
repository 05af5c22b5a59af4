#pragma once

#include "accounts/salary_sheet.h"
#include "platform/window_host.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::accounts {

// "Salary Reporting": the salary sheet of a range of months, optionally of one
// designation or one employee.
class frmSalaryRep : public QWidget {
    Q_OBJECT

public:
    explicit frmSalaryRep(platform::WindowHost& host, QWidget* parent = nullptr);

    QComboBox* Combo1 = nullptr;     // "From Month:", "SNO      Mont"
    QComboBox* Combo2 = nullptr;     // "To Month:"
    QComboBox* Combo3 = nullptr;     // "Designation:", the first entry (empty) for every one
    QLineEdit* Text1 = nullptr;      // "Employee ID:", digits
    QLabel* Label5 = nullptr;        // the employee's name and designation
    QLineEdit* Text2 = nullptr;      // the name searched for
    QRadioButton* Option1 = nullptr; // "Active"
    QRadioButton* Option2 = nullptr; // "Non Active"
    QRadioButton* Option3 = nullptr; // "All"
    platform::FlexGrid* MSF1 = nullptr; // the employees found, shown while choosing
    QPushButton* Command1 = nullptr; // "Report": rptSalary
    QPushButton* Command2 = nullptr; // "Close"

    SalarySheetCriteria criteria() const;
    void report();
    void searchNames();
    void chooseFound();
    void showEmployee();
    void fromChosen();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillLists();
    void hideSearch();
    bool connected() const;

    platform::WindowHost& host_;
    bool reopen_ = true;
};

} // namespace quilla::accounts
