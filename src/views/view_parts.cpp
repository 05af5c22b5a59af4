/*
 * Builders shared by the document views: a frame with a header band, a bold digits-only number
 * box, read-only header boxes, a width fitted to a sample text, the lines grid, the total label
 * and row buttons. Two event filters add behaviour. WindowKeyFilter runs a callback for unmodified
 * function keys pressed anywhere in a window, and FillWidthFilter keeps one grid column filling
 * the spare width. ExitHides makes an exit button hide the window's MDI subwindow instead of
 * closing it.
 */
#include "views/view_parts.h"

#include "platform/grid/flex_grid.h"
#include "platform/header_band.h"
#include "platform/key_filters.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quilla::views {

QVBoxLayout* ViewFrame(QWidget* window, const QString& section) {
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new platform::HeaderBand(section, window));
    auto* content = new QWidget(window);
    outer->addWidget(content, 1);
    // The returned layout belongs to the content widget, which takes all the stretch below the
    // band. Callers reach that widget through parentWidget().
    return new QVBoxLayout(content);
}

QLineEdit* DocumentNumberBox(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAlignment(Qt::AlignCenter);
    QFont bold = e->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    e->setFont(bold);
    // The filter is parented to the box, so it lives as long as the box does.
    e->installEventFilter(new platform::KeyFilter(platform::DigitsOnlyKey, e));
    return e;
}

QLineEdit* HeaderBox(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

void SizeFor(QLineEdit* box, Holds what) {
    // Each kind is sized to a sample of the widest text it is expected to hold, so the box does
    // not grow or shrink with its contents.
    const char* widest = what == Holds::Amount ? "-99,999,999.00" : what == Holds::DateTime ? "30-Sep-2026 / 12:59:59 PM" : "99999999";
    const QMargins m = box->textMargins() + box->contentsMargins();
    // The width is the sample's advance plus the text and contents margins on both sides, plus 16
    // pixels of slack.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1String(widest)) + m.left() + m.right() + 16);
}

platform::FlexGrid* LinesGrid(QWidget* parent, QVBoxLayout* content) {
    auto* grid = new platform::FlexGrid(parent);
    grid->setObjectName(QStringLiteral("DG1"));
    content->addWidget(grid, 1);
    return grid;
}

QLabel* TotalLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("Label3"));
    QFont big = label->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    label->setFont(big);
    return label;
}

QPushButton* RowButton(const char* name, const QString& caption, QWidget* window, QBoxLayout* row) {
    auto* button = new QPushButton(caption, window);
    button->setObjectName(QLatin1String(name));
    row->addWidget(button);
    return button;
}

namespace {

class WindowKeyFilter : public QObject {
public:
    WindowKeyFilter(QList<WindowKey> keys, QObject* parent) : QObject(parent), keys_(std::move(keys)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* k = static_cast<QKeyEvent*>(event);
        // A key with Ctrl, Alt or Meta is left alone, so Ctrl+F4 and similar keys go on to their
        // usual handlers.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        for (const WindowKey& key : keys_)
            if (key.first == k->key()) {
                // Accepting the override tells the shortcut map the key is taken here;
                // the key press that follows then reaches this window.
                k->accept();
                if (event->type() == QEvent::KeyPress)
                    key.second();
                return true;
            }
        return false;
    }

private:
    QList<WindowKey> keys_;
};

} // namespace

namespace {

class FillWidthFilter : public QObject {
public:
    FillWidthFilter(platform::FlexGrid* grid) : QObject(grid), grid_(grid) {}
    int column = 2;
    int twips = 0;

    void fit() {
        // At 15 twips to a pixel, 4500 twips is 300 pixels.
        const int pixels = twips / 15; // the grid's own measure of a twip
        if (grid_->isColumnHidden(column) || column >= grid_->model()->columnCount())
            return;
        int others = 0;
        for (int c = 0; c < grid_->model()->columnCount(); ++c)
            if (c != column && !grid_->isColumnHidden(c))
                others += grid_->columnWidth(c);
        const int spare = grid_->viewport()->width() - others - 1;
        // The column takes the largest of three widths: its configured width, the room the visible
        // columns leave in the viewport minus one pixel, and the width its content needs. It never
        // shrinks below any of them.
        grid_->setColumnWidth(column, std::max({pixels, spare, grid_->contentWidth(column)}));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Installed on the viewport, so each viewport resize refits the column.
        if (event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    platform::FlexGrid* grid_;
};

} // namespace

void FillWidthWith(platform::FlexGrid* grid, int column, int twips) {
    // Found by name: the filter has no meta-object of its own to be found by type.
    const QString name = QStringLiteral("fillWidth");
    auto* filter = static_cast<FillWidthFilter*>(grid->findChild<QObject*>(name, Qt::FindDirectChildrenOnly));
    // One filter serves each grid. A later call only changes its column and width, so repeated
    // loads do not pile up filters.
    if (!filter) {
        filter = new FillWidthFilter(grid);
        filter->setObjectName(name);
        grid->viewport()->installEventFilter(filter);
    }
    filter->column = column;
    filter->twips = twips;
    filter->fit();
}

void WindowKeys(QWidget* window, QList<WindowKey> keys) {
    window->installEventFilter(new WindowKeyFilter(std::move(keys), window));
}

void ExitHides(QPushButton* exit, QWidget* window) {
    QObject::connect(exit, &QPushButton::clicked, window, [window] {
        // Outside a QMdiSubWindow the button does nothing.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            sub->hide();
    });
}

} // namespace quilla::views
