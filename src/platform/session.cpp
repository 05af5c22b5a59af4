/*
 * Fills a session's four business heading lines from the Info table, and builds a number format
 * with a given count of decimals.
 */
#include "platform/session.h"

#include "data/lookups.h"

namespace quilla::platform {

void LoadBusinessHeading(const data::Database& db, Session& s) {
    auto heading = [&db](int nbr) {
        const QString v = data::ScalarLookup(db, QStringLiteral("Info"), QStringLiteral("Valu"),
                                             QStringLiteral("Nbr = ?"), {nbr})
                              .toString()
                              .trimmed();
        // An empty or "0" value becomes ".", the mark that ShopHeading reads as a blank row.
        return v.isEmpty() || v == QLatin1String("0") ? QStringLiteral(".") : v;
    };
    s.BusinessName = heading(1);
    s.AddressLine1 = heading(2);
    s.AddressLine2 = heading(3);
    s.ContactLine = heading(4);
}

QString AmountFormatFor(int decimals) {
    // The count is held to 0..255, so 3 gives "0.000" and -1 gives "0.".
    return QStringLiteral("0.") + QString(qBound(0, decimals, 255), QLatin1Char('0'));
}

} // namespace quilla::platform
