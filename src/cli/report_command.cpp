#include "cli/command_line.h"
#include "cli/report_command_parts.h"

#include "data/lookups.h"
#include "data/settings_files/local_settings.h"
#include "platform/file_output.h"
#include "platform/formatting.h"
#include "platform/printers.h"
#include "platform/report/report_output.h"
#include "platform/report/report_workbook.h"
#include "platform/report/shop_heading.h"
#include "platform/system_services.h"

#include <QFileInfo>
#include <QLocale>
#include <QPrinter>
#include <QPrinterInfo>

namespace quilla::cli {

namespace report_parts {

QDate isoDate(const QMap<QString, QString>& sets, const QString& name) {
    const QDate d = QDate::fromString(sets.value(name), Qt::ISODate);
    if (!d.isValid())
        throw CriterionError(QStringLiteral("--set %1 takes a date as YYYY-MM-DD, not \"%2\".").arg(name, sets.value(name)));
    return d;
}

int wholeNumber(const QMap<QString, QString>& sets, const QString& name, int low, int high) {
    bool ok = false;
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
    QSqlQuery q = db.run(QStringLiteral("SELECT Name FROM %1 WHERE %2 = ?").arg(table, key), {id});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

// "from" and "to": both, or neither when neither is given (the whole period); one alone
// runs from the first day there is or to today.
std::pair<std::optional<QDate>, std::optional<QDate>> period(const QMap<QString, QString>& sets) {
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
    const QDate from = sets.contains(QStringLiteral("from")) ? isoDate(sets, QStringLiteral("from")) : QDate(today.year(), today.month(), 1);
    const QDate to = sets.contains(QStringLiteral("to")) ? isoDate(sets, QStringLiteral("to")) : today;
    if (from > to)
        throw CriterionError(QStringLiteral("the period ends before it starts."));
    return {from, to};
}

bool flag(const QMap<QString, QString>& sets, const QString& name, bool otherwise) {
    return sets.contains(name) ? wholeNumber(sets, name, 0, 1) == 1 : otherwise;
}

ReportRun fromPrepared(distribution::PreparedReport prepared) {
    return ReportRun{std::move(prepared.report), prepared.sql, prepared.values, true, {}, {}};
}

// One entry of a list by its id, with the list's text ("id      name") for the heading.
std::optional<distribution::Choice> choice(const data::Database& db, const QMap<QString, QString>& sets,
                                           const QString& name, const QString& table, const QString& id) {
    if (!sets.contains(name))
        return std::nullopt;
    const int n = wholeNumber(sets, name, 0, 999999999);
    const QVariant text = data::ScalarLookup(db, table, QStringLiteral("Name"), id + QStringLiteral(" = ?"), {n});
    if (!text.isValid() || text.typeId() == QMetaType::Int)
        throw CriterionError(QStringLiteral("there is no %1 %2.").arg(name).arg(n));
    return distribution::Choice{n, QString::number(n) + QLatin1String(data::kListSeparator) + text.toString()};
}

// A range of document numbers, "NAME-from" and "NAME-to": both, or neither; one alone
// runs from number 1 or to the highest number there is (highest: its statement).
std::pair<std::optional<qint64>, std::optional<qint64>> numberRange(const data::Database& db,
                                                                    const QMap<QString, QString>& sets,
                                                                    const QString& name, const QString& highest) {
    const QString from = name + QStringLiteral("-from"), to = name + QStringLiteral("-to");
    if (!sets.contains(from) && !sets.contains(to))
        return {};
    const qint64 first = sets.contains(from) ? wholeNumber(sets, from, 0, 2147483647) : 1;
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
    if (!name.isValid() || name.typeId() == QMetaType::Int)
        throw CriterionError(QStringLiteral("there is no item \"%1\".").arg(code));
    return std::make_pair(code, name.toString());
}

} // namespace report_parts

namespace {

using namespace report_parts;

const Definitions& definitions() {
    static const Definitions all = [] {
        Definitions list;
        for (Definitions part : {DashboardReports(), DistributionReports(), CentreReports(), AccountsReports(),
                                 PurchaseAndExpiryReports()})
            list.insert(list.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
        return list;
    }();
    return all;
}

QString usage() {
    QString text = QStringLiteral("NAME [--set NAME=VALUE ...] (--pdf FILE | --xlsx FILE | --text FILE | --print [PRINTER])\n"
                                  "       --list\n\nReports:\n");
    qsizetype width = 0;
    for (const ReportDefinition& d : definitions())
        width = std::max(width, d.name.size() + 2);
    for (const ReportDefinition& d : definitions()) {
        text += QStringLiteral("  %1%2\n").arg(d.name.leftJustified(width), d.summary);
        if (!d.settings.isEmpty())
            text += QStringLiteral("  %1--set %2\n").arg(QString(width, QLatin1Char(' ')), d.settings.join(QStringLiteral("= ")) +
                                                                                           QLatin1Char('='));
    }
    text += QStringLiteral("\nDates are YYYY-MM-DD; an omitted period is the whole period. area-wise: company is the\n"
                           "company's id, basis tp, stp or cost, open-area 0 or 1, list 1 to 6 (ten areas each).\n"
                           "areas is a comma list of area ids (omitted: every area); inv-from and inv-to the\n"
                           "invoice numbers (omitted: all); salesman and rep the person's id; salesman-sale,\n"
                           "rep-sale and the claims: kind sale or sale-return; recovery 1 adds the recovery on invoices to the cash received;\n"
                           "limit the discount claim's lower limit in percent (default 3); docs all, sale\n"
                           "(default) or return for the summaries, area an area's id.\n"
                           "--text FILE writes a dot-matrix form's printer bytes (recovery-slip,\n"
                           "recovery-general, debtor-list).\n"

                           "sale: kind sale, return or all; invoice-from and invoice-to invoice numbers; area, company,\n"
                           "customer, salesman and rep ids; item an item code; profit 1 (profit, expenses and net\n"
                           "profit) or 0 (discount). invoice-discount-summary: kind, period and invoice range.\n"
                           "stock-summary: refresh 1 recomputes the day's entries first; difference 1 lists only\n"
                           "the items whose computed quantity differs from the stock's.\n"
                           "customer-account / supplier-account: cid / sid the party's number; the period\n"
                           "defaults to the last two months. stock-ledger: code the item's code; the period\n"
                           "defaults to the month so far. invoice-detail, purchase-detail, salesman-detail,\n"
                           "rep-detail: each criterion given is ticked (customer, supplier, company ids; inv-from,\n"
                           "inv-to). salary-sheet: month-from and month-to month serials, employee an id.\n"
                           "posting, prs: inv-from and inv-to (default today's invoices), date the PRS day\n"
                           "(default today). employees: status active (default), inactive or all.\n"

                           "bank-statement: bank the account's code, type all (default), deposit or withdrawal.\n"
                           "expenses: head an expense head's code.\n"
                           "ledger: by area, customer or salesman, with that one's id; sale-statement: by\n"
                           "area-company (area and company), customer or salesman; daily-sales: kind sale,\n"
                           "return or expenses. Their period is the month so far unless from/to are given.\n"
                           "--xlsx FILE writes the report's rows as the page prints them: the title and heading\n"
                           "lines, the printed captions, dates as dates, amounts as numbers, the totals below (a\n"
                           "list: its columns and rows); a report longer than a sheet goes on in further sheets.\n"
                           "--list prints one line per report: its name, its --set names (comma-separated)\n"
                           "and what it is, separated by tabs, for scripts.\n"
                           "purchase: kind purchase, return or all; card-from and card-to purchase card numbers;\n"
                           "company and supplier ids; item an item code; summary 1 totals each item.\n"
                           "expiry: month YYYY-MM (omitted: every month), company id, batch, item code.\n"
                           "near-expiry: days from today (default 90), items in stock only.\n"
                           "balance-sheet: rebuild 1 (default) rebuilds the cash book first, 0 keeps the stored one.\n"
                           "salary-sheet, salary-slip: month YYYY-MM (the sheet: every month when omitted; the slip:\n"
                           "the open month), desg a designation, eid an employee's id.\n");
    return text;
}

// "1 page", "2 pages".
static QString counted(qsizetype n, const char* thing) {
    return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(thing), n == 1 ? QString() : QStringLiteral("s"));
}

int runReport(CommandContext& ctx) {
    const QStringList& a = ctx.args;
    auto fail = [&](const QString& why) {
        ctx.err << "quilla-closing report: " << why << "\n\nUsage: quilla-closing report " << usage();
        return 2;
    };
    if (a.isEmpty())
        return fail(QStringLiteral("name a report."));
    if (a.first() == QLatin1String("--list")) {
        for (const ReportDefinition& d : definitions())
            ctx.out << d.name << '\t' << d.settings.join(QLatin1Char(',')) << '\t' << d.summary << '\n';
        return 0;
    }
    const ReportDefinition* def = nullptr;
    for (const ReportDefinition& d : definitions())
        if (d.name == a.first())
            def = &d;
    if (!def)
        return fail(QStringLiteral("there is no report \"%1\".").arg(a.first()));

    QMap<QString, QString> sets;
    QString pdf, xlsx, printer, textFile;
    bool print = false;
    for (int i = 1; i < a.size(); ++i) {
        const QString& arg = a[i];
        const bool hasValue = i + 1 < a.size() && !a[i + 1].startsWith(QLatin1String("--"));
        if (arg == QLatin1String("--set") && hasValue) {
            const QString pair = a[++i];
            const int eq = pair.indexOf(QLatin1Char('='));
            if (eq <= 0 || !def->settings.contains(pair.left(eq)))
                return fail(QStringLiteral("the report %1 takes no setting \"%2\".").arg(def->name, pair));
            sets.insert(pair.left(eq), pair.mid(eq + 1));
        } else if (arg == QLatin1String("--pdf") && hasValue) {
            pdf = a[++i];
        } else if (arg == QLatin1String("--xlsx") && hasValue) {
            xlsx = a[++i];
        } else if (arg == QLatin1String("--text") && hasValue) {
            textFile = a[++i];
        } else if (arg == QLatin1String("--print")) {
            print = true;
            if (hasValue)
                printer = a[++i];
        } else {
            return fail(QStringLiteral("unexpected argument \"%1\".").arg(arg));
        }
    }
    if (int(!pdf.isEmpty()) + int(!xlsx.isEmpty()) + int(!textFile.isEmpty()) + int(print) != 1)
        return fail(QStringLiteral("choose one of --pdf FILE, --xlsx FILE, --text FILE and --print [PRINTER]."));

    auto db = OpenForCommand(ctx, data::Database::OpenMode::MustExist);
    if (!db)
        return 1;
    try {
        ReportRun run = def->prepare(*db, sets);
        for (const QString& note : run.notes)
            ctx.err << "quilla-closing report: " << note << "\n";
        if (!textFile.isEmpty()) {
            if (!run.text) {
                ctx.err << "quilla-closing report: " << def->name << " has no dot-matrix form; use --pdf or --print.\n";
                return 2;
            }
            platform::Session heading;
            platform::LoadBusinessHeading(*db, heading);
            distribution::TextFormHeading h;
            h.info = {heading.BusinessName, heading.AddressLine1, heading.AddressLine2, heading.ContactLine};
            h.today = QDate::currentDate();
            // A workstation that never saved its print settings feeds the default lines.
            const data::LocalSettings settings(ctx.common.settingsRoot);
            h.blankLines = QFileInfo::exists(settings.path(QStringLiteral("VSS/PrtSet.mmc")))
                               ? settings.readPrintSettings().BlankLinesAfterInvoice
                               : data::PrintSettings{}.BlankLinesAfterInvoice;
            const QByteArray bytes = run.text(h);
            QString error;
            if (!platform::WriteWholeFile(textFile, bytes, &error)) {
                ctx.err << "quilla-closing report: " << error << "\n";
                return 1;
            }
            ctx.out << "Wrote " << bytes.size() << " bytes to " << textFile << ".\n";
            return 0;
        }
        if (!xlsx.isEmpty()) {
            // The page report's own form (its heading, captions and totals as printed);
            // a list or a drawn report's figures under their column names.
            platform::Session session;
            platform::LoadBusinessHeading(*db, session);
            session.MainConnection = std::move(db);
            QString error;
            qint64 written = 0;
            const bool ok =
                run.report && !run.drawn
                    ? platform::report::WritePageReportWorkbook(*run.report, session, run.sql, run.values, run.heading,
                                                                xlsx, &error, &written)
                    : platform::report::WriteTableWorkbook(run.drawn ? run.drawn->figures
                                                                     : platform::report::LoadTable(session.db(), run.sql, run.values),
                                                           def->summary, xlsx, &error, &written);
            if (!ok) {
                ctx.err << "quilla-closing report: " << error << "\n";
                return 1;
            }
            ctx.out << "Wrote " << counted(written, "row") << " to " << xlsx << ".\n";
            return 0;
        }
        if (!run.report && !run.drawn) {
            ctx.err << "quilla-closing report: " << def->name << " is a list; write it with --xlsx FILE.\n";
            return 2;
        }
        platform::Session session;
        session.MainConnection = std::move(db);
        session.DataFolder = platform::DataFolder();
        platform::LoadBusinessHeading(session.db(), session);
        QString error;
        // --print: the printer named, else the default one.
        std::optional<QPrinter> target;
        QString name;
        if (pdf.isEmpty()) {
            target.emplace(QPrinter::HighResolution);
            name = printer.isEmpty() ? QPrinterInfo::defaultPrinter().printerName() : printer;
            if (name.isEmpty() || !platform::SelectPrinterByName(*target, name)) {
                ctx.err << "quilla-closing report: there is no printer \"" << name << "\".\n";
                return 1;
            }
        }
        if (run.drawn) {
            const QStringList shop = platform::report::ShopHeading(session);
            if (!(pdf.isEmpty() ? run.drawn->print(*target, shop, &error) : run.drawn->pdf(pdf, shop, &error))) {
                ctx.err << "quilla-closing report: " << error << "\n";
                return 1;
            }
            ctx.out << (pdf.isEmpty() ? QStringLiteral("Sent %1 to %2.\n").arg(def->name, name)
                                      : QStringLiteral("Wrote %1 to %2.\n").arg(def->name, pdf));
            return 0;
        }
        const platform::report::RenderedReport rendered =
            platform::report::BindPageReport(*run.report, session, run.sql, run.values, run.heading);
        if (!pdf.isEmpty()) {
            platform::report::PdfExporter out(pdf);
            if (!out.write(rendered, &error)) {
                ctx.err << "quilla-closing report: " << error << "\n";
                return 1;
            }
            ctx.out << "Wrote " << counted(rendered.pages.size(), "page") << " to " << pdf << ".\n";
            return 0;
        }
        platform::report::PrinterExporter out(*target);
        if (!out.write(rendered, &error)) {
            ctx.err << "quilla-closing report: " << error << "\n";
            return 1;
        }
        ctx.out << "Sent " << counted(rendered.pages.size(), "page") << " to " << name << ".\n";
        return 0;
    } catch (const CriterionError& e) {
        ctx.err << "quilla-closing report: " << QString::fromStdString(e.what()) << "\n";
        return 1;
    } catch (const std::exception& e) {
        const platform::report::ReportFailure f = platform::report::DescribeReportFailure(e);
        ctx.err << "quilla-closing report: " << f.text << "\n";
        return 1;
    }
}

} // namespace

Command ReportCommand() {
    return {QStringLiteral("report"), QStringLiteral("Produce a report as PDF, spreadsheet or print."),
            usage(), runReport};
}

} // namespace quilla::cli
