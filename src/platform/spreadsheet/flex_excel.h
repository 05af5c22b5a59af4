#pragma once

#include <QString>

#include <functional>

class QDate;
class QProgressBar;
class QVariant;

namespace quilla::platform {

class FlexGrid;
class XlsxSheet;

// The cells of grid row r from column 0 to the last, joined with TAB.
QString FlexGet(const FlexGrid& grid, int row);
// The k-th field (from 1) of the text split at the delimiter; empty with fewer fields.
QString ParseLine(const QString& text, const QString& delimiter, int k);

// Told the rows written so far and the rows in all (-1: not known); answers whether to
// go on (false: the user cancelled).
using ExportProgress = std::function<bool(qint64 done, qint64 total)>;

// FlexExcel: the grid, every row and column of it, into a new workbook in folder, then
// opened with the desktop's program for it (or the user is told where it is). Returns
// the workbook's path, or an empty text when nothing was written: the user is told why,
// unless the progress answered to stop. Nothing is left in folder then.
QString FlexExcel(const FlexGrid& grid, const ExportProgress& progress, const QString& folder);
// The same with a progress bar of the window's own, shown while it runs.
QString FlexExcel(const FlexGrid& grid, QProgressBar* progress, const QString& folder);

// FlexExcel's two halves, for callers whose progress must be over before the user is
// told: the writing (the workbook's path; empty with *failure the reason, or with
// *failure empty when the progress answered to stop), and the telling (the workbook
// opened or its place named, or the failure shown).
// The workbook is named after the document (the grid's window's title when none is
// given; its control's name and the time for a grid in no window) and carries its name
// as the sheet's title and name, then the grid's headings as captions.
QString WriteGridWorkbook(const FlexGrid& grid, const ExportProgress& progress, const QString& folder, QString* failure,
                          const QString& document = {});
// A document's name with its period: "Sale Report 2026-11-01 to 2026-11-30"; the title
// alone without one.
QString DocumentWithPeriod(const QString& title, const QDate& from, const QDate& to);
// The document a grid's export is named after: the one given, else its window's title (the
// subwindow's in the main window's area, not the main window's) and the tab it is on
// ("Distribution - Stock and Sale Report"), never the grid's control name.
QString GridDocumentName(const FlexGrid& grid, const QString& document);
void TellExport(const QString& path, const QString& failure);

// Writes the value a grid cell holds as the grid shows it (GridText): a null as 0,
// decimals to the cent, other numbers as they are, dates as dates.
void WriteGridCell(XlsxSheet& sheet, int column, const QVariant& value);

// Where exports go: Documents/Quilla Exports, created when missing.
QString ExportsFolder();

} // namespace quilla::platform
