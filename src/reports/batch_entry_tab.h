#pragma once

#include "platform/window_host.h"
#include "reports/batch_expiry.h"

#include <QWidget>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::reports {

// A month picker (" MMM,    yyyy") showing the month the given number of months after
// today.
QDateEdit* MonthPicker(const char* name, QWidget* parent, int monthsAhead);

// Shows a grid's rows with the running number column shown, widths in twips.
void ShowGridRows(platform::FlexGrid* grid, const GridRows& rows, const QList<int>& twips);

// "Enter Batch Expiry": one entry row that adds a batch to the register or changes a
// registered one, over the register's grid.
class BatchEntryTab : public QWidget {
    Q_OBJECT

public:
    explicit BatchEntryTab(platform::WindowHost& host, QWidget* parent = nullptr);

    QLineEdit* Text1 = nullptr;        // "Code"
    QLineEdit* Text2 = nullptr;        // "Item Name" (read-only)
    QLineEdit* Text3 = nullptr;        // "Batch #"
    QDateEdit* DTPicker2 = nullptr;    // "Expiry Date"
    QLineEdit* Text4 = nullptr;        // "Retail"
    QLineEdit* Text5 = nullptr;        // "TP"
    QLineEdit* Text6 = nullptr;        // "Sale Price"
    QPushButton* Command3 = nullptr;   // "Add"
    QPushButton* Command4 = nullptr;   // "Clear"
    platform::FlexGrid* Grid2 = nullptr; // the register
    QLabel* Label5 = nullptr;          // "Items : " and the register's rows

    void add();
    void clear();
    // The register grid for the code and batch typed.
    void refreshRegister();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void codeOrBatchChanged(bool batchChanged);
    void showEntry(const std::optional<BatchEntry>& entry);

    platform::WindowHost& host_;
};

} // namespace quilla::reports
