#pragma once

#include <QString>
#include <QStringList>

namespace quilla::data {

// SQLite guards a database shared by several processes with POSIX record locks, which
// belong to the process: closing ANY descriptor of the file — a file dialog sniffing its
// type, an icon lookup, a copy — drops every lock the process holds on it. The next
// process to open and close the database then takes itself for the last user,
// checkpoints and deletes the WAL under the live connections, and their saves vanish.
//
// So the process never lets SQLite's locks be process-owned: every lock SQLite takes is
// held as an open-file-description lock on one descriptor per file that only this module
// opens and closes (when SQLite closes its last descriptor of that file). Such locks
// conflict with other processes' POSIX locks exactly as SQLite's own would, so other
// programs on the database (the point-of-sale program, sqlite3, our own commands) see
// no difference, and no descriptor opened elsewhere in this process can release them.
//
// Installed before the first SQLite file is opened; idempotent and thread-safe.
void InstallSQLiteLockKeeper();

// The files SQLite keeps beside a database: its name with one of these added.
inline constexpr const char* kSQLiteCompanions[] = {"-wal", "-shm", "-journal"};

// Whether path names a file SQLite holds open in this process (the database, its -wal,
// -shm or -journal), by identity, so that another spelling or a link to it counts too;
// also the companion names of an open database that do not exist at the moment.
bool IsLiveDatabaseFile(const QString& path);

// The files of the database at databasePath that SQLite has open in this process and
// that no longer stand at their path (deleted or replaced by another program): the WAL
// it still writes into, the shared memory, the database itself. Empty when all is well.
QStringList LostDatabaseFiles(const QString& databasePath);

// A refusal, in words, for a file the user asked to write or read over a live database;
// empty when path is not one. what: how the message calls the action ("save the PDF").
QString RefuseLiveDatabaseFile(const QString& path, const QString& what);

// Takes (waiting while another process holds it) or drops an exclusive lock on one byte
// of the open database's file, far above the bytes SQLite locks, so that processes can
// agree on something of their own without a file of their own. The lock lives on this
// module's descriptor, like SQLite's, and ends at the latest when SQLite closes the file.
// Returns false with the reason in *error (the database is not open here, a read-only
// file, an interrupted wait).
bool LockDatabaseByte(const QString& databasePath, qint64 offset, bool take, QString* error);

} // namespace quilla::data
