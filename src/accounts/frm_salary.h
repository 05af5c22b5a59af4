#pragma once

#include "accounts/salary.h"
#include "platform/window_host.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::accounts {

// "Salary Adjustment": one employee's salary row of the open month looked up by id or
// name, its days, credits, deductions and payment adjusted and saved, the salary slip.
class frmSalary : public QWidget {
    Q_OBJECT

public:
    explicit frmSalary(platform::WindowHost& host, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;     // "Month": the open month
    QLabel* Label2 = nullptr;     // the earlier months left open, when there are any
    QLineEdit* Text1 = nullptr;   // "Employee ID:": an id or part of a name, Enter looks it up
    QLineEdit* Text2 = nullptr;   // "Name:"
    QLineEdit* Text3 = nullptr;   // "Designation:"
    QLineEdit* Text4 = nullptr;   // "Basic Pay Scale:"
    QLineEdit* Text5 = nullptr;   // "Contact #"
    QLabel* Image1 = nullptr;     // the employee's photo
    QLineEdit* Text6 = nullptr;   // "Days:", two digits
    QLineEdit* Text7 = nullptr;   // "Gross Basic Pay:"
    QLineEdit* Text8 = nullptr;   // "Basic Pay:" for the days
    QLineEdit* Text9 = nullptr;   // "Previous Credit:"
    QLineEdit* Text10 = nullptr;  // "Other Credit:"
    QLineEdit* Text11 = nullptr;  // "Deduction in Advance:"
    QLineEdit* Text12 = nullptr;  // "Deduction in Over Payment:"
    QLineEdit* Text13 = nullptr;  // "Security Deposite:", not part of the total
    QLineEdit* Text14 = nullptr;  // "Other Deductions:"
    QLineEdit* Text15 = nullptr;  // "Total:", computed from the parts
    QLineEdit* Text16 = nullptr;  // "Previous Balance:"
    QLineEdit* Text17 = nullptr;  // "Grand Total:"
    QLineEdit* Text18 = nullptr;  // "Paid:"
    QLineEdit* Text19 = nullptr;  // "Balance:"
    QPushButton* Command1 = nullptr; // "Save"
    QPushButton* Command2 = nullptr; // "Salary Slip": rptEmpSSlip
    QPushButton* Command3 = nullptr; // "Clear"
    QPushButton* Command4 = nullptr; // "Close"
    QPushButton* Command5 = nullptr; // "<": the previous employee
    QPushButton* Command6 = nullptr; // ">": the next employee
    platform::FlexGrid* MSF1 = nullptr; // the employees found by name, shown while choosing

    // The controls' work, callable by tests.
    void search();
    bool load(int eid);
    void chooseFound();
    void daysLeft();
    void recalculate();
    void save();
    void slip();
    void clear();
    void previous();
    void next();
    const OpenMonth& month() const { return month_; }
    const std::optional<Employee>& loaded() const { return loaded_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readMonth();
    void clearBoxes();
    void showFigures(const SalaryFigures& f);
    // The figures in the boxes; nothing after saying in words which box holds no amount.
    std::optional<SalaryFigures> figures();
    void applyRights();
    bool connected() const;

    platform::WindowHost& host_;
    OpenMonth month_;
    std::optional<Employee> loaded_; // the employee shown; its salary row is what "Save" writes
    bool reopen_ = true;
    bool reading_ = false; // figures() is telling of a box: its focus moves are not a leaving
};

} // namespace quilla::accounts
