/*
 * Builds the report centre: a caption row with a clickable "X" label above a tab widget of eleven
 * pages, each a report tab built on the shared window host. The invoice page puts the invoice
 * detail tab and a posting frame side by side. Changing the current tab runs that page's entry
 * steps through runEntry, and enterTab also runs them when the tab is already current. Button
 * availability is set once, at construction, from the session's rights table. The close label is
 * watched by the window's own event filter.
 */
#include "reports/frm_report.h"

#include "platform/rights.h"
#include "reports/account_tab.h"
#include "reports/bank_tab.h"
#include "reports/employee_tab.h"
#include "reports/posting_frame.h"
#include "reports/party_detail_tab.h"
#include "reports/person_detail_tab.h"
#include "reports/salary_tab.h"
#include "reports/stock_ledger_tab.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quilla::reports {

frmReport::frmReport(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setWindowTitle(QStringLiteral("Report Section"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Report Section"), this);
    caption->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    top->addWidget(caption);
    top->addStretch(1);
    lblClose = new QLabel(QStringLiteral("X"), this);
    lblClose->setObjectName(QStringLiteral("lblClose"));
    lblClose->setToolTip(QStringLiteral("Close"));
    lblClose->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt; padding: 0 8px;"));
    lblClose->setCursor(Qt::PointingHandCursor);
    lblClose->installEventFilter(this);
    top->addWidget(lblClose);
    layout->addLayout(top);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    customers = new AccountTab(host, Party::Customer, SSTab1);
    suppliers = new AccountTab(host, Party::Supplier, SSTab1);
    stock = new StockLedgerTab(host, SSTab1);
    // Makes an empty, named page owned by the tab widget; it is used for the invoice page, which
    // gets its own layout, and for the cash tab, which holds nothing.
    auto page = [this](const char* name) {
        auto* w = new QWidget(SSTab1);
        w->setObjectName(QLatin1String(name));
        return w;
    };
    // The order of addTab calls, not the order of construction, fixes each page's index, and
    // runEntry switches on those indexes through the Tab enum: customer 0, supplier 1, invoice 2,
    // purchase 3, employee 4, salesman 5, salary 6, bank 7, representative 8, cash 9, stock 10.
    // Reordering these calls without changing the enum would run the wrong tab's entry steps.
    SSTab1->addTab(customers, QStringLiteral("Customer"));
    SSTab1->addTab(suppliers, QStringLiteral("Suppliers"));
    invoicePage = page("tabInvoice");
    auto* invoiceLayout = new QHBoxLayout(invoicePage);
    invoices = new PartyDetailTab(host, PartyDetailTab::Invoices, invoicePage);
    invoiceLayout->addWidget(invoices, 1);
    posting = new PostingFrame(host, invoicePage);
    invoiceLayout->addWidget(posting, 0, Qt::AlignTop);
    employees = new EmployeeTab(host, SSTab1);
    purchases = new PartyDetailTab(host, PartyDetailTab::Purchases, SSTab1);
    salesmen = new PersonDetailTab(host, PersonDetailTab::Salesman, SSTab1);
    salary = new SalaryTab(host, SSTab1);
    representatives = new PersonDetailTab(host, PersonDetailTab::Representative, SSTab1);
    SSTab1->addTab(invoicePage, QStringLiteral("Invoice"));
    SSTab1->addTab(purchases, QStringLiteral("Purchase"));
    SSTab1->addTab(employees, QStringLiteral("Employee"));
    SSTab1->addTab(salesmen, QStringLiteral("Salesman"));
    SSTab1->addTab(salary, QStringLiteral("Salary"));
    bank = new BankTab(host, SSTab1);
    SSTab1->addTab(bank, QStringLiteral("Bank"));
    SSTab1->addTab(representatives, QStringLiteral("Sale Representative"));
    SSTab1->addTab(page("tabCash"), QStringLiteral("Cash Transaction"));
    SSTab1->addTab(stock, QStringLiteral("Stock "));
    layout->addWidget(SSTab1, 1);
    // The signal is connected only after every tab is added, so the change to index 0 made by the
    // first addTab runs no entry steps during construction.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int index) { runEntry(index); });
    // This must come after all tab widgets exist, because it reaches into their buttons.
    applyRights();
}

// An out-of-range index is ignored. Switching to another tab emits currentChanged, so that tab's
// entry steps run. Choosing the tab that is already current does nothing.
void frmReport::showTab(int index) {
    if (index >= 0 && index < SSTab1->count())
        SSTab1->setCurrentIndex(index);
}

// setCurrentIndex emits nothing when the index does not change, so the already-current case calls
// runEntry directly. For example, enterTab(3) while on tab 3 calls purchases->enter() exactly
// once.
void frmReport::enterTab(int index) {
    if (index < 0 || index >= SSTab1->count())
        return;
    if (SSTab1->currentIndex() == index)
        runEntry(index);
    else
        SSTab1->setCurrentIndex(index); // its entry steps run on the change
}

// An exception thrown by a tab's entry step is logged with the tab index and swallowed, so it does
// not propagate out of the currentChanged handler.
void frmReport::runEntry(int index) {
    try {
        switch (index) {
        case PageInvoice:
            invoices->enter();
            posting->enter();
            break;
        case PageEmployee:
            employees->fill();
            break;
        case PagePurchase:
            purchases->enter();
            break;
        case PageSalesman:
            salesmen->enter();
            break;
        case PageSalary:
            salary->enter();
            break;
        case PageBank:
            bank->enter();
            break;
        case PageRepresentative:
            representatives->enter();
            break;
        case PageStock:
            stock->enter();
            break;
        default:
            break; // the customer, supplier and cash tabs have no entry steps
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "Report Section: entering tab" << index << "-" << e.what();
    }
}

// One section right can govern several tabs. For example, the Accounts Reports right alone enables
// the customer, supplier, stock detail, salesman and salary buttons. Rights are read only when the
// window is built, so a later change to the session's table is not picked up here.
void frmReport::applyRights() {
    const platform::RightsTable& rights = host_.session().Rights;
    const bool accounts = platform::rightsOf(rights, platform::SectAccountsReports).Report;
    for (QPushButton* b : {customers->report, suppliers->report, stock->showDetails, salesmen->report, salary->report})
        b->setEnabled(accounts);
    invoices->report->setEnabled(platform::rightsOf(rights, platform::SectInvoice).Report);
    purchases->report->setEnabled(platform::rightsOf(rights, platform::SectPurchase).Report);
    const bool banking = platform::rightsOf(rights, platform::SectBank).Report;
    bank->list->setEnabled(banking);
    bank->report->setEnabled(banking);
    // The employee tab is given the right as a whole, through setAllowed, rather than having a
    // single button toggled here.
    employees->setAllowed(platform::rightsOf(rights, platform::SectEmployee).Report);
}

// A click closes the window on mouse release. When the widget sits inside a QMdiSubWindow, that
// frame is closed, so no empty frame is left behind. Returning true stops the release from
// reaching the label.
bool frmReport::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblClose && event->type() == QEvent::MouseButtonRelease) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quilla::reports
