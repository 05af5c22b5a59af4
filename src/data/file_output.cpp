#include "data/file_output.h"

#include "data/sqlite_file_locks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quilla::data {

namespace {

// Not a regular file, but something that exists and takes writes.
bool isSpecial(const QFileInfo& info) { return info.exists() && !info.isFile() && !info.isDir(); }

QString errnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Every byte through plain POSIX writes, each checked: a buffered writer may report
// success for bytes a full disk refused when they were finally written.
bool writeAll(int fd, const QByteArray& bytes, int* err) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *err = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// Opens an existing file, writes every byte and closes it; 0, or the error number.
int writeFile(const QString& path, int flags, const QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    int err = 0;
    if (fd < 0)
        err = errno;
    else if (!writeAll(fd, bytes, &err))
        ::close(fd);
    else if (::close(fd) != 0)
        err = errno;
    return err;
}

// A device or a pipe: written where it is, each write and the close checked.
bool writeDirect(const QString& path, const QString& named, const QByteArray& bytes, QString* error) {
    const int err = writeFile(path, O_WRONLY, bytes);
    if (err == 0)
        return true;
    *error = QStringLiteral("Cannot write %1: %2.").arg(named, errnoText(err));
    return false;
}

} // namespace

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error, const QString& named) {
    const QString what = named.isEmpty() ? path : named;
    if (isSpecial(QFileInfo(path)))
        return writeDirect(path, what, bytes, error);
    FileReplacement file(path, what);
    if (!file.begin(error))
        return false;
    const int err = writeFile(file.temporaryPath(), O_WRONLY | O_TRUNC, bytes);
    if (err != 0) {
        *error = QStringLiteral("Cannot write %1: %2.").arg(what, errnoText(err));
        return false;
    }
    return file.commit(error);
}

FileReplacement::FileReplacement(QString target, QString named)
    : target_(std::move(target)), named_(named.isEmpty() ? target_ : std::move(named)) {}

FileReplacement::~FileReplacement() {
    if (!temporary_.isEmpty())
        QFile::remove(temporary_);
}

bool FileReplacement::fail(const QString& why, QString* error) const {
    *error = QStringLiteral("Cannot write %1: %2.").arg(named_, why);
    return false;
}

bool FileReplacement::begin(QString* error) {
    const QFileInfo info(target_);
    if (info.isDir())
        return fail(QStringLiteral("it is a folder"), error);
    // Replacing the open database (or its journal) would destroy it under its connections.
    if (data::IsLiveDatabaseFile(target_))
        return fail(QStringLiteral("it is a file of the open database; choose another name or folder"), error);
    direct_ = isSpecial(info);
    const QString folder = direct_ ? QDir::tempPath() : info.absolutePath();
    QTemporaryFile reserve(QDir(folder).filePath(QStringLiteral(".%1.XXXXXX.part").arg(info.fileName())));
    reserve.setAutoRemove(false);
    if (!reserve.open())
        return fail(reserve.errorString(), error);
    temporary_ = reserve.fileName();
    return true;
}

bool FileReplacement::commit(QString* error) { return place(error, true, nullptr); }

bool FileReplacement::commitAsNew(QString* error, bool* taken) { return place(error, false, taken); }

void FileReplacement::retarget(QString target, QString named) {
    target_ = std::move(target);
    named_ = named.isEmpty() ? target_ : std::move(named);
}

bool FileReplacement::place(QString* error, bool replace, bool* taken) {
    if (taken)
        *taken = false;
    if (temporary_.isEmpty())
        return fail(QStringLiteral("nothing was written"), error);
    if (direct_) {
        QFile in(temporary_);
        if (!in.open(QIODevice::ReadOnly))
            return fail(in.errorString(), error);
        return writeDirect(target_, named_, in.readAll(), error);
    }
    // The permissions of the file it replaces; a new file gets the usual ones.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(target_).constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // On disk before it takes the target's name, so that a power cut leaves the old
    // file or the whole new one.
    const int fd = ::open(QFile::encodeName(temporary_).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return fail(errnoText(errno), error);
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(errnoText(err), error);
    }
    if (::close(fd) != 0)
        return fail(errnoText(errno), error);
    const QByteArray from = QFile::encodeName(temporary_), to = QFile::encodeName(target_);
    if (replace) {
        if (std::rename(from.constData(), to.constData()) != 0)
            return fail(errnoText(errno), error);
    } else {
        // A second name for the finished file fails when the target exists, where a
        // rename would silently replace it.
        if (::link(from.constData(), to.constData()) != 0) {
            const int err = errno;
            if (taken)
                *taken = err == EEXIST;
            return fail(errnoText(err), error);
        }
        ::unlink(from.constData());
    }
    temporary_.clear();
    return true;
}

} // namespace quilla::data
