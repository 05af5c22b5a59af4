#include "printing/ports.h"

#include "data/settings_files/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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

// CUPS stops a queue whose printer failed (and an operator may stop one), yet lp still
// hands it jobs, which wait there unseen: an invoice sent now would be reported printed.
// Asked first, so that it waits in our queue instead, and the user learns why. Returns
// the reason CUPS gives when the queue is stopped, nothing when it is not. When the
// answer cannot be had (lpstat killed with us by a Ctrl+C or a stop, timed out, refused
// by the scheduler) nothing is sent either: a job handed to a queue nobody could see
// would be reported printed all the same.
std::optional<QString> stoppedQueue(const QString& queue, const QString& where) {
    const QString lpstat = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
    if (lpstat.isEmpty())
        return std::nullopt; // lp itself will say what is wrong
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C")); // its words, not a translation of them
    p.setProcessEnvironment(env);
    p.start(lpstat, {QStringLiteral("-p"), queue});
    const bool finished = p.waitForFinished(10000);
    if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (!finished)
            p.kill();
        const QString said = QString::fromLocal8Bit(p.readAllStandardError()).simplified();
        throw PortError(QStringLiteral("Cannot print to %1: CUPS could not say whether the queue is ready (%2); "
                                       "nothing was sent.")
                            .arg(where, !said.isEmpty()                          ? said
                                        : !finished                               ? QStringLiteral("lpstat gave no answer in 10 s")
                                        : p.exitStatus() != QProcess::NormalExit ? QStringLiteral("lpstat was stopped")
                                        : QStringLiteral("lpstat ended with code %1").arg(p.exitCode())));
    }
    // "printer QUEUE disabled since DATE -" and the reason on the lines below.
    const QStringList lines = QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i] != QStringLiteral("printer %1 disabled").arg(queue) &&
            !lines[i].startsWith(QStringLiteral("printer %1 disabled ").arg(queue)))
            continue;
        QStringList reason;
        for (qsizetype j = i + 1; j < lines.size() && lines[j].startsWith(QLatin1Char('\t')); ++j)
            reason << lines[j].trimmed();
        return reason.join(QStringLiteral("; "));
    }
    return std::nullopt;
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
    t.mapped = false;
    return t;
}

QString PrintedToFileNotice(const QString& port, const PortTarget& target) {
    if (target.kind != PortTarget::Kind::File)
        return {};
    const QString where = QDir::toNativeSeparators(QFileInfo(target.where).absoluteFilePath());
    return target.mapped ? QStringLiteral("The printout for %1 was written to the file %2.").arg(port, where)
                         : QStringLiteral("No printer is set up for %1: the printout was written to the file %2.")
                               .arg(port, where);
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
        if (const std::optional<QString> reason = stoppedQueue(t.where, where))
            throw PortError(QStringLiteral("Cannot print to %1: the queue is stopped%2; nothing was sent. "
                                           "Start it again (cupsenable %3) once the printer is ready.")
                                .arg(where, reason->isEmpty() ? QString() : QStringLiteral(" (%1)").arg(*reason), t.where));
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
    // Plain system calls, so that the failure is the system's own word (a printer
    // unplugged, a pipe whose reader went away, a full disk) and a pipe is never sought.
    // A device is never created: a printer that is not there is an error, not a new file.
    const int flags = O_WRONLY | O_CLOEXEC | (t.kind == PortTarget::Kind::File ? O_CREAT | O_APPEND : 0);
    const int fd = ::open(QFile::encodeName(t.where).constData(), flags, 0666);
    if (fd < 0)
        throw PortError(QStringLiteral("Cannot open the port %1: %2.").arg(where, qt_error_string(errno)));
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, next, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            throw PortError(QStringLiteral("Writing to the port %1 failed: %2; the invoice did not print whole.")
                                .arg(where, qt_error_string(error)));
        }
        next += n;
        left -= n;
    }
    // A device may report its failure only here.
    if (::close(fd) != 0 && errno != EINTR)
        throw PortError(QStringLiteral("Writing to the port %1 failed: %2; the invoice did not print whole.")
                            .arg(where, qt_error_string(errno)));
}

} // namespace quilla::printing
