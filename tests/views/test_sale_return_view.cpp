// The sale return view: stepping that stops at gaps, Enter, the total's rounding, the
// export button and printing on the return receipt.

#include "platform/grid/flex_grid.h"
#include "support/fake_host.h"
#include "support/test_database.h"
#include "views/frm_sr_view.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace quilla;
using quilla::test::exec;

using test::FakeHost;

// Each test rebuilds the database in init and gives a FakeHost its own connection opened with
// MustExist. cleanup releases the host before `t`.
class TestSaleReturnView : public test::DatabaseTestCase {
    Q_OBJECT

    std::unique_ptr<FakeHost> host;
    // Keys go to Text4, the return-number box, where stepping, Enter and F6 are handled.
    void key(views::frmSRView& v, Qt::Key k) { QTest::keyClick(v.Text4, k); }

private Q_SLOTS:
    void init() {
        freshDatabase();
        exec(db(), "INSERT INTO Customer (CID, Name, Balance) VALUES (7, 'Rahat Medical', 250)");
        // Returns 5 and 7 exist and 6 does not, so a step from either side has a gap to stop at.
        for (int n : {5, 7})
            exec(db(), "INSERT INTO InvR (InvNo, Dat, CID, SMID, SRID) VALUES (?, ?, 7, 0, NULL)", {n, QDate(2026, 4, 2)});
        // Return 7's two nets, 50.25 and 48.25, make the 98.00 checked in totalsAndExport. Return
        // 5's single 99.50 makes the 100.00.
        exec(db(), "INSERT INTO InvoiceR (InvNo, SNO, Code, Name, STP, Qty, Unt, Stax, Disc, Net, Profit) VALUES "
                   "(5, 1, 'A1', 'Amoxil', 10, 1, 0, 0, 0, 99.50, 1), "
                   "(7, 1, 'A1', 'Amoxil', 10, 1, 0, 0, 0, 50.25, 1), (7, 2, 'B1', 'Brufen', 10, 1, 0, 0, 0, 48.25, 1)");
        t->close();
        host = std::make_unique<FakeHost>();
        host->session_.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        // Rights[0].Report grants printing for this view. printOnTheReceipt clears it to see
        // Command3 turned off.
        host->session_.Rights[0].Report = true;
    }
    void cleanup() {
        host.reset();
        t.reset();
    }

    void steppingStopsAtGaps() {
        views::frmSRView v(*host);
        // The view opens on 7, the highest InvR number.
        QCOMPARE(v.Text4->text(), QString("7"));
        QCOMPARE(v.Text2->text(), QString("Rahat Medical"));
        QCOMPARE(v.Text11->text(), QString("0"));
        QCOMPARE(v.Text5->text(), QString("02-Apr-2026"));
        key(v, Qt::Key_Up); // 6 does not exist: nothing changes
        QCOMPARE(v.Text4->text(), QString("7"));
        // Three rows are the caption row plus return 7's two lines.
        QCOMPARE(v.DG1->Rows(), 3);
        v.Text4->setText("5");
        key(v, Qt::Key_Return);
        QCOMPARE(v.DG1->Rows(), 2);
        // In this view Down moves to the next higher number, the opposite of Up, and 6 is missing.
        key(v, Qt::Key_Down); // 6 again
        QCOMPARE(v.Text4->text(), QString("5"));
        key(v, Qt::Key_Up); // below the lowest: nothing
        QCOMPARE(v.Text4->text(), QString("5"));
        QCOMPARE(v.DG1->TextMatrix(0, 4), QString("Sale Price"));
        QCOMPARE(v.DG1->TextMatrix(0, 7), QString("Units"));
        // The width is compared as the grid reports it.
        QCOMPARE(v.DG1->colWidth(2), 5010);
    }

    void totalsAndExport() {
        views::frmSRView v(*host);
        // The two nets of return 7 sum to 98.50, and the label shows 98.00.
        QCOMPARE(v.Label3->text(), QString("98.00")); // 98.50, halves to even
        QVERIFY(v.Command19->isEnabled());
        v.Text4->setText("5");
        key(v, Qt::Key_Return);
        QCOMPARE(v.Label3->text(), QString("100.00")); // 99.50
        QVERIFY(v.Command19->isEnabled()); // a single line is exported too
        // A typed number without a return leaves nothing of another one on screen.
        v.Text4->setText("6");
        key(v, Qt::Key_Return);
        QCOMPARE(v.DG1->Rows(), 1);
        QCOMPARE(v.Text2->text(), QString());
        QVERIFY(!v.Command19->isEnabled());
    }

    void printOnTheReceipt() {
        {
            views::frmSRView v(*host);
            key(v, Qt::Key_F6);
            QCOMPARE(host->shown, QStringList{"Sale Invoice"});
        }
        host->session_.Rights[0].Report = false;
        views::frmSRView v(*host);
        QVERIFY(!v.Command3->isEnabled());
        key(v, Qt::Key_F6);
        // The count stays at 1, the entry from the first view, so F6 without the right shows
        // nothing.
        QCOMPARE(host->shown.size(), 1);
    }
};

int main(int argc, char** argv) {
    // The offscreen platform must be set before QApplication is constructed to take effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSaleReturnView test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}
#include "test_sale_return_view.moc"
