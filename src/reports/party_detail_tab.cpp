/*
 * Builds the detail-report tab for invoices or for purchases: a period and one customer or
 * supplier, each applied only while its check box is ticked. The constructor lays out and wires
 * the widgets, enter() resets the period to this month and refills the pick list, and criteria()
 * turns the ticked boxes into a QryDesCriteria. showReport() passes those criteria and today's
 * date to InvoiceDetailReport or PurchaseDetailReport through kit::ShowReport. The kind given at
 * construction picks every object name, caption and search query, and is kept in kind_ for
 * criteria() and showReport().
 */
#include "reports/party_detail_tab.h"

#include "platform/kit/tab_parts.h"
#include "platform/messages.h"
#include "reports/centre_reports.h"
#include "platform/kit/pick_list.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace quilla::reports {

using platform::kit::PickList;

PartyDetailTab::PartyDetailTab(platform::WindowHost& host, Kind kind, QWidget* parent)
    : QWidget(parent), host_(host), kind_(kind) {
    // This one flag drives every name, caption and query choice below, so both kinds share a
    // single layout.
    const bool invoices = kind == Invoices;
    auto* grid = new QGridLayout(this);
    checkDate = platform::kit::CheckBox(invoices ? "chkInvDate" : "chkPurchDate", QStringLiteral("Date"), this, true);
    from = platform::kit::DatePicker(invoices ? "dtInvFrom" : "dtPurchFrom", this, true);
    to = platform::kit::DatePicker(invoices ? "dtInvTo" : "dtPurchTo", this, false);
    checkParty = platform::kit::CheckBox(invoices ? "chkCustomer" : "chkSupplier",
                                        invoices ? QStringLiteral("Customer") : QStringLiteral("Supplier"), this);
    // Each search query takes a single LIKE pattern matched against the lowercased name, with '!'
    // declared as the escape character, so any %, _ or ! in the pattern must be escaped with '!'.
    parties = invoices ? new PickList(host, "txtCustSearch", "grdCustomers", QStringLiteral("Search:"),
                                      QStringLiteral("SELECT CID AS \"ID\", Name AS \"Name\" FROM Customer "
                                                     "WHERE lower(Name) LIKE ? ESCAPE '!' ORDER BY CID"),
                                      {500, 3500}, this)
                       : new PickList(host, "txtSuppSearch", "grdSuppliers", QStringLiteral("Search:"),
                                      QStringLiteral("SELECT SID AS \"ID\", Name AS \"Name\" FROM Supplier "
                                                     "WHERE lower(Name) LIKE ? ESCAPE '!' ORDER BY SID"),
                                      {500, 3900}, this);
    // The list stays disabled until checkParty is toggled on, through the connection below.
    parties->setEnabled(false);
    report = platform::kit::Button(invoices ? "cmdInvReport" : "cmdPurchReport", QStringLiteral("Report"), this);

    auto* fromLabel = new QLabel(QStringLiteral("From"), this);
    auto* toLabel = new QLabel(QStringLiteral("To"), this);
    grid->addWidget(checkDate, 0, 0);
    grid->addWidget(fromLabel, 0, 1);
    grid->addWidget(from, 0, 2);
    grid->addWidget(toLabel, 0, 3);
    grid->addWidget(to, 0, 4);
    grid->addWidget(checkParty, 1, 0);
    grid->addWidget(parties, 2, 0, 1, 6);
    grid->addWidget(report, 3, 0);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(5, 1);

    // The two labels are locals, so the lambda copies their pointers. The casts give the
    // initializer list one element type, since it mixes date edits and labels.
    connect(checkDate, &QCheckBox::toggled, this, [=, this](bool on) {
        for (QWidget* w : {static_cast<QWidget*>(from), static_cast<QWidget*>(to), static_cast<QWidget*>(fromLabel),
                           static_cast<QWidget*>(toLabel)})
            w->setEnabled(on);
    });
    connect(checkParty, &QCheckBox::toggled, parties, &QWidget::setEnabled);
    connect(report, &QPushButton::clicked, this, [this] { showReport(); });
}

// For example, entering on 17 March sets the period to 1 March through 17 March. The list is
// refilled on each entry, so parties added since the last visit appear.
void PartyDetailTab::enter() {
    const QDate today = QDate::currentDate();
    from->setDate(QDate(today.year(), today.month(), 1));
    to->setDate(today);
    parties->fill();
}

// An unticked box leaves its field of the criteria unset, so with neither box ticked this returns
// empty criteria, not nothing.
std::optional<QryDesCriteria> PartyDetailTab::criteria() const {
    QryDesCriteria c;
    if (checkDate->isChecked())
        c.date = std::make_pair(from->date(), to->date());
    if (checkParty->isChecked()) {
        c.party = parties->chosen();
        // An empty choice means the list has no row to pick, for instance after a search that
        // matched nobody; the user is told and no criteria are returned.
        if (!c.party) {
            const bool invoices = kind_ == Invoices;
            platform::Messages::error(invoices ? QStringLiteral("No customer is listed to choose. Clear the search box, "
                                                                "or untick \"Customer\".")
                                               : QStringLiteral("No supplier is listed to choose. Clear the search box, "
                                                                "or untick \"Supplier\"."),
                                      invoices ? QStringLiteral("Customer?") : QStringLiteral("Supplier?"));
            return std::nullopt;
        }
    }
    return c;
}

void PartyDetailTab::showReport() {
    const std::optional<QryDesCriteria> c = criteria();
    if (!c)
        return;
    // Today is read once and used both as the report's date and for nothing else here.
    const QDate today = QDate::currentDate();
    platform::kit::ShowReport(host_, [&] {
        return kind_ == Invoices ? InvoiceDetailReport(*c, today) : PurchaseDetailReport(*c, today);
    });
}

} // namespace quilla::reports
