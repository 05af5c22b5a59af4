#pragma once

#include "platform/window_host.h"
#include "reports/purchase_report.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::platform::kit {
class ListSearch;
}

namespace quilla::reports {

// "Purchase Report": purchase and purchase-return lines under any combination of
// criteria, item by item or per item, as a list with its totals, a page report and a
// workbook.
class frmPurchRep : public QWidget {
    Q_OBJECT

public:
    explicit frmPurchRep(platform::WindowHost& host, QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;       // "Sale Record": the criteria and buttons
    QRadioButton* Option1 = nullptr;   // "Purchase"
    QRadioButton* Option2 = nullptr;   // "Purch.Return"
    QRadioButton* Option3 = nullptr;   // "All"
    QCheckBox* Check1 = nullptr;       // "Date": limit to the period
    QGroupBox* Frame2 = nullptr;       // "Date Range"
    QDateEdit* DTP1 = nullptr;         // from
    QDateEdit* DTP2 = nullptr;         // to
    QCheckBox* Check2 = nullptr;       // "Card": limit to a range of purchase cards
    QGroupBox* Frame3 = nullptr;       // "Card Range"
    QLineEdit* Text4 = nullptr;        // first purchase card
    QLineEdit* Text5 = nullptr;        // last purchase card
    QCheckBox* Check3 = nullptr;       // "Company": limit to one company
    QGroupBox* Frame4 = nullptr;       // "Company"
    QComboBox* Combo1 = nullptr;       // companies
    QCheckBox* Check4 = nullptr;       // "Supplier": limit to one supplier
    QGroupBox* Frame5 = nullptr;       // "Supplier"
    QComboBox* Combo2 = nullptr;       // suppliers
    QCheckBox* Check5 = nullptr;       // "Item": limit to one item
    QGroupBox* Frame6 = nullptr;       // "Item Code"
    QLineEdit* Text1 = nullptr;        // item code
    QLabel* Label1 = nullptr;          // the item's name
    platform::FlexGrid* ItemGrid = nullptr; // items found for the code box
    QRadioButton* Option4 = nullptr;   // "Detailed"
    QRadioButton* Option5 = nullptr;   // "Summarized"
    QPushButton* Command1 = nullptr;   // "&Show List"
    QPushButton* Command2 = nullptr;   // "&Report"
    QPushButton* Command4 = nullptr;   // "To &Excell"
    QPushButton* Command3 = nullptr;   // "E&xit"
    platform::FlexGrid* MSG = nullptr; // the list
    QLabel* Label2 = nullptr;          // "Net Amount Total :"
    QLabel* Label3 = nullptr;          // the net total
    QLabel* Label6 = nullptr;          // "Units : " and the packs with bonus
    QLabel* Label4 = nullptr;          // "Net Profit :"
    QLabel* Label5 = nullptr;          // the profit figure, left at "0.00"

    platform::kit::ListSearch* companySearch() const { return companySearch_; }
    platform::kit::ListSearch* supplierSearch() const { return supplierSearch_; }

    PurchaseCriteria criteria() const;
    void showList();
    void report();
    QString exportList(const QString& folder); // the workbook written, or empty
    // Enter in the code box: the items whose name or code starts with its text.
    void searchItems();
    void chooseItem(int row); // row (from 1) of the items found
    // The grid's double-click: the wide view over the criteria, or back.
    void toggleWide();
    bool wide() const { return wide_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildCriteria(QWidget* page);
    void load();
    void showItemName();
    void applyWidths(const QList<int>& twips);
    const QList<int>& viewWidths() const; // the normal or the wide view's

    platform::WindowHost& host_;
    platform::kit::ListSearch* companySearch_ = nullptr;
    platform::kit::ListSearch* supplierSearch_ = nullptr;
    bool wide_ = false;
    bool summarizedList_ = false; // what the grid holds
};

} // namespace quilla::reports
