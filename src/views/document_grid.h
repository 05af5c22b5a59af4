#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QProgressBar;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::views {

// Puts a document's lines into a view's grid with the fixed columns of the invoice view;
// captions and widths (twips) may differ per view by column number.
void ShowDocumentLines(platform::FlexGrid* grid, const QList<QStringList>& rows,
                       const QMap<int, QString>& captions = {}, const QMap<int, int>& widths = {});

// Exports the grid's visible columns, as the user sees them, to a workbook in folder,
// named after the document ("Invoice 3000-<time>.xlsx") so that a folder of exports
// says what each one holds.
QString ExportVisibleColumns(const platform::FlexGrid& grid, QProgressBar* progress, const QString& folder,
                             const QString& document);

} // namespace quilla::views
