#pragma once

#include "data/database.h"
#include "data/database_target.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quilla::cli {

// What every headless command shares: the workstation's settings and its database.
struct CommonOptions {
    QString settingsRoot;
    std::optional<data::DatabaseTarget> database; // --database, else the workstation's own
    // --workstation: the name this run works under, else the host's. It keys the
    // workstation's own rows (report work rows, ledgers) and its database setting, so
    // several runs on one machine can act as several workstations on one server.
    QString workstation;

    // The database the command works on: --database, or what the settings name.
    data::DatabaseTarget resolveDatabase() const;
};

struct CommandContext {
    CommonOptions common;
    QStringList args; // the command's own arguments, common options removed
    QTextStream& out;
    QTextStream& err;
};

struct Command {
    QString name;
    QString summary;
    QString usage; // shown by "quilla-closing NAME --help"
    std::function<int(CommandContext&)> run;
};

// Commands register here, in the order --help lists them.
const std::vector<Command>& Commands();

// Runs the command named by the arguments and returns its exit code; returns
// std::nullopt when there is no command (the desktop program starts instead, with the
// common options given, filled into *desktop when it is not null).
std::optional<int> RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err,
                                  CommonOptions* desktop = nullptr);

// The workstation name of the command being run (its --workstation, else the host
// name): for code that keys rows by workstation without a context at hand.
QString CommandWorkstation();

// Opens the command's database, reporting failures on ctx.err; nullptr on failure.
std::unique_ptr<data::Database> OpenForCommand(CommandContext& ctx, data::Database::OpenMode mode);

// Commands defined in their own files.
Command InitCommand();
Command DemoDataCommand();
Command ReportCommand();
Command PrintInvoiceCommand();
Command PrintServerCommand();
Command BackupCommand();
Command RestoreCommand();
Command BankEntryCommand();
Command ExpenseCommand();

} // namespace quilla::cli
