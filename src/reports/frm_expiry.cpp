/*
 * Builds the Expiry Report window from three tabs: the criteria panel with its batch list and
 * report, the batch entry tab, and the near-expiry tab. Each of the four criteria is a check box
 * that enables its framed controls and decides whether criteria() fills that field. "Show List"
 * and "Report" both read criteria() when clicked: the list goes through ExpiryStatement and
 * FormattedRows, the report through ExpiryReport. The item code box shows the matching item's name
 * as it is typed.
 */
#include "reports/frm_expiry.h"

#include "data/lookups.h"
#include "platform/kit/list_search.h"
#include "platform/kit/tab_parts.h"
#include "platform/kit/window_parts.h"
#include "platform/formatting.h"
#include "platform/grid/flex_grid.h"
#include "platform/list_fill.h"
#include "platform/messages.h"
#include "reports/batch_entry_tab.h"
#include "reports/near_expiry_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quilla::reports {

namespace {

const QString kTitle = QStringLiteral("Expiry Report");
// One width per grid column: the running number, then the six columns ExpiryStatement returns.
const QList<int> kWidths{500, 1000, 2000, 2000, 1500, 800, 2000};

// A criterion: its check box and the captioned frame of controls it enables.
void criterion(QGridLayout* g, int row, QCheckBox* box, const QString& caption, const QList<QWidget*>& controls) {
    auto* frame = new QGroupBox(caption, box->parentWidget());
    auto* h = new QHBoxLayout(frame);
    for (QWidget* c : controls)
        h->addWidget(c);
    h->addStretch(1);
    // toggled fires only on a change, so the frame's first state is copied from the box here.
    frame->setEnabled(box->isChecked());
    QObject::connect(box, &QCheckBox::toggled, frame, &QWidget::setEnabled);
    g->addWidget(box, row, 0, Qt::AlignTop);
    g->addWidget(frame, row, 1);
}

} // namespace

frmExpiry::frmExpiry(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setWindowTitle(kTitle);
    auto* layout = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    layout->addWidget(SSTab1, 1);
    SSTab1->addTab(buildReportTab(), QStringLiteral("Expiry Report"));
    entry = new BatchEntryTab(host, SSTab1);
    SSTab1->addTab(entry, QStringLiteral("Enter Batch Expiry"));
    others = new NearExpiryTab(host, SSTab1);
    SSTab1->addTab(others, QStringLiteral("Others"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    Command8 = platform::kit::Button("Command8", QStringLiteral("Close"), this);
    bottom->addWidget(Command8);
    layout->addLayout(bottom);
    connect(Command8, &QPushButton::clicked, this, [this] { platform::kit::CloseWindow(this); });
    // Runs last because it fills Combo1 and refreshes the entry tab's register, both of which must
    // exist by now.
    load();
}

QWidget* frmExpiry::buildReportTab() {
    auto* page = new QWidget(SSTab1);
    auto* row = new QHBoxLayout(page);
    auto* frame = new QGroupBox(QStringLiteral("Search Criteria"), page);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(frame);
    Check1 = platform::kit::CheckBox("Check1", QStringLiteral("Date"), frame, true);
    DTPicker1 = MonthPicker("DTPicker1", frame, 6);
    criterion(g, 0, Check1, QStringLiteral("Expiry of the month"), {DTPicker1});
    Check2 = platform::kit::CheckBox("Check2", QStringLiteral("Company"), frame);
    Combo1 = new platform::kit::CodedList(frame); // chosen from the list; nothing typed
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumContentsLength(30);
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    criterion(g, 1, Check2, QStringLiteral("Company"), {Combo1});
    Check3 = platform::kit::CheckBox("Check3", QStringLiteral("Batch #"), frame);
    Text7 = platform::kit::Edit("Text7", frame);
    criterion(g, 2, Check3, QStringLiteral("Batch Number"), {Text7});
    Check4 = platform::kit::CheckBox("Check4", QStringLiteral("Item"), frame);
    // Starts as "00", so the label below shows what the look-up answers for that code until one is
    // typed.
    Text8 = platform::kit::Edit("Text8", frame, QStringLiteral("00"));
    Label1 = new QLabel(frame);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(Label1->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18);
    auto* item = new QWidget(frame);
    auto* itemColumn = new QVBoxLayout(item);
    itemColumn->setContentsMargins(0, 0, 0, 0);
    itemColumn->addWidget(Text8);
    itemColumn->addWidget(Label1);
    criterion(g, 3, Check4, QStringLiteral("Item Code"), {item});
    auto* buttons = new QHBoxLayout;
    Command1 = platform::kit::Button("Command1", QStringLiteral("Show List"), frame);
    Command2 = platform::kit::Button("Command2", QStringLiteral("Report"), frame);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    g->addLayout(buttons, 4, 0, 1, 2);
    g->setRowStretch(5, 1);
    row->addWidget(frame);
    Grid1 = new platform::FlexGrid(page);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    row->addWidget(Grid1, 1);

    // Every keystroke looks the name up again, so Label1 follows the box.
    connect(Text8, &QLineEdit::textChanged, this, [this] { showItemName(); });
    connect(Command1, &QPushButton::clicked, this, [this] { showList(); });
    connect(Command2, &QPushButton::clicked, this, [this] { report(); });
    return page;
}

void frmExpiry::load() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    try {
        // A failing company list is only logged, and the window still opens.
        platform::FillList(s.db(), QStringLiteral("SELECT ID, Name FROM Company ORDER BY ID"), {}, Combo1, true);
    } catch (const data::DatabaseError& e) {
        qWarning().noquote() << "Expiry Report: the companies -" << e.reason();
    }
    // Shows the name for the starting code "00".
    showItemName();
    entry->refreshRegister();
}

void frmExpiry::showTab(int index) {
    // Indices outside the tabs are ignored.
    if (index >= 0 && index < SSTab1->count())
        SSTab1->setCurrentIndex(index);
}

void frmExpiry::showItemName() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    Label1->setText(ItemNameOf(s.db(), Text8->text()));
}

ExpiryCriteria frmExpiry::criteria() const {
    ExpiryCriteria c;
    // Only checked criteria are set, and the text boxes are passed as typed.
    if (Check1->isChecked())
        c.month = DTPicker1->date();
    c.company = platform::kit::ChoiceOf(Check2, Combo1);
    if (Check3->isChecked())
        c.batch = Text7->text();
    if (Check4->isChecked())
        c.item = Text8->text();
    return c;
}

void frmExpiry::showList() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    try {
        // Expiry is printed with the pattern "MMMM yyyy" (its month's name and year), as the
        // report prints it; the other columns show as the grid shows any value.
        ShowGridRows(Grid1, FormattedRows(s.db(), ExpiryStatement(criteria()),
                                          {{QStringLiteral("Expiry"), QStringLiteral("MMMM yyyy")}}),
                     kWidths);
    } catch (const std::exception& e) {
        // Any failure, from the database or elsewhere, ends in a message box under the window's
        // title. A failure while the rows are read leaves the grid as it was.
        platform::Messages::error(QString::fromStdString(e.what()), kTitle);
    }
}

void frmExpiry::report() {
    // The report uses the same criteria as the list.
    platform::kit::ShowPrepared(host_, [&] { return ExpiryReport(criteria()); });
}

} // namespace quilla::reports
