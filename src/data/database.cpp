#include "data/database.h"

#include "data/sqlite_file_locks.h"

#include <QAtomicInt>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>
#include <unistd.h>

namespace quilla::data {

namespace {

QString nextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("quilla-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString errorText(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    // PostgreSQL quotes the statement where it failed ("LINE 1: INSERT …" and a caret
    // under it): that is the statement, kept for --verbose, not the reason; Qt's driver
    // adds the error's code on a line of its own ("(42P01)"), which is kept as nativeCode.
    static const QRegularExpression code(QStringLiteral("^\\([0-9A-Z]{5}\\)$"));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size();) {
        if (code.match(lines[i].trimmed()).hasMatch()) {
            lines.removeAt(i);
        } else if (lines[i].startsWith(QLatin1String("LINE "))) {
            lines.removeAt(i);
            if (i < lines.size() && lines[i].trimmed() == QLatin1String("^"))
                lines.removeAt(i);
        } else {
            ++i;
        }
    }
    return lines.join(QLatin1Char('\n')).trimmed();
}

// Catalog names reach CREATE DATABASE as an identifier, which cannot be bound.
bool isPlainIdentifier(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return plain.match(name).hasMatch();
}

// Eight workstations saving at once on one embedded file queue for the writer's lock: each
// waits its turn rather than fail with "database is locked".
constexpr int kBusyTimeoutMs = 60000;

// SQLite needs to create its -wal and -shm files next to the database: a folder it may
// not write to is the usual reason an existing database "cannot be opened".
QString cannotOpenSQLite(const QString& path, const QString& why) {
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    QString text = QStringLiteral("Cannot open the database %1: %2").arg(path, why);
    if (folder.exists() && !folder.isWritable())
        text += QStringLiteral(" (the folder %1 is not writable)").arg(folder.absoluteFilePath());
    else if (info.exists() && !info.isWritable())
        text += QStringLiteral(" (the file is read-only)");
    return text + QLatin1Char('.');
}
constexpr int kConnectTimeoutSeconds = 5;

} // namespace

QVariant bindable(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate && !value.isNull())
        return value.toDate().toString(Qt::ISODate);
    return value;
}

Database::Database(DatabaseTarget target, QString connectionName)
    : target_(std::move(target)), dialect_(target_.kind),
      connectionName_(std::move(connectionName)) {}

Database::~Database() {
    {
        QSqlDatabase db = handle();
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

std::unique_ptr<Database> Database::open(const DatabaseTarget& target, OpenMode mode) {
    std::unique_ptr<Database> db(new Database(target, nextConnectionName()));
    if (target.kind == ServerKind::SQLite)
        db->openSQLite(mode);
    else
        db->openPostgreSQL(mode);
    return db;
}

void Database::openSQLite(OpenMode mode) {
    InstallSQLiteLockKeeper();
    const QString path = target_.sqlitePath;
    // Only stat() here: opening and closing any descriptor of the file would drop every
    // POSIX lock this process holds on it through its other connections, after which
    // another process may delete the live WAL under them. SQLite recognises a foreign
    // file itself, on the first statement and before it writes anything.
    const QFileInfo info(path);
    if (info.exists()) {
        if (!info.isFile())
            throw DatabaseError(QStringLiteral("Cannot open the database %1: it is not a file.")
                                    .arg(path));
    } else if (mode != OpenMode::CreateIfMissing) {
        throw DatabaseError(
            QStringLiteral("The database %1 does not exist. Run \"quilla-closing init\" first.")
                .arg(path));
    } else if (!QDir().mkpath(info.absolutePath())) {
        throw DatabaseError(
            QStringLiteral("Cannot create the folder %1 for the database.").arg(info.absolutePath()));
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open())
        throw DatabaseError(cannotOpenSQLite(path, errorText(db.lastError())));

    if (mode == OpenMode::Another) {
        content_ = DatabaseContent::Quilla; // checked when the first connection opened
        return;
    }
    try {
        content_ = classify();
    } catch (const DatabaseError& e) {
        db.close();
        if (e.nativeCode() == QLatin1String("26")) // SQLITE_NOTADB
            throw DatabaseError(QStringLiteral("The file %1 is not a Quilla database (it is not an "
                                               "SQLite database file); it was left untouched.")
                                    .arg(path));
        throw DatabaseError(cannotOpenSQLite(path, e.reason()));
    }
    if (content_ == DatabaseContent::Foreign) {
        db.close();
        throw DatabaseError(QStringLiteral("The file %1 is not a Quilla database (it holds "
                                           "other tables); it was left untouched.")
                                .arg(path));
    }
    try {
        run(QStringLiteral("PRAGMA journal_mode=WAL"));
        run(QStringLiteral("PRAGMA synchronous=NORMAL"));
    } catch (const DatabaseError& e) {
        db.close();
        throw DatabaseError(cannotOpenSQLite(path, e.reason()));
    }
}

void Database::openPostgreSQL(OpenMode mode) {
    auto connect = [&](const QString& catalog, const QString& name) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(target_.host);
        if (target_.port > 0)
            db.setPort(target_.port);
        db.setUserName(target_.user);
        db.setDatabaseName(catalog);
        QStringList options{QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutSeconds),
                            QStringLiteral("application_name=quilla-closing"),
                            // Notices such as "already exists, skipping" are not for users.
                            QStringLiteral("options='-c client_min_messages=warning'")};
        if (!target_.passFile.isEmpty())
            options << QStringLiteral("passfile=%1").arg(target_.passFile);
        db.setConnectOptions(options.join(QLatin1Char(';')));
        const bool ok = db.open();
        return std::pair{ok, ok ? QString() : errorText(db.lastError())};
    };

    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw DatabaseError(QStringLiteral("The PostgreSQL driver of Qt is not installed "
                                           "(Debian package libqt6sql6-psql)."));

    auto [ok, why] = connect(target_.catalog, connectionName_);
    const bool missing = !ok && why.contains(QLatin1String("does not exist")) &&
                         why.contains(target_.catalog);
    if (!ok && missing && mode == OpenMode::CreateIfMissing) {
        if (!isPlainIdentifier(target_.catalog))
            throw DatabaseError(QStringLiteral("Cannot create the database \"%1\": a catalog "
                                               "name has only letters, digits and _.")
                                    .arg(target_.catalog));
        const QString admin = connectionName_ + QStringLiteral("-admin");
        {
            auto [adminOk, adminWhy] = connect(QStringLiteral("postgres"), admin);
            if (!adminOk) {
                QSqlDatabase::removeDatabase(admin);
                throw DatabaseError(QStringLiteral("Cannot create the database %1: %2")
                                        .arg(target_.describe(), adminWhy));
            }
            QSqlDatabase adminDb = QSqlDatabase::database(admin, false);
            QSqlQuery create(adminDb);
            if (!create.exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(target_.catalog))) {
                const QString createWhy = errorText(create.lastError());
                adminDb.close();
                QSqlDatabase::removeDatabase(admin);
                throw DatabaseError(QStringLiteral("Cannot create the database %1: %2")
                                        .arg(target_.describe(), createWhy));
            }
            adminDb.close();
        }
        QSqlDatabase::removeDatabase(admin);
        QSqlDatabase::removeDatabase(connectionName_);
        std::tie(ok, why) = connect(target_.catalog, connectionName_);
    }
    if (!ok) {
        if (missing)
            throw DatabaseError(QStringLiteral("The database %1 does not exist. Run "
                                               "\"quilla-closing init\" first.")
                                    .arg(target_.describe()));
        throw DatabaseError(QStringLiteral("Data Server is not connected: %1 (%2)")
                                .arg(target_.describe(), why));
    }
    if (mode == OpenMode::Another) {
        content_ = DatabaseContent::Quilla; // checked when the first connection opened
        return;
    }
    content_ = classify();
    if (content_ == DatabaseContent::Foreign) {
        handle().close();
        throw DatabaseError(QStringLiteral("The database %1 is not a Quilla database (it holds "
                                           "other tables); it was left untouched.")
                                .arg(target_.describe()));
    }
}

DatabaseContent Database::classify() const {
    QSqlQuery q = run(dialect_.isSQLite()
                          ? QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type IN "
                                           "('table','view')")
                          : QStringLiteral("SELECT lower(table_name) FROM information_schema.tables "
                                           "WHERE table_schema = current_schema()"));
    bool any = false, ours = false, pos = false;
    while (q.next()) {
        any = true;
        const QString name = q.value(0).toString();
        ours = ours || name == QLatin1String("schemaversion");
        pos = pos || name == QLatin1String("invm");
    }
    if (ours)
        return DatabaseContent::Quilla;
    if (pos)
        return DatabaseContent::PointOfSale;
    return any ? DatabaseContent::Foreign : DatabaseContent::Empty;
}

namespace {

// Crash tests stop the program at its Nth commit point and kill it there, so that what
// the database holds is what a power cut at that moment would leave. A commit point is a
// COMMIT, or a statement that writes outside any transaction and so commits itself.
// Unset (always, outside those tests), it costs a comparison per statement.
int stallAt() {
    static const int n = qEnvironmentVariableIntValue("QUILLA_TEST_STALL_AT_COMMIT");
    return n;
}

void passCommitPoint() {
    static int passed = 0;
    if (stallAt() <= 0 || ++passed < stallAt())
        return;
    std::fprintf(stderr, "quilla: stalled before commit point %d\n", passed);
    std::fflush(stderr);
    for (;;)
        ::pause();
}

bool writes(const QString& sql) {
    static const QRegularExpression write(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|REPLACE|CREATE|DROP|ALTER|TRUNCATE)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return write.match(sql).hasMatch();
}

} // namespace

namespace {

// QUILLA_SQL_TRACE=1: every statement's execution time on standard error, for finding where
// a report's time goes (2: with the whole statement). The bound values are never written
// (they may be private).
class StatementTrace {
public:
    explicit StatementTrace(const QString& sql) : sql_(enabled() ? &sql : nullptr) {
        if (sql_)
            timer_.start();
    }
    ~StatementTrace() {
        if (sql_)
            fprintf(stderr, "sql-trace: %8.1f ms  %s\n", double(timer_.nsecsElapsed()) / 1e6,
                    qPrintable(sql_->simplified().left(level() > 1 ? -1 : 400)));
    }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

private:
    static int level() {
        static const int n = qEnvironmentVariableIntValue("QUILLA_SQL_TRACE");
        return n;
    }
    static bool enabled() { return level() > 0; }
    const QString* sql_;
    QElapsedTimer timer_;
};

} // namespace

QSqlQuery Database::run(const QString& sql, const QVariantList& values) const {
    const StatementTrace trace(sql);
    if (depth_ == 0 && writes(sql)) {
        refuseWritingIntoLostFiles();
        if (stallAt() > 0)
            passCommitPoint();
    }
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    // Statements without values run as they are: the server will not prepare every
    // statement (transaction control, some DDL).
    auto failed = [&] {
        const QSqlError e = q.lastError();
        return DatabaseError(errorText(e), sql.simplified(), e.nativeErrorCode());
    };
    if (values.isEmpty()) {
        if (!q.exec(sql))
            throw failed();
        return q;
    }
    // PostgreSQL refuses a text with a NUL character with an encoding error, and SQLite
    // keeps it but compares and prints it cut short: refused the same way on both, in
    // words the user can act on.
    for (const QVariant& v : values)
        if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(0)))
            throw DatabaseError(QStringLiteral("A text holds a NUL character (code 0), which cannot be stored "
                                               "or searched for. Remove it and try again."));
    if (!q.prepare(sql))
        throw failed();
    for (const QVariant& v : values)
        q.addBindValue(bindable(v));
    if (!q.exec())
        throw failed();
    return q;
}

QVariant Database::value(const QString& sql, const QVariantList& values) const {
    QSqlQuery q = run(sql, values);
    return q.next() ? q.value(0) : QVariant();
}

bool Database::tableExists(const QString& name) const {
    const QString sql =
        dialect_.isSQLite()
            ? QStringLiteral("SELECT count(*) FROM sqlite_master WHERE lower(name) = lower(?)")
            : QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE "
                             "table_schema = current_schema() AND table_name = lower(?)");
    return value(sql, {name}).toInt() > 0;
}

bool Database::alive() const {
    QSqlDatabase db = handle();
    if (!db.isOpen())
        return false;
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT 1")) && q.next();
}

void Database::begin(Reads reads) const {
    refuseWritingIntoLostFiles();
    if (reads == Reads::ReadOnlySnapshot) {
        run(dialect_.isSQLite() ? QStringLiteral("BEGIN DEFERRED")
                                : QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
        return;
    }
    run(reads == Reads::OneSnapshot && !dialect_.isSQLite() ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ")
                                                             : dialect_.beginWrite());
}
void Database::commit() const {
    passCommitPoint();
    // The files may have gone while the transaction ran: what it wrote would vanish.
    try {
        refuseWritingIntoLostFiles();
    } catch (...) {
        rollback();
        throw;
    }
    run(QStringLiteral("COMMIT"));
}

void Database::refuseWritingIntoLostFiles() const {
    if (!dialect_.isSQLite())
        return;
    const QStringList lost = LostDatabaseFiles(target_.sqlitePath);
    if (lost.isEmpty())
        return;
    throw DatabaseError(
        QStringLiteral("Another program deleted or replaced %1 while Quilla Closing had the database open, so "
                       "nothing saved from now on would reach the database. Nothing was saved: close Quilla "
                       "Closing and start it again.")
            .arg(lost.join(QStringLiteral(", "))));
}
void Database::rollback() const {
    QSqlQuery q(handle());
    q.exec(QStringLiteral("ROLLBACK")); // nothing more to do when it fails: the error already reached the caller
}

} // namespace quilla::data
