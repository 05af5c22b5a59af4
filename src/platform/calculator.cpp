/*
 * Starts a calculator as a detached process: first the command line stored in the workstation's
 * VSS/Calc.mmc, then a fixed list of common desktop calculators, tried in order until one starts.
 */
#include "platform/calculator.h"

#include "data/settings_files/settings_file.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace quilla::platform {

bool StartCalculator(const QString& settingsRoot) {
    QStringList candidates;
    const QString configured = QDir(settingsRoot).filePath(QStringLiteral("VSS/Calc.mmc"));
    // A settings file that cannot be read is passed over, which leaves only the common
    // calculators.
    try {
        if (data::settings_file::exists(configured))
            candidates << data::settings_file::firstLine(configured).trimmed();
    } catch (const data::SettingsFileError&) {
    }
    candidates << QStringLiteral("gnome-calculator") << QStringLiteral("kcalc")
               << QStringLiteral("galculator") << QStringLiteral("mate-calc")
               << QStringLiteral("qalculate-gtk") << QStringLiteral("xcalc");
    for (const QString& c : candidates) {
        if (c.isEmpty())
            continue;
        // The command is split like a shell line: its first word is the program and the rest are
        // its arguments. The program must be found on the PATH or exist as a file path, or the
        // next candidate is tried.
        QStringList parts = QProcess::splitCommand(c);
        const QString program = parts.takeFirst();
        if (QStandardPaths::findExecutable(program).isEmpty() && !QFile::exists(program))
            continue;
        if (QProcess::startDetached(program, parts))
            return true;
    }
    return false;
}

} // namespace quilla::platform
