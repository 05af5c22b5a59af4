// Logging in: the user check, rights, the files written back, what a new database is
// given, and the window's answers.

#include "app/frm_login.h"
#include "app/frm_main.h"
#include "app/frm_md.h"
#include "app/login.h"
#include "app_fixture.h"
#include "data/lookups.h"
#include "data/settings_files/settings_file.h"

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTcpServer>

using namespace quilla;
using quilla::test::exec;

// Each slot runs against a database rebuilt by init. Slots that call app::Login build a
// Workstation and leave the connecting to it. Slots that need direct SQL call t->reopen() first.
class TestLogin : public test::DatabaseTestCase {
    Q_OBJECT

private Q_SLOTS:
    // Gives user 1 rights rows for sections 1 to 8 and user 2 none. Info gets a business name, a
    // blank row, an address and a NULL row. The one stock item has a null Retail.
    void init() {
        freshDatabase();
        test::addUser(db(), 1, "Nadia", "pa55 word", {1, 2, 3, 4, 5, 6, 7, 8});
        test::addUser(db(), 2, "Bare", "x", {});
        exec(db(), "INSERT INTO Info (Nbr, Valu) VALUES (1, 'Al-Noor Medicine'), (2, '  '), (3, 'Tower Road'), (4, NULL)");
        exec(db(), "INSERT INTO Stock (SNO, Code, TP, Retail) VALUES (1, 'A', 50, NULL)");
        // Because the fixture's connection is closed, any later direct SQL in a slot must reopen
        // it, as the hash and rights tests do.
        t->close(); // the login opens its own connection
    }

    // A name padded with blanks still logs in. The session then holds the stored name and id, full
    // rights from the eight rows, and Info row 1 as the business name.
    void succeeds() {
        test::Workstation w(*t);
        platform::Session& s = w.session;
        const app::LoginResult r = app::Login(s, w.entry(*t, "  Nadia ", "pa55 word"));
        QCOMPARE(int(r.outcome), int(app::LoginOutcome::LoggedIn));
        QCOMPARE(s.CurrentUser, QString("Nadia"));
        QCOMPARE(s.CurrentUserId, 1);
        for (const platform::SectionRights& sect : s.Rights)
            QVERIFY(sect.Save && sect.Delete && sect.Report && sect.Edit);
        QCOMPARE(s.BusinessName, QString("Al-Noor Medicine"));
        // Both lines read "." with the blank and NULL Info values seeded here.
        QCOMPARE(s.AddressLine1, QString("."));
        QCOMPARE(s.ContactLine, QString("."));
        const data::Database& d = s.db();
        // Item A's null Retail reads 50 after login, the same as its TP, and Info row 18 now
        // exists once. The login's preparation of the database fills both in.
        QCOMPARE(data::ScalarLookup(d, "Stock", "Retail", "Code = 'A'").toDouble(), 50.0);
        QCOMPARE(data::CountRows(d, "Info", "Nbr = 18"), 1);
        // A new database gets the workstation's administrator password, as a hash.
        QVERIFY(data::IsPasswordHash(data::ScalarLookup(d, "Info", "Valu2", "Nbr = 17").toString()));
        // The check accepts the password with blanks around it.
        QVERIFY(app::CheckAdministratorPassword(s, " admin "));
        // The entries go back to the files for the next start.
        const data::LocalSettings settings = s.settings();
        // The last user goes back exactly as typed, blanks included, although the session holds
        // "Nadia". The toggle is "Client" because nothing clicked it.
        QCOMPARE(settings.lastUser(), QString("  Nadia "));
        QCOMPARE(settings.connectionToggle(), QString("Client"));
        QVERIFY(data::settings_file::exists(settings.path("VSS/CRNCY.sys")));
    }

    // The name matches whatever the case of its letters; the session carries it as the
    // users window keeps it. The password's case still counts.
    void theNameMatchesWithoutRegardToCase() {
        // All three spellings, one with a leading blank, give id 1 and the stored spelling
        // "Nadia".
        for (const char* typed : {"nadia", "NADIA", " nAdIa"}) {
            test::Workstation w(*t);
            const app::LoginResult r = app::Login(w.session, w.entry(*t, typed, "pa55 word"));
            QVERIFY2(r.outcome == app::LoginOutcome::LoggedIn, typed);
            QCOMPARE(w.session.CurrentUser, QString("Nadia"));
            QCOMPARE(w.session.CurrentUserId, 1);
        }
        test::Workstation w(*t);
        // The right name in lower case with the password in upper case gives WrongUser. Only the
        // name is compared without regard to case.
        QCOMPARE(int(app::Login(w.session, w.entry(*t, "nadia", "PA55 WORD")).outcome), int(app::LoginOutcome::WrongUser));
    }

    // The rows are a wrong password and the right one with a trailing blank, which shows the
    // password is not trimmed as the name is. Then come an unknown name and quote-laden text in
    // both boxes, which must not log in.
    void failsWithTheMessage_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong password") << "Nadia" << "password";
        QTest::newRow("password with a trailing blank") << "Nadia" << "pa55 word ";
        QTest::newRow("unknown user") << "Nobody" << "pa55 word";
        QTest::newRow("sql in the name") << "' OR '1'='1" << "' OR '1'='1";
    }
    // Each of the four refusals gives the same message and title, whichever part was wrong, and
    // leaves CurrentUser empty.
    void failsWithTheMessage() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        test::Workstation w(*t);
        const app::LoginResult r = app::Login(w.session, w.entry(*t, user, password));
        QCOMPARE(int(r.outcome), int(app::LoginOutcome::WrongUser));
        QCOMPARE(r.message, QString("User name or Password is incorrect. Can not login."));
        QCOMPARE(r.title, QString("Login"));
        QVERIFY(w.session.CurrentUser.isEmpty());
    }

    // The one login at the real cost: the other tests lower it (test-only setting).
    void plainTextPasswordIsReplacedByItsHash() {
        // Keeps the lowering variable's value and removes it, so this login hashes at full cost.
        // The guard restores it on exit only if it had a value.
        const QByteArray lowered = qgetenv("QUILLA_TEST_PASSWORD_ITERATIONS");
        qunsetenv("QUILLA_TEST_PASSWORD_ITERATIONS");
        auto restore = qScopeGuard([&] {
            if (!lowered.isEmpty())
                qputenv("QUILLA_TEST_PASSWORD_ITERATIONS", lowered);
        });
        // Reopens the fixture's connection to plant a user whose PW column holds plain text. It
        // then closes the connection so the login opens its own.
        t->reopen();
        exec(db(), "INSERT INTO usr (UID, Name, PW) VALUES (3, 'Old', 'secret')");
        t->close();
        test::Workstation w(*t);
        QCOMPARE(int(app::Login(w.session, w.entry(*t, "Old", "secret")).outcome), int(app::LoginOutcome::LoggedIn));
        const QString stored = data::ScalarLookup(w.session.db(), "usr", "PW", "UID = 3").toString();
        QVERIFY(data::IsPasswordHash(stored));
        QVERIFY(data::VerifyPassword("secret", stored));
        // The field between the first and second '$' of the stored hash must read 120000 while the
        // variable is unset.
        QCOMPARE(stored.section('$', 1, 1), QString("120000"));
        // A second login with the same password must now succeed against the stored hash.
        QCOMPARE(int(app::Login(w.session, w.entry(*t, "Old", "secret")).outcome), int(app::LoginOutcome::LoggedIn));
    }

    // User 2 has no UsrRight rows, so after login each section's four flags stay false.
    void userWithoutRightsRowsHasNone() {
        test::Workstation w(*t);
        QCOMPARE(int(app::Login(w.session, w.entry(*t, "Bare", "x")).outcome), int(app::LoginOutcome::LoggedIn));
        for (const platform::SectionRights& sect : w.session.Rights)
            QVERIFY(!sect.Save && !sect.Delete && !sect.Report && !sect.Edit);
    }

    void rightsRowsFillSectionsInTurn() {
        t->reopen();
        // Rows for sections 2 and 5 only: they fill the first two sections, in order.
        exec(db(), "INSERT INTO UsrRight (UID, Sect, Edt, Dlt, Rpt, SV) VALUES (2, 5, 0, 0, 1, 0), (2, 2, 1, 0, 0, 1)");
        const platform::RightsTable r = platform::UserRights(db(), 2);
        // r[0] matches the Sect 2 row (Edt 1, SV 1, Rpt 0) and r[1] the Sect 5 row (Rpt 1). The
        // rows are placed by order of Sect, not by section number.
        QVERIFY(r[0].Save && r[0].Edit && !r[0].Report);
        QVERIFY(r[1].Report && !r[1].Save);
        // r[4], where section 5 would go by number, stays off.
        QVERIFY(!r[4].Report);
    }

    // On PostgreSQL the server address is a local port that was just listened on and closed. On
    // the file backend a missing catalog is named instead. Either way the login gives NotConnected
    // and leaves the session unconnected.
    void unreachableDataServer() {
        test::Workstation w(*t);
        app::LoginEntry e = w.entry(*t, "Nadia", "pa55 word");
        if (test::onPostgres()) {
            QTcpServer probe;
            // Listening with no port given lets the system pick a free one. Closing it right after
            // leaves an address that refuses connections.
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            e.server = QString("127.0.0.1:%1").arg(probe.serverPort());
            probe.close();
        } else {
            e.catalog = "NoSuchCatalog"; // no such file: nothing is created
        }
        const app::LoginResult r = app::Login(w.session, e);
        QCOMPARE(int(r.outcome), int(app::LoginOutcome::NotConnected));
        QCOMPARE(r.message, QString("Data Server is not connected."));
        QCOMPARE(r.title, QString("Connection"));
        QVERIFY(!w.session.connected());
    }

    // Drives frmLogin inside frmMD. A wrong password shows the refusal and keeps the window.
    // Label4 flips between the two modes. The right password opens frmMain, enables the first
    // menu, starts the remote print timer, and loads frmOptions hidden.
    void theWindow() {
        test::Workstation w(*t);
        app::frmMD md(w.session);
        md.showLogin();
        auto* login = qobject_cast<app::frmLogin*>(md.child("frmLogin"));
        QVERIFY(login);
        QVERIFY(!md.menuBar()->actions().first()->menu()->isEnabled()); // "&Main" off before login
        const app::LoginEntry e = w.entry(*t, "Nadia", "pa55 word");
        login->Text1->setText(e.server);
        login->Text4->setText(e.catalog);
        login->Text2->setText("Nadia");
        login->Text3->setText("wrong");
        // Return in the password box submits the entry, as a button would.
        QTest::keyClick(login->Text3, Qt::Key_Return);
        QCOMPARE(w.lastText(), QString("User name or Password is incorrect. Can not login."));
        QVERIFY(md.child("frmLogin"));

        // The toggle is the barely visible label: one click gives "Server", another "Client".
        QTest::mouseClick(login->Label4, Qt::LeftButton);
        QCOMPARE(login->Label4->text(), QString("Server"));
        QTest::mouseClick(login->Label4, Qt::LeftButton);
        QCOMPARE(login->Label4->text(), QString("Client"));

        login->Text3->setText("pa55 word");
        QTest::keyClick(login->Text3, Qt::Key_Return);
        QVERIFY(md.child("frmMain"));
        QVERIFY(md.menuBar()->actions().first()->menu()->isEnabled());
        QVERIFY(md.action("mnuMain")->isVisible());
        QVERIFY(md.remotePrintTimer()->isActive());
        QVERIFY(md.child("frmOptions")); // loaded, hidden
        QVERIFY(!md.child("frmOptions")->isVisible());
        // The login window is gone only once pending events have run, so they are processed before
        // its absence is checked.
        QCoreApplication::processEvents();
        QVERIFY(!md.child("frmLogin"));
    }
};

// Widgets are built by the tests, so a QApplication must exist before runDatabaseTest runs the
// slots.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestLogin test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}
#include "test_login.moc"
