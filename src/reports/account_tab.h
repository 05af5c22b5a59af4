#pragma once

#include "platform/window_host.h"
#include "reports/account_statement.h"

#include <QWidget>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quilla::reports {

// "Customer" and "Suppliers": a party's account statement of a period. One class serves
// both tabs; the controls carry each tab's own names.
class AccountTab : public QWidget {
    Q_OBJECT

public:
    AccountTab(platform::WindowHost& host, Party party, QWidget* parent = nullptr);

    QLineEdit* number = nullptr;     // account number, or the start of a name
    QLabel* name = nullptr;          // the party's name
    QDateEdit* from = nullptr;       // "From"
    QDateEdit* to = nullptr;         // "To"
    QPushButton* report = nullptr;   // "Show Report" / "Report"
    QTableWidget* pickList = nullptr; // accounts the box's text names, when more than one

    // Enter in the number box: one account names itself, several open the pick list.
    void findAccount();
    void showStatement();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int row);

    platform::WindowHost& host_;
    Party party_;
};

} // namespace quilla::reports
