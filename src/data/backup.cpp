#include "data/backup.h"

#include "data/database.h"
#include "data/sqlite_file_locks.h"
#include "platform/file_output.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include <sqlite3.h>

#include <memory>

namespace quilla::data {

namespace {

// ---- SQLite ---------------------------------------------------------------------------

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

SqliteHandle openSqlite(const QString& path, int flags) {
    InstallSQLiteLockKeeper();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    SqliteHandle db(raw);
    if (rc != SQLITE_OK)
        throw BackupError(QStringLiteral("Cannot open %1: %2.")
                              .arg(QDir::toNativeSeparators(path), QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc))));
    // Another connection may be writing: wait for it rather than fail at once.
    sqlite3_busy_timeout(db.get(), 10000);
    return db;
}

// Copies every page of from into to, a step at a time so that writers are not held up
// for the whole copy; a step that finds the source locked waits and tries again.
void copyPages(sqlite3* from, sqlite3* to, const QString& what) {
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b)
        throw BackupError(QStringLiteral("Cannot %1: %2.").arg(what, QString::fromUtf8(sqlite3_errmsg(to))));
    int rc = SQLITE_OK;
    do {
        rc = sqlite3_backup_step(b, 512);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            QThread::msleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    const int finish = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE || finish != SQLITE_OK)
        throw BackupError(QStringLiteral("Cannot %1: %2.").arg(what, QString::fromUtf8(sqlite3_errstr(rc != SQLITE_DONE ? rc : finish))));
}

int sqliteTables(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
}

int verifySqlite(const QString& file) {
    if (!QFileInfo(file).isFile())
        throw BackupError(QStringLiteral("There is no backup file %1.").arg(QDir::toNativeSeparators(file)));
    SqliteHandle db = openSqlite(file, SQLITE_OPEN_READONLY);
    sqlite3_stmt* st = nullptr;
    QString verdict;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else
        verdict = QString::fromUtf8(sqlite3_errmsg(db.get()));
    sqlite3_finalize(st);
    const int tables = sqliteTables(db.get());
    if (verdict != QLatin1String("ok") || tables <= 0)
        throw BackupError(QStringLiteral("The backup %1 is not usable: %2.")
                              .arg(QDir::toNativeSeparators(file), tables == 0 ? QStringLiteral("it holds no tables") : verdict));
    return tables;
}

// ---- PostgreSQL -----------------------------------------------------------------------

// The connection options of the server's tools; the password comes from the
// workstation's password file through the environment, never on the command line.
QStringList serverOptions(const DatabaseTarget& t) {
    QStringList args;
    if (!t.host.isEmpty())
        args << QStringLiteral("--host") << t.host;
    if (t.port > 0)
        args << QStringLiteral("--port") << QString::number(t.port);
    if (!t.user.isEmpty())
        args << QStringLiteral("--username") << t.user;
    return args << QStringLiteral("--no-password");
}

QString runTool(const QString& tool, const QStringList& args, const DatabaseTarget* t, const QString& what) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (t && !t->passFile.isEmpty())
        env.insert(QStringLiteral("PGPASSFILE"), t->passFile);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("15"));
    p.setProcessEnvironment(env);
    p.start(tool, args);
    if (!p.waitForStarted(15000))
        throw BackupError(QStringLiteral("Cannot %1: %2 could not be started (is the PostgreSQL client installed?).").arg(what, tool));
    p.closeWriteChannel();
    // A large catalog takes a while; the tool reports its own connection failures.
    p.waitForFinished(-1);
    const QString errors = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw BackupError(QStringLiteral("Cannot %1: %2").arg(what, errors.isEmpty() ? tool + QStringLiteral(" failed.") : errors));
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

int verifyArchive(const QString& file) {
    if (!QFileInfo(file).isFile())
        throw BackupError(QStringLiteral("There is no backup file %1.").arg(QDir::toNativeSeparators(file)));
    const QString contents = runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}, nullptr,
                                     QStringLiteral("read the backup %1").arg(QDir::toNativeSeparators(file)));
    static const QRegularExpression table(QStringLiteral("^\\d+; \\d+ \\d+ TABLE (?!DATA)"), QRegularExpression::MultilineOption);
    int tables = 0;
    for (auto it = table.globalMatch(contents); it.hasNext(); it.next())
        ++tables;
    if (tables == 0)
        throw BackupError(QStringLiteral("The backup %1 is not usable: it holds no tables.").arg(QDir::toNativeSeparators(file)));
    return tables;
}

// Names in a file name: letters, digits, '-' and '_' only.
QString fileNamePart(const QString& text) {
    QString out;
    for (const QChar c : text)
        out += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') ? c : QLatin1Char('_');
    return out.isEmpty() ? QStringLiteral("database") : out;
}

int tablesIn(const Database& db) {
    const QString sql = db.target().kind == ServerKind::SQLite
                            ? QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")
                            : QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'public'");
    return db.value(sql).toInt();
}

} // namespace

int VerifyBackup(ServerKind kind, const QString& file) {
    return kind == ServerKind::SQLite ? verifySqlite(file) : verifyArchive(file);
}

BackupFile BackupDatabase(const DatabaseTarget& t, const QString& folder, const QDateTime& at) {
    if (!QDir().mkpath(folder))
        throw BackupError(QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(folder)));
    const bool sqlite = t.kind == ServerKind::SQLite;
    const QString name = sqlite ? QFileInfo(t.sqlitePath).completeBaseName() : t.catalog;
    const QString path = QDir(folder).filePath(QStringLiteral("quilla-%1-%2.%3")
                                                   .arg(fileNamePart(name), at.toString(QStringLiteral("yyyyMMdd-HHmmss")),
                                                        sqlite ? QStringLiteral("db") : QStringLiteral("dump")));
    if (QFileInfo::exists(path))
        throw BackupError(QStringLiteral("The backup %1 exists already.").arg(QDir::toNativeSeparators(path)));
    platform::FileReplacement out(path, QStringLiteral("the backup %1").arg(QDir::toNativeSeparators(path)));
    QString error;
    if (!out.begin(&error))
        throw BackupError(error);
    const QString what = QStringLiteral("back up %1").arg(t.describe());
    if (sqlite) {
        if (!QFileInfo(t.sqlitePath).isFile())
            throw BackupError(QStringLiteral("There is no database file %1.").arg(QDir::toNativeSeparators(t.sqlitePath)));
        SqliteHandle from = openSqlite(t.sqlitePath, SQLITE_OPEN_READONLY);
        SqliteHandle to = openSqlite(out.temporaryPath(), SQLITE_OPEN_READWRITE);
        copyPages(from.get(), to.get(), what);
        // The copy keeps the source's journal mode; a backup is a single file.
        sqlite3_exec(to.get(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
        if (sqlite3_close(to.release()) != SQLITE_OK)
            throw BackupError(QStringLiteral("Cannot %1: the copy could not be closed.").arg(what));
    } else {
        runTool(QStringLiteral("pg_dump"),
                serverOptions(t) + QStringList{QStringLiteral("--format=custom"), QStringLiteral("--no-owner"),
                                               QStringLiteral("--file"), out.temporaryPath(), QStringLiteral("--dbname"),
                                               t.catalog},
                &t, what);
    }
    BackupFile result;
    result.tables = VerifyBackup(t.kind, out.temporaryPath());
    if (!out.commit(&error))
        throw BackupError(error);
    result.path = path;
    result.bytes = QFileInfo(path).size();
    return result;
}

void RestoreDatabase(const DatabaseTarget& t, const QString& file, bool replace) {
    VerifyBackup(t.kind, file);
    // Opening creates an empty database (file or catalog) when there is none, and refuses
    // one that is not ours.
    {
        std::unique_ptr<Database> db;
        try {
            db = Database::open(t, Database::OpenMode::CreateIfMissing);
        } catch (const DatabaseError& e) {
            throw BackupError(e.message());
        }
        if (!replace && tablesIn(*db) > 0)
            throw BackupError(QStringLiteral("The database %1 already holds data; restoring would replace it (--force "
                                             "replaces it).")
                                  .arg(t.describe()));
    }
    const QString what = QStringLiteral("restore %1 into %2").arg(QDir::toNativeSeparators(file), t.describe());
    if (t.kind == ServerKind::SQLite) {
        SqliteHandle from = openSqlite(file, SQLITE_OPEN_READONLY);
        SqliteHandle to = openSqlite(t.sqlitePath, SQLITE_OPEN_READWRITE);
        copyPages(from.get(), to.get(), what);
        if (sqlite3_close(to.release()) != SQLITE_OK)
            throw BackupError(QStringLiteral("Cannot %1: the database could not be closed.").arg(what));
        return;
    }
    QStringList args = serverOptions(t) + QStringList{QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
                                                      QStringLiteral("--no-owner"), QStringLiteral("--dbname"), t.catalog};
    if (replace)
        args << QStringLiteral("--clean") << QStringLiteral("--if-exists");
    runTool(QStringLiteral("pg_restore"), args << file, &t, what);
}

} // namespace quilla::data
