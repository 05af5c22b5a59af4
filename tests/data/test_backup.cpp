// Backups and restores on both servers: a backup reads back whole and a restore gives
// the same rows; a database that holds data is replaced only when asked; a damaged
// backup is refused before anything is touched, and a failed backup leaves no file.

#include "data/backup.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/file.h>

using namespace quilla;
using quilla::test::exec;

namespace {

QList<QVariantList> invoices(const data::Database& db) {
    return test::ResultRows(db, "SELECT InvNo, Dat, CID, Net FROM InvM ORDER BY InvNo");
}

} // namespace

class TestBackup : public test::DatabaseTestCase {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        freshDatabase();
        exec(db(), "INSERT INTO InvM (InvNo, Dat, CID, Net) VALUES (1, ?, 7, 120.5), (2, ?, 8, 99)",
             {QDate(2026, 3, 5), QDate(2026, 3, 6)});
        exec(db(), "INSERT INTO Customer (CID, Name) VALUES (7, 'O''Brien ; -- Store')");
    }

    void backupAndRestoreGiveTheSameRows() {
        QTemporaryDir dir;
        const data::BackupFile b =
            data::BackupDatabase(t->target(), dir.filePath("nested/backups"), QDateTime(QDate(2026, 12, 13), QTime(8, 5, 9)));
        QVERIFY(b.path.endsWith(test::onPostgres() ? "-20261213-080509.dump" : "-20261213-080509.db"));
        QVERIFY(QFileInfo(b.path).size() == b.bytes && b.bytes > 0);
        QVERIFY(b.tables > 40);
        QCOMPARE(QDir(dir.filePath("nested/backups")).entryList(QDir::Files), QStringList{QFileInfo(b.path).fileName()});
        // The same moment twice (a nightly job and a hand-made backup) keeps both.
        const data::BackupFile again =
            data::BackupDatabase(t->target(), dir.filePath("nested/backups"), QDateTime(QDate(2026, 12, 13), QTime(8, 5, 9)));
        QVERIFY2(again.path.endsWith(test::onPostgres() ? "-20261213-080509-2.dump" : "-20261213-080509-2.db"),
                 qPrintable(again.path));
        QCOMPARE(QDir(dir.filePath("nested/backups")).entryList(QDir::Files).size(), 2);

        test::TestDatabase copy(false);
        copy.close();
        data::RestoreDatabase(copy.target(), b.path, false);
        copy.reopen();
        QCOMPARE(invoices(copy.db()), invoices(db()));
        QCOMPARE(copy.db().value("SELECT Name FROM Customer WHERE CID = 7").toString(), QString("O'Brien ; -- Store"));

        // Now it holds data: replaced only with --force, and then exactly.
        exec(db(), "DELETE FROM InvM WHERE InvNo = 2");
        const data::BackupFile second =
            data::BackupDatabase(t->target(), dir.path(), QDateTime(QDate(2026, 12, 13), QTime(9, 0, 0)));
        copy.close();
        try {
            data::RestoreDatabase(copy.target(), second.path, false);
            QFAIL("a database holding data was replaced without being asked");
        } catch (const data::BackupError& e) {
            QVERIFY2(e.message().contains("already holds data"), qPrintable(e.message()));
        }
        const QString safety = data::RestoreDatabase(copy.target(), second.path, true, dir.filePath("safety"));
        copy.reopen();
        QCOMPARE(invoices(copy.db()), invoices(db()));
        // What the restore replaced (both invoices) is kept, and is itself a good backup.
        QVERIFY2(safety.startsWith(dir.filePath("safety/")) && safety.contains("-before-restore"), qPrintable(safety));
        QVERIFY(data::VerifyBackup(t->target().kind, safety) > 40);
        test::TestDatabase earlier(false);
        earlier.close();
        QCOMPARE(data::RestoreDatabase(earlier.target(), safety, false), QString());
        earlier.reopen();
        QCOMPARE(earlier.db().value("SELECT count(*) FROM InvM").toInt(), 2);
    }

    // Only a backup of this program is restored: another program's database, or one of a
    // newer schema, is refused before anything is touched.
    void foreignBackupsAreRefused() {
        QTemporaryDir dir;
        test::TestDatabase foreign(false);
        exec(foreign.db(), "CREATE TABLE foo (x INTEGER)");
        exec(foreign.db(), "INSERT INTO foo VALUES (1)");
        foreign.close();
        QString archive = dir.filePath("foreign.bak");
        if (test::onPostgres()) {
            const data::DatabaseTarget& f = foreign.target();
            QProcess dump;
            dump.start("pg_dump", {"--format=custom", "--host", f.host, "--port", QString::number(f.port), "--username",
                                   f.user, "--file", archive, f.catalog});
            QVERIFY(dump.waitForFinished(60000) && dump.exitCode() == 0);
        } else {
            archive = foreign.target().sqlitePath;
        }
        const data::BackupFile ours = data::BackupDatabase(t->target(), dir.path(), QDateTime::currentDateTime());
        QList<QPair<QString, QString>> cases = {{archive, "not a backup of Quilla Closing (it has no table"}};
        if (!test::onPostgres()) { // and one of ours, from a newer program
            const QString newer = dir.filePath("newer.db");
            QVERIFY(QFile::copy(ours.path, newer));
            QCOMPARE(test::OtherSqliteProcess(newer, "UPDATE SchemaVersion SET Version = 99;"), QString());
            cases.append({newer, "newer Quilla Closing (schema version 99"});
        }

        test::TestDatabase target;
        exec(target.db(), "INSERT INTO InvM (InvNo, Dat) VALUES (5, ?)", {QDate(2026, 1, 1)});
        target.close();
        for (const auto& [file, why] : cases) {
            try {
                data::RestoreDatabase(target.target(), file, true);
                QFAIL(qPrintable("restored " + file));
            } catch (const data::BackupError& e) {
                QVERIFY2(e.message().contains(why), qPrintable(e.message()));
            }
        }
        target.reopen();
        QCOMPARE(target.db().value("SELECT count(*) FROM InvM").toInt(), 1);
        QVERIFY(data::VerifyBackup(t->target().kind, ours.path) > 40);
    }

    // The embedded copy is of one snapshot: a writer elsewhere does not make it start over
    // (it would never end while others save), and it does not wait for the writer.
    void aBackupEndsWhileAnotherProcessWrites() {
        if (test::onPostgres())
            QSKIP("pg_dump reads one snapshot by itself");
        // Enough pages for many steps.
        exec(db(), "CREATE TABLE filler (x TEXT)");
        db().transaction([&] {
            for (int i = 0; i < 4000; ++i)
                exec(db(), "INSERT INTO filler VALUES (?)", {QString(2000, QChar('a' + i % 26))});
        });
        QProcess writer;
        QByteArray script = ".timeout 60000\nPRAGMA synchronous = NORMAL;\n";
        for (int i = 0; i < 6000; ++i)
            script += "INSERT INTO InvM (InvNo, Dat) VALUES (" + QByteArray::number(100 + i) + ", '2026-02-01');\n";
        writer.start("sqlite3", {t->target().sqlitePath});
        QVERIFY(writer.waitForStarted());
        writer.write(script);
        writer.closeWriteChannel();
        QVERIFY(QTest::qWaitFor([&] { return db().value("SELECT count(*) FROM InvM").toInt() > 50; }, 10000));

        QTemporaryDir dir;
        qint64 highest = 0, steps = 0;
        bool wentBack = false;
        const data::BackupFile b = data::BackupDatabase(t->target(), dir.path(), QDateTime::currentDateTime(),
                                                        [&](qint64 done, qint64 total) {
                                                            // A copy that starts over copies its first pages again.
                                                            wentBack |= done <= highest || total <= 0;
                                                            highest = done;
                                                            ++steps;
                                                            QThread::msleep(20); // let the writer commit between steps
                                                            return true;
                                                        });
        const bool writerStillWriting = writer.state() == QProcess::Running;
        writer.waitForFinished(120000);
        QVERIFY2(!wentBack, "the copy started over");
        QVERIFY(steps > 5);
        QVERIFY2(writerStillWriting, "the writer ended before the backup: nothing was shown");
        QVERIFY(data::VerifyBackup(data::ServerKind::SQLite, b.path) > 40);
    }

    // A stopped backup leaves nothing; a killed one's leftovers go with the next backup,
    // while a backup still under way (its file locked) keeps its file.
    void stoppedAndKilledBackupsLeaveNothing() {
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(data::BackupError,
                                 data::BackupDatabase(t->target(), dir.path(), QDateTime::currentDateTime(),
                                                      [](qint64, qint64) { return false; }));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

        auto touch = [&](const QString& name) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("half a backup");
        };
        touch(".quilla-shop-20261101-230000.db.Ab12Cd.part");
        touch(".quilla-shop-20261101-230000.db.Ab12Cd.part-journal");
        touch(".quilla-shop-20261102-230000.db.Zz99Yy.part-journal"); // its backup is gone
        touch(".quilla-shop-20261213-101010.db.Live01.part");
        QFile live(dir.filePath(".quilla-shop-20261213-101010.db.Live01.part"));
        QVERIFY(live.open(QIODevice::ReadOnly));
        QCOMPARE(::flock(live.handle(), LOCK_EX | LOCK_NB), 0);
        const data::BackupFile b = data::BackupDatabase(t->target(), dir.path(), QDateTime::currentDateTime());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{".quilla-shop-20261213-101010.db.Live01.part", QFileInfo(b.path).fileName()}));
    }

    // A restore that cannot get the database alone (a session idle in a transaction)
    // gives up after its lock time-out, names who holds it, and changes nothing.
    void aRestoreBehindAnotherSessionGivesUpAndSaysWho() {
        if (!test::onPostgres())
            QSKIP("SQLite's restore waits for the writer's lock like any writer");
        QTemporaryDir dir;
        const data::BackupFile b = data::BackupDatabase(t->target(), dir.path(), QDateTime::currentDateTime());
        auto holder = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        holder->run("BEGIN");
        QCOMPARE(holder->value("SELECT count(*) FROM InvM").toInt(), 2);
        qputenv("QUILLA_RESTORE_LOCK_TIMEOUT_MS", "1500");
        try {
            data::RestoreDatabase(t->target(), b.path, true, dir.filePath("safety"));
            QFAIL("restored under another session's lock");
        } catch (const data::BackupError& e) {
            QVERIFY2(e.message().contains("in use by quilla-closing") && e.message().contains("idle in transaction"),
                     qPrintable(e.message()));
        }
        qunsetenv("QUILLA_RESTORE_LOCK_TIMEOUT_MS");
        QCOMPARE(holder->value("SELECT count(*) FROM InvM").toInt(), 2);
        holder->run("COMMIT");
        exec(db(), "INSERT INTO InvM (InvNo, Dat) VALUES (3, ?)", {QDate(2026, 3, 7)});
        QCOMPARE(db().value("SELECT count(*) FROM InvM").toInt(), 3);
    }

    void aDamagedBackupIsRefusedAndTouchesNothing() {
        QTemporaryDir dir;
        const data::BackupFile b = data::BackupDatabase(t->target(), dir.path(), QDateTime::currentDateTime());
        QFile f(b.path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.resize(f.size() / 3);
        f.seek(40);
        f.write(QByteArray(4096, 'x'));
        f.close();
        QVERIFY_THROWS_EXCEPTION(data::BackupError, data::VerifyBackup(t->target().kind, b.path));
        test::TestDatabase other;
        exec(other.db(), "INSERT INTO InvM (InvNo, Dat) VALUES (5, ?)", {QDate(2026, 1, 1)});
        other.close();
        QVERIFY_THROWS_EXCEPTION(data::BackupError, data::RestoreDatabase(other.target(), b.path, true));
        other.reopen();
        QCOMPARE(other.db().value("SELECT count(*) FROM InvM").toInt(), 1);
        QVERIFY_THROWS_EXCEPTION(data::BackupError, data::VerifyBackup(t->target().kind, dir.filePath("missing.db")));
    }

    void aBackupThatCannotBeWrittenLeavesNoFile() {
        QTemporaryDir dir;
        // A folder that cannot be made: its parent is a file.
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY_THROWS_EXCEPTION(data::BackupError,
                                 data::BackupDatabase(t->target(), dir.filePath("file/backups"), QDateTime::currentDateTime()));
        // A database that is not there.
        data::DatabaseTarget missing = t->target();
        missing.sqlitePath = dir.filePath("nothing.db");
        missing.catalog = "quilla_no_such_catalog";
        QVERIFY_THROWS_EXCEPTION(data::BackupError, data::BackupDatabase(missing, dir.filePath("out"), QDateTime::currentDateTime()));
        QVERIFY(!QFileInfo::exists(dir.filePath("out")));
    }
};

QUILLA_DB_TEST_MAIN(TestBackup)
#include "test_backup.moc"
