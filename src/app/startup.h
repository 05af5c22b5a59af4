#pragma once

#include "platform/session.h"

namespace quilla::app {

// What the main window does when it loads: the workstation's names and folders, and
// the settings files that are missing, with the print settings read into the session.
// Throws data::SettingsFileError when a folder or file cannot be made.
void PrepareWorkstation(platform::Session& session, const QString& settingsRoot, const QString& dataFolder,
                        const QString& computerName);

} // namespace quilla::app
