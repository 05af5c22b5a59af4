#include "accounts/numbering.h"

#include "data/lookups.h"

namespace quilla::accounts {

void HoldTable(const data::Database& db, const QString& table) {
    // SHARE ROW EXCLUSIVE conflicts with itself and with every write, not with reads.
    if (!db.dialect().isSQLite())
        db.run(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table));
}

int TakeNextNumber(const data::Database& db, const QString& table, const QString& field) {
    HoldTable(db, table);
    return data::NextNumber(db, table, field);
}

} // namespace quilla::accounts
