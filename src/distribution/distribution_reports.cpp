/*
 * Pairs each distribution statement with its page layout and heading captions, ready to be shown.
 * UnitWiseReport and GroupSaleReport take both the SQL and the heading texts from the statement
 * helpers. AreaSaleListReport first calls PrepareAreaSaleList with the database and workstation,
 * then captions and totals every one of the kAreasPerList area columns. AreasLeftOutText words the
 * areas that did not fit in the lists.
 */
#include "distribution/distribution_reports.h"

#include "distribution/stock_statements.h"
#include "platform/formatting.h"

namespace quilla::distribution {

using platform::report::PageReport;

PreparedReport UnitWiseReport(const AreaSaleCriteria& c, bool withBonus) {
    const Statement st = withBonus ? UnitWiseBonusStatement(c) : UnitWiseStatement(c);
    PreparedReport out{std::make_unique<PageReport>(withBonus ? QStringLiteral("rptUnitWiseBonus")
                                                              : QStringLiteral("rptUnitWise")),
                       st.sql, st.values};
    const QStringList headings = UnitWiseHeadings(c);
    // value(i) gives an empty string when a heading is missing, which leaves that caption blank.
    out.report->setCaption(QStringLiteral("LbDates"), headings.value(0));
    out.report->setCaption(QStringLiteral("LbCompany"), headings.value(1));
    out.report->setCaption(QStringLiteral("LbGroup"), headings.value(2));
    out.report->setCaption(QStringLiteral("LbPrice"), BasisColumn(c.basis));
    return out;
}

PreparedReport GroupSaleReport(const data::Dialect& dialect, const AreaSaleCriteria& c) {
    const Statement st = GroupSaleStatement(dialect, c);
    PreparedReport out{std::make_unique<PageReport>(QStringLiteral("Groupsale")), st.sql, st.values};
    const QStringList headings = GroupSaleHeadings(c);
    out.report->setCaption(QStringLiteral("LbCompany"), headings.value(0));
    out.report->setCaption(QStringLiteral("LbDates"), headings.value(1));
    return out;
}

PreparedReport AreaSaleListReport(const data::Database& db, const QString& workstation, int list, ValueBasis basis) {
    const AreaSaleList l = PrepareAreaSaleList(db, workstation, list, basis);
    PreparedReport out{std::make_unique<PageReport>(QStringLiteral("rptAreaSale")), l.statement, l.values};
    out.report->setCaption(QStringLiteral("LbList"), QStringLiteral("List:%1").arg(list));
    out.report->setCaption(QStringLiteral("LbCriteria"), l.criteria);
    // Every column slot is set; value(j) returns a default for slots the list doesn't fill, so no
    // index goes past the end of the captions or totals.
    for (int j = 0; j < kAreasPerList; ++j) {
        out.report->setCaption(QStringLiteral("Area%1").arg(j + 1), l.captions.value(j));
        // Whole rupees, as the value columns beside them: a seven-figure total with its
        // cents is wider than the area's column and would be shortened.
        out.report->setCaption(QStringLiteral("Foot%1").arg(j + 1),
                               platform::FormatValue(l.areaTotals.value(j), QStringLiteral("#,##0")));
    }
    return out;
}

QString AreasLeftOutText(const AreaSaleGeneration& g) {
    // An empty string when every area fitted, so the caller can skip the message.
    if (g.areasLeftOut.isEmpty())
        return {};
    return QStringLiteral("%1 areas have sales, but the lists show sixty; left out: %2.")
        .arg(g.areas)
        .arg(g.areasLeftOut.join(QStringLiteral(", ")));
}

} // namespace quilla::distribution
