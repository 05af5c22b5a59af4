#pragma once

#include "distribution/sale_report.h"
#include "platform/window_host.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::platform::kit {
class ListSearch;
}

namespace quilla::distribution {

class InvoiceSummaryTab;

// "Sale Report": the sold and returned lines of any combination of criteria as a list,
// a page report and a workbook, and the invoice summary on its second tab.
class frmSale : public QWidget, public platform::TabbedWindow {
    Q_OBJECT

public:
    explicit frmSale(platform::WindowHost& host, QWidget* parent = nullptr);

    QTabWidget* SSTab1 = nullptr;      // the sale record, the invoice summary
    QGroupBox* Frame1 = nullptr;       // "Sale Record": the criteria and buttons
    QRadioButton* Option1 = nullptr;   // "Sale" lines only
    QRadioButton* Option2 = nullptr;   // "Return" lines only
    QRadioButton* Option3 = nullptr;   // "All" of both
    QCheckBox* Check1 = nullptr;       // "Date": limit to the period
    QDateEdit* DTP1 = nullptr;         // from
    QDateEdit* DTP2 = nullptr;         // to
    QCheckBox* Check2 = nullptr;       // "Invoice": limit to the number range
    QLineEdit* Text4 = nullptr;        // first invoice
    QLineEdit* Text5 = nullptr;        // last invoice
    QCheckBox* Check3 = nullptr;       // "Area": limit to one area
    QComboBox* Combo1 = nullptr;       // areas
    QCheckBox* Check4 = nullptr;       // "Company": limit to one company
    QComboBox* Combo2 = nullptr;       // companies
    QCheckBox* Check5 = nullptr;       // "Customer": limit to one customer
    QComboBox* Combo3 = nullptr;       // customers
    QCheckBox* Check6 = nullptr;       // "Salesman": limit to one salesman
    QComboBox* Combo4 = nullptr;       // salesmen
    QCheckBox* Check9 = nullptr;       // "M.Rep": limit to one representative
    QComboBox* Combo5 = nullptr;       // medical representatives
    QCheckBox* Check7 = nullptr;       // "Item": limit to one item
    QLineEdit* Text1 = nullptr;        // item code
    QLabel* Label1 = nullptr;          // the item's name
    QCheckBox* Check8 = nullptr;       // "With Profit": profit, else discount
    QPushButton* Command1 = nullptr;   // "&Show List"
    QPushButton* Command2 = nullptr;   // "&Report"
    QPushButton* Command4 = nullptr;   // "To &Excell"
    QPushButton* Command5 = nullptr;   // "Customer Invoices"
    QPushButton* Command3 = nullptr;   // "E&xit"
    platform::FlexGrid* MSG = nullptr; // the list
    QLabel* Label2 = nullptr;          // "Net Amount Total :"
    QLabel* Label3 = nullptr;          // its value
    QLabel* Label4 = nullptr;          // "Net Profit :" (or what the second figure is)
    QLabel* Label5 = nullptr;          // its value
    InvoiceSummaryTab* summary = nullptr; // the second tab

    // The search pop-ups of Combo1 to Combo5.
    platform::kit::ListSearch* search(QComboBox* list) const;

    void showTab(int index) override;

    // The criteria as the controls give them.
    SaleCriteria criteria() const;
    void showList();
    void report();
    QString exportList(const QString& folder); // the workbook written, or empty
    void customerInvoices();
    // The grid's double-click: the enlarged grid over the criteria, or back.
    void toggleEnlarged();
    bool enlarged() const { return enlarged_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildCriteria(QWidget* page);
    void load();
    void showItemName();
    void updateCustomerInvoices();
    void sizeColumns();
    void applyWidths(const QList<int>& twips);
    void showFigures(const QString& first, const QString& secondCaption, const QString& second);

    platform::WindowHost& host_;
    QList<platform::kit::ListSearch*> searches_;
    bool enlarged_ = false;
};

} // namespace quilla::distribution
