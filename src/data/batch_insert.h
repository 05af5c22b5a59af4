#pragma once

#include "data/database.h"

#include <QStringList>
#include <QVariantList>

namespace quilla::data {

// Inserts many rows into one table with multi-row INSERT statements of bound values,
// which both servers take far faster than one statement per row. Call flush() (or let
// the destructor do it) before reading the rows back; run it inside a transaction.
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

    const Database& db_;
    QString table_;
    QStringList columns_;
    int rowsPerStatement_;
    QVariantList pending_;
    int pendingRows_ = 0;
    qint64 written_ = 0;
    QSqlQuery full_; // prepared once for a full batch
    bool prepared_ = false;
};

} // namespace quilla::data
