#include "platform/file_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace quilla::platform {

namespace {

// Not a regular file, but something that exists and takes writes.
bool isSpecial(const QFileInfo& info) { return info.exists() && !info.isFile() && !info.isDir(); }

bool writeDirect(const QString& path, const QByteArray& bytes, QString* error) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = QStringLiteral("Cannot write %1: %2.").arg(path, out.errorString());
        return false;
    }
    const bool written = out.write(bytes) == bytes.size() && out.flush();
    const QString why = out.errorString();
    out.close();
    if (!written || out.error() != QFileDevice::NoError) {
        *error = QStringLiteral("Cannot write %1: %2.").arg(path, written ? out.errorString() : why);
        return false;
    }
    return true;
}

} // namespace

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
    const QFileInfo info(path);
    if (info.isDir()) {
        *error = QStringLiteral("Cannot write %1: it is a folder.").arg(path);
        return false;
    }
    if (isSpecial(info))
        return writeDirect(path, bytes, error);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("Cannot write %1: %2.").arg(path, out.errorString());
        return false;
    }
    if (out.write(bytes) != bytes.size()) {
        *error = QStringLiteral("Cannot write %1: %2.").arg(path, out.errorString());
        out.cancelWriting();
        return false;
    }
    // commit() flushes to disk before the rename; a full disk shows there at the latest.
    if (!out.commit()) {
        *error = QStringLiteral("Cannot write %1: %2.").arg(path, out.errorString());
        return false;
    }
    return true;
}

FileReplacement::FileReplacement(QString target) : target_(std::move(target)) {}

FileReplacement::~FileReplacement() {
    if (!temporary_.isEmpty())
        QFile::remove(temporary_);
}

bool FileReplacement::begin(QString* error) {
    const QFileInfo info(target_);
    if (info.isDir()) {
        *error = QStringLiteral("Cannot write %1: it is a folder.").arg(target_);
        return false;
    }
    direct_ = isSpecial(info);
    const QString folder = direct_ ? QDir::tempPath() : info.absolutePath();
    QTemporaryFile reserve(QDir(folder).filePath(QStringLiteral(".%1.XXXXXX.part").arg(info.fileName())));
    reserve.setAutoRemove(false);
    if (!reserve.open()) {
        *error = QStringLiteral("Cannot write %1: %2.").arg(target_, reserve.errorString());
        return false;
    }
    temporary_ = reserve.fileName();
    return true;
}

bool FileReplacement::commit(QString* error) {
    if (temporary_.isEmpty()) {
        *error = QStringLiteral("Cannot write %1: nothing was written.").arg(target_);
        return false;
    }
    if (direct_) {
        QFile in(temporary_);
        if (!in.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("Cannot write %1: %2.").arg(target_, in.errorString());
            return false;
        }
        return writeDirect(target_, in.readAll(), error);
    }
    {
        // On disk before it takes the target's name, so that a power cut leaves the old
        // file or the whole new one.
        QFile sync(temporary_);
        if (!sync.open(QIODevice::ReadWrite) || fsync(sync.handle()) != 0) {
            *error = QStringLiteral("Cannot write %1: %2.").arg(target_, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    QFile::setPermissions(temporary_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(target_).constData()) != 0) {
        *error = QStringLiteral("Cannot write %1: %2.").arg(target_, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    temporary_.clear();
    return true;
}

} // namespace quilla::platform
