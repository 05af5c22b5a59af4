/*
 * Brings a database to the schema this program knows. EnsureSchema reads the stored version and
 * refuses a newer one. Then, in a single transaction, it creates missing tables from SchemaTables,
 * adds columns an existing table lacks, makes any missing indexes, runs the upgrade steps above
 * the stored version, rebuilds every view from SchemaViews when anything changed or one is
 * missing, and records kSchemaVersion. Column kinds become server types through the dialect, and
 * name lookups ask SQLite's catalogue or PostgreSQL's information_schema depending on the dialect.
 */
#include "data/schema.h"

#include <functional>

namespace quilla::data {

namespace {

// Every ColumnKind has a case; the final return only catches a value outside the enum.
QString columnType(const Dialect& d, ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Integer:
        return d.integerType();
    case ColumnKind::Amount:
        return d.amountType();
    case ColumnKind::Text:
        return d.textType();
    case ColumnKind::Date:
        return d.dateType();
    case ColumnKind::Flag:
        return d.flagType();
    case ColumnKind::Picture:
        return d.pictureType();
    }
    return d.textType();
}

// Lower-cased so the names match those the upgrade steps drop: prefix ix, table InvM and columns
// CID, Dat, InvNo give ix_invm_cid_dat_invno.
QString indexName(const QString& prefix, const QString& table, const QStringList& columns) {
    return QStringLiteral("%1_%2_%3").arg(prefix, table, columns.join(QLatin1Char('_'))).toLower();
}

// The primary key is declared inline; unique keys and plain indexes are made afterwards by
// createIndexes, for new and existing tables alike.
QString createTable(const Dialect& d, const TableDef& t) {
    QStringList parts;
    for (const ColumnDef& c : t.columns)
        parts << c.name + QLatin1Char(' ') + columnType(d, c.kind);
    if (!t.primaryKey.isEmpty())
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(t.primaryKey.join(QStringLiteral(", ")));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, parts.join(QStringLiteral(", ")));
}

// IF NOT EXISTS lets this run on every start without failing on indexes already made.
void createIndexes(const Database& db, const TableDef& t) {
    for (const QStringList& key : t.uniqueKeys)
        db.run(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                   .arg(indexName(QStringLiteral("ux"), t.name, key), t.name,
                        key.join(QStringLiteral(", "))));
    for (const QStringList& key : t.indexes)
        db.run(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                   .arg(indexName(QStringLiteral("ix"), t.name, key), t.name,
                        key.join(QStringLiteral(", "))));
}

// The name is compared in lower case on both servers, as PostgreSQL stores unquoted names folded
// to lower case.
bool viewExists(const Database& db, const QString& name) {
    const QString sql =
        db.dialect().isSQLite()
            ? QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'view' AND "
                             "lower(name) = lower(?)")
            : QStringLiteral("SELECT count(*) FROM information_schema.views WHERE "
                             "table_schema = current_schema() AND table_name = lower(?)");
    return db.value(sql, {name}).toInt() > 0;
}

// Steps that bring a database of version N-1 to version N, run after missing tables and
// columns have been added. Version 1 is the first schema and needs none.
const std::vector<std::pair<int, std::function<void(const Database&)>>>& upgradeSteps() {
    // Built once; EnsureSchema runs them in the listed order inside its transaction, so versions
    // are kept ascending.
    static const std::vector<std::pair<int, std::function<void(const Database&)>>> steps{
        {4, [](const Database& db) { db.run(QStringLiteral("DROP INDEX IF EXISTS ix_areasale1_compn_code")); }},
        // The customer's invoices are indexed with their dates and an item's sale lines
        // with their invoice (made with the tables' other indexes): the narrower indexes
        // they replace serve nothing more.
        {6, [](const Database& db) {
             db.run(QStringLiteral("DROP INDEX IF EXISTS ix_invm_cid"));
             db.run(QStringLiteral("DROP INDEX IF EXISTS ix_invoice_code"));
         }},
    };
    return steps;
}

} // namespace

// Names come back lower-cased, so callers compare them with a lowered ColumnDef name, as
// EnsureSchema does.
QStringList TableColumns(const Database& db, const QString& table) {
    const QString sql =
        db.dialect().isSQLite()
            ? QStringLiteral("SELECT lower(name) FROM pragma_table_info(?) ORDER BY cid")
            : QStringLiteral("SELECT lower(column_name) FROM information_schema.columns WHERE "
                             "table_schema = current_schema() AND table_name = lower(?) "
                             "ORDER BY ordinal_position");
    QSqlQuery q = db.run(sql, {table});
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Zero both when the table is missing and when it is empty, since max over no rows is NULL.
int StoredSchemaVersion(const Database& db) {
    if (!db.tableExists(QStringLiteral("SchemaVersion")))
        return 0;
    const QVariant v = db.value(QStringLiteral("SELECT max(Version) FROM SchemaVersion"));
    return v.isNull() ? 0 : v.toInt();
}

SchemaResult EnsureSchema(const Database& db) {
    SchemaResult result;
    result.fromVersion = StoredSchemaVersion(db);
    result.toVersion = kSchemaVersion;
    // Checked before the transaction starts, so a database made by a newer program is left
    // untouched.
    if (result.fromVersion > kSchemaVersion)
        throw DatabaseError(
            QStringLiteral("The database %1 was made by a newer Quilla Closing (schema version "
                           "%2; this program knows up to %3). Install the newer program.")
                .arg(db.target().describe())
                .arg(result.fromVersion)
                .arg(kSchemaVersion));

    db.transaction([&] {
        const Dialect& d = db.dialect();
        for (const TableDef& t : SchemaTables()) {
            if (!db.tableExists(t.name)) {
                db.run(createTable(d, t));
                ++result.tablesCreated;
            } else {
                // A database kept by the point-of-sale program, or an older one of ours,
                // may lack columns this program reads.
                const QStringList present = TableColumns(db, t.name);
                for (const ColumnDef& c : t.columns) {
                    if (present.contains(c.name.toLower()))
                        continue;
                    db.run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                               .arg(t.name, c.name, columnType(d, c.kind)));
                    ++result.columnsAdded;
                }
            }
            // Run for existing tables too, so an index added to a TableDef reaches older
            // databases.
            createIndexes(db, t);
        }

        // On a new database (version 0) every step runs, right after its tables were made; the
        // steps only drop indexes with IF EXISTS, so that does no harm.
        for (const auto& [version, step] : upgradeSteps())
            if (version > result.fromVersion && version <= kSchemaVersion)
                step(db);

        const auto& views = SchemaViews();
        // Views are rebuilt on any version change or any new table or column, since a view's
        // select may read them, and also whenever one of the views is missing.
        bool rebuild = result.fromVersion != kSchemaVersion || result.tablesCreated > 0 ||
                       result.columnsAdded > 0;
        for (const ViewDef& v : views)
            rebuild = rebuild || !viewExists(db, v.name);
        if (rebuild) {
            // Dropped newest first, so each view is gone before the views it reads are dropped.
            for (auto v = views.rbegin(); v != views.rend(); ++v)
                db.run(QStringLiteral("DROP VIEW IF EXISTS %1").arg(v->name));
            for (const ViewDef& v : views)
                db.run(QStringLiteral("CREATE VIEW %1 AS %2").arg(v.name, v.select));
            result.viewsRebuilt = true;
        }

        // Version 0 means there is no version row (the table was just created empty, or it existed
        // empty), so one row is inserted; otherwise the existing row is updated.
        if (result.fromVersion == 0)
            db.run(QStringLiteral("INSERT INTO SchemaVersion (Version) VALUES (?)"),
                   {kSchemaVersion});
        else if (result.fromVersion != kSchemaVersion)
            db.run(QStringLiteral("UPDATE SchemaVersion SET Version = ?"), {kSchemaVersion});
    });
    return result;
}

} // namespace quilla::data
