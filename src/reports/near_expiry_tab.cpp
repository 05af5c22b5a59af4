/*
 * Provides a report tab for near-expiry batches. Three exclusive options pick a 30, 60 or 90 day
 * window, and buttons show the list, print it as a report or export it. showList runs the
 * statement, formats its columns, fills the grid, then sets the window line and totals from a
 * separate figures query. report hands a prepared page report to the host, and exportList
 * refreshes the list before writing the grid out. showList and report do nothing without a
 * database connection.
 */
#include "reports/near_expiry_tab.h"

#include "platform/kit/tab_parts.h"
#include "platform/kit/window_parts.h"
#include "platform/busy_progress.h"
#include "platform/formatting.h"
#include "platform/grid/flex_grid.h"
#include "platform/messages.h"
#include "platform/spreadsheet/flex_excel.h"
#include "reports/batch_entry_tab.h"
#include "reports/near_expiry.h"
#include "platform/controls.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quilla::reports {

namespace {
// Column widths passed to ShowGridRows: nine entries for the statement's eight fields.
const QList<int> kWidths{500, 1000, 3000, 2200, 1300, 1300, 900, 1100, 1400};
} // namespace

NearExpiryTab::NearExpiryTab(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Expiring within"), this);
    frame->setObjectName(QStringLiteral("Frame7"));
    auto* row = new QHBoxLayout(frame);
    Option1 = platform::kit::Option("Option1", QStringLiteral("30 Days"), frame);
    Option2 = platform::kit::Option("Option2", QStringLiteral("60 Days"), frame);
    // 90 days starts checked, which matches the value days() falls back to.
    Option3 = platform::kit::Option("Option3", QStringLiteral("90 Days"), frame, true);
    platform::OneChoice({Option1, Option2, Option3});
    Command5 = platform::kit::Button("Command5", QStringLiteral("Show List"), frame);
    Command6 = platform::kit::Button("Command6", QStringLiteral("Report"), frame);
    Command7 = platform::kit::Button("Command7", QStringLiteral("To &Excell"), frame);
    for (QWidget* w : QList<QWidget*>{Option1, Option2, Option3})
        row->addWidget(w);
    row->addSpacing(24);
    for (QWidget* w : QList<QWidget*>{Command5, Command6, Command7})
        row->addWidget(w);
    row->addStretch(1);
    layout->addWidget(frame);
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    layout->addWidget(Label6);
    Grid3 = new platform::FlexGrid(this);
    Grid3->setObjectName(QStringLiteral("Grid3"));
    layout->addWidget(Grid3, 1);
    auto* figures = new QHBoxLayout;
    Label7 = new QLabel(QStringLiteral("Batches : 0"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label8 = new QLabel(QStringLiteral("Value at T.P. : 0.00"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    for (QLabel* l : {Label7, Label8}) {
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        figures->addWidget(l);
        figures->addSpacing(32);
    }
    figures->addStretch(1);
    layout->addLayout(figures);

    connect(Command5, &QPushButton::clicked, this, [this] { showList(); });
    connect(Command6, &QPushButton::clicked, this, [this] { report(); });
    connect(Command7, &QPushButton::clicked, this, [this] { exportList(platform::ExportsFolder()); });
}

// Any state other than the first two options checked yields 90, including the case where no option
// is checked.
int NearExpiryTab::days() const { return Option1->isChecked() ? 30 : Option2->isChecked() ? 60 : 90; }

void NearExpiryTab::showList() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    // Today's date is read once, so the statement, the totals and the window line all use the same
    // date even if the clock passes midnight during the queries.
    const QDate today = today_();
    try {
        // Each named column gets a display format: dates as dd-MMM-yyyy, Qty with up to two
        // decimals, and TP and Value with exactly two.
        const GridRows rows = FormattedRows(s.db(), NearExpiryStatement(today, days()),
                                            {{QStringLiteral("Expiry"), QStringLiteral("dd-MMM-yyyy")},
                                             {QStringLiteral("Qty"), QStringLiteral("0.##")},
                                             {QStringLiteral("TP"), QStringLiteral("0.00")},
                                             {QStringLiteral("Value"), QStringLiteral("0.00")}});
        ShowGridRows(Grid3, rows, kWidths);
        for (int col : {7, 8})
            Grid3->setColAlignment(col, 7);
        // The totals come from their own query rather than from summing the grid rows.
        const NearExpiryTotals t = NearExpiryFigures(s.db(), today, days());
        Label6->setText(NearExpiryWindowText(today, days()));
        Label7->setText(QStringLiteral("Batches : %1").arg(t.batches));
        Label8->setText(QStringLiteral("Value at T.P. : ") + platform::FormatAmount(t.value));
    } catch (const std::exception& e) {
        platform::Messages::error(QString::fromStdString(e.what()), QStringLiteral("Expiry Report"));
    }
}

void NearExpiryTab::report() {
    platform::Session& s = host_.session();
    // The lambda captures the session by reference and builds the report with today's date and the
    // currently chosen window.
    if (s.connected())
        platform::kit::ShowPrepared(host_, [&] { return NearExpiryReport(s.db(), today_(), days()); });
}

QString NearExpiryTab::exportList(const QString& folder) {
    showList(); // the list of the window chosen now, not of an earlier choice
    // ExportGrid writes out whatever Grid3 holds. If showList returned early or failed, that is
    // the previous list.
    return platform::ExportGrid(host_, *Grid3, folder);
}

} // namespace quilla::reports
