#include "cli/command_line.h"

#include "data/backup.h"
#include "data/settings_files/settings_file.h"
#include "platform/system_services.h"

#include <QDir>

#include <csignal>

namespace quilla::cli {

namespace {

// The value after an option, or an empty text after telling what is missing.
QString optionValue(CommandContext& ctx, const char* command, int& i) {
    if (i + 1 >= ctx.args.size() || ctx.args[i + 1].isEmpty()) {
        ctx.err << "quilla-closing " << command << ": " << ctx.args[i] << " needs a value.\n";
        return {};
    }
    return ctx.args[++i];
}

// SIGTERM or Ctrl+C stops a backup between two steps, and it cleans up after itself.
volatile std::sig_atomic_t g_stop = 0;
void stopBackup(int) { g_stop = 1; }

int runBackup(CommandContext& ctx) {
    QString folder = QDir(platform::DataFolder()).filePath(QStringLiteral("backup"));
    for (int i = 0; i < ctx.args.size(); ++i) {
        if (ctx.args[i] == QLatin1String("--to")) {
            folder = optionValue(ctx, "backup", i);
            if (folder.isEmpty())
                return 2;
        } else {
            ctx.err << "quilla-closing backup: unexpected argument \"" << ctx.args[i] << "\".\n";
            return 2;
        }
    }
    try {
        const data::DatabaseTarget target = ctx.common.resolveDatabase();
        std::signal(SIGTERM, stopBackup);
        std::signal(SIGINT, stopBackup);
        const data::BackupFile b = data::BackupDatabase(target, folder, QDateTime::currentDateTime(),
                                                        [](qint64, qint64) { return g_stop == 0; });
        ctx.out << "Wrote the backup " << QDir::toNativeSeparators(b.path) << " (" << b.bytes << " bytes, " << b.tables
                << " tables) of " << target.describe() << "; it reads back whole.\n";
        return 0;
    } catch (const data::BackupError& e) {
        ctx.err << "quilla-closing backup: " << e.message() << "\n";
    } catch (const data::SettingsFileError& e) {
        ctx.err << "quilla-closing backup: " << e.message() << "\n";
    }
    return 1;
}

int runRestore(CommandContext& ctx) {
    QString file;
    bool replace = false;
    for (int i = 0; i < ctx.args.size(); ++i) {
        if (ctx.args[i] == QLatin1String("--from")) {
            file = optionValue(ctx, "restore", i);
            if (file.isEmpty())
                return 2;
        } else if (ctx.args[i] == QLatin1String("--force")) {
            replace = true;
        } else {
            ctx.err << "quilla-closing restore: unexpected argument \"" << ctx.args[i] << "\".\n";
            return 2;
        }
    }
    if (file.isEmpty()) {
        ctx.err << "quilla-closing restore: name the backup with --from FILE.\n";
        return 2;
    }
    try {
        const data::DatabaseTarget target = ctx.common.resolveDatabase();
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
    return {QStringLiteral("backup"),
            QStringLiteral("Back the database up into a file and check that it reads back whole."),
            QStringLiteral("[--to DIR] [--settings-root DIR] [--database URL]\n"
                           "  --to DIR   the folder for the backup (default: the data folder's \"backup\")\n"
                           "An embedded database is copied through SQLite's online backup (others may keep\n"
                           "working); a PostgreSQL catalog is written by pg_dump in its archive format."),
            runBackup};
}

Command RestoreCommand() {
    return {QStringLiteral("restore"), QStringLiteral("Put a backup in place of the database's data."),
            QStringLiteral("--from FILE [--force] [--settings-root DIR] [--database URL]\n"
                           "  --from FILE  a backup written by \"quilla-closing backup\"\n"
                           "  --force      replace a database that already holds data\n"
                           "A PostgreSQL catalog that does not exist is created; the restore runs in one\n"
                           "transaction, so a failure leaves the catalog as it was."),
            runRestore};
}

} // namespace quilla::cli
