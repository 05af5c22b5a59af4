#pragma once

#include "data/database.h"

#include <QStringList>
#include <QVariantList>

struct pg_conn; // libpq's connection

namespace quilla::data {

// Inserts many rows into one table: multi-row INSERT statements of bound values on
// SQLite, the COPY protocol on PostgreSQL (whose driver would otherwise send every value
// as statement text). Call flush() (or let the destructor do it) before reading the rows
// back; run it inside a transaction.
class BatchInserter {
public:
    BatchInserter(const Database& db, QString table, QStringList columns, int rowsPerStatement = 200);
    ~BatchInserter() noexcept(false);
    BatchInserter(const BatchInserter&) = delete;
    BatchInserter& operator=(const BatchInserter&) = delete;

    // One row, its values in the order of the columns.
    void add(const QVariantList& row);
    void flush();
    qint64 rowsWritten() const { return written_; }

private:
    QString statement(int rows) const;
    void addCopyRow(const QVariantList& row);
    void copyRows();
    ::pg_conn* postgresConnection() const; // null unless the driver is PostgreSQL

    const Database& db_;
    QString table_;
    QStringList columns_;
    int rowsPerStatement_;
    QVariantList pending_;
    int pendingRows_ = 0;
    qint64 written_ = 0;
    QSqlQuery full_; // prepared once for a full batch
    bool prepared_ = false;
    bool copy_ = false;   // PostgreSQL: rows travel as COPY text
    QByteArray copyData_;
};

} // namespace quilla::data
