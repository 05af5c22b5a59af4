// The settings window and its option model, and the main window: menus, F6, close-all.

#include "app/frm_main.h"
#include "app/frm_md.h"
#include "app/frm_options.h"
#include "app/printer_switch.h"
#include "app_fixture.h"
#include "data/lookups.h"
#include "data/settings_files/settings_file.h"
#include "platform/header_band.h"

#include <QDir>
#include <QFileInfo>
#include <QAbstractButton>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace quilla;
using quilla::test::exec;
namespace sf = quilla::data::settings_file;

// Each test gets a new TestDatabase and Workstation. init seeds the Info rows the options window
// reads. connectSession then hands the session its own connection to the same database.
class TestOptionsAndMain : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> t;
    // The Workstation records each message shown (shown, lastText) and supplies the answer to any
    // question (answer).
    std::unique_ptr<test::Workstation> w;

    // Closes the fixture's connection before the session opens the same target with MustExist.
    // From then on only the session's connection is in use.
    void connectSession() {
        t->close();
        w->session.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
    }

private Q_SLOTS:
    // Info row 2 Valu2 '1' ticks Check14 and row 3 '0' leaves Check18 off. Row 4's Valu2 is the
    // end-note text, and row 6 '1' ticks Check9, as readsTheFilesAndInfoRows checks.
    void init() {
        t = std::make_unique<test::TestDatabase>();
        exec(t->db(), "INSERT INTO Info (Nbr, Valu, Valu2) VALUES (2, 'Shop 14', '1'), (3, 'Road', '0'), "
                      "(4, 'Ph', 'Goods once sold'), (6, NULL, '1')");
        w = std::make_unique<test::Workstation>(*t);
        connectSession();
    }
    // Destroys the workstation before the database it was built from.
    void cleanup() {
        w.reset();
        t.reset();
    }

    // A new workstation's OpGen.mmc has 13 lines. Loading the settings window brings it to 14 and
    // shows one message. A second load adds no message, so the repair runs only while the file is
    // short.
    void firstStartRepairsOpGenOnce() {
        const QString opGen = w->session.settings().path("VSS/OpGen.mmc");
        QCOMPARE(sf::readLines(opGen).size(), 13);
        {
            app::frmMD md(w->session);
            // options() loads the settings window. The inner scope destroys frmMD, so the second
            // load starts from nothing.
            md.options();
        }
        QCOMPARE(w->shown.size(), 1);
        // It says what was saved, and where.
        QVERIFY2(w->lastText().startsWith("Settings Saved\n") && w->lastText().contains("invoice style") &&
                     w->lastText().contains(w->session.settings().path("VSS")),
                 qPrintable(w->lastText()));
        QCOMPARE(sf::readLines(opGen).size(), 14);
        // Saved as "&Save Settings" saves: a laser printer's selected style, not the new file's 1.
        QCOMPARE(sf::readLines(w->session.settings().path("VSS/PrtSet.mmc")).value(3), QString("6"));
        {
            app::frmMD md(w->session);
            md.options();
        }
        QCOMPARE(w->shown.size(), 1);
    }

    // A general options file cut short by hand is completed as the program's own one is,
    // and the file as it was is kept beside it; both are said.
    void handCutOpGenIsKeptBeforeTheRepair() {
        const QString opGen = w->session.settings().path("VSS/OpGen.mmc");
        // Cuts the general options file to its first three lines, as if edited by hand.
        sf::writeLines(opGen, {"N", "Y", "Y"});
        {
            app::frmMD md(w->session);
            md.options();
        }
        // Two messages: the usual save notice first, then one naming the .bak copy.
        QCOMPARE(w->shown.size(), 2);
        QVERIFY(w->shown[0].text.startsWith("Settings Saved\n"));
        QVERIFY2(w->shown[1].text.contains(opGen + ".bak"), qPrintable(w->shown[1].text));
        QCOMPARE(sf::readLines(opGen + ".bak"), (QStringList{"N", "Y", "Y"}));
        QCOMPARE(sf::readLines(opGen).size(), 14);
        // The repaired file keeps the three hand-written lines at its head and is padded to the
        // usual 14.
        QCOMPARE(sf::readLines(opGen).mid(0, 3), (QStringList{"N", "Y", "Y"}));
    }

    // A settings file the window cannot read is named in a warning; the options show their
    // defaults and the file is left as it is.
    void unreadableSettingsFileIsSaid() {
        const QString print = w->session.settings().path("VSS/PrtSet.mmc");
        // Replacing PrtSet.mmc with a folder of the same name makes it unreadable without removing
        // the path.
        QVERIFY(QFile::remove(print));
        QVERIFY(QDir().mkpath(print));
        {
            app::frmMD md(w->session);
            md.options();
        }
        QCOMPARE(w->shown.size(), 1);
        // Only one message appears, a warning; no save notice is shown for this load.
        QCOMPARE(int(w->shown[0].icon), int(platform::Messages::Icon::Warning));
        QVERIFY2(w->lastText().contains(print), qPrintable(w->lastText()));
        // The folder is still there afterwards, so the window did not write over it.
        QVERIFY(QFileInfo(print).isDir());
    }

    void readsTheFilesAndInfoRows() {
        // The lines give kind L and layout 12 at index 3, and the value 9 at index 5.
        sf::writeLines(w->session.settings().path("VSS/PrtSet.mmc"), {"L", "L3", "1", "12", "1", "9", "0"});
        app::frmMD md(w->session);
        md.options();
        auto* win = static_cast<app::frmOptions*>(md.child("frmOptions"));
        // Layout 12 of a laser printer is "6- Half Paper (4 inches)"; the other sets keep
        // their first option.
        QVERIFY(win->control("Option2")->isChecked());
        QVERIFY(win->control("Option26")->isChecked());
        QVERIFY(win->control("Option7")->isChecked());
        QVERIFY(win->control("Option31")->isChecked());
        QVERIFY(win->control("Option5")->isChecked());
        QVERIFY(win->control("OpPl2")->isChecked());
        QVERIFY(win->control("Check1")->isChecked());
        // Text2 takes the 9 from index 5 of the file.
        QCOMPARE(win->Text2->value(), 9);
        QVERIFY(win->control("Check14")->isChecked()); // Info row 2 Valu2 = 1
        QVERIFY(!win->control("Check18")->isChecked());
        QVERIFY(win->control("Check9")->isChecked());
        QCOMPARE(win->control("Check9")->text(), QString("Item Search any where (Yes)"));
        QCOMPARE(win->Text7->toPlainText(), QString("Goods once sold"));
        // InvoiceStyle gives back the 12 read from the file.
        QCOMPARE(md.options().InvoiceStyle(), 12);
        // Loading values from the files and Info rows does not mark the window as changed.
        QVERIFY(!win->OptionsDirty());
    }

    // Only the chosen kind's layout is saved. Dot matrix with Option10 writes "D" and 4, and the
    // thermal choice Option16 does not reach PrtSet.mmc. Three decimals give the format "0.000"
    // and the example label.
    void saveWritesTheChosenKindsLayout() {
        app::frmMD md(w->session);
        md.options();
        auto* win = static_cast<app::frmOptions*>(md.child("frmOptions"));
        // openChild shows the already loaded settings window so its buttons can be clicked.
        md.openChild("frmOptions");
        // Clears the messages from loading, so lastText is the save's own message.
        w->shown.clear();
        win->control("Option1")->setChecked(true); // dot matrix
        win->control("Option10")->setChecked(true); // its layout 4
        win->control("Option16")->setChecked(true); // a thermal layout, not the chosen kind
        win->control("Check12")->setChecked(true);
        win->control("Option19")->setChecked(true);
        win->Text1->setValue(3);
        QCOMPARE(win->Label2->text(), QString("Example:     125.345"));
        QVERIFY(win->OptionsDirty());
        win->Text7->setPlainText("   ");
        // Command3 saves. Its message is just "Settings Saved", unlike the first-start save that
        // also names the folder.
        QTest::mouseClick(win->Command3, Qt::LeftButton);
        QCOMPARE(w->lastText(), QString("Settings Saved"));
        QVERIFY(!win->OptionsDirty());
        const data::LocalSettings s = w->session.settings();
        QCOMPARE(sf::readLines(s.path("VSS/PrtSet.mmc")), (QStringList{"D", "L1", "0", "4", "0", "7", "1"}));
        const QStringList general = sf::readLines(s.path("VSS/OpGen.mmc"));
        QCOMPARE(general.size(), 14);
        // Indexes 7, 11 and 12 of the saved OpGen.mmc hold 2, 3 and Y. Index 11 matches the three
        // decimals in Text1.
        QCOMPARE(general[7], QString("2"));
        QCOMPARE(general[11], QString("3"));
        QCOMPARE(general[12], QString("Y"));
        QCOMPARE(w->session.Print.InvoiceStyle, 4);
        QCOMPARE(w->session.AmountFormat, QString("0.000"));
        // An empty end-note box leaves the stored text.
        QCOMPARE(data::ScalarLookup(w->session.db(), "Info", "Valu2", "Nbr = 4").toString(), QString("Goods once sold"));
    }

    // Typing a digit into Text1 leaves it at 2. Only the Up arrow changes it, to 3.
    void decimalsAreChosenWithTheArrows() {
        app::frmMD md(w->session);
        md.options();
        auto* win = static_cast<app::frmOptions*>(md.openChild("frmOptions"));
        QCOMPARE(win->Text1->value(), 2);
        // Typed keys have no effect on the value.
        QTest::keyClicks(win->Text1, "4");
        QCOMPARE(win->Text1->value(), 2);
        QTest::keyClick(win->Text1, Qt::Key_Up);
        QCOMPARE(win->Text1->value(), 3);
    }

    // Calling AddDataFileRows twice still leaves one row each for 19 and 20. Row 19 gets its
    // default path and description, and the existing row 20 keeps its value.
    void dataFileRowsGetTheirDefaults() {
        exec(w->session.db(), "INSERT INTO Info (Nbr, Des, Valu) VALUES (20, 'Log File', '/srv/quilla/log')");
        for (int pass = 0; pass < 2; ++pass)
            app::AddDataFileRows(w->session.db());
        QCOMPARE(data::CountRows(w->session.db(), "Info", "Nbr IN (19, 20)"), 2);
        QCOMPARE(data::ScalarLookup(w->session.db(), "Info", "Valu", "Nbr = 19").toString(),
                 QString("D:\\Quilla\\QuillaRetailer_Data.MDF"));
        QCOMPARE(data::ScalarLookup(w->session.db(), "Info", "Des", "Nbr = 19").toString(), QString("Data File"));
        QCOMPARE(data::ScalarLookup(w->session.db(), "Info", "Valu", "Nbr = 20").toString(), QString("/srv/quilla/log"));
    }

    // With the answer set to No, Command1 asks about saving. Then the window puts back the file
    // values, clears the changed flag, and hides. PrtSet.mmc still starts with "L".
    void closeWithNoRestoresTheFiles() {
        app::frmMD md(w->session);
        md.options();
        auto* win = static_cast<app::frmOptions*>(md.child("frmOptions"));
        md.openChild("frmOptions");
        w->shown.clear();
        win->control("Option3")->setChecked(true);
        win->control("Check7")->setChecked(false);
        // False makes the question's answer No.
        w->answer = false;
        QTest::mouseClick(win->Command1, Qt::LeftButton);
        QCOMPARE(w->lastText(), QString("Do you want to save the changes?"));
        QVERIFY(win->control("Option2")->isChecked());
        QVERIFY(win->control("Check7")->isChecked());
        QVERIFY(!win->OptionsDirty());
        QVERIFY(!md.child("frmOptions")->isVisible());
        QCOMPARE(sf::readLines(w->session.settings().path("VSS/PrtSet.mmc")).first(), QString("L"));
    }

    // Check18 and Check9 write Info Valu2 on each click, with no save. Check18 toggles row 3
    // between 1 and 0. Check9 sets row 6 to 0 and its label to "(No)".
    void immediateWrites() {
        app::frmMD md(w->session);
        md.show();
        md.options();
        auto* win = static_cast<app::frmOptions*>(md.openChild("frmOptions"));
        win->Tabs->setCurrentIndex(2);
        win->control("Check18")->click();
        QCOMPARE(data::ScalarLookup(w->session.db(), "Info", "Valu2", "Nbr = 3").toString(), QString("1"));
        win->control("Check18")->click();
        QCOMPARE(data::ScalarLookup(w->session.db(), "Info", "Valu2", "Nbr = 3").toString(), QString("0"));
        win->Tabs->setCurrentIndex(3);
        win->control("Check9")->click();
        QCOMPARE(data::ScalarLookup(w->session.db(), "Info", "Valu2", "Nbr = 6").toString(), QString("0"));
        QCOMPARE(win->control("Check9")->text(), QString("Item Search any where (No)"));
    }

    // HP is default (Def 1), and each switch moves to the next SNO and wraps round: HP, Thermal,
    // EPSON, HP. Each step leaves exactly one Def = 1 row, the same name in the session, and the
    // name in the frame title.
    void f6CyclesThroughThePrinters() {
        exec(w->session.db(), "INSERT INTO DefaultPrinter (SNO, PrinterName, Def) VALUES (1, 'EPSON', 0), "
                              "(2, 'HP', 1), (3, 'Thermal', 0)");
        app::frmMD md(w->session);
        // Opening frmMain loads the default printer into the session here.
        md.openChild("frmMain");
        QCOMPARE(w->session.DefaultPrinterName, QString("HP"));
        // A maximised child adds " - [its caption]" to the frame's title.
        QVERIFY(md.windowTitle().startsWith(app::MainCaption("HP")));
        const QStringList expected{"Thermal", "EPSON", "HP"};
        for (const QString& name : expected) {
            md.switchDefaultPrinter();
            QCOMPARE(w->session.DefaultPrinterName, name);
            QCOMPARE(app::CurrentDefaultPrinter(w->session.db()).name, name);
            QCOMPARE(data::CountRows(w->session.db(), "DefaultPrinter", "Def = 1"), 1);
            QVERIFY(md.windowTitle().startsWith(QString("Tovan Quilla Retailer (V : %1.%2)   (Printer : %3 )")
                                                    .arg(QUILLA_VERSION_MAJOR).arg(QUILLA_VERSION_MINOR).arg(name)));
        }
    }

    // With frmMain, frmInfo and frmOptions open, closing all leaves only frmMain. Asking for an
    // option afterwards loads the settings window again, giving the default style 6.
    void menusAndCloseAll() {
        app::frmMD md(w->session);
        // Items that open a window are enabled; an item with nothing behind it is disabled.
        QVERIFY(md.action("mnuInfo")->isEnabled());
        QVERIFY(md.action("mnuAdmin")->isEnabled());
        QVERIFY(md.action("mnuInvVw")->isEnabled());
        QVERIFY(md.action("mnuSRView")->isEnabled());
        QVERIFY(md.action("mnuPurchRetView")->isEnabled());
        QVERIFY(md.action("mnuExpiry")->isEnabled());
        QCOMPARE(md.action("mnuExpiry")->text(), QString("Expiry Report"));
        QVERIFY(md.action("mnuPurchReports")->isEnabled());
        QCOMPARE(md.action("mnuPurchReports")->text(), QString("Purchase Reports"));
        QCOMPARE(md.action("mnuDefPrinter")->text(), QString("Change Default Prinetr"));
        QCOMPARE(md.action("mnuDefPrinter")->shortcut(), QKeySequence(Qt::Key_F6));
        QVERIFY(!md.action("mnuRules")->isEnabled());
        md.openChild("frmMain");
        md.openChild("frmInfo");
        md.options();
        QCOMPARE(md.area()->subWindowList().size(), 3);
        // CloseAllForms keeps frmMain and closes the other two.
        md.CloseAllForms();
        QCOMPARE(md.area()->subWindowList().size(), 1);
        QVERIFY(md.child("frmMain"));
        // The next reader of an option loads the settings window again.
        QCOMPARE(md.options().InvoiceStyle(), 6);
        auto* main = qobject_cast<app::frmMain*>(md.child("frmMain"));
        QVERIFY(main->button("Close")->isEnabled());
        QVERIFY(main->button("Invoice View")->isEnabled());
        QVERIFY(main->button("Invoice Return View")->isEnabled());
        QVERIFY(main->button("Purchase Return View")->isEnabled());
        QVERIFY(main->button("Balance Sheet")->isEnabled());
        QVERIFY(!main->button("Daily Sale")->isEnabled()); // a button without a window of its own
    }

    // The backup item writes one file into the backup folder under DataFolder and shows one
    // message ending with that file's name. About must name the licence and each library.
    void backupAndAboutFromTheMenus() {
        app::frmMD md(w->session);
        md.action("mnuBackup")->trigger();
        QCOMPARE(w->shown.size(), 1);
        QVERIFY2(w->shown.last().text.startsWith("The backup was written and reads back whole:"), qPrintable(w->shown.last().text));
        // Exactly one file means the backup went into this new data folder and nowhere else in it.
        const QStringList written = QDir(QDir(w->session.DataFolder).filePath("backup")).entryList(QDir::Files);
        QCOMPARE(written.size(), 1);
        QVERIFY(w->shown.last().text.endsWith(written.first()));
        md.action("mnuAbout")->trigger();
        const QString about = w->shown.last().text;
        for (const char* part : {"Quilla Closing", "MIT licence", "Qt ", "SQLite 3.", "PostgreSQL client library ", "libxlsxwriter "})
            QVERIFY2(about.contains(part), qPrintable(about));
    }

    // formatDate gives a three-letter month, a two-digit day, a comma and the year with no space
    // between them. The clock text is not empty.
    void headerBand() {
        platform::HeaderBand band("Main Section");
        QCOMPARE(band.caption(), QString("Main Section"));
        QCOMPARE(platform::HeaderBand::formatDate(QDate(2026, 3, 5)), QString("Mar 05,2026"));
        QVERIFY(!band.clockText().isEmpty());
    }
};

// A QApplication must exist before runDatabaseTest builds the windows.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestOptionsAndMain test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}
#include "test_options_and_main.moc"
