/*
 * Implements two commands. print-invoice prints one sale invoice with the workstation's settings;
 * print-server polls the remote print queue and prints queued invoices on this workstation's port.
 * Both load the workstation's options from its settings files, move an existing database
 * connection into a platform::Session, and build a printing::PrintContext whose callback writes
 * raw bytes to a port. print-invoice also supplies outputPage for page layouts, and it can send
 * either kind of output to a file instead. The server's waits all check stopRequested, which
 * signal handlers set, and the server reconnects when the database connection is lost.
 */
#include "cli/command_line.h"

#include "data/settings_files/local_settings.h"
#include "data/settings_files/settings_file.h"
#include "platform/option_model.h"
#include "platform/system_services.h"
#include "platform/printers.h"
#include "platform/report/page_report.h"
#include "platform/report/report_output.h"
#include "printing/ports.h"
#include "printing/print_invoice.h"
#include "printing/remote_print_queue.h"
#include "data/file_output.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QThread>

#include <atomic>
#include <csignal>

namespace quilla::cli {

namespace {

// Written only by requestStop and read by the server loop, the reconnect loop and
// sleepUnlessStopped.
std::atomic<bool> stopRequested{false};
extern "C" void requestStop(int) { stopRequested = true; }

// Caps the reconnect back-off, which doubles from 250 ms: 250, 500, 1000, 2000, 2000 ms and so on.
constexpr int kMaxBackOffMs = 2000;

// Sleeps in short steps, so that SIGTERM or Ctrl+C ends the server at once.
void sleepUnlessStopped(int ms) {
    // Sleeps at most 50 ms and at least 1 ms per step, so a stop is noticed within about 50 ms.
    // For example, 120 ms sleeps 50, 50 and then 20.
    const QDeadlineTimer until(ms);
    while (!stopRequested && !until.hasExpired())
        QThread::msleep(ulong(std::min<qint64>(50, std::max<qint64>(1, until.remainingTime()))));
}

// The workstation's options as its settings files hold them.
bool loadOptions(CommandContext& ctx, platform::OptionModel* options) {
    try {
        options->readFiles(data::LocalSettings(ctx.common.settingsRoot));
        return true;
    } catch (const data::SettingsFileError& e) {
        ctx.err << "quilla-closing: " << e.message() << "\n";
        return false;
    }
}

// Falls back to a fixed name when no login name is found, so the session always has a user.
QString userName() {
    const QString user = LoginName();
    return user.isEmpty() ? QStringLiteral("print-server") : user;
}

int runPrintInvoice(CommandContext& ctx) {
    const QStringList& a = ctx.args;
    bool ok = false;
    // ok stays false when there are no arguments, but the emptiness check below throws first, so
    // that case gets its own message.
    const int n = a.isEmpty() ? 0 : a.first().toInt(&ok);
    if (a.isEmpty())
        throw UsageError(QStringLiteral("name the invoice number."));
    if (!ok || n <= 0)
        throw UsageError(QStringLiteral("the invoice number is a whole number above zero, not \"%1\".").arg(a.first()));
    if (a.size() > 1)
        throw UsageError(QStringLiteral("unexpected argument \"%1\".").arg(a.at(1)));
    int style = 0;
    if (ctx.isSet(QStringLiteral("style"))) {
        style = ctx.value(QStringLiteral("style")).toInt(&ok);
        if (!ok || style < 1 || style > 16)
            throw UsageError(QStringLiteral("--style takes a number from 1 to 16, not \"%1\".").arg(ctx.value(QStringLiteral("style"))));
    }
    // isSet is needed because an unset option also reads as empty text; only a given but empty
    // --output is refused.
    if (ctx.isSet(QStringLiteral("output")) && ctx.value(QStringLiteral("output")).isEmpty())
        throw UsageError(QStringLiteral("--output needs a file name, or - for standard output."));
    const QString outputName = ctx.value(QStringLiteral("output"));
    std::optional<OutputFile> outputFile;
    // Both callbacks below write to outputFile's path. finish is called only after a successful
    // print, and toStandardOutput marks the "-" case.
    if (!outputName.isEmpty())
        outputFile.emplace(outputName);
    const QString output = outputFile ? outputFile->path() : QString();
    platform::OptionModel options;
    if (!loadOptions(ctx, &options))
        return 1;
    if (style > 0)
        options.printStyleHere(style); // this run only
    auto db = OpenForCommand(ctx, data::Database::OpenMode::MustExist);
    if (!db)
        return 1;
    platform::Session session;
    session.MainConnection = std::move(db);
    session.CurrentUser = userName();
    // LoadBusinessHeading and readInfo read through the session, so they run only after it holds
    // the connection.
    session.DataFolder = platform::DataFolder();
    try {
        platform::LoadBusinessHeading(session.db(), session);
        // The options the database keeps (the laser end note's "Use" and text), as the
        // desktop program reads them.
        options.readInfo(session.db());
    } catch (const data::DatabaseError& e) {
        ctx.err << "quilla-closing print-invoice: " << e.message() << "\n";
        return 1;
    }
    const data::LocalSettings settings(ctx.common.settingsRoot);
    QString where;
    // Byte callback. With an output file the bytes are written to it whole; otherwise they go to
    // the port's target from the workstation settings. where records the destination for the final
    // message, and failures are thrown as PortError to be caught below.
    printing::PrintContext pc{session, options, [&](const QString& port, const QByteArray& bytes) {
                                  if (!output.isEmpty()) {
                                      QString error;
                                      if (!data::WriteWholeFile(output, bytes, &error))
                                          throw printing::PortError(error);
                                      where = outputName;
                                      return;
                                  }
                                  const printing::PortTarget t = printing::PortTargetFor(settings, port, platform::DataFolder());
                                  printing::WriteToPort(port, t, bytes);
                                  where = QStringLiteral("%1 (%2)").arg(port, t.describe());
                              }};
    // Page callback. RequireFonts is checked first, then the pages become a PDF in the output file
    // or are printed on the system's default printer. The bool argument is ignored.
    pc.outputPage = [&](const platform::report::RenderedReport& pages, bool) {
        RequireFonts(QStringLiteral("the invoice"));
        QString error;
        if (!output.isEmpty()) {
            platform::report::PdfExporter pdf(output);
            if (!pdf.write(pages, &error))
                throw printing::PortError(error);
            where = outputName;
            return;
        }
        QPrinter printer(QPrinter::HighResolution);
        const QString name = QPrinterInfo::defaultPrinter().printerName();
        if (name.isEmpty() || !platform::SelectPrinterByName(printer, name))
            throw printing::PortError(QStringLiteral("There is no default printer to print the invoice on."));
        platform::report::PrinterExporter out(printer);
        if (!out.write(pages, &error))
            throw printing::PortError(error);
        where = name;
    };
    try {
        const printing::PrintResult r = printing::PrintInvoice(pc, QStringLiteral("INV"), n, true);
        switch (r.outcome) {
        case printing::PrintOutcome::Printed:
            // On standard output the success line is left out, so the stream carries only the
            // invoice bytes.
            if (outputFile) {
                QString error;
                if (!outputFile->finish(&error))
                    throw printing::PortError(error);
                if (outputFile->toStandardOutput())
                    return 0; // standard output holds the invoice, and nothing else
            }
            ctx.out << "Printed invoice " << n << " to " << where << ".\n";
            return 0;
        case printing::PrintOutcome::Queued:
            ctx.out << "Queued invoice " << n << " for the workstation that owns the printer.\n";
            return 0;
        // Any other outcome fails. The result's message is used when it has one, otherwise a fixed
        // text.
        default:
            ctx.err << "quilla-closing print-invoice: "
                    << (r.message.isEmpty() ? QStringLiteral("no invoice layout is selected; nothing was printed.") : r.message)
                    << "\n";
            return 1;
        }
    } catch (const printing::PortError& e) {
        ctx.err << "quilla-closing print-invoice: " << e.message() << "\n";
    } catch (const data::DatabaseError& e) {
        ctx.err << "quilla-closing print-invoice: " << e.message() << "\n";
    } catch (const std::exception& e) {
        ctx.err << "quilla-closing print-invoice: " << platform::report::DescribeReportFailure(e).text << "\n";
    }
    return 1;
}

int runPrintServer(CommandContext& ctx) {
    if (!ctx.args.isEmpty())
        throw UsageError(QStringLiteral("unexpected argument \"%1\".").arg(ctx.args.first()));
    // The default wait is 5000 ms; anything under 10 is refused.
    int interval = 5000;
    if (ctx.isSet(QStringLiteral("interval"))) {
        bool ok = false;
        interval = ctx.value(QStringLiteral("interval")).toInt(&ok);
        if (!ok || interval < 10)
            throw UsageError(QStringLiteral("--interval takes milliseconds, at least 10, not \"%1\".")
                                 .arg(ctx.value(QStringLiteral("interval"))));
    }
    const bool exitWhenEmpty = ctx.isSet(QStringLiteral("exit-when-empty"));
    platform::OptionModel options;
    if (!loadOptions(ctx, &options))
        return 1;
    // Both options must be set, or the server refuses to start with the message below.
    if (!options.Option1 || !options.OpPL) {
        ctx.err << "quilla-closing print-server: this workstation is not set to a local dot-matrix printer, "
                   "so it serves no queue.\n";
        return 1;
    }
    auto db = OpenForCommand(ctx, data::Database::OpenMode::MustExist);
    if (!db)
        return 1;
    platform::Session session;
    session.MainConnection = std::move(db);
    session.CurrentUser = userName();
    // Copied out so that reconnect can open the same database after the connection has been reset.
    const data::DatabaseTarget target = session.db().target();
    const data::LocalSettings settings(ctx.common.settingsRoot);
    // There is no output file here, so the bytes go straight to the port that PortTargetFor
    // resolves.
    printing::PrintContext pc{session, options, [&](const QString& port, const QByteArray& bytes) {
                                  // Ports.mmc once per invoice: a change applies to the next one.
                                  printing::WriteToPort(port, printing::PortTargetFor(settings, port, platform::DataFolder()), bytes);
                              }};
    // The handlers only set the flag, so a poll already under way finishes before the loop ends.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    auto log = [&](QTextStream& to, const QString& text) {
        to << QDateTime::currentDateTime().toString(Qt::ISODate) << " " << text.simplified() << "\n";
        to.flush();
    };
    ctx.out << "Serving the remote print queue of " << target.describe() << ".\n";
    ctx.out.flush();

    // The server may go away (a restart, the network): the queue waits in the database,
    // so the server reconnects, backing off up to a few seconds between tries, and goes
    // on. The cause is logged once per outage.
    auto reconnect = [&](const QString& why) -> bool {
        // Logs once, drops the dead connection, then retries with a doubling back-off. It returns
        // true once open succeeds, or false when a stop arrives first.
        log(ctx.err, QStringLiteral("lost the database: %1; reconnecting.").arg(why));
        session.MainConnection.reset();
        const QDateTime lost = QDateTime::currentDateTime();
        int backOff = 250;
        while (!stopRequested) {
            try {
                session.MainConnection = data::Database::open(target, data::Database::OpenMode::MustExist);
                log(ctx.err, QStringLiteral("reconnected to the database after %1 s.")
                                 .arg(double(lost.msecsTo(QDateTime::currentDateTime())) / 1000.0, 0, 'f', 1));
                return true;
            } catch (const data::DatabaseError&) {
                // Still away: told once already, tried again after the back-off.
            }
            sleepUnlessStopped(backOff);
            backOff = std::min(backOff * 2, kMaxBackOffMs);
        }
        return false;
    };

    while (!stopRequested) {
        int printed = 0;
        // Starts at 1 so --exit-when-empty stops only after a poll that printed nothing and then
        // found the queue count at zero. A failed poll keeps the 1.
        int outstanding = 1;
        try {
            // The result is logged as the invoice printed, and 0 means nothing was printed.
            printed = printing::RemotePrintPoll(pc);
            if (printed == 0 && exitWhenEmpty)
                outstanding = printing::remote_queue::Outstanding(session.db());
        } catch (const data::DatabaseError& e) {
            // alive() separates a failed query on a live connection, which is logged while the
            // loop goes on, from a lost connection. A lost connection ends the run with 1 under
            // --exit-when-empty; otherwise the server reconnects and leaves only if a stop arrives
            // meanwhile.
            if (session.db().alive()) {
                log(ctx.err, e.reason());
            } else if (exitWhenEmpty) {
                ctx.err << "quilla-closing print-server: lost the database " << target.describe() << ": "
                        << e.reason() << "\n";
                return 1;
            } else if (!reconnect(e.reason())) {
                break;
            }
        } catch (const std::exception& e) {
            log(ctx.err, QString::fromLocal8Bit(e.what()));
        }
        if (printed > 0) {
            log(ctx.out, QStringLiteral("printed invoice %1").arg(printed));
            // Polls again at once without sleeping while invoices keep coming.
            continue; // more may be waiting
        }
        if (exitWhenEmpty && outstanding == 0)
            break;
        sleepUnlessStopped(interval);
    }
    // A stop request and an empty queue under --exit-when-empty both end with 0.
    return 0;
}

} // namespace

Command PrintInvoiceCommand() {
    return {QStringLiteral("print-invoice"), QStringLiteral("Print a sale invoice with the workstation's settings."),
            QStringLiteral("N"),
            {{QStringLiteral("style"), QStringLiteral("print with style K (1 to 16) this time only"), QStringLiteral("K")},
             {QStringLiteral("output"),
              QStringLiteral("write what the printer would receive to FILE instead (- for standard output): the exact "
                             "bytes for the dot-matrix styles 1 to 5, a PDF for the page and thermal styles"),
              QStringLiteral("FILE")}},
            QStringLiteral("N is the invoice's number. An invoice for a printer another workstation owns is\n"
                           "queued for that workstation's print server."),
            runPrintInvoice};
}

Command PrintServerCommand() {
    return {QStringLiteral("print-server"), QStringLiteral("Serve the remote print queue without a screen."),
            {},
            {{QStringLiteral("interval"),
              QStringLiteral("how long to wait between looks at an empty queue, in milliseconds (default 5000, at least 10)"),
              QStringLiteral("MS")},
             {QStringLiteral("exit-when-empty"),
              QStringLiteral("stop once the queue is empty instead of waiting for more (for a run from a script)")}},
            QStringLiteral("It serves on a workstation set to a local dot-matrix printer: invoices other\n"
                           "workstations queue for it are printed on its port, each line of the log saying\n"
                           "which. It reconnects by itself after a database outage and stops at once on\n"
                           "SIGTERM or Ctrl+C."),
            runPrintServer};
}

} // namespace quilla::cli
