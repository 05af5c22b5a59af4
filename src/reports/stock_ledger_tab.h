#pragma once

#include "platform/window_host.h"

#include <QWidget>

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::reports {

// "Stock ": the stock ledger of one item over a period.
class StockLedgerTab : public QWidget {
    Q_OBJECT

public:
    explicit StockLedgerTab(platform::WindowHost& host, QWidget* parent = nullptr);

    QLineEdit* code = nullptr;       // "Item Code:"
    QLabel* itemName = nullptr;      // "Item Name:"
    QDateEdit* from = nullptr;       // "From:"
    QDateEdit* to = nullptr;         // "To:"
    QPushButton* showDetails = nullptr; // "Show Details"
    QFrame* search = nullptr;        // "Search": a name box over the items that start with it
    QLineEdit* searchName = nullptr; // the name searched for
    platform::FlexGrid* items = nullptr; // the items found; choosing one fills the code

    // The tab's entry steps: this month so far, the focus in the code box.
    void enter();
    // Enter in "Item Code:".
    void findItem();
    void showLedger();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillItems();
    void chooseItem(int row);

    platform::WindowHost& host_;
};

} // namespace quilla::reports
