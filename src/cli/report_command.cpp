#include "cli/command_line.h"

#include "distribution/month_wise.h"
#include "platform/printers.h"
#include "platform/report/page_report.h"
#include "platform/report/report_output.h"
#include "platform/spreadsheet/xlsx_sheet.h"
#include "platform/system_services.h"

#include <QMap>
#include <QPrinter>
#include <QPrinterInfo>

namespace quilla::cli {

namespace {

using platform::report::PageReport;

// What a report needs to be produced: its layout, filled, and the statement it binds.
struct ReportRun {
    std::unique_ptr<PageReport> report;
    QString sql;
    QVariantList values;
    bool heading = true;
};

struct ReportDefinition {
    QString name;
    QString summary;
    QStringList settings; // the --set names it takes
    std::function<ReportRun(const data::Database&, const QMap<QString, QString>&)> prepare;
};

const std::vector<ReportDefinition>& definitions() {
    static const std::vector<ReportDefinition> all{
        {QStringLiteral("month-wise"), QStringLiteral("Month-wise sale summary (rptMonthRep)"), {},
         [](const data::Database& db, const QMap<QString, QString>&) {
             const QString workstation = platform::ComputerName();
             distribution::WriteMonthWiseSummary(db, workstation, distribution::MonthWiseRows(db));
             return ReportRun{std::make_unique<PageReport>(QStringLiteral("rptMonthRep")),
                              distribution::MonthWiseReportStatement(), {workstation}, true};
         }},
    };
    return all;
}

QString usage() {
    QString text = QStringLiteral("NAME [--set NAME=VALUE ...] (--pdf FILE | --xlsx FILE | --print [PRINTER])\n\nReports:\n");
    for (const ReportDefinition& d : definitions())
        text += QStringLiteral("  %1%2\n").arg(d.name.leftJustified(14), d.summary);
    return text;
}

int runReport(CommandContext& ctx) {
    const QStringList& a = ctx.args;
    auto fail = [&](const QString& why) {
        ctx.err << "quilla-closing report: " << why << "\n\nUsage: quilla-closing report " << usage();
        return 2;
    };
    if (a.isEmpty())
        return fail(QStringLiteral("name a report."));
    const ReportDefinition* def = nullptr;
    for (const ReportDefinition& d : definitions())
        if (d.name == a.first())
            def = &d;
    if (!def)
        return fail(QStringLiteral("there is no report \"%1\".").arg(a.first()));

    QMap<QString, QString> sets;
    QString pdf, xlsx, printer;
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
        } else if (arg == QLatin1String("--print")) {
            print = true;
            if (hasValue)
                printer = a[++i];
        } else {
            return fail(QStringLiteral("unexpected argument \"%1\".").arg(arg));
        }
    }
    if (int(!pdf.isEmpty()) + int(!xlsx.isEmpty()) + int(print) != 1)
        return fail(QStringLiteral("choose one of --pdf FILE, --xlsx FILE and --print [PRINTER]."));

    auto db = OpenForCommand(ctx, data::Database::OpenMode::MustExist);
    if (!db)
        return 1;
    try {
        ReportRun run = def->prepare(*db, sets);
        if (!xlsx.isEmpty()) {
            const platform::report::ReportTable table = platform::report::LoadTable(*db, run.sql, run.values);
            platform::XlsxSheet sheet;
            QList<platform::CellAlign> align;
            for (int c = 0; c < table.columns.size(); ++c)
                align << platform::CellAlign::General;
            if (!sheet.open(xlsx, align)) {
                ctx.err << "quilla-closing report: " << sheet.error() << "\n";
                return 1;
            }
            sheet.header(table.columns);
            for (const QVariantList& row : table.rows) {
                QStringList cells;
                for (const QVariant& v : row)
                    cells << (v.isNull() ? QString() : v.toString());
                sheet.row(cells);
            }
            if (!sheet.close()) {
                ctx.err << "quilla-closing report: " << sheet.error() << "\n";
                return 1;
            }
            ctx.out << "Wrote " << table.rows.size() << " rows to " << xlsx << ".\n";
            return 0;
        }
        platform::Session session;
        session.MainConnection = std::move(db);
        session.DataFolder = platform::DataFolder();
        platform::LoadBusinessHeading(session.db(), session);
        const platform::report::RenderedReport rendered =
            platform::report::BindPageReport(*run.report, session, run.sql, run.values, run.heading);
        QString error;
        if (!pdf.isEmpty()) {
            platform::report::PdfExporter out(pdf);
            if (!out.write(rendered, &error)) {
                ctx.err << "quilla-closing report: " << error << "\n";
                return 1;
            }
            ctx.out << "Wrote " << rendered.pages.size() << " pages to " << pdf << ".\n";
            return 0;
        }
        QPrinter target(QPrinter::HighResolution);
        const QString name = printer.isEmpty() ? QPrinterInfo::defaultPrinter().printerName() : printer;
        if (name.isEmpty() || !platform::SelectPrinterByName(target, name)) {
            ctx.err << "quilla-closing report: there is no printer \"" << name << "\".\n";
            return 1;
        }
        platform::report::PrinterExporter out(target);
        if (!out.write(rendered, &error)) {
            ctx.err << "quilla-closing report: " << error << "\n";
            return 1;
        }
        ctx.out << "Sent " << rendered.pages.size() << " pages to " << name << ".\n";
        return 0;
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
