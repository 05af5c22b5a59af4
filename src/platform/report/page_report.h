#pragma once

#include "platform/report/report_engine.h"
#include "platform/report/report_layout.h"
#include "platform/session.h"

#include <QString>

namespace quilla::platform::report {

// A report ready to be bound: its layout, changed by code only by item and section name.
class PageReport {
public:
    // Loads the layout compiled into the program (layouts/NAME.json) or from a path.
    explicit PageReport(const QString& layoutName);

    Layout& layout() { return layout_; }
    const Layout& layout() const { return layout_; }

    // Each returns false when the layout has no such item or section.
    bool setCaption(const QString& item, const QString& text);
    bool setVisible(const QString& item, bool visible);
    bool setPicture(const QString& item, const QImage& picture);
    bool setSectionHeight(const QString& section, int twips);
    bool setSectionVisible(const QString& section, bool visible);

private:
    Layout layout_;
};

// SetReportHeading: the shop's name, address lines and contact into the labels
// "Lbcomp", "Lbadd1", "Lbadd2" and "LbTel".
void SetReportHeading(PageReport& report, const Session& session);

// The monogram of the data folder's Mono folder, when there is one, into "mono".
void SetMonogram(PageReport& report, const Session& session);

// Binds the report to the statement's rows and lays it out (steps 1 to 4 of showing
// a report). Throws ReportTooWide, LayoutError or data::DatabaseError.
RenderedReport BindPageReport(PageReport& report, const Session& session, const QString& sql,
                              const QVariantList& values, bool heading);
// What BindPageReport sets before the layout pass: the monogram, and the heading when
// asked. A caller that reads the rows and lays them out elsewhere (off the window
// thread) sets it first.
void PreparePageReport(PageReport& report, const Session& session, bool heading);

// The report bound to the statement's rows written as a PDF at path page by page, the
// rows read as they are laid out and each page drawn as it is finished, so that memory
// does not grow with the report (a slip cut to its length is laid out whole first). False
// with *error saying why (nothing is left at path then); *pages: the pages written.
// Errors of the statement or the layout reach the caller.
bool WritePageReportPdf(PageReport& report, const Session& s, const QString& sql, const QVariantList& values,
                        bool heading, const QString& path, QString* error, int* pages);

// The same report as a workbook (WriteReportWorkbook) at path: false with *error saying
// why when it could not. *rows: the report's rows written. Throws data::DatabaseError.
bool WritePageReportWorkbook(PageReport& report, const Session& session, const QString& sql, const QVariantList& values,
                             bool heading, const QString& path, QString* error, qint64* rows = nullptr);

// The message a failure to show a report gets: "Printer Page" for a report that does
// not fit the paper, "Printer Page??" for any other.
struct ReportFailure {
    QString text;
    QString title;
};
ReportFailure DescribeReportFailure(const std::exception& error);

} // namespace quilla::platform::report
