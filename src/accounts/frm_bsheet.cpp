/*
 * Shows a balance sheet computed into rows kept per workstation, with a grid of asset and
 * liability amounts and three total labels. On the first showing after construction or a close,
 * and on Refresh, the user is asked whether to rebuild from the start. rebuild recalculates the
 * cash book and the sheet, while compute alone recalculates only the sheet, then fills the grid
 * and labels. A WorkRowsLock for this workstation is held during a rebuild, and in compute until
 * the grid has read the rows. totals_ keeps the last computed totals for both the labels and the
 * report.
 */
#include "accounts/frm_bsheet.h"

#include "accounts/account_parts.h"
#include "data/work_rows_lock.h"
#include "platform/kit/tab_parts.h"
#include "platform/kit/window_parts.h"
#include "platform/busy_progress.h"
#include "platform/formatting.h"
#include "platform/grid/flex_grid.h"
#include "platform/messages.h"
#include "platform/spreadsheet/flex_excel.h"
#include "platform/system_services.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace quilla::accounts {

namespace {

using platform::kit::Button;

const QString kTitle = QStringLiteral("Balance Sheet");
const QList<int> kWidths{0, 600, 5600, 1500, 1500};

QString money(double v) { return platform::FormatAmount(v); }

QLabel* totalLabel(const char* name, QWidget* parent) {
    auto* l = new QLabel(QStringLiteral("0.00"), parent);
    l->setObjectName(QLatin1String(name));
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

frmBSheet::frmBSheet(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setWindowTitle(kTitle);
    QVBoxLayout* body = AccountsFrame(this, QStringLiteral("Balance Sheet"));
    DG1 = new platform::FlexGrid(this);
    // These header names must match the columns the balance sheet query returns for the grid to
    // format them as money.
    DG1->gridModel()->setMoneyColumns({QStringLiteral("Assetts"), QStringLiteral("Liabilitie")});
    DG1->setObjectName(QStringLiteral("DG1"));
    body->addWidget(DG1, 1);

    auto* totals = new QGridLayout;
    Label1 = totalLabel("Label1", this);
    Label2 = totalLabel("Label2", this);
    Label3 = totalLabel("Label3", this);
    Label3->setText(QStringLiteral("Net  : 0.00"));
    totals->setColumnStretch(0, 1);
    totals->addWidget(new QLabel(QStringLiteral("Total Assets:"), this), 0, 1);
    totals->addWidget(Label1, 0, 2);
    totals->addWidget(new QLabel(QStringLiteral("Total Liabilities:"), this), 1, 1);
    totals->addWidget(Label2, 1, 2);
    totals->addWidget(Label3, 2, 1, 1, 2, Qt::AlignRight);
    body->addLayout(totals);

    auto* buttons = new QHBoxLayout;
    Command1 = Button("Command1", QStringLiteral("Account Receiveable"), this);
    Command2 = Button("Command2", QStringLiteral("Account Payable"), this);
    Command3 = Button("Command3", QStringLiteral("Refresh"), this);
    Command4 = Button("Command4", QStringLiteral("Report"), this);
    Command5 = Button("Command5", QStringLiteral("excel"), this);
    Command6 = Button("Command6", QStringLiteral("Close"), this);
    for (QPushButton* b : {Command1, Command2, Command3, Command4, Command5})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(Command6);
    body->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, [this] { receivables(); });
    connect(Command2, &QPushButton::clicked, this, [this] { payables(); });
    connect(Command3, &QPushButton::clicked, this, [this] {
        // If the user declines or the rebuild fails, nothing is recomputed and the grid keeps its
        // previous contents.
        if (refresh())
            compute(true);
    });
    connect(Command4, &QPushButton::clicked, this, [this] { report(); });
    connect(Command5, &QPushButton::clicked, this, [this] { exportGrid(platform::ExportsFolder()); });
    connect(Command6, &QPushButton::clicked, this, [this] { platform::kit::CloseWindow(this); });
}

QString frmBSheet::workstation() const {
    // The session's computer name is used when it is set, otherwise the system's. The work rows
    // are kept under this name.
    const QString& name = host_.session().ComputerName;
    return name.isEmpty() ? platform::ComputerName() : name;
}

void frmBSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first showing after construction or a close does any work. Declining the rebuild,
    // or a rebuild that fails, makes compute(false) recompute the sheet from the existing cash
    // book. A successful rebuild lets compute reuse the totals it produced.
    if (!std::exchange(reopen_, false) || !host_.session().connected())
        return;
    compute(refresh());
}

void frmBSheet::closeEvent(QCloseEvent* event) {
    reopen_ = true;
    QWidget::closeEvent(event);
}

bool frmBSheet::refresh() {
    if (!host_.session().connected())
        return false;
    if (!platform::Messages::ask(QStringLiteral("Are you sure to calculate from start?"), QStringLiteral("Start"), true))
        return false;
    return rebuild();
}

bool frmBSheet::rebuild() {
    platform::Session& s = host_.session();
    try {
        // The lock lasts until the try block ends, on an error as well, so it covers the whole
        // rebuild.
        const data::WorkRowsLock workRows(s.db(), workstation());
        platform::BusyProgress work(host_, 2);
        totals_ = RebuildBalanceSheet(s.db(), workstation(), s.CurrentUser,
                                      [&work](int done, int steps) { work(done, steps); });
    } catch (const data::DatabaseError& e) {
        // totals_ is not assigned on failure, so the labels and the report keep the previous
        // totals.
        platform::Messages::error(QStringLiteral("The cash book could not be rebuilt; the previous one is kept.\n") +
                                      e.reason(),
                                  kTitle);
        return false;
    }
    return true;
}

bool frmBSheet::compute(bool justRebuilt) {
    platform::Session& s = host_.session();
    if (!s.connected())
        return false;
    // Holding the lock in an optional lets it be taken inside the try block yet stay held until
    // the grid has been filled at the end of the method.
    std::optional<data::WorkRowsLock> workRows; // until the grid has read the rows
    try {
        workRows.emplace(s.db(), workstation());
        if (!justRebuilt) // a rebuild computed the sheet with the cash book
            totals_ = ComputeBalanceSheet(s.db(), workstation());
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(QStringLiteral("The balance sheet could not be computed:\n") + e.reason(), kTitle);
        return false;
    }
    const Statement st = BalanceSheetStatement(workstation());
    platform::FillGrid(s.db(), st.sql, st.values, DG1);
    SetWidths(DG1, kWidths);
    DG1->setColAlignment(3, 7); // the amounts right-aligned
    DG1->setColAlignment(4, 7);
    Label1->setText(money(totals_.assets));
    Label2->setText(money(totals_.liabilities));
    // The net figure is derived from the same totals_ the two labels above show.
    Label3->setText(QStringLiteral("Net  : ") + money(totals_.net()));
    return true;
}

void frmBSheet::report() {
    if (host_.session().connected())
        platform::kit::ShowPrepared(host_, [this] { return BalanceSheetReport(workstation(), totals_); });
}

void frmBSheet::receivables() {
    if (host_.session().connected())
        platform::kit::ShowPrepared(host_, [] { return ReceivablesReport(); });
}

void frmBSheet::payables() {
    if (host_.session().connected())
        platform::kit::ShowPrepared(host_, [] { return PayablesReport(); });
}

QString frmBSheet::exportGrid(const QString& folder) { return platform::ExportGrid(host_, *DG1, folder); }

} // namespace quilla::accounts
