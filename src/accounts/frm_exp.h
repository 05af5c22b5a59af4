#pragma once

#include "platform/window_host.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::accounts {

// "Expenses Details": expenses entered under their heads, listed by period and head, the
// expense report, and the heads themselves.
class frmExp : public QWidget, public platform::TabbedWindow {
    Q_OBJECT

public:
    explicit frmExp(platform::WindowHost& host, QWidget* parent = nullptr);

    QTabWidget* SSTab1 = nullptr; // "Add Expenses", "Search and Report", "Expense Head"
    // "Add Expenses"
    QLineEdit* Text1 = nullptr;        // "SNO.": the next number, or the loaded entry's
    QDateEdit* DTPicker1 = nullptr;    // "Date:"
    QComboBox* Combo1 = nullptr;       // "Exp. Head:", "code      name"
    QPlainTextEdit* Text2 = nullptr;   // "Details:"
    QLineEdit* Text3 = nullptr;        // "Amount:", an amount box (rupees and paise)
    QPushButton* Command1 = nullptr;   // "&Save"
    QPushButton* Command2 = nullptr;   // "&Clear"
    QPushButton* Command3 = nullptr;   // "&Edit"
    QPushButton* Command4 = nullptr;   // "&Delete"
    QPushButton* Command5 = nullptr;   // "&Print": to "Search and Report"
    QDateEdit* DTPicker2 = nullptr;    // "From Date:" of the list
    platform::FlexGrid* DataGrid1 = nullptr; // the entries from that date
    QLabel* entryHint_ = nullptr; // what a double-click on an entry does
    QLabel* headHint_ = nullptr;  // how heads are added and deleted
    QLabel* Label8 = nullptr;          // their total
    // "Search and Report"
    QCheckBox* Check1 = nullptr;       // "Date": limit the search to the period
    QDateEdit* DTPicker3 = nullptr;    // "From:"
    QDateEdit* DTPicker4 = nullptr;    // "To:"
    QCheckBox* Check2 = nullptr;       // "Head": limit it to one head
    QComboBox* Combo2 = nullptr;       // the head searched for
    QPushButton* Command6 = nullptr;   // "Show &List"
    QPushButton* Command7 = nullptr;   // "Report": rptExp
    platform::FlexGrid* MSF1 = nullptr; // the entries found
    QLabel* Label12 = nullptr;         // their total
    // "Expense Head"
    QTableWidget* DataGrid2 = nullptr; // the heads; the last row adds one
    QPushButton* Command8 = nullptr;   // "Close"

    void showTab(int index) override;

    // The buttons' work, callable by tests.
    void save();
    void clear();
    void edit();
    void remove();
    void refreshList();
    void showList();
    void report();
    // The head grid: an edited cell is saved at once; Delete on a row deletes its head.
    void fillHeads();
    void headEdited(int row, int column);
    void forgetCode(int row); // a new head's refused code, taken out of its row
    void deleteHead(int row);
    std::optional<int> loaded() const { return loaded_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildEntries();
    QWidget* buildSearch();
    QWidget* buildHeads();
    void fillHeadLists();
    void applyRights();
    bool connected() const;

    platform::WindowHost& host_;
    std::optional<int> loaded_; // the entry loaded into the boxes: "&Save" overwrites it
    bool fillingHeads_ = false;
    bool opened_ = false;
    // The next showing opens the window afresh: the first, and the first after a close
    // (a preview going away shows the window again without opening it).
    bool reopen_ = true;
};

} // namespace quilla::accounts
