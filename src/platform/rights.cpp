/*
 * Reads a user's four permission flags for each section from UsrRight into a fixed table of eight
 * sections, in which every flag starts denied.
 */
#include "platform/rights.h"

namespace quilla::platform {

RightsTable UserRights(const data::Database& db, int uid) {
    RightsTable rights{};
    try {
        QSqlQuery q = db.run(QStringLiteral("SELECT SV, Dlt, Rpt, Edt FROM UsrRight WHERE UID = ? "
                                            "ORDER BY Sect"),
                             {uid});
        size_t section = 0;
        // Rows fill the slots by position in Sect order, not by their Sect value: rows past the
        // eighth are ignored, and a nonzero column grants the flag.
        while (q.next() && section < rights.size()) {
            SectionRights& s = rights[section++];
            s.Save = q.value(0).toInt() != 0;
            s.Delete = q.value(1).toInt() != 0;
            s.Report = q.value(2).toInt() != 0;
            s.Edit = q.value(3).toInt() != 0;
        }
    } catch (const data::DatabaseError&) {
        // Rights that cannot be read stay denied.
    }
    return rights;
}

} // namespace quilla::platform
