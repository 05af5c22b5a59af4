#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace quilla::data {

class SettingsFileError : public std::runtime_error {
public:
    explicit SettingsFileError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// One local settings file: one value per line, each line ended by CR LF, no header.
// Files are always written whole. Text is UTF-8, the code page of this platform.
namespace settings_file {

// A settings file holds a few short lines; anything longer is not one.
inline constexpr qint64 kMaxFileBytes = 1024 * 1024;

bool exists(const QString& path);
// The text of a settings file's bytes: by its byte order mark, else UTF-8, else the
// single-byte code page.
QString decode(const QByteArray& bytes);
// Every line, without its line end. Throws SettingsFileError when the file cannot be read.
QStringList readLines(const QString& path);
// Why a folder could not be created, for the message: the nearest existing folder and
// what stops us there.
QString whyNotCreated(const QString& folder);
// The first line, or an empty text when the file is empty.
QString firstLine(const QString& path);
// Replaces the file with these lines. Throws SettingsFileError when it cannot be written.
void writeLines(const QString& path, const QStringList& lines);
// Copies the file byte for byte to PATH.bak (replacing an older copy) before the program
// rewrites a file it could not take as it was; returns the copy's path. Throws
// SettingsFileError when it cannot be read or the copy cannot be written.
QString keepCopy(const QString& path);
// Creates the file with these lines unless it exists; returns whether it created it.
bool createIfMissing(const QString& path, const QStringList& lines);

// A line read as a number the way the system always read them: the leading number of
// the text ("12abc" is 12), and 0 when the line does not start with one.
double lineNumber(const QString& line);
// "0" (or no number) is false, any other number true.
bool lineFlag(const QString& line);

} // namespace settings_file
} // namespace quilla::data
