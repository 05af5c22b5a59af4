#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace quilla::platform {
class FlexGrid;
class WindowHost;
}

namespace quilla::views {

// Puts a document's lines into a view's grid with the fixed columns of the invoice view;
// captions and widths (twips) may differ per view by column number.
void ShowDocumentLines(platform::FlexGrid* grid, const QList<QStringList>& rows,
                       const QMap<int, QString>& captions = {}, const QMap<int, int>& widths = {});

// Exports the grid's visible columns, as the user sees them, to a workbook in folder,
// named after the document ("Invoice 3000-<time>.xlsx") so that a folder of exports
// says what each one holds. Written with the main window's progress strip.
QString ExportVisibleColumns(platform::WindowHost& host, const platform::FlexGrid& grid, const QString& folder,
                             const QString& document);

} // namespace quilla::views
