// Opening MainConnection: addresses, unreachable servers, and files that are not ours,
// which are refused and left exactly as they were.

#include "support/test_database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QStandardPaths>
#include <QTemporaryDir>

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

// What the sqlite3 shell of another process prints for the statements.
QString otherProcess(const QString& path, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), path, sql});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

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
