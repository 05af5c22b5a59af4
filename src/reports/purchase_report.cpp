/*
 * Turns PurchaseCriteria into SQL over the StockPurchase view for the purchase report.
 * PurchaseConditions builds the " AND" conditions with their values, and the list statement, the
 * totals query and the page report all reuse them, so the window, the footer and the report cover
 * the same lines. PurchaseHeadings gives the caption lines in a fixed order, which PurchaseReport
 * pairs by index with its label names before adding the net total and units.
 */
#include "reports/purchase_report.h"

#include "platform/formatting.h"

namespace quilla::reports {

using platform::report::PageReport;

namespace {

// Text and values are appended together, so the placeholders stay in the same order as their
// values.
void add(Statement& st, const QString& condition, const QVariantList& values) {
    st.sql += condition;
    st.values += values;
}

// A line's packs with its bonus packs; a missing figure counts as none.
const char* kPacks = "COALESCE(Qty, 0) + COALESCE(Bon, 0)";

} // namespace

Statement PurchaseConditions(const PurchaseCriteria& c) {
    Statement st;
    // A date limit needs both ends; with only one set, no date condition is added. Cards follow
    // the same rule.
    if (c.from && c.to)
        add(st, QStringLiteral(" AND Dat >= ? AND Dat <= ?"), {*c.from, *c.to});
    if (c.cardFrom && c.cardTo)
        add(st, QStringLiteral(" AND Crd >= ? AND Crd <= ?"), {*c.cardFrom, *c.cardTo});
    if (c.company)
        add(st, QStringLiteral(" AND cmp = ?"), {c.company->id});
    if (c.supplier)
        add(st, QStringLiteral(" AND sID = ?"), {c.supplier->id});
    if (c.item)
        add(st, QStringLiteral(" AND Code = ?"), {*c.item});
    // PurchaseKind::All adds no condition, so lines of both category 1 and category 2 are kept.
    if (c.kind == PurchaseKind::Purchase)
        st.sql += QStringLiteral(" AND categ = 1");
    else if (c.kind == PurchaseKind::Return)
        st.sql += QStringLiteral(" AND categ = 2");
    return st;
}

Statement PurchaseListStatement(const PurchaseCriteria& c) {
    const Statement where = PurchaseConditions(c);
    // "WHERE 1 = 1" lets every condition begin with AND; with no criteria, no row is filtered out.
    if (c.summarized)
        return {QStringLiteral("SELECT Code AS \"Code\", Name AS \"Name\", SUM(%1) AS \"Purch\", SUM(Net) AS \"NetAmt\" "
                               "FROM StockPurchase WHERE 1 = 1%2 GROUP BY Code, Name ORDER BY Code, Name")
                    .arg(QLatin1String(kPacks), where.sql),
                where.values};
    // Detailed rows are sorted by date, then card, then category, then line number within the
    // card.
    return {QStringLiteral("SELECT Dat AS \"Dated\", Crd AS \"Crd\", Code AS \"Code\", Name AS \"Name\", %1 AS \"Purch\", "
                           "Disc AS \"Disc\", Net AS \"NetAmt\" FROM StockPurchase WHERE 1 = 1%2 "
                           "ORDER BY Dat, Crd, categ, SNO")
                .arg(QLatin1String(kPacks), where.sql),
            where.values};
}

PurchaseTotals PurchaseReportTotals(const data::Database& db, const PurchaseCriteria& c) {
    const Statement where = PurchaseConditions(c);
    PurchaseTotals t;
    QSqlQuery q = db.run(QStringLiteral("SELECT SUM(Net), SUM(%1) FROM StockPurchase WHERE 1 = 1%2")
                             .arg(QLatin1String(kPacks), where.sql),
                         where.values);
    if (q.next()) {
        t.net = q.value(0).toDouble();
        t.units = q.value(1).toDouble();
    }
    return t;
}

QString UnitsText(double units) {
    return QStringLiteral("Units : ") + platform::FormatValue(units, QStringLiteral("0.##"));
}

QStringList PurchaseHeadings(const PurchaseCriteria& c, const QDate& today) {
    // The card range shows only when both ends are set, matching PurchaseConditions.
    const QString cards = c.cardFrom && c.cardTo
                              ? QStringLiteral("From Card No # %1  To Card No # %2").arg(*c.cardFrom).arg(*c.cardTo)
                              : QStringLiteral("Card No #   All ");
    const QString kind = c.kind == PurchaseKind::Purchase ? QStringLiteral("Purchase Only")
                         : c.kind == PurchaseKind::Return ? QStringLiteral("P.Return Only")
                                                          : QStringLiteral("Purchase + P.Return");
    // This order must match the seven label names in PurchaseReport, which pairs them by index.
    return {platform::report::PeriodLine(c.from, c.to),
            cards,
            platform::report::ChoiceLine(QStringLiteral("Company : "), c.company, QStringLiteral("Company : All")),
            platform::report::ChoiceLine(QStringLiteral("Supplier : "), c.supplier, QStringLiteral("Supplier : All")),
            c.item ? QStringLiteral("Item Name : %1: %2").arg(*c.item, c.itemName) : QStringLiteral("Name : All"),
            QStringLiteral("Reporting Date : ") + platform::FormatDate(today, QStringLiteral("MMMM dd, yyyy")),
            kind};
}

PreparedReport PurchaseReport(const data::Database& db, const PurchaseCriteria& c, const QDate& today) {
    const Statement st = PurchaseListStatement(c);
    PreparedReport out{std::make_unique<PageReport>(c.summarized ? QStringLiteral("rptPurchRep2")
                                                                 : QStringLiteral("rptPurchRep")),
                       st.sql, st.values};
    PageReport& r = *out.report;
    const QStringList headings = PurchaseHeadings(c, today);
    // The loop runs over the headings, so this array and PurchaseHeadings must keep the same count
    // and order.
    const char* items[] = {"LbDates", "LbCards", "LbCompany", "LbSupplier", "LbItem", "LbReportDate", "LbKind"};
    for (int i = 0; i < headings.size(); ++i)
        r.setCaption(QLatin1String(items[i]), headings[i]);
    // The totals come from a second query run with the same criteria, not from adding up the
    // listed rows.
    const PurchaseTotals t = PurchaseReportTotals(db, c);
    r.setCaption(QStringLiteral("SumNet"), platform::FormatValue(t.net, QStringLiteral("0.00")));
    r.setCaption(QStringLiteral("LbUnits"), UnitsText(t.units));
    return out;
}

} // namespace quilla::reports
