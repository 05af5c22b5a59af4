#pragma once

#include "data/database_target.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <stdexcept>

namespace quilla::data {

// Backups of the whole database: the embedded file through SQLite's online backup (a
// consistent copy while other connections read and write), the shared server through
// pg_dump's archive format. Every backup is verified after writing; a backup that fails
// or does not verify leaves no file behind.

class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

struct BackupFile {
    QString path;
    qint64 bytes = 0;
    int tables = 0; // tables found in the backup when it was verified
};

// Told how far a backup is (done of total; both 0 while the amount is not known), often
// enough for a progress strip; returns false to stop it (nothing is left behind).
using BackupProgress = std::function<bool(qint64 done, qint64 total)>;

// Writes a backup of target into folder (made when missing), named after the database
// and the moment ("quilla-NAME-yyyyMMdd-HHmmss.db" or ".dump"; "-2", "-3" … after the
// moment when a backup of that second exists, so none replaces another). The embedded
// database is copied from one snapshot while others keep writing, so the copy ends in a
// time bounded by the database's size. Leftovers of a backup that was killed are removed.
// Throws BackupError.
BackupFile BackupDatabase(const DatabaseTarget& target, const QString& folder, const QDateTime& at,
                          const BackupProgress& progress = {});

// Checks a backup file: SQLite's integrity check, or pg_restore reading the archive's
// contents; either way it must be a backup of this program (a schema version this
// program knows, and the document tables). Returns the number of tables in it; throws
// BackupError when it is unusable.
int VerifyBackup(ServerKind kind, const QString& file);

// Puts a backup in place of target's data: the SQLite file is overwritten through the
// backup interface (in one step, under SQLite's locks); a PostgreSQL catalog is created
// when missing and filled by pg_restore in a single transaction, so a failure leaves it
// as it was. A target that already holds tables is refused unless replace is set; when
// it is replaced, a safety copy of it is written first beside the backup (in
// safetyFolder when given), and put back should the restored database not check out.
// A PostgreSQL restore waits for other sessions' locks at most a few seconds and then
// names who holds the database. Returns the safety copy's path (empty when nothing was
// replaced); throws BackupError.
QString RestoreDatabase(const DatabaseTarget& target, const QString& file, bool replace,
                        const QString& safetyFolder = {});

} // namespace quilla::data
