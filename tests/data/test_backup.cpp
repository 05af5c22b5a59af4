// Backups and restores on both servers: a backup reads back whole and a restore gives
// the same rows; a database that holds data is replaced only when asked; a damaged
// backup is refused before anything is touched, and a failed backup leaves no file.

#include "data/backup.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
        // The same moment twice does not overwrite the first backup.
        QVERIFY_THROWS_EXCEPTION(data::BackupError,
                                 data::BackupDatabase(t->target(), dir.filePath("nested/backups"),
                                                      QDateTime(QDate(2026, 12, 13), QTime(8, 5, 9))));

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
        data::RestoreDatabase(copy.target(), second.path, true);
        copy.reopen();
        QCOMPARE(invoices(copy.db()), invoices(db()));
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
        QVERIFY(QDir(dir.filePath("out")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
};

QUILLA_DB_TEST_MAIN(TestBackup)
#include "test_backup.moc"
