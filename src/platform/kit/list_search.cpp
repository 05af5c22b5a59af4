/*
 * Lets a user find an entry of a coded combo box by typing. The first printable key on the list
 * opens a search box and a results grid floating under it. Each change of the text refills the
 * grid with the rows whose start matches, and a chosen row becomes the list's current item. One
 * event filter handles the keys of the list, the box and the grid.
 */
#include "platform/kit/list_search.h"

#include "data/lookups.h"
#include "platform/grid/flex_grid.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStylePainter>

namespace quilla::platform::kit {

QString StartsWithPattern(const QString& text) {
    QString escaped;
    for (const QChar c : text.trimmed().toLower()) {
        // A '!' goes before each '!', '%' and '_' so they match themselves when '!' is the escape
        // character; e.g. " Ab_1" gives "ab!_1%".
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    return escaped + QLatin1Char('%');
}

CodedList::CodedList(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentTextChanged, this, &QWidget::setToolTip);
}

void CodedList::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The label is cut with an ellipsis to the edit field's width less 4 px, while the tooltip
    // keeps the whole text.
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width() - 4);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

ListSearch::ListSearch(platform::WindowHost& host, QComboBox* list, QString statement, QWidget* window)
    : QObject(list), host_(host), list_(list), statement_(std::move(statement)), window_(window) {
    // The search belongs to the list, while the box and grid are children of the window so they
    // can float over its other widgets.
    box_ = new QLineEdit(window);
    box_->setObjectName(list->objectName() + QStringLiteral("Search"));
    grid_ = new platform::FlexGrid(window);
    grid_->setObjectName(list->objectName() + QStringLiteral("Found"));
    box_->hide();
    grid_->hide();
    list_->installEventFilter(this);
    box_->installEventFilter(this);
    grid_->installEventFilter(this);
    connect(box_, &QLineEdit::textChanged, this, [this] { search(); });
    // Grid row 0 is the heading row, so a clicked model row is one more.
    connect(grid_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { choose(i.row() + 1); });
}

bool ListSearch::isOpen() const { return box_->isVisible(); }

void ListSearch::place() {
    // Under the list, above whatever else the window shows there.
    const QPoint at = list_->mapTo(window_, QPoint(0, list_->height()));
    box_->setGeometry(at.x(), at.y(), std::max(list_->width() / 2, 160), box_->sizeHint().height());
    // The grid starts 324 px wide and 180 px high; search() then sets its width to what it found.
    grid_->setGeometry(at.x(), at.y() + box_->height(), 4800 / 15 + 4, 180);
    box_->raise();
    grid_->raise();
}

void ListSearch::open(const QString& typed) {
    place();
    box_->show();
    grid_->show();
    box_->setText(typed);
    search(); // also when the text did not change
    box_->setFocus();
}

void ListSearch::close() {
    box_->clear();
    box_->hide();
    grid_->hide();
    list_->setFocus();
}

void ListSearch::search() {
    platform::Session& s = host_.session();
    if (!s.connected() || !box_->isVisible())
        return;
    platform::FillGrid(s.db(), statement_, {StartsWithPattern(box_->text())}, grid_);
    // At least the widths the lists were designed with; as wide as the names found, as
    // far as the window has room.
    const QAbstractItemView* view = grid_;
    int width = 2 * grid_->frameWidth();
    const int widths[] = {0, 800, 2000, 2000};
    for (int col = 1; col < grid_->Cols() && col < 4; ++col) {
        // Columns 1 to 3 get at least 800, 2000 and 2000 twips, or their content plus 8 px. A 40
        // px hint gives 720 twips, so 800 wins.
        grid_->setColWidth(col, std::max(widths[col], (view->sizeHintForColumn(col) + 8) * 15));
        width += grid_->columnWidth(col);
    }
    const int room = window_->width() - grid_->x() - 8;
    // Never past the window's right edge less 8 px, and never narrower than 120 px.
    grid_->resize(std::max(120, std::min(width + 4, room)), grid_->height());
}

void ListSearch::choose(int row) {
    // Only data rows, 1 to Rows() - 1, can be chosen.
    if (row < 1 || row >= grid_->Rows())
        return;
    const QString id = grid_->TextMatrix(row, 1).trimmed();
    const QString item = id + QLatin1String(data::kListSeparator) + grid_->TextMatrix(row, 2).trimmed();
    // The exact item is tried first. Then any item whose key equals the id is taken, for a list
    // whose name text differs from the grid's.
    int at = list_->findText(item);
    for (int i = 0; at < 0 && i < list_->count(); ++i)
        if (data::ListItemKey(list_->itemText(i)) == id)
            at = i;
    if (at < 0) { // added since the list was filled
        list_->addItem(item);
        at = list_->count() - 1;
    }
    list_->setCurrentIndex(at);
    close();
}

bool ListSearch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == list_) {
        if (enter) {
            // Enter on the list acts as Tab, moving on to the next field.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(list_, &tab);
            return true;
        }
        const QString typed = key->text();
        // A printable key without Ctrl or Alt opens the search with it as the first letter and is
        // swallowed, so the combo box does not jump to an item on its own.
        if (typed.size() == 1 && typed.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            open(typed);
            return true;
        }
    } else if (watched == box_) {
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        // Down, or Enter when something was found, moves into the grid on its first row. Enter
        // with nothing found just closes.
        if (key->key() == Qt::Key_Down || (enter && grid_->Rows() > 1)) {
            grid_->setFocus();
            grid_->selectRow(0);
            return true;
        }
        if (enter) {
            close();
            return true;
        }
    } else if (watched == grid_) {
        if (enter) {
            // currentIndex is a model row, so one is added for the heading row.
            choose(grid_->currentIndex().row() + 1);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quilla::platform::kit
