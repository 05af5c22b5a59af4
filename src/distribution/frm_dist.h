#pragma once

#include "platform/window_host.h"

#include <QWidget>

class QPushButton;
class QTabWidget;

namespace quilla::distribution {

class DebtorTab;
class PersonSaleTab;
class StockSaleTab;

// "Distribution Reports": the distribution manager's workbench, eight tabs of area-wise,
// unit-wise, salesman, representative, debtor and recovery reports.
class frmDist : public QWidget, public platform::TabbedWindow {
    Q_OBJECT

public:
    explicit frmDist(platform::WindowHost& host, QWidget* parent = nullptr);

    QTabWidget* SST = nullptr;         // the eight report tabs
    StockSaleTab* stockSale = nullptr; // tab 0
    PersonSaleTab* salesman = nullptr; // tab 3
    PersonSaleTab* representative = nullptr; // tab 4
    DebtorTab* debtors = nullptr;      // tab 5
    QPushButton* Command2 = nullptr;   // "Close"

    void showTab(int index) override;
    // "Close": unloads the window; the next opening starts afresh.
    void unload();

private:
    // The opening steps: every tab's lists and date pickers, the group fix-up, today's
    // invoice range and the stored area-wise result. A step that fails leaves its
    // controls empty and the next step runs.
    void load();

    platform::WindowHost& host_;
};

} // namespace quilla::distribution
