#include "distribution/stock_statements.h"

#include <QLocale>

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

// The company and group criteria on the item's columns (prefix names their table).
QString itemFilter(const AreaSaleCriteria& c, const QString& prefix, QVariantList* values) {
    QString where;
    if (c.company) {
        where += QStringLiteral(" AND %1cmp = ?").arg(prefix);
        *values << *c.company;
    }
    if (c.groupFrom && c.groupTo) {
        where += QStringLiteral(" AND %1Grp >= ? AND %1Grp <= ?").arg(prefix);
        *values << *c.groupFrom << *c.groupTo;
    }
    return where;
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

namespace {

// The figures both statements share, as SQL over the joined aggregates.
struct Figures {
    QString opening, openingBonus, closing;
    QString joins, where;
    QVariantList values;
};

Figures figures(const AreaSaleCriteria& c) {
    Figures f;
    QStringList joins;
    for (const Movement& m : kMovements)
        joins << aggregate(m, c, &f.values);
    f.joins = joins.join(QLatin1Char(' '));
    // Stock now, less what came in and plus what went out since the from date: the stock
    // the period opened with.
    f.opening = QStringLiteral("COALESCE(s.Qty, 0) + %1 - %2 - %3 + %4")
                    .arg(z("sa", "q0"), z("sr", "q0"), z("pu", "q0"), z("pr", "q0"));
    f.openingBonus = QStringLiteral("COALESCE(s.Bonus, 0) + %1 - %2 - %3 + %4")
                         .arg(z("sa", "b0"), z("sr", "b0"), z("pu", "b0"), z("pr", "b0"));
    f.closing = QStringLiteral("COALESCE(s.Qty, 0) + %1 - %2 - %3 + %4")
                    .arg(z("sa", "q2"), z("sr", "q2"), z("pu", "q2"), z("pr", "q2"));
    f.where = QStringLiteral("1 = 1") + itemFilter(c, QStringLiteral("s."), &f.values);
    return f;
}

// Purchases, purchase returns, sales and sale returns of the period with their bonus.
QString periodColumns() {
    return QStringLiteral("%1 AS \"Pur\", %2 AS \"PurB\", %3 AS \"PRet\", %4 AS \"PRetB\", %5 AS \"Sale\", "
                          "%6 AS \"SaleB\", %7 AS \"SRet\", %8 AS \"SRetB\"")
        .arg(z("pu", "q1"), z("pu", "b1"), z("pr", "q1"), z("pr", "b1"), z("sa", "q1"), z("sa", "b1"), z("sr", "q1"),
             z("sr", "b1"));
}

} // namespace

Statement StockMovementStatement(const AreaSaleCriteria& c) {
    const Figures f = figures(c);
    return {QStringLiteral("SELECT s.Code AS \"Code\", s.Grp AS \"Grp\", s.Name AS \"Name\", s.TP AS \"TP\", "
                           "%1 AS \"OpQty\", %2 AS \"OpBon\", %3, %4 AS \"ClQty\", (%4) * COALESCE(s.TP, 0) AS \"ClVal\" "
                           "FROM Stock s %5 WHERE %6 ORDER BY s.cmp, s.Grp, s.Code")
                .arg(f.opening, f.openingBonus, periodColumns(), f.closing, f.joins, f.where),
            f.values};
}

Statement UnitWiseStatement(const AreaSaleCriteria& c) {
    const Figures f = figures(c);
    const QString netSale = QStringLiteral("%1 - %2").arg(z("sa", "q1"), z("sr", "q1"));
    const QString netBonus = QStringLiteral("%1 - %2").arg(z("sa", "b1"), z("sr", "b1"));
    const QString tp = QStringLiteral("COALESCE(s.TP, 0)");
    return {QStringLiteral("SELECT s.Code AS \"Code\", s.Grp AS \"Grp\", s.Name AS \"Name\", s.TP AS \"TP\", "
                           "%1 AS \"OpQty\", %2, %3 AS \"NSale\", %4 AS \"NetB\", %5 AS \"ClQty\", "
                           "(%5) * %6 AS \"ClVal\", (%1) * %6 AS \"OpVal\", (%3) * %6 AS \"NSaleVal\", "
                           "COALESCE(s.Bonus, 0) AS \"Bonus\", %7 AS \"OpBon\" "
                           "FROM Stock s %8 WHERE %9 ORDER BY s.cmp, s.Grp, s.Code")
                .arg(f.opening, periodColumns(), netSale, netBonus, f.closing, tp, f.openingBonus, f.joins, f.where),
            f.values};
}

QString BasisColumn(ValueBasis basis) {
    return basis == ValueBasis::TradePrice ? QStringLiteral("TP")
           : basis == ValueBasis::SalePrice ? QStringLiteral("STP")
                                            : QStringLiteral("Cost");
}

namespace {

// The period's movements of QStockTransaction, one grouped aggregate per item joined to
// Stock s as t; with a period its two dates are appended to values.
QString periodMovements(const std::optional<QDate>& from, const std::optional<QDate>& to, QVariantList& values) {
    QStringList sums;
    for (const char* column : {"PQ", "PB", "SQ", "SB", "RQ", "RB", "PRt", "PRB", "TRI", "TRIB", "TRO", "TROB"})
        sums << QStringLiteral("SUM(%1) AS %1").arg(QLatin1String(column));
    const bool dated = from && to;
    if (dated)
        values << *from << *to;
    return QStringLiteral("LEFT JOIN (SELECT Code, %1 FROM QStockTransaction WHERE %2 GROUP BY Code) t ON t.Code = s.Code")
        .arg(sums.join(QStringLiteral(", ")), dated ? QStringLiteral("dat >= ? AND dat <= ?") : QStringLiteral("1 = 1"));
}

QString moved(const char* column) { return QStringLiteral("COALESCE(t.%1, 0)").arg(QLatin1String(column)); }

// The stock at the period's start: the stock now less the period's movements. The stock
// already holds the item's set-up opening, so it is not taken off again (that printed
// negative openings, and a row whose opening and movements did not add up to its stock).
QString openingQuantity() {
    return QStringLiteral("COALESCE(s.Qty, 0) - %1 + %2 - %3 + %4 - %5 + %6")
        .arg(moved("PQ"), moved("SQ"), moved("RQ"), moved("PRt"), moved("TRI"), moved("TRO"));
}

} // namespace

Statement UnitWiseBonusStatement(const AreaSaleCriteria& c) {
    Statement st;
    const bool dated = c.from && c.to;
    const QString movements = periodMovements(c.from, c.to, st.values);
    const auto m = moved;
    const QString price = QStringLiteral("COALESCE(s.%1, 0)").arg(BasisColumn(c.basis));
    const QString opening = openingQuantity();
    const QString openingBonus = QStringLiteral("COALESCE(s.Bonus, 0) - %1 + %2 - %3 + %4 - %5 + %6")
                                     .arg(m("PB"), m("SB"), m("RB"), m("PRB"), m("TRIB"), m("TROB"));
    const QString where = (dated ? QStringLiteral("t.Code IS NOT NULL") : QStringLiteral("1 = 1")) +
                          itemFilter(c, QStringLiteral("s."), &st.values);
    st.sql = QStringLiteral("SELECT s.Code AS \"Code\", s.Grp AS \"Grp\", s.Name AS \"Name\", s.%1 AS \"%1\", "
                            "%2 AS \"OpQty\", %3 AS \"Pur\", %4 AS \"PurB\", %5 AS \"PRet\", %6 AS \"PRetB\", "
                            "%7 AS \"Sale\", %8 AS \"SaleB\", %9 AS \"SRet\", %10 AS \"SRetB\", ")
                 .arg(BasisColumn(c.basis), opening, m("PQ"), m("PB"), m("PRt"), m("PRB"), m("SQ"), m("SB"), m("RQ"))
                 .arg(m("RB")) +
             QStringLiteral("%1 - %2 AS \"NSale\", %3 - %4 AS \"NetB\", COALESCE(s.Qty, 0) AS \"ClQty\", "
                            "COALESCE(s.Qty, 0) * %5 AS \"ClVal\", (%6) * %5 AS \"OpVal\", (%1 - %2) * %5 AS \"NSaleVal\", "
                            "%7 AS \"OpBon\" FROM Stock s %8 WHERE %9 ORDER BY s.cmp, s.Grp, s.Code")
                 .arg(m("SQ"), m("RQ"), m("SB"), m("RB"), price, opening, openingBonus, movements, where);
    return st;
}

Statement CompanySaleStatement(const QDate& from, const QDate& to, int company) {
    Statement st;
    const QString movements = periodMovements(from, to, st.values);
    st.values << company;
    const auto m = moved;
    const QString tp = QStringLiteral("COALESCE(s.TP, 0)");
    const QString opening = openingQuantity();
    // Only items that moved in the period are listed; the value columns feed the sums.
    st.sql = QStringLiteral("SELECT s.Name AS \"Name\", %1 AS \"OpQty1\", %2 AS \"PQ\", %3 AS \"SQ\", %4 AS \"SB\", "
                            "%5 AS \"RQ\", %6 AS \"RB\", %3 - %5 AS \"NetSQ\", (%3 - %5) * %7 AS \"NetSVal\", "
                            "%8 AS \"PRt\", %9 AS \"TRi\", %10 AS \"TRO\", ")
                 .arg(opening, m("PQ"), m("SQ"), m("SB"), m("RQ"), m("RB"), tp, m("PRt"), m("TRI"))
                 .arg(m("TRO")) +
             QStringLiteral("COALESCE(s.Qty, 0) AS \"Qty\", COALESCE(s.Qty, 0) * %1 AS \"ClVal\", (%2) * %1 AS \"OPVal\", "
                            "%3 * %1 AS \"PVal\", %4 * %1 AS \"SalV\", %5 * %1 AS \"RetVal\", %6 * %1 AS \"PRVal\", "
                            "%7 * %1 AS \"TRiVal\", %8 * %1 AS \"TRoVal\" FROM Stock s %9 "
                            "WHERE t.Code IS NOT NULL AND s.cmp = ? ORDER BY s.Name, s.Code")
                 .arg(tp, opening, m("PQ"), m("SQ"), m("RQ"), m("PRt"), m("TRI"), m("TRO"), movements);
    return st;
}

Statement GroupSaleStatement(const data::Dialect& d, const AreaSaleCriteria& c) {
    Statement st;
    const QString where = QStringLiteral("1 = 1") + itemFilter(c, QString(), &st.values);
    // Groups break on the company too: two companies may both have a group "A".
    st.sql = QStringLiteral("SELECT cmp AS \"cmp\", CompName AS \"CompName\", Grp AS \"Grp\", Code AS \"Code\", "
                            "Name AS \"Name\", NetSale AS \"NetSale\", Net AS \"Net\", Closing AS \"Closing\", "
                            "ClVal AS \"ClVal\", %1 || '|' || COALESCE(Grp, '') AS \"GKey\" FROM CompanySale WHERE %2 "
                            "ORDER BY cmp, Grp, Code")
                 .arg(d.textCast(QStringLiteral("cmp")), where);
    return st;
}

QStringList GroupSaleHeadings(const AreaSaleCriteria& c) {
    const QLocale en = QLocale::c();
    const QString from = c.from ? en.toString(*c.from, QStringLiteral("dd - MMM - yyyy")) : QString();
    const QString to = c.to ? en.toString(*c.to, QStringLiteral("dd - MMM - yyyy")) : QString();
    return {QStringLiteral("Company : ") + (c.company ? c.companyText : QString()),
            c.from && c.to ? QStringLiteral("From Date : %1   To Date : %2").arg(from, to) : QString()};
}

QStringList UnitWiseHeadings(const AreaSaleCriteria& c) {
    const QString date = c.from && c.to ? QStringLiteral("From : %1  To : %2")
                                              .arg(c.from->toString(QStringLiteral("dd/MM/yyyy")),
                                                   c.to->toString(QStringLiteral("dd/MM/yyyy")))
                                        : QStringLiteral(" ");
    const QString company = QStringLiteral("Company : ") + (c.company ? c.companyText : QString());
    const QString group = c.groupFrom && c.groupTo ? QStringLiteral("From Group : %1  To : %2").arg(*c.groupFrom, *c.groupTo)
                                                   : QStringLiteral("Group : ");
    return {date, company, group};
}

} // namespace quilla::distribution
