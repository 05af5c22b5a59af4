#pragma once

#include "platform/window_host.h"
#include "reports/batch_expiry.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::reports {

class BatchEntryTab;
class NearExpiryTab;

// "Expiry Report": the batches that expire in a month (for a company, a batch number or
// an item), the entry of batches into the register, and the near-expiry stock.
class frmExpiry : public QWidget, public platform::TabbedWindow {
    Q_OBJECT

public:
    explicit frmExpiry(platform::WindowHost& host, QWidget* parent = nullptr);

    QTabWidget* SSTab1 = nullptr;      // the batch list, "Enter Batch Expiry", "Others"
    QCheckBox* Check1 = nullptr;       // "Date": only the month chosen
    QDateEdit* DTPicker1 = nullptr;    // "Expiry of the month"
    QCheckBox* Check2 = nullptr;       // "Company": only its items
    QComboBox* Combo1 = nullptr;       // companies
    QCheckBox* Check3 = nullptr;       // "Batch #": only that batch
    QLineEdit* Text7 = nullptr;        // batch number
    QCheckBox* Check4 = nullptr;       // "Item": only that item
    QLineEdit* Text8 = nullptr;        // item code
    QLabel* Label1 = nullptr;          // the item's name
    QPushButton* Command1 = nullptr;   // "Show List"
    QPushButton* Command2 = nullptr;   // "Report"
    platform::FlexGrid* Grid1 = nullptr; // the batches found
    BatchEntryTab* entry = nullptr;    // "Enter Batch Expiry"
    NearExpiryTab* others = nullptr;   // "Others"
    QPushButton* Command8 = nullptr;   // "Close"

    void showTab(int index) override;
    ExpiryCriteria criteria() const;
    void showList();
    void report();

private:
    QWidget* buildReportTab();
    void load();
    void showItemName();

    platform::WindowHost& host_;
};

} // namespace quilla::reports
