/*
 * Builds a captioned search box over a grid that selects one whole row, and refills the grid from
 * the database each time the box's text changes. chosen() then reads the id and name of the grid's
 * current row. The grid is refilled only while the host's session is connected, and the column
 * widths are set again after every fill.
 */
#include "platform/kit/pick_list.h"

#include "platform/grid/flex_grid.h"
#include "platform/kit/list_search.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quilla::platform::kit {

PickList::PickList(platform::WindowHost& host, const char* boxName, const char* gridName, const QString& caption,
                   QString statement, QList<int> widths, QWidget* parent)
    : QWidget(parent), host_(host), statement_(std::move(statement)), widths_(std::move(widths)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(caption, this));
    box = new QLineEdit(this);
    box->setObjectName(QLatin1String(boxName));
    row->addWidget(box, 1);
    layout->addLayout(row);
    grid = new platform::FlexGrid(this);
    grid->setObjectName(QLatin1String(gridName));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(grid, 1);
    connect(box, &QLineEdit::textChanged, this, [this] { fill(); });
}

void PickList::fill() {
    platform::Session& s = host_.session();
    // With no connection the grid keeps the rows of its last fill.
    if (!s.connected())
        return;
    // Names containing the text: the starts-with pattern with a leading wildcard.
    platform::FillGrid(s.db(), statement_, {QStringLiteral("%") + StartsWithPattern(box->text().trimmed())},
                       grid);
    // widths_[i] goes to grid column i + 1, and this runs after every fill.
    for (int i = 0; i < widths_.size(); ++i)
        grid->setColWidth(i + 1, widths_[i]);
    // Making the first row current gives chosen() a choice even when the user picks nothing.
    if (grid->model()->rowCount() > 0)
        grid->setCurrentIndex(grid->model()->index(0, 1));
}

std::optional<report::Chosen> PickList::chosen() const {
    // The model row plus one is the row TextMatrix reads. With no current index it is row 1 when
    // Rows() exceeds 1, else 0, which the next check turns into nothing.
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() + 1 : (grid->Rows() > 1 ? 1 : 0);
    if (row < 1 || row >= grid->Rows())
        return std::nullopt;
    bool ok = false;
    // A first column that is not a whole number also gives nothing.
    const qint64 id = grid->TextMatrix(row, 1).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return report::Chosen{id, grid->TextMatrix(row, 2)};
}

} // namespace quilla::platform::kit
