#pragma once

#include <QElapsedTimer>

#include <functional>

// Wall-clock seconds one piece of work takes.
inline double seconds(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e9;
}
