#pragma once

#include "distribution/person_sale.h"
#include "distribution/recovery.h"
#include "platform/window_host.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::distribution {

// The "Salesman" and "S. Representative" tabs: one person's sale (and return) lines in a
// period as a list, a page report and a spreadsheet. The salesman's tab also holds the
// "Cash Received Criteria" frame. Control names follow the tab (the salesman's given
// first, the representative's in brackets).
class PersonSaleTab : public QWidget {
    Q_OBJECT

public:
    PersonSaleTab(platform::WindowHost& host, Person person, QWidget* parent = nullptr);

    QLineEdit* search = nullptr;       // Text5 (Text6)
    QComboBox* personList = nullptr;   // Combo8 (Combo9)
    QLineEdit* companySearch = nullptr; // (Text7) only
    QCheckBox* dateCheck = nullptr;    // Check8 (Check17)
    QDateEdit* from = nullptr;         // DTSM1 (DTSR1)
    QDateEdit* to = nullptr;           // DTSM2 (DTSR2)
    QCheckBox* companyCheck = nullptr; // Check9 (Check16)
    QComboBox* companyList = nullptr;  // Combo7 (Combo10)
    QCheckBox* useArea = nullptr;      // Check11 (Check14)
    QCheckBox* selectAll = nullptr;    // Check10 (Check15)
    QListWidget* areaList = nullptr;   // List1 (List2)
    QRadioButton* onlySale = nullptr;  // Option10 (Option11)
    QRadioButton* saleReturn = nullptr; // Option9 (Option12)
    QPushButton* showListButton = nullptr; // Command10 (Command17)
    QPushButton* reportButton = nullptr;   // Command11 (Command16)
    QPushButton* exportButton = nullptr;   // Command25 (Command27)
    // "Cash Received Criteria" (salesman's tab only)
    QDateEdit* DTs1 = nullptr;        // cash received from
    QDateEdit* DTs2 = nullptr;        // cash received to
    QCheckBox* Check12 = nullptr;     // "Enclude Recovery on invoices": adds it to the cash
    QPushButton* Command15 = nullptr; // "Show List" of the cash received
    QPushButton* Command13 = nullptr; // "Cash Received " report
    QPushButton* Command26 = nullptr; // the cash received as a workbook

    // The statement's criteria; empty (the user was told) when the chosen areas are none.
    // checkPerson: the person must be chosen and exist.
    std::optional<PersonSaleCriteria> criteria(bool checkPerson);
    void showList();
    void saleReport();
    QString exportList(); // the workbook written, or empty

    std::optional<CashReceivedCriteria> cashCriteria();
    void cashShowList();
    void cashReport();
    QString cashExport();

private:
    // The chosen person's id and text, or empty after telling the user why.
    std::optional<std::pair<int, QString>> checkedPerson();
    QString exportStatement(const Statement& st);
    void showInListWindow(const Statement& st);

    platform::WindowHost& host_;
    Person person_;
    platform::FlexGrid* exportGrid_ = nullptr; // holds what an export writes, never shown
};

} // namespace quilla::distribution
