/*
 * Defines the accounts group of reports for the report command. Each entry pairs a name and
 * description with the --set keys it accepts and a function that turns the database and the --set
 * values into a ReportRun. The builders translate those values into accounts criteria, raise
 * CriterionError for a missing or unknown value, and wrap the prepared report with fromPrepared.
 * bank-statement writes before it reports, recomputing the bank's running balances, and
 * balance-sheet rebuilds the cash book unless rebuild is off.
 */
#include "cli/report_command_parts.h"
#include "cli/command_line.h"

#include "accounts/balance_sheet.h"
#include "accounts/bank_ledger.h"
#include "accounts/bank_statement.h"
#include "accounts/expenses.h"
#include "accounts/salary.h"
#include "accounts/salary_sheet.h"
#include "platform/system_services.h"

namespace quilla::cli::report_parts {

namespace {

// The bank window's statement (and the report centre's): one bank, a period (the whole
// period when none is given) and the kind of entries.
ReportRun bankStatement(const data::Database& db, const QMap<QString, QString>& sets) {
    if (!sets.contains(QStringLiteral("bank")))
        throw CriterionError(QStringLiteral("name the bank: --set bank=CODE."));
    accounts::BankStatementCriteria c;
    // Accepts 0 up to the largest int. The nameOf lookup then rejects an unknown code before any
    // balances are recomputed.
    c.bank = wholeNumber(sets, QStringLiteral("bank"), 0, 2147483647);
    const std::optional<QString> name = nameOf(db, QStringLiteral("Bank"), QStringLiteral("BSNO"), *c.bank);
    if (!name)
        throw CriterionError(QStringLiteral("there is no bank %1.").arg(*c.bank));
    // As the bank window does when it opens: entries another program wrote carry no
    // running balance yet.
    accounts::RecomputeBalances(db, *c.bank);
    c.bankText = QStringLiteral("%1      %2").arg(*c.bank).arg(*name);
    const auto [from, to] = period(sets);
    // Missing ends are filled with a fixed earliest date and today, so giving only from reports
    // from that date up to today.
    c.from = from.value_or(QDate(1900, 1, 1));
    c.to = to.value_or(QDate::currentDate());
    // The type is lowercased first, so "Deposit" is accepted; the error quotes the lowercased
    // text.
    const QString type = sets.value(QStringLiteral("type"), QStringLiteral("all")).toLower();
    if (type == QLatin1String("deposit"))
        c.type = accounts::EntryFilter::Deposits;
    else if (type == QLatin1String("withdrawal"))
        c.type = accounts::EntryFilter::Withdrawals;
    else if (type != QLatin1String("all"))
        throw CriterionError(QStringLiteral("--set type takes all, deposit or withdrawal, not \"%1\".").arg(type));
    return fromPrepared(accounts::BankStatementReport(db, c));
}

// "Search and Report" of the expense window: a period and a head, each optional.
ReportRun expenses(const data::Database& db, const QMap<QString, QString>& sets) {
    accounts::ExpenseCriteria c;
    std::tie(c.from, c.to) = period(sets);
    if (sets.contains(QStringLiteral("head"))) {
        // Bounded by kHighestHeadCode. The head's name is read from ExpHead for the heading text,
        // and a missing row rejects the code.
        const int head = wholeNumber(sets, QStringLiteral("head"), 0, accounts::kHighestHeadCode);
        QSqlQuery q = db.run(QStringLiteral("SELECT HName FROM ExpHead WHERE EHead = ?"), {head});
        if (!q.next())
            throw CriterionError(QStringLiteral("there is no expense head %1.").arg(head));
        c.head = head;
        c.headText = QStringLiteral("%1      %2").arg(head).arg(q.value(0).toString());
    }
    return fromPrepared(accounts::ExpenseReport(c));
}

// The balance sheet as its window computes it: the cash book rebuilt from the sources
// (unless rebuild=0 keeps the stored one), then this workstation's seven lines.
ReportRun balanceSheet(const data::Database& db, const QMap<QString, QString>& sets) {
    // rebuild defaults to true. Rebuilding writes the cash book under the USER environment value,
    // or "report" when USER is unset.
    const bool rebuild = flag(sets, QStringLiteral("rebuild"), true);
    const QString workstation = CommandWorkstation();
    const accounts::BalanceSheetTotals totals =
        rebuild ? accounts::RebuildBalanceSheet(db, workstation, qEnvironmentVariable("USER", QStringLiteral("report")))
                : accounts::ComputeBalanceSheet(db, workstation);
    return fromPrepared(accounts::BalanceSheetReport(workstation, totals));
}

// --set month=YYYY-MM: the salary month of that name ("Oct-2015"), its serial and text.
std::pair<int, QString> salaryMonth(const data::Database& db, const QMap<QString, QString>& sets) {
    const QString given = sets.value(QStringLiteral("month"));
    // Appending "-01" turns YYYY-MM into the ISO date of the month's first day; any other shape is
    // invalid and refused.
    const QDate first = QDate::fromString(given + QStringLiteral("-01"), Qt::ISODate);
    if (!first.isValid())
        throw CriterionError(QStringLiteral("--set month takes a month as YYYY-MM, not \"%1\".").arg(given));
    const QString mont = QLocale::c().toString(first, QStringLiteral("MMM-yyyy"));
    // Matched case-insensitively. When several rows share the name, ORDER BY SNO DESC makes next()
    // return the highest serial.
    QSqlQuery q = db.run(QStringLiteral("SELECT SNO, Mont FROM MonthCrt WHERE lower(Mont) = ? ORDER BY SNO DESC"),
                         {mont.toLower()});
    if (!q.next())
        throw CriterionError(QStringLiteral("there is no salary month %1.").arg(mont));
    return {q.value(0).toInt(), q.value(1).toString()};
}

// The salary reporting window's sheet: a month (every month when none is given), a
// designation, an employee.
ReportRun salarySheet(const data::Database& db, const QMap<QString, QString>& sets) {
    accounts::SalarySheetCriteria c;
    if (sets.contains(QStringLiteral("month"))) {
        const auto [sno, mont] = salaryMonth(db, sets);
        // A single month is both ends, so the sheet covers just that month.
        c.fromMonth = c.toMonth = sno;
        c.fromText = c.toText = mont;
    }
    if (sets.contains(QStringLiteral("designation")))
        c.designation = sets.value(QStringLiteral("designation"));
    if (sets.contains(QStringLiteral("employee"))) {
        c.employee = wholeNumber(sets, QStringLiteral("employee"), 0, 2147483647);
        const std::optional<QString> label = accounts::EmployeeLabel(db, *c.employee);
        if (!label)
            throw CriterionError(QStringLiteral("there is no employee %1.").arg(*c.employee));
        c.employeeText = *label;
    }
    return fromPrepared(accounts::SalarySheetReport(c));
}

// One employee's salary slip of a month (the open month when none is given).
ReportRun salarySlip(const data::Database& db, const QMap<QString, QString>& sets) {
    if (!sets.contains(QStringLiteral("employee")))
        throw CriterionError(QStringLiteral("name the employee: --set employee=ID."));
    const int eid = wholeNumber(sets, QStringLiteral("employee"), 0, 2147483647);
    // Used only as an existence check; the name itself is not needed.
    if (!nameOf(db, QStringLiteral("Emp"), QStringLiteral("EID"), eid))
        throw CriterionError(QStringLiteral("Employee does not exist with ID=%1").arg(eid));
    // Without --set month, the slip uses the month that FindOpenMonth returns.
    const QString mont = sets.contains(QStringLiteral("month")) ? salaryMonth(db, sets).second
                                                                : accounts::FindOpenMonth(db).mont;
    const accounts::Statement st = accounts::SalarySlipStatement(eid, mont);
    // Runs the slip's own query once first, so a month with no salary row raises NothingToReport
    // instead of producing an empty slip.
    if (!db.run(st.sql, st.values).next())
        throw NothingToReport(QStringLiteral("employee %1 has no salary row in %2.").arg(eid).arg(mont));
    return fromPrepared(accounts::SalarySlipReport(db, eid, mont));
}

} // namespace

// The bank, balance sheet, salary and expense windows' reports.
Definitions AccountsReports() {
    // Reports that take no --set keys use lambdas that ignore both arguments.
    return {
        {QStringLiteral("bank-statement"), QStringLiteral("One bank's entries of a period with the opening balance (rptBankStat)"),
         {QStringLiteral("bank"), QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("type")},
         bankStatement},
        {QStringLiteral("bank-list"), QStringLiteral("The bank accounts with their balances (rptBank)"), {},
         [](const data::Database&, const QMap<QString, QString>&) { return fromPrepared(accounts::BankListReport()); }},
        {QStringLiteral("balance-sheet"),
         QStringLiteral("Balance sheet: cash book rebuilt, then assets, liabilities and net (rptBalanceSheet)"),
         {QStringLiteral("rebuild")},
         balanceSheet},
        {QStringLiteral("receivables"), QStringLiteral("Customers with an open balance (rptCust)"), {},
         [](const data::Database&, const QMap<QString, QString>&) { return fromPrepared(accounts::ReceivablesReport()); }},
        {QStringLiteral("payables"), QStringLiteral("Suppliers with an open balance (rptSupp)"), {},
         [](const data::Database&, const QMap<QString, QString>&) { return fromPrepared(accounts::PayablesReport()); }},
        {QStringLiteral("salary-sheet"), QStringLiteral("Salary sheet of a month, a designation or an employee (rptSalary)"),
         {QStringLiteral("month"), QStringLiteral("designation"), QStringLiteral("employee")},
         salarySheet},
        {QStringLiteral("salary-slip"), QStringLiteral("One employee's salary slip of a month (rptEmpSSlip)"),
         {QStringLiteral("employee"), QStringLiteral("month")},
         salarySlip},
        {QStringLiteral("expenses"), QStringLiteral("Expenses of a period and head (rptExp)"),
         {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("head")},
         expenses},
    };
}

} // namespace quilla::cli::report_parts
