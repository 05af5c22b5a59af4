/*
 * Collects rows for one table and writes them in batches, either as PostgreSQL COPY text sent
 * straight through libpq or as multi-row INSERT statements with bound values. The COPY path is
 * chosen once, in the constructor, when the driver's connection is a libpq connection and
 * QUILLA_NO_COPY is unset or empty. add buffers each row and flushes when a batch is full. Callers
 * can flush early, and the destructor flushes any remainder. written_ counts the rows sent so far.
 */
#include "data/batch_insert.h"

#include <QDate>
#include <QSqlDriver>
#include <QSqlError>

#include <exception>
#include <libpq-fe.h>

namespace quilla::data {

BatchInserter::BatchInserter(const Database& db, QString table, QStringList columns,
                             int rowsPerStatement)
    : db_(db), table_(std::move(table)), columns_(std::move(columns)),
      rowsPerStatement_(rowsPerStatement) {
    // Room for the bound values of one full INSERT, which is rows per statement times columns.
    pending_.reserve(rowsPerStatement_ * columns_.size());
    // The PostgreSQL driver sends every bound value as statement text, so rows travel far
    // faster through COPY on the driver's own connection.
    copy_ = postgresConnection() != nullptr && qEnvironmentVariableIsEmpty("QUILLA_NO_COPY");
}

namespace {

// A value in COPY's text format: \N for null, backslash escapes for the characters that
// separate fields and rows, bytes as \\x followed by hex.
void appendCopyValue(QByteArray& out, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        out += "\\N";
        return;
    }
    // Doubles use 17 significant digits so the server reads back exactly the same value.
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        out += QByteArray::number(v.toDouble(), 'g', 17);
        return;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        out += QByteArray::number(v.toLongLong());
        return;
    case QMetaType::Bool:
        out += v.toBool() ? "1" : "0";
        return;
    case QMetaType::QDate:
        out += v.toDate().toString(Qt::ISODate).toLatin1();
        return;
    case QMetaType::QByteArray:
        // COPY's text format turns the doubled backslash into one, so the server receives \x
        // followed by hex, the bytea hex input form.
        out += "\\\\x" + v.toByteArray().toHex();
        return;
    default:
        break;
    }
    // Any other type goes as UTF-8 text, one byte at a time. Only the backslash and the field and
    // row separators are escaped.
    const QByteArray text = v.toString().toUtf8();
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

} // namespace

void BatchInserter::addCopyRow(const QVariantList& row) {
    for (int i = 0; i < row.size(); ++i) {
        if (i)
            copyData_ += '\t';
        appendCopyValue(copyData_, row[i]);
    }
    copyData_ += '\n';
    // COPY rows are sent every 5000 rows, whatever rowsPerStatement is, which bounds the size of
    // copyData_.
    if (++pendingRows_ >= 5000)
        flush();
}

::pg_conn* BatchInserter::postgresConnection() const {
    const QVariant handle = db_.handle().driver()->handle();
    // Qt names the type by its typedef or by the struct, depending on the version.
    if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return nullptr;
    // The variant holds the connection pointer itself, so the value is read out through its data.
    return *static_cast<PGconn* const*>(handle.constData());
}

void BatchInserter::copyRows() {
    PGconn* conn = postgresConnection();
    const QByteArray command =
        QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table_, columns_.join(QLatin1Char(','))).toUtf8();
    QString error;
    // The command runs on the connection Qt uses, so the copied rows belong to whatever
    // transaction that connection has open.
    PGresult* start = PQexec(conn, command.constData());
    if (PQresultStatus(start) != PGRES_COPY_IN)
        error = QString::fromUtf8(PQresultErrorMessage(start));
    PQclear(start);
    if (error.isEmpty()) {
        if (PQputCopyData(conn, copyData_.constData(), int(copyData_.size())) != 1 ||
            PQputCopyEnd(conn, nullptr) != 1)
            error = QString::fromUtf8(PQerrorMessage(conn));
        // Every pending result is drained so the connection can take the next command. Only the
        // first error found is kept.
        while (PGresult* r = PQgetResult(conn)) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK && error.isEmpty())
                error = QString::fromUtf8(PQresultErrorMessage(r));
            PQclear(r);
        }
    }
    if (!error.isEmpty())
        throw DatabaseError(QStringLiteral("Cannot write %1: %2").arg(table_, error.trimmed()));
}

// A flush here can throw, which is why the destructor is declared noexcept(false).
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
    if (copy_) {
        addCopyRow(row);
        return;
    }
    for (const QVariant& v : row)
        pending_ << bindable(v);
    if (++pendingRows_ == rowsPerStatement_)
        flush();
}

void BatchInserter::flush() {
    if (pendingRows_ == 0)
        return;
    if (copy_) {
        copyRows();
        written_ += pendingRows_;
        pendingRows_ = 0;
        copyData_.clear();
        return;
    }
    // A full batch reuses one statement, prepared on first use. For example, with 100 rows per
    // statement and 250 rows added, the prepared statement runs twice. The last 50 rows wait for
    // flush, which then builds a 50-row statement of its own.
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
    // Counters and buffers are reset only after a successful write. On a throw, the pending rows
    // stay in place.
    written_ += pendingRows_;
    pendingRows_ = 0;
    pending_.clear();
}

} // namespace quilla::data
