#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace quilla::test {

// A stand-in for a program the code under test runs (lp, lpstat): an executable sh
// script at path, found first when its folder leads PATH. False when it cannot be written.
inline bool WriteStandIn(const QString& path, const QByteArray& body) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write("#!/bin/sh\n" + body + "\n") < 0)
        return false;
    f.close();
    return f.error() == QFileDevice::NoError && f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace quilla::test
