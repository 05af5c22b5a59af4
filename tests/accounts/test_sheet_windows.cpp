// The balance sheet and salary windows as the user drives them: the menu entries that
// open them, the question before a rebuild (No keeps the cash book), the seven lines and
// their totals, the reports; a salary found by name and by id, days above 31 refused and
// clamped, the total following its parts, saving, a month without a row, the arrows, the
// slip; the salary sheet's month lists and criteria.

#include "accounts/frm_bsheet.h"
#include "accounts/frm_salary.h"
#include "accounts/frm_salary_rep.h"
#include "app/frm_md.h"
#include "accounts_window_fixture.h"
#include "data/lookups.h"
#include "platform/grid/flex_grid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace quilla;
using namespace quilla::accounts;
using quilla::test::exec;

class TestSheetWindows : public QObject, test::AccountsWindowFixture {
    Q_OBJECT

    QStringList messages() {
        QStringList out;
        for (const auto& s : w->shown)
            out << s.title + ": " + s.text;
        w->shown.clear();
        return out;
    }
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }

private Q_SLOTS:
    void init() {
        start();
        host->session_.ComputerName = "TILL-1";
        exec(db(), "INSERT INTO Cash (SnO, Dat, Details, code, AmtIn, AMTOut, USR) VALUES (1, '2026-03-01', 'Opening', 0, "
                   "125000, 0, 'Admin')");
        exec(db(), "INSERT INTO Customer (CID, Name, Balance, Typ) VALUES (1, 'Bilal Traders', -4500.5, 1)");
        exec(db(), "INSERT INTO MonthCrt (SNO, Mont, Clos) VALUES (1, 'Mar-2026', 0), (2, 'Apr-2026', 0)");
        exec(db(), "INSERT INTO Emp (EID, Name, FName, Desg, PhNo, BPS, Act) VALUES "
                   "(1, 'Zahid Hussain', 'Ghulam Hussain', 'Manager', '0300-1', 'BPS-17', 1), "
                   "(2, 'Zahid Ali', 'Ali Ahmed', 'Salesman', '0300-2', 'BPS-9', 1), "
                   "(3, 'Sana Batool', 'Syed Ali', 'Pharmacist', '0300-3', 'BPS-16', 1)");
        exec(db(), "INSERT INTO MonthSalary (sno, MCNo, clos, EID, Name, Mont, Pay, PrevC, POther, DAdv, DOP, DOther, DSec, "
                   "Total, Dys, GPay, PrevT, Paid, Bal) VALUES "
                   "(1, 2, 0, 1, 'Zahid Hussain', 'Apr-2026', 10001, 0, 0, 0, 0, 0, 500, 10001, 30, 10001, 100, 0, 10101), "
                   "(2, 2, 0, 2, 'Zahid Ali', 'Apr-2026', 3000, 0, 0, 0, 0, 0, 0, 3000, 30, 3000, 0, 0, 3000)");
    }
    void cleanup() { stop(); }

    void theMenuOpensTheWindows() {
        w->answer = false;
        app::frmMD md(w->session);
        md.show();
        md.loggedIn();
        for (const auto& [entry, window] : {std::pair{"mnuBSheet", "frmBSheet"}, std::pair{"mnuSalary", "frmSalary"},
                                            std::pair{"mnuSalaryRep", "frmSalaryRep"}}) {
            QAction* a = md.action(entry);
            QVERIFY2(a && a->isEnabled(), entry);
            a->trigger();
            QVERIFY2(md.child(window), window);
        }
    }

    void theBalanceSheetAsksBeforeRebuilding() {
        exec(db(), "INSERT INTO CashTransaction (SNO, Dat, Details, Kind, AmtIn, AMTOut, Balance, USR) VALUES "
                   "(1, '2026-01-01', 'kept', 'Opening', 700, 0, 0, 'A')");
        w->answer = false; // No: the stored cash book is kept, the sheet computed from it
        auto win = open<frmBSheet>();
        QCOMPARE(messages(), QStringList{"Start: Are you sure to calculate from start?"});
        QCOMPARE(win->DG1->Rows(), 8);
        QCOMPARE(win->DG1->TextMatrix(1, 2), QString("Cash in Hand"));
        QCOMPARE(win->DG1->TextMatrix(1, 3), QString("700"));
        QCOMPARE(win->DG1->TextMatrix(4, 3), QString("-4500.5"));
        QCOMPARE(win->Label1->text(), QString("-3,800.50"));
        QCOMPARE(win->Label2->text(), QString("0.00"));
        QCOMPARE(win->Label3->text(), QString("Net  : -3,800.50"));

        w->answer = true;
        win->Command3->click();
        QCOMPARE(messages(), QStringList{"Start: Are you sure to calculate from start?"});
        QVERIFY(host->progressShown > 0);
        QCOMPARE(win->DG1->TextMatrix(1, 3), QString("125000"));
        QCOMPARE(win->Label3->text(), QString("Net  : 120,499.50"));
        QCOMPARE(test::ResultRows(db(), "SELECT Details FROM CashTransaction"), (QList<QVariantList>{{"Opening"}}));

        win->Command4->click();
        win->Command1->click();
        win->Command2->click();
        QCOMPARE(host->previews.size(), 3);
        QCOMPARE(host->shown, (QStringList{"Balance Sheet", "Customer List", "Suppliers  List"}));
    }

    void aSalaryAdjustedAndSaved() {
        auto win = open<frmSalary>();
        QCOMPARE(win->Label1->text(), QString("Apr-2026"));
        QVERIFY(win->Label2->text().contains("Mar-2026"));
        // Two names hold "zahid": the search grid, then Enter chooses its first row.
        type(win->Text1, "zahid");
        QVERIFY(win->MSF1->isVisible());
        QCOMPARE(win->MSF1->Rows(), 3);
        QTest::keyClick(win->MSF1, Qt::Key_Return);
        QVERIFY(!win->MSF1->isVisible());
        QCOMPARE(win->Text1->text(), QString("2"));
        QCOMPARE(win->Text2->text(), QString("Zahid Ali"));

        type(win->Text1, "1");
        QCOMPARE(win->Text2->text(), QString("Zahid Hussain"));
        QCOMPARE(win->Text17->text(), QString("10101"));
        type(win->Text6, "45");
        QCOMPARE(messages(), QStringList{"Days: Days more than 31 can not be enter. Please adjust in Previous Credit Section."});
        QCOMPARE(win->Text6->text(), QString("31"));
        QCOMPARE(win->Text8->text(), QString("10334"));
        win->Text6->setText("15");
        win->daysLeft();
        QCOMPARE(win->Text8->text(), QString("5000")); // 5000.5: halves go to the even neighbour
        win->Text13->setText("900");
        win->recalculate();
        QCOMPARE(win->Text15->text(), QString("5000")); // the security deposit stays out
        win->Text11->setText("1000");
        win->recalculate();
        QCOMPARE(win->Text15->text(), QString("4000"));
        QCOMPARE(win->Text17->text(), QString("4100"));
        win->Text18->setText("4000");
        QCOMPARE(win->Text19->text(), QString("100"));
        win->Command1->click();
        QCOMPARE(messages(), QStringList{"Save: Salary Editting Saved"});
        QCOMPARE(test::ResultRows(db(), "SELECT Dys, Pay, DAdv, DSec, Total, Paid, Bal FROM MonthSalary WHERE sno = 1"),
                 (QList<QVariantList>{{15.0, 5000.0, 1000.0, 900.0, 4000.0, 4000.0, 100.0}}));

        // The arrows step over an employee without a row this month.
        win->Command6->click();
        QCOMPARE(win->Text1->text(), QString("2"));
        win->Command6->click();
        QCOMPARE(win->Text1->text(), QString("2"));
        win->Command5->click();
        QCOMPARE(win->Text1->text(), QString("1"));
        win->Command2->click();
        QCOMPARE(host->shown, QStringList{"Salary Slip"});

        // An id without a row this month finds nothing; the search grid lists every
        // active employee by name, Sana (no row in April) first: loaded, nothing to save.
        type(win->Text1, "3");
        QCOMPARE(win->Text2->text(), QString("Zahid Hussain"));
        type(win->Text1, "a");
        QCOMPARE(win->MSF1->Rows(), 4);
        QTest::keyClick(win->MSF1, Qt::Key_Escape);
        QCOMPARE(win->Text2->text(), QString("Sana Batool"));
        QCOMPARE(win->Text15->text(), QString());
        win->Command1->click();
        QCOMPARE(messages(), QStringList{"Save: Sana Batool (3) has no salary row in Apr-2026; nothing was saved."});
        win->Text1->setText("77");
        win->Command2->click();
        QCOMPARE(messages(), QStringList{"Employee: Employee does not exist with ID=77"});
    }

    // The adjustment boxes take paise and a minus (a negative adjustment loads and saves
    // back as it was); a text that is no amount is refused in words and nothing is saved,
    // never read as 0. "Save" with nobody loaded says so.
    void salaryBoxesRefuseWhatIsNoAmount() {
        exec(db(), "UPDATE MonthSalary SET PrevC = -500.25, POther = 120.5 WHERE sno = 1");
        auto win = open<frmSalary>();
        win->Command1->click();
        QCOMPARE(messages(), QStringList{"Save: No employee is loaded: type an Employee ID and press Enter, then change "
                                         "the figures and save."});
        type(win->Text1, "1");
        QCOMPARE(win->Text9->text(), QString("-500.25"));
        QCOMPARE(win->Text10->text(), QString("120.5"));
        const QString row = "SELECT Dys, PrevC, POther, DAdv, DOP, DSec, DOther, Paid FROM MonthSalary WHERE sno = 1";
        const QList<QVariantList> before = test::ResultRows(db(), row);
        win->Command1->click();
        QCOMPARE(messages(), QStringList{"Save: Salary Editting Saved"});
        QCOMPARE(test::ResultRows(db(), row), before); // the negative credit read back as it shows

        const QList<std::pair<QLineEdit*, QString>> refused{
            {win->Text9, "1.5.5"}, {win->Text10, "12abc"}, {win->Text11, "--5"},    {win->Text12, "5-"},
            {win->Text13, "1,000"}, {win->Text14, "12.345"}, {win->Text18, "-"}, {win->Text6, "1x"}};
        for (const auto& [box, text] : refused) {
            type(win->Text1, "1");
            messages(); // leaving the last case's box told of it already
            box->setText(text); // put in as a paste or another program would, past the keys' filter
            win->Command1->click();
            const QStringList said = messages();
            QVERIFY2(said.size() == 1 && said.first().contains("\"" + text + "\" is not an amount"),
                     qPrintable(box->objectName() + ": " + said.join(" | ")));
            QCOMPARE(test::ResultRows(db(), row), before);
        }
        // Typed, a minus and paise are taken; a second minus or point is not.
        type(win->Text1, "1");
        messages();
        win->Text10->clear();
        QTest::keyClicks(win->Text10, "-12.5-.5");
        QCOMPARE(win->Text10->text(), QString("-12.55"));
        win->Command1->click();
        QCOMPARE(messages(), QStringList{"Save: Salary Editting Saved"});
        QCOMPARE(test::ResultRows(db(), "SELECT POther FROM MonthSalary WHERE sno = 1"), (QList<QVariantList>{{-12.55}}));
    }

    void theSalarySheetWindow() {
        auto win = open<frmSalaryRep>();
        QCOMPARE(win->Combo1->count(), 2);
        QCOMPARE(win->Combo1->currentText(), QString("2      Apr-2026"));
        QCOMPARE(win->Combo2->currentText(), QString("2      Apr-2026"));
        win->Combo1->setCurrentIndex(0);
        win->Combo2->setCurrentIndex(0);
        win->Combo1->setCurrentIndex(1);
        win->fromChosen(); // a later from month drags the to month along
        QCOMPARE(win->Combo2->currentIndex(), 1);
        win->Combo1->setCurrentIndex(0);
        win->fromChosen(); // an earlier one leaves it
        QCOMPARE(win->Combo2->currentIndex(), 1);
        win->Text2->setText("sana");
        win->searchNames();
        QVERIFY(win->MSF1->isVisible());
        win->MSF1->setFocus();
        QTest::keyClick(win->MSF1, Qt::Key_Return);
        QCOMPARE(win->Text1->text(), QString("3"));
        QCOMPARE(win->Label5->text(), QString("Sana Batool  ( Pharmacist )"));
        const SalarySheetCriteria c = win->criteria();
        QCOMPARE(SalaryCriteriaLine(c), QString(" From :Mar-2026 To : Apr-2026, Emp Name :Sana Batool  ( Pharmacist )"));
        win->Command1->click();
        QCOMPARE(host->shown, QStringList{"Salary Sheet"});
    }
};

int main(int argc, char** argv) {
    qputenv("QUILLA_NO_OPEN", "1");
    QApplication app(argc, argv);
    TestSheetWindows test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}
#include "test_sheet_windows.moc"
