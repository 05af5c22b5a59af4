// Opening MainConnection: addresses, unreachable servers, and files that are not ours,
// which are refused and left exactly as they were.

#include "support/test_database.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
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
