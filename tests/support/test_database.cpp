#include "support/test_database.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include "data/schema.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QMutex>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>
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

data::DatabaseTarget serverDatabase(const QString& name) {
    const QUrl url(adminUrl());
    data::DatabaseTarget target;
    target.kind = data::ServerKind::PostgreSQL;
    target.host = url.host();
    target.port = url.port(5432);
    target.user = url.userName();
    target.catalog = name;
    return target;
}

// PostgreSQL makes a database with the whole schema far faster by copying one than by
// running the schema's statements again, so each test process makes the schema once, in
// a template database of its own (named after the process: test programs running side by
// side never share one, and a changed schema is never copied from an old template), and
// copies it for every test; runDatabaseTest drops it at the end.
QMutex templateLock;
QString templateName;

QString schemaTemplate() {
    QMutexLocker lock(&templateLock);
    if (templateName.isEmpty()) {
        const QString name = QStringLiteral("quilla_template_%1").arg(QCoreApplication::applicationPid());
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        adminExec(QStringLiteral("CREATE DATABASE %1").arg(name));
        {
            auto db = data::Database::open(serverDatabase(name), data::Database::OpenMode::CreateIfMissing);
            data::EnsureSchema(*db);
        }
        templateName = name;
    }
    return templateName;
}

void dropSchemaTemplate() {
    QMutexLocker lock(&templateLock);
    if (templateName.isEmpty())
        return;
    adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(templateName));
    templateName.clear();
}

} // namespace

bool onPostgres() {
    return qEnvironmentVariable("QUILLA_TEST_BACKEND") == QLatin1String("postgresql");
}

TestDatabase::TestDatabase(bool withSchema) {
    static QAtomicInt counter;
    bool schemaCopied = false;
    if (onPostgres()) {
        pgName_ = QStringLiteral("quilla_test_%1_%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(counter.fetchAndAddRelaxed(1));
        if (withSchema) {
            // The copy is made by the file: the template is small, and a copy through
            // the write-ahead log takes longer for it.
            adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY = FILE_COPY").arg(pgName_, schemaTemplate()));
            schemaCopied = true;
        } else {
            adminExec(QStringLiteral("CREATE DATABASE %1").arg(pgName_));
        }
        target_ = serverDatabase(pgName_);
    } else {
        QTemporaryDir dir;
        dir.setAutoRemove(false);
        tempDir_ = dir.path();
        target_.kind = data::ServerKind::SQLite;
        target_.sqlitePath = QDir(tempDir_).filePath(QStringLiteral("QuillaRetailer.db"));
    }
    reopen();
    if (withSchema && !schemaCopied)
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

namespace {

// A statement's rows as servers agree on them; numbers to the cent or as they are.
QList<QVariantList> rowsOf(const data::Database& db, const QString& sql, const QVariantList& values, bool toTheCent) {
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
            else if (toTheCent)
                row << qRound64(v.toDouble() * 100) / 100.0;
            else
                row << v.toDouble();
        }
        out << row;
    }
    return out;
}

} // namespace

QList<QVariantList> ResultRows(const data::Database& db, const QString& sql, const QVariantList& values) {
    return rowsOf(db, sql, values, true);
}

QList<QVariantList> StoredRows(const data::Database& db, const QString& sql, const QVariantList& values) {
    return rowsOf(db, sql, values, false);
}

namespace {

// The test functions of a test object, in the order QTest runs them.
QStringList testFunctions(const QObject& test) {
    static const QStringList notTests{QStringLiteral("init"), QStringLiteral("cleanup"),
                                      QStringLiteral("initTestCase"), QStringLiteral("cleanupTestCase")};
    QStringList out;
    const QMetaObject* meta = test.metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        const QString name = QString::fromLatin1(m.name());
        if (m.methodType() == QMetaMethod::Slot && m.access() == QMetaMethod::Private && m.parameterCount() == 0 &&
            !notTests.contains(name) && !name.endsWith(QLatin1String("_data")) && !out.contains(name))
            out << name;
    }
    return out;
}

// The last test function a TAP log names: the one that was running when the run ended.
QString lastFunctionIn(const QString& tapLog) {
    static const QRegularExpression line(QStringLiteral("^(?:not )?ok \\d+ - (?:[^:(]+::)?([A-Za-z_0-9]+)\\("));
    QFile f(tapLog);
    QString last;
    if (!f.open(QIODevice::ReadOnly))
        return last;
    while (!f.atEnd()) {
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(f.readLine()));
        if (m.hasMatch())
            last = m.captured(1);
    }
    return last;
}

int runCatchingPerFunction(QObject& test, int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Functions named on the command line (or any other choice made there) run as asked.
    const bool chosen = argc > 1;
    QStringList remaining = chosen ? QStringList() : testFunctions(test);
    QTemporaryFile progress;
    if (!chosen && !progress.open())
        qFatal("cannot make a file for the test run's progress");
    int failed = 0;
    for (;;) {
        QString what;
        try {
            if (chosen)
                return QTest::qExec(&test, args);
            // A second log, in TAP form, tells which function an exception ended.
            progress.resize(0);
            failed += QTest::qExec(&test, QStringList{args[0], QStringLiteral("-o"), QStringLiteral("-,txt"),
                                                      QStringLiteral("-o"), progress.fileName() + QStringLiteral(",tap")} +
                                              remaining);
            return failed;
        } catch (const data::DatabaseError& e) {
            what = e.message();
        } catch (const std::exception& e) {
            what = QString::fromLocal8Bit(e.what());
        } catch (...) {
            what = QStringLiteral("an exception of an unknown type");
        }
        ++failed;
        const QString function = chosen ? QString() : lastFunctionIn(progress.fileName());
        std::fprintf(stderr, "FAIL!  : %s::%s() ended by an exception: %s\n", test.metaObject()->className(),
                     qPrintable(function.isEmpty() ? QStringLiteral("?") : function), qPrintable(what));
        const qsizetype at = remaining.indexOf(function);
        if (at < 0)
            return failed; // not in a test function: nothing after it can be trusted to run
        // The functions after the one it ended run on their own.
        remaining = remaining.mid(at + 1);
        if (remaining.isEmpty())
            return failed;
    }
}

} // namespace

int runDatabaseTest(QObject& test, int argc, char** argv) {
    if (onPostgres() && adminUrl().isEmpty()) {
        if (qEnvironmentVariable("QUILLA_TEST_REQUIRE_PG") == QLatin1String("1")) {
            std::fprintf(stderr, "QUILLA_TEST_PG is not set, but PostgreSQL tests are required\n");
            return 1;
        }
        std::fprintf(stderr, "skipped: no PostgreSQL test server (QUILLA_TEST_PG)\n");
        return 77;
    }
    // What a window saves for the user (exports into Documents, settings) goes into a home
    // of the run's own, removed at its end: a test never writes into the user's folders.
    // The caches stay where they are (fontconfig would otherwise build its own again).
    QTemporaryDir home;
    if (!home.isValid())
        qFatal("cannot make a home folder for the test run");
    if (qEnvironmentVariableIsEmpty("XDG_CACHE_HOME"))
        qputenv("XDG_CACHE_HOME", QDir(QDir::homePath()).filePath(QStringLiteral(".cache")).toLocal8Bit());
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    const int failed = runCatchingPerFunction(test, argc, argv);
    if (onPostgres())
        dropSchemaTemplate();
    return std::min(failed, 127);
}

QString OtherSqliteProcess(const QString& path, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), path, sql});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

} // namespace quilla::test
