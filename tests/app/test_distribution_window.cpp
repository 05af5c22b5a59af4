// The distribution window: the menu entries that open it on their tab, its opening steps,
// the area-wise generation and lists from the window, the stock statements' buttons,
// and the "General" tab's frames, searches and reports.

#include "app/frm_main.h"
#include "app/frm_md.h"
#include "app_fixture.h"
#include "data/lookups.h"
#include "distribution/claim_tabs.h"
#include "distribution/debtor_tab.h"
#include "distribution/frm_dist.h"
#include "distribution/general_tab.h"
#include "distribution/person_sale_tab.h"
#include "platform/kit/tab_parts.h"
#include "distribution/stock_sale_tab.h"
#include "platform/grid/flex_grid.h"
#include "platform/report/report_preview.h"
#include "support/fake_host.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace quilla;
using quilla::test::exec;

namespace {

// A host that keeps the previews it is asked to show, and the progress it was given.
class PreviewHost : public test::FakeHost {
public:
    // Every report preview handed to showChild leaves its report here, in the order the previews
    // were shown, so a test can read the last one or count them.
    QList<platform::report::RenderedReport> previews;
    // Only calls that make the strip visible are counted, so hiding it afterwards does not change
    // the count.
    int progressShown = 0;
    int highest = 0; // the strip's highest value: a preview's read moves it on afterwards
    PreviewHost() {
        // Keeping the maximum rather than the last value lets a test set highest to 0 and then
        // check that one run reached its last step, as the company-wise check does with 3.
        QObject::connect(&bar, &QProgressBar::valueChanged, [this](int v) { highest = std::max(highest, v); });
    }
    // qobject_cast gives null for any widget that is not a ReportPreview, so other windows are not
    // recorded; FakeHost still receives every widget.
    void showChild(QWidget* w) override {
        if (auto* p = qobject_cast<platform::report::ReportPreview*>(w))
            previews << p->report();
        FakeHost::showChild(w);
    }
    void showProgress(bool visible) override { progressShown += visible ? 1 : 0; }
};

} // namespace

// Each test slot gets a fresh database, workstation and host from init, and cleanup drops them
// all, so no slot sees another slot's rows or windows.
class TestDistributionWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> t;
    std::unique_ptr<test::Workstation> w;
    std::unique_ptr<PreviewHost> host;
    // Fixed once when the test object is built, so init's invoices and every later date check use
    // the same day.
    const QDate today = QDate::currentDate();

    // Goes through the workstation session's connection, which init reopens after the test
    // database is closed.
    const data::Database& db() { return w->session.db(); }

    // Writes a header into InvM (or InvR for a return) with cid as both CID and TAr, then one
    // Invoice (or InvoiceR) row per line with Bon 0 and STP 1. For example, invoice(120, 1,
    // {{"A1", "Amoxil", 7}}) gives header 120 for customer 1 and line (120, 1, 'A1', 'Amoxil', 7).
    void invoice(int n, int cid, const QList<std::tuple<QString, QString, double>>& lines, bool isReturn = false) {
        exec(db(), QString("INSERT INTO %1 (InvNo, Dat, CID, TAr) VALUES (?, ?, ?, ?)").arg(isReturn ? "InvR" : "InvM"),
             {n, today, cid, cid});
        // Line numbers restart for each invoice, so an invoice's lines are numbered 1, 2, 3 and so
        // on.
        int sno = 0;
        for (const auto& [code, name, qty] : lines)
            exec(db(), QString("INSERT INTO %1 (InvNo, SNO, Code, Name, Qty, Bon, STP) VALUES (?, ?, ?, ?, ?, 0, 1)")
                           .arg(isReturn ? "InvoiceR" : "Invoice"),
                 {n, ++sno, code, name, qty});
    }

    // The window deletes itself when closed; the tests that hold it in a unique_ptr own it
    // otherwise.
    distribution::frmDist* openWindow() {
        auto* win = new distribution::frmDist(*host);
        win->setAttribute(Qt::WA_DeleteOnClose);
        return win;
    }

private Q_SLOTS:
    // The test database is closed before two new connections open it, one for the session and one
    // for the host, both with MustExist, so the file made by TestDatabase must already be there.
    void init() {
        t = std::make_unique<test::TestDatabase>();
        w = std::make_unique<test::Workstation>(*t);
        t->close();
        w->session.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        host = std::make_unique<PreviewHost>();
        host->session_.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        // The debtor list tags its rows in General with this name, which
        // debtorTabRefreshesAndPrints counts with CompN = 'TILL-1'.
        host->session_.ComputerName = "TILL-1";
        // Stock rows below use companies 1 and 2 only, so company 3, third in the company lists,
        // has nothing to sell.
        exec(db(), "INSERT INTO Company (ID, Name) VALUES (1, 'Getz'), (2, 'Abbott'), (3, 'Idle Pharma')");
        // Every stock quantity starts at 0, so a recount leaves exactly sold minus returned:
        // Amoxil 0 - 7 + 2 = -5. N1's NULL group is what opening the window turns into "A".
        exec(db(), "INSERT INTO Stock (SNO, Code, Name, cmp, Grp, TP, STP, Cost, Qty, Bonus) VALUES "
                   "(1, 'A1', 'Amoxil', 1, 'B', 50, 60, 40, 0, 0), (2, 'P1', 'Panadol', 2, 'C', 10, 12, 8, 0, 0), "
                   "(3, 'N1', 'No group', 2, NULL, 5, 6, 4, 0, 0)");
        exec(db(), "INSERT INTO Salesman (SMID, Name) VALUES (1, 'Saleem')");
        exec(db(), "INSERT INTO Regn (RID, Name) VALUES (1, 'North'), (2, 'South')");
        exec(db(), "INSERT INTO SRep (SRID, Name, Code) VALUES (1, 'Dr. Kamal', 'MR01'), (2, 'Kamran', 'K9')");
        // Areas 1 to 5 belong to region 1 (North) and 6 to 11 to region 2 (South). Short names are
        // padded to two digits, so area 1 gets "Ar01" and area 11 gets "Ar11". Each area has one
        // customer with the same number.
        for (int a = 1; a <= 11; ++a) {
            exec(db(), "INSERT INTO Area (AID, RID, Name, ShortName) VALUES (?, ?, ?, ?)",
                 {a, a <= 5 ? 1 : 2, QString("Area %1").arg(a), QString("Ar%1").arg(a, 2, 10, QChar('0'))});
            exec(db(), "INSERT INTO Customer (CID, Name, AID, Typ) VALUES (?, ?, ?, 1)", {a, QString("C%1").arg(a), a});
        }
        // Invoices 101 to 111 sell a Panadol to customer a, so customer 11 buys 11 and all of them
        // together buy 66.
        for (int a = 1; a <= 11; ++a)
            invoice(100 + a, a, {{"P1", "Panadol", double(a)}});
        // With the return below, customer 1 nets 7 - 2 = 5 Amoxil. The return is numbered 1 but
        // lives in InvR, so today's InvM range stays 101 to 120.
        invoice(120, 1, {{"A1", "Amoxil", 7}});
        invoice(1, 1, {{"A1", "Amoxil", 2}}, true);
    }
    // Teardown runs in reverse order of construction, so the host's and workstation's connections
    // are dropped before the test database.
    void cleanup() {
        host.reset();
        w.reset();
        t.reset();
    }

    // tabOf looks the child up again on each call, so it reads whichever frmDist the MDI area
    // holds at that moment.
    void menuEntriesOpenTheirTab() {
        app::frmMD md(w->session);
        md.loggedIn();
        auto tabOf = [&] { return qobject_cast<distribution::frmDist*>(md.child("frmDist"))->SST->currentIndex(); };
        // Each pair gives an action's object name and the tab index it must open.
        const QList<std::pair<QString, int>> entries{{"mnuSMLedger", 3}, {"mnuMRepLedger", 4}, {"M10", 0}};
        for (const auto& [entry, tab] : entries) {
            QAction* a = md.action(entry);
            QVERIFY2(a && a->isEnabled(), qPrintable(entry));
            a->trigger();
            QCOMPARE(tabOf(), tab);
        }
        // "Distribution" keeps the tab the window last showed.
        qobject_cast<distribution::frmDist*>(md.child("frmDist"))->SST->setCurrentIndex(5);
        md.action("mnuDist")->trigger();
        QCOMPARE(tabOf(), 5);
        // The main menu's button opens it on the first tab.
        auto* main = qobject_cast<app::frmMain*>(md.child("frmMain"));
        QVERIFY(main->button("Distribution")->isEnabled());
        main->button("Distribution")->click();
        QCOMPARE(tabOf(), 0);
        QCOMPARE(md.area()->activeSubWindow()->widget()->objectName(), QString("frmDist"));
    }

    // The tab titles are compared by index, so their order is part of what is checked.
    void openingFillsTheListsAndFixesGroups() {
        std::unique_ptr<distribution::frmDist> win(openWindow());
        distribution::StockSaleTab* tab = win->stockSale;
        const QStringList tabs{"Stock and Sale Report", "Claim", "Summary", "Salesman", "S. Representative",
                               "Area Wise Debiter List", "Company wise", "General"};
        for (int i = 0; i < tabs.size(); ++i)
            QCOMPARE(win->SST->tabText(i), tabs[i]);
        QCOMPARE(tab->Combo1->count(), 3);
        // A company entry is its ID, six spaces, then its name.
        QCOMPARE(tab->Combo1->currentText(), QString("1      Getz"));
        // The item without a group went to group "A", which the group lists now show.
        QCOMPARE(data::ScalarLookup(db(), "Stock", "Grp", "Code = 'N1'").toString(), QString("A"));
        QCOMPARE(tab->Combo2->currentText(), QString("A"));
        QCOMPARE(tab->Combo3->currentText(), QString("C"));
        QVERIFY(!tab->Combo2->isEnabled());
        // The period defaults to the first day of the current month through today.
        QCOMPARE(tab->DT1->date(), QDate(today.year(), today.month(), 1));
        QCOMPARE(tab->DT2->date(), today);
        // Today's invoice range on the "Summary" tab; the areas of the salesman tab.
        QCOMPARE(win->findChild<QLineEdit*>("Text1")->text(), QString("101"));
        QCOMPARE(win->findChild<QLineEdit*>("Text3")->text(), QString("120"));
        QCOMPARE(win->findChild<QListWidget*>("List1")->count(), 11);
        // The area list writes its names in upper case, with three spaces after the ID.
        QCOMPARE(win->findChild<QListWidget*>("List1")->item(0)->text(), QString("1   AREA 1"));
        QCOMPARE(win->findChild<QComboBox*>("Combo8")->currentText(), QString("1      Saleem"));
        // Nothing generated yet.
        QCOMPARE(tab->Label5->text(), QString("Total Lists : 0"));
        QVERIFY(!tab->Command8->isEnabled());
        QVERIFY(!tab->Text4->isEnabled());
    }

    void generalTabShowsTheChosenTypesFramesAndReports() {
        std::unique_ptr<distribution::frmDist> win(openWindow());
        auto* tab = win->findChild<distribution::GeneralTab*>();
        QVERIFY(tab);
        using T = distribution::GeneralReportType;
        // Each search list sits directly inside a group box. isHidden is used because the window
        // has not been shown yet, and isVisible would be false for every box.
        auto shownFrames = [&] {
            QStringList titles;
            for (QComboBox* list : {tab->Combo12, tab->Combo13, tab->Combo14, tab->Combo15})
                if (!list->parentWidget()->isHidden())
                    titles << qobject_cast<QGroupBox*>(list->parentWidget())->title();
            return titles;
        };
        // By default the area ledger: the area frame only; the daily choice is off.
        QCOMPARE(shownFrames(), QStringList{"Area"});
        QVERIFY(!tab->Option24->isEnabled());
        const QList<std::pair<T, QStringList>> cases{{T::AreaCompanyStatement, {"Area", "Company"}},
                                                     {T::CompanyStatement, {"Company"}},
                                                     {T::CustomerStatement, {"Customer"}},
                                                     {T::SalesmanCashLedger, {"Salesman"}},
                                                     {T::DailySales, {}}};
        for (const auto& [type, frames] : cases) {
            tab->types[type]->setChecked(true);
            QCOMPARE(tab->type(), type);
            QStringList titles = shownFrames();
            // Both lists are sorted so that only which frames show is compared, not their order.
            titles.sort();
            QStringList wanted = frames;
            wanted.sort();
            QCOMPARE(titles, wanted);
        }
        // The last case, DailySales, is the one that leaves the daily choice enabled and checked.
        QVERIFY(tab->Option24->isEnabled() && tab->Option24->isChecked());
        // The area frame sits right under "Date" and the company frame under it.
        tab->types[T::AreaCompanyStatement]->setChecked(true);
        // Positions are only laid out once the window is shown and exposed, so the y comparison
        // has to come after this.
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.get()));
        win->SST->setCurrentWidget(tab);
        QVERIFY(tab->Combo13->parentWidget()->y() < tab->Combo12->parentWidget()->y());

        // A search refills its list with the names that start with it, in any case; a
        // search that finds nothing leaves an empty list, which "Report" tells about.
        QCOMPARE(tab->Combo13->count(), 11);
        tab->Text11->setText("area 1");
        // The match ignores case, so "area 1" keeps the three names beginning "Area 1".
        QCOMPARE(tab->Combo13->count(), 3); // Area 1, Area 10, Area 11
        QCOMPARE(tab->Combo13->currentText(), QString("1      Area 1"));
        tab->Text11->setText("100%");
        QCOMPARE(tab->Combo13->count(), 0);
        // LaVolpeButton9 is the tab's report button; with nothing to choose it shows a message
        // titled "Area" and no preview.
        tab->LaVolpeButton9->click();
        QVERIFY(host->previews.isEmpty());
        QCOMPARE(w->shown.last().title, QString("Area"));
        QVERIFY(w->shown.last().text.startsWith("Choose an area from the list"));

        // The customer's statement heads with the customer and empties the company line.
        tab->types[T::CustomerStatement]->setChecked(true);
        tab->Text12->setText("c1");
        QCOMPARE(tab->Combo14->currentText(), QString("1      C1"));
        // A from date of yesterday puts today's invoices inside the period.
        tab->DTG1->setDate(today.addDays(-1));
        tab->LaVolpeButton9->click();
        QCOMPARE(host->previews.size(), 1);
        const platform::report::RenderedReport& r = host->previews.last();
        QCOMPARE(r.title, QString("Sale Statement"));
        QCOMPARE(r.elementsOf(0, "LbCaption").value(0)->text, QString("Customer  :"));
        QCOMPARE(r.elementsOf(0, "LbValue").value(0)->text, QString("1      C1"));
        QVERIFY(r.elementsOf(0, "LbCompanyCaption").isEmpty() || r.elementsOf(0, "LbCompanyCaption").value(0)->text.isEmpty());
        // The from date is written with the C locale in dd-MMM-yyyy form, so month names do not
        // depend on the machine's language.
        QCOMPARE(r.elementsOf(0, "LbFromValue").value(0)->text, QLocale::c().toString(today.addDays(-1), "dd-MMM-yyyy"));
        // Customer 1 bought 1 Panadol and 7 Amoxil and returned 2 Amoxil today.
        QCOMPARE(r.elementsOf(0, "TxtName").value(0)->text, QString("Amoxil"));
        QCOMPARE(r.elementsOf(0, "TxtNetQty").value(0)->text, QString("5"));
        // 260.00 matches the stock trade prices: 5 Amoxil x 50 + 1 Panadol x 10.
        QCOMPARE(r.elementsOf(0, "SumNetSV").value(0)->text, QString("260.00"));

        // A period that ends before it starts is refused.
        tab->DTG1->setDate(today.addDays(1));
        tab->LaVolpeButton9->click();
        // The count stays at 1, so the refused period adds no preview.
        QCOMPARE(host->previews.size(), 1);
        QCOMPARE(w->shown.last().text, QString("Enter Correct date Range Please"));

        // "Close" on the tab unloads the window like the one below the tabs.
        QVERIFY(tab->LaVolpeButton1->isEnabled());
    }

    // Preparing and laying out a report shows the busy pointer; it is gone afterwards,
    // also when the report fails (before its message).
    void aReportShowsTheBusyPointer() {
        // Each optional stays empty unless its callback actually ran.
        std::optional<Qt::CursorShape> during, atTheMessage;
        platform::Messages::setRecorder([&](const platform::Messages::Shown&) {
            // When no override cursor is set, the arrow is recorded, since the application then
            // shows its normal pointer.
            atTheMessage = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
            return true;
        });
        // The preparing function throws a DatabaseError, so this exercises the failure route from
        // the busy pointer to the message.
        platform::kit::ShowReport(*host, [&]() -> distribution::PreparedReport {
            during = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
            throw data::DatabaseError(QStringLiteral("the server went away"));
        });
        // The defaults are chosen to fail if a callback never ran: an unset during gives Arrow,
        // not Wait, and an unset atTheMessage gives Wait, not Arrow.
        QCOMPARE(during.value_or(Qt::ArrowCursor), Qt::WaitCursor);
        QCOMPARE(atTheMessage.value_or(Qt::WaitCursor), Qt::ArrowCursor);
        // The override cursor stack must be empty after the failure, not just showing an arrow on
        // top.
        QVERIFY(!QApplication::overrideCursor());
    }

    void generateAndPrintTheLists() {
        std::unique_ptr<distribution::frmDist> win(openWindow());
        distribution::StockSaleTab* tab = win->stockSale;
        // With Check2 on, the company in Combo1 narrows the rows; off, every company's sales
        // count.
        tab->Check2->setChecked(false);
        tab->generate();
        QVERIFY(w->shown.isEmpty());
        // Eleven areas at ten per list make two lists: areas 1 to 10 on list 1 and area 11 alone
        // on list 2.
        QCOMPARE(tab->Label5->text(), QString("Total Lists : 2"));
        QVERIFY(tab->Command8->isEnabled());
        // The list spin box is capped at the last list and starts on it, which is why the first
        // printList prints list 2.
        QCOMPARE(tab->Text4->maximum(), 2);
        QCOMPARE(tab->Text4->value(), 2);
        QCOMPARE(host->progressShown, 1);
        QCOMPARE(host->bar.value(), 3); // the generation's three steps, all done

        // List 2: the eleventh area and nine empty captions; its total at trade price.
        tab->printList();
        QCOMPARE(host->previews.size(), 1);
        const platform::report::RenderedReport& list2 = host->previews.last();
        QCOMPARE(list2.title, QString("Area Sale Report"));
        QCOMPARE(list2.elementsOf(0, "Area1").value(0)->text, QString("AR11"));
        QVERIFY(list2.elementsOf(0, "Area2").isEmpty() || list2.elementsOf(0, "Area2").value(0)->text.isEmpty());
        // Only customer 11 is in area 11, and 11 Panadol at trade price 10 gives 110.
        QCOMPARE(list2.elementsOf(0, "Foot1").value(0)->text, QString("110"));
        QCOMPARE(list2.elementsOf(0, "LbList").value(0)->text, QString("List:2"));
        QVERIFY(list2.elementsOf(0, "LbCriteria").value(0)->text.startsWith("From Date : "));

        // List 1 at cost: area 1 holds Amoxil 7 - 2 = 5 and Panadol 1.
        tab->Text4->setValue(1);
        tab->Option3->setChecked(true);
        tab->printList();
        const platform::report::RenderedReport& list1 = host->previews.last();
        QCOMPARE(list1.elementsOf(0, "Area1").value(0)->text, QString("AR01"));
        QCOMPARE(list1.elementsOf(0, "Area10").value(0)->text, QString("AR10"));
        QCOMPARE(list1.elementsOf(0, "Foot1").value(0)->text, QString("260")); // 5 x 50 + 1 x 10
        // texts(0) collects every text on the first page, so the names are found wherever the
        // layout puts them.
        const QStringList texts = list1.texts(0);
        QVERIFY2(texts.contains("Amoxil") && texts.contains("Panadol"), qPrintable(texts.join('|')));

        // There is no list 0: a message titled "No Page" is shown and no preview is added, so the
        // count stays at 2.
        tab->Text4->setValue(0);
        tab->printList();
        QCOMPARE(w->lastText(), QString("No Page to disply"));
        QCOMPARE(w->shown.last().title, QString("No Page"));
        QCOMPARE(host->previews.size(), 2);

        // Reopened, the window shows the stored result and prints without generating.
        win.reset(openWindow());
        QCOMPARE(win->stockSale->Label5->text(), QString("Total Lists : 2"));
        QVERIFY(win->stockSale->Command8->isEnabled());
        QCOMPARE(win->stockSale->Text4->value(), 2);
        win->stockSale->printList();
        QCOMPARE(host->previews.size(), 3);
    }

    void generateWithoutRowsKeepsTheLastResult() {
        std::unique_ptr<distribution::frmDist> win(openWindow());
        distribution::StockSaleTab* tab = win->stockSale;
        tab->Check2->setChecked(false);
        tab->generate();
        tab->Check2->setChecked(true);
        // Index 2 is the third company, which owns no stock rows.
        tab->Combo1->setCurrentIndex(2); // a company that sold nothing
        tab->generate();
        QCOMPARE(w->lastText(), QString("No Sale Record found. Please Change the criteria"));
        QCOMPARE(w->shown.last().title, QString("No Record"));
        // On no rows the label reads "Total Pages" rather than "Total Lists", and the print button
        // and list number are reset.
        QCOMPARE(tab->Label5->text(), QString("Total Pages : 0"));
        QVERIFY(!tab->Command8->isEnabled());
        QCOMPARE(tab->Text4->value(), 0);
        // The earlier result is still there for the next opening.
        win.reset(openWindow());
        QCOMPARE(win->stockSale->Label5->text(), QString("Total Lists : 2"));
    }

    void statementsFromTheWindow() {
        std::unique_ptr<distribution::frmDist> win(openWindow());
        distribution::StockSaleTab* tab = win->stockSale;
        tab->DT1->setDate(today.addDays(1));
        // Each action is wrapped the same way so every one can be shown to add exactly one
        // message, the date message.
        for (const auto& press : QList<std::function<void()>>{[&] { tab->showList(); }, [&] { tab->unitWiseReport(false); },
                                                               [&] { tab->unitWiseReport(true); }}) {
            const int before = w->shown.size();
            press();
            QCOMPARE(w->shown.size(), before + 1);
            QCOMPARE(w->lastText(), QString("Enter Correct date Range Please"));
        }
        QVERIFY(host->previews.isEmpty());

        // A one-day period is a period.
        tab->DT1->setDate(today);
        tab->Check2->setChecked(false);
        tab->showList();
        // One header row plus A1, P1 and N1.
        QCOMPARE(tab->MSF->Rows(), 4); // header and three items
        QCOMPARE(tab->MSF->TextMatrix(0, 1), QString("Code"));
        // Widths go through pixels: near the twips asked for, or wider where the heading or
        // a cell needs more (a column shows its texts whole).
        for (const auto& [column, twips] : QList<std::pair<int, int>>{{2, 500}, {4, 600}, {14, 800}}) {
            const int wanted = std::max(twips, tab->MSF->contentWidth(column) * 15);
            QVERIFY2(qAbs(tab->MSF->colWidth(column) - wanted) < 20, qPrintable(QString::number(column)));
            QVERIFY(tab->MSF->colWidth(column) >= tab->MSF->contentWidth(column) * 15);
        }
        QVERIFY(tab->Command19->isEnabled());
        // The stock was recounted before the list read it: Amoxil sold 7, returned 2.
        QCOMPARE(data::ScalarLookup(db(), "Stock", "Qty", "Code = 'A1'").toDouble(), -5.0);

        tab->Check2->setChecked(true);
        // The company with no sales leaves only the header row, which disables Command19.
        tab->Combo1->setCurrentIndex(2);
        tab->showList();
        QCOMPARE(tab->MSF->Rows(), 1);
        QVERIFY(!tab->Command19->isEnabled());

        tab->Check2->setChecked(false);
        tab->unitWiseReport(false);
        QCOMPARE(host->previews.last().title, QString("Report of Company Groups"));
        tab->Option2->setChecked(true);
        tab->unitWiseReport(true);
        // Option2 switches the price caption to STP on the unit-wise report.
        QCOMPARE(host->previews.last().elementsOf(0, "LbPrice").value(0)->text, QString("STP"));
        tab->groupSale();
        QCOMPARE(host->previews.last().title, QString("Group Sale"));
        // One preview per report call: company groups, unit-wise and group sale.
        QCOMPARE(host->previews.size(), 3);
    }

    void salesmanAndRepresentativeTabs() {
        std::unique_ptr<distribution::frmDist> win(openWindow());
        distribution::PersonSaleTab* sm = win->salesman;
        // Both tabs are PersonSaleTab objects, told apart by their person lists, Combo8 and
        // Combo9.
        QCOMPARE(sm->personList->objectName(), QString("Combo8"));
        QCOMPARE(win->representative->personList->objectName(), QString("Combo9"));
        // "Select All" ticks every area on the salesman's tab only.
        sm->useArea->setChecked(true);
        sm->selectAll->setChecked(true);
        // All 11 areas are ticked on the salesman's tab.
        QCOMPARE(platform::kit::TickedAreas(sm->areaList).size(), 11);
        win->representative->useArea->setChecked(true);
        win->representative->selectAll->setChecked(true);
        QVERIFY(platform::kit::TickedAreas(win->representative->areaList).isEmpty());

        // The person is checked before the report.
        sm->personList->clear();
        sm->saleReport();
        QCOMPARE(w->lastText(), QString("Select a salesman please"));
        QCOMPARE(w->shown.last().title, QString("Salesman?"));
        // Written like a real entry, ID then spaces then name, but no salesman 99 exists.
        sm->personList->addItem("99      Ghost");
        sm->saleReport();
        QCOMPARE(w->lastText(), QString("The selected Salesman does not exists"));
        QVERIFY(host->previews.isEmpty());
        // "Show List" does not check: nobody gives an empty list.
        sm->showList();
        // The ID is taken from the entry's leading number, so 99 goes into the statement even
        // though nobody has it.
        QVERIFY(host->session_.ListStatement.contains("smid = ?"));
        QCOMPARE(host->session_.ListValues.value(0).toInt(), 99);

        sm->search->setText("Sal");
        QCOMPARE(sm->personList->currentText(), QString("1      Saleem"));
        // With the company check off, the report's heading reads "All" for company.
        sm->companyCheck->setChecked(false);
        sm->saleReport();
        QCOMPARE(host->previews.size(), 1);
        QCOMPARE(host->previews.last().elementsOf(0, "Label1").value(0)->text, QString("Salman : 1      Saleem"));
        QCOMPARE(host->previews.last().elementsOf(0, "Label13").value(0)->text, QString("Company : All"));

        // The representative is found by his code as well as by his name's beginning.
        distribution::PersonSaleTab* rep = win->representative;
        // Each spelling of the code leaves exactly one entry, so the code match ignores case.
        for (const char* code : {"MR01", "mr01", "Mr01"}) {
            rep->search->setText(code);
            QCOMPARE(rep->personList->count(), 1);
            QCOMPARE(rep->personList->currentText(), QString("1      Dr. Kamal"));
        }
        // Only "Kamran" begins with "Ka"; "Dr. Kamal" begins with "Dr.".
        rep->search->setText("Ka");
        QCOMPARE(rep->personList->currentText(), QString("2      Kamran"));
        rep->companySearch->setText("Ab");
        QCOMPARE(rep->companyList->currentText(), QString("2      Abbott"));
        rep->saleReport();
        QCOMPARE(host->previews.last().elementsOf(0, "LbTitle").value(0)->text, QString("SALE REPRESENTATIVE REPORT"));
        QCOMPARE(host->previews.last().elementsOf(0, "Label1").value(0)->text, QString("Sale Rep. : 2      Kamran"));

        // Cash received checks the salesman too.
        sm->personList->clear();
        sm->cashReport();
        QCOMPARE(w->lastText(), QString("Select a salesman please"));
    }

    void debtorTabRefreshesAndPrints() {
        std::unique_ptr<distribution::frmDist> win(openWindow());
        distribution::DebtorTab* tab = win->debtors;
        // Showing this tab fills the invoice range with today's 101 to 120, as on the "Summary"
        // tab.
        win->SST->setCurrentIndex(5);
        QCOMPARE(tab->Text8->text(), QString("101"));
        QCOMPARE(tab->Text9->text(), QString("120"));
        // "All Regions" is current, yet index 0 is North, so it is not the first entry; North
        // keeps areas 1 to 5.
        QCOMPARE(tab->Combo11->currentText(), QString("0    All Regions"));
        QCOMPARE(tab->List3->count(), 11);
        tab->Combo11->setCurrentIndex(0); // North
        QCOMPARE(tab->List3->count(), 5);

        // No area is ticked yet, so the slip is refused with a message titled "Area".
        tab->recoverySlip(false);
        QCOMPARE(w->lastText(), QString("No Area is selected"));
        QCOMPARE(w->shown.last().title, QString("Area"));
        tab->List3->item(0)->setCheckState(Qt::Checked);
        tab->Option13->setChecked(true);
        tab->recoverySlip(false);
        // Option13 sends the slip to a port: the host records each write as a pair of port name
        // and text.
        QCOMPARE(host->ports.size(), 1);
        QCOMPARE(host->ports.last().first, QString("LPT1"));
        QVERIFY(host->ports.last().second.contains("R E C O V E R Y   S L I P"));
        // The selected areas are written the same way as in the area list, ID then three spaces
        // then upper-case name.
        QVERIFY(host->ports.last().second.contains("AREAS SELECTED : 1   AREA 1"));

        // Area 1's customer owes but was invoiced in the range; area 2's was too. With the
        // range moved past every invoice both owe.
        exec(db(), "UPDATE Customer SET Balance = 125.5 WHERE CID IN (1, 2)");
        tab->debtorList();
        QCOMPARE(w->lastText(), QString("No Record Found"));
        tab->Text8->setText("500");
        tab->Text9->setText("600");
        // Area 1 is still ticked from the slip, so areas 1 and 2 now cover both customers with a
        // balance.
        tab->List3->item(1)->setCheckState(Qt::Checked);
        tab->Option14->setChecked(true);
        tab->debtorList();
        QCOMPARE(host->previews.size(), 1);
        QCOMPARE(host->previews.last().title, QString("Area Wise Debiters List"));
        // One General row for each of the two debtors, tagged with this workstation's name.
        QCOMPARE(data::CountRows(db(), "General", "CompN = 'TILL-1'"), 2);
    }

    void claimAndCompanyWiseTabs() {
        std::unique_ptr<distribution::frmDist> win(openWindow());
        auto* claim = qobject_cast<distribution::ClaimTab*>(win->SST->widget(1));
        QVERIFY(claim);
        QCOMPARE(claim->Combo6->currentText(), QString("1      Getz"));
        // The report button stays disabled until a list has rows beyond the header.
        QVERIFY(!claim->Command21->isEnabled());
        claim->Check5->setChecked(false);
        claim->Option5->setChecked(true); // bonus: none given
        claim->showList();
        // Every invoice line was written with Bon 0, so only the header row shows.
        QCOMPARE(claim->MSC->Rows(), 1);
        QVERIFY(!claim->Command21->isEnabled());
        // Giving invoice 120's Amoxil line a bonus adds one row and enables the button.
        exec(db(), "UPDATE Invoice SET Bon = 2 WHERE InvNo = 120");
        claim->showList();
        QCOMPARE(claim->MSC->Rows(), 2);
        QVERIFY(claim->Command21->isEnabled());
        // Column 4's width must come within 40 twips of 2000.
        QVERIFY(qAbs(claim->MSC->colWidth(4) - 2000) < 40);
        claim->report();
        QCOMPARE(host->previews.last().title, QString("Bonus Claim Report"));
        claim->Option6->setChecked(true);
        // With the threshold left empty, the caption shows 0.
        claim->Text2->setText("");
        claim->report();
        QCOMPARE(host->previews.last().title, QString("Percentage Claim Report"));
        QCOMPARE(host->previews.last().elementsOf(0, "Label16").value(0)->text, QString("Discount Exceeding from : 0,  ( * + *)"));

        auto* companies = qobject_cast<distribution::CompanyWiseTab*>(win->SST->widget(6));
        QVERIFY(companies);
        // Reset so that only this report's progress is measured.
        host->highest = 0;
        companies->purchaseAndSaleReport();
        QCOMPARE(host->previews.last().title, QString("Summary Report"));
        QCOMPARE(host->highest, 3); // the generation's three steps, all done
    }

    // A dot-matrix printout of a port nobody set up goes to the data folder's file, and
    // the program says where it went.
    void aPrintoutToAFileSaysWhere() {
        app::frmMD md(w->session);
        md.loggedIn();
        // The fallback file lies under the session's data folder, in printer-output, named after
        // the port.
        const QString file = QDir(w->session.DataFolder).filePath("printer-output/LPT3.prn");
        // Any earlier file is removed so the read below sees only this write.
        QFile::remove(file);
        w->shown.clear();
        md.writeToPort("LPT3", QByteArray("AREAS SELECTED : 1   SADDAR\r\n"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("AREAS SELECTED : 1   SADDAR\r\n"));
        // The message gives the file's absolute path with the platform's separators.
        QCOMPARE(w->lastText(), QString("No printer is set up for LPT3: the printout was written to the file %1.")
                                    .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())));
        QFile::remove(file);
    }

    void closeUnloadsTheWindow() {
        app::frmMD md(w->session);
        md.loggedIn();
        // The window is opened on tab 2 to show that reopening does not keep it.
        md.openChild("frmDist", 2);
        auto* win = qobject_cast<distribution::frmDist*>(md.child("frmDist"));
        // QPointer becomes null once the window is deleted, which is how its unloading is
        // detected.
        QPointer<distribution::frmDist> alive(win);
        win->Command2->click();
        // Delete-on-close posts a deferred delete, and this call runs it now instead of waiting
        // for an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive);
        QVERIFY(!md.child("frmDist"));
        md.openChild("frmDist");
        // A window opened afresh without a tab starts on tab 0; only a window that is still open
        // keeps its last tab.
        QCOMPARE(qobject_cast<distribution::frmDist*>(md.child("frmDist"))->SST->currentIndex(), 0);
    }
};

int main(int argc, char** argv) {
    // The QApplication must exist before any widget the test slots create.
    QApplication app(argc, argv);
    TestDistributionWindow test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}

#include "test_distribution_window.moc"
