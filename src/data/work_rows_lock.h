#pragma once

#include "data/database.h"

#include <QString>

namespace quilla::data {

// The work tables (General, AreaSale1, RT, Arsale, SaleSummary, the views' Temp tables)
// hold one set of rows per workstation name, which a run deletes, builds anew and then
// reads. Two runs under one name — the desktop program and a script on the same
// computer, two terminals — would otherwise interleave: on PostgreSQL the second
// delete misses the first run's uncommitted rows and every row comes out twice; on
// either server a run may read the rows another run built for other criteria.
//
// A run holds this lock from before it deletes until it has read what it built; a
// second run under the same name (in another process, or on another connection of this
// one) waits for it. Runs under other names go on side by side. Taken again by the
// holder it simply nests. Take it outside any transaction: a transaction already open
// would hold the embedded database's write lock while waiting.
class WorkRowsLock {
public:
    // Waits until the name is free. Throws DatabaseError when the lock cannot be taken.
    WorkRowsLock(const Database& db, const QString& workstation);
    ~WorkRowsLock();
    WorkRowsLock(const WorkRowsLock&) = delete;
    WorkRowsLock& operator=(const WorkRowsLock&) = delete;

private:
    const Database& db_;
    quint32 key_;
};

} // namespace quilla::data
