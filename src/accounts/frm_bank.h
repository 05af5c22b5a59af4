#pragma once

#include "accounts/bank_ledger.h"
#include "platform/window_host.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::accounts {

// One of the two entry tabs ("Deposite", "Withdrawal"): the same controls, each tab
// with its own names.
struct EntryTab {
    EntryKind kind = EntryKind::Deposit;
    QComboBox* bankList = nullptr;   // "Bank Name:", "code      name"
    QLineEdit* number = nullptr;     // "TSNO.": the next number, or the loaded entry's
    QDateEdit* date = nullptr;       // "Date:" of a new entry
    QPlainTextEdit* detail = nullptr; // "Details:"
    QLineEdit* amount = nullptr;     // "Amount:", digits only
    QPushButton* save = nullptr;     // "Save"
    QPushButton* remove = nullptr;   // "Delete"
    QPushButton* clear = nullptr;    // "Clear"
    platform::FlexGrid* grid = nullptr; // the bank's deposits (withdrawals)
    QLabel* banner = nullptr;        // the chosen bank's entry
    QLabel* balance = nullptr;       // "Current Balance:" value
    std::optional<int> loaded;       // the entry loaded from the grid: "Save" overwrites it
};

// "Bank Ledger": the bank accounts, their deposits and withdrawals with running
// balances, the bank list and the bank statement.
class frmBank : public QWidget, public platform::TabbedWindow {
    Q_OBJECT

public:
    explicit frmBank(platform::WindowHost& host, QWidget* parent = nullptr);

    QTabWidget* SSTab1 = nullptr; // "Add Remove Bank", "Deposite", "Withdrawal", "Reports"
    // "Add Remove Bank"
    QLineEdit* Text1 = nullptr;      // "Code:": the next code, or the loaded account's
    QLineEdit* Text2 = nullptr;      // "Name:"
    QLineEdit* Text3 = nullptr;      // "Account No."
    QLineEdit* Text4 = nullptr;      // "Contact #:"
    QPushButton* Command1 = nullptr; // "&Save"
    QPushButton* Command2 = nullptr; // "&Clear"
    QPushButton* Command3 = nullptr; // "&Delete"
    QPushButton* Command4 = nullptr; // "&Report": rptBank
    platform::FlexGrid* MSF1 = nullptr; // the accounts with their balances
    // "Deposite" and "Withdrawal"
    EntryTab deposit;
    EntryTab withdrawal;
    // "Reports"
    QComboBox* Combo3 = nullptr;      // "Bank :"
    QDateEdit* DTPicker3 = nullptr;   // "From Date:"
    QDateEdit* DTPicker4 = nullptr;   // "To Date:"
    QRadioButton* Option1 = nullptr;  // "All"
    QRadioButton* Option2 = nullptr;  // "Deposite"
    QRadioButton* Option3 = nullptr;  // "Withdrawal"
    QPushButton* Command11 = nullptr; // "List"
    QPushButton* Command12 = nullptr; // "Report": rptBankStat
    QPushButton* Command19 = nullptr; // the statement to a spreadsheet
    platform::FlexGrid* MSR = nullptr; // the statement
    QPushButton* Command20 = nullptr; // "E&xit"

    void showTab(int index) override;

    // The buttons' work, callable by tests.
    void saveBank();
    void deleteBank();
    void saveEntry(EntryTab& tab);
    void deleteEntry(EntryTab& tab);
    void clearAll();
    void listStatement();
    void printStatement();
    void printBankList();
    QString exportStatement(const QString& folder);
    // A double-click on a grid row.
    void loadBank(int row);
    void loadEntry(EntryTab& tab, int row);
    // Choosing a bank on either entry tab.
    void chooseBank(int code);
    std::optional<int> selectedBank() const { return selected_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildAccounts();
    QWidget* buildEntries(EntryTab& tab, const char* const names[], const QString& amountCaption);
    QWidget* buildReports();
    void applyRights();
    void open();
    void tabChosen(int index);
    void fillBankLists();
    void refreshAccounts();
    void refreshEntries();
    bool connected() const;
    const data::Database& db() const;

    platform::WindowHost& host_;
    std::optional<int> loadedBank_; // the account loaded from the list: "&Save" overwrites it
    std::optional<int> selected_;   // the bank the entry tabs work on
    bool filling_ = false;
    // The next showing opens the window afresh: the first, and the first after a close
    // (a preview going away shows the window again without opening it).
    bool reopen_ = true;
};

} // namespace quilla::accounts
