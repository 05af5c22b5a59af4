/*
 * Shows a statement's rows in a table view with the old flex-grid interface: TextMatrix row 0 is
 * the heading row, widths go in and out in twips, and alignments are codes 0 to 9. A width the
 * window sets is remembered in pixels as a least width. The model's reset, insert and change
 * signals then widen columns to their content. FillGrid binds a statement to the model and applies
 * the standard widths.
 */
#include "platform/grid/flex_grid.h"

#include <QHeaderView>

#include <algorithm>

namespace quilla::platform {

namespace {
constexpr int kTwipsPerPixel = 15; // at 96 dots per inch
}

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), model_(new GridModel(this)) {
    setModel(model_);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setHighlightSections(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    // Loaded rows may be wider than the widths the window gave: the columns grow.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        // A new result drops the previous statement's widths, so columns keep their current width
        // or grow.
        givenWidths_.clear();
        fitColumnsToContent();
    });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { fitColumnsToContent(); });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { fitColumnsToContent(); });
}

int FlexGrid::contentWidth(int column) const {
    // The view's own measure of the cells (the rows it has loaded) and the heading's.
    return std::max(sizeHintForColumn(column), horizontalHeader()->sectionSizeHint(column));
}

void FlexGrid::fitColumnsToContent() {
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        // Only grows past the given width: 1500 twips (100 px) with cells needing 140 px becomes
        // 140 px. Without a given width, the current width is the floor.
        const int wanted = std::max(givenWidths_.value(c, columnWidth(c)), contentWidth(c));
        if (wanted != columnWidth(c))
            setColumnWidth(c, wanted);
    }
}

QString FlexGrid::TextMatrix(int row, int column) const {
    if (row == 0)
        return model_->headers().value(column);
    return model_->cell(row - 1, column);
}

void FlexGrid::setColWidth(int column, int twips) {
    if (twips <= 0) {
        setColumnHidden(column, true);
        return;
    }
    setColumnHidden(column, false);
    // Integer division: 1000 twips is kept as 66 px, and colWidth then reads back 990.
    givenWidths_[column] = twips / kTwipsPerPixel;
    setColumnWidth(column, std::max(twips / kTwipsPerPixel, contentWidth(column)));
}

int FlexGrid::colWidth(int column) const {
    return isColumnHidden(column) ? 0 : columnWidth(column) * kTwipsPerPixel;
}

void FlexGrid::setColAlignment(int column, int flex) {
    flexAlignments_[column] = flex;
    // Codes outside 0-8, such as 9, clear the alignment, which the model treats as general.
    const std::optional<Qt::Alignment> a = flex >= 0 && flex <= 2   ? Qt::AlignLeft
                                           : flex >= 3 && flex <= 5 ? Qt::AlignHCenter
                                           : flex >= 6 && flex <= 8 ? Qt::AlignRight
                                                                    : std::optional<Qt::Alignment>(); // general
    model_->setColumnAlignment(column, a);
}

int FlexGrid::ColAlignment(int column) const { return flexAlignments_.value(column, 9); }

void FillGrid(const data::Database& db, const QString& sql, const QVariantList& values, FlexGrid* grid) {
    try {
        grid->gridModel()->setQuery(db, sql, values);
    } catch (const data::DatabaseError&) {
        grid->gridModel()->clear();
        return;
    }
    // Cols includes the running-number column, so column 0 is the one hidden.
    for (int c = 0; c < grid->Cols(); ++c)
        grid->setColWidth(c, c == 0 ? 0 : c == 1 ? 600 : 1500);
}

} // namespace quilla::platform
