// The report centre: the menu entries and buttons that open it on a tab (with the tab's
// entry steps only where the entry asks for them), the rights on its buttons, the account
// search and statement, the stock ledger's item search and its message for an item
// without a pack size, and a ticked criterion with nothing to choose.

#include "app/frm_main.h"
#include "app/frm_md.h"
#include "app_fixture.h"
#include "platform/grid/flex_grid.h"
#include "reports/account_tab.h"
#include "reports/bank_tab.h"
#include "reports/employee_tab.h"
#include "reports/frm_report.h"
#include "reports/party_detail_tab.h"
#include "reports/person_detail_tab.h"
#include "platform/kit/pick_list.h"
#include "reports/posting_frame.h"
#include "reports/salary_tab.h"
#include "reports/stock_ledger_tab.h"
#include "support/fake_host.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace quilla;
using quilla::test::exec;

// Two sessions share one database. w->session drives frmMD and its menus. host, a RecordingHost,
// builds frmReport directly and keeps each preview it is asked to show in previews.
class TestReportWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> t;
    std::unique_ptr<test::Workstation> w;
    std::unique_ptr<test::RecordingHost> host;
    // The date used both for seeding rows and for the expected date defaults.
    const QDate today = QDate::currentDate();

    // The workstation session's connection, used for seeding.
    const data::Database& db() { return w->session.db(); }

    // Sets only the Report flag in each section, which the report buttons depend on.
    void allRights(platform::Session& s) {
        for (platform::SectionRights& r : s.Rights)
            r.Report = true;
    }

private Q_SLOTS:
    // Customers 7 and 8 both contain "Usman", and 7 has one account row dated today. NOP has Pack
    // 0. Invoices 40 and 41 are dated today.
    void init() {
        t = std::make_unique<test::TestDatabase>();
        w = std::make_unique<test::Workstation>(*t);
        // Closes the fixture's connection so the session and the host open their own to the same
        // target.
        t->close();
        w->session.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        host = std::make_unique<test::RecordingHost>();
        host->session_.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        host->session_.ComputerName = "TILL-1";
        exec(db(), "INSERT INTO Customer (CID, Name, Address) VALUES (7, 'Usman Pharmacy', 'Mall Road'), "
                   "(8, 'Usman Medical Store', 'Saddar'), (9, 'Abid Store', 'Canal Road')");
        exec(db(), "INSERT INTO CustAcc (SNO, CID, Dat, Entry, Details, BillTot, Credit, Debit, Ret, Loc) VALUES "
                   "(1, 7, ?, 1, 'Sale Invoice # 1', 1234.5, 0, 0, 0, 1)",
             {today});
        exec(db(), "INSERT INTO Stock (SNO, Code, Name, Pack, OpQty, OpBonus, OpUnit, ISNA) VALUES "
                   "(1, 'AMX', 'Amoxil 250mg', 10, 2, 0, 3, 0), (2, 'AMX5', 'Amoxil 500mg', 10, 1, 0, 0, 0), "
                   "(3, 'NOP', 'Loose powder', 0, 1, 0, 0, 0)");
        exec(db(), "INSERT INTO InvM (InvNo, Dat, CID) VALUES (40, ?, 7), (41, ?, 8)", {today, today});
    }
    void cleanup() {
        host.reset();
        w.reset();
        t.reset();
    }

    // Each menu entry shows the one frmReport on the listed tab, titled "Report Section".
    void menuEntriesOpenTheirTab() {
        allRights(w->session);
        app::frmMD md(w->session);
        md.loggedIn();
        auto window = [&] { return qobject_cast<reports::frmReport*>(md.child("frmReport")); };
        const QList<std::pair<QString, int>> entries{
            {"mnuCustLedger", 0}, {"mnuSuppLedger", 1}, {"mnuStockLedger", 10}, {"mnuEmpLedger", 4},
            {"mnuCustAcc", 0},    {"mnuSuppAcc", 1},    {"mnuPosting", 2},      {"mnuInvReports", 2},
            {"mnuPurchReports", 3}, {"mnuSRepReports", 8}, {"mnuBankReports", 7}, {"mnuSalaryReports", 6},
            {"mnuEmpReports", 4}, {"mnuCashTrans", 9},  {"M17", 0}};
        // The same window is reused, so each trigger checks the tab it switched to.
        for (const auto& [entry, tab] : entries) {
            QAction* a = md.action(entry);
            QVERIFY2(a && a->isEnabled(), qPrintable(entry));
            a->trigger();
            QCOMPARE(window()->SSTab1->currentIndex(), tab);
            QCOMPARE(window()->windowTitle(), QString("Report Section"));
        }
        // "Invoice Reports" runs the tab's entry steps again on the tab shown; "Posting on
        // Invoice and Return + P R S" does not.
        md.action("mnuInvReports")->trigger();
        reports::frmReport* win = window();
        // The invoice range fills from the seeded invoices 40 and 41.
        QCOMPARE(win->posting->invoiceFrom->text(), QString("40"));
        QCOMPARE(win->posting->invoiceTo->text(), QString("41"));
        win->posting->invoiceFrom->setText("1");
        win->invoices->from->setDate(QDate(2020, 1, 1));
        // The posting entry keeps the edited "1". The invoice entry then restores 40 and moves the
        // invoice tab's start date to the first of this month.
        md.action("mnuPosting")->trigger();
        QCOMPARE(win->posting->invoiceFrom->text(), QString("1"));
        md.action("mnuInvReports")->trigger();
        QCOMPARE(win->posting->invoiceFrom->text(), QString("40"));
        QCOMPARE(win->invoices->from->date(), QDate(today.year(), today.month(), 1));
        // The main menu's button shows the window on the tab it last showed.
        md.action("mnuPurchReports")->trigger();
        // The Reports button shows tab 3, the purchases tab last opened by its menu entry, and
        // makes the report window active.
        auto* main = qobject_cast<app::frmMain*>(md.openChild("frmMain"));
        main->button("Reports")->click();
        QCOMPARE(window()->SSTab1->currentIndex(), 3);
        QCOMPARE(md.area()->activeSubWindow()->widget()->objectName(), QString("frmReport"));
        // "X" closes it.
        QTest::mouseClick(window()->lblClose, Qt::LeftButton);
        QVERIFY(!md.area()->activeSubWindow() || md.area()->activeSubWindow()->widget()->objectName() != "frmReport");
    }

    // With only the accounts-reports section allowed, the eight listed buttons are on and the
    // invoice, purchase and employee ones stay off. Rights are read when the window is built, so a
    // new window is made after changing them.
    void rightsEnableTheReportButtons() {
        // Rights is indexed by section number minus one.
        host->session_.Rights[platform::SectAccountsReports - 1].Report = true;
        reports::frmReport win(*host);
        for (QPushButton* b : {win.customers->report, win.suppliers->report, win.stock->showDetails, win.salesmen->report,
                               win.salary->report, win.representatives->report, win.posting->posting, win.posting->prs})
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        for (QPushButton* b : {win.invoices->report, win.purchases->report, win.employees->report, win.employees->balanceSheet})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        // The balance sheet needs the right, and someone listed.
        exec(db(), "INSERT INTO Emp (EID, Name, Act) VALUES (1, 'Asif', 1)");
        // An active employee is now listed, but without the employee right the balance sheet stays
        // off.
        win.showTab(reports::frmReport::PageEmployee);
        QVERIFY(!win.employees->balanceSheet->isEnabled());
        host->session_.Rights[platform::SectEmployee - 1].Report = true;
        reports::frmReport allowed(*host);
        allowed.showTab(reports::frmReport::PageEmployee);
        QVERIFY(allowed.employees->balanceSheet->isEnabled());
        // Choosing inactive leaves nobody listed, as the seeded employee is active, so the balance
        // sheet goes off again.
        allowed.employees->inactive->click();
        QVERIFY(!allowed.employees->balanceSheet->isEnabled());
    }

    // Text plus Return in the number box searches by name. Two matches open the pick list, and
    // Down then Return picks Usman Pharmacy, number 7. A single match fills the name with no list.
    // The report previews the statement.
    void accountSearchAndStatement() {
        allRights(host->session_);
        reports::frmReport win(*host);
        win.show();
        reports::AccountTab* tab = win.customers;
        // The number starts at 1 and the start date two months back.
        QCOMPARE(tab->number->text(), QString("1"));
        QCOMPARE(tab->from->date(), today.addMonths(-2));
        tab->number->setText("usman");
        QTest::keyClick(tab->number, Qt::Key_Return);
        QVERIFY(tab->pickList->isVisible());
        QCOMPARE(tab->pickList->rowCount(), 2);
        QCOMPARE(tab->pickList->item(0, 1)->text(), QString("Usman Medical Store"));
        QTest::keyClick(tab->pickList, Qt::Key_Down);
        QTest::keyClick(tab->pickList, Qt::Key_Return);
        QVERIFY(!tab->pickList->isVisible());
        QCOMPARE(tab->number->text(), QString("7"));
        QCOMPARE(tab->name->text(), QString("Usman Pharmacy"));
        tab->number->setText("abid");
        QTest::keyClick(tab->number, Qt::Key_Return);
        QCOMPARE(tab->name->text(), QString("Abid Store"));
        tab->number->setText("7");
        tab->report->click();
        QCOMPARE(host->previews.size(), 1);
        const QStringList texts = host->previews.first().texts(0);
        QVERIFY2(texts.contains("Customer : 7 / Usman Pharmacy"), qPrintable(texts.join('|')));
        QVERIFY(texts.contains("Opening Balance :  0"));
        // The bill total 1234.5 appears with two decimals.
        QVERIFY(texts.contains("1234.50"));
        QVERIFY(texts.contains("Sale Invoice # 1"));
    }

    // "amoxil" fills the search grid, and Return in the name box then in the grid picks AMX. Its
    // preview shows "2/ 3" from OpQty 2 and OpUnit 3. An unknown code clears the name and previews
    // nothing. NOP, with Pack 0, previews nothing and gives a message instead.
    void stockLedgerSearchAndMessages() {
        allRights(host->session_);
        reports::frmReport win(*host);
        win.show();
        win.showTab(reports::frmReport::PageStock);
        reports::StockLedgerTab* tab = win.stock;
        tab->code->setText("amoxil");
        QTest::keyClick(tab->code, Qt::Key_Return);
        QVERIFY(tab->search->isVisible());
        // The grid reports three rows for this search.
        QCOMPARE(tab->items->Rows(), 3);
        QTest::keyClick(tab->searchName, Qt::Key_Return);
        QTest::keyClick(tab->items, Qt::Key_Return);
        QVERIFY(!tab->search->isVisible());
        QCOMPARE(tab->code->text(), QString("AMX"));
        QCOMPARE(tab->itemName->text(), QString("Amoxil 250mg"));
        tab->showDetails->click();
        QCOMPARE(host->previews.size(), 1);
        QVERIFY(host->previews.first().texts(0).contains("2/ 3"));
        tab->code->setText("none");
        QTest::keyClick(tab->code, Qt::Key_Return);
        QCOMPARE(tab->itemName->text(), QString());
        tab->showDetails->click();
        // An unknown code adds no preview.
        QCOMPARE(host->previews.size(), 1);
        tab->code->setText("NOP");
        tab->showDetails->click();
        QCOMPARE(host->previews.size(), 1);
        QVERIFY2(w->lastText().contains("has no pack size"), qPrintable(w->lastText()));
    }

    // Without the bank right both buttons are off. With it, the combo starts on bank 3 and
    // entering the tab lists its entries. Ticking withdrawals and listing again narrows the grid.
    // The report previews the cheque entry.
    void bankTabListsAndPrintsTheStatement() {
        exec(db(), "INSERT INTO Bank (BSNO, Name) VALUES (3, 'Meezan Bank'), (4, 'Habib Bank')");
        exec(db(), "INSERT INTO BStat (Nbr, BSNO, DAT, Detail, Deposite, Withdrawal, Bal, USR) VALUES "
                   "(1, 3, ?, 'Cash deposited', 5000, 0, 5000, 'Admin'), (2, 3, ?, 'Cheque 114', 0, 1200, 3800, 'Admin'), "
                   "(3, 4, ?, 'Other bank', 700, 0, 700, 'Admin')",
             {today, today, today});
        reports::frmReport denied(*host);
        denied.showTab(reports::frmReport::PageBank);
        QVERIFY(!denied.bank->list->isEnabled() && !denied.bank->report->isEnabled());
        host->session_.Rights[platform::SectBank - 1].Report = true;
        reports::frmReport win(*host);
        win.showTab(reports::frmReport::PageBank);
        reports::BankTab* tab = win.bank;
        // The combo text is the bank number and name separated by blanks.
        QCOMPARE(tab->banks->currentText(), QString("3      Meezan Bank"));
        QCOMPARE(tab->entries->Rows(), 3); // entering the tab lists the first bank's entries
        QCOMPARE(tab->entries->TextMatrix(2, 3), QString("Cheque 114"));
        tab->withdrawals->setChecked(true);
        tab->list->click();
        QCOMPARE(tab->entries->Rows(), 2);
        tab->report->click();
        QCOMPARE(host->previews.size(), 1);
        QVERIFY2(host->previews.first().texts(0).contains("Cheque 114"), qPrintable(host->previews.first().texts(0).join('|')));
    }

    // A ticked party criterion whose text matches no customer stops the report and asks
    // "Customer?". With the text cleared the report runs. The salesman tab refuses without a
    // chosen salesman.
    void tickedCriterionWithNothingToChoose() {
        allRights(host->session_);
        reports::frmReport win(*host);
        win.show();
        win.showTab(reports::frmReport::PageInvoice);
        win.invoices->checkParty->setChecked(true);
        win.invoices->parties->box->setText("nobody by this name");
        win.invoices->report->click();
        QCOMPARE(host->previews.size(), 0);
        QCOMPARE(w->shown.last().title, QString("Customer?"));
        win.invoices->parties->box->clear();
        win.invoices->report->click();
        QCOMPARE(host->previews.size(), 1);
        win.showTab(reports::frmReport::PageSalesman);
        win.salesmen->report->click();
        QCOMPARE(w->lastText(), QString("Select a salesman Please."));
        // The cash tab holds no widgets at all.
        QVERIFY(win.findChild<QWidget*>("tabCash")->findChildren<QWidget*>().isEmpty());
    }
};

// A QApplication must exist before runDatabaseTest builds the windows.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestReportWindow test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}

#include "test_report_window.moc"
