#pragma once

#include "data/database_target.h"

#include <QString>

namespace quilla::data {

// The few places where SQLite and PostgreSQL spell the same thing differently.
// Statements are otherwise written once, in the SQL both servers share.
class Dialect {
public:
    explicit Dialect(ServerKind kind) : kind_(kind) {}

    ServerKind kind() const { return kind_; }
    bool isSQLite() const { return kind_ == ServerKind::SQLite; }

    // Column types of the schema.
    QString integerType() const;
    QString amountType() const; // also quantities: double precision on both
    QString textType() const;
    QString dateType() const; // DATE, or ISO yyyy-MM-dd text on SQLite
    QString flagType() const;
    QString pictureType() const;

    // Month and year of a date expression, as integers.
    QString monthOf(const QString& expr) const;
    QString yearOf(const QString& expr) const;
    // A date expression as yyyy-MM-dd text.
    QString dateText(const QString& expr) const;
    QString textCast(const QString& expr) const;
    // A number rounded to a number of decimals (PostgreSQL rounds only numerics).
    QString roundTo(const QString& expr, int decimals) const;

    // The server's own identity of a table row, for naming rows that have no key of
    // their own within one statement (rowid, ctid).
    QString rowIdentity() const;

    // The server's clock as whole seconds since 1970: one clock for every workstation.
    QString epochNow() const;

    // Opens a transaction that will write: SQLite must take the write lock up front,
    // or a read-then-write transaction can fail with SQLITE_BUSY in WAL mode.
    QString beginWrite() const;

private:
    ServerKind kind_;
};

} // namespace quilla::data
