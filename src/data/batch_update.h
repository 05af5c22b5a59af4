#pragma once

#include "data/database.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

namespace quilla::data {

// Writes new values into many rows of one table in a few statements (up to 200 rows a
// statement), each row found by its key: UPDATE table SET column = new value FROM a
// VALUES list. Each row of rows is the key, then the columns' values in order. The bound
// values are cast to keyType and valueType (PostgreSQL would type a VALUES list's
// untyped values as text). Run it inside a transaction when the rows belong together.
void UpdateRowsByKey(const Database& db, const QString& table, const QString& key, const QString& keyType,
                     const QStringList& columns, const QString& valueType, const QList<QVariantList>& rows);

} // namespace quilla::data
