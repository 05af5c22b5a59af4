/*
 * Starts the program named by QUILLA_BIN, waits for it and returns its exit code with its standard
 * output and error decoded as UTF-8. RunReport puts "report" before the given arguments and points
 * the run at the test database's URL and a settings folder.
 */
#pragma once

// Runs the headless program (QUILLA_BIN) as a script would.

#include "support/test_database.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace quilla::test {

struct CommandRun {
    int code = -1;
    QString out, err;
};

inline CommandRun RunQuilla(const QStringList& args, int timeoutMs = 120000) {
    QProcess p;
    p.start(qEnvironmentVariable("QUILLA_BIN"), args);
    // A run still going after timeoutMs gives code -1 and "timed out" in err, with no output kept.
    if (!p.waitForFinished(timeoutMs))
        return {-1, {}, QStringLiteral("timed out")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// `quilla-closing report …` on a test database.
inline CommandRun RunReport(const TestDatabase& t, const QStringList& args, const QString& settingsRoot) {
    return RunQuilla(QStringList{QStringLiteral("report")} + args +
                     QStringList{QStringLiteral("--database"), t.url(), QStringLiteral("--settings-root"), settingsRoot});
}

} // namespace quilla::test
