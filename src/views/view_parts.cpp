#include "views/view_parts.h"

#include "platform/grid/flex_grid.h"
#include "platform/header_band.h"
#include "platform/key_filters.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace quilla::views {

QVBoxLayout* ViewFrame(QWidget* window, const QString& section) {
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new platform::HeaderBand(section, window));
    auto* content = new QWidget(window);
    outer->addWidget(content, 1);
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
    e->installEventFilter(new platform::KeyFilter(platform::DigitsOnlyKey, e));
    return e;
}

QLineEdit* HeaderBox(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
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

void ExitHides(QPushButton* exit, QWidget* window) {
    QObject::connect(exit, &QPushButton::clicked, window, [window] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            sub->hide();
    });
}

} // namespace quilla::views
