/*
 * Writes files so that an ordinary target is either left as it was or wholly replaced.
 * WriteWholeFile writes the bytes to a hidden temporary beside the target with checked POSIX
 * calls, copies the old permissions, syncs, and renames it over the target. FileReplacement splits
 * this for code that fills a file itself: begin reserves the temporary, the caller fills it,
 * commit syncs and renames it, and the destructor deletes it if commit never did. A device or
 * other special file cannot be renamed over, so both write it directly instead.
 */
#include "platform/file_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace quilla::platform {

namespace {

// Not a regular file, but something that exists and takes writes.
bool isSpecial(const QFileInfo& info) { return info.exists() && !info.isFile() && !info.isDir(); }

// Used for special files: opened unbuffered and written in one call, with every failure turned
// into a message.
bool writeDirect(const QString& path, const QByteArray& bytes, QString* error) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = QStringLiteral("Cannot write %1: %2.").arg(path, out.errorString());
        return false;
    }
    const bool written = out.write(bytes) == bytes.size() && out.flush();
    // The error text is taken before close, which may replace it; a failure that only close
    // reports uses close's own text.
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
    // Plain POSIX calls, each checked: a buffered writer may report success for bytes a
    // full disk refused when they were finally written.
    auto fail = [&](const QString& why) {
        *error = QStringLiteral("Cannot write %1: %2.").arg(path, why);
        return false;
    };
    const QString folder = info.absolutePath();
    // Example: "report.csv" gives ".report.csv.XXXXXX.part" in the same folder, so the final
    // rename stays on one filesystem. mkstemps fills in the Xs and keeps the 5-character ".part"
    // suffix.
    QByteArray name = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".%1.XXXXXX.part").arg(info.fileName())));
    const int fd = ::mkstemps(name.data(), 5);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    auto discard = [&](int err) {
        ::close(fd);
        ::unlink(name.constData());
        return fail(QString::fromLocal8Bit(std::strerror(err)));
    };
    for (qsizetype done = 0; done < bytes.size();) {
        // write may take only part of the bytes, so it loops from where it stopped; an interrupted
        // call is retried.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes no bytes is reported as a full disk.
        if (n <= 0)
            return discard(n < 0 ? errno : ENOSPC);
        done += n;
    }
    // Keep the permissions of the file it replaces; a new file gets the usual ones.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(path).constData(), &old) == 0) {
        // The old mode is kept whole, including the setuid, setgid and sticky bits.
        mode = old.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is set and put straight back: a mask of 022
        // gives 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // The data is forced to disk before the rename, so a crash leaves the old file or the complete
    // new one.
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        return discard(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(name.constData());
        return fail(QString::fromLocal8Bit(std::strerror(err)));
    }
    // rename replaces the target in one step; the temporary is removed if it fails.
    if (::rename(name.constData(), QFile::encodeName(path).constData()) != 0) {
        const int err = errno;
        ::unlink(name.constData());
        return fail(QString::fromLocal8Bit(std::strerror(err)));
    }
    return true;
}

FileReplacement::FileReplacement(QString target) : target_(std::move(target)) {}

FileReplacement::~FileReplacement() {
    // A temporary still named here was never committed, so it is deleted.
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
    // For a special target the temporary is only a buffer copied later, so it lives in the system
    // temporary folder.
    const QString folder = direct_ ? QDir::tempPath() : info.absolutePath();
    QTemporaryFile reserve(QDir(folder).filePath(QStringLiteral(".%1.XXXXXX.part").arg(info.fileName())));
    // The reserved file must outlive this QTemporaryFile; only its name is kept.
    reserve.setAutoRemove(false);
    if (!reserve.open()) {
        *error = QStringLiteral("Cannot write %1: %2.").arg(target_, reserve.errorString());
        return false;
    }
    temporary_ = reserve.fileName();
    return true;
}

bool FileReplacement::commit(QString* error) {
    // A commit without a successful begin, or a second commit, has nothing to move.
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
        // The temporary stays named, so the destructor deletes it after the copy.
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
    // Whatever the replaced file's mode was, the result is read-write for the owner and read-only
    // for the rest.
    QFile::setPermissions(temporary_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(target_).constData()) != 0) {
        *error = QStringLiteral("Cannot write %1: %2.").arg(target_, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Cleared so that the destructor does not touch the target, which now has that file's data.
    temporary_.clear();
    return true;
}

} // namespace quilla::platform
