#include "data/settings_files/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace quilla::data::settings_file {

bool exists(const QString& path) { return QFileInfo::exists(path); }

QStringList readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SettingsFileError(
            QStringLiteral("Cannot read the settings file %1: %2.").arg(path, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line opens no further line
    return lines;
}

QString firstLine(const QString& path) {
    const QStringList lines = readLines(path);
    return lines.isEmpty() ? QString() : lines.first();
}

void writeLines(const QString& path, const QStringList& lines) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written to a temporary file and renamed over the old one, so that a full disk or a
    // crash never leaves a half-written settings file behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw SettingsFileError(
            QStringLiteral("Cannot write the settings file %1: %2.").arg(path, file.errorString()));
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    file.write(bytes);
    if (!file.commit())
        throw SettingsFileError(
            QStringLiteral("Cannot write the settings file %1: %2.").arg(path, file.errorString()));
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
