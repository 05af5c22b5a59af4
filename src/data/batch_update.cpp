/*
 * Builds one row's tuple of cast placeholders (key first, then each column) and the SET list once,
 * then sends the rows in chunks of at most 200 as UPDATE … FROM (VALUES …) statements through
 * Database::run.
 */
#include "data/batch_update.h"

namespace quilla::data {

void UpdateRowsByKey(const Database& db, const QString& table, const QString& key, const QString& keyType,
                     const QStringList& columns, const QString& valueType, const QList<QVariantList>& rows) {
    constexpr int kRowsPerStatement = 200;
    QString tuple = QStringLiteral("(CAST(? AS %1)").arg(keyType);
    QStringList sets;
    for (int i = 0; i < columns.size(); ++i) {
        // Column i reads VALUES column i + 2 because column1 is the key: columns {a, b} give a =
        // v.column2, b = v.column3.
        tuple += QStringLiteral(", CAST(? AS %1)").arg(valueType);
        // column1, column2, ...: the names both servers give the columns of a VALUES list.
        sets << QStringLiteral("%1 = v.column%2").arg(columns[i]).arg(i + 2);
    }
    tuple += QLatin1Char(')');
    for (qsizetype at = 0; at < rows.size(); at += kRowsPerStatement) {
        // Example: 450 rows give chunks of 200, 200 and 50.
        const qsizetype count = std::min<qsizetype>(kRowsPerStatement, rows.size() - at);
        QStringList tuples;
        QVariantList values;
        for (qsizetype i = at; i < at + count; ++i) {
            tuples << tuple;
            // The row's values are appended flat, so each row needs exactly 1 + columns.size()
            // values to fill its tuple.
            values << rows[i];
        }
        db.run(QStringLiteral("UPDATE %1 SET %2 FROM (VALUES %3) v WHERE %1.%4 = v.column1")
                   .arg(table, sets.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", ")), key),
               values);
    }
}

} // namespace quilla::data
