/*
 * Drives the headless side of the program. It parses the command line, picks a registered command
 * or leaves the desktop program to start, and renders the same option tables as --help text and as
 * roff manual pages. RunCommandLine first lets CommandFirst move the command right after the
 * program's name. It then handles "help", a desktop start with common options, or a command parsed
 * with the common options plus its own. UsageError and parser mistakes map to status 2 through
 * usageMistake, and other errors caught while a command runs map to 1. runningWorkstation is set
 * just before a command runs, so CommandWorkstation reflects it only from then on.
 */
#include "cli/command_line.h"

#include "data/settings_files/local_settings.h"
#include "data/settings_files/settings_file.h"
#include "platform/system_services.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIODevice>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <pwd.h>
#include <unistd.h>

namespace quilla::cli {

namespace {

// Prefix of every usage and error line.
const QString kProgram = QStringLiteral("quilla-closing");

// Where --quiet sends what a command did.
class Discard : public QIODevice {
protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Claims every byte written, so QTextStream sees no error, then drops them; reading always
    // fails.
    qint64 writeData(const char*, qint64 len) override { return len; }
};

// The first name of an option as a user types it: "-h, --help" or "--pdf FILE".
QString spelled(const QCommandLineOption& o) {
    QStringList names;
    // One-letter names take a single dash: {"q", "quiet"} gives "-q, --quiet", and a value name
    // adds " FILE".
    for (const QString& n : o.names())
        names << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
    QString text = names.join(QStringLiteral(", "));
    if (!o.valueName().isEmpty())
        text += QLatin1Char(' ') + o.valueName();
    return text;
}

} // namespace

QStringList WrappedText(const QString& text, qsizetype width) {
    QStringList lines;
    QString line;
    // Only spaces separate words; runs of spaces collapse, and a newline stays inside its word.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Greedy fill: a word starts a new line when a space and the word would pass width.
        // Example with width 4: "a bb ccc" gives "a bb" (1 + 1 + 2 = 4 fits) and "ccc". A word
        // longer than width is never split and takes a line of its own.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // The last line is kept only when not empty, so empty text gives an empty list.
    if (!line.isEmpty())
        lines << line;
    return lines;
}

namespace {

QString optionsText(const QList<QCommandLineOption>& options) {
    // Descriptions start at column 24 and are wrapped to 78 - 24 = 54 columns.
    constexpr qsizetype column = 24, width = 78;
    QString text;
    for (const QCommandLineOption& o : options) {
        if (o.flags() & QCommandLineOption::HiddenFromHelp)
            continue;
        QString left = QStringLiteral("  ") + spelled(o);
        const QStringList lines = WrappedText(o.description(), width - column);
        // A name of 23 columns or more would leave no blank before its description, so it takes a
        // line of its own and the description starts below it at column 24.
        if (left.size() >= column - 1) {
            text += left + QLatin1Char('\n');
            left.clear();
        }
        for (const QString& line : lines) {
            // Only the first description line carries the name; the lines after it are padded with
            // blanks to the column.
            text += left.leftJustified(column) + line + QLatin1Char('\n');
            left.clear();
        }
    }
    return text;
}

QString topHelp() {
    QString text = QStringLiteral(
        "Usage: quilla-closing [COMMAND] [OPTIONS]\n\n"
        "Without a command the desktop program starts (it takes the options every command\n"
        "takes). \"quilla-closing help COMMAND\" or \"quilla-closing COMMAND --help\" shows a\n"
        "command's options.\n\nCommands:\n");
    // Command names are padded to 15 columns, so the summaries line up after the two-space indent.
    for (const Command& c : Commands())
        text += QStringLiteral("  %1%2\n").arg(c.name.leftJustified(15), c.summary);
    // -V is written out by hand because CommonOptionList does not hold versionOption; its padding
    // matches the 24-column layout of optionsText.
    text += QStringLiteral("\nOptions every command takes:\n") + optionsText(CommonOptionList()) +
            QStringLiteral("  -V, --version         the program's version\n\n"
                           "Exit status: 0 when the command did what it was asked, 1 when it failed while\n"
                           "working (it says why on standard error), 2 for a command line it cannot run.\n");
    return text;
}

QString commandHelp(const Command& c) {
    // The arguments, when the command has any, follow its name after one space, as in "report
    // NAME".
    QString text = QStringLiteral("Usage: quilla-closing %1%2 [OPTIONS]\n\n%3\n")
                       .arg(c.name, c.arguments.isEmpty() ? QString() : QLatin1Char(' ') + c.arguments, c.summary);
    if (!c.options.isEmpty())
        text += QStringLiteral("\nOptions:\n") + optionsText(c.options);
    text += QStringLiteral("\nOptions every command takes:\n") + optionsText(CommonOptionList());
    if (!c.notes.isEmpty())
        text += QLatin1Char('\n') + c.notes + QLatin1Char('\n');
    return text;
}

const Command* commandNamed(const QString& name) {
    // The pointer points into the static vector of Commands(), so it stays valid for the program's
    // life.
    for (const Command& c : Commands())
        if (c.name == name)
            return &c;
    return nullptr;
}

// One line saying what is wrong, and where the right use is shown.
int usageMistake(QTextStream& err, const QString& command, const QString& why) {
    // An empty command names just the program, so the hint points at the top-level --help.
    const QString who = command.isEmpty() ? kProgram : kProgram + QLatin1Char(' ') + command;
    err << who << ": " << why << "\nTry '" << who << " --help'.\n";
    // Returns 2, the status for a command line that cannot run, so callers can return it straight
    // away.
    return 2;
}

// What the parser says of a command line, in the words the commands use.
QString parseError(const QCommandLineParser& parser) {
    // Each pattern matches one of QCommandLineParser's English messages and rewrites it; for
    // example "Missing value after '--to'." becomes "--to needs a value.". The first match wins.
    static const QList<std::pair<QRegularExpression, QString>> said{
        {QRegularExpression(QStringLiteral("^Missing value after '(.*)'\\.$")), QStringLiteral("%1 needs a value.")},
        {QRegularExpression(QStringLiteral("^Unexpected value after '(.*)'\\.$")), QStringLiteral("%1 takes no value.")},
        {QRegularExpression(QStringLiteral("^Unknown option ('.*')\\.$")), QStringLiteral("unknown option %1.")},
        {QRegularExpression(QStringLiteral("^Unknown options: (.*)\\.$")), QStringLiteral("unknown options %1.")}};
    const QString text = parser.errorText();
    for (const auto& [pattern, words] : said) {
        const QRegularExpressionMatch m = pattern.match(text);
        if (m.hasMatch())
            return words.arg(m.captured(1));
    }
    // A message that no pattern knows passes through as the parser wrote it.
    return text;
}

// The common options' values, checked.
CommonOptions commonOptions(const QCommandLineParser& parser) {
    CommonOptions common;
    common.settingsRoot = parser.isSet(QStringLiteral("settings-root")) ? parser.value(QStringLiteral("settings-root"))
                                                                         : platform::DefaultSettingsRoot();
    // The host's name stands until a checked --workstation replaces it.
    common.workstation = platform::ComputerName();
    if (parser.isSet(QStringLiteral("workstation"))) {
        // The name keys rows and names files: a blank or a path separator in it would
        // make it a different name somewhere.
        const QString value = parser.value(QStringLiteral("workstation"));
        // Example: " till" and "till " fail the trimmed comparison, "a/b" and "a\b" fail the
        // separator tests, and an all-blank value fails the first test.
        if (value.trimmed().isEmpty() || value.trimmed() != value || value.contains(QLatin1Char('/')) ||
            value.contains(QLatin1Char('\\')))
            throw UsageError(
                QStringLiteral("--workstation takes a name without blanks around it or slashes, not \"%1\".").arg(value));
        common.workstation = value;
    }
    if (parser.isSet(QStringLiteral("database"))) {
        data::DatabaseTarget target;
        QString why;
        // parse writes its reason into why, which becomes the one-line usage message.
        if (!data::DatabaseTarget::parse(parser.value(QStringLiteral("database")), &target, &why))
            throw UsageError(why);
        common.database = target;
    }
    common.quiet = parser.isSet(QStringLiteral("quiet"));
    common.verbose = parser.isSet(QStringLiteral("verbose"));
    // The drivers' and libraries' own warnings ("Unable to free statement") are not for the
    // user of a command; --verbose lets them through for whoever looks into a failure.
    if (!common.verbose)
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            // The handler is process-wide and stays for the rest of the run: debug, info and
            // warning messages are dropped, while critical and fatal ones still reach standard
            // error.
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        });
    return common;
}

QCommandLineOption versionOption() {
    return QCommandLineOption({QStringLiteral("V"), QStringLiteral("version")}, QStringLiteral("the program's version"));
}

// Scans the raw arguments, for when the parse failed and isSet("help") cannot be asked.
bool asksForHelp(const QStringList& arguments) {
    for (const QString& a : arguments) {
        // Past "--" everything is positional, so a later "--help" is not a request for help.
        if (a == QLatin1String("--"))
            return false;
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return true;
    }
    return false;
}

QString versionText() {
    // The version is whatever the application set on QCoreApplication.
    return kProgram + QLatin1Char(' ') + QCoreApplication::applicationVersion() + QLatin1Char('\n');
}

} // namespace

QString CommandContext::value(const QString& option, const QString& otherwise) const {
    // isSet decides, not an empty value, so a given empty value comes back empty rather than as
    // otherwise.
    return parser.isSet(option) ? parser.value(option) : otherwise;
}

QList<QCommandLineOption> CommonOptionList() {
    // help is listed here and version is not: every command takes -h, while -V is added only where
    // the program itself parses, so a command's parser refuses it.
    return {
        {QStringLiteral("settings-root"),
         QStringLiteral("the workstation's settings folder (default: $QUILLA_SETTINGS_ROOT, else the user's "
                        "configuration folder)"),
         QStringLiteral("DIR")},
        {QStringLiteral("database"),
         QStringLiteral("sqlite:PATH or postgresql://USER@HOST[:PORT]/CATALOG, the database to use (default: the "
                        "workstation's own setting)"),
         QStringLiteral("URL")},
        {QStringLiteral("workstation"),
         QStringLiteral("the workstation name to work under (default: the host name); its report work rows and "
                        "ledgers are its own"),
         QStringLiteral("NAME")},
        {{QStringLiteral("q"), QStringLiteral("quiet")},
         QStringLiteral("print nothing on standard output when all goes well (errors still go to standard error)")},
        {QStringLiteral("verbose"),
         QStringLiteral("with an error, also the statement the server refused and the libraries' own warnings")},
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("this usage")},
    };
}

data::DatabaseTarget CommonOptions::resolveDatabase() const {
    // A --database given on the command line wins over the settings.
    if (database)
        return *database;
    // Otherwise the local settings under settingsRoot are read and asked for this workstation's
    // database, with the data folder passed along; a settings file that cannot be read throws
    // SettingsFileError.
    const data::LocalSettings settings(settingsRoot);
    return data::WorkstationDatabase(settings, workstation, platform::DataFolder());
}

namespace {
QString runningWorkstation;
} // namespace

QString CommandWorkstation() {
    // Before a command runs, and in the desktop program, the host's name answers.
    return runningWorkstation.isEmpty() ? platform::ComputerName() : runningWorkstation;
}

const std::vector<Command>& Commands() {
    // Built once, on the first call; its order is the order of the help list and the manual page.
    static const std::vector<Command> commands{InitCommand(), DemoDataCommand(), ReportCommand(),
                                               PrintInvoiceCommand(), PrintServerCommand(),
                                               BackupCommand(),       RestoreCommand(),
                                               BankEntryCommand(),    ExpenseCommand()};
    return commands;
}

// Either test catches a system without fonts: no family at all, or a default font whose family
// comes out empty. The std::runtime_error reaches RunCommandLine's catch for std::exception when
// thrown during a command, ending it with status 1.
void RequireFonts(const QString& what) {
    // Without fonts fontconfig still names its generic families ("Sans Serif"), which
    // match no font: the default font then resolves to no family at all.
    if (QFontDatabase::families().isEmpty() || QFontInfo(QFont()).family().isEmpty())
        throw std::runtime_error(QStringLiteral("no font is installed to lay %1 out in, so nothing was written; "
                                                "install the package fonts-dejavu-core (or any other fonts).")
                                     .arg(what)
                                     .toStdString());
}

QString LoginName() {
    // The account of the effective user id is asked first; a missing entry or an empty name falls
    // back to $USER, which may itself be empty.
    if (const passwd* account = ::getpwuid(::geteuid()); account && account->pw_name && *account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
    return qEnvironmentVariable("USER");
}

std::unique_ptr<data::Database> OpenForCommand(CommandContext& ctx, data::Database::OpenMode mode) {
    try {
        // Open errors are printed here and turned into nullptr, so the caller must check the
        // result; the --verbose statement line is not printed on this path.
        return data::Database::open(ctx.common.resolveDatabase(), mode);
    } catch (const data::DatabaseError& e) {
        ctx.err << "quilla-closing: " << e.message() << "\n";
    } catch (const data::SettingsFileError& e) {
        ctx.err << "quilla-closing: " << e.message() << "\n";
    }
    return nullptr;
}

OutputFile::OutputFile(QString name) : name_(std::move(name)) {
    // Only "-" needs a temporary folder; the file inside it is created by whoever writes to
    // path().
    if (toStandardOutput())
        dir_ = std::make_unique<QTemporaryDir>();
}

QString OutputFile::path() const {
    if (!toStandardOutput())
        return name_;
    // A temporary folder that could not be created gives an empty path.
    return dir_->isValid() ? dir_->filePath(QStringLiteral("output")) : QString();
}

bool OutputFile::finish(QString* error) {
    // A named file is already in place, so nothing is left to copy.
    if (!toStandardOutput())
        return true;
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read the output back for standard output: %1.").arg(file.errorString());
        return false;
    }
    // The whole file is read into memory and written straight to descriptor 1.
    const QByteArray bytes = file.readAll();
    const char* at = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked; at and left advance by what it took until nothing
        // is left.
        const ssize_t n = ::write(STDOUT_FILENO, at, size_t(left));
        // A write interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes, or any other error, ends the copy with the system's message.
        if (n <= 0) {
            *error = QStringLiteral("Cannot write to standard output: %1.").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        at += n;
        left -= n;
    }
    return true;
}

QStringList CommandFirst(const QStringList& arguments) {
    // When no option comes first, the command is already first; with two arguments or fewer there
    // is nothing to move.
    if (arguments.size() <= 2 || !arguments.at(1).startsWith(QLatin1Char('-')))
        return arguments;
    // "quilla-closing --quiet report ...": the options every command takes may come
    // before the command too; what follows the command is the command's.
    QCommandLineParser parser;
    parser.addOptions(CommonOptionList());
    parser.addOption(versionOption());
    // Everything from the first positional argument on is left unparsed, so the command's own
    // options are not checked against the common ones here.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // A line the parser refuses, or whose first positional is not a command, comes back unchanged
    // and fails later with the right message.
    if (!parser.parse(arguments) || parser.positionalArguments().isEmpty() ||
        !commandNamed(parser.positionalArguments().first()))
        return arguments;
    // The positional arguments are the tail of the list, so at is the command's index. Example:
    // prog --quiet report x --pdf f has four positionals among six arguments, so at = 2 and the
    // result is prog report --quiet x --pdf f.
    const qsizetype at = arguments.size() - parser.positionalArguments().size();
    return QStringList{arguments.first(), arguments.at(at)} + arguments.mid(1, at - 1) + arguments.mid(at + 1);
}

std::optional<int> RunCommandLine(const QStringList& given, QTextStream& out, QTextStream& err,
                                  CommonOptions* desktop) {
    const QStringList arguments = CommandFirst(given);
    // With no arguments the desktop program starts with its defaults, and *desktop is left as it
    // was.
    if (arguments.size() <= 1)
        return std::nullopt;
    const QString name = arguments.at(1);
    if (name == QLatin1String("help")) {
        if (arguments.size() == 2) {
            out << topHelp();
            return 0;
        }
        const Command* c = commandNamed(arguments.at(2));
        // help takes at most one name; "help a b" reports the unknown command "a b".
        if (!c || arguments.size() > 3)
            return usageMistake(err, {}, QStringLiteral("unknown command \"%1\".").arg(arguments.mid(2).join(QLatin1Char(' '))));
        out << commandHelp(*c);
        return 0;
    }
    if (name.startsWith(QLatin1Char('-'))) {
        // The desktop program with the options every command takes.
        QCommandLineParser parser;
        parser.addOptions(CommonOptionList());
        parser.addOption(versionOption());
        // A failed parse still shows help when -h or --help is on the line, so a mistake beside it
        // does not hide the usage.
        if (!parser.parse(arguments)) {
            if (asksForHelp(arguments)) {
                out << topHelp();
                return 0;
            }
            return usageMistake(err, {}, parseError(parser));
        }
        if (parser.isSet(QStringLiteral("help"))) {
            out << topHelp();
            return 0;
        }
        if (parser.isSet(QStringLiteral("version"))) {
            out << versionText();
            return 0;
        }
        // The desktop program takes no positional arguments; a word here is an unknown command or
        // one placed after its options.
        if (!parser.positionalArguments().isEmpty())
            return usageMistake(err, {}, QStringLiteral("unexpected argument \"%1\"; a command comes before its options.")
                                             .arg(parser.positionalArguments().first()));
        try {
            // commonOptions also installs the quiet message handler for the desktop program unless
            // --verbose is given.
            const CommonOptions common = commonOptions(parser);
            if (desktop)
                *desktop = common;
        } catch (const UsageError& e) {
            return usageMistake(err, {}, e.text());
        }
        // nullopt tells the caller to start the desktop program.
        return std::nullopt;
    }
    const Command* command = commandNamed(name);
    if (!command)
        return usageMistake(err, {}, QStringLiteral("unknown command \"%1\".").arg(name));

    QCommandLineParser parser;
    parser.addOptions(CommonOptionList());
    parser.addOptions(command->options);
    // The command's own parse sees the program's name and everything after the command, not the
    // command itself.
    const QStringList own = QStringList{arguments.first()} + arguments.mid(2);
    const bool parsed = parser.parse(own);
    // As in the desktop branch, a request for help wins over a parse error.
    if ((parsed && parser.isSet(QStringLiteral("help"))) || (!parsed && asksForHelp(own))) {
        out << commandHelp(*command);
        return 0;
    }
    if (!parsed)
        return usageMistake(err, command->name, parseError(parser));
    // Qt keeps every value of a repeated option. An option with a value may appear once unless the
    // command lists its last name in repeatable, and flags without a value are not checked.
    // Example: "--to a --to b" gives "--to is given twice.".
    for (const QCommandLineOption& o : CommonOptionList() + command->options)
        if (!o.valueName().isEmpty() && !command->repeatable.contains(o.names().last()) &&
            parser.values(o.names().last()).size() > 1)
            return usageMistake(err, command->name, QStringLiteral("--%1 is given twice.").arg(o.names().last()));
    // The discarding device lives in this stack frame, through the whole run.
    Discard discard;
    discard.open(QIODevice::WriteOnly);
    QTextStream silent(&discard);
    try {
        const CommonOptions common = commonOptions(parser);
        // Under --quiet the command's out goes to the discarding stream; err always reaches the
        // caller's stream.
        CommandContext ctx{common, parser, parser.positionalArguments(), common.quiet ? silent : out, err};
        // Set before run, so code without a context keys rows by this run's workstation.
        runningWorkstation = common.workstation;
        // A command reports what went wrong and exits 1; nothing escapes to abort the process.
        return command->run(ctx);
    } catch (const UsageError& e) {
        // Also catches the UsageError from commonOptions, so a bad --workstation or --database is
        // reported as a usage mistake of this command.
        return usageMistake(err, command->name, e.text());
    } catch (const data::DatabaseError& e) {
        err << "quilla-closing " << command->name << ": " << e.message() << "\n";
        // Printed only with --verbose, and only when the error carries the statement.
        if (parser.isSet(QStringLiteral("verbose")) && !e.statement().isEmpty())
            err << "The statement was: " << e.statement() << "\n";
    } catch (const data::SettingsFileError& e) {
        err << "quilla-closing " << command->name << ": " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "quilla-closing " << command->name << ": " << QString::fromLocal8Bit(e.what()) << "\n";
    } catch (...) {
        err << "quilla-closing " << command->name << ": an unexpected error ended the command.\n";
    }
    // Every caught failure other than a usage mistake ends in status 1.
    return 1;
}

namespace {

// Text as roff shows it literally.
QString roff(const QString& text) {
    QString out = text;
    // Backslashes are escaped before the dashes; otherwise the backslash added to each dash would
    // be escaped again.
    out.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    // In roff \- prints the minus sign that options are typed with, rather than a hyphen.
    out.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    QStringList lines = out.split(QLatin1Char('\n'));
    // A line starting with a dot or an apostrophe would be read as a request; the zero-width \& in
    // front makes it plain text.
    for (QString& line : lines)
        if (line.startsWith(QLatin1Char('.')) || line.startsWith(QLatin1Char('\'')))
            line.prepend(QStringLiteral("\\&"));
    return lines.join(QLatin1Char('\n'));
}

QString roffOptions(const QList<QCommandLineOption>& options) {
    QString text;
    for (const QCommandLineOption& o : options) {
        QStringList names;
        for (const QString& n : o.names())
            names << QStringLiteral("\\fB%1\\fR").arg(roff((n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n));
        // .TP makes the bold names and the italic value name the tag line, with the description
        // indented beneath.
        text += QStringLiteral(".TP\n%1%2\n%3\n")
                    .arg(names.join(QStringLiteral(", ")),
                         o.valueName().isEmpty() ? QString() : QStringLiteral(" \\fI%1\\fR").arg(roff(o.valueName())),
                         roff(o.description()));
    }
    return text;
}

// A block of help text whose lines are laid out already.
QString roffBlock(const QString& text) {
    // .nf turns filling off, so the notes keep their line breaks, and .fi turns it back on.
    return QStringLiteral(".PP\n.nf\n%1\n.fi\n").arg(roff(text));
}

QString roffCommon() {
    // versionOption is added here so the manual lists -V, which the help tables write out by hand.
    return QStringLiteral(".SH OPTIONS\nEvery command, and the desktop program, takes these:\n") +
           roffOptions(CommonOptionList() + QList<QCommandLineOption>{versionOption()}) +
           QStringLiteral(".PP\nAn option's value may follow it (\\fB\\-\\-pdf\\fR \\fIFILE\\fR) or be joined to it "
                          "with an equals sign (\\fB\\-\\-pdf=\\fR\\fIFILE\\fR).\n"
                          ".SH ENVIRONMENT\n"
                          ".TP\n\\fBQUILLA_SETTINGS_ROOT\\fR\nthe workstation's settings folder when "
                          "\\fB\\-\\-settings\\-root\\fR is not given (default: ~/.config/Quilla/quilla\\-closing)\n"
                          ".TP\n\\fBQUILLA_DATA_ROOT\\fR\nthe data folder: the embedded database, backups, printer "
                          "output (default: ~/.local/share/Quilla/quilla\\-closing)\n"
                          ".SH EXIT STATUS\n"
                          "0 when the command did what it was asked, 1 when it failed while working (it says why on "
                          "standard error), 2 for a command line it cannot run (one line says what is wrong).\n");
}

} // namespace

QString ManualPage(const QString& program) {
    const QString version = QCoreApplication::applicationVersion();
    // Only this exact name gets the desktop page; any other name gets the command page.
    if (program == QLatin1String("quilla-closing-desktop"))
        return QStringLiteral(
                   ".TH QUILLA\\-CLOSING\\-DESKTOP 1 \"\" \"quilla\\-closing %1\" \"User Commands\"\n"
                   ".SH NAME\nquilla\\-closing\\-desktop \\- start Quilla Closing from the desktop menu\n"
                   ".SH SYNOPSIS\n.B quilla\\-closing\\-desktop\n[\\fIOPTIONS\\fR]\n"
                   ".SH DESCRIPTION\n"
                   "Starts the desktop program of Quilla Closing, the back office of a retail and distribution "
                   "system. On a workstation's first start, when there is no embedded database yet, it asks "
                   "whether to open the demo business (to look around; its fill shows its progress) or to begin "
                   "an empty business, whose administrator password is set there and then. A second start while "
                   "the program runs brings its window forward. A database that exists is only brought up to "
                   "this program's schema at the login, never filled. The options are those of "
                   "\\fBquilla\\-closing\\fR(1) without a command.\n")
                   .arg(roff(version)) +
               roffCommon() + QStringLiteral(".SH SEE ALSO\n\\fBquilla\\-closing\\fR(1)\n");
    QString text = QStringLiteral(".TH QUILLA\\-CLOSING 1 \"\" \"quilla\\-closing %1\" \"User Commands\"\n"
                                  ".SH NAME\nquilla\\-closing \\- back office of a retail and distribution system\n"
                                  ".SH SYNOPSIS\n.B quilla\\-closing\n[\\fIOPTIONS\\fR]\n.br\n"
                                  ".B quilla\\-closing\n\\fICOMMAND\\fR [\\fIARGUMENTS\\fR] [\\fIOPTIONS\\fR]\n.br\n"
                                  ".B quilla\\-closing help\n[\\fICOMMAND\\fR]\n"
                                  ".SH DESCRIPTION\n"
                                  "Quilla Closing shows and prints the invoices, returns and purchases a point\\-of\\-sale "
                                  "program writes, keeps banks, expenses and salaries, and produces the distribution "
                                  "reports, ledgers and statements, on an embedded SQLite database or a shared "
                                  "PostgreSQL server. Without a command the desktop program starts; the commands "
                                  "below work without a screen.\n"
                                  ".SH COMMANDS\n")
                       .arg(roff(version));
    // Each command gets a subsection with its name, arguments and summary, followed by its options
    // and notes.
    for (const Command& c : Commands()) {
        text += QStringLiteral(".SS \"%1%2\"\n%3\n")
                    .arg(roff(c.name), c.arguments.isEmpty() ? QString() : QLatin1Char(' ') + roff(c.arguments), roff(c.summary));
        text += roffOptions(c.options);
        if (!c.notes.isEmpty())
            text += roffBlock(c.notes);
    }
    return text + roffCommon() +
           QStringLiteral(".SH SEE ALSO\n\\fBquilla\\-closing\\-desktop\\fR(1), /usr/share/doc/quilla\\-closing/README.md\n");
}

} // namespace quilla::cli
