#pragma once

#include "data/database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace quilla::platform {
class WindowHost;
}

namespace quilla::platform::report {
class PageReport;
}

namespace quilla::distribution {

// One month of the month-wise sale summary.
struct MonthRow {
    int month = 0, year = 0;
    double net = 0, profit = 0;       // sales
    double returns = 0, returnProfit = 0;
    double netSale() const { return net - returns; }
    double netProfit() const { return profit - returnProfit; }
};

// The months with sales, oldest first, with the returns of the same months (a month
// without sales is not listed, whatever its returns). Two grouped statements.
QList<MonthRow> MonthWiseRows(const data::Database& db);

// Replaces this workstation's General rows with the summary (SNO, Detail = month name,
// RefNo = year, A1 gross sale, B1 gross profit, C1 returns, D1 return profit,
// E1 net sale, F1 net profit), amounts rounded to cents, in one transaction.
void WriteMonthWiseSummary(const data::Database& db, const QString& computerName, const QList<MonthRow>& rows);

// The statement rptMonthRep shows, with the workstation as its one value.
QString MonthWiseReportStatement();

// The sales dashboard's month chart (the last months up to today's) into rptMonthRep's
// footer picture, drawn for print.
void SetMonthWiseChart(platform::report::PageReport& report, const data::Database& db, const QDate& today);

// "Month Wise Report": builds the summary into this workstation's General rows and
// shows rptMonthRep.
void MonthWiseReport(platform::WindowHost& host);

} // namespace quilla::distribution
