#pragma once

#include "distribution/claims.h"
#include "platform/window_host.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::distribution {

// "Claim": discount, bonus and trade-price claims as a list, a spreadsheet and a report.
class ClaimTab : public QWidget {
    Q_OBJECT

public:
    explicit ClaimTab(platform::WindowHost& host, QWidget* parent = nullptr);

    QCheckBox* Check6 = nullptr;      // "Date": limit the claim to the period
    QDateEdit* DTB1 = nullptr;        // period from
    QDateEdit* DTB2 = nullptr;        // period to
    QCheckBox* Check5 = nullptr;      // "Company": limit it to one company
    QComboBox* Combo6 = nullptr;      // the company claimed from
    QRadioButton* Option6 = nullptr;  // "Discount:" above the limit
    QLineEdit* Text2 = nullptr;       // "Lower Limit in %" of the discount claim
    QRadioButton* Option5 = nullptr;  // "Bonus:" packs given
    QRadioButton* Option4 = nullptr;  // "Trade Price": sold below it
    QRadioButton* Option7 = nullptr;  // "Only Sale"
    QRadioButton* Option8 = nullptr;  // "Sale and Return"
    QPushButton* Command5 = nullptr;  // "Show List" in the grid
    QPushButton* Command4 = nullptr;  // "Report"
    QPushButton* Command21 = nullptr; // the claim list as a workbook
    platform::FlexGrid* MSC = nullptr; // the claim list

    std::optional<ClaimCriteria> criteria();
    void showList();
    void report();

private:
    platform::WindowHost& host_;
};

// "Company wise": the period's purchases, returns, net sale, profit and closing stock per
// company, with the profit less the period's expenses.
class CompanyWiseTab : public QWidget {
    Q_OBJECT

public:
    explicit CompanyWiseTab(platform::WindowHost& host, QWidget* parent = nullptr);

    QCheckBox* Check19 = nullptr; // "Date" (the period is always used)
    QDateEdit* DTC1 = nullptr;    // period from
    QDateEdit* DTC2 = nullptr;    // period to
    QPushButton* Command30 = nullptr; // "Purchase and Sale Report"

    void purchaseAndSaleReport();

private:
    platform::WindowHost& host_;
};

} // namespace quilla::distribution
