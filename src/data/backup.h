#pragma once

#include "data/database_target.h"

#include <QDateTime>
#include <QString>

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

// Writes a backup of target into folder (made when missing), named after the database
// and the moment ("quilla-NAME-yyyyMMdd-HHmmss.db" or ".dump"). Throws BackupError.
BackupFile BackupDatabase(const DatabaseTarget& target, const QString& folder, const QDateTime& at);

// Checks a backup file: SQLite's integrity check, or pg_restore reading the archive's
// contents. Returns the number of tables in it; throws BackupError when it is unusable.
int VerifyBackup(ServerKind kind, const QString& file);

// Puts a backup in place of target's data: the SQLite file is overwritten through the
// backup interface (in one step, under SQLite's locks); a PostgreSQL catalog is created
// when missing and filled by pg_restore in a single transaction, so a failure leaves it
// as it was. A target that already holds tables is refused unless replace is set.
// Throws BackupError.
void RestoreDatabase(const DatabaseTarget& target, const QString& file, bool replace);

} // namespace quilla::data
