#include "data/settings_files/settings_file.h"

#include "data/file_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>

#include <optional>

namespace quilla::data::settings_file {

// Why mkpath failed: the nearest folder that exists and what stops us there.
QString whyNotCreated(const QString& folder) {
    QFileInfo up(folder);
    while (!up.exists() && up.absolutePath() != up.absoluteFilePath())
        up = QFileInfo(up.absolutePath());
    if (!up.isDir())
        return QStringLiteral("%1 is not a folder").arg(up.absoluteFilePath());
    if (!up.isWritable())
        return QStringLiteral("the folder %1 is not writable").arg(up.absoluteFilePath());
    return QStringLiteral("the file system refused it");
}

bool exists(const QString& path) { return QFileInfo::exists(path); }

QString decode(const QByteArray& bytes) {
    // A file saved by a text editor on another system may carry a byte order mark (UTF-16
    // from the old workstations' editors); without one it is UTF-8, or, when it is not
    // valid UTF-8, the single-byte code page the old workstations wrote.
    if (const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);
        return decoder.decode(bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

QStringList readLines(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir())
        throw SettingsFileError(
            QStringLiteral("Cannot read the settings file %1: it is a folder.").arg(path));
    if (info.size() > kMaxFileBytes)
        throw SettingsFileError(QStringLiteral("The settings file %1 is %2 bytes long; a settings file "
                                               "holds a few short lines (at most %3 bytes).")
                                    .arg(path)
                                    .arg(info.size())
                                    .arg(kMaxFileBytes));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SettingsFileError(
            QStringLiteral("Cannot read the settings file %1: %2.").arg(path, file.errorString()));
    // Read with a bound, too: the file may be a device or grow while it is read.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw SettingsFileError(
            QStringLiteral("Cannot read the settings file %1: %2.").arg(path, file.errorString()));
    if (bytes.size() > kMaxFileBytes)
        throw SettingsFileError(QStringLiteral("The settings file %1 is longer than %2 bytes; a settings "
                                               "file holds a few short lines.")
                                    .arg(path)
                                    .arg(kMaxFileBytes));
    const QString text = decode(bytes);
    // CR LF, LF or CR alone; a CR CR LF (a file converted to CR LF twice) is one line end
    // too, or every value after the first would move down a line.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r*\n|\r")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line opens no further line
    return lines;
}

QString firstLine(const QString& path) {
    const QStringList lines = readLines(path);
    return lines.isEmpty() ? QString() : lines.first();
}

void writeLines(const QString& path, const QStringList& lines) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw SettingsFileError(QStringLiteral("Cannot write the settings file %1: the folder %2 cannot be "
                                               "created (%3).")
                                    .arg(path, folder, whyNotCreated(folder)));
    if (!QFileInfo(folder).isWritable())
        throw SettingsFileError(QStringLiteral("Cannot write the settings file %1: the folder %2 is not "
                                               "writable.")
                                    .arg(path, folder));
    // Written to a temporary file and renamed over the old one, so that a full disk or a
    // crash never leaves a half-written settings file behind.
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    QString error;
    if (!data::WriteWholeFile(path, bytes, &error, QStringLiteral("the settings file ") + path))
        throw SettingsFileError(error);
}

QString keepCopy(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SettingsFileError(
            QStringLiteral("Cannot read the settings file %1: %2.").arg(path, file.errorString()));
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    const QString copy = path + QStringLiteral(".bak");
    QString error;
    if (file.error() != QFileDevice::NoError ||
        !data::WriteWholeFile(copy, bytes, &error, QStringLiteral("the copy of the settings file ") + path))
        throw SettingsFileError(error.isEmpty() ? QStringLiteral("Cannot read the settings file %1: %2.")
                                                      .arg(path, file.errorString())
                                                : error);
    return copy;
}

bool createIfMissing(const QString& path, const QStringList& lines) {
    if (exists(path))
        return false;
    writeLines(path, lines);
    return true;
}

double lineNumber(const QString& line) {
    static const QRegularExpression leading(
        QStringLiteral("^\\s*([-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?)"));
    const QRegularExpressionMatch m = leading.match(line);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

bool lineFlag(const QString& line) { return lineNumber(line) != 0.0; }

} // namespace quilla::data::settings_file
