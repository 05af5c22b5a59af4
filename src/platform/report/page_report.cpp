/*
 * Fills and renders page reports. A PageReport holds a loaded layout that code changes by item or
 * section name, and each setter reports whether that name exists. The free functions put the shop
 * heading and monogram into the layout before any pass reads it. The report is then bound to an
 * SQL statement and either laid out in memory, streamed to a PDF, or written as a workbook.
 * DescribeReportFailure turns the exceptions of those passes into a message and a title.
 */
#include "platform/report/page_report.h"

#include "platform/report/report_output.h"
#include "platform/report/report_workbook.h"
#include "platform/report/shop_heading.h"

#include <QDir>
#include <QFile>

namespace quilla::platform::report {

PageReport::PageReport(const QString& layoutName) : layout_(LoadLayout(layoutName)) {}

bool PageReport::setCaption(const QString& item, const QString& text) {
    // An unknown name changes nothing and gives false; the heading and monogram callers ignore it,
    // so a layout without "Lbcomp" simply prints no shop name.
    Item* it = layout_.item(item);
    if (it)
        it->text = text;
    return it != nullptr;
}

bool PageReport::setVisible(const QString& item, bool visible) {
    Item* it = layout_.item(item);
    if (it)
        it->visible = visible;
    return it != nullptr;
}

bool PageReport::setPicture(const QString& item, const QImage& picture) {
    Item* it = layout_.item(item);
    if (it)
        it->picture = picture;
    return it != nullptr;
}

bool PageReport::setSectionHeight(const QString& section, int twips) {
    Section* s = layout_.section(section);
    if (s)
        s->height = twips;
    return s != nullptr;
}

bool PageReport::setSectionVisible(const QString& section, bool visible) {
    Section* s = layout_.section(section);
    if (s)
        s->visible = visible;
    return s != nullptr;
}

QStringList ShopHeading(const Session& s) {
    // A blank heading row reads "." in the business information; on paper it is blank.
    const auto shown = [](const QString& v) { return v == QLatin1String(".") ? QString() : v; };
    // Always four entries in this order, which SetReportHeading reads by index 0 to 3.
    return {shown(s.BusinessName), shown(s.AddressLine1), shown(s.AddressLine2), shown(s.ContactLine)};
}

void SetReportHeading(PageReport& report, const Session& s) {
    const QStringList heading = ShopHeading(s);
    report.setCaption(QStringLiteral("Lbcomp"), heading[0]);
    report.setCaption(QStringLiteral("Lbadd1"), heading[1]);
    report.setCaption(QStringLiteral("Lbadd2"), heading[2]);
    report.setCaption(QStringLiteral("LbTel"), heading[3]);
}

void SetMonogram(PageReport& report, const Session& s) {
    const QString path = QDir(s.DataFolder).filePath(QStringLiteral("Mono/QuillaMono.jpg"));
    // Without the file, "mono" keeps whatever picture the layout already gave it.
    if (QFile::exists(path))
        report.setPicture(QStringLiteral("mono"), QImage(path));
}

RenderedReport BindPageReport(PageReport& report, const Session& s, const QString& sql,
                              const QVariantList& values, bool heading) {
    PreparePageReport(report, s, heading);
    return LayOut(report.layout(), LoadTable(s.db(), sql, values), QDate::currentDate());
}

void PreparePageReport(PageReport& report, const Session& s, bool heading) {
    SetMonogram(report, s);
    if (heading)
        SetReportHeading(report, s);
}

bool WritePageReportWorkbook(PageReport& report, const Session& s, const QString& sql, const QVariantList& values,
                             bool heading, const QString& path, QString* error, qint64* rows) {
    // Only the heading is set here, not the monogram.
    if (heading)
        SetReportHeading(report, s);
    // The rows go from the query straight into the workbook, not into a table first.
    QueryRows source(s.db(), sql, values);
    return WriteReportWorkbook(report.layout(), source, QDate::currentDate(), path, error, rows);
}

bool WritePageReportPdf(PageReport& report, const Session& s, const QString& sql, const QVariantList& values,
                        bool heading, const QString& path, QString* error, int* pages) {
    SetMonogram(report, s);
    if (heading)
        SetReportHeading(report, s);
    const Layout& layout = report.layout();
    const QDate today = QDate::currentDate();
    // LayOut trims the page height to the content only when the whole report fits on one page.
    if (layout.fitHeight) {
        // A slip cut to its length: its height is known only once it is laid out whole.
        const RenderedReport whole = LayOut(layout, LoadTable(s.db(), sql, values), today);
        *pages = int(whole.pages.size());
        return PdfExporter(path).write(whole, error);
    }
    PdfPageWriter writer(path);
    RenderedReport paper;
    // The writer is opened with only the title and page size; the pages follow one by one through
    // the sink.
    paper.title = layout.title;
    paper.pageWidth = layout.paperWidth;
    paper.pageHeight = layout.paperHeight;
    if (!writer.begin(paper, error))
        return false;
    // Where the pages print their number, the rows are read twice: from one state of the
    // data, so that the count of the first reading is the count of the pages printed.
    s.db().transaction(
        [&] {
            LayOutPages(
                layout, [&] { return std::make_unique<QueryRows>(s.db(), sql, values); }, today,
                [&](RenderedPage&& page) { writer.page(page); }, pages);
        },
        data::Database::Reads::ReadOnlySnapshot);
    return writer.finish(error);
}

ReportFailure DescribeReportFailure(const std::exception& error) {
    // Checked in this order and the first match wins; any other exception reports its what() text.
    if (const auto* wide = dynamic_cast<const ReportTooWide*>(&error))
        return {wide->message() + QStringLiteral("  Set printer page to A4, Portrate and then try again."),
                QStringLiteral("Printer Page")};
    if (const auto* layout = dynamic_cast<const LayoutError*>(&error))
        return {layout->message(), QStringLiteral("Printer Page??")};
    if (const auto* db = dynamic_cast<const data::DatabaseError*>(&error))
        return {db->message(), QStringLiteral("Printer Page??")};
    return {QString::fromStdString(error.what()), QStringLiteral("Printer Page??")};
}

} // namespace quilla::platform::report
