#pragma once

#include <QString>

class QProgressBar;

namespace quilla::platform {

class FlexGrid;

// The cells of grid row r from column 0 to the last, joined with TAB.
QString FlexGet(const FlexGrid& grid, int row);
// The k-th field (from 1) of the text split at the delimiter; empty with fewer fields.
QString ParseLine(const QString& text, const QString& delimiter, int k);

// FlexExcel: the grid, every row and column of it, into a new workbook in folder, then
// opened with the desktop's program for it. Returns the workbook's path, or an empty
// text when nothing was written (the user is told why).
QString FlexExcel(const FlexGrid& grid, QProgressBar* progress, const QString& folder);

// Where exports go: Documents/Quilla Exports, created when missing.
QString ExportsFolder();

} // namespace quilla::platform
