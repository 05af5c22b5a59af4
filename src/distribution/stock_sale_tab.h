#pragma once

#include "distribution/area_sale.h"
#include "platform/window_host.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::distribution {

// Tab 0, "Stock and Sale Report": the criteria shared by the area-wise sale report and
// the stock and sale statements, the area-wise generation and its lists, and the
// statements' list, reports and exports.
class StockSaleTab : public QWidget {
    Q_OBJECT

public:
    explicit StockSaleTab(platform::WindowHost& host, QWidget* parent = nullptr);

    // Criteria
    QCheckBox* Check1 = nullptr;      // "Date": limit to the period
    QDateEdit* DT1 = nullptr;         // period from
    QDateEdit* DT2 = nullptr;         // period to
    QCheckBox* Check2 = nullptr;      // "Company": limit to one company
    QComboBox* Combo1 = nullptr;      // the company
    QCheckBox* Check3 = nullptr;      // "Group": limit to a range of the company's groups
    QComboBox* Combo2 = nullptr;      // first group
    QComboBox* Combo3 = nullptr;      // last group
    QRadioButton* Option1 = nullptr;  // value at "Trade Price"
    QRadioButton* Option2 = nullptr;  // value at "Sale Price"
    QRadioButton* Option3 = nullptr;  // value at "Cost Price"
    // "Area Wise Sale Report"
    QCheckBox* Check18 = nullptr;     // "Use Open Area": the document's area, not the customer's
    QPushButton* Command7 = nullptr;  // "&Generate  Data" of every area
    QPushButton* Command8 = nullptr;  // "&Print Report" of the list chosen
    QLabel* Label5 = nullptr;         // "Total Lists : " of ten areas each
    QSpinBox* Text4 = nullptr;        // "Show List No:", changed by its arrows only
    // Stock and sale statements
    QPushButton* Command1 = nullptr;  // "&Show List" of the stock movement
    QPushButton* Command19 = nullptr; // the list as a workbook
    QPushButton* Command3 = nullptr;  // "&Unit Wise Sale Report"
    QPushButton* Command20 = nullptr; // unit-wise statement to the spreadsheet
    QPushButton* Command38 = nullptr; // "Unit Wise Sale Report with Bonus"
    QPushButton* Command39 = nullptr; // with-bonus statement to the spreadsheet
    QPushButton* Command31 = nullptr; // "Group Sale"
    platform::FlexGrid* MSF = nullptr; // the stock movement list

    // The company and group lists (the group fix-up runs before).
    void fillLists(const data::Database& db);
    // The list count of this workstation's stored result: printing is allowed without
    // generating again.
    void showStoredResult(const data::Database& db, const QString& workstation);

    // The criteria as the controls give them; empty when they cannot be used (the user
    // was told why).
    std::optional<AreaSaleCriteria> criteria() const;

    void generate();
    void printList();
    void showList();
    void unitWiseReport(bool withBonus);
    // The unit-wise statement into the grid, then the grid to a spreadsheet. Returns the
    // workbook written, or empty.
    QString exportUnitWise(bool withBonus);
    QString exportGrid();
    void groupSale();

private:
    void showListCount(int lists);
    // The stock statements' date check and the stock recount they read; false when the
    // user was told the range is wrong, or the recount failed.
    bool prepareStatement(const AreaSaleCriteria& c);
    QList<QWidget*> startButtons() const; // those that start the tab's long work

    platform::WindowHost& host_;
};

} // namespace quilla::distribution
