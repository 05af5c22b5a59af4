#include "views/view_parts.h"

#include "platform/header_band.h"
#include "platform/key_filters.h"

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

void ExitHides(QPushButton* exit, QWidget* window) {
    QObject::connect(exit, &QPushButton::clicked, window, [window] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            sub->hide();
    });
}

} // namespace quilla::views
