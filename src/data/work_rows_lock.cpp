#include "data/work_rows_lock.h"

#include "data/sqlite_file_locks.h"

#include <condition_variable>
#include <map>
#include <mutex>

namespace quilla::data {

namespace {

// PostgreSQL's advisory locks of this program: the first key names the kind of lock, so
// that other programs on the server (and other uses of ours) do not meet these.
constexpr int kWorkRowsLockClass = 0x51435752; // "QCWR"

// SQLite locks bytes from 1 GiB up to 1 GiB + 512 of the database file; ours lie well
// above, one byte per name (two names sharing a byte merely take turns).
constexpr qint64 kFirstWorkRowsByte = 0x40010000;
constexpr quint32 kWorkRowsBytes = 0x10000;

// FNV-1a of the name's UTF-8: the same key in every process and every build.
quint32 keyOf(const QString& workstation) {
    quint32 h = 2166136261u;
    for (const char c : workstation.toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return h;
}

// Within one process the servers cannot tell connections apart (SQLite's file locks are
// the process's; a session's advisory lock nests), so the process keeps its own book:
// which connection holds a key, and how often it took it.
struct Holding {
    QString connection;
    int depth = 0;
};

struct Book {
    std::mutex mutex;
    std::condition_variable freed;
    std::map<quint32, Holding> held;
};

Book& book() {
    static Book b;
    return b;
}

void takeAcrossProcesses(const Database& db, quint32 key) {
    if (db.dialect().isSQLite()) {
        QString error;
        if (!LockDatabaseByte(db.target().sqlitePath, kFirstWorkRowsByte + key % kWorkRowsBytes, true, &error))
            throw DatabaseError(QStringLiteral("Could not wait for the other run of this workstation's report: %1.").arg(error));
        return;
    }
    db.run(QStringLiteral("SELECT pg_advisory_lock(CAST(? AS integer), CAST(? AS integer))"),
           {kWorkRowsLockClass, qint32(key)});
}

void dropAcrossProcesses(const Database& db, quint32 key) noexcept {
    try {
        if (db.dialect().isSQLite())
            LockDatabaseByte(db.target().sqlitePath, kFirstWorkRowsByte + key % kWorkRowsBytes, false, nullptr);
        else
            db.run(QStringLiteral("SELECT pg_advisory_unlock(CAST(? AS integer), CAST(? AS integer))"),
                   {kWorkRowsLockClass, qint32(key)});
    } catch (...) {
        // A connection that is gone took its session's locks with it.
    }
}

} // namespace

WorkRowsLock::WorkRowsLock(const Database& db, const QString& workstation) : db_(db), key_(keyOf(workstation)) {
    Book& b = book();
    const QString me = db.handle().connectionName();
    std::unique_lock lock(b.mutex);
    b.freed.wait(lock, [&] {
        const auto it = b.held.find(key_);
        return it == b.held.end() || it->second.connection == me;
    });
    Holding& h = b.held[key_];
    if (h.depth++ > 0)
        return;
    h.connection = me;
    lock.unlock();
    try {
        takeAcrossProcesses(db, key_);
    } catch (...) {
        lock.lock();
        b.held.erase(key_);
        b.freed.notify_all();
        throw;
    }
}

WorkRowsLock::~WorkRowsLock() {
    Book& b = book();
    std::unique_lock lock(b.mutex);
    const auto it = b.held.find(key_);
    if (it == b.held.end() || --it->second.depth > 0)
        return;
    dropAcrossProcesses(db_, key_);
    b.held.erase(it);
    b.freed.notify_all();
}

} // namespace quilla::data
