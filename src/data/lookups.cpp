/*
 * These helpers build SELECT statements from program fragments and run them through Database::run
 * or value, with user input passed only as placeholder values. The lookup and count helpers wrap
 * their reads in quietly, which turns a DatabaseError into a fixed fallback. NextNumber, SumColumn
 * and FillListItems let the error reach the caller. TakeNextNumber pairs HoldTable with NextNumber
 * so that the highest number is read under the lock, inside the caller's transaction.
 */
#include "data/lookups.h"

#include "data/number_format.h"

namespace quilla::data {

namespace {

// There is no form without a WHERE, so a caller with no condition passes "1=1", as NextNumber
// does.
QString selectWhere(const QString& field, const QString& table, const QString& where) {
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(field, table, where);
}

// The helpers of this family report no error: a failed statement yields nothing.
template <typename Result, typename Read>
Result quietly(Result onFailure, Read&& read) {
    // Only DatabaseError is caught; any other exception still propagates. The lambda's result must
    // convert to Result.
    try {
        return read();
    } catch (const DatabaseError&) {
        return onFailure;
    }
}

// Null, invalid or non-numeric values count as 0; for example, the text "abc" gives 0.0.
double numberOrZero(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

} // namespace

QVariant ScalarLookup(const Database& db, const QString& table, const QString& field,
                      const QString& where, const QVariantList& values) {
    return quietly(QVariant(), [&] {
        QSqlQuery q = db.run(selectWhere(field, table, where), values);
        // The three outcomes stay distinct: no row gives QVariant(0), a null column gives a null
        // QVariant, and a failure gives the invalid QVariant().
        return q.next() ? q.value(0) : QVariant(0);
    });
}

QVariant LastRowLookup(const Database& db, const QString& table, const QString& field,
                       const QString& where, const QString& order, const QVariantList& values) {
    return quietly(QVariant(), [&] {
        QSqlQuery q =
            db.run(selectWhere(field, table, where) + QStringLiteral(" ORDER BY ") + order, values);
        // Every row is read to reach the last one, so the cost grows with the number of matches;
        // the 0 remains when nothing matches.
        QVariant last(0);
        while (q.next())
            last = q.value(0);
        return last;
    });
}

int CountRows(const Database& db, const QString& table, const QString& where,
              const QVariantList& values) {
    return quietly(0, [&] {
        return db.value(selectWhere(QStringLiteral("count(*)"), table, where), values).toInt();
    });
}

int CountDistinct(const Database& db, const QString& table, const QString& field,
                  const QString& where, const QVariantList& values) {
    return quietly(0, [&] {
        // count(*) over SELECT DISTINCT counts a null as one more value, where count(DISTINCT
        // field) would skip it.
        const QString inner = QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3")
                                  .arg(field, table, where);
        return db.value(QStringLiteral("SELECT count(*) FROM (%1) d").arg(inner), values).toInt();
    });
}

int NextNumber(const Database& db, const QString& table, const QString& field) {
    return NextNumberWhere(db, table, field, QStringLiteral("1=1"));
}

int NextNumberWhere(const Database& db, const QString& table, const QString& field,
                    const QString& where, const QVariantList& values) {
    // max() rather than the last row of an ordering: the servers disagree on where
    // nulls sort, and a null must not hide the highest number.
    const QVariant highest = db.value(selectWhere(QStringLiteral("max(%1)").arg(field), table,
                                                  where),
                                      values);
    // A highest value of 41 gives 42, and 41.9 also gives 42 because int() truncates. A null max,
    // whether from an empty table or all-null rows, gives 1.
    return highest.isNull() ? 1 : int(numberOrZero(highest)) + 1;
}

// On PostgreSQL, LOCK TABLE is only accepted inside a transaction block, so this must run after
// the writing transaction has begun.
void HoldTable(const Database& db, const QString& table) {
    // SHARE ROW EXCLUSIVE conflicts with itself and with every write, not with reads.
    if (!db.dialect().isSQLite())
        db.run(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table));
}

int TakeNextNumber(const Database& db, const QString& table, const QString& field) {
    // The lock comes before the read: otherwise another writer could insert between the max() and
    // the lock, and both would take the same number.
    HoldTable(db, table);
    return NextNumber(db, table, field);
}

double SumColumn(const Database& db, const QString& sql, const QVariantList& values) {
    // Accumulated in double precision: a single-precision total is already wrong in the
    // cents once it passes about 100,000.
    QSqlQuery q = db.run(sql, values);
    double sum = 0.0;
    while (q.next())
        sum += numberOrZero(q.value(0));
    return sum;
}

QString SumColumnText(const Database& db, const QString& sql, const QVariantList& values) {
    return fixedText(SumColumn(db, sql, values), 2);
}

std::optional<QSqlQuery> OpenRecordset(const Database& db, const QString& sql,
                                       const QVariantList& values) {
    // Unlike the quietly helpers, this returns nullopt on failure, so the caller can tell a failed
    // statement from an empty result.
    try {
        return db.run(sql, values);
    } catch (const DatabaseError&) {
        return std::nullopt;
    }
}

QStringList FillListItems(const Database& db, const QString& sql, const QVariantList& values,
                          bool twoColumns) {
    QSqlQuery q = db.run(sql, values);
    QStringList items;
    while (q.next()) {
        // Both columns are trimmed so that a key and a name such as "A12" and "Aspirin" give "A12
        // Aspirin", which ListItemKey splits back to "A12".
        if (twoColumns)
            items << q.value(0).toString().trimmed() + QLatin1String(kListSeparator) +
                         q.value(1).toString().trimmed();
        else
            items << q.value(0).toString();
    }
    return items;
}

QString ListItemKey(const QString& item) {
    // The key ends at the first run of six blanks; an item without one is returned whole.
    const int at = item.indexOf(QLatin1String(kListSeparator));
    return at < 0 ? item : item.left(at);
}

} // namespace quilla::data
