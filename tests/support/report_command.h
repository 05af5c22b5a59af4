#pragma once

// Runs `quilla-closing report …` (QUILLA_BIN) on a test database, as a script would.

#include "support/test_database.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace quilla::test {

struct CommandRun {
    int code = -1;
    QString out, err;
};

inline CommandRun RunReport(const TestDatabase& t, const QStringList& args, const QString& settingsRoot) {
    QProcess p;
    p.start(qEnvironmentVariable("QUILLA_BIN"),
            QStringList{QStringLiteral("report")} + args +
                QStringList{QStringLiteral("--database"), t.url(), QStringLiteral("--settings-root"), settingsRoot});
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace quilla::test
