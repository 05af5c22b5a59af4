// The sale report and stock summary windows as the user drives them: the menu entries,
// the criteria read from the controls, the list with and without profit and its figures,
// the search pop-ups, the enlarged grid, the reports, the customer's invoices, the
// export, the invoice summary tab, and the stock summary's day, refresh and reports.

#include "app/frm_md.h"
#include "app_fixture.h"
#include "data/lookups.h"
#include "distribution/frm_sale.h"
#include "distribution/frm_stock_summary.h"
#include "distribution/invoice_summary_tab.h"
#include "platform/kit/list_search.h"
#include "platform/grid/flex_grid.h"
#include "platform/list_fill.h"
#include "support/active_window.h"
#include "support/fake_host.h"
#include "support/sale_fixture.h"
#include "support/xlsx_reader.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace quilla;
using quilla::test::exec;

class TestSaleWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> t;
    std::unique_ptr<test::Workstation> w;
    std::unique_ptr<test::RecordingHost> host;

    const data::Database& db() { return host->session_.db(); }

    // The window on screen and in front, so that keys reach it.
    std::unique_ptr<distribution::frmSale> openSale() {
        auto win = std::make_unique<distribution::frmSale>(*host);
        test::ShowActive(*win);
        return win;
    }
    static void march(distribution::frmSale& win) {
        win.Check1->setChecked(true);
        win.DTP1->setDate(QDate(2026, 3, 1));
        win.DTP2->setDate(QDate(2026, 3, 31));
    }
    static QStringList headings(const platform::FlexGrid* g) {
        QStringList out;
        for (int c = 0; c < g->Cols(); ++c)
            out << g->TextMatrix(0, c);
        return out;
    }

private Q_SLOTS:
    void init() {
        t = std::make_unique<test::TestDatabase>();
        test::LoadSaleFixture(t->db());
        w = std::make_unique<test::Workstation>(*t);
        t->close();
        w->session.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        host = std::make_unique<test::RecordingHost>();
        host->session_.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        host->session_.ComputerName = "TILL-1";
    }
    void cleanup() {
        host.reset();
        w.reset();
        t.reset();
    }

    void theMenuOpensBothWindows() {
        app::frmMD md(w->session);
        md.show(); // the stock summary opens its day when it is shown
        md.loggedIn();
        for (const auto& [entry, window] : {std::pair{"mnuSale", "frmSale"}, std::pair{"mnuStockSummary", "frmStockSummary"}}) {
            QAction* a = md.action(entry);
            QVERIFY2(a && a->isVisible() && a->isEnabled(), entry);
            a->trigger();
            QVERIFY2(md.child(window), window);
        }
        // Opening the stock summary took today's snapshot.
        QCOMPARE(data::ScalarLookup(w->session.db(), "Info", "Valu", "Nbr = 10").toString(),
                 QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(data::CountRows(w->session.db(), "StockSummary", "1 = 1"), 2);
    }

    void theCriteriaComeFromTheControls() {
        auto win = openSale();
        QCOMPARE(win->SSTab1->tabText(0), QString("Sale Search Criteria"));
        QCOMPARE(win->SSTab1->tabText(1), QString("Sale Invoice Summary"));
        QCOMPARE(win->Combo3->itemText(1), QString("12345      Zam Zam Pharmacy"));
        QCOMPARE(win->Text4->text(), QString("1"));
        QCOMPARE(win->Text5->text(), QString("103"));
        QCOMPARE(win->summary->Text6->text(), QString("103"));
        QVERIFY(win->Option3->isChecked() && win->Check8->isChecked());
        QVERIFY(!win->Combo3->parentWidget()->isEnabled()); // the frame follows its check box

        win->Check5->setChecked(true);
        win->Combo3->setCurrentIndex(1);
        win->Check2->setChecked(true);
        win->Text4->setText("102");
        win->Option2->setChecked(true);
        win->Check7->setChecked(true);
        win->Text1->setText("A1");
        QCOMPARE(win->Label1->text(), QString("Amoxil 250mg Capsules"));
        const distribution::SaleCriteria c = win->criteria();
        QCOMPARE(c.customer->id, 12345);
        QCOMPARE(c.customer->text, QString("12345      Zam Zam Pharmacy"));
        QCOMPARE(*c.invoiceFrom, qint64(102));
        QCOMPARE(*c.invoiceTo, qint64(103));
        QVERIFY(c.kind == distribution::SaleKind::Return);
        QCOMPARE(*c.item, QString("A1"));
        QVERIFY(!c.from && !c.area && !c.salesman);
        win->Text1->setText("a1"); // a code's letters in either case
        QCOMPARE(win->Label1->text(), QString("Amoxil 250mg Capsules"));
        QCOMPARE(*win->criteria().item, QString("A1")); // listed as the stock keeps it
        win->Text1->setText("NONE");
        QCOMPARE(win->Label1->text(), QString("No item has the code \"NONE\"."));
        win->Text1->setText("A1");

        // "Customer Invoices" only with both "Customer" and "Date".
        for (const auto& [customer, date] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
            win->Check5->setChecked(customer);
            win->Check1->setChecked(date);
            QCOMPARE(win->Command5->isEnabled(), customer && date);
        }
    }

    void theListWithAndWithoutProfit() {
        auto win = openSale();
        march(*win);
        win->Command1->click();
        QCOMPARE(headings(win->MSG),
                 (QStringList{"S.NO", "Dated", "InvNo", "Code", "Name", "Qty", "UNT", "profit", "NetAmt"}));
        QCOMPARE(win->MSG->Rows(), 5);
        QCOMPARE(win->MSG->TextMatrix(4, 2), QString("7"));
        QCOMPARE(win->MSG->TextMatrix(4, 7), QString("-14"));
        QCOMPARE(win->Label3->text(), QString("333.00"));
        QCOMPARE(win->Label4->text(), QString("Net Profit :"));
        QCOMPARE(win->Label5->text(), QString("-420.50")); // 79.50 less March's 500 of expenses
        QVERIFY(win->MSG->colWidth(4) >= 2000 - 15);

        win->Check8->setChecked(false);
        win->Command1->click();
        QCOMPARE(headings(win->MSG), (QStringList{"S.NO", "Dated", "InvNo", "Code", "Name", "Qty", "Unt", "Disc", "NetAmt"}));
        QCOMPARE(win->MSG->TextMatrix(1, 7), QString("21"));
        QCOMPARE(win->Label4->text(), QString("Discount :"));
        QCOMPARE(win->Label5->text(), QString("21.00"));

        // The enlarged grid covers the criteria, in bold, and comes back.
        QTest::mouseDClick(win->MSG->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(win->enlarged());
        QVERIFY(!win->Frame1->isVisible());
        QVERIFY(win->MSG->font().bold());
        QVERIFY(win->MSG->colWidth(4) >= 3000 - 15);
        QVERIFY(win->MSG->colWidth(1) >= 1500 - 15);
        QTest::mouseDClick(win->MSG->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(!win->enlarged());
        QVERIFY(win->Frame1->isVisible());
        QVERIFY(!win->MSG->font().bold());

        // The export writes what the grid shows.
        QTemporaryDir dir;
        const QString book = win->exportList(dir.path());
        QVERIFY(!book.isEmpty());
        const test::XlsxContent x = test::ReadXlsxTable(book);
        QCOMPARE(x.rows.size(), 5);
        QCOMPARE(x.rows[0][7].text, QString("Disc"));
        QCOMPARE(host->progressShown, 1);
        QVERIFY(!host->bar.isHidden()); // the strip keeps its bar for the next job
    }

    void theSearchPopUps() {
        exec(db(), "INSERT INTO Customer (CID, Name, Address) VALUES (77, '100% Cure Store', 'Road 1')");
        auto win = openSale();
        win->Check5->setChecked(true);
        platform::FillList(db(), "SELECT CID, Name FROM Customer ORDER BY Name", {}, win->Combo3, true);
        platform::kit::ListSearch* search = win->search(win->Combo3);
        QVERIFY(search);
        win->Combo3->setFocus();
        const QString before = win->Combo3->currentText();

        // A typed character opens the box with it; the list itself does not change.
        QTest::keyClick(win->Combo3, 'z');
        QVERIFY(search->box()->isVisible() && search->grid()->isVisible());
        QCOMPARE(search->box()->text(), QString("z"));
        QCOMPARE(win->Combo3->currentText(), before);
        QCOMPARE(search->grid()->Rows(), 2); // heading and Zam Zam, in any case
        QCOMPARE(search->grid()->TextMatrix(1, 2), QString("Zam Zam Pharmacy"));
        QCOMPARE(search->grid()->TextMatrix(0, 3), QString("Address"));
        QTest::keyClick(search->box(), Qt::Key_Down);
        QTest::keyClick(search->grid(), Qt::Key_Return);
        QCOMPARE(win->Combo3->currentText(), QString("12345      Zam Zam Pharmacy"));
        QVERIFY(!search->box()->isVisible() && !search->grid()->isVisible());
        QCOMPARE(win->criteria().customer->id, 12345);

        // "%" is a character like any other; "_" too.
        QTest::keyClick(win->Combo3, '%');
        QCOMPARE(search->grid()->Rows(), 1);
        search->box()->setText("100%");
        QCOMPARE(search->grid()->Rows(), 2);
        search->box()->setText("1_0");
        QCOMPARE(search->grid()->Rows(), 1);
        // Esc clears and closes, and the list keeps what it had.
        QTest::keyClick(search->box(), Qt::Key_Escape);
        QVERIFY(!search->box()->isVisible());
        QVERIFY(search->box()->text().isEmpty());
        QCOMPARE(win->Combo3->currentText(), QString("12345      Zam Zam Pharmacy"));

        // Enter in the box with no rows goes back to the list; a click in the grid chooses.
        QTest::keyClick(win->Combo3, 'q');
        QTest::keyClick(search->box(), Qt::Key_Return);
        QVERIFY(!search->box()->isVisible());
        QTest::keyClick(win->Combo3, 'N');
        QCOMPARE(search->grid()->Rows(), 2);
        search->choose(1);
        QCOMPARE(win->Combo3->currentText(), QString("1      Noor Chemist"));

        // Enter in the list moves to the next control.
        win->Combo3->setFocus();
        QTest::keyClick(win->Combo3, Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() != win->Combo3);
        QCOMPARE(win->Combo3->currentText(), QString("1      Noor Chemist"));
    }

    void reportsFromTheWindow() {
        auto win = openSale();
        march(*win);
        win->Command2->click();
        QCOMPARE(host->previews.size(), 1);
        QCOMPARE(host->previews.last().title, QString("Sale Report"));
        QCOMPARE(host->previews.last().elementsOf(0, "SumNet").value(0)->text, QString("333.00"));
        win->Check8->setChecked(false);
        win->Command2->click();
        QCOMPARE(host->previews.last().elementsOf(0, "LbProfit").value(0)->text, QString("Disc"));

        // The customer's invoices: a list in the grid and a page report.
        win->Check5->setChecked(true);
        win->Combo3->setCurrentIndex(1); // Zam Zam: invoice 102 in March
        win->Command5->click();
        QCOMPARE(host->previews.last().title, QString("Customer Invoices"));
        QCOMPARE(headings(win->MSG), (QStringList{"S.NO", "InvNo", "Dat", "Amt"}));
        QCOMPARE(win->MSG->Rows(), 2);
        QCOMPARE(win->MSG->TextMatrix(1, 1), QString("102"));
        QCOMPARE(win->Label3->text(), QString("114.00"));
        QCOMPARE(win->Label5->text(), QString("1"));
        const int previews = int(host->previews.size());
        win->DTP1->setDate(QDate(2026, 4, 1));
        win->DTP2->setDate(QDate(2026, 4, 30));
        win->Command5->click();
        QCOMPARE(w->lastText(), QString("No Invoice Recoreded for the customer"));
        QCOMPARE(w->shown.last().title, QString("Invoice"));
        QCOMPARE(w->shown.last().icon, platform::Messages::Icon::Information);
        QCOMPARE(host->previews.size(), previews);

        // The second tab: its boxes take digits only; its report.
        distribution::InvoiceSummaryTab* tab = win->summary;
        QVERIFY(tab->Check10->isChecked() && !tab->Check11->isChecked() && tab->Option6->isChecked());
        tab->Check11->setChecked(true);
        tab->Text2->clear();
        QTest::keyClicks(tab->Text2, "1a0;2");
        QCOMPARE(tab->Text2->text(), QString("102"));
        tab->Check10->setChecked(false);
        tab->Option4->setChecked(true);
        tab->Command6->click();
        const platform::report::RenderedReport& summary = host->previews.last();
        QCOMPARE(summary.title, QString("Sale Invoice Summary"));
        QStringList invoices;
        for (const auto* e : summary.elementsOf(0, "TxtInvNo"))
            invoices << e->text;
        QCOMPARE(invoices, (QStringList{"102", "103"}));
    }

    void theStockSummaryWindow() {
        const QDate today(2026, 5, 12);
        distribution::frmStockSummary win(*host);
        win.setClock([today] { return today; });
        QVERIFY(win.open());
        QCOMPARE(host->progressShown, 1);
        QCOMPARE(data::ScalarLookup(db(), "Info", "Valu", "Nbr = 10").toString(), QString("2026-05-12"));
        QVERIFY(win.Label1->text().contains("12-May-2026"));
        QVERIFY(!win.open()); // the same day: not again, and no progress to show
        QCOMPARE(host->progressShown, 1);
        QCOMPARE(data::CountRows(db(), "Area", "AID = 0"), 1);

        exec(db(), "UPDATE Stock SET Qty = 3 WHERE Code = 'P1'"); // moved without a document
        QVERIFY(win.refresh());
        QVERIFY(win.Label1->text().contains("refreshed"));
        win.Command2->click();
        QCOMPARE(host->previews.last().title, QString("Stock Summary"));
        QCOMPARE(host->previews.last().elementsOf(0, "TxtCode").size(), 2);
        win.Option2->setChecked(true);
        win.Command2->click();
        QCOMPARE(host->previews.last().elementsOf(0, "TxtCode").size(), 1);
        QCOMPARE(host->previews.last().elementsOf(0, "TxtCode").value(0)->text, QString("P1"));
        win.Command3->click();
        QCOMPARE(host->opened.last(), QString("frmGrid"));
        QVERIFY(host->session_.ListStatement.contains("FROM StockSummary WHERE"));

        // A failure of the server is told, not passed over.
        exec(db(), "DROP TABLE StockSummary");
        QVERIFY(!win.refresh());
        QVERIFY(w->lastText().startsWith("The day's entries could not be refreshed"));
        QCOMPARE(w->shown.last().title, QString("Stock Summary"));
    }
};

int main(int argc, char** argv) {
    qputenv("QUILLA_NO_OPEN", "1");
    QApplication app(argc, argv);
    TestSaleWindow test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}

#include "test_sale_window.moc"
