#pragma once

#include "data/database.h"

#include <QString>

namespace quilla::accounts {

// The next number of a table's "highest + 1" serial (1 for an empty table), taken inside
// the writing transaction that will insert it. The table is held against every other
// writer until that transaction ends, so two workstations saving at the same moment get
// two numbers and neither overwrites the other's row. SQLite's writing transaction
// already holds the whole database; PostgreSQL locks the table (readers still read).
int TakeNextNumber(const data::Database& db, const QString& table, const QString& field);

// Holds the table against other writers until the transaction ends, as TakeNextNumber
// does, for a writer that checks what the table holds before it acts.
void HoldTable(const data::Database& db, const QString& table);

} // namespace quilla::accounts
