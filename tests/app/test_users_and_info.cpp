// Users and rights, the administrator password, and the business information.

#include "app/admin_logic.h"
#include "app/business_info.h"
#include "app/frm_admin.h"
#include "app/frm_md.h"
#include "app/pictures.h"
#include "app_fixture.h"
#include "data/lookups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace quilla;
using quilla::test::exec;

// Each slot works on the database that test::DatabaseTestCase provides through db() and t. Slots
// that log in or open windows first build a test::Workstation on t, then close t before the
// session connects to the same target.
class TestUsersAndInfo : public test::DatabaseTestCase {
    Q_OBJECT

private Q_SLOTS:

    // SaveUser treats an empty id string as a new user. The checks are that the first id is 1,
    // that eight UsrRight rows are created with SV, Dlt, Rpt and Edt summing to zero, that Details
    // gets a fixed value when none is given, and that the password is stored as a hash rather than
    // as typed.
    void savingUsers() {
        // A new user gets eight rights rows, all off.
        const app::UserSaveResult added = app::SaveUser(db(), "", "Kashif", "", "k1");
        QVERIFY(added.saved);
        QCOMPARE(added.uid, 1);
        QCOMPARE(data::CountRows(db(), "UsrRight", "UID = ?", {1}), 8);
        QCOMPARE(data::CountRows(db(), "UsrRight", "UID = ? AND (SV + Dlt + Rpt + Edt) > 0", {1}), 0);
        QCOMPARE(data::ScalarLookup(db(), "usr", "Details", "UID = 1").toString(), QString("ABC"));
        const QString hash = data::ScalarLookup(db(), "usr", "PW", "UID = 1").toString();
        QVERIFY(data::VerifyPassword("k1", hash));

        // Saving it again leaves its rights, and an empty password box keeps the password.
        exec(db(), "UPDATE UsrRight SET Rpt = 1 WHERE UID = 1 AND Sect = 3");
        // Setting Rpt on section 3 beforehand shows that saving again by id "1" neither recreates
        // nor resets the rights rows. It also shows that an empty password keeps the earlier hash
        // while the name is updated.
        QVERIFY(app::SaveUser(db(), "1", "Kashif Baig", "Counter", "").saved);
        QCOMPARE(data::CountRows(db(), "UsrRight", "UID = 1"), 8);
        QCOMPARE(data::CountRows(db(), "UsrRight", "UID = 1 AND Rpt = 1"), 1);
        QCOMPARE(data::ScalarLookup(db(), "usr", "PW", "UID = 1").toString(), hash);
        QCOMPARE(data::ScalarLookup(db(), "usr", "Name", "UID = 1").toString(), QString("Kashif Baig"));

        // A name made of spaces counts as empty, so nothing is saved and the result carries the
        // message and title for the prompt.
        const app::UserSaveResult unnamed = app::SaveUser(db(), "", "  ", "x", "y");
        QVERIFY(!unnamed.saved);
        QCOMPARE(unnamed.message, QString("Enter User Name Please"));
        QCOMPARE(unnamed.title, QString("Name"));
    }

    // User 4 starts with rights rows for sections 1 and 2 alone, and SaveUserRights must bring the
    // count to eight. The braced booleans read back as Save, Delete, Report, Edit, so {true,
    // false, true, false} means Save and Report.
    void savingRightsAddsMissingSections() {
        exec(db(), "INSERT INTO usr (UID, Name, PW) VALUES (4, 'Sana', 'x')");
        exec(db(), "INSERT INTO UsrRight (UID, Sect, Edt, Dlt, Rpt, SV) VALUES (4, 1, 0, 0, 0, 0), (4, 2, 0, 0, 0, 0)");
        platform::RightsTable r{};
        r[6] = {true, false, true, false}; // Bank: save and reports
        app::SaveUserRights(db(), 4, r);
        QCOMPARE(data::CountRows(db(), "UsrRight", "UID = 4"), 8);
        const platform::RightsTable back = platform::UserRights(db(), 4);
        QVERIFY(back[6].Save && back[6].Report && !back[6].Delete && !back[6].Edit);
        // Index 0 was never set, and r{} leaves every entry it was not given as false.
        QVERIFY(!back[0].Save);
    }

    // As in savingUsers, the first user saved gets UID 1, so rights are written for UID 1. After
    // the workstation logs in, every field of the eight session rights must equal r, including the
    // entries left false.
    void theNextLoginGetsExactlyThoseRights() {
        test::Workstation w(*t);
        QVERIFY(app::SaveUser(db(), "", "Farhan", "Accounts", "f4rh@n").saved);
        platform::RightsTable r{};
        r[4] = {true, true, true, false};
        r[1] = {false, false, true, false};
        app::SaveUserRights(db(), 1, r);
        t->close();
        QCOMPARE(int(app::Login(w.session, w.entry(*t, "Farhan", "f4rh@n")).outcome), int(app::LoginOutcome::LoggedIn));
        for (size_t s = 0; s < 8; ++s) {
            QCOMPARE(w.session.Rights[s].Save, r[s].Save);
            QCOMPARE(w.session.Rights[s].Delete, r[s].Delete);
            QCOMPARE(w.session.Rights[s].Report, r[s].Report);
            QCOMPARE(w.session.Rights[s].Edit, r[s].Edit);
        }
    }

    // The check trims spaces at both ends but keeps case, so "Admin" is refused.
    void administratorPassword() {
        test::Workstation w(*t);
        t->close();
        w.session.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        // Trimmed on both sides; wrong ones refused.
        QVERIFY(app::CheckAdministratorPassword(w.session, "admin"));
        QVERIFY(app::CheckAdministratorPassword(w.session, "  admin  "));
        QVERIFY(!app::CheckAdministratorPassword(w.session, "Admin"));

        // The three calls show the order of checks: the old password first, then that the new
        // password equals its confirmation with case counted. Only the third call changes
        // anything, and after it the old password no longer opens.
        app::AdminPasswordChange c = app::ChangeAdministratorPassword(w.session, "nope", "n3w", "n3w");
        QCOMPARE(c.message, QString("Administrator Password in incorrect. Re-try please."));
        c = app::ChangeAdministratorPassword(w.session, "admin", "n3w", "n3W");
        QCOMPARE(c.message, QString("Confirm password does not match. Retry it please"));
        c = app::ChangeAdministratorPassword(w.session, "admin", "n3w", "n3w");
        QVERIFY(c.changed);
        QCOMPARE(c.message, QString("Login Changed"));
        QVERIFY(!app::CheckAdministratorPassword(w.session, "admin"));
        QVERIFY(app::CheckAdministratorPassword(w.session, "n3w"));

        // A value coded the old way (Base64 of UTF-16) still opens once, then is a hash.
        w.session.db().run("UPDATE Info SET Valu2 = ? WHERE Nbr = 17", {app::EncodeBase64("olden")});
        // Valu2 of Info row 17 now holds the older encoding. The first successful check must
        // accept it and rewrite the row as a password hash, which IsPasswordHash confirms.
        QVERIFY(app::CheckAdministratorPassword(w.session, "olden"));
        QVERIFY(data::IsPasswordHash(data::ScalarLookup(w.session.db(), "Info", "Valu2", "Nbr = 17").toString()));
        // The round trip and the fixed expected text for "ab" pin EncodeBase64 to the same layout
        // as the stored older values.
        QCOMPARE(app::DecodeBase64(app::EncodeBase64("Qu1lla")), QString("Qu1lla"));
        QCOMPARE(app::EncodeBase64("ab"), QString("YQBiAA=="));
    }

    // frmAdmin keeps its tabs hidden until the administrator password is given. A wrong one sent
    // with Return leaves CurrentUser as it was; the right one sent with Command1 shows the tabs
    // and sets CurrentUser to "Administrator".
    void theAdminWindow() {
        test::Workstation w(*t);
        t->close();
        w.session.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        app::frmMD md(w.session);
        md.show();
        auto* admin = qobject_cast<app::frmAdmin*>(md.openChild("frmAdmin"));
        QVERIFY(admin);
        QVERIFY(admin->Tabs->isHidden());
        QCOMPARE(admin->Text2->text(), QString("1"));
        w.session.CurrentUser = "Waqar";
        admin->Text1->setText("wrong");
        QTest::keyClick(admin->Text1, Qt::Key_Return);
        QCOMPARE(w.lastText(), QString("Password Invalid. Can not login"));
        QCOMPARE(w.session.CurrentUser, QString("Waqar"));
        admin->Text1->setText("admin");
        QTest::mouseClick(admin->Command1, Qt::LeftButton);
        QVERIFY(!admin->Tabs->isHidden());
        QCOMPARE(w.session.CurrentUser, QString("Administrator")); // what is done here is the administrator's

        // The hint keeps its words but shows no password.
        QTest::mouseDClick(admin->Label21, Qt::LeftButton);
        // Double-clicking Label21 shows the hint, whose text must not include the literal
        // password.
        QVERIFY(w.lastText().startsWith("This is admin section"));
        QVERIFY(!w.lastText().contains("admin123"));

        // Command3 saves the typed name and password as a user, which becomes UID 1, as its eight
        // rights rows show.
        admin->Text3->setText("Waqar");
        admin->Text6->setText("w");
        QTest::mouseClick(admin->Command3, Qt::LeftButton);
        QCOMPARE(data::CountRows(w.session.db(), "UsrRight", "UID = 1"), 8);

        // Tab index 2 holds the rights editor. Its combo lists users as id and name, Label7 shows
        // the chosen id, Check19 and Check21 set Save and Report for rights index 6, and Command8
        // writes them.
        admin->Tabs->setCurrentIndex(2);
        QCOMPARE(admin->Combo1->currentText(), QString("1      Waqar"));
        QCOMPARE(admin->Label7->text(), QString("1"));
        admin->findChild<QCheckBox*>("Check19")->setChecked(true); // Bank: Save
        admin->findChild<QCheckBox*>("Check21")->setChecked(true); // Bank: Reports
        QTest::mouseClick(admin->Command8, Qt::LeftButton);
        QCOMPARE(w.lastText(), QString("Record saved"));
        const platform::RightsTable r = platform::UserRights(w.session.db(), 1);
        QVERIFY(r[6].Save && r[6].Report && !r[6].Delete);
    }

    void businessInformation() {
        exec(db(), "INSERT INTO Info (Nbr, Valu) VALUES (1, 'Old'), (2, 'a'), (3, 'b'), (4, 'c'), (5, 'd')");
        // The braced fields read back as owner, business, address, then address2 and contact, then
        // two warranties. The empty address2 and contact return as " " and "000", and apostrophes
        // survive both saves.
        app::BusinessInfo info{"Kamran", "Al-Noor's Pharmacy", "Shop 14", "", "", "It's warranted", "Two"};
        const app::InfoSaveResult saved = app::SaveCompanyInfo(db(), info);
        QVERIFY(saved.saved);
        QCOMPARE(saved.message, QString("Saved"));
        app::SaveWarranties(db(), info);
        const app::BusinessInfo back = app::LoadBusinessInfo(db());
        QCOMPARE(back.business, QString("Al-Noor's Pharmacy")); // quotes kept as typed
        QCOMPARE(back.address2, QString(" "));
        QCOMPARE(back.contact, QString("000"));
        QCOMPARE(back.owner, QString("Kamran"));
        QCOMPARE(back.warranty1, QString("It's warranted"));

        struct Missing {
            app::BusinessInfo info;
            const char* message;
            const char* title;
        };
        // Each case leaves one required field empty or blank (owner, business name or address) and
        // expects that field's own message and title.
        const Missing cases[] = {
            {{"", "B", "A", "", "", "", ""}, "Enter owner Name. Please", "Onwer Name"},
            {{"O", " ", "A", "", "", "", ""}, "Enter company Name. Please", "Company Name"},
            {{"O", "B", "", "", "", "", ""}, "Enter address. Please", "Address"},
        };
        for (Missing m : cases) {
            const app::InfoSaveResult r = app::SaveCompanyInfo(db(), m.info);
            QVERIFY(!r.saved);
            QCOMPARE(r.message, QString(m.message));
            QCOMPARE(r.title, QString(m.title));
        }
        // None of the refused saves changed the stored business name.
        QCOMPARE(app::LoadBusinessInfo(db()).business, QString("Al-Noor's Pharmacy"));
    }

    // A 25000-byte picture filled with a repeating pattern checks that FileLength holds the byte
    // count. It also checks that the same bytes come back from the database and from the
    // QuillaMono.jpg file that MirrorPictures writes.
    void pictures() {
        exec(db(), "INSERT INTO Info (Nbr, Des) VALUES (18, 'Signature Address')");
        QByteArray bytes(25000, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        app::StorePicture(db(), 24, bytes);
        QCOMPARE(data::ScalarLookup(db(), "Info", "FileLength", "Nbr = 24").toInt(), 25000);
        QCOMPARE(app::LoadPicture(db(), 24), bytes);
        QTemporaryDir mono;
        app::MirrorPictures(db(), mono.path());
        QFile file(mono.filePath("QuillaMono.jpg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }
};

// QApplication must exist before runDatabaseTest, because the admin and main windows are widgets.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestUsersAndInfo test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}
#include "test_users_and_info.moc"
