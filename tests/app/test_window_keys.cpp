// The main window and its children together: a window's own keys win over the menu's
// while it is in front, no key is claimed twice, Ctrl+W opens the invoice view, and
// windows the user closed stay closed when a preview or another window goes.

#include "app/frm_admin.h"
#include "app/frm_md.h"
#include "app_fixture.h"
#include "platform/report/report_preview.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShortcut>

using namespace quilla;
using quilla::test::exec;

namespace {

QMdiSubWindow* subOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }

// The subwindow an object lives in, or nullptr for the main window's own.
QMdiSubWindow* ownerOf(QObject* o) {
    for (; o; o = o->parent())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(o))
            return sub;
    return nullptr;
}

int previews(const app::frmMD& md) {
    int n = 0;
    for (QMdiSubWindow* sub : md.area()->subWindowList())
        n += qobject_cast<platform::report::ReportPreview*>(sub->widget()) ? 1 : 0;
    return n;
}

} // namespace

class TestWindowKeys : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> t;
    std::unique_ptr<test::Workstation> w;
    std::unique_ptr<app::frmMD> md;

    // The main window on screen and in front, as the user has it.
    void showMain() {
        md = std::make_unique<app::frmMD>(w->session);
        md->show();
        QApplication::setActiveWindow(md.get());
        QVERIFY(QTest::qWaitForWindowActive(md.get()));
        md->openChild("frmMain");
    }
    QString front() const {
        QMdiSubWindow* sub = md->area()->activeSubWindow();
        return sub && sub->widget() ? sub->widget()->objectName() : QString();
    }
    // The window in front once what is already posted has been handled, waiting (up to
    // five seconds) for the one expected: a focus change may take a round of events.
    bool frontBecomes(const QString& expected) const {
        QCoreApplication::processEvents();
        return QTest::qWaitFor([&] { return front() == expected; });
    }

private Q_SLOTS:
    void init() {
        t = std::make_unique<test::TestDatabase>();
        const data::Database& d = t->db();
        exec(d, "INSERT INTO DefaultPrinter (SNO, PrinterName, Def) VALUES (1, 'EPSON', 1), (2, 'HP', 0)");
        exec(d, "INSERT INTO Customer (CID, Name, Balance) VALUES (7, 'Rahat Medical', 250)");
        exec(d, "INSERT INTO InvR (InvNo, Dat, CID, SMID, SRID) VALUES (5, ?, 7, 0, NULL)", {QDate(2026, 4, 2)});
        exec(d, "INSERT INTO InvoiceR (InvNo, SNO, Code, Name, STP, Qty, Unt, Stax, Disc, Net, Profit) VALUES "
                "(5, 1, 'A1', 'Amoxil', 10, 1, 0, 0, 0, 99.50, 1)");
        exec(d, "INSERT INTO Supplier (SID, Name, Balance) VALUES (3, 'Getz', 900)");
        exec(d, "INSERT INTO PRetM (CRD, Dat, SID) VALUES (4, ?, 3)", {QDate(2026, 4, 2)});
        exec(d, "INSERT INTO PReturn (CRD, SNO, Code, Name, TP, STP, Qty, Bon, Disc, Stax, Net) VALUES "
                "(4, 1, 'A1', 'Amoxil', 9, 10, 1, 0, 0, 0, 9)");
        w = std::make_unique<test::Workstation>(*t);
        t->close();
        w->session.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        w->session.Rights[0].Report = true;
        w->session.Rights[1].Report = true;
        w->session.DefaultPrinterSerial = 1;
        w->session.DefaultPrinterName = "EPSON";
    }
    void cleanup() {
        md.reset();
        w.reset();
        t.reset();
    }

    void viewKeysWinOverTheMenu_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("sale return") << "frmSRView";
        QTest::newRow("purchase return") << "frmPurchRetVw";
    }
    void viewKeysWinOverTheMenu() {
        QFETCH(QString, window);
        showMain();
        // In front of the main menu, F6 is the menu's: the next printer.
        QTest::keyClick(md->child("frmMain"), Qt::Key_F6);
        QCOMPARE(w->session.DefaultPrinterSerial, 2);
        QWidget* v = md->openChild(window);
        auto* number = v->findChild<QLineEdit*>("Text4");
        number->setFocus();
        QTest::keyClick(number, Qt::Key_F6);
        QCOMPARE(previews(*md), 1);                   // printed, as "&Pint (F6)" says
        QCOMPARE(w->session.DefaultPrinterSerial, 2); // and the printer stayed
        // F8 closes the view (the menu's F8 names a window this program does not have).
        md->area()->setActiveSubWindow(subOf(v));
        number->setFocus();
        QTest::keyClick(number, Qt::Key_F8);
        QVERIFY(subOf(v)->isHidden());
    }

    void ctrlWOpensTheInvoiceView() {
        QTest::failOnWarning(QRegularExpression("Ambiguous"));
        showMain();
        QWidget* v = md->openChild("frmSRView");
        QTest::keyClick(v->findChild<QWidget*>("DG1"), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(front(), QString("frmInvVw"));
        QVERIFY(!subOf(v)->isHidden()); // the window behind it was not closed instead
        // Ctrl+F4 still closes the window in front.
        QTest::keyClick(md->child("frmInvVw")->findChild<QWidget*>("DG1"), Qt::Key_F4, Qt::ControlModifier);
        QVERIFY(subOf(md->child("frmInvVw"))->isHidden());
    }

    void noKeyIsClaimedTwice() {
        showMain();
        for (const char* window : {"frmMain", "frmInvVw", "frmSRView", "frmPurchVw", "frmPurchRetVw", "frmPrinter",
                                   "frmInfo", "frmAdmin", "frmOptions"}) {
            md->openChild(window);
            QMdiSubWindow* active = md->area()->activeSubWindow();
            QHash<QString, QStringList> claims;
            auto claim = [&](QObject* o, const QList<QKeySequence>& keys) {
                QMdiSubWindow* owner = ownerOf(o);
                if (owner && owner != active)
                    return; // another window's keys wait until it is in front
                for (const QKeySequence& k : keys)
                    if (!k.isEmpty())
                        claims[k.toString()] << o->objectName() + "/" + (owner ? owner->widget()->objectName() : "frmMD");
            };
            for (QAction* a : md->findChildren<QAction*>())
                claim(a, a->shortcuts());
            for (QShortcut* s : md->findChildren<QShortcut*>())
                claim(s, s->keys());
            for (auto it = claims.cbegin(); it != claims.cend(); ++it)
                QVERIFY2(it.value().size() == 1, qPrintable(QString("%1 in front: %2 is %3")
                                                                 .arg(window, it.key(), it.value().join(", "))));
        }
    }

    void closedWindowsStayClosed() {
        showMain();
        for (const char* closed : {"frmOptions", "frmPrinter"}) {
            md->openChild(closed);
            subOf(md->child(closed))->close();
        }
        QWidget* v = md->openChild("frmInvVw");
        QVERIFY2(frontBecomes("frmInvVw"), qPrintable(front())); // the view takes the focus
        auto* preview = new QLabel("page");
        preview->setObjectName("preview");
        preview->setFocusPolicy(Qt::StrongFocus);
        preview->setWindowTitle("Preview");
        // Shown just as a question box goes (the main window not yet active again): the
        // preview stays in front when the main window gets its focus back.
        QApplication::setActiveWindow(nullptr);
        md->showChild(preview);
        QApplication::setActiveWindow(md.get());
        QVERIFY2(frontBecomes(preview->objectName()), qPrintable(front()));
        QVERIFY(front() != QString("frmInvVw"));
        subOf(preview)->close();
        // Back on the view the preview came from, maximised; the closed ones stay closed.
        QVERIFY2(frontBecomes("frmInvVw"), qPrintable(front()));
        QVERIFY(subOf(v)->isMaximized());
        for (const char* closed : {"frmOptions", "frmPrinter"})
            QVERIFY2(subOf(md->child(closed))->isHidden(), closed);
        auto* number = v->findChild<QLineEdit*>("Text4");
        number->setFocus();
        QTest::keyClick(number, Qt::Key_F8);
        QVERIFY2(frontBecomes("frmMain"), qPrintable(front()));
        QVERIFY(subOf(md->child("frmMain"))->isMaximized());
        for (const char* closed : {"frmOptions", "frmPrinter", "frmInvVw"})
            QVERIFY2(subOf(md->child(closed))->isHidden(), closed);
    }

    void directPrintWithoutAPrinterOffersThePreview() {
        if (!QPrinterInfo::defaultPrinterName().isEmpty())
            QSKIP("this machine has a default printer");
        exec(w->session.db(), "INSERT INTO InvM (InvNo, Dat, INVTIME, CID, SMID, Disc, DiscType, Net, Rec, Returned) "
                              "VALUES (9, ?, '10:30', 7, 0, 0, 1, 99.5, 0, 0)",
             {QDate(2026, 4, 2)});
        exec(w->session.db(), "INSERT INTO Invoice (InvNo, SNO, Code, Name, STP, Qty, Unt, Stax, Disc, Net, Profit) VALUES "
                              "(9, 1, 'A1', 'Amoxil', 10, 1, 0, 0, 0, 99.5, 1)");
        showMain();
        md->options().Check12 = true; // "Print Invoice Directly without view on the screen", laser
        w->answer = false;
        QCOMPARE(md->printInvoice("INV", 9, true), QString());
        QVERIFY(w->lastText().startsWith("There is no default printer"));
        QCOMPARE(previews(*md), 0);
        w->answer = true;
        QCOMPARE(md->printInvoice("INV", 9, true), QString());
        QCOMPARE(previews(*md), 1);
    }

    void loginComesBackWholeAfterTheAdminWindow() {
        md = std::make_unique<app::frmMD>(w->session);
        md->show();
        QVERIFY(QTest::qWaitForWindowExposed(md.get()));
        md->showLogin();
        auto* admin = static_cast<app::frmAdmin*>(md->openChild("frmAdmin"));
        QTest::mouseClick(admin->Command2, Qt::LeftButton);
        QVERIFY2(frontBecomes("frmLogin"), qPrintable(front()));
        QVERIFY(subOf(md->child("frmLogin"))->isMaximized());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestWindowKeys test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}
#include "test_window_keys.moc"
