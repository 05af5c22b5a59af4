#include "support/test_database.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include "data/schema.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>

namespace quilla::test {

namespace {

QString adminUrl() { return qEnvironmentVariable("QUILLA_TEST_PG"); }

// Runs one statement on the test server's administrative database.
void adminExec(const QString& sql) {
    const QUrl url(adminUrl());
    const QString name = QStringLiteral("quilla-test-admin");
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        admin.setHostName(url.host());
        admin.setPort(url.port(5432));
        admin.setUserName(url.userName());
        admin.setDatabaseName(url.path().mid(1));
        if (!admin.open())
            qFatal("cannot reach the test server: %s", qPrintable(admin.lastError().text()));
        QSqlQuery q(admin);
        if (!q.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        admin.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

bool onPostgres() {
    return qEnvironmentVariable("QUILLA_TEST_BACKEND") == QLatin1String("postgresql");
}

TestDatabase::TestDatabase(bool withSchema) {
    static QAtomicInt counter;
    if (onPostgres()) {
        const QUrl url(adminUrl());
        pgName_ = QStringLiteral("quilla_test_%1_%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(counter.fetchAndAddRelaxed(1));
        adminExec(QStringLiteral("CREATE DATABASE %1").arg(pgName_));
        target_.kind = data::ServerKind::PostgreSQL;
        target_.host = url.host();
        target_.port = url.port(5432);
        target_.user = url.userName();
        target_.catalog = pgName_;
    } else {
        QTemporaryDir dir;
        dir.setAutoRemove(false);
        tempDir_ = dir.path();
        target_.kind = data::ServerKind::SQLite;
        target_.sqlitePath = QDir(tempDir_).filePath(QStringLiteral("QuillaRetailer.db"));
    }
    reopen();
    if (withSchema)
        data::EnsureSchema(*db_);
}

TestDatabase::~TestDatabase() {
    db_.reset();
    if (!pgName_.isEmpty())
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgName_));
    if (!tempDir_.isEmpty())
        QDir(tempDir_).removeRecursively();
}

QString TestDatabase::url() const {
    if (target_.kind == data::ServerKind::SQLite)
        return QStringLiteral("sqlite:") + target_.sqlitePath;
    return QStringLiteral("postgresql://%1@%2:%3/%4")
        .arg(target_.user, target_.host)
        .arg(target_.port)
        .arg(target_.catalog);
}

void TestDatabase::close() { db_.reset(); }

void TestDatabase::reopen() {
    db_ = data::Database::open(target_, data::Database::OpenMode::CreateIfMissing);
}

void exec(const data::Database& db, const QString& sql, const QVariantList& values) {
    try {
        db.run(sql, values);
    } catch (const data::DatabaseError& e) {
        QFAIL(qPrintable(e.message()));
    }
}

QList<QVariantList> ResultRows(const data::Database& db, const QString& sql, const QVariantList& values) {
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    QList<QVariantList> out;
    QSqlQuery q = db.run(sql, values);
    const int n = q.record().count();
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < n; ++i) {
            const QVariant v = q.value(i);
            if (v.isNull())
                row << QStringLiteral("<null>");
            else if (v.typeId() == QMetaType::QDate)
                row << v.toDate().toString(Qt::ISODate);
            else if (v.typeId() == QMetaType::QString && !number.match(v.toString()).hasMatch())
                row << v;
            else
                row << qRound64(v.toDouble() * 100) / 100.0;
        }
        out << row;
    }
    return out;
}

int runDatabaseTest(QObject& test, int argc, char** argv) {
    if (onPostgres() && adminUrl().isEmpty()) {
        if (qEnvironmentVariable("QUILLA_TEST_REQUIRE_PG") == QLatin1String("1")) {
            std::fprintf(stderr, "QUILLA_TEST_PG is not set, but PostgreSQL tests are required\n");
            return 1;
        }
        std::fprintf(stderr, "skipped: no PostgreSQL test server (QUILLA_TEST_PG)\n");
        return 77;
    }
    try {
        return QTest::qExec(&test, argc, argv);
    } catch (const data::DatabaseError& e) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(e.message()));
        return 1;
    }
}

QString OtherSqliteProcess(const QString& path, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), path, sql});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

} // namespace quilla::test
