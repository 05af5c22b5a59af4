#include "distribution/stock_statements.h"

#include "data/period_lines.h"
#include "data/stock_movements.h"

#include <QLocale>

namespace quilla::distribution {

namespace {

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

} // namespace

QString StatementCriteriaError(const AreaSaleCriteria& c) {
    // One day is a period too: only a range that ends before it starts is refused.
    if (c.from && c.to && *c.from > *c.to)
        return QStringLiteral("Enter Correct date Range Please");
    return {};
}

namespace {

// Every stock statement reads the item's figures from the one stock position over the
// period (data::StockPositionSql, joined as p): its opening at the period's start, its
// movements by kind and its closing at the period's end, whatever today's date is. The
// period's dates are appended to values.
QString positionJoin(const AreaSaleCriteria& c, QVariantList& values) {
    return QStringLiteral("JOIN (%1) p ON p.Code = s.Code").arg(data::StockPositionSql(c.from, c.to, values));
}

// Purchases, purchase returns, sales and sale returns of the period with their bonus.
QString periodColumns() {
    return QStringLiteral("p.PQ AS \"Pur\", p.PB AS \"PurB\", p.PRt AS \"PRet\", p.PRB AS \"PRetB\", p.SQ AS \"Sale\", "
                          "p.SB AS \"SaleB\", p.RQ AS \"SRet\", p.RB AS \"SRetB\"");
}

} // namespace

Statement StockMovementStatement(const AreaSaleCriteria& c) {
    Statement st;
    const QString join = positionJoin(c, st.values);
    const QString where = QStringLiteral("1 = 1") + itemFilter(c, QStringLiteral("s."), &st.values);
    st.sql = QStringLiteral("SELECT s.Code AS \"Code\", s.Grp AS \"Grp\", s.Name AS \"Name\", s.TP AS \"TP\", "
                            "p.OpQty AS \"OpQty\", p.OpBon AS \"OpBon\", %1, p.ClQty AS \"ClQty\", "
                            "p.ClQty * COALESCE(s.TP, 0) AS \"ClVal\" FROM Stock s %2 WHERE %3 ORDER BY s.cmp, s.Grp, s.Code")
                 .arg(periodColumns(), join, where);
    return st;
}

Statement UnitWiseStatement(const AreaSaleCriteria& c) {
    Statement st;
    const QString join = positionJoin(c, st.values);
    const QString where = QStringLiteral("1 = 1") + itemFilter(c, QStringLiteral("s."), &st.values);
    const QString tp = QStringLiteral("COALESCE(s.TP, 0)");
    st.sql = QStringLiteral("SELECT s.Code AS \"Code\", s.Grp AS \"Grp\", s.Name AS \"Name\", s.TP AS \"TP\", "
                            "p.OpQty AS \"OpQty\", %1, p.SQ - p.RQ AS \"NSale\", p.SB - p.RB AS \"NetB\", "
                            "p.ClQty AS \"ClQty\", p.ClQty * %2 AS \"ClVal\", p.OpQty * %2 AS \"OpVal\", "
                            "(p.SQ - p.RQ) * %2 AS \"NSaleVal\", p.ClBon AS \"Bonus\", p.OpBon AS \"OpBon\" "
                            "FROM Stock s %3 WHERE %4 ORDER BY s.cmp, s.Grp, s.Code")
                 .arg(periodColumns(), tp, join, where);
    return st;
}

QString BasisColumn(ValueBasis basis) {
    return basis == ValueBasis::TradePrice ? QStringLiteral("TP")
           : basis == ValueBasis::SalePrice ? QStringLiteral("STP")
                                            : QStringLiteral("Cost");
}

Statement UnitWiseBonusStatement(const AreaSaleCriteria& c) {
    Statement st;
    const bool dated = c.from && c.to;
    const QString join = positionJoin(c, st.values);
    const QString price = QStringLiteral("COALESCE(s.%1, 0)").arg(BasisColumn(c.basis));
    // With a period, an item that did not move in it is left out.
    const QString where = (dated ? QStringLiteral("p.Moves > 0") : QStringLiteral("1 = 1")) +
                          itemFilter(c, QStringLiteral("s."), &st.values);
    st.sql = QStringLiteral("SELECT s.Code AS \"Code\", s.Grp AS \"Grp\", s.Name AS \"Name\", s.%1 AS \"%1\", "
                            "p.OpQty AS \"OpQty\", %2, p.SQ - p.RQ AS \"NSale\", p.SB - p.RB AS \"NetB\", "
                            "p.ClQty AS \"ClQty\", p.ClQty * %3 AS \"ClVal\", p.OpQty * %3 AS \"OpVal\", "
                            "(p.SQ - p.RQ) * %3 AS \"NSaleVal\", p.OpBon AS \"OpBon\" "
                            "FROM Stock s %4 WHERE %5 ORDER BY s.cmp, s.Grp, s.Code")
                 .arg(BasisColumn(c.basis), periodColumns(), price, join, where);
    return st;
}

Statement CompanySaleStatement(const QDate& from, const QDate& to, int company) {
    Statement st;
    AreaSaleCriteria c;
    c.from = from;
    c.to = to;
    const QString join = positionJoin(c, st.values);
    st.values << company;
    const QString tp = QStringLiteral("COALESCE(s.TP, 0)");
    // Only items that moved in the period are listed; the value columns feed the sums.
    st.sql = QStringLiteral("SELECT s.Name AS \"Name\", p.OpQty AS \"OpQty1\", p.PQ AS \"PQ\", p.SQ AS \"SQ\", "
                            "p.SB AS \"SB\", p.RQ AS \"RQ\", p.RB AS \"RB\", p.SQ - p.RQ AS \"NetSQ\", "
                            "(p.SQ - p.RQ) * %1 AS \"NetSVal\", p.PRt AS \"PRt\", p.TRI AS \"TRi\", p.TRO AS \"TRO\", "
                            "p.ClQty AS \"Qty\", p.ClQty * %1 AS \"ClVal\", p.OpQty * %1 AS \"OPVal\", "
                            "p.PQ * %1 AS \"PVal\", p.SQ * %1 AS \"SalV\", p.RQ * %1 AS \"RetVal\", "
                            "p.PRt * %1 AS \"PRVal\", p.TRI * %1 AS \"TRiVal\", p.TRO * %1 AS \"TRoVal\" "
                            "FROM Stock s %2 WHERE p.Moves > 0 AND s.cmp = ? ORDER BY s.Name, s.Code")
                 .arg(tp, join);
    return st;
}

Statement GroupSaleStatement(const data::Dialect& d, const AreaSaleCriteria& c) {
    Statement st;
    // The period's net sale and its value, and the stock at the period's end; without a
    // period, all time and the stock now.
    const QString join = positionJoin(c, st.values);
    // Without a period the lines are summed as they stand, as the stock position counts
    // them: their documents' dates are not needed.
    QString net = QStringLiteral("SELECT Code, SUM(Net) AS Net FROM (SELECT Code, Net FROM Invoice UNION ALL "
                                 "SELECT Code, -Net FROM InvoiceR) x GROUP BY Code");
    if (c.from && c.to) {
        net = QStringLiteral("SELECT Code, SUM(Net) AS Net FROM SaleAndReturn WHERE %1 GROUP BY Code")
                  .arg(data::SaleAndReturnPeriodSql(*c.from, *c.to, st.values));
    }
    const QString where = QStringLiteral("1 = 1") + itemFilter(c, QStringLiteral("s."), &st.values);
    // Groups break on the company too: two companies may both have a group "A".
    st.sql = QStringLiteral("SELECT s.cmp AS \"cmp\", co.Name AS \"CompName\", s.Grp AS \"Grp\", s.Code AS \"Code\", "
                            "s.Name AS \"Name\", p.SQ - p.RQ AS \"NetSale\", COALESCE(n.Net, 0) AS \"Net\", "
                            "p.ClQty AS \"Closing\", p.ClQty * COALESCE(s.TP, 0) AS \"ClVal\", "
                            "%1 || '|' || COALESCE(s.Grp, '') AS \"GKey\" "
                            "FROM Stock s %2 LEFT JOIN Company co ON co.ID = s.cmp "
                            "LEFT JOIN (%3) n "
                            "ON n.Code = s.Code WHERE %4 ORDER BY s.cmp, s.Grp, s.Code")
                 .arg(d.textCast(QStringLiteral("s.cmp")), join, net, where);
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
