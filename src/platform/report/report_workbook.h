#pragma once

#include "platform/report/report_engine.h"
#include "platform/report/report_layout.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace quilla::platform::report {

// The spreadsheet form of a page report, taken from its layout so that every report has
// it without code of its own:
// - row 1 the report's title, then the heading lines as printed (business, criteria,
//   period, party, opening balance), each a line of texts side by side;
// - the caption row: the detail fields in the order they stand on paper, each captioned
//   by the label printed over it (two rows of captions read as one: "Area 1 Qty");
// - a row per row of the report, each cell as its field prints it: dates as dates,
//   numbers rounded to the decimals printed ("#,##0.00" for amounts), texts as texts;
// - the group headers and footers and the report footer where they print, each line of
//   them a bold row, its texts and totals under the columns they stand under.
// The sheet is named after the report; the title, the criteria (subject) and the
// business (company) go into the document's properties.
struct WorkbookColumn {
    QString caption;
    const Item* field = nullptr; // the detail field
};
struct WorkbookForm {
    QString title;
    QStringList headingLines;
    QString subject; // the heading lines below the business's own
    QString company;
    QList<WorkbookColumn> columns;
    QSet<const Item*> captionItems; // the labels the captions were taken from
};

// The form's parts from a filled layout: headerTexts are the texts the report and page
// headers print, by item (SectionValues::text), items left out print nothing. Captions
// printed in a group header (over each group) are taken from it too.
WorkbookForm FormOf(const Layout& layout, const QHash<const Item*, QString>& headerTexts);

// Writes the report bound to the table as a workbook at path; false with *error saying
// why when it could not (nothing is left at path then). *rows: the report's rows written.
bool WriteReportWorkbook(const Layout& layout, const ReportTable& table, const QDate& today, const QString& path,
                         QString* error, qint64* rows = nullptr);
// The same with the rows read as they are written (a statement's QueryRows): the sheet
// streams to its file, so nothing grows with the number of rows.
bool WriteReportWorkbook(const Layout& layout, RowSource& source, const QDate& today, const QString& path,
                         QString* error, qint64* rows = nullptr);

// A table without a layout (a list, a drawn report's figures): the title, the column
// names as captions and the rows, in the same sheet form.
bool WriteTableWorkbook(const ReportTable& table, const QString& title, const QString& path, QString* error,
                        qint64* rows = nullptr);
bool WriteTableWorkbook(RowSource& source, const QString& title, const QString& path, QString* error,
                        qint64* rows = nullptr);

} // namespace quilla::platform::report
