#include "distribution/stock_statements.h"

namespace quilla::distribution {

namespace {

struct Movement {
    const char* alias;
    const char* head;
    const char* lines;
    const char* key; // the column joining head and lines
};

const Movement kMovements[] = {
    {"sa", "InvM", "Invoice", "InvNo"},
    {"sr", "InvR", "InvoiceR", "InvNo"},
    {"pu", "PurchM", "Purchase", "CRD"},
    {"pr", "PRetM", "PReturn", "CRD"},
};

// One grouped aggregate per document kind: quantity and bonus since the from date, in
// the period, and after the to date.
QString aggregate(const Movement& m, const AreaSaleCriteria& c, QVariantList* values) {
    const bool dated = c.from && c.to;
    auto sum = [](const QString& when, const char* column) {
        return QStringLiteral("SUM(CASE WHEN %1 THEN l.%2 ELSE 0 END)").arg(when, QLatin1String(column));
    };
    const QString since = dated ? QStringLiteral("h.Dat >= ?") : QStringLiteral("1 = 1");
    const QString period = dated ? QStringLiteral("h.Dat >= ? AND h.Dat <= ?") : QStringLiteral("1 = 1");
    const QString after = dated ? QStringLiteral("h.Dat > ?") : QStringLiteral("1 = 0");
    if (dated)
        *values << *c.from << *c.from << *c.from << *c.to << *c.from << *c.to << *c.to;
    return QStringLiteral("LEFT JOIN (SELECT l.Code, %1 AS q0, %2 AS b0, %3 AS q1, %4 AS b1, %5 AS q2 "
                          "FROM %6 h JOIN %7 l ON l.%8 = h.%8 GROUP BY l.Code) %9 ON %9.Code = s.Code")
        .arg(sum(since, "Qty"), sum(since, "Bon"), sum(period, "Qty"), sum(period, "Bon"), sum(after, "Qty"),
             QLatin1String(m.head), QLatin1String(m.lines), QLatin1String(m.key), QLatin1String(m.alias));
}

QString z(const char* alias, const char* column) {
    return QStringLiteral("COALESCE(%1.%2, 0)").arg(QLatin1String(alias), QLatin1String(column));
}

} // namespace

QString StatementCriteriaError(const AreaSaleCriteria& c) {
    // One day is a period too: only a range that ends before it starts is refused.
    if (c.from && c.to && *c.from > *c.to)
        return QStringLiteral("Enter Correct date Range Please");
    return {};
}

Statement StockMovementStatement(const AreaSaleCriteria& c) {
    Statement st;
    QStringList joins;
    for (const Movement& m : kMovements)
        joins << aggregate(m, c, &st.values);
    // Stock now, less what came in and plus what went out since the from date: the stock
    // the period opened with.
    const QString opening = QStringLiteral("COALESCE(s.Qty, 0) + %1 - %2 - %3 + %4")
                                .arg(z("sa", "q0"), z("sr", "q0"), z("pu", "q0"), z("pr", "q0"));
    const QString openingBonus = QStringLiteral("COALESCE(s.Bonus, 0) + %1 - %2 - %3 + %4")
                                     .arg(z("sa", "b0"), z("sr", "b0"), z("pu", "b0"), z("pr", "b0"));
    const QString closing = QStringLiteral("COALESCE(s.Qty, 0) + %1 - %2 - %3 + %4")
                                .arg(z("sa", "q2"), z("sr", "q2"), z("pu", "q2"), z("pr", "q2"));
    QString where = QStringLiteral("1 = 1");
    if (c.company) {
        where += QStringLiteral(" AND s.cmp = ?");
        st.values << *c.company;
    }
    if (c.groupFrom && c.groupTo) {
        where += QStringLiteral(" AND s.Grp >= ? AND s.Grp <= ?");
        st.values << *c.groupFrom << *c.groupTo;
    }
    st.sql = QStringLiteral(
                 "SELECT s.Code AS \"Code\", s.Grp AS \"Grp\", s.Name AS \"Name\", s.TP AS \"TP\", %1 AS \"OpQty\", "
                 "%2 AS \"OpBon\", %3 AS \"Pur\", %4 AS \"PurB\", %5 AS \"PRet\", %6 AS \"PRetB\", %7 AS \"Sale\", "
                 "%8 AS \"SaleB\", %9 AS \"SRet\", %10 AS \"SRetB\", %11 AS \"ClQty\", (%11) * COALESCE(s.TP, 0) AS \"ClVal\" "
                 "FROM Stock s %12 WHERE %13 ORDER BY s.cmp, s.Grp, s.Code")
                 .arg(opening, openingBonus, z("pu", "q1"), z("pu", "b1"), z("pr", "q1"), z("pr", "b1"), z("sa", "q1"),
                      z("sa", "b1"), z("sr", "q1"))
                 .arg(z("sr", "b1"), closing, joins.join(QLatin1Char(' ')), where);
    return st;
}

} // namespace quilla::distribution
