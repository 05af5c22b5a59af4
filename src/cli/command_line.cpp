#include "cli/command_line.h"

#include "data/settings_files/local_settings.h"
#include "data/settings_files/settings_file.h"
#include "platform/system_services.h"

namespace quilla::cli {

namespace {

QString commonOptionsHelp() {
    return QStringLiteral(
        "Options every command takes:\n"
        "  --settings-root DIR   the workstation's settings folder (default: $QUILLA_SETTINGS_ROOT,\n"
        "                        else the user's configuration folder)\n"
        "  --database sqlite:PATH | postgresql://USER@HOST[:PORT]/CATALOG\n"
        "                        the database to use (default: the workstation's own setting)\n"
        "  --workstation NAME    the workstation name to work under (default: the host name);\n"
        "                        its report work rows and ledgers are its own\n"
        "  --help                this command's usage\n");
}

void printHelp(QTextStream& out) {
    out << "Usage: quilla-closing [COMMAND] [OPTIONS]\n\n"
           "Without a command the desktop program starts (it takes --settings-root and\n"
           "--database too).\n\nCommands:\n";
    for (const Command& c : Commands())
        out << QStringLiteral("  %1%2\n").arg(c.name.leftJustified(14), c.summary);
    out << "\n" << commonOptionsHelp();
}

} // namespace

data::DatabaseTarget CommonOptions::resolveDatabase() const {
    if (database)
        return *database;
    const data::LocalSettings settings(settingsRoot);
    return data::WorkstationDatabase(settings, workstation, platform::DataFolder());
}

namespace {
QString runningWorkstation;
} // namespace

QString CommandWorkstation() {
    return runningWorkstation.isEmpty() ? platform::ComputerName() : runningWorkstation;
}

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands{InitCommand(), DemoDataCommand(), ReportCommand(),
                                               PrintInvoiceCommand(), PrintServerCommand(),
                                               BackupCommand(),       RestoreCommand(),
                                               BankEntryCommand(),    ExpenseCommand()};
    return commands;
}

std::unique_ptr<data::Database> OpenForCommand(CommandContext& ctx, data::Database::OpenMode mode) {
    try {
        return data::Database::open(ctx.common.resolveDatabase(), mode);
    } catch (const data::DatabaseError& e) {
        ctx.err << "quilla-closing: " << e.message() << "\n";
    } catch (const data::SettingsFileError& e) {
        ctx.err << "quilla-closing: " << e.message() << "\n";
    }
    return nullptr;
}

namespace {

bool isCommonOption(const QString& a) {
    return a == QLatin1String("--settings-root") || a == QLatin1String("--database") ||
           a == QLatin1String("--workstation");
}

// Takes --settings-root, --database and --workstation out of the arguments from index
// first on; the rest are returned in *own. Returns an exit code when an option is wrong.
std::optional<int> takeCommonOptions(const QStringList& arguments, int first, CommonOptions* common,
                                     QStringList* own, QTextStream& err) {
    for (int i = first; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (isCommonOption(a)) {
            if (i + 1 >= arguments.size()) {
                err << "quilla-closing: " << a << " needs a value.\n";
                return 2;
            }
            const QString value = arguments.at(++i);
            if (a == QLatin1String("--settings-root")) {
                common->settingsRoot = value;
            } else if (a == QLatin1String("--workstation")) {
                // The name keys rows and names files: a blank or a path separator in
                // it would make it a different name somewhere.
                if (value.trimmed().isEmpty() || value.trimmed() != value || value.contains(QLatin1Char('/')) ||
                    value.contains(QLatin1Char('\\'))) {
                    err << "quilla-closing: --workstation takes a name without blanks around it or slashes, not \""
                        << value << "\".\n";
                    return 2;
                }
                common->workstation = value;
            } else {
                data::DatabaseTarget target;
                QString why;
                if (!data::DatabaseTarget::parse(value, &target, &why)) {
                    err << "quilla-closing: " << why << "\n";
                    return 2;
                }
                common->database = target;
            }
            continue;
        }
        *own << a;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err,
                                  CommonOptions* desktop) {
    if (arguments.size() <= 1)
        return std::nullopt;
    const QString name = arguments.at(1);
    if (name == QLatin1String("--help") || name == QLatin1String("-h") ||
        name == QLatin1String("help")) {
        printHelp(out);
        return 0;
    }
    if (isCommonOption(name)) {
        // The desktop program with the options every command takes.
        CommonOptions common;
        common.settingsRoot = platform::DefaultSettingsRoot();
        common.workstation = platform::ComputerName();
        QStringList rest;
        if (const std::optional<int> bad = takeCommonOptions(arguments, 1, &common, &rest, err))
            return bad;
        if (rest.contains(QLatin1String("--help")) || rest.contains(QLatin1String("-h"))) {
            printHelp(out);
            return 0;
        }
        if (!rest.isEmpty()) {
            err << "quilla-closing: unexpected argument \"" << rest.first()
                << "\"; a command comes before its options.\n\n";
            printHelp(err);
            return 2;
        }
        if (desktop)
            *desktop = common;
        return std::nullopt;
    }
    const Command* command = nullptr;
    for (const Command& c : Commands())
        if (c.name == name)
            command = &c;
    if (!command) {
        err << "quilla-closing: unknown command \"" << name << "\".\n\n";
        printHelp(err);
        return 2;
    }

    for (int i = 2; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out << "Usage: quilla-closing " << command->name << " " << command->usage << "\n\n"
                << command->summary << "\n\n"
                << commonOptionsHelp();
            return 0;
        }
    }
    CommonOptions common;
    common.settingsRoot = platform::DefaultSettingsRoot();
    common.workstation = platform::ComputerName();
    QStringList own;
    if (const std::optional<int> bad = takeCommonOptions(arguments, 2, &common, &own, err))
        return bad;
    CommandContext ctx{common, own, out, err};
    runningWorkstation = common.workstation;
    // A command reports what went wrong and exits 1; nothing escapes to abort the process.
    try {
        return command->run(ctx);
    } catch (const data::DatabaseError& e) {
        err << "quilla-closing " << command->name << ": " << e.message() << "\n";
    } catch (const data::SettingsFileError& e) {
        err << "quilla-closing " << command->name << ": " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "quilla-closing " << command->name << ": " << QString::fromLocal8Bit(e.what()) << "\n";
    } catch (...) {
        err << "quilla-closing " << command->name << ": an unexpected error ended the command.\n";
    }
    return 1;
}

} // namespace quilla::cli
