#pragma once

#include "data/database.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <optional>

// The helpers every window uses to ask the database one thing.
//
// Table, field and order texts are the program's own fragments and never come from a
// control; a where-clause is a complete condition with ? placeholders, and values holds
// what goes into them, in order, so nothing typed by a user becomes SQL text.
namespace quilla::data {

// The first column of the first row: a null QVariant when that column is null, 0 when
// no row matches, and an invalid (empty) QVariant when the statement fails.
QVariant ScalarLookup(const Database& db, const QString& table, const QString& field,
                      const QString& where, const QVariantList& values = {});
// The first column of the last row in the given order; 0 when no row, empty on failure.
QVariant LastRowLookup(const Database& db, const QString& table, const QString& field,
                       const QString& where, const QString& order,
                       const QVariantList& values = {});
// Number of matching rows; 0 on failure.
int CountRows(const Database& db, const QString& table, const QString& where,
              const QVariantList& values = {});
// Number of distinct values of field among the matching rows; 0 on failure.
int CountDistinct(const Database& db, const QString& table, const QString& field,
                  const QString& where, const QVariantList& values = {});

// Highest value of field + 1, or 1 for an empty table. Errors reach the caller.
// Two writers asking at once may get the same number: callers that insert with it
// keep a unique key and retry, or use a counter row.
int NextNumber(const Database& db, const QString& table, const QString& field);
int NextNumberWhere(const Database& db, const QString& table, const QString& field,
                    const QString& where, const QVariantList& values = {});

// The next number of a table's "highest + 1" serial (1 for an empty table), taken inside
// the writing transaction that will insert it. The table is held against every other
// writer until that transaction ends, so two workstations saving at the same moment get
// two numbers and neither overwrites the other's row. SQLite's writing transaction
// already holds the whole database; PostgreSQL locks the table (readers still read).
int TakeNextNumber(const Database& db, const QString& table, const QString& field);

// Holds the table against other writers until the transaction ends, as TakeNextNumber
// does, for a writer that checks what the table holds before it acts, or that replaces
// what it holds.
void HoldTable(const Database& db, const QString& table);

// Sum of the first column over every row; values that are not numbers (null included)
// count as 0. Errors reach the caller.
double SumColumn(const Database& db, const QString& sql, const QVariantList& values = {});
// The same sum as text in the format "0.00".
QString SumColumnText(const Database& db, const QString& sql, const QVariantList& values = {});

// An open, forward-only result, or nothing when the statement fails.
std::optional<QSqlQuery> OpenRecordset(const Database& db, const QString& sql,
                                       const QVariantList& values = {});

// The items FillList puts into a list or combo box: the first column of each row, or,
// with twoColumns, trimmed first column + six blanks + trimmed second column.
// Errors reach the caller.
QStringList FillListItems(const Database& db, const QString& sql, const QVariantList& values,
                          bool twoColumns);
// The code part of a two-column list item (the text before the six blanks).
QString ListItemKey(const QString& item);

inline constexpr const char* kListSeparator = "      ";

} // namespace quilla::data
