/*
 * Thin wrappers over Qt for machine facts, storage folders, temporary files, bulk renames and
 * opening files with the desktop. The two folder lookups let a non-empty environment variable
 * override Qt's standard per-user location. OpenWithDesktop checks whether a handler exists before
 * calling QDesktopServices, so the caller learns of failure from its return value.
 */
#include "platform/system_services.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QUrl>

namespace quilla::platform {

QString ComputerName() {
    const QString name = QSysInfo::machineHostName();
    // An empty host name falls back to "localhost", so callers always get a non-empty name.
    return name.isEmpty() ? QStringLiteral("localhost") : name;
}

QString DefaultSettingsRoot() {
    const QString env = qEnvironmentVariable("QUILLA_SETTINGS_ROOT");
    // Only a non-empty value overrides the standard location; a variable that is set but empty is
    // ignored.
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString DataFolder() {
    const QString env = qEnvironmentVariable("QUILLA_DATA_ROOT");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool OpenWithDesktop(const QString& path) {
    // Qt hands a document to the platform's services, and those that cannot open it say
    // so on the console (the offscreen and minimal platforms always; on Linux, xdg-open
    // when it is missing or knows no program). Asked first, the caller tells the user.
    const QString platform = QGuiApplication::platformName();
    // These platforms have no desktop to hand the file to, so the answer is false without asking
    // Qt.
    if (platform.isEmpty() || platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    // Both tools are needed: xdg-mime to ask whether a handler exists, and xdg-open for Qt to
    // launch it.
    if (xdgMime.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return false;
    QProcess query;
    // The type is guessed from the file name's extension alone. An empty answer from "query
    // default" means no program is registered for that type.
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name()});
    // After five seconds the query is abandoned; waiting again after kill reaps the process before
    // the QProcess is destroyed.
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished();
        return false;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0 ||
        query.readAllStandardOutput().trimmed().isEmpty())
        return false;
#endif
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString TempFileName() {
    // QTemporaryFile replaces the XXXXXX with unique characters.
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("perXXXXXX")));
    // Without this, the file would be deleted when the QTemporaryFile goes out of scope, and the
    // returned name would point at nothing.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    return file.fileName();
}

int RenameFilesInFolder(const QString& folder, const QString& find, const QString& replace,
                        QString* error) {
    QDir dir(folder);
    const QString target = dir.filePath(replace + QStringLiteral(".jpg"));
    // The target is deleted before any rename; if that fails, nothing is renamed and 0 is
    // returned.
    if (QFile::exists(target) && !QFile::remove(target)) {
        *error = QStringLiteral("Cannot delete %1.").arg(target);
        return 0;
    }
    int renamed = 0;
    // The names are listed once, up front, so files renamed in the loop are not visited again.
    const QStringList names = dir.entryList(QDir::Files);
    for (const QString& name : names) {
        // An empty find skips every file, so nothing is renamed and the count is 0.
        if (find.isEmpty() || !name.contains(find))
            continue;
        QString newName = name;
        // Every occurrence is replaced: with find "old" and replace "new", "old_old.jpg" becomes
        // "new_new.jpg".
        newName.replace(find, replace);
        // The loop stops at the first failed rename; files renamed before it keep their new names,
        // and their count is returned.
        if (!dir.rename(name, newName)) {
            *error = QStringLiteral("Cannot rename %1 to %2.").arg(dir.filePath(name), newName);
            return renamed;
        }
        ++renamed;
    }
    return renamed;
}

} // namespace quilla::platform
