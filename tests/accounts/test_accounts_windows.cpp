// The bank and expense windows as the user drives them: the menu entries, the rights on
// the buttons, accounts saved and refused deletion, the validation messages, a deposit
// saved twice kept as one entry, an older entry edited and deleted with the later
// balances following, the chosen bank kept, the statement listed and printed; expense
// heads typed into their grid and refused deletion, an expense saved twice, Enter moving on.

#include "accounts/frm_bank.h"
#include "accounts/frm_exp.h"
#include "app/frm_md.h"
#include "accounts_window_fixture.h"
#include "data/lookups.h"
#include "platform/grid/flex_grid.h"
#include "support/fake_host.h"
#include "support/xlsx_reader.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace quilla;
using namespace quilla::accounts;
using quilla::test::exec;

class TestAccountsWindows : public QObject, test::AccountsWindowFixture {
    Q_OBJECT

    QStringList messages() const {
        QStringList out;
        for (const auto& s : w->shown)
            out << s.title + ": " + s.text;
        return out;
    }
    static void choose(QComboBox* list, int code) {
        for (int i = 0; i < list->count(); ++i)
            if (list->itemText(i).startsWith(QString::number(code) + "      "))
                list->setCurrentIndex(i);
    }
    static void fill(EntryTab& tab, const QString& detail, const QString& amount) {
        tab.detail->setPlainText(detail);
        tab.amount->setText(amount);
    }
    QList<QVariantList> balances() { return test::ResultRows(db(), "SELECT Nbr, BSNO, Bal FROM BStat ORDER BY Nbr"); }

private Q_SLOTS:
    void init() {
        start();
    }
    void cleanup() { stop(); }

    void theMenuOpensBothWindows() {
        app::frmMD md(w->session);
        md.show();
        md.loggedIn();
        for (const auto& [entry, window] : {std::pair{"mnuBankTrans", "frmBank"}, std::pair{"mnuExpTrans", "frmExp"},
                                            std::pair{"mnuBankEntry", "frmBank"}, std::pair{"mnuExpHead", "frmExp"}}) {
            QAction* a = md.action(entry);
            QVERIFY2(a && a->isEnabled(), entry);
            a->trigger();
            QVERIFY2(md.child(window), window);
        }
    }

    void theButtonsFollowTheRights() {
        host->session_.Rights[platform::SectBank - 1] = {true, false, false, true};
        host->session_.Rights[platform::SectAccountsReports - 1] = {false, true, true, true};
        auto bank = open<frmBank>();
        for (QPushButton* b : {bank->Command1, bank->deposit.save, bank->withdrawal.save})
            QVERIFY(b->isEnabled());
        for (QPushButton* b : {bank->Command3, bank->deposit.remove, bank->withdrawal.remove, bank->Command4,
                               bank->Command11, bank->Command12})
            QVERIFY(!b->isEnabled());
        auto exp = open<frmExp>();
        QVERIFY(!exp->Command1->isEnabled());
        QVERIFY(exp->Command4->isEnabled());
        QVERIFY(exp->Command6->isEnabled() && exp->Command7->isEnabled());
    }

    void accountsAndEntriesAsTheUserEntersThem() {
        auto win = open<frmBank>();
        QCOMPARE(win->SSTab1->tabText(1), QString("Deposite"));
        QCOMPARE(win->Text1->text(), QString("1"));
        // The account's boxes, each checked.
        win->Text2->setText("Habib Bank, Tower Branch");
        win->Command1->click();
        QCOMPARE(messages(), QStringList{"Ac/No: Enter the Box please"});
        win->Text3->setText("0142-0079");
        win->Text4->setText("022-2781100");
        win->Command1->click();
        win->Command1->click(); // saved again: the same account
        QCOMPARE(data::CountRows(db(), "Bank", "1=1"), 1);
        QCOMPARE(win->Text1->text(), QString("1"));
        win->Command2->click();
        win->Text2->setText("Meezan Bank");
        win->Text3->setText("0301");
        win->Text4->setText("022-1");
        win->Command1->click();
        QCOMPARE(win->MSF1->Rows(), 3);
        QCOMPARE(win->MSF1->TextMatrix(2, 5), QString("0"));

        // A deposit into the chosen bank; an empty amount and a missing detail are told.
        win->SSTab1->setCurrentIndex(1);
        EntryTab& dep = win->deposit;
        QCOMPARE(dep.bankList->count(), 2);
        choose(dep.bankList, 2);
        QCOMPARE(win->selectedBank(), std::optional<int>(2));
        fill(dep, "", "500");
        dep.save->click();
        fill(dep, "cash", "0");
        dep.save->click();
        fill(dep, "cash", "500");
        dep.save->click();
        dep.save->click(); // the shown number is the saved one: no second entry
        QCOMPARE(data::CountRows(db(), "BStat", "1=1"), 1);
        QCOMPARE(dep.number->text(), QString("1"));
        QCOMPARE(win->withdrawal.number->text(), QString("2"));
        QCOMPARE(dep.balance->text(), QString("500.00"));
        // The bank stays chosen after the recompute.
        QCOMPARE(win->selectedBank(), std::optional<int>(2));
        QCOMPARE(dep.bankList->currentText(), QString("2      Meezan Bank"));

        dep.clear->click();
        fill(dep, "cheque deposit", "1200");
        dep.save->click();
        win->SSTab1->setCurrentIndex(2);
        EntryTab& wd = win->withdrawal;
        QCOMPARE(win->selectedBank(), std::optional<int>(2));
        fill(wd, "rent cheque", "2000");
        wd.save->click(); // larger than the balance: accepted
        QCOMPARE(wd.balance->text(), QString("-300.00"));
        QCOMPARE(balances(), (QList<QVariantList>{{1.0, 2.0, 500.0}, {2.0, 2.0, 1700.0}, {3.0, 2.0, -300.0}}));

        // The first deposit edited from the grid: every later balance follows.
        win->SSTab1->setCurrentIndex(1);
        win->loadEntry(dep, 0);
        QCOMPARE(dep.number->text(), QString("1"));
        QCOMPARE(dep.detail->toPlainText(), QString("cash"));
        dep.amount->setText("800");
        dep.save->click();
        QCOMPARE(balances(), (QList<QVariantList>{{1.0, 2.0, 800.0}, {2.0, 2.0, 2000.0}, {3.0, 2.0, 0.0}}));
        // ... and deleted after the question.
        win->loadEntry(dep, 0);
        w->answer = true;
        dep.remove->click();
        QCOMPARE(balances(), (QList<QVariantList>{{2.0, 2.0, 1200.0}, {3.0, 2.0, -800.0}}));
        QCOMPARE(dep.number->text(), QString("4"));

        // An account with entries stays.
        win->SSTab1->setCurrentIndex(0);
        win->loadBank(1);
        QCOMPARE(win->Text2->text(), QString("Meezan Bank"));
        win->Command3->click();
        QCOMPARE(data::CountRows(db(), "Bank", "1=1"), 2);

        QCOMPARE(messages(), (QStringList{"Ac/No: Enter the Box please", "Details: Fill the box Please",
                                          "Null Value: Enter the Amount, please", "Bank Ledger: Are you sure to delete the Entry?",
                                          "Bank: Bank Can not be deleted. Some records are attached to the Bank."}));

        // The statement of the month on "Reports", listed and printed.
        win->SSTab1->setCurrentIndex(3);
        choose(win->Combo3, 2);
        QCOMPARE(win->MSR->Rows(), 3);
        QCOMPARE(win->MSR->TextMatrix(0, 6), QString("Balance"));
        win->Command12->click();
        QCOMPARE(host->previews.size(), 1);
        QVERIFY(host->previews[0].texts(0).contains("Opening Balance :  0"));
        // The statement to a spreadsheet, as listed.
        QTemporaryDir exports;
        const test::XlsxContent book = test::ReadXlsxTable(win->exportStatement(exports.path()));
        QCOMPARE(book.rows.size(), 3);
        QCOMPARE(book.rows[2][6].text.toDouble(), -800.0);
    }

    void anEntryWithoutABankIsRefused() {
        auto win = open<frmBank>();
        win->SSTab1->setCurrentIndex(1);
        fill(win->deposit, "cash", "100");
        win->deposit.save->click();
        QCOMPARE(messages(), QStringList{"Bank ?: Bank does not exist. Enter the Bank Name, please"});
        QCOMPARE(data::CountRows(db(), "BStat", "1=1"), 0);
    }

    void headsAndExpensesAsTheUserEntersThem() {
        auto win = open<frmExp>();
        QCOMPARE(win->Text1->text(), QString("1"));
        win->Text2->setPlainText("Office rent");
        win->Text3->setText("45000");
        win->Command1->click();
        QCOMPARE(win->SSTab1->currentIndex(), 2); // no head yet: the heads are shown

        // A head typed into the last row of the grid, then renamed.
        QTableWidget* heads = win->DataGrid2;
        QCOMPARE(heads->rowCount(), 1);
        heads->item(0, 0)->setText("1000");
        heads->item(0, 1)->setText("Rent");
        heads->item(0, 0)->setText("7");
        QCOMPARE(heads->rowCount(), 2);
        heads->item(0, 1)->setText("Rent of the shop");
        QCOMPARE(test::ResultRows(db(), "SELECT EHead, HName FROM ExpHead"), (QList<QVariantList>{{7.0, "Rent of the shop"}}));

        win->SSTab1->setCurrentIndex(0);
        QCOMPARE(win->Combo1->count(), 1);
        win->Combo1->setCurrentIndex(0);
        win->Text2->setPlainText("Office rent");
        win->Text3->setText("45000");
        win->DTPicker1->setDate(QDate::currentDate());
        win->Command1->click();
        win->Text3->setText("46000");
        win->Command1->click(); // saved again: the same entry
        QCOMPARE(test::ResultRows(db(), "SELECT SNO, EHead, HName, Amount, USR FROM Exp"),
                 (QList<QVariantList>{{1.0, 7.0, "Rent of the shop", 46000.0, "Clerk"}}));
        QCOMPARE(win->Label8->text(), QString("46,000.00"));
        QCOMPARE(win->DataGrid1->Rows(), 2);

        // A head with expenses is not deleted.
        win->SSTab1->setCurrentIndex(2);
        win->deleteHead(0);
        QCOMPARE(data::CountRows(db(), "ExpHead", "1=1"), 1);

        // Search with neither criterion: everything, and its total.
        win->SSTab1->setCurrentIndex(1);
        win->Command6->click();
        QCOMPARE(win->MSF1->Rows(), 2);
        QCOMPARE(win->Label12->text(), QString("46,000.00"));

        // Deleting after the question clears the boxes.
        win->SSTab1->setCurrentIndex(0);
        win->DataGrid1->setCurrentIndex(win->DataGrid1->model()->index(0, 1));
        win->edit();
        QCOMPARE(win->Text2->toPlainText(), QString("Office rent"));
        win->Command4->click();
        QCOMPARE(data::CountRows(db(), "Exp", "1=1"), 0);
        QCOMPARE(win->Text1->text(), QString("1"));
        // No entry under the number: nothing asked.
        win->Command4->click();

        QCOMPARE(messages(), (QStringList{"Exp: Enter expense head Please", "Exp: A head's code is a whole number from 1 to 999.",
                                          "Exp: The head 7 Rent of the shop has expenses and cannot be deleted. Move its "
                                          "expenses to another head first.",
                                          "Exp: Are you sure to delete this record?"}));
    }

    void aShowingAfterAPreviewKeepsWhatTheUserChose() {
        exec(db(), "INSERT INTO Bank (BSNO, Name, AccNo, Contact) VALUES (1, 'Habib Bank', 'A', 'C'), (2, 'Meezan Bank', 'B', 'D')");
        auto win = open<frmBank>();
        win->SSTab1->setCurrentIndex(1);
        choose(win->deposit.bankList, 2);
        fill(win->deposit, "cash", "75");
        // The statement starts at the bank the user works on.
        win->SSTab1->setCurrentIndex(3);
        QCOMPARE(win->Combo3->currentText(), QString("2      Meezan Bank"));
        win->DTPicker3->setDate(QDate(2025, 1, 1));
        win->hide(); // as when a preview comes and goes
        win->show();
        QCOMPARE(win->DTPicker3->date(), QDate(2025, 1, 1));
        win->close(); // the user closes the window: the next showing opens it afresh
        win->show();
        QCOMPARE(win->DTPicker3->date().day(), 1);
        QCOMPARE(win->DTPicker3->date().month(), QDate::currentDate().month());
    }

    void deleteOnAHeadWithoutExpensesDeletesIt() {
        exec(db(), "INSERT INTO ExpHead (EHead, HName) VALUES (3, 'Fuel'), (4, 'Freight')");
        auto win = open<frmExp>();
        win->SSTab1->setCurrentIndex(2);
        QTableWidget* heads = win->DataGrid2;
        heads->setFocus();
        heads->setCurrentCell(1, 1);
        QTest::keyClick(heads, Qt::Key_Delete);
        QCOMPARE(test::ResultRows(db(), "SELECT EHead FROM ExpHead"), (QList<QVariantList>{{3.0}}));
        QCOMPARE(heads->rowCount(), 2);
        QCOMPARE(messages(), QStringList{"Exp: Delete the head 4 Freight?"});
    }

    // A head with expenses is refused before any question; a code already taken does not
    // stay in the grid; without the Delete right the hints do not offer Delete.
    void headsRefusedBeforeAsking() {
        exec(db(), "INSERT INTO ExpHead (EHead, HName) VALUES (9, 'Freight')");
        exec(db(), "INSERT INTO Exp (SNO, Dat, EHead, HName, Details, Amount, USR) VALUES (1, ?, 9, 'Freight', 'TCS', 1200, 'Clerk')",
             {QDate::currentDate()});
        auto win = open<frmExp>();
        win->SSTab1->setCurrentIndex(2);
        QTableWidget* heads = win->DataGrid2;
        win->deleteHead(0);
        QCOMPARE(messages(), QStringList{"Exp: The head 9 Freight has expenses and cannot be deleted. Move its expenses "
                                         "to another head first."});
        QCOMPARE(data::CountRows(db(), "ExpHead", "1=1"), 1);
        w->shown.clear();

        heads->item(1, 1)->setText("Fuel");
        heads->item(1, 0)->setText("9");
        QCOMPARE(messages(), QStringList{"Exp: There is a head 9 already."});
        QCOMPARE(heads->item(1, 0)->text(), QString()); // not shown as a second head 9
        QCOMPARE(heads->item(1, 1)->text(), QString("Fuel"));
        QCOMPARE(heads->rowCount(), 2);
        heads->item(1, 0)->setText("10");
        QCOMPARE(test::ResultRows(db(), "SELECT EHead, HName FROM ExpHead ORDER BY EHead"),
                 (QList<QVariantList>{{9.0, "Freight"}, {10.0, "Fuel"}}));

        const QLabel* entryHint = win->findChild<QLabel*>("entryHint");
        const QLabel* headHint = win->findChild<QLabel*>("headHint");
        QCOMPARE(entryHint->text(), QString("Double Click the Entry to edit or Delete."));
        QCOMPARE(headHint->text(), QString("Type a code and a name in the last row to add a head; select a head and press "
                                           "Delete to delete it."));
        host->session_.Rights[platform::SectAccountsReports - 1] = {true, false, true, true};
        win->close();
        win->show();
        QCOMPARE(entryHint->text(), QString("Double Click the Entry to edit."));
        QCOMPARE(headHint->text(), QString("Type a code and a name in the last row to add a head."));
    }

    void enterMovesOnFromTheAmount() {
        auto win = open<frmExp>();
        win->Text3->setFocus();
        QTest::keyClick(win->Text3, Qt::Key_Return);
        QVERIFY(!win->Text3->hasFocus());
        QTest::keyClicks(win->Text3, "12a3");
        QCOMPARE(win->Text3->text(), QString("123"));
    }
};

int main(int argc, char** argv) {
    qputenv("QUILLA_NO_OPEN", "1");
    QApplication app(argc, argv);
    TestAccountsWindows test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}

#include "test_accounts_windows.moc"
