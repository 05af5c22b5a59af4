/*
 * Replaces the open, close and fcntl system calls of SQLite's unix VFS with wrappers that record,
 * under one mutex, each regular file SQLite opens by device and inode. Record-lock requests on a
 * recorded descriptor are redirected as open-file-description locks onto one duplicate descriptor
 * per file, which is closed only when SQLite closes its last descriptor of that file.
 * InstallSQLiteLockKeeper must run before SQLite opens a file, or that file's locks go to the
 * plain fcntl. The query functions read the same registry to tell whether a path is a live
 * database file, which of its files vanished, and to lock one byte on the held descriptor.
 */
#include "data/sqlite_file_locks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quilla::data {

namespace {

using FileId = std::pair<dev_t, ino_t>;

// A file SQLite opened, as it named it.
struct OpenedFile {
    // Device and inode from fstat at open, so a later stat of any spelling of the path can be
    // matched by identity.
    FileId id;
    // The name exactly as SQLite passed it to open; LostDatabaseFiles and openedName compare it as
    // a string.
    std::string path;
};

// One file's locks: held on a descriptor of this module's own (a duplicate of SQLite's
// first, sharing its open file description), for as long as SQLite has the file open.
struct LockHolder {
    int fd = -1;     // opened at the first lock, closed with SQLite's last descriptor
    // Two names or links of one file share one holder, so a count of 2 keeps the lock descriptor
    // through the first close.
    int opened = 0;  // SQLite's descriptors of the file
};

using OpenFn = int (*)(const char*, int, int);
using CloseFn = int (*)(int);
using FcntlFn = int (*)(int, int, ...);

struct Registry {
    std::mutex mutex;
    std::map<int, OpenedFile> byDescriptor;
    std::map<FileId, LockHolder> holders;
    // SQLite's previous system calls, saved at install and called by the wrappers; null until
    // InstallSQLiteLockKeeper succeeds.
    OpenFn open = nullptr;
    CloseFn close = nullptr;
    FcntlFn fcntl = nullptr;
};

Registry& registry() {
    // Never deleted, so wrappers running during static destruction still find it.
    static Registry* r = new Registry; // used by SQLite until the process ends
    return *r;
}

int keptOpen(const char* path, int flags, int mode) {
    Registry& r = registry();
    const int fd = r.open(path, flags, mode);
    struct stat st {};
    // Failed opens and non-regular files are not recorded, so their lock calls later pass through
    // unchanged.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return fd;
    std::lock_guard lock(r.mutex);
    const FileId id{st.st_dev, st.st_ino};
    r.byDescriptor[fd] = OpenedFile{id, path};
    ++r.holders[id].opened;
    return fd;
}

int keptClose(int fd) {
    Registry& r = registry();
    {
        std::lock_guard lock(r.mutex);
        const auto it = r.byDescriptor.find(fd);
        if (it != r.byDescriptor.end()) {
            const auto holder = r.holders.find(it->second.id);
            // Example: opened 2, first close leaves 1 and the holder; second close reaches 0, and
            // closing the holder's descriptor drops every lock on it.
            if (holder != r.holders.end() && --holder->second.opened <= 0) {
                if (holder->second.fd >= 0)
                    ::close(holder->second.fd); // SQLite is done with the file: so are its locks
                r.holders.erase(holder);
            }
            r.byDescriptor.erase(it);
        }
    }
    return r.close(fd);
}

// SQLite's record locks, moved from the process onto the holder's open file description.
int keptFcntl(int fd, int op, ...) {
    va_list args;
    va_start(args, op);
    // One pointer-sized argument is read; other operations get it back unchanged.
    void* arg = va_arg(args, void*); // as the C library's own fcntl reads its argument
    va_end(args);
    Registry& r = registry();
    if (op != F_SETLK && op != F_SETLKW && op != F_GETLK)
        return r.fcntl(fd, op, arg);

    int holderFd = -1;
    {
        std::lock_guard lock(r.mutex);
        const auto it = r.byDescriptor.find(fd);
        if (it != r.byDescriptor.end()) {
            LockHolder& holder = r.holders[it->second.id];
            if (holder.fd < 0)
                holder.fd = r.fcntl(fd, F_DUPFD_CLOEXEC, 0);
            holderFd = holder.fd;
        }
    }
    if (holderFd < 0) // not a file we saw opened, or no descriptor left: as SQLite asked
        return r.fcntl(fd, op, arg);

    auto* asked = static_cast<struct flock*>(arg);
    // A copy, so zeroing l_pid leaves SQLite's struct alone; a query result is copied back only
    // when it succeeded.
    struct flock lock = *asked;
    lock.l_pid = 0; // required of open-file-description locks
    // F_SETLKW maps to F_OFD_SETLKW, which waits like the call SQLite asked for.
    const int ofdOp = op == F_SETLK ? F_OFD_SETLK : op == F_SETLKW ? F_OFD_SETLKW : F_OFD_GETLK;
    const int rc = r.fcntl(holderFd, ofdOp, &lock);
    if (rc == 0 && op == F_GETLK)
        *asked = lock;
    return rc;
}

bool sameFile(const std::string& path, const FileId& id) {
    struct stat st {};
    // False when the path no longer exists or now names another file.
    return ::stat(path.c_str(), &st) == 0 && FileId{st.st_dev, st.st_ino} == id;
}

std::string nativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The name SQLite opened the database at path under; empty when it has not opened it.
std::string openedName(Registry& r, const QString& path) {
    struct stat st {};
    const std::string asGiven = nativePath(path);
    const std::string absolute = nativePath(QFileInfo(path).absoluteFilePath());
    // A companion path may not exist; then only the absolute spelling can match.
    const bool exists = ::stat(asGiven.c_str(), &st) == 0;
    for (const auto& [fd, file] : r.byDescriptor)
        if ((exists && file.id == FileId{st.st_dev, st.st_ino}) || file.path == absolute)
            return file.path;
    return {};
}

} // namespace

void InstallSQLiteLockKeeper() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_initialize();
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        // Without a version 3 VFS that can swap system calls nothing is installed.
        if (!vfs || vfs->iVersion < 3 || !vfs->xSetSystemCall)
            return;
        Registry& r = registry();
        r.open = reinterpret_cast<OpenFn>(vfs->xGetSystemCall(vfs, "open"));
        r.close = reinterpret_cast<CloseFn>(vfs->xGetSystemCall(vfs, "close"));
        r.fcntl = reinterpret_cast<FcntlFn>(vfs->xGetSystemCall(vfs, "fcntl"));
        // All three are looked up before any is replaced, so no wrapper calls a null pointer.
        if (!r.open || !r.close || !r.fcntl)
            return;
        vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&keptOpen));
        vfs->xSetSystemCall(vfs, "close", reinterpret_cast<sqlite3_syscall_ptr>(&keptClose));
        vfs->xSetSystemCall(vfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&keptFcntl));
    });
}

bool IsLiveDatabaseFile(const QString& path) {
    if (path.isEmpty())
        return false;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    struct stat st {};
    // By identity, so a link or another spelling of an open file counts.
    if (::stat(nativePath(path).c_str(), &st) == 0 && r.holders.count(FileId{st.st_dev, st.st_ino}))
        return true;
    // A companion file that does not exist now is SQLite's all the same.
    for (const char* companion : kSQLiteCompanions) {
        const QString suffix = QString::fromLatin1(companion);
        // Example: "shop.db-wal" is chopped to "shop.db" and is live when SQLite opened that
        // database.
        if (path.endsWith(suffix) && !openedName(r, path.chopped(suffix.size())).empty())
            return true;
    }
    return false;
}

QStringList LostDatabaseFiles(const QString& databasePath) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const std::string name = openedName(r, databasePath);
    if (name.empty())
        return {};
    QStringList lost;
    for (const auto& [fd, file] : r.byDescriptor) {
        // Only the database, its -wal and -shm; a -journal is not reported.
        if (file.path != name && file.path != name + "-wal" && file.path != name + "-shm")
            continue;
        struct stat st {};
        // Gone when the open file has no links left or its path stands for another file or none.
        const bool gone = ::fstat(fd, &st) != 0 || st.st_nlink == 0 || !sameFile(file.path, file.id);
        const QString shown = QFile::decodeName(QByteArray::fromStdString(file.path));
        if (gone && !lost.contains(shown))
            lost << shown;
    }
    return lost;
}

bool LockDatabaseByte(const QString& databasePath, qint64 offset, bool take, QString* error) {
    Registry& r = registry();
    int holderFd = -1;
    {
        std::lock_guard lock(r.mutex);
        const std::string name = openedName(r, databasePath);
        for (const auto& [fd, file] : r.byDescriptor) {
            // The first descriptor under the opened name supplies the holder; later ones share it.
            if (name.empty() || file.path != name)
                continue;
            LockHolder& holder = r.holders[file.id];
            if (holder.fd < 0)
                holder.fd = r.fcntl(fd, F_DUPFD_CLOEXEC, 0);
            holderFd = holder.fd;
            break;
        }
    }
    if (holderFd < 0) {
        if (error)
            *error = QStringLiteral("the database %1 is not open in this program").arg(databasePath);
        return false;
    }
    struct flock lock {};
    lock.l_type = take ? F_WRLCK : F_UNLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    int rc;
    do
        rc = r.fcntl(holderFd, take ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    while (rc != 0 && errno == EINTR);
    if (rc != 0 && error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return rc == 0;
}

QString RefuseLiveDatabaseFile(const QString& path, const QString& what) {
    // An empty result tells the caller the path may be used.
    if (!IsLiveDatabaseFile(path))
        return {};
    return QStringLiteral("Cannot %1 as %2: it is a file of the open database. Choose another name or folder.")
        .arg(what, QDir::toNativeSeparators(path));
}

} // namespace quilla::data
