/*
 * Implements the backup and restore commands on top of data::BackupDatabase and
 * data::RestoreDatabase. Each run function checks its options through folderOrFile, resolves the
 * database target from the common options and calls into the data layer. It turns a BackupError or
 * SettingsFileError into one line on ctx.err and exit status 1. After a backup has been written,
 * pruneBackups may remove older backups of the same database. SIGTERM and SIGINT set g_stop, which
 * the progress callback hands back to BackupDatabase. BackupCommand and RestoreCommand package
 * each run function with its help texts for the command table.
 */
#include "cli/command_line.h"

#include "data/backup.h"
#include "data/settings_files/settings_file.h"
#include "platform/system_services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>

namespace quilla::cli {

namespace {

// Backups take no positional arguments; an option's value may not be empty.
QString folderOrFile(CommandContext& ctx, const QString& option, const QString& otherwise) {
    // A UsageError escapes the run function to RunCommandLine, which prints it with the command's
    // name and exits 2.
    if (!ctx.args.isEmpty())
        throw UsageError(QStringLiteral("unexpected argument \"%1\".").arg(ctx.args.first()));
    if (ctx.isSet(option) && ctx.value(option).isEmpty())
        throw UsageError(QStringLiteral("--%1 needs a value.").arg(option));
    // ctx.value falls back to otherwise only when the option is absent; a given but empty value
    // was already refused above.
    return ctx.value(option, otherwise);
}

// Removes the oldest backups of the same database beside the new one, so that `keep`
// are left (the new one among them). Backups are named after the database and their
// moment, so their names sort by age. Returns false after saying what could not go.
bool pruneBackups(CommandContext& ctx, const QString& newest, int keep) {
    // Matches NAME, eight digits, six digits, an optional -N, then .db or .dump. Group 1 is the
    // database's name and group 2 the extension, so .db and .dump backups of one name are counted
    // apart.
    static const QRegularExpression stamped(QStringLiteral("^(.*)-\\d{8}-\\d{6}(?:-\\d+)?\\.(db|dump)$"));
    const QFileInfo made(newest);
    const QRegularExpressionMatch own = stamped.match(made.fileName());
    // A new file named any other way has no siblings to compare with, so nothing is pruned and
    // that counts as success.
    if (!own.hasMatch())
        return true;
    QStringList same;
    // QDir::Name sorts ascending, so with the stamp in the name the oldest backups come first.
    for (const QString& name : made.dir().entryList(QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch m = stamped.match(name);
        if (m.hasMatch() && m.captured(1) == own.captured(1) && m.captured(2) == own.captured(2))
            same << name;
    }
    bool removed = true;
    // Removes the first size - keep names. Example: five matching backups and keep 2 give i = 0,
    // 1, 2, so three go and the two newest stay. The new file is skipped should it fall among
    // them.
    for (qsizetype i = 0; i + keep < same.size(); ++i) {
        if (same[i] == made.fileName())
            continue;
        QFile old(made.dir().filePath(same[i]));
        // A failed removal is reported and the loop goes on, so one file that cannot go does not
        // keep the others.
        if (!old.remove()) {
            ctx.err << "quilla-closing backup: cannot remove the old backup " << QDir::toNativeSeparators(old.fileName())
                    << ": " << old.errorString() << ".\n";
            removed = false;
        } else {
            ctx.out << "Removed the old backup " << QDir::toNativeSeparators(old.fileName()) << ".\n";
        }
    }
    return removed;
}

// SIGTERM or Ctrl+C stops a backup between two steps, and it cleans up after itself.
volatile std::sig_atomic_t g_stop = 0;
void stopBackup(int) { g_stop = 1; }

int runBackup(CommandContext& ctx) {
    const QString folder =
        folderOrFile(ctx, QStringLiteral("to"), QDir(platform::DataFolder()).filePath(QStringLiteral("backup")));
    // Zero stands for --keep not given: nothing is pruned.
    int keep = 0;
    if (ctx.isSet(QStringLiteral("keep"))) {
        bool ok = false;
        // toInt fails on text such as "3x", and keep < 1 refuses 0 and negatives, both before any
        // work starts.
        keep = ctx.value(QStringLiteral("keep")).toInt(&ok);
        if (!ok || keep < 1)
            throw UsageError(QStringLiteral("--keep takes a number of backups, at least 1, not \"%1\".")
                                 .arg(ctx.value(QStringLiteral("keep"))));
    }
    try {
        const data::DatabaseTarget target = ctx.common.resolveDatabase();
        // The handlers go in only after the target resolved, so a signal before that ends the
        // process the default way.
        std::signal(SIGTERM, stopBackup);
        std::signal(SIGINT, stopBackup);
        // The callback ignores its two counts and answers false once a signal has set g_stop.
        const data::BackupFile b = data::BackupDatabase(target, folder, QDateTime::currentDateTime(),
                                                        [](qint64, qint64) { return g_stop == 0; });
        ctx.out << "Wrote the backup " << QDir::toNativeSeparators(b.path) << " (" << b.bytes << " bytes, " << b.tables
                << " tables) of " << target.describe() << "; it reads back whole.\n";
        // Only once the new backup reads back whole do older ones go.
        return keep == 0 || pruneBackups(ctx, b.path, keep) ? 0 : 1;
    } catch (const data::BackupError& e) {
        ctx.err << "quilla-closing backup: " << e.message() << "\n";
    } catch (const data::SettingsFileError& e) {
        ctx.err << "quilla-closing backup: " << e.message() << "\n";
    }
    // Reached only after a caught error; a DatabaseError is not caught here and goes on to
    // RunCommandLine.
    return 1;
}

int runRestore(CommandContext& ctx) {
    const QString file = folderOrFile(ctx, QStringLiteral("from"), {});
    // Read as the replace flag for RestoreDatabase.
    const bool replace = ctx.isSet(QStringLiteral("force"));
    if (file.isEmpty())
        throw UsageError(QStringLiteral("name the backup with --from FILE."));
    try {
        const data::DatabaseTarget target = ctx.common.resolveDatabase();
        // An empty result means nothing was saved aside, and the sentence about it is left out.
        const QString safety = data::RestoreDatabase(target, file, replace);
        ctx.out << "Restored " << QDir::toNativeSeparators(file) << " into " << target.describe() << ".";
        if (!safety.isEmpty())
            ctx.out << " What it held before is kept in " << QDir::toNativeSeparators(safety) << ".";
        ctx.out << "\n";
        return 0;
    } catch (const data::BackupError& e) {
        ctx.err << "quilla-closing restore: " << e.message() << "\n";
    } catch (const data::SettingsFileError& e) {
        ctx.err << "quilla-closing restore: " << e.message() << "\n";
    }
    return 1;
}

} // namespace

Command BackupCommand() {
    // The fields follow Command's order: name, summary, positional arguments (none), options,
    // notes, run. repeatable keeps its empty default, so giving --to or --keep twice is a usage
    // error.
    return {QStringLiteral("backup"),
            QStringLiteral("Back the database up into a file and check that it reads back whole."),
            {},
            {{QStringLiteral("to"), QStringLiteral("the folder for the backup (default: the data folder's \"backup\")"),
              QStringLiteral("DIR")},
             {QStringLiteral("keep"),
              QStringLiteral("once the new backup reads back whole, remove the oldest backups of the same database in "
                             "the folder so that N are left (default: keep them all)"),
              QStringLiteral("N")}},
            QStringLiteral("An embedded database is copied through SQLite's online backup (others may keep\n"
                           "working); a PostgreSQL catalog is written by pg_dump in its archive format."),
            runBackup};
}

Command RestoreCommand() {
    return {QStringLiteral("restore"), QStringLiteral("Put a backup in place of the database's data."),
            {},
            {{QStringLiteral("from"), QStringLiteral("a backup written by \"quilla-closing backup\""), QStringLiteral("FILE")},
             {QStringLiteral("force"), QStringLiteral("replace a database that already holds data")}},
            QStringLiteral("A PostgreSQL catalog that does not exist is created; the restore runs in one\n"
                           "transaction, so a failure leaves the catalog as it was."),
            runRestore};
}

} // namespace quilla::cli
