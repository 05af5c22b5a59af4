#pragma once

#include "platform/window_host.h"
#include "reports/query_designer.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QDateEdit;
class QPushButton;

namespace quilla::platform::kit {
class PickList;
}

namespace quilla::reports {

// The invoice detail report of the "Invoice" tab and the purchase detail report of the
// "Purchase" tab: a period and one customer or supplier, each when ticked.
class PartyDetailTab : public QWidget {
    Q_OBJECT

public:
    enum Kind { Invoices, Purchases };
    PartyDetailTab(platform::WindowHost& host, Kind kind, QWidget* parent = nullptr);

    QCheckBox* checkDate = nullptr;  // "Date": limit to the period
    QDateEdit* from = nullptr;       // period from
    QDateEdit* to = nullptr;         // period to
    QCheckBox* checkParty = nullptr; // "Customer" / "Supplier": limit to the one chosen
    platform::kit::PickList* parties = nullptr;     // the customers (suppliers) by name
    QPushButton* report = nullptr;   // "Report"

    // The entry steps: this month so far, the list afresh.
    void enter();
    // The ticked criteria; nothing (after telling the user) when "Customer"/"Supplier" is
    // ticked with nobody to choose.
    std::optional<QryDesCriteria> criteria() const;
    void showReport();

private:
    platform::WindowHost& host_;
    Kind kind_;
};

} // namespace quilla::reports
