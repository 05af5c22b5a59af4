#include "platform/grid/flex_grid.h"

#include <QHeaderView>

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
    setColumnWidth(column, twips / kTwipsPerPixel);
}

int FlexGrid::colWidth(int column) const {
    return isColumnHidden(column) ? 0 : columnWidth(column) * kTwipsPerPixel;
}

void FlexGrid::setColAlignment(int column, int flex) {
    flexAlignments_[column] = flex;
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
    for (int c = 0; c < grid->Cols(); ++c)
        grid->setColWidth(c, c == 0 ? 0 : c == 1 ? 600 : 1500);
}

} // namespace quilla::platform
