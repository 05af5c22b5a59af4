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

    QCheckBox* Check6 = nullptr; // "Date"
    QDateEdit* DTB1 = nullptr;
    QDateEdit* DTB2 = nullptr;
    QCheckBox* Check5 = nullptr; // "Company"
    QComboBox* Combo6 = nullptr;
    QRadioButton* Option6 = nullptr; // "Discount:"
    QLineEdit* Text2 = nullptr;      // "Lower Limit in %"
    QRadioButton* Option5 = nullptr; // "Bonus:"
    QRadioButton* Option4 = nullptr; // "Trade Price"
    QRadioButton* Option7 = nullptr; // "Only Sale"
    QRadioButton* Option8 = nullptr; // "Sale and Return"
    QPushButton* Command5 = nullptr;  // "Show List"
    QPushButton* Command4 = nullptr;  // "Report"
    QPushButton* Command21 = nullptr; // export of the grid
    platform::FlexGrid* MSC = nullptr;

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
    QDateEdit* DTC1 = nullptr;
    QDateEdit* DTC2 = nullptr;
    QPushButton* Command30 = nullptr; // "Purchase and Sale Report"

    void purchaseAndSaleReport();

private:
    platform::WindowHost& host_;
};

} // namespace quilla::distribution
