/*
 * Shared builders for the bank and expense windows: a header-band frame, a close-button row, grids
 * widened to their contents, a grid with a bold total, and coded lists. ChosenCode and ChooseCode
 * find an entry by the number that data::ListItemKey takes from its text, so they only work on
 * lists filled with "code name" entries.
 */
#include "accounts/account_parts.h"

#include "data/lookups.h"
#include "platform/kit/list_search.h"
#include "platform/kit/tab_parts.h"
#include "platform/kit/window_parts.h"
#include "platform/grid/flex_grid.h"
#include "platform/header_band.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quilla::accounts {

QVBoxLayout* AccountsFrame(QWidget* window, const QString& section) {
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new platform::HeaderBand(section, window));
    // The body has its own margins and the outer layout has none, so the header band spans the
    // whole window while the content stays inset.
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 8);
    outer->addLayout(body, 1);
    return body;
}

QPushButton* CloseButton(const char* name, const QString& caption, QWidget* window, QVBoxLayout* body) {
    QPushButton* b = platform::kit::Button(name, caption, window);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(b);
    body->addLayout(row);
    // The window is also the connection's context, so the connection ends when the window is
    // destroyed.
    QObject::connect(b, &QPushButton::clicked, window, [window] { platform::kit::CloseWindow(window); });
    return b;
}

void SetWidths(platform::FlexGrid* grid, const QList<int>& widths) {
    for (int c = 0; c < widths.size() && c < grid->Cols(); ++c)
        grid->setColWidth(c, widths[c]);
    // A column is as wide as what its loaded rows hold (an account number, a six-digit
    // balance), up to a limit a long note does not push the others out of sight past.
    const int limit = grid->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 60;
    // Column 0 keeps its given width, and a hidden or zero-width column is skipped, so a 0 in
    // widths keeps that column out of sight.
    for (int c = 1; c < grid->Cols(); ++c) {
        if (grid->isColumnHidden(c) || grid->columnWidth(c) == 0)
            continue;
        const int given = grid->columnWidth(c);
        grid->resizeColumnToContents(c);
        // A column is never narrower than given and grows to its contents only up to the limit.
        // With given 80, contents 400 and limit 420 the width is 400; contents 800 give 420;
        // contents 50 give 80.
        grid->setColumnWidth(c, std::max(given, std::min(limit, grid->columnWidth(c))));
    }
}

platform::FlexGrid* GridWithTotal(const char* gridName, const char* totalName, QWidget* page, QBoxLayout* into,
                                  QLabel** total) {
    auto* grid = new platform::FlexGrid(page);
    grid->setObjectName(QLatin1String(gridName));
    into->addWidget(grid, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("Total:"), page));
    *total = new QLabel(QStringLiteral("0.00"), page);
    (*total)->setObjectName(QLatin1String(totalName));
    QFont bold = (*total)->font();
    bold.setBold(true);
    (*total)->setFont(bold);
    row->addWidget(*total);
    into->addLayout(row);
    return grid;
}

QComboBox* CodedListBox(const char* name, QWidget* parent) {
    auto* c = new platform::kit::CodedList(parent);
    c->setObjectName(QLatin1String(name));
    c->setMinimumContentsLength(40);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

std::optional<int> ChosenCode(const QComboBox* list) {
    if (list->currentIndex() < 0)
        return std::nullopt;
    bool ok = false;
    // An entry whose key is not a number gives nothing, the same as having no entry chosen.
    const int code = data::ListItemKey(list->currentText()).trimmed().toInt(&ok);
    return ok ? std::optional<int>(code) : std::nullopt;
}

void ChooseCode(QComboBox* list, std::optional<int> code, bool firstOtherwise) {
    for (int i = 0; code && i < list->count(); ++i)
        if (data::ListItemKey(list->itemText(i)).trimmed().toInt() == *code) {
            list->setCurrentIndex(i);
            return;
        }
    // Reached when there is no code, or when no entry's key equals it.
    list->setCurrentIndex(firstOtherwise && list->count() > 0 ? 0 : -1);
}

} // namespace quilla::accounts
