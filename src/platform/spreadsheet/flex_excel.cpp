/*
 * Exports a grid to an .xlsx workbook and tells the user how it went. WriteGridWorkbook maps the
 * grid's column alignments, names the file and sheet through GridDocumentName, writes a title line
 * and the caption row, then streams the grid model's rows through WriteGridCell into an XlsxSheet,
 * asking the progress callback now and then whether to go on. TellExport then shows the failure or
 * opens the saved file. The FlexExcel overloads run the two in order; the progress-bar one turns a
 * QProgressBar into an ExportProgress and hides the bar before the user is told.
 */
#include "platform/spreadsheet/flex_excel.h"

#include "data/number_format.h"
#include "platform/grid/flex_grid.h"
#include "platform/grid/grid_model.h"
#include "platform/messages.h"
#include "platform/spreadsheet/xlsx_sheet.h"
#include "platform/system_services.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTabWidget>

#include <charconv>
#include <climits>
#include <cmath>

namespace quilla::platform {

// Every column is joined, blanks included: cells "a", "", "c" give "a\t\tc".
QString FlexGet(const FlexGrid& grid, int row) {
    QStringList cells;
    for (int c = 0; c < grid.Cols(); ++c)
        cells << grid.TextMatrix(row, c);
    return cells.join(QLatin1Char('\t'));
}

// k counts from 1: "a,b,c" split at "," gives "b" for k=2 and an empty text for k=4 or k=0.
QString ParseLine(const QString& text, const QString& delimiter, int k) {
    if (k < 1)
        return QString();
    const QStringList fields = text.split(delimiter);
    return k <= fields.size() ? fields[k - 1] : QString();
}

QString ExportsFolder() {
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                               .filePath(QStringLiteral("Quilla Exports"));
    QDir().mkpath(folder);
    return folder;
}

void WriteGridCell(XlsxSheet& sheet, int column, const QVariant& value) {
    // A missing or null value becomes the number 0 with a shown width of 1, not an empty cell.
    if (!value.isValid() || value.isNull()) {
        sheet.number(column, 0.0, 1);
        return;
    }
    // SheetDate accepts date values and SQLite date texts at midnight; anything else, times of day
    // included, goes to value(), which picks number, amount or text.
    if (const QDate d = SheetDate(value); d.isValid())
        sheet.date(column, d);
    else
        sheet.value(column, value);
}

QString DocumentWithPeriod(const QString& title, const QDate& from, const QDate& to) {
    if (!from.isValid() || !to.isValid())
        return title;
    return QStringLiteral("%1 %2 to %3").arg(title, from.toString(Qt::ISODate), to.toString(Qt::ISODate));
}

QString GridDocumentName(const FlexGrid& grid, const QString& document) {
    if (!document.trimmed().isEmpty())
        return document.trimmed();
    // The window the grid is a part of: inside the main window's area, the subwindow's
    // own widget (the main window's title names the program, not the document); and of a
    // window of tabs, the tab the grid is on.
    const QWidget* window = grid.window();
    QString tab;
    // Walks up from the grid with child the widget just below p. A tab page's parent is the
    // QTabWidget's inner stack, so the tab widget is looked for as p's parent; only the nearest
    // tab is kept.
    for (const QWidget *child = &grid, *p = grid.parentWidget(); p; child = p, p = p->parentWidget()) {
        if (qobject_cast<const QMdiSubWindow*>(p)) {
            window = child;
            break;
        }
        if (const auto* tabs = qobject_cast<const QTabWidget*>(p->parentWidget()); tabs && tab.isEmpty())
            if (const int i = tabs->indexOf(const_cast<QWidget*>(child)); i >= 0)
                tab = tabs->tabText(i).remove(QLatin1Char('&')).trimmed();
    }
    // A grid with no enclosing window, or one that is itself the window, gives no name.
    if (!window || window == &grid)
        return QString();
    const QString title = window->windowTitle().trimmed();
    // Title "Distribution" and tab "Stock and Sale Report" give "Distribution - Stock and Sale
    // Report"; equal texts give one of them, and an empty title gives the tab alone.
    return tab.isEmpty() || tab == title ? title : title.isEmpty() ? tab : title + QStringLiteral(" - ") + tab;
}

QString WriteGridWorkbook(const FlexGrid& grid, const ExportProgress& progress, const QString& folder, QString* failure,
                          const QString& document) {
    failure->clear();
    const int cols = grid.Cols();
    QList<CellAlign> alignments;
    for (int c = 0; c < cols; ++c) {
        const int a = grid.ColAlignment(c);
        // ColAlignment values come in threes: 0-2 left, 3-5 centre, 6-8 right; anything else, such
        // as -1 or 9, leaves the column General.
        alignments << (a >= 0 && a <= 2   ? CellAlign::Left
                       : a >= 3 && a <= 5 ? CellAlign::Centre
                       : a >= 6 && a <= 8 ? CellAlign::Right
                                          : CellAlign::General);
    }
    QDir().mkpath(folder);
    const QString name = GridDocumentName(grid, document);
    // A file's name holds no folder separator; the document's own name says what it is.
    QString file = name;
    file.replace(QLatin1Char('/'), QLatin1Char('-'));
    file.replace(QLatin1Char('\\'), QLatin1Char('-'));
    // A named document always gives the same path; an unnamed grid gets a timestamp down to
    // milliseconds, so two exports in one second still differ.
    const QString path = QDir(folder).filePath(
        !file.isEmpty() ? file + QStringLiteral(".xlsx")
                        : QStringLiteral("%1-%2.xlsx")
                              .arg(grid.objectName().isEmpty() ? QStringLiteral("grid") : grid.objectName(),
                                   QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"))));
    const QString title = name.isEmpty() ? QFileInfo(path).completeBaseName() : name;
    XlsxSheet sheet;
    if (!sheet.open(path, alignments, {title, title, QString(), QString()})) {
        *failure = sheet.error();
        return QString();
    }
    sheet.headingLine(title, true);
    QStringList headers;
    for (int c = 0; c < cols; ++c)
        headers << grid.TextMatrix(0, c);
    sheet.header(headers);
    // Rows are counted only when a progress wants them; -1 is ExportProgress's "not known".
    const qint64 total = progress ? grid.gridModel()->totalRows() : -1;
    if (progress && !progress(0, total))
        return QString();
    qint64 written = 0;
    bool whole = false;
    try {
        whole = grid.gridModel()->forEachRow([&](const QVariantList& row) {
            sheet.startRow();
            for (int c = 0; c < row.size(); ++c)
                WriteGridCell(sheet, c, row[c]);
            // Often enough for the bar to move and a Cancel to be heard, seldom enough
            // not to slow the writing.
            return !progress || ++written % 1024 != 0 || progress(written, total);
        });
    } catch (const data::DatabaseError& e) {
        *failure = e.message();
        return QString();
    }
    // Failure stays empty here, which tells the caller the user stopped it, and TellExport then
    // says nothing.
    if (!whole)
        return QString(); // cancelled: the sheet's temporary file goes with it
    if (progress)
        progress(sheet.rowsWritten(), total);
    if (!sheet.close()) {
        *failure = sheet.error();
        return QString();
    }
    return path;
}

void TellExport(const QString& path, const QString& failure) {
    if (!failure.isEmpty())
        Messages::error(failure, QStringLiteral("Export"));
    else if (!path.isEmpty() && !qEnvironmentVariableIsSet("QUILLA_NO_OPEN") && !OpenWithDesktop(path))
        Messages::information(QStringLiteral("The workbook was saved as %1; no program is set up to open it.").arg(path),
                              QStringLiteral("Export"));
}

QString FlexExcel(const FlexGrid& grid, const ExportProgress& progress, const QString& folder) {
    QString failure;
    const QString path = WriteGridWorkbook(grid, progress, folder, &failure);
    TellExport(path, failure);
    return path;
}

QString FlexExcel(const FlexGrid& grid, QProgressBar* progress, const QString& folder) {
    if (!progress)
        return FlexExcel(grid, ExportProgress(), folder);
    progress->setValue(0);
    progress->show();
    QString failure;
    const QString written = WriteGridWorkbook(
        grid,
        [progress](qint64 done, qint64 total) {
            // An unknown total gives the range 0 to 0, which QProgressBar shows as busy; totals
            // above INT_MAX are capped.
            progress->setRange(0, total < 0 ? 0 : int(std::min<qint64>(total, INT_MAX)));
            progress->setValue(int(std::min<qint64>(done, progress->maximum())));
            // Repaints the bar without letting clicks or keys reach the windows; this callback
            // always answers true, so it cannot cancel.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        },
        folder, &failure);
    progress->hide(); // over before the user is told
    TellExport(written, failure);
    return written;
}

} // namespace quilla::platform
