/*
 * Makes, checks and restores backups of a Quilla Closing database, stored either in an SQLite file
 * or in a PostgreSQL catalog. SQLite backups are page copies made through SQLite's online backup
 * interface, and PostgreSQL backups run pg_dump and pg_restore as child processes. BackupDatabase
 * writes to a temporary file that PartGuard holds locked, checks that file with VerifyBackup, and
 * only then commits it under a name that is not yet taken. RestoreDatabase first verifies the
 * file, then takes a "before-restore" safety backup of any data the target holds, restores, checks
 * the result, and puts the safety copy back if the result does not check out.
 */
#include "data/backup.h"

#include "data/database.h"
#include "data/schema.h"
#include "data/sqlite_file_locks.h"
#include "data/file_output.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include <sqlite3.h>

#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <csignal>
#include <unistd.h>

namespace quilla::data {

namespace {

// ---- SQLite ---------------------------------------------------------------------------

struct SqliteCloser {
    // The _v2 close defers the actual close until outstanding statements and backups are finished,
    // so the handle can be released at any point of an unwinding.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

SqliteHandle openSqlite(const QString& path, int flags) {
    InstallSQLiteLockKeeper();
    sqlite3* raw = nullptr;
    // The handle owns the connection even when opening failed, because SQLite may return a
    // connection together with an error. That connection supplies the error message and is closed
    // by the handle.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    SqliteHandle db(raw);
    if (rc != SQLITE_OK)
        throw BackupError(QStringLiteral("Cannot open %1: %2.")
                              .arg(QDir::toNativeSeparators(path), QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc))));
    // Another connection may be writing: wait for it rather than fail at once.
    sqlite3_busy_timeout(db.get(), 60000);
    return db;
}

// Copies every page of from into to, a step at a time, from one read transaction: the
// copy is of one snapshot, so writers elsewhere neither hold it up nor make it start
// again (it would never end while others save), and they are not held up by it either.
void copyPages(sqlite3* from, sqlite3* to, const QString& what, const BackupProgress& progress = {}) {
    // BEGIN alone takes no snapshot; the SELECT makes the transaction read, which pins the
    // snapshot that the page copy then reads from. If this fails, nothing has been started.
    if (sqlite3_exec(from, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw BackupError(QStringLiteral("Cannot %1: %2.").arg(what, QString::fromUtf8(sqlite3_errmsg(from))));
    struct EndRead {
        sqlite3* db;
        // Ends the read transaction on every way out, including the throws below, so the source is
        // never left holding its snapshot.
        ~EndRead() { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); }
    } endRead{from};
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b)
        throw BackupError(QStringLiteral("Cannot %1: %2.").arg(what, QString::fromUtf8(sqlite3_errmsg(to))));
    int rc = SQLITE_OK;
    bool stopped = false;
    do {
        // Copies 256 pages per step. When the target is busy or locked, the loop waits 50 ms and
        // tries again rather than giving up.
        rc = sqlite3_backup_step(b, 256);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            QThread::msleep(50);
        const int total = sqlite3_backup_pagecount(b);
        // Reports pages done against the total after each step. With 1000 pages and 744 remaining
        // after the first step, progress is (256, 1000). A progress that returns false stops the
        // loop.
        if (progress && !progress(total - sqlite3_backup_remaining(b), total))
            stopped = true;
    } while (!stopped && (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED));
    // Finished in every case, so the backup object is freed before any throw. Success needs both
    // the last step to report SQLITE_DONE and the finish to report SQLITE_OK.
    const int finish = sqlite3_backup_finish(b);
    if (stopped)
        throw BackupError(QStringLiteral("The backup was stopped before it was complete; nothing was kept."));
    if (rc != SQLITE_DONE || finish != SQLITE_OK)
        throw BackupError(QStringLiteral("Cannot %1: %2.").arg(what, QString::fromUtf8(sqlite3_errstr(rc != SQLITE_DONE ? rc : finish))));
}

// The reason a verified file is not a backup of this program, or empty.
QString notOurs(const QStringList& tables, int version) {
    // Table names are compared in lowercase, as sqliteTableNames and verifyArchive produce them.
    // All five have to be present.
    static const char* const kDocuments[] = {"schemaversion", "invm", "invoice", "stock", "customer"};
    for (const char* name : kDocuments)
        if (!tables.contains(QLatin1String(name)))
            return QStringLiteral("it is not a backup of Quilla Closing (it has no table %1)").arg(QLatin1String(name));
    // A version of 0 means no version row, or no readable version table. A version above the
    // program's own means a newer schema that this build should not open.
    if (version < 1)
        return QStringLiteral("it is not a backup of Quilla Closing (it carries no schema version)");
    if (version > kSchemaVersion)
        return QStringLiteral("it was written by a newer Quilla Closing (schema version %1; this program knows %2)")
            .arg(version)
            .arg(kSchemaVersion);
    return {};
}

QStringList sqliteTableNames(sqlite3* db) {
    QStringList names;
    sqlite3_stmt* st = nullptr;
    // If the query cannot be prepared, the list stays empty, which the caller treats as a file
    // holding no tables.
    if (sqlite3_prepare_v2(db, "SELECT lower(name) FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return names;
}

int sqliteSchemaVersion(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int version = 0;
    // A missing table fails the prepare, and an empty table yields NULL, which reads as 0. Either
    // way, notOurs gets 0 and rejects the file.
    if (sqlite3_prepare_v2(db, "SELECT max(Version) FROM SchemaVersion", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return version;
}

int verifySqlite(const QString& file) {
    if (!QFileInfo(file).isFile())
        throw BackupError(QStringLiteral("There is no backup file %1.").arg(QDir::toNativeSeparators(file)));
    SqliteHandle db = openSqlite(file, SQLITE_OPEN_READONLY);
    sqlite3_stmt* st = nullptr;
    QString verdict;
    // Only the first row of integrity_check is read, and a healthy file reports exactly "ok".
    // Otherwise that first problem, or SQLite's error, becomes the reason shown to the user.
    if (sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else
        verdict = QString::fromUtf8(sqlite3_errmsg(db.get()));
    sqlite3_finalize(st);
    const QStringList names = sqliteTableNames(db.get());
    const int tables = int(names.size());
    // A file with no tables is reported as such. A damaged file that still lists tables shows the
    // integrity verdict instead.
    if (verdict != QLatin1String("ok") || tables <= 0)
        throw BackupError(QStringLiteral("The backup %1 is not usable: %2.")
                              .arg(QDir::toNativeSeparators(file), tables == 0 ? QStringLiteral("it holds no tables") : verdict));
    const QString why = notOurs(names, sqliteSchemaVersion(db.get()));
    if (!why.isEmpty())
        throw BackupError(QStringLiteral("The backup %1 is not usable: %2.").arg(QDir::toNativeSeparators(file), why));
    // The table count is returned so a restore can later be checked against it.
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
    // --no-password makes the tool fail rather than wait for a password prompt that nobody can
    // answer.
    return args << QStringLiteral("--no-password");
}

// How long a restore waits for another session's lock before it gives up (and lets the
// sessions queued behind it go on); tests shorten it.
int restoreLockTimeoutMs() {
    const int ms = qEnvironmentVariableIntValue("QUILLA_RESTORE_LOCK_TIMEOUT_MS");
    // An unset, non-numeric or non-positive value gives the default of 10 seconds.
    return ms > 0 ? ms : 10000;
}

// Called every quarter second while a tool runs.
using ToolWatch = std::function<void()>;

QString runTool(const QString& tool, const QStringList& args, const DatabaseTarget* t, const QString& what,
                const QString& applicationName = {}, const ToolWatch& watch = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (t && !t->passFile.isEmpty())
        env.insert(QStringLiteral("PGPASSFILE"), t->passFile);
    // A server that cannot be reached fails within 15 seconds instead of hanging the tool.
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("15"));
    // The application name is what lets a restore find its own session in pg_stat_activity.
    if (!applicationName.isEmpty())
        env.insert(QStringLiteral("PGAPPNAME"), applicationName);
    p.setProcessEnvironment(env);
    // The tool ends with this process: a killed backup must not leave pg_dump writing.
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    p.start(tool, args);
    if (!p.waitForStarted(15000))
        throw BackupError(QStringLiteral("Cannot %1: %2 could not be started (is the PostgreSQL client installed?).").arg(what, tool));
    // Closing stdin gives the tool end-of-input at once, should it read from it.
    p.closeWriteChannel();
    // A large catalog takes a while; the tool reports its own connection failures.
    while (p.state() != QProcess::NotRunning && !p.waitForFinished(250))
        if (watch)
            watch();
    const QString errors = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    // A crash or a non-zero exit is an error, and the tool's own stderr becomes the reason, or a
    // generic one when stderr is empty. Stdout is returned only on success, which is how the
    // listing and the version script reach verifyArchive.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw BackupError(QStringLiteral("Cannot %1: %2").arg(what, errors.isEmpty() ? tool + QStringLiteral(" failed.") : errors));
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

int verifyArchive(const QString& file) {
    if (!QFileInfo(file).isFile())
        throw BackupError(QStringLiteral("There is no backup file %1.").arg(QDir::toNativeSeparators(file)));
    // The archive's table of contents is read without any connection, so no target is passed.
    const QString contents = runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}, nullptr,
                                     QStringLiteral("read the backup %1").arg(QDir::toNativeSeparators(file)));
    // Counts table definitions only: a line like "215; 1259 16401 TABLE public invoice quilla"
    // matches, while its "TABLE DATA" entry does not.
    static const QRegularExpression table(QStringLiteral("^\\d+; \\d+ \\d+ TABLE (?!DATA)"), QRegularExpression::MultilineOption);
    int tables = 0;
    for (auto it = table.globalMatch(contents); it.hasNext(); it.next())
        ++tables;
    if (tables == 0)
        throw BackupError(QStringLiteral("The backup %1 is not usable: it holds no tables.").arg(QDir::toNativeSeparators(file)));
    // Captures the word after the schema, "invoice" in the example above, in lowercase for
    // notOurs.
    static const QRegularExpression named(QStringLiteral("^\\d+; \\d+ \\d+ TABLE \\S+ (\\S+) "),
                                          QRegularExpression::MultilineOption);
    QStringList names;
    for (auto it = named.globalMatch(contents); it.hasNext();)
        names << it.next().captured(1).toLower();
    // The version row, as the archive would restore it.
    const QString data = runTool(QStringLiteral("pg_restore"),
                                 {QStringLiteral("--data-only"), QStringLiteral("--table=schemaversion"),
                                  QStringLiteral("--file=-"), file},
                                 nullptr, QStringLiteral("read the backup %1").arg(QDir::toNativeSeparators(file)));
    int version = 0;
    // Takes the lines between "COPY … FROM stdin;" and the closing "\." only when every line is a
    // bare integer, and keeps the largest one. Any other form leaves the version at 0.
    static const QRegularExpression copied(QStringLiteral("^COPY [^\\n]*FROM stdin;\\n((?:\\d+\\n)*)\\\\\\."),
                                           QRegularExpression::MultilineOption);
    if (const auto m = copied.match(data); m.hasMatch())
        for (const QString& line : m.captured(1).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            version = std::max(version, line.toInt());
    const QString why = notOurs(names, version);
    if (!why.isEmpty())
        throw BackupError(QStringLiteral("The backup %1 is not usable: %2.").arg(QDir::toNativeSeparators(file), why));
    return tables;
}

// Names in a file name: letters, digits, '-' and '_' only.
QString fileNamePart(const QString& text) {
    // Each character other than a letter, digit, '-' or '_' becomes '_', so "Shop Data 2" becomes
    // "Shop_Data_2". An empty name becomes "database".
    QString out;
    for (const QChar c : text)
        out += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') ? c : QLatin1Char('_');
    return out.isEmpty() ? QStringLiteral("database") : out;
}

int tablesIn(const Database& db) {
    // SQLite counts its own tables, while PostgreSQL counts only the public schema's tables.
    const QString sql = db.target().kind == ServerKind::SQLite
                            ? QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")
                            : QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'public'");
    return db.value(sql).toInt();
}

} // namespace

int VerifyBackup(ServerKind kind, const QString& file) {
    // Throws BackupError whenever the file is unusable. Otherwise it returns the number of tables
    // the file holds.
    return kind == ServerKind::SQLite ? verifySqlite(file) : verifyArchive(file);
}

namespace {

// The leftovers of backups that were killed before they could clean up: their
// temporary files, which a live backup keeps locked.
void removeStaleParts(const QString& folder) {
    const QDir dir(folder);
    // unlink's result is ignored, so a file that cannot be removed is simply left in place.
    const auto remove = [](const QString& path) { ::unlink(QFile::encodeName(path).constData()); };
    for (const QString& name : dir.entryList({QStringLiteral(".quilla-*.part")}, QDir::Files | QDir::Hidden)) {
        const QString path = dir.filePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // The non-blocking lock succeeds only when no PartGuard anywhere still holds the file, so
        // a live backup's temporary file is never removed. The lock is dropped when the file is
        // closed just below.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            remove(path);
            for (const char* companion : kSQLiteCompanions)
                remove(path + QLatin1String(companion));
        }
        ::close(fd);
    }
    // A journal whose backup is gone.
    for (const QString& name : dir.entryList({QStringLiteral(".quilla-*.part-*")}, QDir::Files | QDir::Hidden))
        if (!QFileInfo::exists(dir.filePath(name.left(name.lastIndexOf(QLatin1String(".part-")) + 5))))
            remove(dir.filePath(name));
}

// The temporary file of a backup under way, locked for as long as this process works on
// it (a lock the kernel drops when the process dies), and SQLite's journal of it.
class PartGuard {
public:
    explicit PartGuard(QString path) : path_(std::move(path)) {
        // The lock is taken on the temporary file that FileReplacement has started. It lasts until
        // the destructor closes the descriptor, or until the process dies.
        fd_ = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_CLOEXEC);
        if (fd_ >= 0)
            ::flock(fd_, LOCK_EX | LOCK_NB);
    }
    // Removes SQLite's side files of the temporary copy first, then releases the lock. Because the
    // guard is declared after the FileReplacement in writeBackup, it is destroyed before it.
    ~PartGuard() {
        for (const char* companion : kSQLiteCompanions)
            QFile::remove(path_ + QLatin1String(companion));
        if (fd_ >= 0)
            ::close(fd_);
    }
    PartGuard(const PartGuard&) = delete;
    PartGuard& operator=(const PartGuard&) = delete;

private:
    QString path_;
    int fd_ = -1;
};

QString backupName(const QString& folder, const QString& name, const QDateTime& at, const QString& tag, bool sqlite,
                   int attempt) {
    // The name follows the pattern quilla-<name>-<yyyyMMdd-HHmmss>[-tag][-attempt], then .db for
    // SQLite or .dump for a custom-format dump. The first attempt carries no number, so numbering
    // starts at -2.
    QString stem = QStringLiteral("quilla-%1-%2").arg(name, at.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    if (!tag.isEmpty())
        stem += QLatin1Char('-') + tag;
    if (attempt > 1)
        stem += QStringLiteral("-%1").arg(attempt);
    return QDir(folder).filePath(stem + (sqlite ? QStringLiteral(".db") : QStringLiteral(".dump")));
}

BackupFile writeBackup(const DatabaseTarget& t, const QString& folder, const QDateTime& at, const QString& tag,
                       const BackupProgress& progress) {
    const bool sqlite = t.kind == ServerKind::SQLite;
    // A database that is not there gets no backup folder either.
    if (sqlite && !QFileInfo(t.sqlitePath).isFile())
        throw BackupError(QStringLiteral("There is no database file %1.").arg(QDir::toNativeSeparators(t.sqlitePath)));
    if (!sqlite) {
        try {
            // Only proves the catalog exists and can be reached. The connection is dropped at
            // once.
            Database::open(t, Database::OpenMode::MustExist);
        } catch (const DatabaseError& e) {
            throw BackupError(QStringLiteral("Cannot back up %1: %2").arg(t.describe(), e.message()));
        }
    }
    if (!QDir().mkpath(folder))
        throw BackupError(QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(folder)));
    // Runs before a free name is chosen, so that orphaned temporary files from killed backups do
    // not build up in the folder.
    removeStaleParts(folder);
    const QString name = fileNamePart(sqlite ? QFileInfo(t.sqlitePath).completeBaseName() : t.catalog);
    int attempt = 1;
    // The first attempt number whose file does not exist yet.
    while (QFileInfo::exists(backupName(folder, name, at, tag, sqlite, attempt)))
        ++attempt;
    QString path = backupName(folder, name, at, tag, sqlite, attempt);
    const auto named = [](const QString& p) { return QStringLiteral("the backup %1").arg(QDir::toNativeSeparators(p)); };
    data::FileReplacement out(path, named(path));
    QString error;
    if (!out.begin(&error))
        throw BackupError(error);
    const PartGuard part(out.temporaryPath());
    const QString what = QStringLiteral("back up %1").arg(t.describe());
    if (sqlite) {
        SqliteHandle from = openSqlite(t.sqlitePath, SQLITE_OPEN_READONLY);
        SqliteHandle to = openSqlite(out.temporaryPath(), SQLITE_OPEN_READWRITE);
        copyPages(from.get(), to.get(), what, progress);
        // The copy keeps the source's journal mode; a backup is a single file.
        sqlite3_exec(to.get(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
        // release hands the connection to sqlite3_close so its result can be checked. The source
        // connection is closed by its handle.
        if (sqlite3_close(to.release()) != SQLITE_OK)
            throw BackupError(QStringLiteral("Cannot %1: the copy could not be closed.").arg(what));
    } else {
        // pg_dump gives no page count, so progress is asked once with (0, 0), only to offer the
        // chance to stop before the dump starts.
        if (progress && !progress(0, 0))
            throw BackupError(QStringLiteral("The backup was stopped before it was complete; nothing was kept."));
        runTool(QStringLiteral("pg_dump"),
                serverOptions(t) + QStringList{QStringLiteral("--format=custom"), QStringLiteral("--no-owner"),
                                               QStringLiteral("--file"), out.temporaryPath(), QStringLiteral("--dbname"),
                                               t.catalog},
                &t, what);
    }
    BackupFile result;
    // The temporary file is verified before it gets its final name, so an unusable backup is never
    // kept under a backup's name.
    result.tables = VerifyBackup(t.kind, out.temporaryPath());
    // Another backup of the same second may have taken the name meanwhile: the next one.
    for (bool taken = true; taken;) {
        // If the name was taken in the meantime, the next attempt number is tried. Any other
        // failure is thrown.
        if (out.commitAsNew(&error, &taken))
            break;
        if (!taken)
            throw BackupError(error);
        path = backupName(folder, name, at, tag, sqlite, ++attempt);
        out.retarget(path, named(path));
    }
    result.path = path;
    // The size is read from the committed file under its final name.
    result.bytes = QFileInfo(path).size();
    return result;
}

void restoreInto(const DatabaseTarget& t, const QString& file, bool clean) {
    const QString what = QStringLiteral("restore %1 into %2").arg(QDir::toNativeSeparators(file), t.describe());
    if (t.kind == ServerKind::SQLite) {
        // The backup's pages replace all of the target file's pages. The clean flag plays no part
        // for SQLite.
        SqliteHandle from = openSqlite(file, SQLITE_OPEN_READONLY);
        SqliteHandle to = openSqlite(t.sqlitePath, SQLITE_OPEN_READWRITE);
        copyPages(from.get(), to.get(), what);
        if (sqlite3_close(to.release()) != SQLITE_OK)
            throw BackupError(QStringLiteral("Cannot %1: the database could not be closed.").arg(what));
        return;
    }
    // --single-transaction together with --exit-on-error makes the restore all or nothing: the
    // first error rolls back everything.
    QStringList args = serverOptions(t) + QStringList{QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
                                                      QStringLiteral("--no-owner"), QStringLiteral("--dbname"), t.catalog};
    if (clean)
        args << QStringLiteral("--clean") << QStringLiteral("--if-exists");
    // The archive sets lock_timeout to 0 itself, so the wait for other sessions' locks is
    // bounded from outside: a restore blocked longer than the time-out is cancelled (its
    // one transaction rolls back, and the sessions queued behind it go on), naming who
    // holds the database.
    const QString app = QStringLiteral("quilla-restore-%1").arg(::getpid());
    std::unique_ptr<Database> monitor;
    try {
        // A separate connection for watching, since the restore itself runs in pg_restore's own
        // session.
        monitor = Database::open(t, Database::OpenMode::MustExist);
    } catch (const DatabaseError& e) {
        throw BackupError(QStringLiteral("Cannot %1: %2").arg(what, e.message()));
    }
    QElapsedTimer blocked;
    QString holders;
    bool cancelled = false;
    // Returns early once a cancel has been sent. After that the restore is only waited out, so a
    // repeated cancel cannot hit an unrelated session.
    const ToolWatch watch = [&] {
        if (cancelled)
            return;
        try {
            QSqlQuery q = monitor->run(
                QStringLiteral("SELECT a.pid, (SELECT string_agg(COALESCE(NULLIF(b.application_name, ''), 'a program') "
                               "|| ' of user ' || b.usename || ' on ' || COALESCE(host(b.client_addr), 'this machine') "
                               "|| ' (' || b.state || ')', '; ') FROM pg_stat_activity b "
                               "WHERE b.pid = ANY(pg_blocking_pids(a.pid))) "
                               "FROM pg_stat_activity a WHERE a.application_name = ? AND a.wait_event_type = 'Lock'"),
                {app});
            // No row means the restore is not waiting on a lock right now, so the blocked time
            // starts over. Only an unbroken wait counts toward the time-out.
            if (!q.next()) {
                blocked.invalidate();
                return;
            }
            if (!blocked.isValid())
                blocked.start();
            holders = q.value(1).toString();
            const QVariant pid = q.value(0);
            // The query is finished before the same connection runs the cancel.
            q.finish();
            // After the time-out (10 seconds by default), the restore's backend is cancelled. Its
            // single transaction then rolls back, and pg_restore exits with an error.
            if (blocked.elapsed() >= restoreLockTimeoutMs()) {
                monitor->run(QStringLiteral("SELECT pg_cancel_backend(?)"), {pid});
                cancelled = true;
            }
        } catch (const DatabaseError&) {
            // Watching is a courtesy: without it the restore simply waits.
        }
    };
    try {
        runTool(QStringLiteral("pg_restore"), args << file, &t, what, app, watch);
    } catch (const BackupError&) {
        // Failures that the watcher did not cause pass through as they are. A cancel is reported
        // instead as the database being in use, naming the sessions that held it.
        if (!cancelled)
            throw;
        throw BackupError(QStringLiteral("Cannot %1: the database is in use%2, and the restore must have it alone. "
                                         "Nothing was changed; ask them to close Quilla Closing (or end their work) "
                                         "and restore again.")
                              .arg(what, holders.isEmpty() ? QString() : QStringLiteral(" by ") + holders));
    }
}

// The restored database opens as ours, at the backup's version, with its tables.
QString restoredProblem(const DatabaseTarget& t, int tables) {
    try {
        const auto db = Database::open(t, Database::OpenMode::MustExist);
        // The table count may be higher than the backup's but never lower. If a backup has 40
        // tables and the restored database has 38, that is reported as the problem.
        if (db->contentAtOpen() != DatabaseContent::Quilla)
            return QStringLiteral("it does not open as a Quilla Closing database");
        if (tablesIn(*db) < tables)
            return QStringLiteral("it holds %1 tables where the backup has %2").arg(tablesIn(*db)).arg(tables);
        return {};
    } catch (const DatabaseError& e) {
        // A database that cannot be opened at all is reported as the problem, not thrown.
        return e.reason();
    }
}

} // namespace

BackupFile BackupDatabase(const DatabaseTarget& t, const QString& folder, const QDateTime& at, const BackupProgress& progress) {
    // No tag, so the name carries only the database's name and the time.
    return writeBackup(t, folder, at, {}, progress);
}

QString RestoreDatabase(const DatabaseTarget& t, const QString& file, bool replace, const QString& safetyFolder) {
    // Verification comes first, so an unusable file leaves the target untouched.
    const int tables = VerifyBackup(t.kind, file);
    // Opening creates an empty database (file or catalog) when there is none, and refuses
    // one that is not ours.
    bool holdsData = false;
    {
        // Inside its own block so the connection is closed before anything is written to the
        // target.
        std::unique_ptr<Database> db;
        try {
            db = Database::open(t, Database::OpenMode::CreateIfMissing);
        } catch (const DatabaseError& e) {
            throw BackupError(e.message());
        }
        holdsData = tablesIn(*db) > 0;
        // A target that already holds data is replaced only when replace is true. An empty or
        // newly created target is always restored into.
        if (!replace && holdsData)
            throw BackupError(QStringLiteral("The database %1 already holds data; restoring would replace it (--force "
                                             "replaces it).")
                                  .arg(t.describe()));
    }
    QString safety;
    if (holdsData) {
        // With no safety folder given, the safety copy goes next to the backup being restored.
        const QString folder = safetyFolder.isEmpty() ? QFileInfo(file).absolutePath() : safetyFolder;
        safety = writeBackup(t, folder, QDateTime::currentDateTime(), QStringLiteral("before-restore"), {}).path;
    }
    // Always restored with clean, so the target's existing objects are dropped first.
    restoreInto(t, file, true);
    const QString problem = restoredProblem(t, tables);
    // Returns the safety copy's path, or an empty string when the target held nothing.
    if (problem.isEmpty())
        return safety;
    if (safety.isEmpty())
        throw BackupError(QStringLiteral("The restored database %1 does not check out: %2.").arg(t.describe(), problem));
    // The safety copy is put back the same way. If putting it back fails, that error is thrown
    // instead of the message below.
    restoreInto(t, safety, true);
    throw BackupError(QStringLiteral("The restored database %1 did not check out (%2), so what it held before was put "
                                     "back from %3.")
                          .arg(t.describe(), problem, QDir::toNativeSeparators(safety)));
}

} // namespace quilla::data
