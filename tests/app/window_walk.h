#pragma once

// What the tests that walk every window share: bringing a control's page to the front,
// and answering with Cancel the modal boxes a button may open.

#include <QApplication>
#include <QDialog>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

namespace quilla::test {

// Brings the page holding w to the front of every tab and stack it sits in.
inline void reveal(QWidget* w) {
    for (QWidget *child = w, *p = w->parentWidget(); p; child = p, p = p->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(p)) {
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
                const int i = tabs->indexOf(child);
                if (i >= 0 && tabs->isTabEnabled(i) && tabs->currentIndex() != i)
                    tabs->setCurrentIndex(i);
            } else if (stack->indexOf(child) >= 0 && stack->currentWidget() != child) {
                stack->setCurrentWidget(child);
            }
        }
    }
}

// Modal boxes a button may open (file and print dialogs) are answered with Cancel.
class ModalCloser : public QObject {
public:
    ModalCloser() {
        timer_.setInterval(30);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

} // namespace quilla::test
