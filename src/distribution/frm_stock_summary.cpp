/*
 * Runs the Stock Summary window, which offers the overall report or only the quantity differences,
 * and buttons to refresh, print or list in a grid. Every time the window is shown, open takes
 * today's stock snapshot through TakeDailySnapshot and then calls EnsureGeneralRecords. refresh
 * rebuilds the summary from the day's entries behind a progress strip. report and showInGrid both
 * pass the current option through differenceOnly. showInGrid leaves its statement on the session
 * and reloads an open grid window with it.
 */
#include "distribution/frm_stock_summary.h"

#include "platform/kit/frm_grid.h"
#include "platform/kit/window_parts.h"
#include "distribution/stock_summary.h"
#include "platform/busy_progress.h"
#include "platform/formatting.h"
#include "platform/controls.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>
#include <QVBoxLayout>

#include <optional>

namespace quilla::distribution {

// The distribution windows are built of the window kit.
using namespace platform::kit;

namespace {

const QString kTitle = QStringLiteral("Stock Summary");

QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

frmStockSummary::frmStockSummary(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setWindowTitle(kTitle);
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QGroupBox(kTitle, this);
    auto* v = new QVBoxLayout(frame);
    Label1 = new QLabel(frame);
    Label1->setObjectName(QStringLiteral("Label1"));
    v->addWidget(Label1);
    Option1 = new QRadioButton(QStringLiteral("Over All Report"), frame);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setChecked(true);
    Option2 = new QRadioButton(QStringLiteral("Quantity Difference"), frame);
    Option2->setObjectName(QStringLiteral("Option2"));
    platform::OneChoice({Option1, Option2});
    v->addWidget(Option1);
    v->addWidget(Option2);
    auto* buttons = new QHBoxLayout;
    Command1 = button("Command1", QStringLiteral("Refresh Entries"), frame);
    Command2 = button("Command2", QStringLiteral("Report"), frame);
    Command3 = button("Command3", QStringLiteral("Show in Grid"), frame);
    Command4 = button("Command4", QStringLiteral("Close"), frame);
    for (QPushButton* b : {Command1, Command2, Command3, Command4})
        buttons->addWidget(b);
    v->addLayout(buttons);
    outer->addWidget(frame, 0, Qt::AlignLeft | Qt::AlignTop);
    outer->addStretch(1);

    connect(Command1, &QPushButton::clicked, this, [this] { refresh(); });
    connect(Command2, &QPushButton::clicked, this, [this] { report(); });
    connect(Command3, &QPushButton::clicked, this, [this] { showInGrid(); });
    connect(Command4, &QPushButton::clicked, this, [this] { CloseWindow(this); });
}

void frmStockSummary::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // open runs on every show; its result, TakeDailySnapshot's answer, tells whether a snapshot
    // was taken this time.
    open();
}

bool frmStockSummary::differenceOnly() const { return Option2->isChecked(); }

bool frmStockSummary::open() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return false;
    const QDate today = today_();
    bool taken = false;
    try {
        // The progress strip only when this opening takes the day's snapshot.
        std::optional<platform::BusyProgress> work;
        taken = TakeDailySnapshot(s.db(), today, [&](int done, int steps) {
            if (!work)
                work.emplace(host_, steps);
            (*work)(done, steps);
        });
        // Runs after the snapshot, inside the same try, so its failure is reported the same way.
        EnsureGeneralRecords(s.db());
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(QStringLiteral("Today's stock could not be taken:\n") + e.reason(), kTitle);
        // On failure the label keeps its earlier text and open reports that no snapshot was taken.
        return false;
    }
    Label1->setText(QStringLiteral("Stock of %1 at the start of the day").arg(platform::FormatDate(today, QStringLiteral("dd-MMM-yyyy"))));
    return taken;
}

bool frmStockSummary::refresh() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return false;
    try {
        // Unlike open, refresh always shows the strip, sized by the fixed kRefreshSteps.
        platform::BusyProgress work(host_, kRefreshSteps);
        RefreshStockSummary(s.db(), today_(), [&work](int done, int steps) { work(done, steps); });
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(QStringLiteral("The day's entries could not be refreshed:\n") + e.reason(), kTitle);
        return false;
    }
    // The label records both the snapshot day and the time of the last refresh, as hours and
    // minutes.
    Label1->setText(QStringLiteral("Stock of %1 at the start of the day; entries refreshed at %2")
                        .arg(platform::FormatDate(today_(), QStringLiteral("dd-MMM-yyyy")),
                             QTime::currentTime().toString(QStringLiteral("hh:mm"))));
    return true;
}

void frmStockSummary::report() {
    platform::Session& s = host_.session();
    if (s.connected())
        ShowPrepared(host_, [&] { return StockSummaryReport(s.db(), differenceOnly()); });
}

void frmStockSummary::showInGrid() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    const Statement st = StockSummaryStatement(differenceOnly());
    // The statement and its values are stored on the session, and any open frmGrid is then
    // reloaded below.
    s.ListStatement = st.sql;
    s.ListValues = st.values;
    // An open list window is shown the new statement too.
    if (auto* list = qobject_cast<frmGrid*>(host_.openChild(QStringLiteral("frmGrid"))))
        list->load();
}

} // namespace quilla::distribution
