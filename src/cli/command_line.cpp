#include "cli/command_line.h"

#include "data/settings_files/local_settings.h"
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
        "  --help                this command's usage\n");
}

void printHelp(QTextStream& out) {
    out << "Usage: quilla-closing [COMMAND] [OPTIONS]\n\n"
           "Without a command the desktop program starts.\n\nCommands:\n";
    for (const Command& c : Commands())
        out << QStringLiteral("  %1%2\n").arg(c.name.leftJustified(14), c.summary);
    out << "\n" << commonOptionsHelp();
}

} // namespace

data::DatabaseTarget CommonOptions::resolveDatabase() const {
    if (database)
        return *database;
    const data::LocalSettings settings(settingsRoot);
    return data::WorkstationDatabase(settings, platform::ComputerName(), platform::DataFolder());
}

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands{InitCommand(), DemoDataCommand(), ReportCommand(),
                                               PrintInvoiceCommand(), PrintServerCommand()};
    return commands;
}

std::unique_ptr<data::Database> OpenForCommand(CommandContext& ctx, data::Database::OpenMode mode) {
    try {
        return data::Database::open(ctx.common.resolveDatabase(), mode);
    } catch (const data::DatabaseError& e) {
        ctx.err << "quilla-closing: " << e.message() << "\n";
        return nullptr;
    }
}

std::optional<int> RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    if (arguments.size() <= 1)
        return std::nullopt;
    const QString name = arguments.at(1);
    if (name == QLatin1String("--help") || name == QLatin1String("-h") ||
        name == QLatin1String("help")) {
        printHelp(out);
        return 0;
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

    CommonOptions common;
    common.settingsRoot = platform::DefaultSettingsRoot();
    QStringList own;
    for (int i = 2; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out << "Usage: quilla-closing " << command->name << " " << command->usage << "\n\n"
                << command->summary << "\n\n"
                << commonOptionsHelp();
            return 0;
        }
        if (a == QLatin1String("--settings-root") || a == QLatin1String("--database")) {
            if (i + 1 >= arguments.size()) {
                err << "quilla-closing: " << a << " needs a value.\n";
                return 2;
            }
            const QString value = arguments.at(++i);
            if (a == QLatin1String("--settings-root")) {
                common.settingsRoot = value;
            } else {
                data::DatabaseTarget target;
                QString why;
                if (!data::DatabaseTarget::parse(value, &target, &why)) {
                    err << "quilla-closing: " << why << "\n";
                    return 2;
                }
                common.database = target;
            }
            continue;
        }
        own << a;
    }
    CommandContext ctx{common, own, out, err};
    return command->run(ctx);
}

} // namespace quilla::cli
