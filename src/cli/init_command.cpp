/*
 * Implements the init command. It first writes whichever login and database settings files the
 * workstation is missing, then opens the database, creating it when it is missing. It then runs
 * EnsureSchema and reports whether it created the database, upgraded it or found it current. A
 * settings-file failure or a database failure prints a message and returns 1.
 */
#include "cli/command_line.h"

#include "data/schema.h"
#include "data/settings_files/local_settings.h"
#include "data/settings_files/settings_file.h"
#include "platform/system_services.h"

namespace quilla::cli {

namespace {

int runInit(CommandContext& ctx) {
    if (!ctx.args.isEmpty())
        throw UsageError(QStringLiteral("unexpected argument \"%1\".").arg(ctx.args.first()));
    try {
        // init also sets the workstation up, so that the desktop program finds its files.
        const data::LocalSettings settings(ctx.common.settingsRoot);
        settings.ensureLoginFiles(ctx.common.workstation);
        settings.ensureDatabaseFiles();
    } catch (const data::SettingsFileError& e) {
        ctx.err << "quilla-closing init: " << e.message() << "\n";
        return 1;
    }
    auto db = OpenForCommand(ctx, data::Database::OpenMode::CreateIfMissing);
    if (!db)
        return 1;
    try {
        const data::SchemaResult r = data::EnsureSchema(*db);
        const QString where = db->target().describe();
        // Reported as created only when there was no earlier version and every table SchemaTables
        // lists was created. Any version change, created table or added column counts as an
        // upgrade; for example, version 3 to 4 with 2 columns added.
        if (r.fromVersion == 0 && r.tablesCreated == int(data::SchemaTables().size()))
            ctx.out << "Created the database " << where << " (schema version " << r.toVersion
                    << ").\n";
        else if (r.fromVersion != r.toVersion || r.tablesCreated || r.columnsAdded)
            ctx.out << "Upgraded the database " << where << " to schema version " << r.toVersion
                    << " (" << r.tablesCreated << " tables created, " << r.columnsAdded
                    << " columns added).\n";
        else
            ctx.out << "The database " << where << " is up to date (schema version "
                    << r.toVersion << ").\n";
    } catch (const data::DatabaseError& e) {
        ctx.err << "quilla-closing init: " << e.message() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

Command InitCommand() {
    return {QStringLiteral("init"), QStringLiteral("Create the database, or upgrade it to this program's schema."),
            {}, {},
            QStringLiteral("On a database that is up to date it changes nothing. It also writes the workstation's\n"
                           "settings files that are missing, so that the desktop program finds them."),
            runInit};
}

} // namespace quilla::cli
