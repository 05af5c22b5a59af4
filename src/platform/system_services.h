#pragma once

#include <QString>

namespace quilla::platform {

// The machine's network name (ComputerName).
QString ComputerName();

// Where this workstation's settings files live: --settings-root, else the environment
// variable QUILLA_SETTINGS_ROOT, else the user's configuration folder for the program.
QString DefaultSettingsRoot();
// Where the embedded database, the Mono pictures and the backups live: the environment
// variable QUILLA_DATA_ROOT, else the user's data folder for the program.
QString DataFolder();

// Opens the file with the desktop's program for its type; false, without a word on the
// console, when there is no such program (a bare machine, no desktop at all).
bool OpenWithDesktop(const QString& path);

// A new, empty temporary file named per*, created in the system's temporary folder;
// returns its full path, or an empty text when none could be created.
QString TempFileName();

// Gives the files of folder whose names contain find a name with replace in its place,
// after deleting folder/replace.jpg. Returns the number of files renamed; *error is set
// when a file could not be renamed or deleted.
int RenameFilesInFolder(const QString& folder, const QString& find, const QString& replace,
                        QString* error);

} // namespace quilla::platform
