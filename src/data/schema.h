#pragma once

#include "data/database.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quilla::data {

// The schema version this program builds. Raise it with each change of tables or views
// and add the step that brings an older database up to it in schema.cpp.
inline constexpr int kSchemaVersion = 6;

// Column kinds of the schema; each dialect maps them to its own types.
enum class ColumnKind { Integer, Amount, Text, Date, Flag, Picture };

struct ColumnDef {
    QString name;
    ColumnKind kind;
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;
    QStringList primaryKey;              // empty: no key of its own
    std::vector<QStringList> uniqueKeys; // further unique column sets
    std::vector<QStringList> indexes;    // plain indexes
};

struct ViewDef {
    QString name;
    QString select; // portable SQL shared by both servers
};

const std::vector<TableDef>& SchemaTables();
// In creation order: a view comes after the views it reads.
const std::vector<ViewDef>& SchemaViews();

// An invoice's discount as an amount, on its header aliased m (DiscType 1: an amount,
// otherwise a percentage of the total), as the views count it.
QString InvoiceDiscountSql();

struct SchemaResult {
    int fromVersion = 0; // 0: the database carried no version row
    int toVersion = 0;
    int tablesCreated = 0;
    int columnsAdded = 0;
    bool viewsRebuilt = false;
};

// Creates what is missing and upgrades an older schema, in one transaction. On a
// database already at kSchemaVersion it writes nothing. Throws DatabaseError, naming
// the reason, for a database made by a newer program.
SchemaResult EnsureSchema(const Database& db);

// The version row's value, or 0 when the database has none.
int StoredSchemaVersion(const Database& db);

// Column names of a table as the server lists them (lower case), in order.
QStringList TableColumns(const Database& db, const QString& table);

} // namespace quilla::data
