// The purchase report and expiry windows as the user drives them: the menu entries, the
// criteria read from the controls, the list and its figures, the item search, the wide
// view, the report and the export; the expiry month list, the entry of batches into the
// register, and the near-expiry tab.

#include "app/frm_md.h"
#include "app_fixture.h"
#include "platform/kit/list_search.h"
#include "platform/grid/flex_grid.h"
#include "report_fixtures.h"
#include "reports/batch_entry_tab.h"
#include "reports/frm_expiry.h"
#include "reports/frm_purch_rep.h"
#include "reports/near_expiry_tab.h"
#include "support/active_window.h"
#include "support/fake_host.h"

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

// Drives the windows against a fixture database. A workstation session serves the main menu, and a
// recording host, whose previews are checked, hosts each window.
class TestReportWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> t;
    // Messages from the batch entry tab are checked through w->shown.
    std::unique_ptr<test::Workstation> w;
    std::unique_ptr<test::RecordingHost> host;

    // Reads through the host's session, the connection the windows under test use.
    const data::Database& db() { return host->session_.db(); }

    // Every window is built on the recording host, so its report previews land in host->previews.
    template <typename Window> std::unique_ptr<Window> open() {
        auto win = std::make_unique<Window>(*host);
        test::ShowActive(*win);
        return win;
    }
    // Starts at column 1 and skips column 0, which holds the row number in these grids. Row 0
    // yields the headings.
    static QStringList row(const platform::FlexGrid* g, int r) {
        QStringList out;
        for (int c = 1; c < g->Cols(); ++c)
            out << g->TextMatrix(r, c);
        return out;
    }

private Q_SLOTS:
    // Fixtures are loaded through the fixture's connection, which is then closed. The workstation
    // and the host each open their own connection to the same target with MustExist.
    void init() {
        t = std::make_unique<test::TestDatabase>();
        test::LoadPurchaseFixture(t->db());
        test::LoadBatchFixture(t->db());
        w = std::make_unique<test::Workstation>(*t);
        t->close();
        w->session.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        host = std::make_unique<test::RecordingHost>();
        host->session_.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        host->session_.ComputerName = "TILL-1";
    }
    // The host and workstation hold connections to the fixture's target, so they are released
    // before it, in reverse order of creation.
    void cleanup() {
        host.reset();
        w.reset();
        t.reset();
    }

    void theMenuOpensBothWindows() {
        app::frmMD md(w->session);
        md.show();
        md.loggedIn();
        // Each entry must be visible and enabled after login, and triggering it must create a
        // child window with that object name.
        for (const auto& [entry, window] : {std::pair{"mnuPurchRep", "frmPurchRep"}, std::pair{"mnuExpiry", "frmExpiry"}}) {
            QAction* a = md.action(entry);
            QVERIFY2(a && a->isVisible() && a->isEnabled(), entry);
            a->trigger();
            QVERIFY2(md.child(window), window);
        }
        QCOMPARE(md.child("frmPurchRep")->windowTitle(), QString("Purchase Report"));
        QCOMPARE(md.child("frmExpiry")->windowTitle(), QString("Expiry Report"));
    }

    void thePurchaseCriteria() {
        auto win = open<reports::frmPurchRep>();
        // The defaults are Option3 and Option4, with cards 1 to 13 and the no-item code "00".
        // Command4 stays disabled until a list has been loaded.
        QVERIFY(win->Option3->isChecked() && win->Option4->isChecked());
        QVERIFY(!win->Command4->isEnabled());
        QCOMPARE(win->Text4->text(), QString("1"));
        QCOMPARE(win->Text5->text(), QString("13"));
        QCOMPARE(win->Text1->text(), QString("00"));
        QCOMPARE(win->Label1->text(), QString("0")); // no such item
        QCOMPARE(win->Combo2->itemText(0), QString("7      Abbott Agencies"));
        QVERIFY(!win->Frame2->isEnabled());
        // Frame2 is enabled only while Check1 is ticked. DTP1 starts at the first day of the
        // current month.
        win->Check1->setChecked(true);
        QVERIFY(win->Frame2->isEnabled());
        QCOMPARE(win->DTP1->date(), QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));

        // Card from 11 keeps the default 13 as its upper bound. Option2 asks for returns and
        // Option5 for the summary.
        win->Check2->setChecked(true);
        win->Text4->setText("11");
        win->Check4->setChecked(true);
        win->Combo2->setCurrentIndex(1);
        win->Check5->setChecked(true);
        win->Text1->setText("P1");
        QCOMPARE(win->Label1->text(), QString("Panadol Extra"));
        win->Option2->setChecked(true);
        win->Option5->setChecked(true);
        const reports::PurchaseCriteria c = win->criteria();
        QVERIFY(c.kind == reports::PurchaseKind::Return && c.summarized);
        QCOMPARE(*c.cardFrom, qint64(11));
        QCOMPARE(*c.cardTo, qint64(13));
        QCOMPARE(c.supplier->id, 1);
        QCOMPARE(c.supplier->text, QString("1      Getz Distribution"));
        QCOMPARE(*c.item, QString("P1"));
        QCOMPARE(c.itemName, QString("Panadol Extra"));
        // Check1 being ticked sets the from date. Check3 was never ticked, so no company is set.
        QVERIFY(c.from && !c.company);
    }

    void thePurchaseListReportAndExport() {
        auto win = open<reports::frmPurchRep>();
        win->Command1->click();
        // A heading row and five purchase lines. Row 4 is a return, shown with a negative quantity
        // and net.
        QCOMPARE(win->MSG->Rows(), 6);
        QCOMPARE(row(win->MSG, 0), (QStringList{"Dated", "Crd", "Code", "Name", "Purch", "Disc", "NetAmt"}));
        QCOMPARE(row(win->MSG, 4).mid(1), (QStringList{"5", "A1", "Amoxil 250mg Capsules", "-2", "5", "-95"}));
        // List totals use a thousands separator. Widths are compared with a margin of 15 below the
        // target.
        QCOMPARE(win->Label3->text(), QString("1,062.50"));
        QCOMPARE(win->Label6->text(), QString("Units : 68"));
        QCOMPARE(win->Label5->text(), QString("0.00"));
        QVERIFY(win->Command4->isEnabled());
        QVERIFY(win->MSG->colWidth(4) >= 2500 - 15);

        win->Option5->setChecked(true);
        win->Command1->click();
        // The summary has one row per item plus the heading.
        QCOMPARE(win->MSG->Rows(), 3);
        QCOMPARE(row(win->MSG, 2), (QStringList{"P1", "Panadol Extra", "53", "492.5"})); // to the cent, as grids show
        QVERIFY(win->MSG->colWidth(2) >= 3500 - 15);
        QCOMPARE(win->MSG->ColAlignment(2), 1); // the name, where the detailed list had its card number
        QCOMPARE(win->MSG->ColAlignment(4), 7);

        // The wide view covers the criteria, in bold, and comes back.
        QTest::mouseDClick(win->MSG->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        // Double-clicking the list toggles the wide view, and a second double-click restores the
        // criteria frame and normal font.
        QVERIFY(win->wide());
        QVERIFY(!win->Frame1->isVisible());
        QVERIFY(win->MSG->font().bold());
        QVERIFY(win->MSG->colWidth(2) >= 3000 - 15);
        QTest::mouseDClick(win->MSG->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(!win->wide() && win->Frame1->isVisible() && !win->MSG->font().bold());

        QTemporaryDir dir;
        // Exports the summarized list: the heading and two item rows.
        const QString book = win->exportList(dir.path());
        QVERIFY(!book.isEmpty());
        const QList<QStringList> rows = test::XlsxTexts(book);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[1].mid(1), (QStringList{"A1", "Amoxil 250mg Capsules", "15", "570"}));

        // The report of the criteria as they stand, with its own totals.
        win->Option1->setChecked(true);
        // Purchase Only leaves out the return line (-2 units, -95), so the report shows 68 + 2 =
        // 70 units and 1,062.50 + 95 = 1157.50. Its net has no thousands separator.
        win->Command2->click();
        QCOMPARE(host->previews.size(), 1);
        const auto& r = host->previews.first();
        QCOMPARE(r.title, QString("Purchase Report"));
        QCOMPARE(r.elementsOf(0, "LbKind").first()->text, QString("Purchase Only"));
        QCOMPARE(r.elementsOf(0, "LbUnits").first()->text, QString("Units : 70"));
        QCOMPARE(r.elementsOf(0, "SumNet").first()->text, QString("1157.50"));
    }

    void theItemSearch() {
        auto win = open<reports::frmPurchRep>();
        win->Check5->setChecked(true);
        win->Text1->setText("pan");
        win->Text1->setFocus();
        // Return in the code box with partial text opens the item grid: a heading and the one
        // match for "pan".
        QTest::keyClick(win->Text1, Qt::Key_Return);
        QVERIFY(win->ItemGrid->isVisible());
        QCOMPARE(win->ItemGrid->Rows(), 2);
        QCOMPARE(row(win->ItemGrid, 0), (QStringList{"code", "Name", "TP", "Cost", "Qty"}));
        // Return in the grid copies the picked code and name back and hides the grid.
        QTest::keyClick(win->ItemGrid, Qt::Key_Return);
        QCOMPARE(win->Text1->text(), QString("P1"));
        QCOMPARE(win->Label1->text(), QString("Panadol Extra"));
        QVERIFY(!win->ItemGrid->isVisible());
        // Nothing found: the grid stays hidden and the box keeps the focus.
        win->Text1->setText("zz");
        QTest::keyClick(win->Text1, Qt::Key_Return);
        QVERIFY(!win->ItemGrid->isVisible());
        // The company list's search pop-up.
        win->Check3->setChecked(true);
        win->Combo1->setFocus();
        // Typing a letter in the company list opens its search pop-up. Down then Return picks the
        // second company.
        QTest::keyClick(win->Combo1, 'a');
        QVERIFY(win->companySearch()->isOpen());
        QTest::keyClick(win->companySearch()->box(), Qt::Key_Down);
        QTest::keyClick(win->companySearch()->grid(), Qt::Key_Return);
        QCOMPARE(win->Combo1->currentText(), QString("2      Abbott Labs"));
    }

    void theExpiryMonthList() {
        auto win = open<reports::frmExpiry>();
        QCOMPARE(win->SSTab1->tabText(0), QString("Expiry Report"));
        QCOMPARE(win->SSTab1->tabText(1), QString("Enter Batch Expiry"));
        QCOMPARE(win->SSTab1->tabText(2), QString("Others"));
        QVERIFY(win->Check1->isChecked());
        // The expiry date defaults to six months ahead and the item code to "00".
        QCOMPARE(win->DTPicker1->date(), QDate::currentDate().addMonths(6));
        QCOMPARE(win->Text8->text(), QString("00"));
        win->DTPicker1->setDate(QDate(2027, 3, 20));
        win->Command1->click();
        // Up to 20 March 2027 three batches are listed, plus the heading. Expiry shows as month
        // and year.
        QCOMPARE(win->Grid1->Rows(), 4);
        QCOMPARE(win->Grid1->TextMatrix(1, 0), QString("1"));
        QVERIFY(win->Grid1->colWidth(0) > 0); // the row number shows
        QCOMPARE(row(win->Grid1, 1), (QStringList{"A1", "Amoxil 250mg Capsules", "Getz Pharma", "GA-11", "100", "March 2027"}));
        win->Check4->setChecked(true);
        win->Text8->setText("P1");
        QCOMPARE(win->Label1->text(), QString("Panadol Extra"));
        win->Command1->click();
        // Filtering on P1 leaves one batch. Its batch sits in grid column 4, since TextMatrix
        // counts the row-number column.
        QCOMPARE(win->Grid1->Rows(), 2);
        QCOMPARE(win->Grid1->TextMatrix(1, 4), QString("GA-11"));
        win->Command2->click();
        QCOMPARE(host->previews.size(), 1);
        // The report's row count matches the filtered grid.
        QCOMPARE(host->previews.first().elementsOf(0, "CountRows").first()->text, QString("1"));
    }

    void enteringBatches() {
        auto win = open<reports::frmExpiry>();
        win->showTab(1);
        reports::BatchEntryTab* e = win->entry;
        // The register starts with five batches. The expiry defaults to 36 months ahead.
        QCOMPARE(e->Label5->text(), QString("Items : 5"));
        QCOMPARE(e->DTPicker2->date(), QDate::currentDate().addMonths(36));
        // A batch typed with no code shows no other item's batch.
        e->Text3->setText("GA-11");
        QCOMPARE(e->Text2->text(), QString());
        QCOMPARE(e->Text5->text(), QString("0"));
        QCOMPARE(e->Label5->text(), QString("Items : 2"));

        e->Text3->clear();
        // With no code, Add only shows the "Code?" message.
        e->Command3->click();
        QCOMPARE(w->shown.last().text, QString("Enter Item Code Please."));
        QCOMPARE(w->shown.last().title, QString("Code?"));
        e->Text1->setText("P1");
        QCOMPARE(e->Text2->text(), QString("Panadol Extra"));
        // Choosing P1 fills its name and the retail price of its first batch.
        QCOMPARE(e->Text4->text(), QString("13")); // the item's first batch
        e->Command3->click();
        QCOMPARE(w->shown.last().text, QString("Enter Item Batch Please."));
        QCOMPARE(w->shown.last().title, QString("Batch?"));

        // A new batch: added with the item's next number.
        e->Text3->setText("NB-5");
        e->Text5->setText("");
        e->Text6->setText("12.75");
        e->DTPicker2->setDate(QDate(2029, 8, 14));
        const int before = int(w->shown.size());
        // No message is shown. The batch is stored with SNO 4, retail 13 carried over, TP 0 from
        // the emptied box, STP 12.75, and expiry moved to the first of the month, 2029-08-01.
        e->Command3->click();
        QCOMPARE(int(w->shown.size()), before);
        QCOMPARE(test::ResultRows(db(), "SELECT SNO, Qty, Bon, Retail, TP, STP, ExpDate FROM BatchExpiry "
                                        "WHERE Code = 'P1' AND Batch = 'NB-5'"),
                 (QList<QVariantList>{{4.0, 0.0, 0.0, 13.0, 0.0, 12.75, "2029-08-01"}}));
        // Only the new batch is listed, with its expiry shown as day-month-two-digit-year.
        QCOMPARE(e->Label5->text(), QString("Items : 1"));
        QCOMPARE(row(e->Grid2, 1), (QStringList{"P1", "Panadol Extra", "Abbott Labs", "NB-5", "0", "01-08-29"}));

        // An existing batch shows its own figures and keeps its number and quantities.
        e->Text3->setText("GA-11");
        // P1's GA-11 shows retail 14 and expiry 10 March 2027. Saving retail 16 keeps SNO 3, Qty
        // 70 and Bon 3.
        QCOMPARE(e->Text4->text(), QString("14"));
        QCOMPARE(e->DTPicker2->date(), QDate(2027, 3, 10));
        e->Text4->setText("16");
        e->Command3->click();
        QCOMPARE(test::ResultRows(db(), "SELECT SNO, Qty, Bon, Retail FROM BatchExpiry WHERE Code = 'P1' AND Batch = 'GA-11'"),
                 (QList<QVariantList>{{3.0, 70.0, 3.0, 16.0}}));

        // An unknown item is not registered where no list would show it.
        e->Text1->setText("NOPE");
        e->Text3->setText("X-1");
        e->Command3->click();
        QCOMPARE(w->shown.last().title, QString("Code?"));
        // The unknown code is refused with the "Code?" message and nothing is written.
        QCOMPARE(db().value("SELECT count(*) FROM BatchExpiry WHERE Code = 'NOPE'").toInt(), 0);

        // Clearing empties the boxes, resets the price to "0" and the expiry to 36 months ahead.
        // It lists six batches: the five fixtures plus NB-5.
        e->Command4->click();
        QVERIFY(e->Text1->text().isEmpty() && e->Text2->text().isEmpty() && e->Text3->text().isEmpty());
        QCOMPARE(e->Text6->text(), QString("0"));
        QCOMPARE(e->DTPicker2->date(), QDate::currentDate().addMonths(36));
        QCOMPARE(e->Label5->text(), QString("Items : 6"));

        // Enter moves Code, Batch #, Expiry Date, the prices, then "Add".
        e->Text1->setFocus();
        const QList<QWidget*> order{e->Text3, e->DTPicker2, e->Text4, e->Text5, e->Text6, e->Command3};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void theNearExpiryTab() {
        const QDate today(2026, 6, 15);
        test::LoadNearExpiryFixture(db(), today);
        auto win = open<reports::frmExpiry>();
        win->showTab(2);
        reports::NearExpiryTab* n = win->others;
        // Pins the tab's clock to 15 June 2026 so the 30-day window ends on 15 July 2026.
        n->setClock([today] { return today; });
        QVERIFY(n->Option3->isChecked());
        // Option1 lists three in-stock batches plus the heading. Row 2 is 5 × 7.50 = 37.50, and
        // all three come to 267.50 at T.P.
        n->Option1->setChecked(true);
        n->Command5->click();
        QCOMPARE(n->Grid3->Rows(), 4);
        QCOMPARE(row(n->Grid3, 2), (QStringList{"S2", "Surbex Z", "Searle Pharma", "F10", "25-Jun-2026", "5", "7.50", "37.50"}));
        QCOMPARE(n->Label7->text(), QString("Batches : 3"));
        QCOMPARE(n->Label8->text(), QString("Value at T.P. : 267.50"));
        QCOMPARE(n->Label6->text(), QString("Batches expiring from 15-Jun-2026 to 15-Jul-2026 (30 days), items in stock"));
        n->Option2->setChecked(true);
        n->Command5->click();
        QCOMPARE(n->Grid3->Rows(), 5); // S1's stock runs out in its day-31 batch

        QTemporaryDir dir;
        n->Option3->setChecked(true);
        // With Option3 ticked, the export still has five sheet rows, as many as the grid last
        // filled.
        const QString book = n->exportList(dir.path());
        QVERIFY(!book.isEmpty());
        QCOMPARE(test::XlsxTexts(book).size(), 5);
        n->Command6->click();
        QCOMPARE(host->previews.size(), 1);
        // The report counts four batches, matching the Option2 list.
        QCOMPARE(host->previews.first().elementsOf(0, "LbBatches").first()->text, QString("4 batches"));
    }
};

int main(int argc, char** argv) {
    // The environment variable is set before QApplication is built. The test runs through
    // runDatabaseTest instead of a stock Qt Test main.
    qputenv("QUILLA_NO_OPEN", "1"); // exports are not opened in a desktop program
    QApplication app(argc, argv);
    TestReportWindows test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}
#include "test_report_windows.moc"
