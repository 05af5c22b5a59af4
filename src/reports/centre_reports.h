#pragma once

#include "platform/report/prepared_report.h"
#include "reports/query_designer.h"

#include "data/database.h"

#include <QDate>

namespace quilla::reports {

// The page reports of the query tabs, each from QryDes of its tab: the window's report
// buttons and the report command show the same thing.
platform::report::PreparedReport InvoiceDetailReport(const QryDesCriteria& c, const QDate& today);
platform::report::PreparedReport PurchaseDetailReport(const QryDesCriteria& c, const QDate& today);
// rptsalemanSale2 for the salesman (tab 5) or the representative (tab 8); person.text is
// the person's name.
platform::report::PreparedReport PersonSaleDetailReport(int tab, const QryDesCriteria& c, const QDate& today);
// rptSalary over the salary view with the tab's month and employee filters.
platform::report::PreparedReport SalarySheetReport(const QryDesCriteria& c, const QDate& today);

// The lowest and highest invoice numbers of a day, both 0 when there is none.
std::pair<qint64, qint64> InvoiceRangeOf(const data::Database& db, const QDate& day);

} // namespace quilla::reports
