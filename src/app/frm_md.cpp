/*
 * Runs the main window: an MDI area whose children are built on demand from factories registered
 * by name, with menus, a toolbar, a progress strip and a timer that serves the remote print queue.
 * Each opening by name goes through openWindow, which reuses a loaded subwindow or builds one,
 * maximises it and picks a tab. A window the user closes is only hidden; the event filter marks
 * such hides, and settleWindows then brings a remaining window forward, maximised. Report previews
 * from showChild are deleted on close and hand the front back to the window they came from.
 * showLogin disables the menus until loggedIn enables them and starts the print timer.
 */
#include "app/frm_md.h"

#include "accounts/frm_bank.h"
#include "accounts/frm_bsheet.h"
#include "accounts/frm_exp.h"
#include "accounts/frm_salary.h"
#include "accounts/frm_salary_rep.h"

#include "app/about.h"
#include "app/frm_admin.h"
#include "app/frm_info.h"
#include "app/frm_login.h"
#include "app/frm_main.h"
#include "app/frm_options.h"
#include "platform/messages.h"
#include "app/printer_switch.h"
#include "dashboard/frm_dashboard.h"
#include "distribution/frm_dist.h"
#include "reports/frm_report.h"
#include "platform/kit/frm_grid.h"
#include "distribution/month_wise.h"
#include "distribution/frm_sale.h"
#include "distribution/frm_stock_summary.h"
#include "data/backup.h"
#include "platform/busy_progress.h"
#include "reports/frm_expiry.h"
#include "reports/frm_purch_rep.h"
#include "printing/ports.h"
#include "platform/report/page_report.h"
#include "platform/report/report_output.h"
#include "platform/report/report_preview.h"
#include "printing/frm_printer.h"
#include "views/frm_inv_vw.h"
#include "views/frm_sr_view.h"
#include "views/purchase_views.h"
#include "printing/print_invoice.h"
#include "platform/calculator.h"
#include "platform/printers.h"
#include "platform/controls.h"

#include <QApplication>
#include <QDir>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quilla::app {

// The version comes from the QUILLA_VERSION macros. The printer part is left out when the name is
// empty, as at start-up before any printer is known.
QString MainCaption(const QString& printerName) {
    QString caption = QStringLiteral("Tovan Quilla Retailer (V : %1.%2)")
                          .arg(QUILLA_VERSION_MAJOR)
                          .arg(QUILLA_VERSION_MINOR);
    if (!printerName.isEmpty())
        caption += QStringLiteral("   (Printer : %1 )").arg(printerName);
    return caption;
}

// Windows are registered before buildMenus and buildToolbar, which enable each item only when its
// window already has a factory. The print timer is made here but started only by loggedIn.
frmMD::frmMD(platform::Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    setObjectName(QStringLiteral("frmMD"));
    setWindowTitle(MainCaption({}));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    progressStrip_ = new QWidget(central);
    auto* stripLayout = new QHBoxLayout(progressStrip_);
    stripLayout->setContentsMargins(2, 2, 2, 2);
    progress_ = new QProgressBar(progressStrip_);
    progress_->setObjectName(QStringLiteral("PGC"));
    stripLayout->addWidget(progress_, 1);
    progressCancel_ = new QPushButton(QStringLiteral("Cancel"), progressStrip_);
    progressCancel_->setObjectName(QStringLiteral("ProgressCancel"));
    progressCancel_->hide(); // for the jobs that can stop half way
    stripLayout->addWidget(progressCancel_);
    progressStrip_->hide(); // long jobs show it, set it and hide it again
    area_ = new QMdiArea(central);
    area_->setObjectName(QStringLiteral("MDIArea"));
    area_->setBackground(QColor(0x2b, 0x2b, 0x2b));
    // A window larger than a small screen (1024 x 768) scrolls rather than losing its
    // buttons past the edge.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(progressStrip_);
    layout->addWidget(area_, 1);
    setCentralWidget(central);
    // When activation moves to no subwindow, as while a dialog is up, lastFront_ is left as it
    // was, so showChild still knows the window behind.
    connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (sub)
            lastFront_ = sub;
    });

    platform::InstallKeyboardRules();
    registerWindow(QStringLiteral("frmLogin"), [this] { return new frmLogin(*this); });
    registerWindow(QStringLiteral("frmMain"), [this] { return new frmMain(*this); });
    registerWindow(QStringLiteral("frmAdmin"), [this] { return new frmAdmin(*this); });
    registerWindow(QStringLiteral("frmInfo"), [this] { return new frmInfo(*this); });
    registerWindow(QStringLiteral("frmOptions"), [this] { return new frmOptions(*this); });
    registerWindow(QStringLiteral("frmGrid"), [this] { return new platform::kit::frmGrid(*this); });
    registerWindow(QStringLiteral("frmDist"), [this] { return new distribution::frmDist(*this); });
    registerWindow(QStringLiteral("frmReport"), [this] { return new reports::frmReport(*this); });
    registerWindow(QStringLiteral("frmSale"), [this] { return new distribution::frmSale(*this); });
    registerWindow(QStringLiteral("frmStockSummary"), [this] { return new distribution::frmStockSummary(*this); });
    registerWindow(QStringLiteral("frmBank"), [this] { return new accounts::frmBank(*this); });
    registerWindow(QStringLiteral("frmExp"), [this] { return new accounts::frmExp(*this); });
    registerWindow(QStringLiteral("frmPurchRep"), [this] { return new reports::frmPurchRep(*this); });
    registerWindow(QStringLiteral("frmExpiry"), [this] { return new reports::frmExpiry(*this); });
    registerWindow(QStringLiteral("frmDashboard"), [this] { return new dashboard::frmDashboard(*this); });
    registerWindow(QStringLiteral("frmBSheet"), [this] { return new accounts::frmBSheet(*this); });
    registerWindow(QStringLiteral("frmSalary"), [this] { return new accounts::frmSalary(*this); });
    registerWindow(QStringLiteral("frmSalaryRep"), [this] { return new accounts::frmSalaryRep(*this); });
    registerWindow(QStringLiteral("frmPrinter"), [this] { return new printing::frmPrinter(*this); });
    registerWindow(QStringLiteral("frmInvVw"), [this] { return new views::frmInvVw(*this); });
    registerWindow(QStringLiteral("frmSRView"), [this] { return new views::frmSRView(*this); });
    // One class serves three names. openWindow turns a request for frmPurchVw into frmPurchVwSh
    // when Option23 is off.
    registerWindow(QStringLiteral("frmPurchVw"), [this] { return new views::PurchaseView(*this, views::DetailedPurchaseKind()); });
    registerWindow(QStringLiteral("frmPurchVwSh"), [this] { return new views::PurchaseView(*this, views::ShortPurchaseKind()); });
    registerWindow(QStringLiteral("frmPurchRetVw"), [this] { return new views::PurchaseView(*this, views::PurchaseReturnKind()); });

    buildMenus();
    buildToolbar();
    timer2_ = new QTimer(this);
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(5000); // the remote print queue is served on this tick
    connect(timer2_, &QTimer::timeout, this, [this] { serveRemotePrintQueue(); });
    resize(1200, 800);
}

frmMD::~frmMD() {
    // The children are destroyed after this object's members: they must not call back
    // into them (a preview's destroyed signal, a child's hide on the way out). A preview
    // closed just before is no longer in the area's list but not deleted yet either.
    for (QMdiSubWindow* sub : area_->findChildren<QMdiSubWindow*>()) {
        // Each subwindow loses the filter and every connection to this object, so its hides and
        // its destroyed signal during teardown reach neither eventFilter nor previewFrom_.
        sub->removeEventFilter(this);
        disconnect(sub, nullptr, this, nullptr);
    }
    // Stops subWindowActivated from writing lastFront_ while the area takes its children down.
    disconnect(area_, nullptr, this, nullptr);
}

void frmMD::registerWindow(const QString& name, std::function<QWidget*()> make) {
    factories_.insert(name, std::move(make));
    // Also enables every action already tagged with this window in its "opens" property, so a
    // registration made after the menus are built still makes the items usable.
    for (QAction* a : findChildren<QAction*>())
        if (a->property("opens").toString() == name)
            a->setEnabled(true);
}

QAction* frmMD::addItem(QMenu* menu, const QString& name, const QString& caption,
                        const QKeySequence& key, std::function<void()> run) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    if (!key.isEmpty())
        a->setShortcut(key);
    // Without a handler the item stays disabled: registerWindow only enables items carrying an
    // "opens" property, which these lack. This is how none() leaves unbuilt entries greyed.
    if (run)
        connect(a, &QAction::triggered, this, std::move(run));
    else
        a->setEnabled(false);
    return a;
}

void frmMD::buildMenus() {
    // An item opening a window that this build does not have yet stays disabled.
    auto opens = [this](QMenu* m, const QString& name, const QString& caption, const QString& window,
                        const QKeySequence& key = {}, int tab = -1, bool enterAgain = false) {
        // A tab of -1 keeps the window's current tab. enterAgain makes openWindow enter the tab
        // rather than just show it.
        QAction* a = addItem(m, name, caption, key,
                             [this, window, tab, enterAgain] { openWindow(window, tab, enterAgain); });
        a->setProperty("opens", window);
        a->setEnabled(factories_.contains(window));
        return a;
    };
    auto none = [this](QMenu* m, const QString& name, const QString& caption, const QKeySequence& key = {}) {
        return addItem(m, name, caption, key, {});
    };

    QMenu* main = menuBar()->addMenu(QStringLiteral("&Main"));
    opens(main, "mnuInfo", "Company Information", "frmInfo");
    opens(main, "mnuAdmin", "Admin and User Rights", "frmAdmin");
    // Does nothing without a connection. Otherwise every other window is deleted by CloseAllForms
    // and the main menu is brought back.
    addItem(main, "mnuMain", "Main Menu", QKeySequence(Qt::CTRL | Qt::Key_M), [this] {
        if (!session_.connected())
            return;
        CloseAllForms();
        openChild(QStringLiteral("frmMain"));
    })->setVisible(false); // shown once a user has logged in
    opens(main, "mnuPrinter", "Printer Queue", "frmPrinter");
    opens(main, "mnuDashboard", "Sales Dashboard", "frmDashboard");
    addItem(main, "mnuDefPrinter", "Change Default Prinetr", QKeySequence(Qt::Key_F6),
            [this] { switchDefaultPrinter(); });
    addItem(main, "mnuCalc", "Calculator", QKeySequence(Qt::CTRL | Qt::Key_T), [this] {
        if (!session_.connected())
            return;
        if (!platform::StartCalculator(session_.SettingsRoot))
            platform::Messages::warning(QStringLiteral("Calculater missing"), QStringLiteral("Calculater Missing"));
    });
    addItem(main, "mnuOptions", "Options", {}, [this] {
        // options() first makes sure the settings window exists, loaded hidden, so openChild finds
        // and shows that same subwindow instead of building a second one.
        options();
        openChild(QStringLiteral("frmOptions"));
    });
    addItem(main, "mnuBackup", "Backup", {}, [this] { backup(); });
    main->addSeparator();
    addItem(main, "mnuExit", "Exit", {}, [] { QCoreApplication::exit(0); });

    QMenu* add = menuBar()->addMenu(QStringLiteral("&Add"));
    opens(add, "mnuExpHead", "Expense Head", "frmExp");
    opens(add, "mnuBankEntry", "Bank Entry", "frmBank");

    QMenu* stock = menuBar()->addMenu(QStringLiteral("Manage Stock"));
    opens(stock, "mnuPurchView", "Purchase View", "frmPurchVw", QKeySequence(Qt::CTRL | Qt::Key_A));
    opens(stock, "mnuPurchRetView", "Return View", "frmPurchRetVw");
    opens(stock, "mnuInvVw", "Invoice View", "frmInvVw", QKeySequence(Qt::CTRL | Qt::Key_W));
    opens(stock, "mnuSRView", "Sale Return View", "frmSRView");
    opens(stock, "mnuExpiry", "Expiry Report", "frmExpiry");

    QMenu* accounts = menuBar()->addMenu(QStringLiteral("Accounts"));
    opens(accounts, "mnuBankTrans", "Bank Transactions", "frmBank", QKeySequence(Qt::CTRL | Qt::Key_N));
    opens(accounts, "mnuExpTrans", "Expense Transactions", "frmExp");
    opens(accounts, "mnuBSheet", "Balance Sheet", "frmBSheet");
    none(accounts, "mnuFixAss", "Fixed Assets");
    opens(accounts, "mnuSalary", "Salary Section", "frmSalary");
    opens(accounts, "mnuSalaryRep", "Salary Report", "frmSalaryRep");

    QMenu* ledger = menuBar()->addMenu(QStringLiteral("Ledger"));
    // Several items open one window on different tabs; for example, Customer Ledger and Customer
    // Accounts both open frmReport on tab 0.
    opens(ledger, "mnuCustLedger", "Customer Ledger", "frmReport", {}, 0);
    opens(ledger, "mnuSuppLedger", "Supplier Ledger", "frmReport", {}, 1);
    opens(ledger, "mnuStockLedger", "Stock Ledger", "frmReport", {}, 10);
    opens(ledger, "mnuSMLedger", "Salesman Ledger", "frmDist", {}, 3);
    opens(ledger, "mnuMRepLedger", "M.Rep Ledger", "frmDist", {}, 4);
    opens(ledger, "mnuEmpLedger", "Employee Ledger", "frmReport", {}, 4);

    QMenu* report = menuBar()->addMenu(QStringLiteral("Report"));
    opens(report, "mnuDist", "Distribution", "frmDist");
    opens(report, "mnuCustAcc", "Customer Accounts", "frmReport", {}, 0);
    opens(report, "mnuSuppAcc", "Suppliers Acounts", "frmReport", {}, 1);
    QMenu* stockReport = report->addMenu(QStringLiteral("Stock Report"));
    opens(stockReport, "mnuSale", "Sale Report", "frmSale");
    opens(stockReport, "mnuStockSummary", "Sale and Stock Report", "frmStockSummary");
    opens(stockReport, "mnuPurchRep", "Purchase Report", "frmPurchRep");
    none(stockReport, "mnuAreaWise", "Area Waise");
    none(stockReport, "mnuRegionWise", "Region Wise Sale ");
    opens(stockReport, "mnuPosting", "Posting on Invoice and Return + P R S", "frmReport", {}, 2);
    addItem(stockReport, "mnuMonthWise", "Month Wise Report", {}, [this] { distribution::MonthWiseReport(*this); });
    // These report items pass enterAgain, so openWindow calls enterTab instead of showTab for
    // them.
    opens(report, "mnuInvReports", "Invoice Reports", "frmReport", {}, 2, true);
    opens(report, "mnuPurchReports", "Purchase Reports", "frmReport", {}, 3, true);
    none(report, "mnuInvSummary", "Sale Invoice Summary", QKeySequence(Qt::Key_F8));
    opens(report, "mnuSRepReports", "Sale Representative", "frmReport", {}, 8, true);
    opens(report, "mnuBankReports", "Bank Reports", "frmReport", {}, 7, true);
    QMenu* other = report->addMenu(QStringLiteral("Other Reports"));
    opens(other, "mnuSalaryReports", "Salary Reports", "frmReport", {}, 6, true);
    opens(other, "mnuEmpReports", "Employee Reports", "frmReport", {}, 4, true);
    opens(other, "mnuCashTrans", "Cash Transaction", "frmReport", {}, 9, true);

    QMenu* tovan = menuBar()->addMenu(QStringLiteral("Tovan"));
    addItem(tovan, "mnuAbout", "About us", {}, [] { platform::Messages::information(AboutText(), QStringLiteral("About us")); });
    none(tovan, "mnuRules", "Rules and Regulations");

    // Only these menus follow setMenusEnabled; the Tovan menu stays usable before login.
    topMenus_ = {main, add, stock, accounts, ledger, report};
}

void frmMD::backup() {
    if (!session_.connected())
        return;
    const QString folder = QDir(session_.DataFolder).filePath(QStringLiteral("backup"));
    try {
        data::BackupFile b;
        {
            // The progress object lives only in this block, so it is destroyed before the result
            // message opens.
            const platform::BusyProgress work(*this, 1000, platform::BusyProgress::Cancel::Offered);
            b = data::BackupDatabase(session_.db().target(), folder, QDateTime::currentDateTime(),
                                     [&work](qint64 done, qint64 total) {
                                         // Progress is scaled to 0..1000: 3 of 12 units done gives
                                         // 250. A total of 0 reports 0 instead of dividing by
                                         // zero. The product is taken in qint64, so large sizes do
                                         // not overflow before the division.
                                         work(total > 0 ? int(done * 1000 / total) : 0, 1000);
                                         // Returning false once Cancel has been pressed asks the
                                         // backup to stop.
                                         return !work.cancelled();
                                     });
        }
        platform::Messages::information(QStringLiteral("The backup was written and reads back whole:\n%1")
                                            .arg(QDir::toNativeSeparators(b.path)),
                                        QStringLiteral("Backup"));
    } catch (const data::BackupError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Backup"));
    }
}

void frmMD::buildToolbar() {
    toolbar_ = addToolBar(QStringLiteral("Main"));
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Toolbar buttons open through openChild, so unlike some menu items they never use enterAgain.
    auto button = [this](const QString& key, const QString& caption, const QString& window, int tab = -1) {
        QAction* a = toolbar_->addAction(caption);
        a->setObjectName(key);
        a->setProperty("opens", window);
        a->setEnabled(factories_.contains(window));
        connect(a, &QAction::triggered, this, [this, window, tab] { openChild(window, tab); });
    };
    button(QStringLiteral("M1"), QStringLiteral("Main"), QStringLiteral("frmMain"));
    toolbar_->addSeparator();
    button(QStringLiteral("M4"), QStringLiteral("InvView"), QStringLiteral("frmInvVw"));
    button(QStringLiteral("M6"), QStringLiteral("PurView"), QStringLiteral("frmPurchVw"));
    button(QStringLiteral("M10"), QStringLiteral("Distrib."), QStringLiteral("frmDist"), 0);
    button(QStringLiteral("M16"), QStringLiteral("Bank"), QStringLiteral("frmBank"));
    button(QStringLiteral("M17"), QStringLiteral("Reports"), QStringLiteral("frmReport"), 0);
    toolbar_->addSeparator();
    // Close carries no "opens" property, so registerWindow never touches it. It is disabled only
    // along with the whole toolbar.
    QAction* close = toolbar_->addAction(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("M19"));
    connect(close, &QAction::triggered, this, [] { QCoreApplication::exit(0); });
}

QAction* frmMD::action(const QString& objectName) const {
    return findChild<QAction*>(objectName);
}

QMdiSubWindow* frmMD::subWindowOf(const QString& name) const {
    // Hidden subwindows are still in the list, so a window the user closed is found and shown
    // again rather than rebuilt. Only the first widget with the name counts.
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == name)
            return sub;
    return nullptr;
}

QWidget* frmMD::child(const QString& name) const {
    QMdiSubWindow* sub = subWindowOf(name);
    return sub ? sub->widget() : nullptr;
}

QWidget* frmMD::openChild(const QString& requested, int tab) { return openWindow(requested, tab, false); }

QWidget* frmMD::openWindow(const QString& requested, int tab, bool enterAgain) {
    // "Purchase View" is the detailed or the short form, as the settings choose.
    const QString name = requested == QLatin1String("frmPurchVw") && !options().Option23 ? QStringLiteral("frmPurchVwSh")
                                                                                         : requested;
    QMdiSubWindow* sub = subWindowOf(name);
    if (!sub) {
        auto make = factories_.value(name);
        // A name with no factory opens nothing and returns null.
        if (!make)
            return nullptr;
        QWidget* w = make();
        // The registered name becomes the object name, which is what subWindowOf and child() match
        // on later.
        w->setObjectName(name);
        sub = area_->addSubWindow(w);
        // Closing a window hides it; it stays loaded until close-all.
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        watchChild(sub);
    }
    // Cleared so that settleWindows does not hide the window again as a closed one.
    sub->setProperty("closedByUser", false);
    sub->showMaximized();
    sub->widget()->show();
    area_->setActiveSubWindow(sub);
    sub->raise();
    // The tab is chosen once the window is in front, as the menus always did.
    if (auto* tabbed = dynamic_cast<platform::TabbedWindow*>(sub->widget()); tabbed && tab >= 0) {
        if (enterAgain)
            tabbed->enterTab(tab);
        else
            tabbed->showTab(tab);
    }
    return sub->widget();
}

void frmMD::showProgress(bool visible) { progressStrip_->setVisible(visible); }
QAbstractButton* frmMD::progressCancel() const { return progressCancel_; }

void frmMD::showChild(QWidget* window) {
    // The last window in front, not the active one: with a question box just gone, the
    // main window is not active yet and has no active child.
    QPointer<QMdiSubWindow> from = lastFront_;
    // showChild never looks for an open subwindow first; each call adds a new one.
    QMdiSubWindow* sub = area_->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose, true); // previews are not kept when closed
    watchChild(sub);
    // Remembers the window that was in front before the preview. The destroyed connection drops
    // the entry once the preview is deleted on close.
    previewFrom_.insert(sub, from);
    connect(sub, &QObject::destroyed, this, [this, sub] { previewFrom_.remove(sub); });
    sub->showMaximized();
    area_->setActiveSubWindow(sub);
    // Shown while a question box was up, the main window would give the focus back to
    // the view behind, which brings the view in front of its own preview.
    window->setFocus(Qt::OtherFocusReason);
}

void frmMD::watchChild(QMdiSubWindow* sub) {
    // The filter lets eventFilter tell a close, which only hides the subwindow, apart from the
    // hides caused by a state change.
    sub->installEventFilter(this);
    // The subwindow's own close key (Ctrl+W here) would shadow the menu's "Invoice View";
    // Ctrl+F4 still closes the window in front.
    const QKeySequence ctrlW(Qt::CTRL | Qt::Key_W), ctrlF4(Qt::CTRL | Qt::Key_F4);
    for (QAction* a : sub->systemMenu() ? sub->systemMenu()->actions() : QList<QAction*>{})
        if (a->shortcuts().contains(ctrlW) || a->shortcuts().contains(ctrlF4))
            a->setShortcuts({ctrlF4});
}

bool frmMD::eventFilter(QObject* watched, QEvent* event) {
    auto* sub = qobject_cast<QMdiSubWindow*>(watched);
    // Returning true keeps the event, already handled by the direct call, from being delivered a
    // second time.
    if (sub && event->type() == QEvent::WindowStateChange && !changingState_.contains(sub)) {
        // A subwindow hides and shows itself while it is maximised or restored: those
        // hides are no close. The event is delivered here, inside the mark.
        changingState_.insert(sub);
        static_cast<QObject*>(sub)->event(event);
        changingState_.remove(sub);
        return true;
    }
    // Only a window hidden itself counts as closed, not one hidden with the main window.
    if (sub && event->type() == QEvent::Hide && sub->isHidden() && !changingState_.contains(sub)) {
        // A preview going back to the window it was opened from, whatever the area
        // brings forward meanwhile.
        if (previewFrom_.contains(sub))
            returnTo_ = previewFrom_.take(sub);
        sub->setProperty("closedByUser", true);
        scheduleSettle();
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMD::scheduleSettle() {
    // Any number of hides before the event loop turns lead to a single settleWindows call.
    if (settlePending_)
        return;
    settlePending_ = true;
    QTimer::singleShot(0, this, [this] { settleWindows(); });
}

void frmMD::settleWindows() {
    settlePending_ = false;
    // The MDI area shows every child again when a maximised one goes, and brings the
    // first in line to the front, small.
    const QList<QMdiSubWindow*> history = area_->subWindowList(QMdiArea::ActivationHistoryOrder);
    // Windows marked closed but shown again by the area are hidden once more.
    for (QMdiSubWindow* sub : history)
        if (sub->property("closedByUser").toBool() && !sub->isHidden())
            sub->hide();
    auto open = [](QMdiSubWindow* sub) { return sub && !sub->isHidden() && !sub->property("closedByUser").toBool(); };
    // The target is chosen in this order: the window a closed preview came from, then the active
    // subwindow, then the open window latest in the activation history. For example, closing a
    // preview opened from Invoice View brings Invoice View back even if the area activated Reports
    // meanwhile.
    QMdiSubWindow* target = open(returnTo_) ? returnTo_.data() : nullptr;
    returnTo_ = nullptr;
    if (!target && open(area_->activeSubWindow()))
        target = area_->activeSubWindow();
    for (auto it = history.rbegin(); !target && it != history.rend(); ++it)
        if (open(*it))
            target = *it;
    // With every window closed, nothing is brought forward.
    if (!target)
        return;
    if (area_->activeSubWindow() != target)
        area_->setActiveSubWindow(target);
    if (!target->isMaximized())
        target->showMaximized();
    target->raise();
    // The focus follows, or a child of the window that went last would pull another
    // window forward when it gets the focus.
    if (target->widget() && !target->widget()->isAncestorOf(QApplication::focusWidget()))
        target->widget()->setFocus(Qt::OtherFocusReason);
}

void frmMD::CloseAllForms() {
    // The main menu survives. Every other subwindow, whether hidden or shown, a preview or the
    // options window, is deleted outright whatever its delete-on-close setting.
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmMain"))
            continue;
        // The filter comes off first, so the hides during deletion are not taken as user closes
        // and schedule no settle.
        sub->removeEventFilter(this);
        area_->removeSubWindow(sub);
        delete sub;
    }
}

platform::OptionModel& frmMD::options() {
    // The static_cast holds because only the frmOptions factory and this function add a window
    // under that name. When the window is missing it is built here hidden, so the settings can be
    // read before anyone opens it.
    auto* w = static_cast<frmOptions*>(child(QStringLiteral("frmOptions")));
    if (!w) {
        w = new frmOptions(*this);
        w->setObjectName(QStringLiteral("frmOptions"));
        QMdiSubWindow* sub = area_->addSubWindow(w);
        // Kept on close, like the windows opened by name.
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        watchChild(sub);
        sub->hide();
    }
    return w->model();
}

void frmMD::setMenusEnabled(bool enabled) {
    // Disables the listed top menus and the whole toolbar; the items inside keep their own enabled
    // state for when the menus come back.
    for (QMenu* m : topMenus_)
        m->setEnabled(enabled);
    toolbar_->setEnabled(enabled);
}

void frmMD::showLogin() {
    setMenusEnabled(false);
    openChild(QStringLiteral("frmLogin"));
}

void frmMD::loggedIn() {
    // Makes the Main Menu item visible; it has been hidden since buildMenus.
    if (QAction* m = action(QStringLiteral("mnuMain")))
        m->setVisible(true);
    setMenusEnabled(true);
    // The remote print queue is polled only from here on, every 5000 ms.
    timer2_->start();
    if (QMdiSubWindow* login = subWindowOf(QStringLiteral("frmLogin"))) {
        area_->removeSubWindow(login);
        // Deleted later, not at once, because this runs from frmLogin's own login handler, which
        // is still on the stack.
        login->deleteLater();
    }
    openChild(QStringLiteral("frmMain"));
    options(); // the settings window is loaded, hidden, for the rest of the run
    updateCaption();
}

void frmMD::switchDefaultPrinter() {
    // Without a connection, F6 does nothing.
    if (!session_.connected())
        return;
    try {
        // The next printer is chosen from the current serial. The session fields and the caption
        // follow it even when the system default is not switched.
        const DefaultPrinterChoice next = SwitchDefaultPrinter(session_.db(), session_.DefaultPrinterSerial);
        session_.DefaultPrinterSerial = next.serial;
        session_.DefaultPrinterName = next.name;
        platform::MakeDefaultPrinter(next.name); // only when the printing system knows it
        updateCaption();
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Error"));
    }
}

void frmMD::writeToPort(const QString& port, const QByteArray& bytes) {
    // The settings and the data folder decide where a port's bytes go.
    const printing::PortTarget target = printing::PortTargetFor(session_.settings(), port, session_.DataFolder);
    printing::WriteToPort(port, target, bytes);
    // A printout that went to a file would otherwise look lost.
    if (const QString notice = printing::PrintedToFileNotice(port, target); !notice.isEmpty())
        platform::Messages::information(notice, QStringLiteral("Print"));
}

printing::PrintContext frmMD::printContext() {
    // Each call builds a fresh context around the current options, and raw port output goes
    // through writeToPort.
    printing::PrintContext pc{session_, options(),
                              [this](const QString& port, const QByteArray& bytes) { writeToPort(port, bytes); }};
    pc.outputPage = [this](const platform::report::RenderedReport& pages, bool direct) {
        // When not direct, the pages open as a preview that returns to the window in front when it
        // is closed.
        if (!direct) {
            showChild(new platform::report::ReportPreview(pages));
            return;
        }
        QPrinter printer(QPrinter::HighResolution);
        const QString name = QPrinterInfo::defaultPrinter().printerName();
        QString error;
        // An empty default printer name, or one the printer cannot be set to, leads to the
        // question instead of printing.
        if (name.isEmpty() || !platform::SelectPrinterByName(printer, name)) {
            // The invoice is ready; a missing printer should not cost the user it.
            if (platform::Messages::ask(QStringLiteral("There is no default printer to print the invoice on.\n"
                                                       "Show the invoice on the screen instead?"),
                                        QStringLiteral("Print")))
                showChild(new platform::report::ReportPreview(pages));
            return;
        }
        platform::report::PrinterExporter out(printer);
        // A failed write is raised as a port error carrying the exporter's message, for the caller
        // of the print to report.
        if (!out.write(pages, &error))
            throw printing::PortError(error);
    };
    return pc;
}

QString frmMD::printInvoice(const QString& kind, int number, bool flag) {
    try {
        // Failures derived from std::exception come back as descriptive text instead of
        // propagating.
        return printing::PrintInvoice(printContext(), kind, number, flag).message;
    } catch (const std::exception& e) {
        return platform::report::DescribeReportFailure(e).text;
    }
}

void frmMD::serveRemotePrintQueue() {
    const platform::OptionModel& o = options();
    // Runs only with both Option1 and OpPL set and a connection. The call loads the options window
    // if needed.
    if (!o.Option1 || !o.OpPL || !session_.connected())
        return;
    try {
        printing::RemotePrintPoll(printContext());
        lastPrintError_.clear();
    } catch (const std::exception& e) {
        // Told once; the invoice waits in the queue and the next tick tries again.
        const QString why = QString::fromStdString(e.what());
        // The same printer error on every tick is shown once. After a successful poll clears
        // lastPrintError_, it would be shown again.
        if (why != lastPrintError_)
            platform::Messages::error(why, QStringLiteral("Print"));
        lastPrintError_ = why;
    }
}

// Called at start, at login and after printer changes; the caption carries the session's default
// printer name.
void frmMD::updateCaption() { setWindowTitle(MainCaption(session_.DefaultPrinterName)); }

} // namespace quilla::app
