#include "data/batch_insert.h"

#include <QSqlError>

#include <exception>

namespace quilla::data {

BatchInserter::BatchInserter(const Database& db, QString table, QStringList columns,
                             int rowsPerStatement)
    : db_(db), table_(std::move(table)), columns_(std::move(columns)),
      rowsPerStatement_(rowsPerStatement) {
    pending_.reserve(rowsPerStatement_ * columns_.size());
}

BatchInserter::~BatchInserter() noexcept(false) {
    // Unwinding from another failure: the transaction is going anyway.
    if (std::uncaught_exceptions() == 0)
        flush();
}

QString BatchInserter::statement(int rows) const {
    QString one = QStringLiteral("(");
    for (int i = 0; i < columns_.size(); ++i)
        one += i ? QStringLiteral(",?") : QStringLiteral("?");
    one += QLatin1Char(')');
    QStringList all;
    all.reserve(rows);
    for (int r = 0; r < rows; ++r)
        all << one;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(table_, columns_.join(QLatin1Char(',')), all.join(QLatin1Char(',')));
}

void BatchInserter::add(const QVariantList& row) {
    Q_ASSERT(row.size() == columns_.size());
    for (const QVariant& v : row)
        pending_ << bindable(v);
    if (++pendingRows_ == rowsPerStatement_)
        flush();
}

void BatchInserter::flush() {
    if (pendingRows_ == 0)
        return;
    if (pendingRows_ == rowsPerStatement_) {
        if (!prepared_) {
            full_ = QSqlQuery(db_.handle());
            if (!full_.prepare(statement(rowsPerStatement_)))
                throw DatabaseError(full_.lastError().text());
            prepared_ = true;
        }
        for (int i = 0; i < pending_.size(); ++i)
            full_.bindValue(i, pending_[i]);
        if (!full_.exec())
            throw DatabaseError(QStringLiteral("Cannot write %1: %2")
                                    .arg(table_, full_.lastError().text()));
    } else {
        db_.run(statement(pendingRows_), pending_);
    }
    written_ += pendingRows_;
    pendingRows_ = 0;
    pending_.clear();
}

} // namespace quilla::data
