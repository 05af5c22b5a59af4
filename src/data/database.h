#pragma once

#include "data/database_target.h"
#include "data/dialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <memory>
#include <stdexcept>

namespace quilla::data {

// A failure the window or the command reports to the user: the text names what
// failed and why, and never holds a secret.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message), reason_(message) {}
    // A statement the server rejected: reason is the server's own text, nativeCode its
    // error code (SQLite's result code, PostgreSQL's SQLSTATE). The statement is for a
    // log asked for (--verbose), never for the user's message.
    DatabaseError(const QString& reason, const QString& statement, const QString& nativeCode)
        : DatabaseError(reason) {
        statement_ = statement;
        nativeCode_ = nativeCode;
    }
    const QString& message() const { return message_; }
    // Why it failed: what a message box or a command's error line shows.
    const QString& reason() const { return reason_; }
    const QString& statement() const { return statement_; }
    const QString& nativeCode() const { return nativeCode_; }

private:
    QString message_;
    QString reason_;
    QString statement_;
    QString nativeCode_;
};

// What an opened database holds, decided before anything is written to it.
enum class DatabaseContent {
    Empty,       // no tables: ours to create
    Quilla,      // carries our schema version row
    PointOfSale, // the point-of-sale program's tables without our version row
    Foreign,     // somebody else's database: refused and left untouched
};

// MainConnection: the one connection every helper and window runs its SQL on.
class Database {
public:
    // Another: a further connection to a database already opened and checked.
    enum class OpenMode { CreateIfMissing, MustExist, Another };

    // Opens the target and checks that it may be ours. Throws DatabaseError with one
    // clear message when the server cannot be reached, the file cannot be opened, or
    // it is not a Quilla database (which is then left exactly as it was).
    static std::unique_ptr<Database> open(const DatabaseTarget& target, OpenMode mode);
    ~Database();
    // A second connection to the same database, for a reader that keeps its result open
    // while the program goes on using this one (a server forgets a half-read result as
    // soon as the same connection runs anything else).
    std::unique_ptr<Database> openAnother() const { return open(target_, OpenMode::Another); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QSqlDatabase handle() const { return QSqlDatabase::database(connectionName_, false); }
    const Dialect& dialect() const { return dialect_; }
    const DatabaseTarget& target() const { return target_; }
    DatabaseContent contentAtOpen() const { return content_; }

    // Runs one statement with its values bound in order; throws DatabaseError when the
    // server rejects it. The query is forward-only, so large results are not held whole.
    QSqlQuery run(const QString& sql, const QVariantList& values = {}) const;
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant value(const QString& sql, const QVariantList& values = {}) const;

    bool tableExists(const QString& name) const;

    // Whether the server still answers on this connection (a PostgreSQL restart or a
    // lost network leaves the connection open on our side but dead).
    bool alive() const;

    // Runs work inside one writing transaction: committed when it returns, rolled back
    // (and the exception passed on) when it throws. Inside another transaction the work
    // simply joins it, so a failure anywhere undoes the whole outer unit.
    // Reads::OneSnapshot: every statement of the work reads the database as it stood when
    // the first one started (PostgreSQL otherwise shows each statement what others have
    // committed meanwhile; SQLite's transactions read one state anyway). Tables the work
    // writes must be kept from other writers first (HoldTable, WorkRowsLock), or the
    // server refuses the write. Joining an outer transaction, the outer one decides.
    // Reads::ReadOnlySnapshot: the same for work that only reads, without keeping writers
    // out meanwhile (SQLite's deferred transaction reads one state of the file and takes
    // no write lock; PostgreSQL's is read-only).
    enum class Reads { Current, OneSnapshot, ReadOnlySnapshot };
    template <typename Work> void transaction(Work&& work, Reads reads = Reads::Current) const {
        if (depth_ > 0) {
            work();
            return;
        }
        begin(reads);
        ++depth_;
        try {
            work();
        } catch (...) {
            depth_ = 0;
            rollback();
            throw;
        }
        depth_ = 0;
        commit();
    }

private:
    Database(DatabaseTarget target, QString connectionName);
    void begin(Reads reads) const;
    void commit() const;
    void rollback() const;
    // On SQLite: throws when a file of the database this connection writes into no
    // longer stands at its place (another program deleted the WAL under it).
    void refuseWritingIntoLostFiles() const;
    void openSQLite(OpenMode mode);
    void openPostgreSQL(OpenMode mode);
    DatabaseContent classify() const;

    DatabaseTarget target_;
    Dialect dialect_;
    QString connectionName_;
    DatabaseContent content_ = DatabaseContent::Empty;
    mutable int depth_ = 0;
};

// Binds a value as the servers expect it: dates as real dates (ISO text on SQLite).
QVariant bindable(const QVariant& value);

} // namespace quilla::data
