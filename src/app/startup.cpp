/*
 * Fills the session with the workstation's names and folders, has the settings object make its
 * files, makes the data folder's backup folder and reads the print settings into the session.
 */
#include "app/startup.h"

#include "data/settings_files/settings_file.h"

#include <QDir>

namespace quilla::app {

void PrepareWorkstation(platform::Session& s, const QString& settingsRoot, const QString& dataFolder,
                        const QString& computerName) {
    s.SettingsRoot = settingsRoot;
    s.DataFolder = dataFolder;
    s.ComputerName = computerName;
    const data::LocalSettings settings = s.settings();
    settings.ensureLoginFiles(computerName);
    settings.ensureDatabaseFiles();
    settings.ensureAdminFiles();
    settings.ensureOptionFiles();
    settings.purchaseViewForm(); // creates OpMisc.mmc holding "0"
    const QString backup = QDir(dataFolder).filePath(QStringLiteral("backup"));
    // mkpath also succeeds on an existing folder; a failure throws before the print settings are
    // read, leaving s.Print as it was.
    if (!QDir().mkpath(backup))
        throw data::SettingsFileError(QStringLiteral("Cannot create the folder %1.").arg(backup));
    s.Print = settings.readPrintSettings();
}

} // namespace quilla::app
