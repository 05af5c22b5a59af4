#pragma once

#include "platform/window_host.h"
#include "reports/query_designer.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace quilla::platform::kit {
class PickList;
}

namespace quilla::reports {

// The "Salesman" and "Sale Representative" tabs: the sales of one person, narrowed by
// company, period and invoice range when ticked.
class PersonDetailTab : public QWidget {
    Q_OBJECT

public:
    enum Kind { Salesman, Representative };
    PersonDetailTab(platform::WindowHost& host, Kind kind, QWidget* parent = nullptr);

    platform::kit::PickList* persons = nullptr;       // the salesman (representative) chosen by name
    QCheckBox* checkDate = nullptr;    // "Date": limit to the period
    QDateEdit* from = nullptr;         // period from
    QDateEdit* to = nullptr;           // period to
    QCheckBox* checkCompany = nullptr; // "Company": limit to one company
    QComboBox* companies = nullptr;    // "code      name"
    QCheckBox* checkInvoice = nullptr; // "Invoice": limit to the number range
    QLineEdit* invoiceFrom = nullptr;  // first invoice
    QLineEdit* invoiceTo = nullptr;    // last invoice
    QPushButton* report = nullptr;     // "Report"

    // The entry steps: this month so far, both lists afresh, today's invoice range.
    void enter();
    // The person and the ticked criteria; nothing after telling the user what is missing.
    std::optional<QryDesCriteria> criteria() const;
    void showReport();

private:
    platform::WindowHost& host_;
    Kind kind_;
};

} // namespace quilla::reports
