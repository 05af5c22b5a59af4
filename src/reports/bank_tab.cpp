/*
 * Builds the bank tab and turns its controls into one set of statement criteria that both outputs
 * share. enter() resets the period to this month so far, reloads the bank list and, when List is
 * enabled, lists the entries. criteria() reads the bank box, the dates and the chosen option.
 * showList runs the statement built from those criteria into the grid, and showReport hands the
 * matching bank statement report to ShowReport. Both outputs do nothing without a connected
 * session.
 */
#include "reports/bank_tab.h"

#include "data/lookups.h"
#include "platform/kit/tab_parts.h"
#include "platform/grid/flex_grid.h"
#include "platform/list_fill.h"
#include "platform/controls.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace quilla::reports {

BankTab::BankTab(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* grid = new QGridLayout(this);
    banks = platform::kit::ListBox("cboBank", this);
    from = platform::kit::DatePicker("dtBankFrom", this, true);
    to = platform::kit::DatePicker("dtBankTo", this, false);
    all = platform::kit::Option("optBankAll", QStringLiteral("All"), this, true);
    deposits = platform::kit::Option("optDeposite", QStringLiteral("Deposite"), this);
    withdrawals = platform::kit::Option("optWithdrawal", QStringLiteral("Withdrawal"), this);
    // The three options are grouped by OneChoice, and criteria() falls back to All when neither of
    // the other two is checked.
    platform::OneChoice({all, deposits, withdrawals});
    entries = new platform::FlexGrid(this);
    entries->setObjectName(QStringLiteral("grdBank"));
    list = platform::kit::Button("cmdBankList", QStringLiteral("List"), this);
    report = platform::kit::Button("cmdBankReport", QStringLiteral("Report"), this);
    grid->addWidget(new QLabel(QStringLiteral("Bank:"), this), 0, 0);
    grid->addWidget(banks, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("From"), this), 1, 0);
    grid->addWidget(from, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("To"), this), 1, 2);
    grid->addWidget(to, 1, 3);
    grid->addWidget(all, 2, 1);
    grid->addWidget(deposits, 2, 2);
    grid->addWidget(withdrawals, 2, 3);
    grid->addWidget(list, 3, 1);
    grid->addWidget(report, 3, 2);
    grid->addWidget(entries, 4, 0, 1, 6);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(5, 1);
    connect(list, &QPushButton::clicked, this, [this] { showList(); });
    connect(report, &QPushButton::clicked, this, [this] { showReport(); });
}

void BankTab::enter() {
    const QDate today = QDate::currentDate();
    // The dates are set before the connection check, so even an unconnected tab opens on the first
    // of this month through today.
    from->setDate(QDate(today.year(), today.month(), 1));
    to->setDate(today);
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    try {
        // A failed list load is only logged: the tab stays open with whatever the box held, and
        // the listing below still runs.
        platform::FillList(s.db(), QStringLiteral("SELECT BSNO, Name FROM Bank ORDER BY BSNO"), {}, banks, true);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Report Section:" << e.what();
    }
    if (list->isEnabled())
        showList();
}

accounts::BankStatementCriteria BankTab::criteria() const {
    accounts::BankStatementCriteria c;
    bool ok = false;
    // The bank is set only when the key part of the box's text converts to a whole number;
    // otherwise the criteria keep their default bank, while bankText still carries the full text.
    const int bank = data::ListItemKey(banks->currentText()).toInt(&ok);
    if (ok)
        c.bank = bank;
    c.bankText = banks->currentText();
    c.from = from->date();
    c.to = to->date();
    // Deposits is tested before Withdrawals, and All is taken whenever neither is checked.
    c.type = deposits->isChecked()      ? accounts::EntryFilter::Deposits
             : withdrawals->isChecked() ? accounts::EntryFilter::Withdrawals
                                        : accounts::EntryFilter::All;
    return c;
}

void BankTab::showList() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    const accounts::Statement st = accounts::BankStatementStatement(criteria());
    platform::FillGrid(s.db(), st.sql, st.values, entries);
    // The fourth column's width is set after the fill, so each new listing gets it.
    entries->setColWidth(3, 4000);
}

void BankTab::showReport() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    // The criteria are read before ShowReport runs, so the report uses the controls as they stood
    // at the click.
    const accounts::BankStatementCriteria c = criteria();
    platform::kit::ShowReport(host_, [&] { return accounts::BankStatementReport(s.db(), c); });
}

} // namespace quilla::reports
