// The rules every window keeps, checked over every window the main window can open (the
// windows it has registered, so a window added later is checked without a word here):
// every set of options is one choice with exactly one ticked, Enter presses the focused
// button, and a report preview is left and paged from the keyboard.

#include "accounts/frm_bank.h"
#include "accounts/frm_exp.h"
#include "app/frm_md.h"
#include "app_fixture.h"
#include "distribution/claim_tabs.h"
#include "distribution/general_tab.h"
#include "platform/controls.h"
#include "platform/grid/flex_grid.h"
#include "platform/report/report_preview.h"
#include "platform/spreadsheet/flex_excel.h"
#include "window_walk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDialog>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEngine>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <climits>

using namespace quilla;
using quilla::test::exec;

namespace {

// Brings the page holding w to the front and lets it lay out.
void reveal(QWidget* w) {
    // Once the page is in front, processEvents runs the pending layout and show events, so the
    // callers' next reads of geometry, visibility and enabled state see the page as it now stands.
    test::reveal(w);
    QCoreApplication::processEvents();
}

// Builds the name used in every fault message: window, object name, then the quoted text. For
// window "frmBank" and a button named Command1 with text "Save", it gives frmBank/Command1 "Save".
QString labelOf(const QString& window, const QAbstractButton* b) {
    return QStringLiteral("%1/%2 \"%3\"").arg(window, b->objectName(), b->text());
}

// Buttons that end the session or the program, or replace the database, are not pressed.
const QRegularExpression kNotPressed(QStringLiteral("backup|restore|log ?out|quit|^&?e?&?xit$|^&?x$"),
                                     QRegularExpression::CaseInsensitiveOption);

// Matched against a button's text only. pressable moves matching buttons to the end, and the grid
// walk skips them. "Close Window" matches, while an exact "Exit" is already left out by
// kNotPressed.
const QRegularExpression kCloses(QStringLiteral("close|exit"), QRegularExpression::CaseInsensitiveOption);

// The push and tool buttons of a window that may be pressed, those that close it last (the
// window may go with its buttons).
QList<QPointer<QAbstractButton>> pressable(QWidget* window) {
    // Held as QPointer so that a button destroyed when an earlier press closes its window reads as
    // null to the callers, instead of dangling.
    QList<QPointer<QAbstractButton>> buttons;
    // Keeps only push and tool buttons. It drops those whose text or object name matches
    // kNotPressed, the icon buttons a line edit places inside itself, and the title-bar buttons
    // whose parent is the MDI sub-window.
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if ((qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)) &&
            !kNotPressed.match(b->text()).hasMatch() && !kNotPressed.match(b->objectName()).hasMatch() &&
            !b->inherits("QLineEditIconButton") && !qobject_cast<QMdiSubWindow*>(b->parentWidget()))
            buttons << b;
    // stable_partition puts non-closing buttons first and keeps each half in its found order.
    // Every other button is then pressed while the window is still there, and only the buttons
    // that may close it come last.
    std::stable_partition(buttons.begin(), buttons.end(),
                          [](const QPointer<QAbstractButton>& b) { return !kCloses.match(b->text()).hasMatch(); });
    return buttons;
}

// A paint device that keeps the texts drawn on it, as they were drawn.
class TextRecorder : public QPaintDevice {
public:
    // The reported width and height are this size, so a widget rendered here lays out and elides
    // its text as it does on screen.
    explicit TextRecorder(QSize size) : size_(size) {}
    // QPainter asks the device for its engine, so every painter begun on this device draws through
    // engine_ and its text is recorded.
    QPaintEngine* paintEngine() const override { return &engine_; }
    // Joins the pieces in drawing order with no separator. Text drawn in two items, "Amox" then
    // "il", reads back as "Amoxil".
    QString text() const { return engine_.texts.join(QString()); }

protected:
    // Each metric is fixed, apart from width and height, so the text a widget paints does not
    // depend on the screen of the machine running the tests.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            // Converts pixels to millimetres at 96 dpi, using 25.4/96 = 254/960. A width of 960 px
            // gives 960*254/960 = 254 mm, or ten inches.
            return size_.width() * 254 / 960;
        case PdmHeightMM:
            return size_.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            // Kept at 96, the same figure the millimetre conversion above assumes, so the
            // dots-per-inch and the sizes agree.
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            // A 32-bit depth with the largest int as its colour count describes a full-colour
            // device.
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // A ratio of 1, given in the scaled unit that QPaintDevice uses for this metric.
            return int(devicePixelRatioFScale());
        default:
            // Metrics not listed above report 0.
            return 0;
        }
    }

private:
    // The engine declares AllFeatures so that QPainter hands it drawing calls directly rather than
    // emulating missing features through other calls.
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(AllFeatures) {}
        // begin and end report success, or QPainter would refuse to paint on the device.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        // Pixmaps are accepted and dropped. Only text matters to the recorder.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        // Each text item is appended as it is drawn, so the order in texts is the order of
        // painting.
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
        // User is the type Qt sets aside for engines of one's own, so this engine is never
        // mistaken for a built-in one.
        Type type() const override { return User; }
        QStringList texts;
    };
    QSize size_;
    // Declared mutable because paintEngine() is const but must return a non-const engine pointer
    // to draw through.
    mutable Engine engine_;
};

} // namespace

// Each test slot works on a fresh database that init fills. The database t, the workstation w that
// holds the session and its recorded messages, and the main window md are created in that order
// and released in reverse by cleanup.
class TestWindowRules : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> t;
    // Holds the session every window uses, and in shown it holds the messages the recorder set in
    // init has seen.
    std::unique_ptr<test::Workstation> w;
    // Replaced by showMain. A test that never calls showMain has no main window.
    std::unique_ptr<app::frmMD> md;

    // A fresh main window on screen and in front, logged in with every right.
    void showMain() {
        // Destroys any earlier main window first, so its windows close before the session gets a
        // new connection.
        md.reset();
        // Reopens the test database, which init closed through t->close(). MustExist fails rather
        // than creating an empty database.
        w->session.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        md = std::make_unique<app::frmMD>(w->session);
        // Starts at 1366 x 768. The tests that check layout shrink it to 1024 x 768 afterwards.
        md->resize(1366, 768);
        md->show();
        // Key clicks and focus changes need an active window, so the test waits until the window
        // manager has really activated it.
        QApplication::setActiveWindow(md.get());
        QVERIFY(QTest::qWaitForWindowActive(md.get()));
        md->loggedIn();
    }

    // Collects the report previews among the MDI sub-windows. A hidden sub-window is left out, so
    // a preview already closed but still listed does not count.
    QList<platform::report::ReportPreview*> previews() const {
        QList<platform::report::ReportPreview*> found;
        for (QMdiSubWindow* sub : md->area()->subWindowList())
            if (auto* p = qobject_cast<platform::report::ReportPreview*>(sub->widget()); p && !sub->isHidden())
                found << p;
        return found;
    }

private Q_SLOTS:
    // Qt Test runs this before each test function, so every test starts from a new database
    // holding only the rows below.
    void init() {
        t = std::make_unique<test::TestDatabase>();
        const data::Database& d = t->db();
        // Printer serial 1 is the one the session names as its default further down.
        exec(d, "INSERT INTO DefaultPrinter (SNO, PrinterName, Def) VALUES (1, 'EPSON', 1)");
        exec(d, "INSERT INTO Regn (RID, Name) VALUES (1, 'North')");
        exec(d, "INSERT INTO Area (AID, RID, Name) VALUES (1, 1, 'Saddar')");
        exec(d, "INSERT INTO Customer (CID, Name, AID, RID, Balance, Typ) VALUES (7, 'Rahat Medical', 1, 1, 250, 1)");
        exec(d, "INSERT INTO Company (ID, Name) VALUES (1, 'Abbott')");
        exec(d, "INSERT INTO Salesman (SMID, Name) VALUES (1, 'Bilal'), (2, 'Saleem')");
        exec(d, "INSERT INTO Stock (SNO, Code, Name, cmp, Pack, Qty, Bonus, Cost, TP, STP, Retail, ISNA) VALUES "
                "(1, 'A1', 'Amoxil', 1, 10, 50, 0, 8, 9, 10, 12, 0)");
        exec(d, "INSERT INTO Bank (BSNO, Name, AccNo) VALUES (1, 'HBL', '001')");
        exec(d, "INSERT INTO ExpHead (EHead, HName) VALUES (1, 'Rent')");
        exec(d, "INSERT INTO Emp (EID, Name, Act) VALUES (1, 'Asad', 1)");
        // The invoice bears today's date and salesman 2. The General tab test picks salesman 2 and
        // expects its statement to list the item of this invoice.
        exec(d, "INSERT INTO InvM (InvNo, Dat, INVTIME, CID, SMID, TAr, Total, Disc, DiscType, Net, Rec, Returned) "
                "VALUES (9, ?, '10:30', 7, 2, 1, 99.5, 0, 1, 99.5, 0, 0)",
             {QDate::currentDate()});
        exec(d, "INSERT INTO Invoice (InvNo, SNO, Code, Name, STP, Qty, Bon, Unt, Stax, Disc, Net, Profit) VALUES "
                "(9, 1, 'A1', 'Amoxil', 10, 3, 0, 0, 0, 0, 99.5, 1)");
        // Built from the filled database, before the fixture's own connection is closed below.
        w = std::make_unique<test::Workstation>(*t);
        // The login window's buttons, pressed in the walk, connect again: to the test
        // database on either server (as the program's --database makes them), not to the
        // server the workstation's settings name, which on PostgreSQL is not this one.
        w->session.DatabaseOverride = t->target();
        // The fixture's connection is closed. showMain opens the one the windows use.
        t->close();
        // Every section gets all four rights, so no window or button is hidden or disabled for
        // want of a right.
        for (platform::SectionRights& r : w->session.Rights)
            r = {true, true, true, true};
        w->session.CurrentUser = QStringLiteral("Admin");
        w->session.DefaultPrinterSerial = 1;
        w->session.DefaultPrinterName = QStringLiteral("EPSON");
        // Questions about deleting or replacing are answered No, the others Yes.
        platform::Messages::setRecorder([this](const platform::Messages::Shown& s) {
            w->shown << s;
            // Static, so it is compiled once for all calls. The stems also match forms such as
            // "deleted", "removing" or "cleared".
            static const QRegularExpression destructive(QStringLiteral("delet|remov|eras|replac|overwrit|clear|empty"),
                                                        QRegularExpression::CaseInsensitiveOption);
            // True answers Yes. A question such as "Delete this entry?" matches a stem and is
            // answered No, so no walk deletes or overwrites the fixture's data.
            return !destructive.match(s.text).hasMatch();
        });
    }
    // The main window goes first because it was built on w->session. The workstation goes next,
    // and then the database it was built from.
    void cleanup() {
        md.reset();
        w.reset();
        t.reset();
    }

    // Every option of every window is one of an exclusive group; clicked, it is the one
    // ticked of its group, and no group of the window has two ticked.
    void everySetOfOptionsIsOneChoice() {
        showMain();
        // The windows the main window has registered, so a window added later is walked here too.
        const QStringList windows = md->windowNames();
        // Without this floor, an empty list would let the test pass without checking anything.
        QVERIFY(windows.size() > 20);
        QStringList faults;
        int clicked = 0;
        for (const QString& name : windows) {
            // A QPointer, because pressing or clicking inside the window may close and delete it.
            QPointer<QWidget> window = md->openChild(name);
            QVERIFY2(window, qPrintable(name));
            const QList<QRadioButton*> options = window->findChildren<QRadioButton*>();
            for (QRadioButton* o : options) {
                QButtonGroup* group = o->group();
                // A lone radio button, a non-exclusive group, or a group of one is not a choice,
                // so each of these is a fault. The loop then moves to the next option.
                if (!group || !group->exclusive() || group->buttons().size() < 2) {
                    faults << labelOf(name, o) + " belongs to no exclusive choice";
                    continue;
                }
                // Brings the option's page to the front before it is read or clicked, so the click
                // acts on a laid-out, visible button.
                reveal(o);
                if (!o->isEnabled())
                    continue; // its choice waits for another (the daily lists' kind for "Daily Sales")
                o->click();
                QCoreApplication::processEvents();
                ++clicked;
                // Counts the ticks in the clicked option's own group. Anything other than exactly
                // one, with that one being the option clicked, is a fault.
                int ticked = 0;
                for (QAbstractButton* b : group->buttons())
                    ticked += b->isChecked() ? 1 : 0;
                if (!o->isChecked() || ticked != 1)
                    faults << QStringLiteral("%1 clicked: %2 of its choice ticked").arg(labelOf(name, o)).arg(ticked);
                // Every group of the window is checked, not just the one clicked, because a
                // click's handler may tick options in other groups. The set makes each group count
                // once.
                QSet<QButtonGroup*> groups;
                for (QRadioButton* other : options)
                    if (other->group())
                        groups << other->group();
                for (QButtonGroup* g : std::as_const(groups)) {
                    int n = 0;
                    for (QAbstractButton* b : g->buttons())
                        n += b->isChecked() ? 1 : 0;
                    if (n > 1)
                        faults << QStringLiteral("%1 clicked: %2 ticked in the choice of %3")
                                      .arg(labelOf(name, o))
                                      .arg(n)
                                      .arg(g->buttons().first()->objectName());
                }
            }
            // Closes the window's sub-window when it is still there and shown, so the next window
            // opens alone.
            if (window && window->isVisible())
                if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
                    sub->close();
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        // Requires more than 40 real clicks, so the walk cannot pass by skipping nearly every
        // option.
        QVERIFY(clicked > 40);
    }

    // The General tab: after the salesman's cash ledger, the salesman's sales statement is
    // the one ticked and the one "Report" prints; the daily lists' kind is a choice apart.
    void generalTabPrintsTheChosenReport() {
        showMain();
        // Opens the distribution window with 7, and the tab is then looked up inside it.
        md->openChild("frmDist", 7);
        auto* tab = md->child("frmDist")->findChild<distribution::GeneralTab*>();
        QVERIFY(tab);
        using T = distribution::GeneralReportType;
        // The cash ledger and the statement share a group, so ticking the statement must untick
        // the ledger, as checked below.
        QCOMPARE(tab->types[T::SalesmanCashLedger]->group(), tab->types[T::SalesmanStatement]->group());
        // The daily lists' kind (Option24, Option26) is a group of its own.
        QVERIFY(tab->Option24->group() != tab->types[T::DailySales]->group());
        tab->types[T::DailySales]->click();
        tab->Option26->click();
        // Ticking Option26 leaves the Daily Sales type ticked, which shows the two groups work
        // apart from each other.
        QVERIFY(tab->types[T::DailySales]->isChecked() && tab->Option26->isChecked() && !tab->Option24->isChecked());
        tab->types[T::SalesmanCashLedger]->click();
        tab->types[T::SalesmanStatement]->click();
        QVERIFY(!tab->types[T::SalesmanCashLedger]->isChecked());
        // Clicking the statement also clears the Daily Sales type, so the statement is the only
        // report type left ticked.
        QVERIFY(!tab->types[T::DailySales]->isChecked());
        QCOMPARE(tab->type(), T::SalesmanStatement);
        // Typing a prefix into Text13 selects the first salesman whose name starts with it. The
        // list shows the id, padding spaces, then the name.
        tab->Text13->setText("sal");
        QCOMPARE(tab->Combo15->currentText(), QString("2      Saleem"));
        // The start date is set a day back, and the report must still show today's invoice.
        tab->DTG1->setDate(QDate::currentDate().addDays(-1));
        // "Report" must open exactly one preview, and that preview is the one inspected below.
        tab->LaVolpeButton9->click();
        QCOMPARE(previews().size(), 1);
        const platform::report::RenderedReport& r = previews().first()->report();
        QCOMPARE(r.title, QString("Sale Statement"));
        QCOMPARE(r.elementsOf(0, "LbCaption").value(0)->text, QString("Salesman  :"));
        // Page 0 must carry the item name from the fixture's invoice line, which shows the report
        // read the chosen salesman's sales.
        QVERIFY(r.texts(0).contains("Amoxil"));
    }

    // Enter on a focused push or tool button presses it, in every window; a focused
    // button looks different from the same button without the focus.
    void enterPressesTheFocusedButton() {
        showMain();
        // Kept alive for the whole walk and destroyed when the function returns.
        test::ModalCloser closer;
        QStringList faults;
        int pressed = 0;
        for (const QString& name : md->windowNames()) {
            QPointer<QWidget> window = md->openChild(name);
            QVERIFY2(window, qPrintable(name));
            // The list is taken once, with close buttons last, before anything is pressed.
            const QList<QPointer<QAbstractButton>> buttons = pressable(window);
            for (const QPointer<QAbstractButton>& b : buttons) {
                // If an earlier press closed the window, it is opened again. Buttons already
                // destroyed with the old window read null and are skipped below.
                if (!window || !window->isVisible())
                    window = md->openChild(name);
                if (!b)
                    continue;
                reveal(b);
                // Hidden, disabled or unfocusable buttons cannot take Enter, so they are not
                // counted.
                if (!b->isEnabled() || !b->isVisible() || b->focusPolicy() == Qt::NoFocus)
                    continue;
                // The main window is activated again, since an earlier press may have moved
                // activation elsewhere, and keys only reach the focused widget of the active
                // window.
                QApplication::setActiveWindow(md.get());
                b->setFocus(Qt::TabFocusReason);
                // The spy starts after focus is set, so it counts only what Enter does.
                QSignalSpy clicks(b.data(), &QAbstractButton::clicked);
                const QString label = labelOf(name, b);
                QTest::keyClick(b.data(), Qt::Key_Return);
                QCoreApplication::processEvents();
                ++pressed;
                // Exactly one click is required. Zero means Enter was ignored, and two means the
                // press reached the button twice.
                if (clicks.count() != 1)
                    faults << QStringLiteral("%1: Enter pressed it %2 times").arg(label).arg(clicks.count());
                // Previews opened by the press are closed, so they do not pile up and the next
                // button starts with none.
                for (platform::report::ReportPreview* p : previews())
                    qobject_cast<QMdiSubWindow*>(p->parentWidget())->close();
                QCoreApplication::processEvents();
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        // A floor on the buttons pressed, so the walk cannot pass by skipping them.
        QVERIFY(pressed > 100);

        // The focus ring: the focused button is drawn differently.
        md->openChild("frmBank");
        QApplication::setActiveWindow(md.get());
        // The button whose look is compared. Command2 takes the focus first, so the first image
        // shows Command1 without it.
        auto* save = md->child("frmBank")->findChild<QPushButton*>("Command1");
        reveal(save);
        md->child("frmBank")->findChild<QPushButton*>("Command2")->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        // Taken after processEvents, so the repaint for the focus change has already happened.
        const QImage plain = save->grab().toImage();
        save->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QVERIFY(save->hasFocus());
        // Any pixel that differs counts. An identical image means focus draws no sign.
        QVERIFY(save->grab().toImage() != plain);
    }

    // What an amount box takes, and what it refuses in words.
    void amountsAreReadToThePaisa_data() {
        QTest::addColumn<QString>("text");
        // Rows with -1 carry in why the message that the refusal must give, word for word.
        QTest::addColumn<double>("amount"); // -1: refused
        QTest::addColumn<QString>("why");
        QTest::newRow("paise") << "125.75" << 125.75 << "";
        QTest::newRow("whole") << "2298250" << 2298250.0 << "";
        QTest::newRow("point last") << "125." << 125.0 << "";
        QTest::newRow("point first") << ".5" << 0.5 << "";
        // An empty box reads as 0 and is not refused.
        QTest::newRow("empty") << "" << 0.0 << "";
        // 999999999999.99 is the top amount accepted, and the row "too large" below is one paisa
        // past it in whole units.
        QTest::newRow("largest") << "999999999999.99" << 999999999999.99 << "";
        QTest::newRow("two points") << "900.5.5" << -1.0 << "\"900.5.5\" is not an amount: it has more than one decimal point.";
        QTest::newRow("two points small") << "1.5.5" << -1.0 << "\"1.5.5\" is not an amount: it has more than one decimal point.";
        QTest::newRow("three decimals") << "12.345" << -1.0
                                        << "\"12.345\" is not an amount: use digits and one decimal point, with at most 2 decimals.";
        QTest::newRow("sign") << "-5" << -1.0
                              << "\"-5\" is not an amount: use digits and one decimal point, with at most 2 decimals.";
        QTest::newRow("separators") << "1,000" << -1.0
                                    << "\"1,000\" is not an amount: use digits and one decimal point, with at most 2 decimals.";
        // A well-formed amount past the top is refused by the size rule, with its own message.
        QTest::newRow("too large") << "1000000000000" << -1.0
                                   << "1000000000000 is more than the largest amount kept to the paisa, 999,999,999,999.99.";
        // Three decimals are refused by the form rule before size is considered, so the message is
        // the form one, not the "largest amount" one.
        QTest::newRow("a paisa too large") << "999999999999.991" << -1.0
                                           << "\"999999999999.991\" is not an amount: use digits and one decimal point, with at most 2 decimals.";
    }
    void amountsAreReadToThePaisa() {
        QFETCH(QString, text);
        QFETCH(double, amount);
        QFETCH(QString, why);
        QString said;
        // ParseAmount returns the value, or nothing with the reason written into said.
        const std::optional<double> v = platform::ParseAmount(text, &said);
        // A negative expected amount marks a row that must be refused.
        if (amount < 0) {
            QVERIFY(!v);
            QCOMPARE(said, why);
        } else {
            // When an accepted row fails, the reason in said becomes the failure message.
            QVERIFY2(v, qPrintable(said));
            QCOMPARE(*v, amount);
        }
    }

    // Typed into the bank's deposit and the expense, 125.75 is saved as 125.75; every
    // amount box of every window refuses a second point and an amount past the largest.
    void amountBoxesTakeTheDecimalPoint() {
        showMain();
        auto* bank = qobject_cast<accounts::frmBank*>(md->openChild("frmBank"));
        QVERIFY(bank);
        // The tab at index 1 is brought to the front so its fields are visible and accept keys.
        bank->SSTab1->setCurrentIndex(1);
        accounts::EntryTab& dep = bank->deposit;
        dep.bankList->setCurrentIndex(0);
        dep.detail->setPlainText("cash");
        dep.amount->clear();
        // Typed key by key, so the box's validator judges each character, unlike setText.
        QTest::keyClicks(dep.amount, "125.75");
        QCOMPARE(dep.amount->text(), QString("125.75"));
        dep.save->setFocus();
        // Enter on the focused save button does the saving. The stored deposit must equal the
        // figure typed.
        QTest::keyClick(dep.save, Qt::Key_Return);
        QCOMPARE(w->session.db().value("SELECT Deposite FROM BStat").toDouble(), 125.75);

        auto* exp = qobject_cast<accounts::frmExp*>(md->openChild("frmExp"));
        QVERIFY(exp);
        reveal(exp->Text3);
        exp->Combo1->setCurrentIndex(0);
        exp->Text2->setPlainText("April rent");
        exp->Text3->clear();
        QTest::keyClicks(exp->Text3, "125.75");
        exp->Command1->click();
        QCOMPARE(w->session.db().value("SELECT Amount FROM Exp").toDouble(), 125.75);
        // Put in by the program (not typed), a second point is refused in words, not saved.
        exp->Command2->click();
        exp->Combo1->setCurrentIndex(0);
        exp->Text2->setPlainText("tea");
        // setText bypasses the validator, so the box holds the bad text and the save itself must
        // refuse it.
        exp->Text3->setText("900.5.5");
        // Cleared so that lastText is the message of this save alone.
        w->shown.clear();
        exp->Command1->click();
        QCOMPARE(w->lastText(), QString("\"900.5.5\" is not an amount: it has more than one decimal point."));
        // Still only the first expense: the refused one was not written.
        QCOMPARE(w->session.db().value("SELECT count(*) FROM Exp").toInt(), 1);

        // The claim's lower limit.
        md->openChild("frmDist", 1);
        auto* claim = md->child("frmDist")->findChild<distribution::ClaimTab*>();
        QVERIFY(claim);
        claim->Text2->setText("1.5.5");
        w->shown.clear();
        // The claim's list reads its lower limit and must refuse the bad text with the same
        // message.
        claim->showList();
        QCOMPARE(w->lastText(), QString("\"1.5.5\" is not an amount: it has more than one decimal point."));

        // Every amount box of every window is the kit's, and refuses what is not an amount.
        int boxes = 0;
        QStringList faults;
        for (const QString& name : md->windowNames()) {
            QWidget* window = md->openChild(name);
            for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
                // Amount boxes are known by their validator's object name. Every other line edit
                // is skipped.
                if (!box->validator() || box->validator()->objectName() != QLatin1String("AmountValidator"))
                    continue;
                ++boxes;
                const QString before = box->text();
                for (const char* refused : {"900.5.5", "1.5.5", "1000000000000", "12abc"}) {
                    // Unlike setText, insert() goes through the validator and leaves the text
                    // unchanged when the result would be invalid. So a box still holding the
                    // refused string has taken it.
                    box->setText(QString());
                    box->insert(QLatin1String(refused));
                    if (box->text() == QLatin1String(refused))
                        faults << QStringLiteral("%1/%2 took %3").arg(name, box->objectName(), QLatin1String(refused));
                }
                box->setText(QString());
                // The typed value must be accepted whole, so a validator that refuses too much is
                // caught as well.
                QTest::keyClicks(box, "125.75");
                if (box->text() != QLatin1String("125.75"))
                    faults << QStringLiteral("%1/%2 typed 125.75 holds %3").arg(name, box->objectName(), box->text());
                // The box gets back its text from before, so the window is left as it was found.
                box->setText(before);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        // At least six amount boxes must have been found, so a change to the validator's name
        // cannot empty the check.
        QVERIFY(boxes >= 6);
    }

    // At 1024 x 768 every button of every window and tab can be reached: it lies whole
    // inside the frames that hold it, and inside the main window's area or within its
    // scroll bars' reach.
    void everyButtonIsReachableAt1024x768() {
        showMain();
        // Shrinks to the smallest size the windows must fit, with events run so sub-windows lay
        // out again.
        md->resize(1024, 768);
        QCoreApplication::processEvents();
        QStringList faults;
        int checked = 0;
        QMdiArea* area = md->area();
        for (const QString& name : md->windowNames()) {
            QPointer<QWidget> window = md->openChild(name);
            QVERIFY2(window, qPrintable(name));
            QCoreApplication::processEvents();
            for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
                // Title-bar buttons of the sub-window and the icon buttons inside line edits are
                // not the window's own.
                if (qobject_cast<QMdiSubWindow*>(b->parentWidget()) || b->inherits("QLineEditIconButton"))
                    continue;
                reveal(b);
                // A button that stays hidden, or has zero width, after its page is revealed is not
                // counted.
                if (!b->isVisible() || b->width() == 0)
                    continue;
                ++checked;
                const QString label = labelOf(name, b);
                // Whole inside every frame up to the window, unless a frame scrolls.
                bool scrolls = false;
                // Walks from the button up through each parent to the window, checking at every
                // step that the child lies inside its parent.
                for (QWidget *child = b, *p = b->parentWidget(); p && child != window; child = p, p = p->parentWidget()) {
                    // When p's parent is a scroll area, p is its viewport and the content under it
                    // may be larger and scroll. The rest of the checks are skipped for this
                    // button.
                    if (qobject_cast<QAbstractScrollArea*>(p->parentWidget())) {
                        scrolls = true;
                        break;
                    }
                    // Both rectangles are in p's coordinates. A frame 950 px wide spans x 0 to
                    // 949, so a child at x 900 that is 100 px wide ends at 999 and is cut.
                    if (!p->rect().contains(child->geometry()))
                        faults << QStringLiteral("%1 is cut off by %2").arg(label, p->objectName().isEmpty()
                                                                                        ? QString::fromLatin1(p->metaObject()->className())
                                                                                        : p->objectName());
                }
                if (scrolls)
                    continue;
                // Within the area, or within the reach of its scroll bars.
                const QRect r(b->mapTo(area->viewport(), QPoint(0, 0)), b->size());
                const QRect view = area->viewport()->rect();
                // How far the button sticks out right and below. A right edge at 1030 against a
                // view edge at 1000 is 30 px out. A visible horizontal scroll bar must then have
                // at least 30 px of travel left from its current value.
                const int right = r.right() - view.right(), below = r.bottom() - view.bottom();
                if ((right > 0 && right > area->horizontalScrollBar()->maximum() - area->horizontalScrollBar()->value()) ||
                    (below > 0 && below > area->verticalScrollBar()->maximum() - area->verticalScrollBar()->value()) ||
                    (right > 0 && !area->horizontalScrollBar()->isVisible()) ||
                    (below > 0 && !area->verticalScrollBar()->isVisible()))
                    faults << QStringLiteral("%1 is off the screen at %2,%3 (area %4 x %5)")
                                  .arg(label)
                                  .arg(r.x())
                                  .arg(r.y())
                                  .arg(view.width())
                                  .arg(view.height());
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        // More than 100 buttons must have been measured.
        QVERIFY(checked > 100);
    }

    // A grid column without an alignment of its own is "general": numbers right (an
    // amount lines up by its units), texts and codes left; a column given one keeps it.
    void gridsStandNumbersRight() {
        // Built alone, without a window or a database.
        platform::FlexGrid grid;
        grid.gridModel()->setCells({"S.NO", "Code", "Name", "Qty", "NetAmt", "Batch"},
                                   {{"1", "I0012", "Amoxil 250", "2298250", "95601.2", "B7"},
                                    {"2", "TP 50", "Panadol", "-12.5", "0", "7"}});
        // Only the horizontal bits of the alignment role are compared, so the vertical alignment
        // does not matter.
        auto alignment = [&](int row, int column) {
            return Qt::Alignment(grid.gridModel()->index(row, column).data(Qt::TextAlignmentRole).toInt()) &
                   Qt::AlignHorizontal_Mask;
        };
        // Each case is row, column, wanted. Codes like "I0012" and "TP 50" stand left, as does
        // "B7". Whole numbers, negatives like "-12.5" and "0" stand right.
        const QList<std::tuple<int, int, Qt::Alignment>> cases{
            {0, 1, Qt::AlignLeft}, {0, 2, Qt::AlignLeft},  {0, 3, Qt::AlignRight}, {0, 4, Qt::AlignRight},
            {1, 1, Qt::AlignLeft}, {1, 3, Qt::AlignRight}, {1, 4, Qt::AlignRight}, {0, 5, Qt::AlignLeft}};
        for (const auto& [row, column, wanted] : cases)
            QVERIFY2(alignment(row, column) == wanted, qPrintable(QString("row %1 column %2").arg(row).arg(column)));
        // 1, 7 and 9 are the values the existing comments gloss as left, right and general.
        grid.setColAlignment(3, 1); // left, as the window asks
        grid.setColAlignment(5, 7); // right
        QCOMPARE(alignment(0, 3), Qt::Alignment(Qt::AlignLeft));
        QCOMPARE(alignment(0, 5), Qt::Alignment(Qt::AlignRight));
        grid.setColAlignment(3, 9); // general again
        QCOMPARE(alignment(0, 3), Qt::Alignment(Qt::AlignRight));
        // The value set is read back as it was given, even though the column shows as general.
        QCOMPARE(grid.ColAlignment(3), 9);

        // Money columns: separators and two decimals on screen, right; the cell keeps the value.
        grid.gridModel()->setMoneyColumns({"Deposite", "NetAmt"});
        grid.gridModel()->setCells({"S.NO", "Code", "Name", "Deposite", "NetAmt", "Batch"},
                                   {{"1", "I0012", "Amoxil 250", "2298250", "95601.2", "B7"},
                                    {"2", "TP 50", "Panadol", "-1234567.5", "0", "7"}});
        // Money column 3 is asked to stand left, yet it still stands right, as the check further
        // down shows.
        grid.setColAlignment(3, 1);
        auto shown = [&](int row, int column) { return grid.gridModel()->index(row, column).data().toString(); };
        // Money shows with separators and two decimals: 2298250 becomes "2,298,250.00" and 95601.2
        // becomes "95,601.20".
        QCOMPARE(shown(0, 3), QString("2,298,250.00"));
        QCOMPARE(shown(0, 4), QString("95,601.20"));
        QCOMPARE(shown(1, 3), QString("-1,234,567.50"));
        QCOMPARE(shown(1, 4), QString("0.00"));
        QCOMPARE(shown(0, 5), QString("B7"));
        QCOMPARE(shown(1, 5), QString("7"));
        QCOMPARE(alignment(0, 3), Qt::Alignment(Qt::AlignRight));
        // TextMatrix counts the heading as row 0, so its row 1 is model row 0, and it returns the
        // raw value kept in the cell.
        QCOMPARE(grid.TextMatrix(1, 3), QString("2298250"));

        // Known by their heading in every grid: prices, values, amounts; a count is not one.
        // A date alone shows as dd/mm/yy; the cell keeps it as it came.
        grid.gridModel()->setCells({"S.NO", "Dat", "TP", "TPVal", "Total", "Note"},
                                   {{"1", "2026-11-30", "2155.6", "86545993.58", "3", "2026-11-30 10:30"},
                                    {"2", "2026-02-01T00:00:00", "-5", "0", "40000", "2026-13-40"}});
        // A plain date becomes day/month/two-digit year, also when it carries a zero time. A date
        // with a real time, or one with an impossible month, is shown as it came.
        const QList<std::tuple<int, int, QString>> shownCases{
            {0, 1, "30/11/26"}, {0, 2, "2,155.60"}, {0, 3, "86,545,993.58"}, {0, 4, "3"},     {0, 5, "2026-11-30 10:30"},
            {1, 1, "01/02/26"}, {1, 2, "-5.00"},    {1, 3, "0.00"},          {1, 4, "40000"}, {1, 5, "2026-13-40"}};
        for (const auto& [row, column, wanted] : shownCases)
            QVERIFY2(shown(row, column) == wanted, qPrintable(QString("row %1 column %2: %3").arg(row).arg(column).arg(shown(row, column))));
        // The kept date is unchanged, only its display differs.
        QCOMPARE(grid.TextMatrix(1, 1), QString("2026-11-30"));
        QCOMPARE(grid.TextMatrix(1, 3), QString("86545993.58"));
        QCOMPARE(alignment(0, 3), Qt::Alignment(Qt::AlignRight));
    }

    // Every grid and every label of every window, filled by pressing the window's buttons
    // at 1024 x 768: codes and names whole, amounts with separators and two decimals
    // standing right, dates as dd/mm/yy; the cells keep what they hold.
    void gridsShowEveryFigureWhole() {
        showMain();
        const data::Database& d = w->session.db();
        // A name far wider than any column, to catch grids that cut text.
        const QString longName = QStringLiteral("Ciprofloxacin 500 mg film coated tablets, hospital pack of 100");
        exec(d, "INSERT INTO Stock (SNO, Code, Name, cmp, Pack, Qty, Bonus, Cost, TP, STP, Retail, ISNA, Grp) VALUES "
                "(2, 'I00123456', ?, 1, 10, 5000, 0, 2000.25, 2155.6, 2200, 2400, 0, 'A')",
             {longName});
        exec(d, "INSERT INTO Invoice (InvNo, SNO, Code, Name, STP, Qty, Bon, Unt, Stax, Disc, Net, Profit) VALUES "
                "(9, 2, 'I00123456', ?, 2155.6, 40000, 0, 0, 0, 0, 86545993.58, 155.6)",
             {longName});
        // The invoice totals are raised to include the new line, so views that read them show
        // figures of millions.
        exec(d, "UPDATE InvM SET Total = 86546093.08, Net = 86546093.08 WHERE InvNo = 9");
        // A return and a purchase of millions, for the totals of their views.
        exec(d, "INSERT INTO InvR (InvNo, Dat, CID, SMID, SRID) VALUES (4, ?, 7, 2, NULL)", {QDate::currentDate()});
        exec(d, "INSERT INTO InvoiceR (InvNo, SNO, Code, Name, STP, Qty, Unt, Stax, Disc, Net, Profit) VALUES "
                "(4, 1, 'I00123456', ?, 2155.6, 1000, 0, 0, 0, 2155600.5, 155.6)",
             {longName});
        exec(d, "INSERT INTO Supplier (SID, Name, Address, Balance) VALUES (3, 'Getz Distribution', 'Karachi', 0)");
        exec(d, "INSERT INTO PurchM (CRD, Dat, SID, RefNo) VALUES (1, ?, 3, 'INV-9')", {QDate::currentDate()});
        exec(d, "INSERT INTO Purchase (CRD, SNO, Code, Name, TP, STP, Qty, UNT, Bon, Disc, Stax, Net) VALUES "
                "(1, 1, 'I00123456', ?, 2000.25, 2155.6, 600, 0, 0, 0, 0, 1200150.4)",
             {longName});
        exec(d, "INSERT INTO BStat (Nbr, BSNO, DAT, Detail, Deposite, Withdrawal, Bal, USR) VALUES "
                "(1, 1, ?, 'Cash deposit', 2298250, 0, 2298250, 'Admin')",
             {QDate::currentDate()});
        exec(d, "INSERT INTO Exp (SNO, Dat, EHead, HName, Details, Amount, USR) VALUES "
                "(1, ?, 1, 'Rent', 'April rent', 2155.6, 'Admin')",
             {QDate::currentDate()});
        exec(d, "INSERT INTO BatchExpiry (SNO, Code, Batch, ExpDate, Qty, Bon, TP, STP, Retail) VALUES "
                "(1, 'I00123456', 'B-2026-0042', ?, 1250, 0, 2155.6, 2200, 2400)",
             {QDate::currentDate().addDays(30)});
        md->resize(1024, 768);
        QCoreApplication::processEvents();
        test::ModalCloser closer;

        // A money figure as shown: an optional minus, one to three digits, groups of ",ddd", then
        // two decimals. "2,298,250.00" matches, and "2298250.00" does not.
        static const QRegularExpression money(QStringLiteral("^-?\\d{1,3}(,\\d{3})*\\.\\d\\d$"));
        // A year-month-day date with digit groups at word boundaries, the form a date must not be
        // shown in.
        static const QRegularExpression isoDate(QStringLiteral("\\b\\d{4}-\\d\\d-\\d\\d\\b"));
        // An amount left as it came: one decimal, or thousands without separators.
        static const QRegularExpression bareAmount(QStringLiteral("(?<![\\d,.])-?(\\d+\\.\\d|\\d{4,}\\.\\d\\d)(?![\\d])"));
        // A label that is a whole amount of thousands without separators (an invoice's total).
        static const QRegularExpression bareWhole(QStringLiteral("^\\s*-?\\d{4,}\\s*$"));
        QStringList faults;
        QSet<QString> grids;
        // The width a cell needs beyond its text: twice the style's focus-frame margin plus one,
        // so a margin of 2 gives 2*(2+1) = 6 px.
        const int margin = 2 * (md->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        auto inspect = [&](const QString& name, QWidget* window) {
            for (platform::FlexGrid* g : window->findChildren<platform::FlexGrid*>()) {
                // Grids hidden or still empty after a press are skipped here and looked at again
                // after the next press.
                if (!g->isVisible() || g->gridModel()->rowCount() == 0)
                    continue;
                // Records each grid seen with rows, for the check against the fixture's grids
                // after the walk.
                grids << name + "/" + g->objectName();
                const QFontMetrics fm(g->font());
                for (int c = 0; c < g->Cols(); ++c) {
                    if (g->isColumnHidden(c) || g->columnWidth(c) == 0)
                        continue;
                    const QString where = QStringLiteral("%1/%2 [%3]").arg(name, g->objectName(), g->TextMatrix(0, c));
                    const bool isMoney = g->gridModel()->isMoneyColumn(c);
                    // Only the first 50 rows are read, which is enough to meet the fixture's long
                    // and large values.
                    for (int r = 0; r < std::min(g->gridModel()->rowCount(), 50); ++r) {
                        const QModelIndex i = g->gridModel()->index(r, c);
                        const QString shown = i.data().toString();
                        // A cell is cut when its text plus the margin is wider than the column:
                        // 120 px of text needs 126, so a 125 px column cuts it.
                        if (fm.horizontalAdvance(shown) + margin > g->columnWidth(c))
                            faults << QStringLiteral("%1 cuts \"%2\" (%3 px)").arg(where, shown).arg(g->columnWidth(c));
                        if (isoDate.match(shown).hasMatch())
                            faults << QStringLiteral("%1 shows the date \"%2\"").arg(where, shown);
                        if (bareAmount.match(shown).hasMatch())
                            faults << QStringLiteral("%1 shows the amount \"%2\"").arg(where, shown);
                        double ignored = 0;
                        // An amount as the cell keeps it, plain or already with separators.
                        if (isMoney && (platform::ParseNumber(g->TextMatrix(r + 1, c), &ignored) ||
                                        money.match(g->TextMatrix(r + 1, c)).hasMatch())) {
                            if (!money.match(shown).hasMatch())
                                faults << QStringLiteral("%1 shows the amount \"%2\"").arg(where, shown);
                            if (!(Qt::Alignment(i.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight))
                                faults << QStringLiteral("%1 does not stand \"%2\" right").arg(where, shown);
                        }
                    }
                }
            }
            // Labels are checked too: a bare amount, or a whole number of four or more digits, is
            // a fault.
            for (QLabel* l : window->findChildren<QLabel*>())
                if (l->isVisible() && (bareAmount.match(l->text()).hasMatch() || bareWhole.match(l->text()).hasMatch()))
                    faults << QStringLiteral("%1/%2 shows \"%3\"").arg(name, l->objectName(), l->text());
        };
        for (const QString& name : md->windowNames()) {
            QPointer<QWidget> window = md->openChild(name);
            QVERIFY2(window, qPrintable(name));
            // The same walk as the Enter test, but by click, with the grids inspected after every
            // press.
            for (const QPointer<QAbstractButton>& b : pressable(window)) {
                if (!window || !window->isVisible())
                    window = md->openChild(name);
                // Close buttons are skipped here, so the window stays open for inspection.
                if (!b || kCloses.match(b->text()).hasMatch())
                    continue;
                reveal(b);
                if (!b->isEnabled() || !b->isVisible())
                    continue;
                b->click();
                QCoreApplication::processEvents();
                for (platform::report::ReportPreview* p : previews())
                    qobject_cast<QMdiSubWindow*>(p->parentWidget())->close();
                QCoreApplication::processEvents();
                if (window)
                    inspect(name, window);
            }
        }
        // The same grid is inspected after every press, so one fault repeats and is kept once.
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        // The messages the program showed, each cut to 200 characters. They go with a missing
        // grid's failure to show why it stayed empty.
        auto said = [this] {
            QStringList texts;
            for (const auto& m : w->shown)
                texts << m.text.left(200);
            texts.removeDuplicates();
            return texts.join(" | ");
        };
        // The grids the fixture fills: the stock movement list, the sale report, the bank's,
        // the expenses', the batch register, the invoice's lines.
        const QStringList filled{"frmDist/MSF", "frmSale/MSG", "frmBank/MSR", "frmExp/MSF1", "frmExpiry/Grid2",
                                 "frmInvVw/DG1"};
        for (const QString& g : filled)
            QVERIFY2(grids.contains(g), qPrintable(QStringList(grids.values()).join(", ") + " / " + said()));
        // The walk's exports went into the run's own Documents folder, never the user's.
        const QString exports = platform::ExportsFolder();
        // The exports folder lies under the temporary folder, so the run writes nothing where the
        // user keeps files.
        QVERIFY2(exports.startsWith(QDir::tempPath() + QLatin1Char('/')), qPrintable(exports));
        // At least one file is there, which shows the walk really exported something.
        QVERIFY2(!QDir(exports).entryList(QDir::Files).isEmpty(), qPrintable(exports));
    }

    // Every list of every window at 1024 x 768 shows its choice whole where it fits, and
    // shortened with "…" where it does not: never cut in the middle of a letter.
    void listsShowTheirChoiceWholeOrMarkedShort() {
        const QString longName = QStringLiteral("Ciprofloxacin Hydrochloride 500 mg Film Coated Tablets B 7");
        {
            auto d = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
            // Each lookup name is set to the long name, so every list based on them holds a choice
            // wider than its box.
            for (const char* sql : {"UPDATE Company SET Name = ? WHERE ID = 1", "UPDATE Area SET Name = ? WHERE AID = 1",
                                    "UPDATE Salesman SET Name = ? WHERE SMID = 1", "UPDATE Bank SET Name = ? WHERE BSNO = 1",
                                    "UPDATE ExpHead SET HName = ? WHERE EHead = 1", "UPDATE Regn SET Name = ? WHERE RID = 1"})
                exec(*d, sql, {longName});
        }
        showMain();
        md->resize(1024, 768);
        QCoreApplication::processEvents();
        QStringList faults;
        int shortened = 0, whole = 0;
        for (const QString& name : md->windowNames()) {
            QPointer<QWidget> window = md->openChild(name);
            QVERIFY2(window, qPrintable(name));
            for (QComboBox* c : window->findChildren<QComboBox*>()) {
                reveal(c);
                // Editable lists are skipped, as are those with nothing chosen. Only the painted
                // text of a closed list is judged.
                if (!c->isVisible() || c->isEditable() || c->currentText().isEmpty())
                    continue;
                // The style gives the rectangle that the chosen text is drawn in. A whole text
                // must fit that width.
                QStyleOptionComboBox option;
                option.initFrom(c);
                option.frame = c->hasFrame();
                option.subControls = QStyle::SC_All;
                const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
                TextRecorder painted(c->size());
                // Paints the list into the recorder, which keeps exactly the text that reached the
                // screen.
                c->render(&painted);
                const QString choice = c->currentText(), shown = painted.text();
                const QString where = QStringLiteral("%1/%2 \"%3\"").arg(name, c->objectName(), choice);
                // Shown whole: it must also fit the field, or the paint itself cut it.
                if (shown == choice) {
                    ++whole;
                    if (c->fontMetrics().horizontalAdvance(choice) > field.width())
                        faults << QStringLiteral("%1 is cut at %2 px").arg(where).arg(field.width());
                } else if (shown.endsWith(QChar(0x2026)) && choice.startsWith(shown.chopped(1))) {
                    ++shortened;
                } else {
                    // Any other text, such as one cut inside a letter or a different string, is a
                    // fault.
                    faults << QStringLiteral("%1 is shown as \"%2\"").arg(where, shown);
                }
            }
            if (window && window->isVisible())
                if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
                    sub->close();
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        // More than five lists must have shortened the long name, and at least one must show a
        // choice whole, so both branches were really tried.
        QVERIFY2(shortened > 5 && whole > 0, qPrintable(QStringLiteral("%1 shortened, %2 whole").arg(shortened).arg(whole)));
    }

    // Buttons keep their place when an option or a tick shows or hides a frame: a button
    // seen before and after a click stands where it stood.
    void buttonsKeepTheirPlace() {
        showMain();
        md->resize(1024, 768);
        QCoreApplication::processEvents();
        QStringList faults;
        int clicked = 0;
        for (const QString& name : md->windowNames()) {
            QPointer<QWidget> window = md->openChild(name);
            QVERIFY2(window, qPrintable(name));
            const QList<QAbstractButton*> switches = window->findChildren<QAbstractButton*>();
            for (QAbstractButton* s : switches) {
                // Only the switches that may show or hide a frame are clicked: radio buttons and
                // check boxes.
                if (!qobject_cast<QRadioButton*>(s) && !s->inherits("QCheckBox"))
                    continue;
                reveal(s);
                QCoreApplication::processEvents();
                if (!s->isVisible() || !s->isEnabled())
                    continue;
                // The positions of the visible push buttons, taken in the window's coordinates,
                // before the click.
                QHash<QAbstractButton*, QPoint> before;
                for (QPushButton* b : window->findChildren<QPushButton*>())
                    if (b->isVisible())
                        before[b] = b->mapTo(window, QPoint(0, 0));
                s->click();
                QCoreApplication::processEvents();
                ++clicked;
                // Buttons the click hid are not faults. Only those still visible must stand where
                // they stood.
                for (auto it = before.cbegin(); it != before.cend(); ++it)
                    if (it.key()->isVisible() && it.key()->mapTo(window, QPoint(0, 0)) != it.value())
                        faults << QStringLiteral("%1: %2 moved when %3 was clicked")
                                      .arg(name, labelOf(name, it.key()), s->text());
                // A check box is clicked again to return to its state. A radio button cannot be
                // unticked by a click, so it is left as it is.
                if (s->inherits("QCheckBox")) {
                    s->click(); // as it was
                    QCoreApplication::processEvents();
                }
            }
            if (window && window->isVisible())
                if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
                    sub->close();
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        // More than 40 switches must have been clicked.
        QVERIFY(clicked > 40);
    }

    // The preview: Home and End page, "Fit Width" fits the page to the window, Esc and
    // "Close" close it and give the window it came from the front again.
    void previewIsUsedFromTheKeyboard() {
        showMain();
        md->openChild("frmDist", 7);
        auto* tab = md->child("frmDist")->findChild<distribution::GeneralTab*>();
        tab->types[distribution::GeneralReportType::SalesmanStatement]->click();
        tab->DTG1->setDate(QDate::currentDate().addDays(-1));
        // The preview is opened twice: pass 0 closes it with Esc, and pass 1 with its Close
        // button.
        for (int pass = 0; pass < 2; ++pass) {
            tab->LaVolpeButton9->click();
            QCOMPARE(previews().size(), 1);
            platform::report::ReportPreview* p = previews().first();
            p->report(); // one page here: Home and End stay on it
            QTest::keyClick(p, Qt::Key_End);
            // End goes to the last page, whose number is the page count less one.
            QCOMPARE(p->currentPage(), int(p->report().pages.size()) - 1);
            QTest::keyClick(p, Qt::Key_Home);
            QCOMPARE(p->currentPage(), 0);
            // "Fit Width" is chosen from the Zoom list, as a keyboard user picks it.
            p->Zoom->setCurrentIndex(p->Zoom->findText("Fit Width"));
            QCoreApplication::processEvents();
            // The page image is the scroll area's widget, and the room is the width of the
            // viewport it is shown in.
            auto* image = p->findChild<QScrollArea*>()->widget();
            const int room = p->findChild<QScrollArea*>()->viewport()->width();
            // Fitted means no wider than the room and more than 80% of it: with 900 px of room the
            // image must be 721 to 900 px wide.
            QVERIFY2(image->width() <= room && image->width() > room * 8 / 10,
                     qPrintable(QString("%1 in %2").arg(image->width()).arg(room)));
            if (pass == 0)
                QTest::keyClick(p->Zoom, Qt::Key_Escape);
            else
                p->CloseButton->click();
            QCoreApplication::processEvents();
            QVERIFY(previews().isEmpty());
            // The window the preview came from must be the active sub-window again.
            QCOMPARE(md->area()->activeSubWindow()->widget()->objectName(), QString("frmDist"));
        }
    }
};

int main(int argc, char** argv) {
    qputenv("QUILLA_NO_OPEN", "1"); // the walk's exports are not opened in a desktop program
    // Created after the environment variable is set, so the value is in place before any window
    // starts.
    QApplication app(argc, argv);
    TestWindowRules test;
    // The test object and the arguments are handed to the runner in the test kit.
    return quilla::test::runDatabaseTest(test, argc, argv);
}
#include "test_window_rules.moc"
