// Opening MainConnection: addresses, unreachable servers, and files that are not ours,
// which are refused and left exactly as they were.

#include "support/test_database.h"

#include "data/sqlite_file_locks.h"
#include "data/file_output.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QTcpServer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

using namespace quilla;

namespace {

QByteArray fingerprint(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) +
           QByteArray::number(QFileInfo(path).lastModified().toMSecsSinceEpoch());
}

QString openError(const data::DatabaseTarget& target, data::Database::OpenMode mode) {
    try {
        data::Database::open(target, mode);
    } catch (const data::DatabaseError& e) {
        return e.message();
    }
    return QString();
}

data::DatabaseTarget sqliteAt(const QString& path) {
    data::DatabaseTarget t;
    t.kind = data::ServerKind::SQLite;
    t.sqlitePath = path;
    return t;
}

using test::OtherSqliteProcess;
auto& otherProcess = OtherSqliteProcess;

// Files of this process that were unlinked while it still holds them open.
QStringList deletedOpenFiles(const QString& prefix) {
    QStringList found;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files)) {
        const QString link = QFile::symLinkTarget(fds.filePath(fd));
        if (link.startsWith(prefix) && link.endsWith(QLatin1String(" (deleted)")))
            found << link;
    }
    return found;
}

} // namespace

class TestDatabaseOpen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parseTargets_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("described");
        QTest::newRow("sqlite") << "sqlite:/data/q.db" << true << "sqlite:/data/q.db";
        QTest::newRow("postgres") << "postgresql://sa@db1/QuillaRetailer" << true
                                  << "postgresql://sa@db1/QuillaRetailer";
        QTest::newRow("postgres port") << "postgresql://sa@127.0.0.1:5433/Shop" << true
                                       << "postgresql://sa@127.0.0.1:5433/Shop";
        QTest::newRow("os user") << "postgresql://db1/Shop" << true << "postgresql://db1/Shop";
        QTest::newRow("no catalog") << "postgresql://sa@db1/" << false << "";
        QTest::newRow("password refused") << "postgresql://sa:secret@db1/Shop" << false << "";
        QTest::newRow("empty sqlite") << "sqlite:" << false << "";
        QTest::newRow("in memory") << "sqlite::memory:" << false << "";
        QTest::newRow("uri") << "sqlite:file:q.db?mode=memory" << false << "";
        QTest::newRow("other scheme") << "mysql://x/y" << false << "";
    }
    void parseTargets() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, described);
        data::DatabaseTarget t;
        QString why;
        QCOMPARE(data::DatabaseTarget::parse(text, &t, &why), ok);
        if (ok)
            QCOMPARE(t.describe(), described);
        else
            QVERIFY(!why.isEmpty() && !why.contains("secret"));
    }

    void foreignFilesAreRefusedUntouched() {
        if (test::onPostgres())
            QSKIP("files are the embedded server's concern");
        QTemporaryDir dir;
        const QString garbage = dir.filePath("notes.db");
        {
            QFile f(garbage);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("These are my notes, not a database.\n");
        }
        const QString foreign = dir.filePath("other.db");
        {
            // An SQLite database of some other program.
            auto db = data::Database::open(sqliteAt(foreign), data::Database::OpenMode::CreateIfMissing);
            db->run("CREATE TABLE recipes (name TEXT)");
            db->run("INSERT INTO recipes VALUES ('tea')");
        }
        QTest::qWait(20); // let the modification time tell a later write apart
        for (const QString& path : {garbage, foreign}) {
            const QByteArray before = fingerprint(path);
            const QString why = openError(sqliteAt(path), data::Database::OpenMode::CreateIfMissing);
            QVERIFY2(why.contains("not a Quilla database") && why.contains(path), qPrintable(why));
            QCOMPARE(fingerprint(path), before);
            QVERIFY(!QFile::exists(path + "-wal"));
        }
    }

    // A second connection must not cost the first its locks: another process would then
    // take the database for unused and delete the WAL the first one still writes into.
    void anotherConnectionKeepsTheLocksOfTheFirst() {
        if (test::onPostgres())
            QSKIP("file locks are the embedded server's concern");
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            QSKIP("the sqlite3 shell is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath("shared.db");
        auto first = data::Database::open(sqliteAt(path), data::Database::OpenMode::CreateIfMissing);
        first->run("CREATE TABLE t (x INTEGER)");
        first->run("INSERT INTO t VALUES (1)");
        auto second = first->openAnother();
        QCOMPARE(second->value("SELECT count(*) FROM t").toInt(), 1);

        QCOMPARE(otherProcess(path, "SELECT count(*) FROM t;"), QString("1"));
        QVERIFY2(deletedOpenFiles(path).isEmpty(), qPrintable(deletedOpenFiles(path).join(", ")));
        QVERIFY(QFile::exists(path + "-wal"));

        // Each side sees what the other committed.
        first->run("INSERT INTO t VALUES (2)");
        QCOMPARE(otherProcess(path, "SELECT sum(x) FROM t;"), QString("3"));
        QCOMPARE(otherProcess(path, "INSERT INTO t VALUES (4); SELECT sum(x) FROM t;"), QString("7"));
        QCOMPARE(second->value("SELECT sum(x) FROM t").toInt(), 7);
        QCOMPARE(first->value("SELECT sum(x) FROM t").toInt(), 7);
        QVERIFY2(deletedOpenFiles(path).isEmpty(), qPrintable(deletedOpenFiles(path).join(", ")));
    }

    // Whatever else in the process opens and closes the database's files (a file
    // dialog's type sniffing, an icon lookup, a picture loaded by mistake), the locks stay
    // and another process's open-and-close leaves the live WAL alone.
    void descriptorsOpenedElsewhereKeepTheLocks_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("read") << "read";
        QTest::newRow("type by content") << "mime";
        QTest::newRow("picture") << "image";
    }
    void descriptorsOpenedElsewhereKeepTheLocks() {
        if (test::onPostgres())
            QSKIP("file locks are the embedded server's concern");
        QFETCH(QString, how);
        QTemporaryDir dir;
        const QString path = dir.filePath("live.db");
        auto db = data::Database::open(sqliteAt(path), data::Database::OpenMode::CreateIfMissing);
        db->run("CREATE TABLE t (x INTEGER)");
        db->run("INSERT INTO t VALUES (1)");
        for (const QString& file : {path, path + "-wal", path + "-shm"}) {
            QVERIFY(QFile::exists(file));
            if (how == "read") {
                QFile f(file);
                QVERIFY(f.open(QIODevice::ReadOnly));
                QVERIFY(!f.read(16).isEmpty());
            } else if (how == "mime") {
                QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchContent);
            } else {
                QVERIFY(QImage(file).isNull());
            }
        }
        // The other process opens, writes and closes: it must not take itself for the last user.
        QCOMPARE(otherProcess(path, "INSERT INTO t VALUES (4); SELECT sum(x) FROM t;"), QString("5"));
        QVERIFY(QFile::exists(path + "-wal"));
        QVERIFY2(deletedOpenFiles(path).isEmpty(), qPrintable(deletedOpenFiles(path).join(", ")));
        db->run("INSERT INTO t VALUES (2)");
        QCOMPARE(otherProcess(path, "SELECT sum(x) FROM t;"), QString("7"));
        db.reset();
        QCOMPARE(otherProcess(path, "SELECT group_concat(x) FROM (SELECT x FROM t ORDER BY x);"), QString("1,2,4"));
    }

    // Should another program still delete the WAL under us, saving stops with words
    // instead of writing into a file nobody else will ever read.
    void writesStopWhenTheJournalIsDeleted() {
        if (test::onPostgres())
            QSKIP("file locks are the embedded server's concern");
        QTemporaryDir dir;
        const QString path = dir.filePath("live.db");
        auto db = data::Database::open(sqliteAt(path), data::Database::OpenMode::CreateIfMissing);
        db->run("CREATE TABLE t (x INTEGER)");
        db->run("INSERT INTO t VALUES (1)");
        QVERIFY(data::LostDatabaseFiles(path).isEmpty());
        QVERIFY(QFile::remove(path + "-wal"));
        QCOMPARE(data::LostDatabaseFiles(path), QStringList{QFileInfo(path).canonicalFilePath() + "-wal"});

        auto refusal = [](const std::function<void()>& work) {
            try {
                work();
            } catch (const data::DatabaseError& e) {
                return e.message();
            }
            return QString();
        };
        const QString plain = refusal([&] { db->run("INSERT INTO t VALUES (2)"); });
        QVERIFY2(plain.contains("live.db-wal") && plain.contains("Nothing was saved"), qPrintable(plain));
        const QString inTransaction = refusal([&] { db->transaction([&] { db->run("INSERT INTO t VALUES (3)"); }); });
        QVERIFY2(inTransaction.contains("live.db-wal"), qPrintable(inTransaction));
        QCOMPARE(db->value("SELECT sum(x) FROM t").toInt(), 1); // reading goes on
    }

    // Nothing the program writes for the user may land on the open database's files.
    void liveDatabaseFilesAreRefusedAsTargets() {
        if (test::onPostgres())
            QSKIP("files are the embedded server's concern");
        QTemporaryDir dir;
        const QString path = dir.filePath("live.db");
        const QString other = dir.filePath("report.pdf");
        const QString link = dir.filePath("link.db");
        auto db = data::Database::open(sqliteAt(path), data::Database::OpenMode::CreateIfMissing);
        db->run("CREATE TABLE t (x INTEGER)");
        db->run("INSERT INTO t VALUES (1)");
        QVERIFY(QFile::link(path, link));
        for (const QString& live : {path, link, dir.path() + "/./live.db", path + "-wal", path + "-shm", path + "-journal"})
            QVERIFY2(data::IsLiveDatabaseFile(live), qPrintable(live));
        QVERIFY(!data::IsLiveDatabaseFile(other));
        QVERIFY(!data::IsLiveDatabaseFile(dir.filePath("other.db-wal")));

        QString error;
        QVERIFY(!data::WriteWholeFile(path, "%PDF-1.4", &error));
        QVERIFY2(error.contains("open database"), qPrintable(error));
        data::FileReplacement replacement(link);
        QVERIFY(!replacement.begin(&error));
        QVERIFY(!data::RefuseLiveDatabaseFile(path + "-wal", "save the PDF").isEmpty());
        QCOMPARE(db->value("SELECT sum(x) FROM t").toInt(), 1);
        QVERIFY(data::WriteWholeFile(other, "%PDF-1.4", &error));

        db.reset();
        QVERIFY(!data::IsLiveDatabaseFile(path));
        QVERIFY(!data::IsLiveDatabaseFile(path + "-wal"));
    }

    void missingAndUnopenableFiles() {
        if (test::onPostgres())
            QSKIP("files are the embedded server's concern");
        QTemporaryDir dir;
        const QString missing = dir.filePath("none.db");
        QVERIFY(openError(sqliteAt(missing), data::Database::OpenMode::MustExist).contains("does not exist"));
        QVERIFY(!QFile::exists(missing));
        QVERIFY(openError(sqliteAt(dir.path()), data::Database::OpenMode::CreateIfMissing).contains("not a file"));
        // An empty new file is ours to fill, in WAL mode.
        auto db = data::Database::open(sqliteAt(missing), data::Database::OpenMode::CreateIfMissing);
        QCOMPARE(db->contentAtOpen(), data::DatabaseContent::Empty);
        QCOMPARE(db->value("PRAGMA journal_mode").toString(), QString("wal"));
    }

    void unreachableServerIsNamed() {
        if (!test::onPostgres())
            QSKIP("a server concern");
        // A port nobody listens on: take one and let it go again.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const int port = probe.serverPort();
        probe.close();
        data::DatabaseTarget t;
        t.kind = data::ServerKind::PostgreSQL;
        t.host = "127.0.0.1";
        t.port = port;
        t.user = "sa";
        t.catalog = "QuillaRetailer";
        const QString why = openError(t, data::Database::OpenMode::CreateIfMissing);
        QVERIFY2(why.startsWith("Data Server is not connected") &&
                     why.contains(QString("127.0.0.1:%1").arg(port)),
                 qPrintable(why));
    }

    void missingServerDatabaseIsCreatedOnlyWhenAsked() {
        if (!test::onPostgres())
            QSKIP("a server concern");
        test::TestDatabase scratch(false); // for the server's address
        data::DatabaseTarget t = scratch.target();
        t.catalog = QString("quilla_new_%1").arg(QCoreApplication::applicationPid());
        QVERIFY(openError(t, data::Database::OpenMode::MustExist).contains("does not exist"));
        {
            auto db = data::Database::open(t, data::Database::OpenMode::CreateIfMissing);
            QCOMPARE(db->contentAtOpen(), data::DatabaseContent::Empty);
        }
        scratch.db().run(QString("DROP DATABASE %1 WITH (FORCE)").arg(t.catalog));
    }

    void foreignServerDatabaseIsRefused() {
        if (!test::onPostgres())
            QSKIP("a server concern");
        test::TestDatabase t(false);
        t.db().run("CREATE TABLE recipes (name TEXT)");
        const QString why = openError(t.target(), data::Database::OpenMode::CreateIfMissing);
        QVERIFY2(why.contains("not a Quilla database"), qPrintable(why));
    }
};

QUILLA_DB_TEST_MAIN(TestDatabaseOpen)
#include "test_database_open.moc"
