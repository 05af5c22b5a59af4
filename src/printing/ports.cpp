#include "printing/ports.h"

#include "data/settings_files/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace quilla::printing {

namespace {
const QString kPorts = QStringLiteral("VSS/Ports.mmc");

PortTarget parse(const QString& text) {
    PortTarget t;
    if (text.startsWith(QLatin1String("cups:"))) {
        t.kind = PortTarget::Kind::Cups;
        t.where = text.mid(5);
    } else if (text.startsWith(QLatin1String("/dev/"))) {
        t.kind = PortTarget::Kind::Device;
        t.where = text;
    } else {
        t.kind = PortTarget::Kind::File;
        t.where = text.startsWith(QLatin1String("file:")) ? text.mid(5) : text;
    }
    return t;
}
} // namespace

QString PortTarget::describe() const {
    switch (kind) {
    case Kind::Cups:
        return QStringLiteral("the printer queue %1").arg(where);
    case Kind::Device:
        return QStringLiteral("the device %1").arg(where);
    case Kind::File:
        return QStringLiteral("the file %1").arg(where);
    }
    return where;
}

PortTarget PortTargetFor(const data::LocalSettings& settings, const QString& port, const QString& dataFolder) {
    const QString path = settings.path(kPorts);
    if (data::settings_file::exists(path)) {
        for (const QString& line : data::settings_file::readLines(path)) {
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq > 0 && line.left(eq).trimmed().compare(port, Qt::CaseInsensitive) == 0)
                return parse(line.mid(eq + 1).trimmed());
        }
    }
    // Until a port is set up, what it would print is kept in a file of the data folder.
    PortTarget t;
    t.kind = PortTarget::Kind::File;
    t.where = QDir(dataFolder).filePath(QStringLiteral("printer-output/%1.prn").arg(port));
    return t;
}

void SetPortTarget(const data::LocalSettings& settings, const QString& port, const QString& target) {
    const QString path = settings.path(kPorts);
    QStringList lines;
    if (data::settings_file::exists(path))
        for (const QString& line : data::settings_file::readLines(path))
            if (!line.startsWith(port + QLatin1Char('='), Qt::CaseInsensitive))
                lines << line;
    lines << port + QLatin1Char('=') + target;
    data::settings_file::writeLines(path, lines);
}

void WriteToPort(const QString& port, const PortTarget& t, const QByteArray& bytes) {
    const QString where = QStringLiteral("%1 (%2)").arg(port, t.describe());
    if (t.kind == PortTarget::Kind::Cups) {
        const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
        if (lp.isEmpty())
            throw PortError(QStringLiteral("Cannot print to %1: the CUPS client (lp) is not installed.").arg(where));
        QProcess p;
        p.start(lp, {QStringLiteral("-d"), t.where, QStringLiteral("-o"), QStringLiteral("raw")});
        if (!p.waitForStarted(10000))
            throw PortError(QStringLiteral("Cannot print to %1: %2.").arg(where, p.errorString()));
        p.write(bytes);
        p.closeWriteChannel();
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            throw PortError(QStringLiteral("Cannot print to %1: %2").arg(
                where, QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
        return;
    }
    if (t.kind == PortTarget::Kind::File)
        QDir().mkpath(QFileInfo(t.where).absolutePath());
    QFile out(t.where);
    // A device is never created: a printer that is not there is an error, not a new file.
    const QIODevice::OpenMode mode = t.kind == PortTarget::Kind::File ? QIODevice::WriteOnly | QIODevice::Append
                                                                      : QIODevice::WriteOnly | QIODevice::ExistingOnly;
    if (!out.open(mode))
        throw PortError(QStringLiteral("Cannot open the port %1: %2.").arg(where, out.errorString()));
    if (out.write(bytes) != bytes.size() || !out.flush())
        throw PortError(QStringLiteral("Writing to the port %1 failed: %2.").arg(where, out.errorString()));
}

} // namespace quilla::printing
