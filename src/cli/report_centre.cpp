/*
 * Defines the report centre's reports for the command line. Each definition pairs a report name, a
 * summary and the --set criteria it accepts with a function that turns the criteria map into a
 * ReportRun. Shared helpers check each criterion against the database and throw CriterionError for
 * a missing or unknown value. centreCriteria builds the query tabs' criteria and is reused by
 * several definitions. The stock ledger first computes and writes its rows under this
 * workstation's name, and only then prepares the report with that same name, so those steps must
 * stay in that order.
 */
#include "cli/report_command_parts.h"
#include "cli/command_line.h"

#include "reports/account_statement.h"
#include "reports/centre_reports.h"
#include "reports/employee_reports.h"
#include "reports/posting_reports.h"
#include "reports/stock_ledger.h"
#include "platform/system_services.h"

namespace quilla::cli::report_parts {

namespace {

// A party's account statement: "from" and "to" default to the tab's two months up to
// today; a period that ends before it starts is run all the same (an empty list between
// the two balances), as the tab does.
ReportRun accountStatement(const data::Database& db, const QMap<QString, QString>& sets, reports::Party party) {
    const bool customer = party == reports::Party::Customer;
    const QString key = customer ? QStringLiteral("customer") : QStringLiteral("supplier");
    // The party's id is required; the message names the set to pass, for example "--set
    // customer=ID.".
    if (!sets.contains(key))
        throw CriterionError(QStringLiteral("name the %1: --set %2=ID.")
                                 .arg(customer ? QStringLiteral("customer") : QStringLiteral("supplier"), key));
    // wholeNumber refuses text that is not a whole number or that falls outside 0 to 999999999.
    const int id = wholeNumber(sets, key, 0, 999999999);
    const QDate today = QDate::currentDate();
    // Without "from" the statement starts two months back from today. Unlike period(), this path
    // does not refuse a "from" that falls after "to".
    const QDate from = sets.contains(QStringLiteral("from")) ? isoDate(sets, QStringLiteral("from")) : today.addMonths(-2);
    const QDate to = sets.contains(QStringLiteral("to")) ? isoDate(sets, QStringLiteral("to")) : today;
    const reports::AccountStatement st = reports::ComputeAccountStatement(db, party, id, from, to);
    ReportRun run = fromPrepared(reports::AccountStatementReport(db.dialect(), st, today));
    // An id with no party is not an error: the statement is still computed and returned, and a
    // note is attached for the command to print on the error stream.
    if (st.name.isEmpty())
        run.notes << QStringLiteral("there is no %1 %2; the statement is empty.")
                         .arg(customer ? QStringLiteral("customer") : QStringLiteral("supplier"))
                         .arg(id);
    return run;
}

// The stock ledger of one item, written to this workstation's ledger rows.
ReportRun stockLedger(const data::Database& db, const QMap<QString, QString>& sets) {
    const QString code = sets.value(QStringLiteral("item"));
    // An empty value is refused the same way as a missing one, since QMap::value gives an empty
    // string for both.
    if (code.isEmpty())
        throw CriterionError(QStringLiteral("name the item: --set item=CODE."));
    const std::optional<reports::LedgerItem> item = reports::LedgerItemOf(db, code);
    if (!item)
        throw CriterionError(QStringLiteral("there is no item \"%1\".").arg(code));
    // A pack size not greater than zero stops the report as NothingToReport, with the text from
    // PackSizeMessage, rather than as a criterion mistake.
    if (!(item->pack > 0))
        throw NothingToReport(reports::PackSizeMessage(*item));
    // monthToDate defaults to the first of this month through today and refuses a period that ends
    // before it starts.
    const auto [from, to] = monthToDate(sets);
    const QString workstation = CommandWorkstation();
    const reports::StockLedger ledger = reports::ComputeStockLedger(db, *item, from, to);
    // The rows are written before the report is prepared for the same workstation name.
    reports::WriteStockLedger(db, workstation, ledger);
    return fromPrepared(reports::StockLedgerReport(db.dialect(), workstation, ledger, QDate::currentDate()));
}

// The criteria of the report centre's query tabs: each one given is ticked.
reports::QryDesCriteria centreCriteria(const data::Database& db, const QMap<QString, QString>& sets) {
    reports::QryDesCriteria c;
    // period gives both dates or neither, so testing "from" alone is enough before reading "to".
    const auto [from, to] = period(sets);
    if (from)
        c.date = std::make_pair(*from, *to);
    // Returns nothing when the set is absent. Throws when the id has no row in the table.
    // Otherwise returns the id with that row's name.
    auto named = [&](const QString& set, const QString& table, const QString& key) -> std::optional<reports::Chosen> {
        if (!sets.contains(set))
            return std::nullopt;
        const int id = wholeNumber(sets, set, 0, 999999999);
        const std::optional<QString> name = nameOf(db, table, key, id);
        if (!name)
            throw CriterionError(QStringLiteral("there is no %1 %2.").arg(set).arg(id));
        return reports::Chosen{id, *name};
    };
    if (auto customer = named(QStringLiteral("customer"), QStringLiteral("Customer"), QStringLiteral("CID")))
        c.party = customer;
    // Customer and supplier share one field; when both are given, the supplier wins because it is
    // assigned second.
    if (auto supplier = named(QStringLiteral("supplier"), QStringLiteral("Supplier"), QStringLiteral("SID")))
        c.party = supplier;
    if (auto company = choice(db, sets, QStringLiteral("company"), QStringLiteral("Company"), QStringLiteral("ID")))
        c.company = reports::Chosen{company->id, company->text};
    // A missing end takes the widest value: "invoice-from=500" alone gives 500 to 999999999, and
    // "invoice-to=20" alone gives 0 to 20.
    if (sets.contains(QStringLiteral("invoice-from")) || sets.contains(QStringLiteral("invoice-to"))) {
        const qint64 low = sets.contains(QStringLiteral("invoice-from")) ? wholeNumber(sets, QStringLiteral("invoice-from"), 0, 999999999) : 0;
        const qint64 high = sets.contains(QStringLiteral("invoice-to")) ? wholeNumber(sets, QStringLiteral("invoice-to"), 0, 999999999) : 999999999;
        c.invoices = std::make_pair(low, high);
    }
    if (sets.contains(QStringLiteral("month-from")) || sets.contains(QStringLiteral("month-to"))) {
        auto month = [&](const QString& set) {
            const int sno = wholeNumber(sets, set, 0, 999999999);
            // An invalid QVariant means MonthCrt has no row with that serial.
            const QVariant text = db.value(QStringLiteral("SELECT Mont FROM MonthCrt WHERE SNO = ?"), {sno});
            if (!text.isValid())
                throw CriterionError(QStringLiteral("there is no month %1.").arg(sno));
            return reports::Chosen{sno, text.toString()};
        };
        // One end alone stands for both ends: "month-to=12" alone gives the pair (12, 12), and
        // each end is looked up.
        const QString first = sets.contains(QStringLiteral("month-from")) ? QStringLiteral("month-from") : QStringLiteral("month-to");
        const QString last = sets.contains(QStringLiteral("month-to")) ? QStringLiteral("month-to") : QStringLiteral("month-from");
        c.months = std::make_pair(month(first), month(last));
    }
    // Assigned even when absent, so the employee is left as an empty optional unless "employee" is
    // given.
    c.employee = named(QStringLiteral("employee"), QStringLiteral("Emp"), QStringLiteral("EID"));
    return c;
}

// The query-tab criteria plus a required salesman or representative, looked up by id in Salesman
// (SMID) or SRep (SRID); the other criteria stay optional.
ReportRun personDetail(const data::Database& db, const QMap<QString, QString>& sets, bool representative) {
    reports::QryDesCriteria c = centreCriteria(db, sets);
    const QString set = representative ? QStringLiteral("rep") : QStringLiteral("salesman");
    if (!sets.contains(set))
        throw CriterionError(QStringLiteral("name the %1: --set %2=ID.")
                                 .arg(representative ? QStringLiteral("representative") : QStringLiteral("salesman"), set));
    const int id = wholeNumber(sets, set, 0, 999999999);
    const std::optional<QString> name = nameOf(db, representative ? QStringLiteral("SRep") : QStringLiteral("Salesman"),
                                               representative ? QStringLiteral("SRID") : QStringLiteral("SMID"), id);
    if (!name)
        throw CriterionError(QStringLiteral("there is no %1 %2.").arg(set).arg(id));
    c.person = reports::Chosen{id, *name};
    // Passes 8 for a representative and 5 for a salesman.
    return fromPrepared(reports::PersonSaleDetailReport(representative ? 8 : 5, c, QDate::currentDate()));
}

// The invoice range of the posting and PRS reports: both numbers, by default today's.
std::pair<qint64, qint64> postingRange(const data::Database& db, const QMap<QString, QString>& sets) {
    // Starts from today's range as InvoiceRangeOf gives it; each end that is given replaces only
    // its own side, so "invoice-to=120" alone keeps today's low number.
    auto [low, high] = reports::InvoiceRangeOf(db, QDate::currentDate());
    if (sets.contains(QStringLiteral("invoice-from")))
        low = wholeNumber(sets, QStringLiteral("invoice-from"), 0, 999999999);
    if (sets.contains(QStringLiteral("invoice-to")))
        high = wholeNumber(sets, QStringLiteral("invoice-to"), 0, 999999999);
    return {low, high};
}

reports::EmployeeChoice employeeChoice(const QMap<QString, QString>& sets) {
    // A missing status means "active"; matching is exact and case-sensitive, so "Active" is
    // refused.
    const QString status = sets.value(QStringLiteral("status"), QStringLiteral("active"));
    if (status == QLatin1String("active"))
        return reports::EmployeeChoice::Active;
    if (status == QLatin1String("inactive"))
        return reports::EmployeeChoice::Inactive;
    if (status == QLatin1String("all"))
        return reports::EmployeeChoice::All;
    throw CriterionError(QStringLiteral("--set status takes active, inactive or all, not \"%1\".").arg(status));
}

} // namespace

// The report centre's tabs: account statements, stock ledger, query tabs, posting, employees.
Definitions CentreReports() {
    // Each entry is a name, a summary, the --set names the command accepts for it, and the
    // function that prepares it. runReport refuses any --set whose name is not in the entry's
    // list, before that function runs.
    return {
        {QStringLiteral("customer-account"), QStringLiteral("A customer's account statement with opening and closing balances (AccDetail)"),
         {QStringLiteral("customer"), QStringLiteral("from"), QStringLiteral("to")},
         [](const data::Database& db, const QMap<QString, QString>& sets) { return accountStatement(db, sets, reports::Party::Customer); }},
        {QStringLiteral("supplier-account"), QStringLiteral("A supplier's account statement with opening and closing balances (PartyDetail)"),
         {QStringLiteral("supplier"), QStringLiteral("from"), QStringLiteral("to")},
         [](const data::Database& db, const QMap<QString, QString>& sets) { return accountStatement(db, sets, reports::Party::Supplier); }},
        {QStringLiteral("stock-ledger"), QStringLiteral("An item's stock ledger: opening stock, every movement, running balance (rptStockPosition)"),
         {QStringLiteral("item"), QStringLiteral("from"), QStringLiteral("to")},
         stockLedger},
        {QStringLiteral("invoice-detail"), QStringLiteral("Invoice lines of a period and customer (rptInvDet)"),
         {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("customer")},
         [](const data::Database& db, const QMap<QString, QString>& sets) {
             // Invoice-detail, purchase-detail and salary-sheet-months share centreCriteria, so
             // each ticks only the criteria that were given.
             return fromPrepared(reports::InvoiceDetailReport(centreCriteria(db, sets), QDate::currentDate()));
         }},
        {QStringLiteral("purchase-detail"), QStringLiteral("Purchase lines of a period and supplier (rptPurchDet)"),
         {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("supplier")},
         [](const data::Database& db, const QMap<QString, QString>& sets) {
             return fromPrepared(reports::PurchaseDetailReport(centreCriteria(db, sets), QDate::currentDate()));
         }},
        {QStringLiteral("salesman-detail"), QStringLiteral("A salesman's sale and return lines (rptsalemanSale2)"),
         {QStringLiteral("salesman"), QStringLiteral("company"), QStringLiteral("from"), QStringLiteral("to"),
          QStringLiteral("invoice-from"), QStringLiteral("invoice-to")},
         [](const data::Database& db, const QMap<QString, QString>& sets) { return personDetail(db, sets, false); }},
        {QStringLiteral("rep-detail"), QStringLiteral("A sale representative's sale and return lines (rptsalemanSale2)"),
         {QStringLiteral("rep"), QStringLiteral("company"), QStringLiteral("from"), QStringLiteral("to"),
          QStringLiteral("invoice-from"), QStringLiteral("invoice-to")},
         [](const data::Database& db, const QMap<QString, QString>& sets) { return personDetail(db, sets, true); }},
        {QStringLiteral("salary-sheet-months"), QStringLiteral("The report centre's salary sheet of a range of months (rptSalary)"),
         {QStringLiteral("month-from"), QStringLiteral("month-to"), QStringLiteral("employee")},
         [](const data::Database& db, const QMap<QString, QString>& sets) {
             return fromPrepared(reports::SalarySheetReport(centreCriteria(db, sets), QDate::currentDate()));
         }},
        {QStringLiteral("posting"), QStringLiteral("Posting of invoices and returns: each line with its returns and stock (postingReturn)"),
         {QStringLiteral("invoice-from"), QStringLiteral("invoice-to")},
         [](const data::Database& db, const QMap<QString, QString>& sets) {
             // The posting and PRS reports share postingRange, so their invoice range defaults to
             // today's invoices.
             const auto [low, high] = postingRange(db, sets);
             return fromPrepared(reports::PostingReport(low, high, QDate::currentDate()));
         }},
        {QStringLiteral("prs"), QStringLiteral("PRS: a day's invoices with previous balance, total, received and balances (PRS)"),
         {QStringLiteral("invoice-from"), QStringLiteral("invoice-to"), QStringLiteral("date")},
         [](const data::Database& db, const QMap<QString, QString>& sets) {
             const auto [low, high] = postingRange(db, sets);
             // "date" defaults to today on its own, independent of how the invoice range was
             // chosen.
             const QDate day = sets.contains(QStringLiteral("date")) ? isoDate(sets, QStringLiteral("date")) : QDate::currentDate();
             return fromPrepared(reports::PrsReport(db, low, high, day, QDate::currentDate()));
         }},
        {QStringLiteral("employees"), QStringLiteral("Employee list (rptEmp)"),
         {QStringLiteral("status")},
         [](const data::Database&, const QMap<QString, QString>& sets) {
             // Only the status is read; the database argument is not used.
             return fromPrepared(reports::EmployeeListReport(employeeChoice(sets), QDate::currentDate()));
         }},
        {QStringLiteral("employee-salary"), QStringLiteral("An employee's monthly salary details (rptEmpSal)"),
         {QStringLiteral("employee")},
         [](const data::Database& db, const QMap<QString, QString>& sets) {
             if (!sets.contains(QStringLiteral("employee")))
                 throw CriterionError(QStringLiteral("name the employee: --set employee=ID."));
             const int eid = wholeNumber(sets, QStringLiteral("employee"), 0, 999999999);
             // An id with no employee heading is refused here, before the salary report is built.
             const std::optional<reports::EmployeeHeading> e = reports::EmployeeHeadingOf(db, eid);
             if (!e)
                 throw CriterionError(QStringLiteral("there is no employee %1.").arg(eid));
             return fromPrepared(reports::EmployeeSalaryReport(db, *e, QDate::currentDate()));
         }},
    };
}

} // namespace quilla::cli::report_parts
