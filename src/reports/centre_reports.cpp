/*
 * Builds the page reports of the query tabs on QryDes. Each report takes its tab's designed query
 * (SQL, bound values and criteria text), opens its layout over it, and fills the criteria and
 * today's captions. The person report adds its own heading. InvoiceRangeOf reads a day's
 * invoice-number range directly from InvM.
 */
#include "reports/centre_reports.h"

#include "platform/formatting.h"
#include "reports/report_texts.h"

namespace quilla::reports {

namespace {

// Every report here goes through this helper: LbCriteria shows the query's criteria text and
// LbToday the long form of today's date.
platform::report::PreparedReport prepared(const QString& layout, const DesignedQuery& q, const QDate& today) {
    platform::report::PreparedReport out{std::make_unique<platform::report::PageReport>(layout), q.sql, q.values};
    out.report->setCaption(QStringLiteral("LbCriteria"), q.criteria);
    out.report->setCaption(QStringLiteral("LbToday"), LongDate(today));
    return out;
}

} // namespace

platform::report::PreparedReport InvoiceDetailReport(const QryDesCriteria& c, const QDate& today) {
    return prepared(QStringLiteral("rptInvDet"), QryDes(2, c), today);
}

platform::report::PreparedReport PurchaseDetailReport(const QryDesCriteria& c, const QDate& today) {
    return prepared(QStringLiteral("rptPurchDet"), QryDes(3, c), today);
}

platform::report::PreparedReport PersonSaleDetailReport(int tab, const QryDesCriteria& c, const QDate& today) {
    const DesignedQuery q = QryDes(tab, c);
    platform::report::PreparedReport out = prepared(QStringLiteral("rptsalemanSale2"), q, today);
    platform::report::PageReport& r = *out.report;
    // Only tab 8 changes the title; tab 5 keeps the layout's own. For person 12, Label1 reads
    // "SalesMan:12/" or "Sale Rep:12/", followed by the name.
    const bool rep = tab == 8;
    if (rep)
        r.setCaption(QStringLiteral("LbTitle"), QStringLiteral("Sale Representative Report"));
    r.setCaption(QStringLiteral("Label1"), (rep ? QStringLiteral("Sale Rep:") : QStringLiteral("SalesMan:")) +
                                               QString::number(c.person.id) + QStringLiteral("/") + c.person.text);
    // The representative's report carries the criteria line as the salesman's does.
    r.setCaption(QStringLiteral("Label2"), q.criteria);
    return out;
}

platform::report::PreparedReport SalarySheetReport(const QryDesCriteria& c, const QDate& today) {
    return prepared(QStringLiteral("rptSalary"), QryDes(6, c), today);
}

std::pair<qint64, qint64> InvoiceRangeOf(const data::Database& db, const QDate& day) {
    QSqlQuery q = db.run(QStringLiteral("SELECT MIN(InvNo), MAX(InvNo) FROM InvM WHERE Dat = ?"), {day});
    // MIN and MAX return one row even on a day without invoices, with both values null; that null
    // is what gives 0, 0.
    if (!q.next() || q.value(0).isNull())
        return {0, 0};
    return {q.value(0).toLongLong(), q.value(1).toLongLong()};
}

} // namespace quilla::reports
