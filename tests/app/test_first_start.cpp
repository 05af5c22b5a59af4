// A workstation's first start: with no embedded database the user chooses the demo
// business (filled with progress shown) or an empty one (its administrator password set
// there and then); a cancel or a failure leaves no database; a second start of the
// desktop program hands over to the first.

#include "app/first_start.h"
#include "data/database.h"
#include "data/password_hash.h"
#include "support/test_database.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

using namespace quilla;
using app::Business;
using app::FirstStartOutcome;

class TestFirstStart : public QObject {
    Q_OBJECT

    static data::DatabaseTarget embedded(const QTemporaryDir& dir) {
        data::DatabaseTarget t;
        t.sqlitePath = dir.filePath("QuillaRetailer.db");
        return t;
    }

    struct Asked {
        int choices = 0, passwords = 0;
        QList<int> percents;
    };
    static app::FirstStartAnswers answering(Asked& asked, std::optional<Business> business,
                                            std::optional<QString> password = std::nullopt) {
        return {[&asked, business] {
                    ++asked.choices;
                    return business;
                },
                [&asked, password] {
                    ++asked.passwords;
                    return password;
                },
                [&asked](const QString&, int percent) { asked.percents << percent; }};
    }

    static data::DemoOptions small() {
        data::DemoOptions demo;
        demo.invoices = 20;
        return demo;
    }

private Q_SLOTS:
    void initTestCase() {
        if (test::onPostgres())
            QSKIP("the first start makes the embedded database; a server's is made by its administrator");
    }

    void theDemoBusinessIsFilledWithProgress() {
        QTemporaryDir dir;
        Asked asked;
        QCOMPARE(app::RunFirstStart(embedded(dir), answering(asked, Business::Demo), small()), FirstStartOutcome::Demo);
        QCOMPARE(asked.choices, 1);
        QCOMPARE(asked.passwords, 0); // the demo users have the demo password
        QVERIFY(asked.percents.size() > 2);
        QCOMPARE(asked.percents.last(), 100);
        auto db = data::Database::open(embedded(dir), data::Database::OpenMode::MustExist);
        QVERIFY(data::HoldsDocuments(*db));
        QCOMPARE(db->value("SELECT count(*) FROM usr").toInt(), 3);
        // Started again: the database is there, nothing is asked.
        QCOMPARE(app::RunFirstStart(embedded(dir), answering(asked, Business::Empty, "x")), FirstStartOutcome::NotFirst);
        QCOMPARE(asked.choices, 1);
    }

    void anEmptyBusinessTakesTheAdministratorPassword() {
        QTemporaryDir dir;
        Asked asked;
        QCOMPARE(app::RunFirstStart(embedded(dir), answering(asked, Business::Empty, " Kh4n-2026 ")),
                 FirstStartOutcome::Empty);
        QCOMPARE(asked.passwords, 1);
        QVERIFY(asked.percents.isEmpty());
        auto db = data::Database::open(embedded(dir), data::Database::OpenMode::MustExist);
        QVERIFY(!data::HoldsDocuments(*db));
        QCOMPARE(db->value("SELECT count(*) FROM usr").toInt(), 0); // no demo users, no demo password
        const QString stored = db->value("SELECT Valu2 FROM Info WHERE Nbr = 17").toString();
        QVERIFY(data::VerifyPassword("Kh4n-2026", stored));
        QVERIFY(!data::VerifyPassword("admin", stored));
        QVERIFY(!data::VerifyPassword("demo", stored));
    }

    void aCancelOrAFailureLeavesNoDatabase() {
        QTemporaryDir dir;
        Asked asked;
        QCOMPARE(app::RunFirstStart(embedded(dir), answering(asked, std::nullopt)), FirstStartOutcome::Cancelled);
        QCOMPARE(app::RunFirstStart(embedded(dir), answering(asked, Business::Empty)), FirstStartOutcome::Cancelled);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        // The fill fails half-way: the half-made database goes, so the next start asks again.
        app::FirstStartAnswers failing = answering(asked, Business::Demo);
        failing.progress = [](const QString&, int percent) {
            if (percent >= 50)
                throw std::runtime_error("the disk is full");
        };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, app::RunFirstStart(embedded(dir), failing, small()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        QVERIFY(app::IsFirstStart(embedded(dir)));
    }

    // The desktop program, asking its first question, is found by a second start, which
    // brings it forward and ends instead of opening a second login.
    void aSecondStartHandsOverToTheFirst() {
        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUILLA_SETTINGS_ROOT", dir.filePath("ws"));
        env.insert("QUILLA_DATA_ROOT", dir.filePath("data"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(qEnvironmentVariable("QUILLA_BIN"), QStringList{});
        QVERIFY(first.waitForStarted());
        QTest::qWait(2000); // at its question
        QCOMPARE(first.state(), QProcess::Running);
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(qEnvironmentVariable("QUILLA_BIN"), QStringList{});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        QVERIFY(!QFile::exists(QDir(dir.filePath("data")).filePath("QuillaRetailer.db"))); // nothing chosen yet
        first.kill();
        first.waitForFinished();
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestFirstStart test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}
#include "test_first_start.moc"
