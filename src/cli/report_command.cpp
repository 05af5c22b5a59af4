/*
 * Runs the "report" command. It offers helpers that the report parts use to read their --set
 * criteria. It lists the parts and their reports, builds the help text, and holds runReport.
 * runReport finds the named report and maps older criterion names to current ones. It refuses
 * settings the report does not take and checks that exactly one output was chosen. Then it opens
 * the database and holds the workstation's work-rows lock. While the lock is held it prepares the
 * run, loads the business heading, and writes dot-matrix bytes, a workbook or a PDF, or sends the
 * report to a printer. Failures after the database opens are reported on the error stream and give
 * exit code 1, except usage errors, which are rethrown.
 */
#include "cli/command_line.h"
#include "cli/report_command_parts.h"

#include "data/lookups.h"
#include "data/work_rows_lock.h"
#include "data/settings_files/local_settings.h"
#include "data/file_output.h"
#include "platform/formatting.h"
#include "platform/printers.h"
#include "platform/report/report_output.h"
#include "platform/report/report_workbook.h"
#include "platform/report/shop_heading.h"
#include "platform/system_services.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QLocale>
#include <QPrinter>
#include <QPrinterInfo>

namespace quilla::cli {

namespace report_parts {

QDate isoDate(const QMap<QString, QString>& sets, const QString& name) {
    // Only the strict ISO form parses; a missing set reads as empty text and fails, so callers
    // test contains() first when the date is optional.
    const QDate d = QDate::fromString(sets.value(name), Qt::ISODate);
    if (!d.isValid())
        throw CriterionError(QStringLiteral("--set %1 takes a date as YYYY-MM-DD, not \"%2\".").arg(name, sets.value(name)));
    return d;
}

int wholeNumber(const QMap<QString, QString>& sets, const QString& name, int low, int high) {
    bool ok = false;
    // toInt fails on empty text, on text that is not an integer such as "12a", and on overflow;
    // the bounds are inclusive.
    const int n = sets.value(name).toInt(&ok);
    if (!ok || n < low || n > high)
        throw CriterionError(QStringLiteral("--set %1 takes a number from %2 to %3, not \"%4\".")
                                 .arg(name)
                                 .arg(low)
                                 .arg(high)
                                 .arg(sets.value(name)));
    return n;
}

// The name of the row whose key is id, or nothing when there is no such row.
std::optional<QString> nameOf(const data::Database& db, const QString& table, const QString& key, int id) {
    // Table and key are pasted into the SQL text and only the id is bound, so callers pass fixed
    // names from the code.
    QSqlQuery q = db.run(QStringLiteral("SELECT Name FROM %1 WHERE %2 = ?").arg(table, key), {id});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

// "from" and "to": both, or neither when neither is given (the whole period); one alone
// runs from the first day there is or to today.
std::pair<std::optional<QDate>, std::optional<QDate>> period(const QMap<QString, QString>& sets) {
    // Neither given gives two empty optionals, meaning the whole period. "from" alone runs to
    // today; "to" alone runs from the fixed earliest date below.
    if (!sets.contains(QStringLiteral("from")) && !sets.contains(QStringLiteral("to")))
        return {};
    const QDate from = sets.contains(QStringLiteral("from")) ? isoDate(sets, QStringLiteral("from")) : QDate(1900, 1, 1);
    const QDate to = sets.contains(QStringLiteral("to")) ? isoDate(sets, QStringLiteral("to")) : QDate::currentDate();
    if (from > to)
        throw CriterionError(QStringLiteral("the period ends before it starts."));
    return {from, to};
}

// "from" and "to", by default the month so far, as the windows' date pickers open.
std::pair<QDate, QDate> monthToDate(const QMap<QString, QString>& sets) {
    const QDate today = QDate::currentDate();
    // The default start is day 1 of the current month and year.
    const QDate from = sets.contains(QStringLiteral("from")) ? isoDate(sets, QStringLiteral("from")) : QDate(today.year(), today.month(), 1);
    const QDate to = sets.contains(QStringLiteral("to")) ? isoDate(sets, QStringLiteral("to")) : today;
    if (from > to)
        throw CriterionError(QStringLiteral("the period ends before it starts."));
    return {from, to};
}

bool flag(const QMap<QString, QString>& sets, const QString& name, bool otherwise) {
    // Only 0 or 1 is accepted; an absent flag takes the caller's default.
    return sets.contains(name) ? wholeNumber(sets, name, 0, 1) == 1 : otherwise;
}

ReportRun fromPrepared(platform::report::PreparedReport prepared) {
    // The report is moved out, and the SQL and values are carried over. The fourth field is set
    // true and the last two are left empty.
    return ReportRun{std::move(prepared.report), prepared.sql, prepared.values, true, {}, {}};
}

// One entry of a list by its id, with the list's text ("id      name") for the heading.
std::optional<platform::report::Choice> choice(const data::Database& db, const QMap<QString, QString>& sets,
                                           const QString& name, const QString& table, const QString& id) {
    if (!sets.contains(name))
        return std::nullopt;
    const int n = wholeNumber(sets, name, 0, 999999999);
    // The id column name is joined with " = ?" to form the condition, and the number is bound.
    const QVariant text = data::ScalarLookup(db, table, QStringLiteral("Name"), id + QStringLiteral(" = ?"), {n});
    // An invalid result, or one typed Int, is taken as no such entry.
    if (!text.isValid() || text.typeId() == QMetaType::Int)
        throw CriterionError(QStringLiteral("there is no %1 %2.").arg(name).arg(n));
    // The text is the id, the list separator, then the name, as the heading shows it.
    return platform::report::Choice{n, QString::number(n) + QLatin1String(data::kListSeparator) + text.toString()};
}

// A range of document numbers, "NAME-from" and "NAME-to": both, or neither; one alone
// runs from number 1 or to the highest number there is (highest: its statement).
std::pair<std::optional<qint64>, std::optional<qint64>> numberRange(const data::Database& db,
                                                                    const QMap<QString, QString>& sets,
                                                                    const QString& name, const QString& highest) {
    const QString from = name + QStringLiteral("-from"), to = name + QStringLiteral("-to");
    if (!sets.contains(from) && !sets.contains(to))
        return {};
    // "card-from=10" alone gives 10 to whatever the highest statement returns. "card-to" alone
    // starts at 1. Both ends allow the full positive int range.
    const qint64 first = sets.contains(from) ? wholeNumber(sets, from, 0, 2147483647) : 1;
    // The highest statement runs only when "to" is missing; its result is converted with
    // toLongLong.
    const qint64 last = sets.contains(to) ? wholeNumber(sets, to, 0, 2147483647) : db.value(highest).toLongLong();
    return {first, last};
}

// "item": an item code the stock knows, with the item's name.
std::optional<std::pair<QString, QString>> itemOf(const data::Database& db, const QMap<QString, QString>& sets) {
    if (!sets.contains(QStringLiteral("item")))
        return std::nullopt;
    const QString code = sets.value(QStringLiteral("item"));
    const QVariant name =
        data::ScalarLookup(db, QStringLiteral("Stock"), QStringLiteral("Name"), QStringLiteral("Code = ?"), {code});
    // Same test as choice(): no valid value, or an Int-typed one, means the code is unknown.
    if (!name.isValid() || name.typeId() == QMetaType::Int)
        throw CriterionError(QStringLiteral("there is no item \"%1\".").arg(code));
    return std::make_pair(code, name.toString());
}

} // namespace report_parts

namespace {

using namespace report_parts;

const std::vector<ReportPart>& parts() {
    // Built once, on first use. The order of the parts and their reports is the order of the help
    // text, --list, and the name lookup.
    static const std::vector<ReportPart> all{{QStringLiteral("Dashboard"), DashboardReports()},
                                             {QStringLiteral("Distribution"), DistributionReports()},
                                             {QStringLiteral("Report centre"), CentreReports()},
                                             {QStringLiteral("Accounts"), AccountsReports()},
                                             {QStringLiteral("Purchases and expiry"), PurchaseAndExpiryReports()}};
    return all;
}

const ReportDefinition* reportNamed(const QString& name) {
    // The first report with the name wins, searching in part order. The pointer stays valid
    // because the vector is static.
    for (const ReportPart& part : parts())
        for (const ReportDefinition& d : part.reports)
            if (d.name == name)
                return &d;
    return nullptr;
}

// Criteria known by an older name: still taken, under the name the other reports use.
QString criterionName(const QString& given) {
    static const QMap<QString, QString> older{{QStringLiteral("cid"), QStringLiteral("customer")},
                                              {QStringLiteral("sid"), QStringLiteral("supplier")},
                                              {QStringLiteral("eid"), QStringLiteral("employee")},
                                              {QStringLiteral("desg"), QStringLiteral("designation")},
                                              {QStringLiteral("code"), QStringLiteral("item")},
                                              {QStringLiteral("inv-from"), QStringLiteral("invoice-from")},
                                              {QStringLiteral("inv-to"), QStringLiteral("invoice-to")}};
    // Names with no older form pass through unchanged.
    return older.value(given, given);
}

// What a report is, for people: the layout names some summaries end with are left out,
// the output hints ("--text", "--xlsx") kept.
QString shownSummary(const QString& summary) {
    // Matches only a trailing parenthesised group with no nested parentheses.
    static const QRegularExpression tail(QStringLiteral("\\s*\\(([^()]*)\\)$"));
    const QRegularExpressionMatch m = tail.match(summary);
    if (!m.hasMatch())
        return summary;
    QStringList kept;
    for (const QString& item : m.captured(1).split(QStringLiteral(", ")))
        if (item.contains(QLatin1Char(' ')) || item.startsWith(QLatin1String("--")))
            kept << item;
    const QString head = summary.left(m.capturedStart());
    return kept.isEmpty() ? head : QStringLiteral("%1 (%2)").arg(head, kept.join(QStringLiteral(", ")));
}

QString reportList() {
    QString text = QStringLiteral("NAME is one of these reports, by the part of the program that shows them:\n");
    qsizetype width = 0;
    for (const ReportPart& part : parts())
        for (const ReportDefinition& d : part.reports)
            width = std::max(width, d.name.size() + 2);
    for (const ReportPart& part : parts()) {
        text += QStringLiteral("\n%1:\n").arg(part.name);
        for (const ReportDefinition& d : part.reports) {
            QStringList lines = WrappedText(shownSummary(d.summary), 76 - width);
            if (!d.settings.isEmpty())
                lines << WrappedText(QStringLiteral("--set ") + d.settings.join(QStringLiteral("= ")) + QLatin1Char('='),
                                     76 - width);
            for (qsizetype i = 0; i < lines.size(); ++i)
                text += QStringLiteral("  %1%2\n").arg((i == 0 ? d.name : QString()).leftJustified(width), lines[i]);
        }
    }
    text += QStringLiteral(
        "\nCriteria (--set NAME=VALUE):\n"
        "  Dates are YYYY-MM-DD. Without from and to a report covers its whole period;\n"
        "  ledger, sale-statement, daily-sales and stock-ledger the month so far,\n"
        "  customer-account and supplier-account the last two months.\n"
        "  area, company, customer, supplier, salesman, rep and employee are ids; bank is an\n"
        "  account's code, head an expense head's code, item an item's code; areas is a\n"
        "  comma list of area ids (omitted: every area).\n"
        "  invoice-from and invoice-to are invoice numbers (omitted: all; posting and prs:\n"
        "  today's invoices); card-from and card-to purchase card numbers; month-from and\n"
        "  month-to salary month serials; month is YYYY-MM.\n"
        "  The older names cid, sid, eid, desg, code, inv-from and inv-to are still taken.\n"
        "\n"
        "  area-wise: basis tp, stp or cost; open-area 0 or 1; list 1 to 6 (ten areas each).\n"
        "  salesman-sale, rep-sale and the claims: kind sale or sale-return; discount-claim:\n"
        "  limit, the lower limit in percent (default 3).\n"
        "  cash-received: recovery 1 adds the recovery on invoices to the cash received.\n"
        "  The summaries: docs all, sale (default) or return.\n"
        "  sale: kind sale, return or all; profit 1 (profit, expenses and net profit) or 0\n"
        "  (discount). invoice-discount-summary: kind, period and invoice range.\n"
        "  stock-summary: refresh 1 recomputes the day's entries first; difference 1 lists\n"
        "  only the items whose computed quantity differs from the stock's; day, a day\n"
        "  before today, makes that day's summary from the documents (default today).\n"
        "  invoice-detail, purchase-detail, salesman-detail, rep-detail: each criterion given\n"
        "  is ticked. prs: date, the day (default today). employees: status active\n"
        "  (default), inactive or all.\n"
        "  bank-statement: type all (default), deposit or withdrawal.\n"
        "  ledger: by area, customer or salesman, with that one's id; sale-statement: by\n"
        "  area-company (area and company), customer or salesman; daily-sales: kind sale,\n"
        "  return or expenses.\n"
        "  purchase: kind purchase, return or all; summary 1 totals each item.\n"
        "  expiry: month (omitted: every month), batch. near-expiry: days from today\n"
        "  (default 90), items in stock only.\n"
        "  balance-sheet: rebuild 1 (default) rebuilds the cash book first, 0 keeps the\n"
        "  stored one.\n"
        "  salary-sheet, salary-slip: month (the sheet: every month when omitted; the slip:\n"
        "  the open month), designation.\n"
        "\n"
        "Output: --pdf, --xlsx and --text take - for standard output (nothing else is\n"
        "printed there). --text writes a dot-matrix form's printer bytes (recovery-slip,\n"
        "recovery-general, debtor-list). --xlsx writes the report's rows as the page\n"
        "prints them: the title and heading lines, the printed captions, dates as dates,\n"
        "amounts as numbers, the totals below (a list: its columns and rows); a report\n"
        "longer than a sheet goes on in further sheets. --list prints one line per report for scripts:\n"
        "its name, its --set names (comma-separated) and what it is, separated by tabs.");
    return text;
}

// "1 page", "2 pages".
static QString counted(qsizetype n, const char* thing) {
    // Adds "s" for every count but 1, including 0.
    return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(thing), n == 1 ? QString() : QStringLiteral("s"));
}

// A list's rows written to the workbook as the server sends them.
bool writeList(const data::Database& db, const ReportRun& run, const QString& title, const QString& path, QString* error,
               qint64* written) {
    // The list's own query is run again with its bound values, and the rows stream into the
    // workbook.
    platform::report::QueryRows rows(db, run.sql, run.values);
    return platform::report::WriteTableWorkbook(rows, title, path, error, written);
}

int runReport(CommandContext& ctx) {
    const QStringList& a = ctx.args;
    if (ctx.isSet(QStringLiteral("list"))) {
        // --list stands alone; each line is name, comma-joined settings and summary, separated by
        // tabs.
        if (!a.isEmpty())
            throw UsageError(QStringLiteral("--list takes no report name."));
        for (const ReportPart& part : parts())
            for (const ReportDefinition& d : part.reports)
                ctx.out << d.name << '\t' << d.settings.join(QLatin1Char(',')) << '\t' << shownSummary(d.summary) << '\n';
        return 0;
    }
    if (a.isEmpty())
        throw UsageError(QStringLiteral("name a report (\"quilla-closing report --list\" lists them)."));
    const ReportDefinition* def = reportNamed(a.first());
    if (!def)
        throw UsageError(QStringLiteral("there is no report \"%1\".").arg(a.first()));

    QMap<QString, QString> sets;
    for (const QString& pair : ctx.parser.values(QStringLiteral("set"))) {
        // Splits at the first "=", so a value may itself contain "=". No "=", or one in first
        // place, gives an empty name; no report's settings list one, so the pair is refused.
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString name = eq > 0 ? criterionName(pair.left(eq)) : QString();
        if (!def->settings.contains(name))
            throw UsageError(QStringLiteral("the report %1 takes no setting \"%2\".").arg(def->name, pair));
        // A later --set with the same name replaces the earlier one.
        sets.insert(name, pair.mid(eq + 1));
    }
    // --printer alone also means printing.
    const bool print = ctx.isSet(QStringLiteral("print")) || ctx.isSet(QStringLiteral("printer"));
    // "--print PRINTER", as before there was --printer.
    QString printer = ctx.value(QStringLiteral("printer"));
    if (a.size() > 1) {
        // A second argument is taken as the printer only after --print, with no --printer and no
        // third argument.
        if (!ctx.isSet(QStringLiteral("print")) || !printer.isEmpty() || a.size() > 2)
            throw UsageError(QStringLiteral("unexpected argument \"%1\".").arg(a.at(1)));
        printer = a.at(1);
    }
    for (const char* option : {"pdf", "xlsx", "text"})
        if (ctx.isSet(QLatin1String(option)) && ctx.value(QLatin1String(option)).isEmpty())
            throw UsageError(QStringLiteral("--%1 needs a file name, or - for standard output.").arg(QLatin1String(option)));
    const QString pdfName = ctx.value(QStringLiteral("pdf")), xlsxName = ctx.value(QStringLiteral("xlsx")),
                  textName = ctx.value(QStringLiteral("text"));
    // Exactly one of the three files or printing must be chosen; two or none are refused.
    if (int(!pdfName.isEmpty()) + int(!xlsxName.isEmpty()) + int(!textName.isEmpty()) + int(print) != 1)
        throw UsageError(QStringLiteral("choose one of --pdf FILE, --xlsx FILE, --text FILE and --print."));
    // At most one name is non-empty, so the concatenation is just the chosen file name, or empty
    // when printing.
    OutputFile output(pdfName + xlsxName + textName);
    const QString pdf = pdfName.isEmpty() ? QString() : output.path();
    const QString xlsx = xlsxName.isEmpty() ? QString() : output.path();
    const QString textFile = textName.isEmpty() ? QString() : output.path();
    // Said when the file is written; nothing is said where the file went to standard output.
    auto wrote = [&](const QString& what) {
        QString error;
        if (!output.finish(&error)) {
            ctx.err << "quilla-closing report: " << error << "\n";
            return 1;
        }
        if (!output.toStandardOutput())
            ctx.out << "Wrote " << what << " to " << pdfName + xlsxName + textName << ".\n";
        return 0;
    };

    auto db = OpenForCommand(ctx, data::Database::OpenMode::MustExist);
    // A database that cannot be opened ends the command with 1.
    if (!db)
        return 1;
    platform::Session session;
    session.MainConnection = std::move(db);
    session.DataFolder = platform::DataFolder();
    try {
        // From the first work row a report deletes to the last row it reads: another run
        // under this workstation's name (the desktop program, a second script) waits.
        const data::WorkRowsLock workRows(session.db(), CommandWorkstation());
        // Preparing may throw a criterion error, NothingToReport or another exception; the
        // handlers below choose the message.
        ReportRun run = def->prepare(session.db(), sets);
        for (const QString& note : run.notes)
            ctx.err << "quilla-closing report: " << note << "\n";
        platform::LoadBusinessHeading(session.db(), session);
        if (!textFile.isEmpty()) {
            // run.text is empty for reports without a dot-matrix form.
            if (!run.text)
                throw UsageError(QStringLiteral("%1 has no dot-matrix form; use --pdf or --print.").arg(def->name));
            distribution::TextFormHeading h;
            h.info = {session.BusinessName, session.AddressLine1, session.AddressLine2, session.ContactLine};
            h.today = QDate::currentDate();
            // A workstation that never saved its print settings feeds the default lines.
            const data::LocalSettings settings(ctx.common.settingsRoot);
            // The saved settings are read only when the workstation's print-settings file exists;
            // otherwise the default of PrintSettings is used.
            h.blankLines = QFileInfo::exists(settings.path(QStringLiteral("VSS/PrtSet.mmc")))
                               ? settings.readPrintSettings().BlankLinesAfterInvoice
                               : data::PrintSettings{}.BlankLinesAfterInvoice;
            const QByteArray bytes = run.text(h);
            QString error;
            if (!data::WriteWholeFile(textFile, bytes, &error)) {
                ctx.err << "quilla-closing report: " << error << "\n";
                return 1;
            }
            return wrote(QStringLiteral("%1 bytes").arg(bytes.size()));
        }
        if (!xlsx.isEmpty()) {
            // The page report's own form (its heading, captions and totals as printed);
            // a list or a drawn report's figures under their column names.
            QString error;
            qint64 written = 0;
            // A page report that is not drawn goes out in its printed form. A drawn report writes
            // its figures, titled with the summary. A list re-runs its query.
            const bool ok =
                run.report && !run.drawn
                    ? platform::report::WritePageReportWorkbook(*run.report, session, run.sql, run.values, run.heading,
                                                                xlsx, &error, &written)
                : run.drawn ? platform::report::WriteTableWorkbook(run.drawn->figures, def->summary, xlsx, &error, &written)
                            : writeList(session.db(), run, def->summary, xlsx, &error, &written);
            if (!ok) {
                ctx.err << "quilla-closing report: " << error << "\n";
                return 1;
            }
            return wrote(counted(written, "row"));
        }
        // Past this point the output is a PDF or a printer, which a list cannot produce.
        if (!run.report && !run.drawn)
            throw UsageError(QStringLiteral("%1 is a list; write it with --xlsx FILE.").arg(def->name));
        RequireFonts(QStringLiteral("the report"));
        QString error;
        // --print: the printer named, else the default one.
        std::optional<QPrinter> target;
        QString name;
        // A printer is prepared only when no PDF was asked for. An empty default-printer name, or
        // one that cannot be selected, ends with 1.
        if (pdf.isEmpty()) {
            target.emplace(QPrinter::HighResolution);
            name = printer.isEmpty() ? QPrinterInfo::defaultPrinter().printerName() : printer;
            if (name.isEmpty() || !platform::SelectPrinterByName(*target, name)) {
                ctx.err << "quilla-closing report: there is no printer \"" << name << "\".\n";
                return 1;
            }
        }
        // Drawn reports print or write their PDF themselves, with the shop heading lines.
        if (run.drawn) {
            const QStringList shop = platform::report::ShopHeading(session);
            if (!(pdf.isEmpty() ? run.drawn->print(*target, shop, &error) : run.drawn->pdf(pdf, shop, &error))) {
                ctx.err << "quilla-closing report: " << error << "\n";
                return 1;
            }
            if (!pdf.isEmpty())
                return wrote(def->name);
            ctx.out << QStringLiteral("Sent %1 to %2.\n").arg(def->name, name);
            return 0;
        }
        // Writes page by page, so a very long report does not hold all its pages at once.
        if (!pdf.isEmpty()) {
            // Laid out and drawn page by page: a report of thousands of pages holds one.
            int pages = 0;
            if (!platform::report::WritePageReportPdf(*run.report, session, run.sql, run.values, run.heading, pdf, &error,
                                                      &pages)) {
                ctx.err << "quilla-closing report: " << error << "\n";
                return 1;
            }
            return wrote(counted(pages, "page"));
        }
        const platform::report::RenderedReport rendered =
            platform::report::BindPageReport(*run.report, session, run.sql, run.values, run.heading);
        platform::report::PrinterExporter out(*target);
        if (!out.write(rendered, &error)) {
            ctx.err << "quilla-closing report: " << error << "\n";
            return 1;
        }
        ctx.out << "Sent " << counted(rendered.pages.size(), "page") << " to " << name << ".\n";
        return 0;
    } catch (const UsageError&) {
        // Usage errors go up to the command line, to be reported as usage.
        throw; // the command line's mistake: said as one
    } catch (const NothingToReport& e) {
        ctx.err << "quilla-closing report: " << QString::fromStdString(e.what()) << "\n";
        return 1;
    } catch (const std::exception& e) {
        // Any other failure is turned into a readable text by DescribeReportFailure.
        const platform::report::ReportFailure f = platform::report::DescribeReportFailure(e);
        ctx.err << "quilla-closing report: " << f.text << "\n";
        return 1;
    }
}

} // namespace

Command ReportCommand() {
    // The help text is built when this command description is made, so reportList lists every
    // part's reports.
    return {QStringLiteral("report"), QStringLiteral("Produce a report as PDF, spreadsheet or print."),
            QStringLiteral("NAME"),
            {{QStringLiteral("set"), QStringLiteral("a criterion of the report (repeat for each)"), QStringLiteral("NAME=VALUE")},
             {QStringLiteral("pdf"), QStringLiteral("write the report as PDF to FILE (- for standard output)"), QStringLiteral("FILE")},
             {QStringLiteral("xlsx"), QStringLiteral("write the report's rows as a spreadsheet to FILE (- for standard output)"),
              QStringLiteral("FILE")},
             {QStringLiteral("text"), QStringLiteral("write a dot-matrix form's printer bytes to FILE (- for standard output)"),
              QStringLiteral("FILE")},
             {QStringLiteral("print"), QStringLiteral("print on the default printer (or the printer named after it)")},
             {QStringLiteral("printer"), QStringLiteral("print on PRINTER"), QStringLiteral("PRINTER")},
             {QStringLiteral("list"), QStringLiteral("list the reports for scripts, one line each")}},
            reportList(), runReport, {QStringLiteral("set")}};
}

} // namespace quilla::cli
