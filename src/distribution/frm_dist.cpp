/*
 * Builds the Distribution Reports window: a tab widget with eight report tabs, a Close button, and
 * an opening pass that fills the tabs' lists from the database. The constructor creates the tabs
 * and keeps pointers to the four it talks to later (stock and sale, the two person tabs, the
 * debtors). It then wires the tab change and the two close buttons, and calls load last. load
 * finds most combo boxes by object name anywhere under the window, so every tab must exist before
 * it runs. Each of its steps is guarded, so one failure is only logged and the next step still
 * runs. Closing deletes the hosting subwindow, so a later opening rebuilds and reloads everything.
 */
#include "distribution/frm_dist.h"

#include "distribution/claim_tabs.h"
#include "distribution/debtor_tab.h"
#include "distribution/general_tab.h"
#include "distribution/person_sale_tab.h"
#include "distribution/stock_sale_tab.h"
#include "distribution/summary_tab.h"
#include "platform/kit/tab_parts.h"
#include "platform/list_fill.h"

#include <QComboBox>
#include <QDate>
#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quilla::distribution {

// The distribution windows are built of the window kit.
using namespace platform::kit;

frmDist::frmDist(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setWindowTitle(QStringLiteral("Distribution Reports"));
    auto* layout = new QVBoxLayout(this);
    SST = new QTabWidget(this);
    SST->setObjectName(QStringLiteral("SST"));
    stockSale = new StockSaleTab(host, SST);
    SST->addTab(stockSale, QStringLiteral("Stock and Sale Report"));
    SST->addTab(new ClaimTab(host, SST), QStringLiteral("Claim"));
    SST->addTab(new SummaryTab(host, SST), QStringLiteral("Summary"));
    salesman = new PersonSaleTab(host, Person::Salesman, SST);
    SST->addTab(salesman, QStringLiteral("Salesman"));
    representative = new PersonSaleTab(host, Person::Representative, SST);
    SST->addTab(representative, QStringLiteral("S. Representative"));
    debtors = new DebtorTab(host, SST);
    SST->addTab(debtors, QStringLiteral("Area Wise Debiter List"));
    SST->addTab(new CompanyWiseTab(host, SST), QStringLiteral("Company wise"));
    auto* general = new GeneralTab(host, SST);
    SST->addTab(general, QStringLiteral("General"));
    layout->addWidget(SST, 1);
    // The debtor tab reads today's invoices and the areas afresh each time it is chosen.
    connect(SST, &QTabWidget::currentChanged, this, [this](int index) {
        // The widget is compared rather than the index, so this keeps working if tabs are added or
        // reordered.
        if (SST->widget(index) == debtors)
            debtors->refresh();
    });

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    Command2 = new QPushButton(QStringLiteral("Close"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    row->addWidget(Command2);
    layout->addLayout(row);
    connect(Command2, &QPushButton::clicked, this, [this] { unload(); });
    // The General tab's own button closes the whole window, the same way as Close.
    connect(general->LaVolpeButton1, &QPushButton::clicked, this, [this] { unload(); });

    // This runs last because load looks up combo boxes that belong to the tabs created above.
    load();
}

void frmDist::showTab(int index) {
    if (index >= 0 && index < SST->count())
        SST->setCurrentIndex(index);
}

void frmDist::unload() {
    // The window goes with its subwindow: the next opening reads everything afresh.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Hiding at once removes the window from view. deleteLater destroys the subwindow, and
        // this widget as its child, only after the current click handler has returned.
        sub->hide();
        sub->deleteLater();
    } else {
        // When the window is not inside a subwindow it is only hidden, so it stays alive and keeps
        // the lists it already loaded.
        hide();
    }
}

void frmDist::load() {
    platform::Session& s = host_.session();
    // Without a connection nothing is filled and every tab keeps empty lists.
    if (!s.connected())
        return;
    const data::Database& db = s.db();
    const QDate today = QDate::currentDate();
    // Runs one part of the opening and catches any std::exception, logging it with the part's
    // name. For example, a missing table empties only that part's controls.
    auto step = [](const char* what, const std::function<void()>& run) {
        try {
            run();
        } catch (const std::exception& e) {
            qWarning().noquote() << "Distribution Reports:" << what << "-" << e.what();
        }
    };
    // findChild searches every descendant by object name. When no tab has a box of that name it
    // returns null, and fill then skips the query entirely.
    auto combo = [this](const char* name) { return findChild<QComboBox*>(QLatin1String(name)); };
    auto fill = [&](const char* name, const char* sql) {
        if (QComboBox* box = combo(name))
            platform::FillList(db, QLatin1String(sql), {}, box, true);
    };

    step("the lists of the General tab", [&] {
        fill("Combo12", "SELECT ID, Name FROM Company ORDER BY ID");
        fill("Combo13", "SELECT AID, Name FROM Area ORDER BY Name");
        fill("Combo14", "SELECT CID, Name FROM Customer ORDER BY Name");
        fill("Combo15", "SELECT SMID, Name FROM Salesman ORDER BY Name");
    });
    // Every item without a group goes to group "A", so that a group range can reach it.
    step("the group fix-up", [&] { db.run(QStringLiteral("UPDATE Stock SET Grp = 'A' WHERE Grp IS NULL")); });
    step("the company and group lists", [&] {
        stockSale->fillLists(db);
        fill("Combo6", "SELECT ID, Name FROM Company ORDER BY ID");
        fill("Combo4", "SELECT AID, Name FROM Area ORDER BY Name");
        fill("Combo5", "SELECT SMID, Name FROM Salesman ORDER BY Name");
    });
    step("today's invoice range", [&] {
        // MIN and MAX are taken over today's invoices only. If today has invoices 120 to 135,
        // Text1 gets "120" and Text3 gets "135". With no invoice today MIN is NULL, so both boxes
        // get "0".
        QSqlQuery q = db.run(QStringLiteral("SELECT MIN(InvNo), MAX(InvNo) FROM InvM WHERE Dat = ?"), {today});
        const bool any = q.next() && !q.value(0).isNull();
        if (auto* from = findChild<QLineEdit*>(QStringLiteral("Text1")))
            from->setText(any ? q.value(0).toString() : QStringLiteral("0"));
        if (auto* to = findChild<QLineEdit*>(QStringLiteral("Text3")))
            to->setText(any ? q.value(1).toString() : QStringLiteral("0"));
    });
    // The workstation's computer name selects which stored area-wise result is shown.
    step("the stored area-wise result", [&] { stockSale->showStoredResult(db, s.ComputerName); });
    bool areas = false;
    step("the area lists", [&] {
        for (QListWidget* list : {salesman->areaList, representative->areaList})
            FillAreaList(list, db, QStringLiteral("SELECT AID, Name FROM Area ORDER BY AID"));
        // Only the salesman list is counted: both lists come from the same query, so their counts
        // agree.
        areas = salesman->areaList->count() > 0;
    });
    // With no areas at all, the person and company lists below (Combo8, Combo9, Combo7, Combo10)
    // are left unfilled.
    if (!areas)
        return;
    step("the salesman, representative and company lists", [&] {
        fill("Combo8", "SELECT SMID, Name FROM Salesman ORDER BY SMID");
        fill("Combo9", "SELECT SRID, Name FROM SRep ORDER BY SRID");
        fill("Combo7", "SELECT ID, Name FROM Company ORDER BY Name");
        fill("Combo10", "SELECT ID, Name FROM Company ORDER BY Name");
    });
}

} // namespace quilla::distribution
