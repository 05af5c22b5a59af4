// What every document view shows over amounts a floating-point sum leaves ragged
// (-4334.69000000015, 375320.520000001, a Net of 1246.6): no run of more than two
// decimals anywhere on screen, the nets as "0.00"; only the number box takes typing;
// and exports named after the document.

#include "platform/grid/flex_grid.h"
#include "platform/session.h"
#include "support/fake_host.h"
#include "support/test_database.h"
#include "views/frm_inv_vw.h"
#include "views/frm_sr_view.h"
#include "views/purchase_views.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace quilla;
using quilla::test::exec;

namespace {

// The same long name is given to the customer and the supplier, so every view shows it in its
// party box.
const QString kLongName = QStringLiteral("Al-Shifa Pharmaceutical Distributors and Medical Store Karachi"); // 60+

// Everything the user can read in the window: boxes, labels, and the visible cells.
QStringList screenTexts(QWidget& w) {
    // Each entry is "objectName=text", so a failing check names the widget that showed the ragged
    // value.
    QStringList texts;
    for (QLineEdit* e : w.findChildren<QLineEdit*>())
        texts << e->objectName() + "=" + e->text();
    for (QLabel* l : w.findChildren<QLabel*>())
        texts << l->objectName() + "=" + l->text();
    // Every view here has a grid named DG1.
    auto* grid = w.findChild<platform::FlexGrid*>("DG1");
    for (int r = 0; r < grid->Rows(); ++r)
        for (int c = 0; c < grid->Cols(); ++c)
            if (grid->colWidth(c) > 0)
                texts << QString("DG1(%1,%2)=%3").arg(r).arg(c).arg(grid->TextMatrix(r, c));
    return texts;
}

// The Net column's cells, found by its caption.
QStringList netColumn(QWidget& w) {
    // The Net column is found by its caption in row 0 rather than by a fixed index, because the
    // views lay out their columns differently.
    auto* grid = w.findChild<platform::FlexGrid*>("DG1");
    QStringList cells;
    for (int c = 0; c < grid->Cols(); ++c)
        if (grid->TextMatrix(0, c) == QLatin1String("Net") && grid->colWidth(c) > 0)
            for (int r = 0; r + 1 < grid->Rows(); ++r)
                cells << grid->gridModel()->index(r, c).data().toString(); // as the screen shows it
    return cells;
}

using Make = std::function<std::unique_ptr<QWidget>(platform::WindowHost&)>;

} // namespace

// Registering Make lets a std::function be stored in a QTest data column.
Q_DECLARE_METATYPE(Make)

class TestViewAmounts : public test::DatabaseTestCase {
    Q_OBJECT

    std::unique_ptr<test::FakeHost> host;

    // views_data sits outside the slots, so QTest does not run it as a test. Three data functions
    // call it to share one table of views.
    void views_data() {
        QTest::addColumn<Make>("make");
        QTest::addColumn<QString>("document"); // what its export is named after
        // The document name is the start expected for the export file's name, e.g. "Invoice
        // 3000-".
        QTest::newRow("invoice") << Make([](platform::WindowHost& h) { return std::make_unique<views::frmInvVw>(h); })
                                 << "Invoice 3000";
        QTest::newRow("sale return") << Make([](platform::WindowHost& h) { return std::make_unique<views::frmSRView>(h); })
                                     << "Sale Return 41";
        QTest::newRow("detailed purchase")
            << Make([](platform::WindowHost& h) { return std::make_unique<views::PurchaseView>(h, views::DetailedPurchaseKind()); })
            << "Purchase 12";
        QTest::newRow("short purchase")
            << Make([](platform::WindowHost& h) { return std::make_unique<views::PurchaseView>(h, views::ShortPurchaseKind()); })
            << "Purchase 12";
        QTest::newRow("purchase return")
            << Make([](platform::WindowHost& h) { return std::make_unique<views::PurchaseView>(h, views::PurchaseReturnKind()); })
            << "Purchase Return 5";
    }

private Q_SLOTS:
    void init() {
        freshDatabase();
        const QDate d(2026, 3, 9);
        // The two balances carry the ragged tails a floating-point sum leaves. They must show as
        // "-4,334.69" and "375,320.52".
        exec(db(), "INSERT INTO Customer (CID, Name, Address, Balance, Typ) VALUES (7, ?, 'Saddar', -4334.69000000015, 1)", {kLongName});
        exec(db(), "INSERT INTO Supplier (SID, Name, Address, Balance) VALUES (3, ?, 'Karachi', 375320.520000001)", {kLongName});
        // Disc 2.675 and Returned 0.30000000000000004 are read back in
        // invoiceAmountsFollowTheSettingsDecimals.
        exec(db(), "INSERT INTO InvM (InvNo, Dat, INVTIME, CID, SMID, SRID, Disc, DiscType, Net, Rec, Returned, txt) "
                   "VALUES (3000, ?, '10:30', 7, 0, NULL, 2.675, 2, 375320.520000001, 1246.6, 0.30000000000000004, '')", {d});
        // One pair of lines serves both the invoice and the sale return. Each statement binds its
        // document number to both placeholders.
        const char* lines = "(?, 1, 'A1', 'Amoxil', 'B1', 10.1, 2, 0, 0.1234, 2.5, 1246.6, 0.30000000000000004), "
                            "(?, 2, 'P1', 'Panadol', 'B2', 343.76, 1, 0, 0, 0, 343.76, 12.345678)";
        // The nets 1246.6 and 343.76 are the two values netColumn expects, "1,246.60" and
        // "343.76", in every view.
        exec(db(), QString("INSERT INTO Invoice (InvNo, SNO, Code, Name, Batch, STP, Qty, Unt, Stax, Disc, Net, Profit) VALUES ") + lines,
             {3000, 3000});
        exec(db(), "INSERT INTO InvR (InvNo, Dat, CID, SMID, SRID) VALUES (41, ?, 7, 0, NULL)", {d});
        exec(db(), QString("INSERT INTO InvoiceR (InvNo, SNO, Code, Name, Batch, STP, Qty, Unt, Stax, Disc, Net, Profit) VALUES ") + lines,
             {41, 41});
        exec(db(), "INSERT INTO PurchM (CRD, Dat, SID, RefNo, Builty, Transport) VALUES (12, ?, 3, 'INV-9', '77', 'TCS')", {d});
        // The Retail, CDisc and TP values have long fractions, so any column that shows them
        // unformatted fails the ragged check.
        exec(db(), "INSERT INTO Purchase (CRD, SNO, Code, Name, Retail, CDisc, TP, STP, Qty, UNT, Bon, Disc, Stax, Net) VALUES "
                   "(12, 1, 'A1', 'Amoxil', 12.100000000001, 1.0000000001, 9.87654, 10.1, 2, 0, 0, 2.5, 0.1234, 1246.6), "
                   "(12, 2, 'P1', 'Panadol', 400, 0, 300, 343.76, 1, 0, 0, 0, 0, 343.76)");
        exec(db(), "INSERT INTO PRetM (CRD, Dat, SID) VALUES (5, ?, 3)", {d});
        // The return lines reuse the purchase lines' TP, Stax and Net values, so the return view
        // meets the same ragged amounts.
        exec(db(), "INSERT INTO PReturn (CRD, SNO, Code, Name, TP, STP, Qty, Bon, Disc, Stax, Net) VALUES "
                   "(5, 1, 'A1', 'Amoxil', 9.87654, 10.1, 2, 0, 2.5, 0.1234, 1246.6), "
                   "(5, 2, 'P1', 'Panadol', 300, 343.76, 1, 0, 0, 0, 343.76)");
        t->close();
        host = std::make_unique<test::FakeHost>();
        host->session_.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        host->session_.Rights[0].Report = true;
        // Both rights are granted, for the sale-side views (0) and the purchase-side views (1), so
        // every row of views_data builds with printing on.
        host->session_.Rights[1].Report = true;
    }
    void cleanup() {
        host.reset();
        t.reset();
    }

    void noBinaryFractionsOnScreen_data() { views_data(); }
    void noBinaryFractionsOnScreen() {
        QFETCH(Make, make);
        std::unique_ptr<QWidget> v = make(*host);
        // The pattern is a digit, a point and three or more digits. "1,246.60" passes, and
        // "4334.69000000015" fails at ".690".
        const QRegularExpression ragged(QStringLiteral("\\d\\.\\d{3,}"));
        for (const QString& text : screenTexts(*v))
            QVERIFY2(!ragged.match(text).hasMatch(), qPrintable(text));
        QCOMPARE(netColumn(*v), (QStringList{"1,246.60", "343.76"}));
        auto* balance = v->findChild<QLineEdit*>("Text3");
        // inherits() takes the fully qualified class name. The invoice and sale-return views show
        // the customer's balance in Text3, and the purchase views show the supplier's.
        const bool customer = v->inherits("quilla::views::frmInvVw") || v->inherits("quilla::views::frmSRView");
        QCOMPARE(balance->text(), customer ? QString("-4,334.69") : QString("375,320.52"));
    }

    void invoiceAmountsFollowTheSettingsDecimals() {
        // With no decimals, -4334.69 shows as -4,335, InvM's Net 375320.52 as 375,321, and Rec
        // 1246.6 as 1,247.
        host->session_.AmountFormat = platform::AmountFormatFor(0);
        views::frmInvVw v(*host);
        QCOMPARE(v.Text3->text(), QString("-4,335"));
        QCOMPARE(v.Label16->text(), QString("375,321"));
        QCOMPARE(v.Text14->text(), QString("1,247"));
        // The format changes after construction, and the Enter below reloads invoice 3000 so that
        // the two-decimal format is used.
        host->session_.AmountFormat = platform::AmountFormatFor(2);
        v.Text4->setText("3000");
        QTest::keyClick(v.Text4, Qt::Key_Return);
        // As a double, 2.675 is stored just below 2.675, so rounding the stored value in binary
        // would give 2.67. The view shows 2.68.
        QCOMPARE(v.Text10->text(), QString("2.68")); // halves away from zero
        QCOMPARE(v.Text11->text(), QString("0.30"));
        QCOMPARE(v.Label5->text(), QString("Inv                : 12.65"));
    }

    void onlyTheNumberBoxTakesTyping_data() { views_data(); }
    void onlyTheNumberBoxTakesTyping() {
        QFETCH(Make, make);
        std::unique_ptr<QWidget> v = make(*host);
        // Any enabled box other than Text4 must be read-only.
        for (QLineEdit* e : v->findChildren<QLineEdit*>())
            if (e->objectName() != QLatin1String("Text4"))
                QVERIFY2(e->isReadOnly() || !e->isEnabled(), qPrintable(e->objectName()));
        // A number typed into the party box would have F4 print another party's balance.
        auto* party = v->findChild<QLineEdit*>("Text1");
        const QString before = party->text();
        // keyClicks types real key events, so a read-only box is tested just as the user would
        // meet it.
        QTest::keyClicks(party, "99");
        QCOMPARE(party->text(), before);
    }

    void exportsAreNamedAfterTheDocument_data() { views_data(); }
    void exportsAreNamedAfterTheDocument() {
        QFETCH(Make, make);
        QFETCH(QString, document);
        // qputenv stays set for the rest of the process, so every later data row also runs with
        // QUILLA_NO_OPEN set.
        qputenv("QUILLA_NO_OPEN", "1");
        std::unique_ptr<QWidget> v = make(*host);
        // QTemporaryDir removes the folder and the exported file when the test ends.
        QTemporaryDir dir;
        QString path;
        // The three view classes each have their own exportLines, so the widget is cast to each in
        // turn. Every row of views_data builds one of the three.
        if (auto* i = qobject_cast<views::frmInvVw*>(v.get()))
            path = i->exportLines(dir.path());
        else if (auto* s = qobject_cast<views::frmSRView*>(v.get()))
            path = s->exportLines(dir.path());
        else
            path = qobject_cast<views::PurchaseView*>(v.get())->exportLines(dir.path());
        // The file name must begin with the document name and a dash. Whatever follows the dash is
        // not checked.
        QVERIFY2(QFileInfo(path).fileName().startsWith(document + "-"), qPrintable(path));
        QVERIFY(path.endsWith(".xlsx"));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestViewAmounts test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}
#include "test_view_amounts.moc"
