/*
 * Each method returns an SQL fragment picked by isSQLite(): the SQLite spelling, otherwise the
 * PostgreSQL one. Callers splice the result into statements written once for both servers; an expr
 * argument is pasted in verbatim through QString::arg.
 */
#include "data/dialect.h"

namespace quilla::data {

QString Dialect::integerType() const { return QStringLiteral("INTEGER"); }
QString Dialect::amountType() const {
    return isSQLite() ? QStringLiteral("REAL") : QStringLiteral("DOUBLE PRECISION");
}
QString Dialect::textType() const { return QStringLiteral("TEXT"); }
QString Dialect::dateType() const {
    return isSQLite() ? QStringLiteral("TEXT") : QStringLiteral("DATE");
}
QString Dialect::flagType() const {
    return isSQLite() ? QStringLiteral("INTEGER") : QStringLiteral("SMALLINT");
}
QString Dialect::pictureType() const {
    return isSQLite() ? QStringLiteral("BLOB") : QStringLiteral("BYTEA");
}

// strftime yields text such as "03", so the cast makes it the integer 3; the PostgreSQL side casts
// too, so both servers return integers.
QString Dialect::monthOf(const QString& expr) const {
    return isSQLite() ? QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)").arg(expr)
                      : QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS INTEGER)").arg(expr);
}
QString Dialect::yearOf(const QString& expr) const {
    return isSQLite() ? QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(expr)
                      : QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS INTEGER)").arg(expr);
}
// On SQLite a date is stored as ISO text, so its first ten characters are the yyyy-MM-dd part,
// with any time after them dropped.
QString Dialect::dateText(const QString& expr) const {
    return isSQLite() ? QStringLiteral("substr(%1, 1, 10)").arg(expr)
                      : QStringLiteral("to_char(%1, 'YYYY-MM-DD')").arg(expr);
}
QString Dialect::textCast(const QString& expr) const {
    return QStringLiteral("CAST(%1 AS TEXT)").arg(expr);
}
QString Dialect::roundTo(const QString& expr, int decimals) const {
    return isSQLite() ? QStringLiteral("ROUND(%1, %2)").arg(expr).arg(decimals)
                      : QStringLiteral("ROUND(CAST(%1 AS NUMERIC), %2)").arg(expr).arg(decimals);
}
QString Dialect::rowIdentity() const { return isSQLite() ? QStringLiteral("rowid") : QStringLiteral("ctid"); }

// floor comes before the BIGINT cast so that 12.7 seconds become 12 rather than being rounded up
// to 13, matching SQLite's whole-second strftime('%s').
QString Dialect::epochNow() const {
    return isSQLite() ? QStringLiteral("CAST(strftime('%s', 'now') AS INTEGER)")
                      : QStringLiteral("CAST(floor(extract(epoch FROM now())) AS BIGINT)");
}

QString Dialect::beginWrite() const {
    return isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}

} // namespace quilla::data
