#include "data/period_lines.h"

namespace quilla::data {

QString PeriodLinesSql(const QString& numberExpr, const QString& head, const QDate& from, const QDate& to,
                       QVariantList& values) {
    values << from << to << from << to;
    // "+ 0": the least and greatest are then found among the period's documents through the
    // date index; on the bare column PostgreSQL walks the number index from one end instead,
    // through every document before the period.
    return QStringLiteral("%1 >= (SELECT MIN(h.InvNo + 0) FROM %2 h WHERE h.Dat >= ? AND h.Dat <= ?) AND "
                          "%1 <= (SELECT MAX(h.InvNo + 0) FROM %2 h WHERE h.Dat >= ? AND h.Dat <= ?)")
        .arg(numberExpr, head);
}

QString SaleAndReturnPeriodSql(const QDate& from, const QDate& to, QVariantList& values) {
    values << from << to;
    const QString sales = PeriodLinesSql(QStringLiteral("InvNo"), QStringLiteral("InvM"), from, to, values);
    const QString returns = PeriodLinesSql(QStringLiteral("InvNo"), QStringLiteral("InvR"), from, to, values);
    // Each arm of the view keeps only its own range: the server folds the other away.
    return QStringLiteral("Dat >= ? AND Dat <= ? AND ((Categ = 1 AND %1) OR (Categ = 2 AND %2))").arg(sales, returns);
}

} // namespace quilla::data
