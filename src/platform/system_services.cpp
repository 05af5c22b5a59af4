#include "platform/system_services.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryFile>

namespace quilla::platform {

QString ComputerName() {
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("localhost") : name;
}

QString DefaultSettingsRoot() {
    const QString env = qEnvironmentVariable("QUILLA_SETTINGS_ROOT");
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

QString TempFileName() {
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("perXXXXXX")));
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    return file.fileName();
}

int RenameFilesInFolder(const QString& folder, const QString& find, const QString& replace,
                        QString* error) {
    QDir dir(folder);
    const QString target = dir.filePath(replace + QStringLiteral(".jpg"));
    if (QFile::exists(target) && !QFile::remove(target)) {
        *error = QStringLiteral("Cannot delete %1.").arg(target);
        return 0;
    }
    int renamed = 0;
    const QStringList names = dir.entryList(QDir::Files);
    for (const QString& name : names) {
        if (find.isEmpty() || !name.contains(find))
            continue;
        QString newName = name;
        newName.replace(find, replace);
        if (!dir.rename(name, newName)) {
            *error = QStringLiteral("Cannot rename %1 to %2.").arg(dir.filePath(name), newName);
            return renamed;
        }
        ++renamed;
    }
    return renamed;
}

} // namespace quilla::platform
