/*
 * Builds the "Sales Dashboard" window, keeps its last computed figures and shows them. Each time
 * the window is shown, and on Refresh, refresh computes every figure through ComputeDashboard
 * under a busy indicator, stores them in figures_ and passes them to display. display fills the
 * tile labels and the caption and replaces the three charts. Print and Save as PDF render figures_
 * as they stood after the last refresh, without reading the database again. An event filter on the
 * two top-ten views rebuilds their charts when a resize changes the width their bar labels get.
 */
#include "dashboard/frm_dashboard.h"
#include "platform/file_dialogs.h"

#include "platform/charts/business_charts.h"
#include "dashboard/dashboard_print.h"
#include "platform/busy_progress.h"
#include "platform/formatting.h"
#include "platform/header_band.h"
#include "platform/messages.h"
#include "platform/printers.h"
#include "platform/report/shop_heading.h"

#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quilla::dashboard {

using namespace platform::charts;

namespace {

const QString kTitle = QStringLiteral("Sales Dashboard");
// The share of a top-ten chart's width its bars' labels take, whatever the screen: the
// names are shortened to it, the rank and the amount never are.
constexpr double kBarLabelShare = 0.3;

// A bar label gets 30 % of the view's width, but never less than 120 px. A 300 px view gives 90,
// raised to 120, and an 800 px view gives 240.
int barLabelWidth(const QChartView* view) { return std::max(120, int(view->width() * kBarLabelShare)); }

// A smaller, grey, word-wrapped label for the explanations under the figures.
QLabel* caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #555555;"));
    return l;
}

// A label enlarged by 1.3×. The object name lets the label be found by name.
QLabel* figure(const char* name, QWidget* parent, bool bold) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

// The minimum height of 220 px keeps a chart readable when the window is small.
QChartView* chartView(const char* name, QWidget* parent) {
    auto* v = new QChartView(parent);
    v->setObjectName(QLatin1String(name));
    v->setRenderHint(QPainter::Antialiasing);
    v->setMinimumHeight(220);
    return v;
}

// Hands the view a new chart and lets the previous one go (the view only releases it).
void replaceChart(QChartView* view, QChart* chart) {
    QChart* old = view->chart();
    view->setChart(chart);
    // The old chart is deleted only after the view holds the new one, so the view never points at
    // a freed chart. On the first call old is null, and deleting it does nothing.
    delete old;
}

} // namespace

frmDashboard::frmDashboard(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(QStringLiteral("frmDashboard"));
    setWindowTitle(kTitle);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new platform::HeaderBand(kTitle, this));

    auto* tiles = new QHBoxLayout;
    // The labels are returned through the references, which fills the member pointers that display
    // writes to later. Each tile box gets an equal share of the row.
    const auto makeTile = [&](const QString& title, QLabel*& count, const char* countName, QLabel*& value,
                              const char* valueName, const QString& text) {
        auto* box = new QGroupBox(title, this);
        auto* v = new QVBoxLayout(box);
        count = figure(countName, box, false);
        value = figure(valueName, box, true);
        v->addWidget(count);
        v->addWidget(value);
        v->addWidget(caption(text, box));
        tiles->addWidget(box, 1);
    };
    makeTile(QStringLiteral("Near-Expiry Batches"), LblExpiryCount, "LblExpiryCount", LblExpiryValue,
             "LblExpiryValue", NearExpiryCaption());
    makeTile(QStringLiteral("Overdue Customer Balances"), LblOverdueCount, "LblOverdueCount", LblOverdueValue,
             "LblOverdueValue", OverdueCaption());
    outer->addLayout(tiles);

    outer->addWidget(caption(MonthsCaption(), this));
    MonthView = chartView("MonthView", this);
    outer->addWidget(MonthView, 3);
    // Left empty here and found again by its object name in display, which sets its text from the
    // figures' date.
    auto* topCaption = caption(QString(), this);
    topCaption->setObjectName(QStringLiteral("LblTopCaption"));
    outer->addWidget(topCaption);
    auto* tops = new QHBoxLayout;
    AreaView = chartView("AreaView", this);
    ItemView = chartView("ItemView", this);
    tops->addWidget(AreaView, 1);
    tops->addWidget(ItemView, 1);
    // Watches the views' resizes through eventFilter so the bar labels can be laid out again.
    AreaView->installEventFilter(this);
    ItemView->installEventFilter(this);
    outer->addLayout(tops, 3);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    buttons->addStretch(1);
    CmdRefresh = button("CmdRefresh", QStringLiteral("&Refresh"));
    CmdPrint = button("CmdPrint", QStringLiteral("&Print"));
    CmdPdf = button("CmdPdf", QStringLiteral("Save as P&DF"));
    CmdClose = button("CmdClose", QStringLiteral("&Close"));
    outer->addLayout(buttons);

    connect(CmdRefresh, &QPushButton::clicked, this, [this] { refresh(); });
    connect(CmdPrint, &QPushButton::clicked, this, [this] { print(); });
    connect(CmdPdf, &QPushButton::clicked, this, [this] {
        const QString path = platform::AskSaveFileName(this, QStringLiteral("Save as PDF"),
                                                          QStringLiteral("Sales Dashboard.pdf"),
                                                          QStringLiteral("PDF files (*.pdf)"));
        // An empty path means the file dialog was cancelled, so nothing is written.
        if (!path.isEmpty())
            saveAsPdf(path);
    });
    // Inside an MDI sub-window the whole sub-window is closed; a stand-alone widget is only
    // hidden.
    connect(CmdClose, &QPushButton::clicked, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            hide();
    });
    // Shows zeros and empty charts so every label and view holds something before the first
    // refresh. The default date is invalid, which leaves the top caption blank.
    display(DashboardFigures{});
}

// The base handler runs first, then the figures are recomputed on every show, not only the first
// one.
void frmDashboard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

// Returns false without a message when there is no connection. On a database error the message is
// shown, and figures_ keeps the values from the previous successful refresh.
bool frmDashboard::refresh() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return false;
    try {
        // The busy indicator is scoped to the computation, so it has ended before the new figures
        // are drawn.
        platform::BusyProgress work(host_, kFigureSteps);
        figures_ = ComputeDashboard(s.db(), today_(), [&work](int done, int steps) { work(done, steps); });
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(QStringLiteral("The dashboard's figures could not be read:\n") + e.reason(), kTitle);
        return false;
    }
    display(figures_);
    return true;
}

void frmDashboard::display(const DashboardFigures& f) {
    const auto money = [](double v) { return platform::FormatAmount(v); };
    const auto count = [](int n) { return platform::FormatValue(n, QStringLiteral("#,##0")); };
    LblExpiryCount->setText(QStringLiteral("Batches: %1").arg(count(f.nearExpiry.count)));
    LblExpiryValue->setText(QStringLiteral("Value: %1").arg(money(f.nearExpiry.value)));
    LblOverdueCount->setText(QStringLiteral("Customers: %1").arg(count(f.overdue.count)));
    LblOverdueValue->setText(QStringLiteral("Value: %1").arg(money(f.overdue.value)));
    // Found by object name because the caption label is not kept as a member.
    if (auto* top = findChild<QLabel*>(QStringLiteral("LblTopCaption")))
        top->setText(f.today.isValid() ? TopCaption(f.today) : QString());
    replaceChart(MonthView, MonthChart(f.months));
    showTopCharts();
}

void frmDashboard::showTopCharts() {
    // The widths are recorded so the event filter can tell whether a resize changed them. This
    // reads figures_ rather than display's argument. The two agree, because display receives
    // either figures_ or, in the constructor, empty figures while figures_ is still empty.
    labelWidths_ = {barLabelWidth(AreaView), barLabelWidth(ItemView)};
    replaceChart(AreaView, TopChart(QStringLiteral("Top 10 Areas"), figures_.topAreas, labelWidths_.first));
    replaceChart(ItemView, TopChart(QStringLiteral("Top 10 Items"), figures_.topItems, labelWidths_.second));
}

bool frmDashboard::eventFilter(QObject* watched, QEvent* event) {
    // The labels are laid out for the chart's width: a chart resized gets them again.
    if (event->type() == QEvent::Resize && (watched == AreaView || watched == ItemView) &&
        labelWidths_ != std::pair{barLabelWidth(AreaView), barLabelWidth(ItemView)})
        showTopCharts();
    return QWidget::eventFilter(watched, event);
}

// The heading lines come from the current session, so each print and PDF uses the shop details as
// they are at that moment.
QStringList frmDashboard::shop() const { return platform::report::ShopHeading(host_.session()); }

bool frmDashboard::saveAsPdf(const QString& path) {
    QString error;
    if (!WriteDashboardPdf(path, figures_, shop(), &error)) {
        platform::Messages::error(error, kTitle);
        return false;
    }
    return true;
}

void frmDashboard::print() {
    // High resolution, because the charts are painted as vectors at the device's resolution.
    QPrinter printer(QPrinter::HighResolution);
    // Returns quietly when no printer was chosen.
    if (!platform::ChoosePrinter(printer, this))
        return;
    QString error;
    if (!PrintDashboard(printer, figures_, shop(), &error))
        platform::Messages::error(error, kTitle);
}

} // namespace quilla::dashboard
