#pragma once

#include "accounts/bank_statement.h"
#include "platform/window_host.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::reports {

// "Bank": one bank's entries of a period, of one kind, listed in the tab's grid and
// printed as the bank statement the bank window prints.
class BankTab : public QWidget {
    Q_OBJECT

public:
    explicit BankTab(platform::WindowHost& host, QWidget* parent = nullptr);

    QComboBox* banks = nullptr;       // "code      name"
    QDateEdit* from = nullptr;        // period from
    QDateEdit* to = nullptr;          // period to
    QRadioButton* all = nullptr;      // "All"
    QRadioButton* deposits = nullptr; // "Deposite"
    QRadioButton* withdrawals = nullptr; // "Withdrawal"
    platform::FlexGrid* entries = nullptr; // the statement's entries
    QPushButton* list = nullptr;      // "List"
    QPushButton* report = nullptr;    // "Report"

    // The entry steps: the bank list, this month so far, and the list.
    void enter();
    accounts::BankStatementCriteria criteria() const;
    void showList();
    void showReport();

private:
    platform::WindowHost& host_;
};

} // namespace quilla::reports
