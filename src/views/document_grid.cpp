/*
 * Moves document lines between views and grids. ShowDocumentLines fills a view's grid with the
 * invoice-line columns, and a caller may override captions and widths by column number.
 * ExportVisibleColumns copies only the columns with a nonzero width into a fresh grid, which
 * ExportGrid then writes out.
 */
#include "views/document_grid.h"

#include "platform/busy_progress.h"
#include "platform/grid/flex_grid.h"
#include "views/invoice_view_logic.h"
#include "views/view_parts.h"

namespace quilla::views {

void ShowDocumentLines(platform::FlexGrid* grid, const QList<QStringList>& rows, const QMap<int, QString>& captions,
                       const QMap<int, int>& widths) {
    const auto& columns = InvoiceLineColumns();
    QStringList headers;
    for (int c = 0; c < columns.size(); ++c)
        headers << captions.value(c, QLatin1String(columns[c].caption));
    grid->gridModel()->setCells(headers, rows);
    for (int c = 0; c < columns.size(); ++c) {
        grid->setColWidth(c, widths.value(c, columns[c].width));
        grid->setColAlignment(c, columns[c].alignment);
    }
    FillWidthWith(grid, 2, widths.value(2, columns[2].width)); // the item names take the spare width
    // Making the first row current changes the current row, so a view that listens for that change
    // updates as soon as lines load.
    if (!rows.isEmpty())
        grid->setCurrentIndex(grid->model()->index(0, 0));
}

QString ExportVisibleColumns(platform::WindowHost& host, const platform::FlexGrid& grid, const QString& folder,
                             const QString& document) {
    QStringList headers;
    QList<int> visible;
    for (int c = 0; c < grid.Cols(); ++c)
        if (grid.colWidth(c) > 0) {
            visible << c;
            headers << grid.TextMatrix(0, c);
        }
    QList<QStringList> rows;
    for (int r = 1; r < grid.Rows(); ++r) {
        QStringList row;
        for (int c : visible)
            row << grid.TextMatrix(r, c);
        rows << row;
    }
    platform::FlexGrid lines;
    lines.setObjectName(document); // the workbook takes its name from the grid
    lines.gridModel()->setCells(headers, rows);
    // Alignments follow the kept columns by position: with visible {0, 2, 5}, export column 1
    // takes grid column 2's alignment.
    for (int i = 0; i < visible.size(); ++i)
        lines.setColAlignment(i, grid.ColAlignment(visible[i]));
    return platform::ExportGrid(host, lines, folder);
}

} // namespace quilla::views
