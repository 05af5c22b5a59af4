#pragma once

#include "distribution/distribution_reports.h"
#include "distribution/sale_report.h"
#include "distribution/stock_statements.h"

#include <QDate>
#include <QStringList>

namespace quilla::distribution {

// The "General" tab's reports: cash ledgers (money received by area, customer or
// salesman), sale statements (quantities and values sold and returned by area and
// company, customer or salesman), the company's stock statement, and the daily lists of
// sales, returns or expenses.

enum class GeneralReportType {
    AreaCashLedger,
    AreaCompanyStatement,
    CompanyStatement,
    CustomerCashLedger,
    CustomerStatement,
    DailySales,
    SalesmanCashLedger,
    SalesmanStatement,
};

// What "Daily Sales Reports" lists.
enum class DailyKind { Sale, Return, Expenses };

// The criteria frames a report type uses, in the order they are shown.
enum class GeneralFrame { Area, Company, Customer, Salesman };
QList<GeneralFrame> GeneralFrames(GeneralReportType type);

struct GeneralCriteria {
    GeneralReportType type = GeneralReportType::AreaCashLedger;
    QDate from, to;
    // The chosen list items of the frames the type uses ("id      name").
    Choice area, company, customer, salesman;
    DailyKind daily = DailyKind::Sale;
};

// The rows the type's report binds, every value bound.
Statement GeneralStatement(const GeneralCriteria& criteria);

// rptLedger, rptSaleStatement, rptCompSaleState or rptDailySales with its heading lines
// (the period and the printing date "dd-MMM-yyyy").
PreparedReport GeneralReport(const GeneralCriteria& criteria, const QDate& today);

} // namespace quilla::distribution
