// The purchase views (detailed and short) and the purchase return view: the running
// whole-number total, stepping, Enter, printing rights and the return's own date.

#include "data/lookups.h"
#include "platform/grid/flex_grid.h"
#include "support/fake_host.h"
#include "support/test_database.h"
#include "views/purchase_views.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace quilla;
using quilla::test::exec;

using test::FakeHost;

// Each test starts from a freshly built database: init seeds it, closes the builder's handle `t`,
// and gives a FakeHost its own connection to the same target, opened with MustExist. cleanup drops
// the host before `t`.
class TestPurchaseViews : public test::DatabaseTestCase {
    Q_OBJECT

    std::unique_ptr<FakeHost> host;
    // Every key goes to Text4, the card-number box, because that is where these views take
    // stepping, Enter, F4 and F6.
    void key(views::PurchaseView& v, Qt::Key k) { QTest::keyClick(v.Text4, k); }

private Q_SLOTS:
    void init() {
        freshDatabase();
        // A single supplier, 3, owns every purchase and return card, so each view shows the same
        // party whichever card is loaded.
        exec(db(), "INSERT INTO Supplier (SID, Name, Address, Balance) VALUES (3, 'Getz Distribution', 'Karachi', 9000)");
        // Purchase cards 1 and 3 exist and 2 does not, so stepping down from 3 passes over an
        // empty number. Card 1 has NULL Builty and Transport for the fill-in checks.
        exec(db(), "INSERT INTO PurchM (CRD, Dat, SID, RefNo, Builty, Transport) VALUES (1, ?, 3, 'INV-9', NULL, NULL), (3, ?, 3, 'INV-10', '77', 'TCS')",
             {QDate(2026, 2, 1), QDate(2026, 2, 3)});
        // Card 1 has three lines of 10.40 each, and RunningWholeTotal turns them into 30.00. Card
        // 3 has one line, which gives the short view its "Total Items : 1".
        exec(db(), "INSERT INTO Purchase (CRD, SNO, Code, Name, TP, STP, Qty, UNT, Bon, Disc, Stax, Net) VALUES "
                   "(1, 1, 'A1', 'Amoxil', 9, 10, 1, 0, 0, 0, 0, 10.40), (1, 2, 'A2', 'Brufen', 9, 10, 1, 0, 0, 0, 0, 10.40), "
                   "(1, 3, 'A3', 'Panadol', 9, 10, 1, 0, 0, 0, 0, 10.40), (3, 1, 'A1', 'Amoxil', 9, 10, 2, 0, 1, 0, 0, 18)");
        // Return cards 5 and 7 exist and 6 does not, so Up from 7 has no card to land on.
        exec(db(), "INSERT INTO PRetM (CRD, Dat, SID) VALUES (5, ?, 3), (7, ?, 3)", {QDate(2026, 1, 15), QDate(2026, 1, 20)});
        exec(db(), "INSERT INTO PReturn (CRD, SNO, Code, Name, TP, STP, Qty, Bon, Disc, Stax, Net) VALUES "
                   "(5, 1, 'A1', 'Amoxil', 9, 10, 1, 0, 0, 0, 5.50), (5, 2, 'A2', 'Brufen', 9, 10, 1, 0, 0, 0, 5.50), "
                   "(7, 1, 'A1', 'Amoxil', 9, 10, 1, 0, 0, 0, 9)");
        // The seeding handle is closed first, and the views then read the seeded rows only through
        // the host's connection opened below.
        t->close();
        host = std::make_unique<FakeHost>();
        host->session_.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        // Rights[1].Report grants printing for the purchase views. shortViewEnterAndRights clears
        // it before building its view to see printing turned off.
        host->session_.Rights[1].Report = true;
    }
    void cleanup() {
        host.reset();
        t.reset();
    }

    void runningTotals_data() {
        QTest::addColumn<QStringList>("nets");
        QTest::addColumn<QString>("total");
        // The total is rounded to whole numbers after each addition: 10.40 gives 10, then 20.40
        // gives 20, then 30.40 gives 30, shown as "30.00". With plain addition the sum would be
        // 31.20.
        QTest::newRow("10.40 three times") << QStringList{"10.40", "10.40", "10.40"} << "30.00";
        // 5.50 rounds to 6, and 6 + 5.50 = 11.50 rounds to 12. So the result is 12.00 and not the
        // plain sum 11.00.
        QTest::newRow("5.50 twice") << QStringList{"5.50", "5.50"} << "12.00";
        // An empty list gives a zero total, still written with two decimals.
        QTest::newRow("none") << QStringList{} << "0.00";
    }
    void runningTotals() {
        QFETCH(QStringList, nets);
        QTEST(views::RunningWholeTotal(nets), "total");
    }

    void detailedView() {
        // The detailed view opens on card 3, the highest PurchM card, with that card's transport
        // "TCS".
        views::PurchaseView v(*host, views::DetailedPurchaseKind());
        QCOMPARE(v.Text4->text(), QString("3"));
        QCOMPARE(v.Text8->text(), QString("TCS"));
        // In the purchase views Down moves to the next lower number: 3, then 2, then 1.
        key(v, Qt::Key_Down); // 2 has no card: cleared, the number kept
        QCOMPARE(v.Text4->text(), QString("2"));
        QCOMPARE(v.Text2->text(), QString());
        // Rows() counts the caption row, so 1 means the grid holds no lines.
        QCOMPARE(v.DG1->Rows(), 1);
        key(v, Qt::Key_Down);
        QCOMPARE(v.Text4->text(), QString("1"));
        // Card 1's three nets of 10.40 give the same 30.00 as the first runningTotals row.
        QCOMPARE(v.Label3->text(), QString("30.00"));
        QCOMPARE(v.Label4->text(), QString("Total Items : 3"));
        QCOMPARE(v.Text6->text(), QString("0"));     // a missing builty filled in
        QCOMPARE(v.Text8->text(), QString("---"));   // a missing transport too
        QCOMPARE(v.DG1->TextMatrix(1, 6), QString("9.00")); // TP as "0.00"
        QCOMPARE(v.Text5->text(), QString("01-Feb-2026"));
        // Command19 is the export button. It is enabled here because the card has lines.
        QVERIFY(v.Command19->isEnabled());
        key(v, Qt::Key_F4);
        // FakeHost records the title of each window shown, so a single entry means F4 opened
        // exactly one report.
        QCOMPARE(host->shown, QStringList{"Purchase Report"});
    }

    void shortViewEnterAndRights() {
        // The right is cleared before the view is built, and the test then expects Command3
        // disabled and F4 to show nothing.
        host->session_.Rights[1].Report = false;
        views::PurchaseView v(*host, views::ShortPurchaseKind());
        // Card 3, where the short view opens, has a single line.
        QCOMPARE(v.Label4->text(), QString("Total Items : 1"));
        QVERIFY(v.Command19->isEnabled()); // one line is exported too
        QVERIFY(!v.Command3->isEnabled());
        key(v, Qt::Key_F4);
        QVERIFY(host->shown.isEmpty());
        v.Text4->setText("9");
        // Enter on card 9, which does not exist, empties the header and the grid but keeps the
        // typed number.
        key(v, Qt::Key_Return); // no such card: no other card's header stays
        QCOMPARE(v.Text4->text(), QString("9"));
        QCOMPARE(v.Text2->text(), QString());
        QCOMPARE(v.DG1->Rows(), 1);
    }

    void shortViewWritesAMissingBuilty() {
        views::PurchaseView v(*host, views::ShortPurchaseKind());
        v.Text4->setText("1");
        key(v, Qt::Key_Return);
        // The short view fills a NULL Builty with "00" and also stores it in PurchM. The lookup
        // below reads the stored value back.
        QCOMPARE(v.Text6->text(), QString("00"));
        QCOMPARE(data::ScalarLookup(host->session_.db(), "PurchM", "Builty", "CRD = ?", {1}).toString(), QString("00"));
        QCOMPARE(v.Text7->text(), QString("INV-9"));
    }

    void returnStepsWithinItsLines() {
        // Card 8 has lines but no header row yet: the lines decide how far Down goes.
        exec(host->session_.db(), "INSERT INTO PReturn (CRD, SNO, Code, Name, TP, STP, Qty, Bon, Disc, Stax, Net) VALUES "
                                  "(8, 1, 'A1', 'Amoxil', 9, 10, 1, 0, 0, 0, 4)");
        views::PurchaseView v(*host, views::PurchaseReturnKind());
        // The return view opens on 7, the highest PRetM card, even though PReturn also has lines
        // for 8.
        QCOMPARE(v.Text4->text(), QString("7"));
        key(v, Qt::Key_Down);
        QCOMPARE(v.Text4->text(), QString("8"));
        // The only line of card 8 has a net of 4, shown as "4.00".
        QCOMPARE(v.Label3->text(), QString("4.00"));
    }

    // Nets of thousands, shown with separators, count in the total and stand right, in
    // each kind of view.
    void thousandsCountInTheTotal_data() {
        // kind picks the view built below: 0 detailed purchase, 1 short purchase, 2 purchase
        // return.
        QTest::addColumn<int>("kind"); // 0 detailed, 1 short, 2 return
        QTest::newRow("detailed") << 0;
        QTest::newRow("short") << 1;
        QTest::newRow("return") << 2;
    }
    void thousandsCountInTheTotal() {
        QFETCH(int, kind);
        const data::Database& d = host->session_.db();
        // A return card goes into PRetM/PReturn and a purchase card into PurchM/Purchase. Both get
        // number 9 and the same three nets, so one set of checks covers every kind.
        if (kind == 2) {
            exec(d, "INSERT INTO PRetM (CRD, Dat, SID) VALUES (9, ?, 3)", {QDate(2026, 1, 25)});
            exec(d, "INSERT INTO PReturn (CRD, SNO, Code, Name, TP, STP, Qty, Bon, Disc, Stax, Net) VALUES "
                    "(9, 1, 'A1', 'Amoxil', 9, 10, 1, 0, 0, 0, 343.76), (9, 2, 'A2', 'Brufen', 9, 10, 2, 0, 0, 0, 1246.6), "
                    "(9, 3, 'A3', 'Panadol', 9, 10, 3, 0, 0, 0, 2085993.58)");
        } else {
            exec(d, "INSERT INTO PurchM (CRD, Dat, SID, RefNo, Builty, Transport) VALUES (9, ?, 3, 'INV-11', '5', 'TCS')",
                 {QDate(2026, 2, 5)});
            exec(d, "INSERT INTO Purchase (CRD, SNO, Code, Name, TP, STP, Qty, UNT, Bon, Disc, Stax, Net) VALUES "
                    "(9, 1, 'A1', 'Amoxil', 9, 10, 1, 0, 0, 0, 0, 343.76), (9, 2, 'A2', 'Brufen', 9, 10, 2, 0, 0, 0, 0, 1246.6), "
                    "(9, 3, 'A3', 'Panadol', 9, 10, 3, 0, 0, 0, 0, 2085993.58)");
        }
        const views::PurchaseViewKind& k = kind == 0   ? views::DetailedPurchaseKind()
                                           : kind == 1 ? views::ShortPurchaseKind()
                                                       : views::PurchaseReturnKind();
        views::PurchaseView v(*host, k);
        v.Text4->setText("9");
        key(v, Qt::Key_Return);
        // Four rows are the caption row plus the three lines.
        QCOMPARE(v.DG1->Rows(), 4);
        // Each partial sum in whole rupees: 344, 1591, 2087585.
        QCOMPARE(v.Label3->text(), QString("2,087,585.00"));
        // Net is the grid's last column.
        const int net = v.DG1->Cols() - 1;
        const QStringList shown{"343.76", "1,246.60", "2,085,993.58"};
        for (int r = 0; r < 3; ++r) {
            // The cells are read through gridModel(), so the check sees the formatted, separated
            // text the screen shows.
            const QModelIndex i = v.DG1->gridModel()->index(r, net);
            QCOMPARE(i.data().toString(), shown[r]);
            // The alignment role holds flags, so the check only asks that AlignRight is among
            // them.
            QVERIFY2(Qt::Alignment(i.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight, qPrintable(shown[r]));
        }
    }

    void returnView() {
        views::PurchaseView v(*host, views::PurchaseReturnKind());
        QCOMPARE(v.Text4->text(), QString("7"));
        // The date comes from the return's own PRetM row, 20 January.
        QCOMPARE(v.Text5->text(), QString("20-Jan-2026")); // the return's own date
        key(v, Qt::Key_Up); // 6 does not exist: the step stops
        QCOMPARE(v.Text4->text(), QString("7"));
        v.Text4->setText("5");
        key(v, Qt::Key_Return);
        // Card 5's nets of 5.50 and 5.50 give 12.00 by the same rounding as the runningTotals row
        // "5.50 twice".
        QCOMPARE(v.Label3->text(), QString("12.00"));
        QCOMPARE(v.Text5->text(), QString("15-Jan-2026"));
        key(v, Qt::Key_F4); // the return view prints with F6
        QVERIFY(host->shown.isEmpty());
        // The return view prints with F6 and still shows the "Purchase Report" window.
        key(v, Qt::Key_F6);
        QCOMPARE(host->shown, QStringList{"Purchase Report"});
    }
};

int main(int argc, char** argv) {
    // The offscreen platform is set before QApplication is made, so the widgets can be built
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestPurchaseViews test;
    // runDatabaseTest runs the test object. Its exit code becomes the process's result.
    return quilla::test::runDatabaseTest(test, argc, argv);
}
#include "test_purchase_views.moc"
