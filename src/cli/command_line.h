#pragma once

#include "data/database.h"
#include "data/database_target.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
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
    bool quiet = false; // --quiet: nothing on standard output when all goes well
    bool verbose = false; // --verbose: a failed statement and the libraries' own warnings too

    // The database the command works on: --database, or what the settings name.
    data::DatabaseTarget resolveDatabase() const;
};

struct CommandContext {
    CommonOptions common;
    const QCommandLineParser& parser; // the command's own options, read
    QStringList args;                 // the command's positional arguments
    QTextStream& out;                 // what it did (silent under --quiet)
    QTextStream& err;
    // The option's value, or `otherwise` when it is not given.
    QString value(const QString& option, const QString& otherwise = {}) const;
    bool isSet(const QString& option) const { return parser.isSet(option); }
};

// A command line that cannot be run as it stands (an unknown option, a value that
// cannot be read): the command names it in one line, refers to its --help and exits 2.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

struct Command {
    QString name;
    QString summary;   // one line, for the list of commands
    QString arguments; // the positional arguments in the usage line, e.g. "NAME"
    QList<QCommandLineOption> options;
    QString notes; // shown after the options by "quilla-closing NAME --help"
    std::function<int(CommandContext&)> run;
    QStringList repeatable = {}; // options that may be given more than once
};

// Commands register here, in the order --help lists them.
const std::vector<Command>& Commands();

// The options every command takes (and the desktop program), in --help's order.
QList<QCommandLineOption> CommonOptionList();

// The arguments with the command, when there is one, right after the program's name
// (the options every command takes may come before it).
QStringList CommandFirst(const QStringList& arguments);

// Runs the command named by the arguments and returns its exit code; returns
// std::nullopt when there is no command (the desktop program starts instead, with the
// common options given, filled into *desktop when it is not null).
std::optional<int> RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err,
                                  CommonOptions* desktop = nullptr);

// The manual pages of both programs, as roff, from the tables --help shows.
QString ManualPage(const QString& program);

// The workstation name of the command being run (its --workstation, else the host
// name): for code that keys rows by workstation without a context at hand.
QString CommandWorkstation();

// The words of text in lines of at most width columns, for help texts.
QStringList WrappedText(const QString& text, qsizetype width);

// Refuses in words to lay out pages when the system has no font to lay them out in:
// every letter would print as a black box, or not at all. Needs a GUI application.
void RequireFonts(const QString& what);

// The name the user running the command logged in under (the account's name, else
// $USER), for the rows a command writes.
QString LoginName();

// Opens the command's database, reporting failures on ctx.err; nullptr on failure.
std::unique_ptr<data::Database> OpenForCommand(CommandContext& ctx, data::Database::OpenMode mode);

// Where a command writes a file the user named: the file itself, or, for "-",
// a temporary file copied to standard output once it is whole (a failed report
// sends nothing down the pipe).
class OutputFile {
public:
    explicit OutputFile(QString name);
    bool toStandardOutput() const { return name_ == QLatin1String("-"); }
    // The path the writer writes to.
    QString path() const;
    // Sends the written file to standard output when that was asked for; false and
    // *error when it cannot be read or written whole.
    bool finish(QString* error);

private:
    QString name_;
    std::unique_ptr<QTemporaryDir> dir_;
};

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
