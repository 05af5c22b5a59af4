#pragma once

#include "platform/grid/grid_model.h"

#include <QTableView>

namespace quilla::platform {

// A flex grid: a header row of column names, a hidden running-number column, widths in
// twips and the alignments of the old grid (0-2 left, 3-5 centre, 6-8 right, 9 general).
// A column is never narrower than its heading and the loaded cells as they are shown: a
// width the window gives is a least width, so codes, names and amounts show whole (the
// grid scrolls sideways when they need more than its width).
class FlexGrid : public QTableView {
    Q_OBJECT

public:
    explicit FlexGrid(QWidget* parent = nullptr);

    GridModel* gridModel() const { return model_; }
    int Rows() const { return model_->rowCount() + 1; } // the header row and the loaded rows
    int Cols() const { return model_->columnCount(); }
    QString TextMatrix(int row, int column) const; // row 0 = the header row
    void setColWidth(int column, int twips);
    int colWidth(int column) const;
    void setColAlignment(int column, int flexAlignment);
    int ColAlignment(int column) const;
    // The width in pixels the column's heading and loaded cells need to show whole.
    int contentWidth(int column) const;

private:
    void fitColumnsToContent();

    GridModel* model_;
    QHash<int, int> flexAlignments_;
    QHash<int, int> givenWidths_; // the window's widths, in pixels
};

// FillGrid: the statement's result into the grid: column 0 hidden (the running number),
// column 1 600 twips, the others 1500. A failing statement leaves the grid empty and
// says nothing.
void FillGrid(const data::Database& db, const QString& sql, const QVariantList& values, FlexGrid* grid);

} // namespace quilla::platform
