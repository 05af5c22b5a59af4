#pragma once

#include <QFile>
#include <QString>

namespace quilla::test {

// Whether the process is asleep in the kernel's timed sleep (what QThread::msleep and
// SQLite's busy wait come to), as /proc says where it waits.
inline bool InTimedSleep(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/wchan").arg(pid));
    return f.open(QIODevice::ReadOnly) && f.readAll().contains("nanosleep");
}

} // namespace quilla::test
