#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace quilla::test {

// Shows a window at the size the window tests use and waits until it is the active one
// (keys and focus reach only that); fails the running test when it never becomes so.
inline void ShowActive(QWidget& win) {
    win.resize(1400, 800);
    win.show();
    QApplication::setActiveWindow(&win);
    if (!QTest::qWaitForWindowActive(&win))
        QTest::qFail("the window did not become active", __FILE__, __LINE__);
}

} // namespace quilla::test
