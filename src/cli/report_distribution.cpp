/*
 * Builds the distribution reports: each definition pairs a report name, a summary and the --set
 * names it takes with a prepare function that turns those values into a ReportRun. Small readers
 * turn --set values into the distribution module's criteria, check that every named id exists, and
 * throw CriterionError for input that is unreadable or names nothing. They throw NothingToReport
 * when sound criteria find nothing. Several reports first write work rows under the command's
 * workstation, then prepare a report that reads those rows back. The stock summary of a past day
 * is built here as one SQL statement from the stock and its movements.
 */
#include "cli/report_command_parts.h"
#include "cli/command_line.h"

#include "data/lookups.h"
#include "data/stock_quantity.h"
#include "distribution/area_sale.h"
#include "distribution/claims.h"
#include "distribution/general_reports.h"
#include "distribution/month_wise.h"
#include "distribution/person_sale.h"
#include "distribution/sale_summaries.h"
#include "distribution/stock_statements.h"
#include "distribution/stock_summary.h"
#include "platform/formatting.h"
#include "platform/system_services.h"

namespace quilla::cli::report_parts {

namespace {

// Invoice numbers as the documents keep them (a whole number of the server's integer): a
// business of a million invoices and more names every one of them.
constexpr int kHighestInvoice = 2147483647;

// The criteria of the "Stock and Sale Report" tab from --set values.
distribution::AreaSaleCriteria areaSaleCriteria(const data::Database& db, const QMap<QString, QString>& sets) {
    distribution::AreaSaleCriteria c;
    std::tie(c.from, c.to) = period(sets);
    // A company is optional, but when given it must be an id from 0 to 99999 that the Company
    // table holds. Its heading text puts six spaces between the id and the name.
    if (sets.contains(QStringLiteral("company"))) {
        c.company = wholeNumber(sets, QStringLiteral("company"), 0, 99999);
        const std::optional<QString> name = nameOf(db, QStringLiteral("Company"), QStringLiteral("ID"), *c.company);
        if (!name)
            throw CriterionError(QStringLiteral("there is no company %1.").arg(*c.company));
        c.companyText = QStringLiteral("%1      %2").arg(*c.company).arg(*name);
    }
    if (sets.contains(QStringLiteral("group-from")) || sets.contains(QStringLiteral("group-to"))) {
        c.groupFrom = sets.value(QStringLiteral("group-from"));
        c.groupTo = sets.contains(QStringLiteral("group-to")) ? sets.value(QStringLiteral("group-to")) : QStringLiteral("\uffff");
    }
    // Lower-cased first, so "TP" and "tp" both choose trade price. The default is tp, and the
    // error quotes the lower-cased value.
    const QString basis = sets.value(QStringLiteral("basis"), QStringLiteral("tp")).toLower();
    if (basis == QLatin1String("tp"))
        c.basis = distribution::ValueBasis::TradePrice;
    else if (basis == QLatin1String("stp"))
        c.basis = distribution::ValueBasis::SalePrice;
    else if (basis == QLatin1String("cost"))
        c.basis = distribution::ValueBasis::CostPrice;
    else
        throw CriterionError(QStringLiteral("--set basis takes tp, stp or cost, not \"%1\".").arg(basis));
    // The open-area flag is off unless --set open-area=1 is given.
    c.openArea = flag(sets, QStringLiteral("open-area"), false);
    return c;
}

// The criteria of a stock statement, checked, with every item's stock recounted (one
// statement) as the statements read it.
distribution::AreaSaleCriteria statementCriteria(const data::Database& db, const QMap<QString, QString>& sets) {
    // The criteria are checked before the recount, so a command with rejected criteria reaches
    // neither the recount nor the report.
    const distribution::AreaSaleCriteria c = areaSaleCriteria(db, sets);
    const QString why = distribution::StatementCriteriaError(c);
    if (!why.isEmpty())
        throw CriterionError(why);
    // An empty code is passed here. The existing comment says every item is recounted; the recount
    // runs only after the checks above have passed.
    data::UpdateQty(db, QString());
    return c;
}

// "&Show List" of the stock and sale statements: a list, written as a workbook.
ReportRun stockMovement(const data::Database& db, const QMap<QString, QString>& sets) {
    const distribution::AreaSaleCriteria c = statementCriteria(db, sets);
    const platform::report::Statement st = distribution::StockMovementStatement(c);
    // A null report with heading false gives no layout: only the statement's rows are produced.
    // The text and drawn members stay empty.
    return ReportRun{nullptr, st.sql, st.values, false, {}, {}};
}

// The unit-wise reports: "&Unit Wise Sale Report" (values at trade price; the basis
// only names the price column) and the one with bonus (valued at the basis's price).
ReportRun unitWiseReport(const data::Database& db, const QMap<QString, QString>& sets, bool withBonus) {
    // Both variants go through statementCriteria, so they share its checks and the stock recount.
    return fromPrepared(distribution::UnitWiseReport(statementCriteria(db, sets), withBonus));
}

// "Group Sale" over the main connection.
ReportRun groupSale(const data::Database& db, const QMap<QString, QString>& sets) {
    // Unlike the unit-wise reports, group sale reads the tab's criteria without
    // StatementCriteriaError's check or the stock recount, and passes the connection's SQL dialect
    // to the report.
    return fromPrepared(distribution::GroupSaleReport(db.dialect(), areaSaleCriteria(db, sets)));
}

// Generates the area sale under this workstation and prints one of its lists. The list defaults to
// 1; the reader accepts 1 to 6, and the generation may have fewer lists, which is checked below.
ReportRun areaWise(const data::Database& db, const QMap<QString, QString>& sets) {
    const distribution::AreaSaleCriteria c = areaSaleCriteria(db, sets);
    const int list = sets.contains(QStringLiteral("list")) ? wholeNumber(sets, QStringLiteral("list"), 1, 6) : 1;
    const QString workstation = CommandWorkstation();
    distribution::AreaSaleGeneration g;
    ReportRun run;
    // The generation and its list's totals in one transaction: cut off between them, the
    // work rows would hold a generation whose list was never totalled.
    db.transaction([&] {
        g = distribution::GenerateAreaSale(db, workstation, c);
        // Thrown inside the transaction, so the error leaves db.transaction instead of producing a
        // report with no sums.
        if (g.sums == 0)
            throw NothingToReport(QStringLiteral("No Sale Record found. Please Change the criteria"));
        // The number of lists is known only after generation. For example, with 2 lists, --set
        // list=3 is rejected with both numbers in the message.
        if (list > g.lists())
            throw CriterionError(QStringLiteral("there are %1 lists of areas; list %2 does not exist.").arg(g.lists()).arg(list));
        run = fromPrepared(distribution::AreaSaleListReport(db, workstation, list, c.basis));
    });
    // Areas the generation left out become notes told on standard error; the report is still
    // produced.
    if (!g.areasLeftOut.isEmpty())
        run.notes << distribution::AreasLeftOutText(g);
    return run;
}

// --set NAME=1,2,3: whole numbers, in the order given.
QList<int> numberList(const QMap<QString, QString>& sets, const QString& name) {
    // Empty parts are skipped and each part is trimmed. So "1, 2,,3," gives 1, 2, 3; an empty
    // value gives an empty list; duplicates are kept. The error quotes the whole value, not just
    // the bad part.
    QList<int> out;
    for (const QString& part : sets.value(name).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok)
            throw CriterionError(QStringLiteral("--set %1 takes whole numbers separated by commas, not \"%2\".")
                                     .arg(name, sets.value(name)));
        out << n;
    }
    return out;
}

// The areas as the window's lists show them ("ID   NAME"), every area when none is named.
void chooseAreas(const data::Database& db, const QMap<QString, QString>& sets, QList<int>& ids, QStringList& items) {
    // Every area is read in AID order so that each named id can be checked against it.
    QMap<int, QString> names;
    QSqlQuery q = db.run(QStringLiteral("SELECT AID, Name FROM Area ORDER BY AID"));
    while (q.next())
        names.insert(q.value(0).toInt(), q.value(1).toString());
    // Without --set areas, the ids are every area in ascending AID order, because QMap keys are
    // sorted.
    ids = sets.contains(QStringLiteral("areas")) ? numberList(sets, QStringLiteral("areas")) : names.keys();
    for (int id : ids) {
        if (!names.contains(id))
            throw CriterionError(QStringLiteral("there is no area %1.").arg(id));
        // Each entry is the id, three spaces, then the upper-cased name; for example, area 7
        // "north" gives "7   NORTH".
        items << QStringLiteral("%1   %2").arg(id).arg(names.value(id).toUpper());
    }
    // Reached when --set areas is given with no numbers, or when the Area table is empty.
    if (ids.isEmpty())
        throw CriterionError(QStringLiteral("No Area is selected"));
}

// The "Area Wise Debiter List" tab's criteria; the invoice range defaults to every invoice.
distribution::DebtorCriteria debtorCriteria(const data::Database& db, const QMap<QString, QString>& sets) {
    distribution::DebtorCriteria c;
    // COALESCE makes both bounds 0 when there is no invoice at all. q.next() must run first to put
    // the query on its single row.
    QSqlQuery q = db.run(QStringLiteral("SELECT COALESCE(MIN(InvNo), 0), COALESCE(MAX(InvNo), 0) FROM InvM"));
    q.next();
    // A given bound replaces only its own end. For example, with invoices 1 to 500 in the table,
    // --set invoice-from=200 gives 200 to 500.
    c.invoiceFrom = sets.contains(QStringLiteral("invoice-from")) ? wholeNumber(sets, QStringLiteral("invoice-from"), 0, kHighestInvoice)
                                                              : q.value(0).toInt();
    c.invoiceTo = sets.contains(QStringLiteral("invoice-to")) ? wholeNumber(sets, QStringLiteral("invoice-to"), 0, kHighestInvoice)
                                                          : q.value(1).toInt();
    // The area ids and their heading texts are written straight into the criteria.
    chooseAreas(db, sets, c.areas, c.areaItems);
    return c;
}

// Serves both the recovery slip and the general recovery report, which share the debtor criteria.
// Only the slip is first checked for any recovery invoice in range; the general report is produced
// even when there is none.
ReportRun recoveryReport(const data::Database& db, const QMap<QString, QString>& sets, bool general) {
    const distribution::DebtorCriteria c = debtorCriteria(db, sets);
    if (!general && !distribution::AnyRecoveryInvoice(db, c))
        throw NothingToReport(QStringLiteral("No record Found"));
    const QString ws = CommandWorkstation();
    // The summary rows are written under this workstation before the report is prepared, because
    // both report statements are given the same workstation.
    distribution::WriteRecoverySummary(db, ws, c, general);
    ReportRun run = fromPrepared(general ? distribution::RecoveryGeneralReport(ws, c)
                                         : distribution::RecoverySlipReport(ws, c, QDate::currentDate()));
    // The invoices are read only for the text form, which prints them.
    run.text = [&db, c](const distribution::TextFormHeading& h) {
        return distribution::RecoverySlipText(h, c, distribution::RecoveryInvoices(db, c));
    };
    return run;
}

ReportRun debtorList(const data::Database& db, const QMap<QString, QString>& sets) {
    const distribution::DebtorCriteria c = debtorCriteria(db, sets);
    // The debtors are read once. They are written as work rows for the layout and copied into the
    // text callback, so --text prints the same list without reading it again.
    const QList<distribution::Debtor> debtors = distribution::Debtors(db, c);
    if (debtors.isEmpty())
        throw NothingToReport(QStringLiteral("No Record Found"));
    const QString ws = CommandWorkstation();
    distribution::WriteDebtorList(db, ws, debtors);
    ReportRun run = fromPrepared(distribution::DebtorListReport(ws, c));
    run.text = [c, debtors](const distribution::TextFormHeading& h) { return distribution::DebtorListText(h, c, debtors); };
    return run;
}

// --set kind: "sale" or "sale-return" (the default).
bool withReturns(const QMap<QString, QString>& sets) {
    // The match is exact and case-sensitive, unlike basis. Without --set kind, returns are
    // included.
    const QString kind = sets.value(QStringLiteral("kind"), QStringLiteral("sale-return"));
    if (kind != QLatin1String("sale") && kind != QLatin1String("sale-return"))
        throw CriterionError(QStringLiteral("--set kind takes sale or sale-return, not \"%1\".").arg(kind));
    return kind == QLatin1String("sale-return");
}

// A person that must exist: its id and its list text ("ID      NAME").
std::pair<int, QString> person(const data::Database& db, const QMap<QString, QString>& sets, const QString& name,
                               const QString& table, const QString& key, const QString& missing) {
    // The --set value is required. The message names a representative when the table is SRep and a
    // salesman otherwise.
    if (!sets.contains(name))
        throw CriterionError(QStringLiteral("--set %1 names the %2 (its id).").arg(name, table == QLatin1String("SRep") ? QStringLiteral("representative") : QStringLiteral("salesman")));
    const int id = wholeNumber(sets, name, 0, 99999);
    const std::optional<QString> found = nameOf(db, table, key, id);
    if (!found)
        throw CriterionError(missing);
    // Returns the id and its heading text: the id, six spaces, then the name as stored.
    return {id, QStringLiteral("%1      %2").arg(id).arg(*found)};
}

// Builds one salesman's or one representative's sale report: the person is required, while areas
// and the tab's period and company are optional.
ReportRun personSale(const data::Database& db, const QMap<QString, QString>& sets, distribution::Person who) {
    const bool rep = who == distribution::Person::Representative;
    // Reading the tab's criteria also runs its other checks, so a bad company or basis given here
    // is rejected too.
    const distribution::AreaSaleCriteria tab = areaSaleCriteria(db, sets); // period and company
    distribution::PersonSaleCriteria c;
    c.person = who;
    std::tie(c.id, c.personText) =
        rep ? person(db, sets, QStringLiteral("rep"), QStringLiteral("SRep"), QStringLiteral("SRID"),
                     QStringLiteral("The selected Sales Rep does not exists"))
            : person(db, sets, QStringLiteral("salesman"), QStringLiteral("Salesman"), QStringLiteral("SMID"),
                     QStringLiteral("The selected Salesman does not exists"));
    c.from = tab.from;
    c.to = tab.to;
    c.company = tab.company;
    c.companyText = tab.companyText;
    // Without --set areas, the criteria's areas keep their default; with it, the ids are checked
    // exactly as the debtor reports check them.
    if (sets.contains(QStringLiteral("areas"))) {
        QList<int> ids;
        chooseAreas(db, sets, ids, c.areaItems);
        c.areas = ids;
    }
    c.withReturns = withReturns(sets);
    return fromPrepared(distribution::PersonSaleReport(c));
}

ReportRun cashReceived(const data::Database& db, const QMap<QString, QString>& sets) {
    distribution::CashReceivedCriteria c;
    // The salesman is required and must exist; the period defaults to the month so far.
    std::tie(c.salesman, c.salesmanText) = person(db, sets, QStringLiteral("salesman"), QStringLiteral("Salesman"),
                                                  QStringLiteral("SMID"), QStringLiteral("The selected Salesman does not exists"));
    std::tie(c.from, c.to) = monthToDate(sets);
    // --set recovery, when given, must be 0 or 1; only 1 adds the invoices, and leaving it out is
    // the same as 0.
    c.withInvoices = sets.contains(QStringLiteral("recovery")) && wholeNumber(sets, QStringLiteral("recovery"), 0, 1) == 1;
    return fromPrepared(distribution::CashReceivedReport(c));
}

ReportRun claimReport(const data::Database& db, const QMap<QString, QString>& sets, distribution::ClaimKind kind) {
    const distribution::AreaSaleCriteria tab = areaSaleCriteria(db, sets); // period and company
    distribution::ClaimCriteria c;
    c.kind = kind;
    c.from = tab.from;
    c.to = tab.to;
    c.company = tab.company;
    c.companyText = tab.companyText;
    if (sets.contains(QStringLiteral("limit"))) {
        bool ok = false;
        // A decimal percentage such as 2.5 is accepted; text that is not a number, or any negative
        // value, is rejected with the value quoted.
        c.limit = sets.value(QStringLiteral("limit")).toDouble(&ok);
        if (!ok || c.limit < 0)
            throw CriterionError(QStringLiteral("--set limit takes a percentage such as 3 or 2.5, not \"%1\".")
                                     .arg(sets.value(QStringLiteral("limit"))));
    }
    c.withReturns = withReturns(sets);
    return fromPrepared(distribution::ClaimReport(c));
}

ReportRun companyWise(const data::Database& db, const QMap<QString, QString>& sets) {
    // Both dates default to the month so far.
    const auto [from, to] = monthToDate(sets);
    const QString ws = CommandWorkstation();
    // The company rows are written under this workstation. The returned summary goes to the report
    // along with the same workstation and dates.
    const distribution::CompanyWiseSummary sum = distribution::WriteCompanyWise(db, ws, from, to);
    return fromPrepared(distribution::CompanyWiseReport(ws, from, to, sum));
}

ReportRun summaryReport(const data::Database& db, const QMap<QString, QString>& sets, distribution::SummaryKind kind) {
    distribution::SummaryCriteria c;
    // Matched exactly and case-sensitively. "sale", the default, leaves the documents at the
    // criteria's own default.
    const QString docs = sets.value(QStringLiteral("docs"), QStringLiteral("sale"));
    if (docs == QLatin1String("all"))
        c.documents = distribution::SummaryDocuments::All;
    else if (docs == QLatin1String("return"))
        c.documents = distribution::SummaryDocuments::Return;
    else if (docs != QLatin1String("sale"))
        throw CriterionError(QStringLiteral("--set docs takes all, sale or return, not \"%1\".").arg(docs));
    // The same defaults as debtorCriteria: each missing invoice bound becomes the table's lowest
    // or highest number, or 0 when there are no invoices.
    QSqlQuery q = db.run(QStringLiteral("SELECT COALESCE(MIN(InvNo), 0), COALESCE(MAX(InvNo), 0) FROM InvM"));
    q.next();
    c.invoiceFrom = sets.contains(QStringLiteral("invoice-from")) ? wholeNumber(sets, QStringLiteral("invoice-from"), 0, kHighestInvoice)
                                                              : q.value(0).toInt();
    c.invoiceTo = sets.contains(QStringLiteral("invoice-to")) ? wholeNumber(sets, QStringLiteral("invoice-to"), 0, kHighestInvoice)
                                                          : q.value(1).toInt();
    // An optional single area, checked like the company in areaSaleCriteria, with its heading text
    // in the same six-space form.
    if (sets.contains(QStringLiteral("area"))) {
        c.area = wholeNumber(sets, QStringLiteral("area"), 0, 99999);
        const std::optional<QString> name = nameOf(db, QStringLiteral("Area"), QStringLiteral("AID"), *c.area);
        if (!name)
            throw CriterionError(QStringLiteral("there is no area %1.").arg(*c.area));
        c.areaText = QStringLiteral("%1      %2").arg(*c.area).arg(*name);
    }
    if (sets.contains(QStringLiteral("salesman")))
        std::tie(c.salesman, c.salesmanText) = person(db, sets, QStringLiteral("salesman"), QStringLiteral("Salesman"),
                                                      QStringLiteral("SMID"), QStringLiteral("The selected Salesman does not exists"));
    // The period is read last, through the tab's reader, so a bad area or salesman is reported
    // before a bad date. This local named period hides the period() helper for the rest of the
    // function.
    const distribution::AreaSaleCriteria period = areaSaleCriteria(db, sets);
    c.from = period.from;
    c.to = period.to;
    return fromPrepared(distribution::SummaryReport(kind, c));
}

distribution::SaleKind saleKind(const QMap<QString, QString>& sets) {
    // Lower-cased, so "Sale" works; the default "all" takes both sales and returns.
    const QString kind = sets.value(QStringLiteral("kind"), QStringLiteral("all")).toLower();
    if (kind == QLatin1String("sale"))
        return distribution::SaleKind::Sale;
    if (kind == QLatin1String("return"))
        return distribution::SaleKind::Return;
    if (kind != QLatin1String("all"))
        throw CriterionError(QStringLiteral("--set kind takes sale, return or all, not \"%1\".").arg(kind));
    return distribution::SaleKind::All;
}

std::pair<std::optional<qint64>, std::optional<qint64>> invoiceRange(const data::Database& db,
                                                                     const QMap<QString, QString>& sets) {
    // The bounds come from invoice-from and invoice-to. Per numberRange's contract, a missing from
    // starts at 1 and a missing to is the result of MAX(InvNo). This differs from debtorCriteria,
    // which defaults from the table's lowest number.
    return numberRange(db, sets, QStringLiteral("invoice"), QStringLiteral("SELECT MAX(InvNo) FROM InvM"));
}

// The criteria of the sale report window's first tab.
ReportRun saleReport(const data::Database& db, const QMap<QString, QString>& sets) {
    distribution::SaleCriteria c;
    c.kind = saleKind(sets);
    std::tie(c.from, c.to) = period(sets);
    std::tie(c.invoiceFrom, c.invoiceTo) = invoiceRange(db, sets);
    // Each of these criteria is optional; a named id is looked up in its table with its key
    // column.
    c.area = choice(db, sets, QStringLiteral("area"), QStringLiteral("Area"), QStringLiteral("AID"));
    c.company = choice(db, sets, QStringLiteral("company"), QStringLiteral("Company"), QStringLiteral("ID"));
    c.customer = choice(db, sets, QStringLiteral("customer"), QStringLiteral("Customer"), QStringLiteral("CID"));
    c.salesman = choice(db, sets, QStringLiteral("salesman"), QStringLiteral("Salesman"), QStringLiteral("SMID"));
    c.representative = choice(db, sets, QStringLiteral("rep"), QStringLiteral("SRep"), QStringLiteral("SRID"));
    // An item code is taken only when itemOf finds one; the code and its name fill the criteria
    // together.
    if (const auto item = itemOf(db, sets))
        std::tie(c.item, c.itemName) = *item;
    // Profit is shown unless --set profit=0.
    c.withProfit = flag(sets, QStringLiteral("profit"), true);
    return fromPrepared(distribution::SaleReport(db, c, QDate::currentDate()));
}

ReportRun invoiceSummary(const data::Database& db, const QMap<QString, QString>& sets) {
    distribution::InvoiceSummaryCriteria c;
    c.kind = saleKind(sets);
    std::tie(c.from, c.to) = period(sets);
    std::tie(c.invoiceFrom, c.invoiceTo) = invoiceRange(db, sets);
    return fromPrepared(distribution::InvoiceSummaryReport(db, c));
}

ReportRun customerInvoices(const data::Database& db, const QMap<QString, QString>& sets) {
    const std::optional<platform::report::Choice> customer =
        choice(db, sets, QStringLiteral("customer"), QStringLiteral("Customer"), QStringLiteral("CID"));
    // The customer is the one criterion this report cannot do without.
    if (!customer)
        throw CriterionError(QStringLiteral("name the customer: --set customer=ID."));
    const auto [from, to] = period(sets);
    // Open ends become fixed dates: the earliest is 1900-01-01 and the latest is today. For
    // example, --set from=2024-03-01 alone runs to today.
    const QDate first = from.value_or(QDate(1900, 1, 1)), last = to.value_or(QDate::currentDate());
    const platform::report::Statement st = distribution::CustomerInvoicesStatement(customer->id, first, last);
    // Only the first row is read, to see that the customer has any invoice in the period; the
    // report then runs its own statement.
    if (!db.run(st.sql, st.values).next())
        throw NothingToReport(QStringLiteral("No Invoice Recoreded for the customer"));
    return fromPrepared(distribution::CustomerInvoicesReport(db, *customer, first, last));
}

// The "General" tab's reports: the type from "by" (or fixed), the frames' choices from
// their --set ids, each required and checked to exist.
ReportRun generalReport(const data::Database& db, const QMap<QString, QString>& sets,
                        const QMap<QString, distribution::GeneralReportType>& byChoice) {
    using distribution::GeneralFrame;
    distribution::GeneralCriteria c;
    // A table with one entry fixes the report type, and "by" is not read at all; the fixed reports
    // use an empty key.
    if (byChoice.size() == 1) {
        c.type = byChoice.first();
    } else {
        // The value must match a key exactly. The error lists the keys in sorted order; for the
        // ledger that is "area, customer, salesman".
        const QString by = sets.value(QStringLiteral("by"));
        if (!byChoice.contains(by))
            throw CriterionError(QStringLiteral("--set by takes %1, not \"%2\".")
                                     .arg(QStringList(byChoice.keys()).join(QStringLiteral(", ")), by));
        c.type = byChoice.value(by);
    }
    std::tie(c.from, c.to) = monthToDate(sets);
    // Each frame maps to its --set name, its table, its key column, and the member of c that
    // receives the choice.
    const QMap<GeneralFrame, std::tuple<QString, QString, QString, platform::report::Choice*>> frames{
        {GeneralFrame::Area, {QStringLiteral("area"), QStringLiteral("Area"), QStringLiteral("AID"), &c.area}},
        {GeneralFrame::Company, {QStringLiteral("company"), QStringLiteral("Company"), QStringLiteral("ID"), &c.company}},
        {GeneralFrame::Customer, {QStringLiteral("customer"), QStringLiteral("Customer"), QStringLiteral("CID"), &c.customer}},
        {GeneralFrame::Salesman, {QStringLiteral("salesman"), QStringLiteral("Salesman"), QStringLiteral("SMID"), &c.salesman}}};
    // Only the frames that the chosen type uses are read, and each of them is required. For
    // example, a customer ledger needs only --set customer.
    for (GeneralFrame frame : distribution::GeneralFrames(c.type)) {
        const auto& [name, table, key, into] = frames.value(frame);
        const std::optional<platform::report::Choice> chosen = choice(db, sets, name, table, key);
        if (!chosen)
            throw CriterionError(QStringLiteral("name the %1: --set %1=ID.").arg(name));
        *into = *chosen;
    }
    // Read for every type, not only daily sales. It is matched exactly and defaults to sale.
    const QString kind = sets.value(QStringLiteral("kind"), QStringLiteral("sale"));
    if (kind == QLatin1String("sale"))
        c.daily = distribution::DailyKind::Sale;
    else if (kind == QLatin1String("return"))
        c.daily = distribution::DailyKind::Return;
    else if (kind == QLatin1String("expenses"))
        c.daily = distribution::DailyKind::Expenses;
    else
        throw CriterionError(QStringLiteral("--set kind takes sale, return or expenses, not \"%1\".").arg(kind));
    return fromPrepared(distribution::GeneralReport(c, QDate::currentDate()));
}

// The stock summary of a day that has ended, from the documents alone: each item's
// quantity at the start of the day (the stock now less every movement from that day on),
// the day's movements (the window's own grouped statements, in its column order:
// purchases, purchase returns, sales, sale returns, transfers in, transfers out), the
// quantity those give, and the stock at the day's end. The window's shared StockSummary
// rows, today's, are not touched.
ReportRun pastStockSummary(const data::Database& db, const QDate& day, bool differenceOnly) {
    // Each movement statement must group by Code and yield Qty. The six must come in the order of
    // the columns and signs below.
    const QStringList kinds = distribution::DayMovementStatements();
    // Parallel arrays: each kind's column prefix, and the sign it adds to the day's opening.
    // Purchases, sale returns and transfers in add stock; the rest remove it.
    const char* columns[] = {"P", "PR", "S", "SR", "TR", "TRO"};
    const char signs[] = {'+', '-', '-', '+', '+', '-'};
    if (kinds.size() != 6)
        throw NothingToReport(QStringLiteral("the stock summary of a past day is not available in this build."));
    // The quantity at the start of the day is the stock now less all movement from that day on.
    // For example, 50 now with a net +20 since the day began gives 30.
    const QString start = QStringLiteral("(COALESCE(s.Qty,0) - COALESCE(a1.Qty,0))");
    QString select = QStringLiteral("s.Code AS \"Code\", s.Name AS \"Name\", %1 AS \"Qty\", s.Cost AS \"Cost\", "
                                    "s.Cost * %1 AS \"Net\"")
                         .arg(start);
    QString joins, fqty = start;
    // The %1 becomes the comparison with the day's placeholder, so one text gives both of the
    // net-movement subqueries.
    const QString moved = QStringLiteral("(SELECT Code, SUM(PQ - PRt - SQ + RQ + TRI - TRO) AS Qty FROM QStockTransaction "
                                         "WHERE dat %1 ? GROUP BY Code)");
    // a1 takes movements on or after the day: what separates the stock now from the day's start.
    joins += QStringLiteral(" LEFT JOIN %1 a1 ON a1.Code = s.Code").arg(moved.arg(QStringLiteral(">=")));
    // a2 takes movements strictly after the day, so the stock now less a2 is the stock at the
    // day's end. For example, 50 now with a net +5 afterwards gives 45.
    joins += QStringLiteral(" LEFT JOIN %1 a2 ON a2.Code = s.Code").arg(moved.arg(QStringLiteral(">")));
    for (int k = 0; k < 6; ++k) {
        const QString qty = QStringLiteral("COALESCE(k%1.Qty,0)").arg(k);
        // The column names of the shared table: "Sqty" is spelled so there.
        const QString name = k == 2 ? QStringLiteral("Sqty") : QLatin1String(columns[k]) + QStringLiteral("Qty");
        // Each kind adds a quantity column and its value at cost. A missing movement counts as 0
        // through COALESCE.
        select += QStringLiteral(", %1 AS \"%2\", %1 * COALESCE(s.Cost,0) AS \"%3Net\"")
                      .arg(qty, name, QLatin1String(columns[k]));
        joins += QStringLiteral(" LEFT JOIN (%1) k%2 ON k%2.Code = s.Code").arg(kinds[k]).arg(k);
        // Builds the computed closing quantity. For example, a start of 30 with P 10 and S 4,
        // nothing else, gives 30 + 10 - 4 = 36.
        fqty += QStringLiteral(" %1 ").arg(QLatin1Char(signs[k])) + qty;
    }
    // FQty is what the day's documents give; StkQty is the stock at the day's end from the stock
    // now. The two differ when movements are not all in the day's statements.
    select += QStringLiteral(", %1 AS \"FQty\", COALESCE(s.Qty,0) - COALESCE(a2.Qty,0) AS \"StkQty\"").arg(fqty);
    const QString rows = QStringLiteral("SELECT %1 FROM Stock s%2 WHERE s.Code IS NOT NULL").arg(select, joins);
    // Differences smaller than this bound count as equal, so only rows that really differ remain.
    const QString where =
        differenceOnly ? QStringLiteral(" WHERE ABS(COALESCE(\"FQty\",0) - COALESCE(\"StkQty\",0)) > 0.00001") : QString();
    // Eight copies of the day in the order the placeholders appear: a1, a2, then one per movement
    // statement. This assumes each movement statement has exactly one placeholder.
    const QVariantList values(8, day);
    ReportRun run;
    run.sql = QStringLiteral("SELECT * FROM (%1) d%2 ORDER BY \"Name\", \"Code\"").arg(rows, where);
    run.values = values;
    run.report = std::make_unique<PageReport>(QStringLiteral("rptStockSummary"));
    run.report->setCaption(QStringLiteral("LbKind"), differenceOnly ? QStringLiteral("Quantity Difference")
                                                                    : QStringLiteral("Over All Report"));
    // Totals over the same rows and filter, bound with the same values, so the sums match the
    // listed rows.
    QSqlQuery q = db.run(QStringLiteral("SELECT SUM(\"Net\"), SUM(\"PNet\"), SUM(\"PRNet\"), SUM(\"SNet\"), SUM(\"SRNet\"), "
                                        "SUM(\"TRNet\"), SUM(\"TRONet\"), SUM(\"Cost\" * \"StkQty\") FROM (%1) d%2")
                             .arg(rows, where),
                         values);
    q.next();
    const QStringList sums{QStringLiteral("Net"),  QStringLiteral("PNet"),  QStringLiteral("PRNet"), QStringLiteral("SNet"),
                           QStringLiteral("SRNet"), QStringLiteral("TRNet"), QStringLiteral("TRONet")};
    // Captions SumNet to SumTRONet take the first seven sums in order; the eighth, the day-end
    // value at cost, goes to LbPresent below.
    for (int i = 0; i < sums.size(); ++i)
        run.report->setCaption(QStringLiteral("Sum") + sums[i],
                               platform::FormatValue(q.value(i).toDouble(), QStringLiteral("#,##0")));
    run.report->setCaption(QStringLiteral("LbToday"), QStringLiteral("Date:  ") + day.toString(QStringLiteral("dd-MMM-yyyy")));
    // The stock as the day ended, where today's report shows the stock now.
    run.report->setCaption(QStringLiteral("LbPresent"),
                           QStringLiteral("Stock at the end of %1 : %2")
                               .arg(day.toString(QStringLiteral("dd-MM-yyyy")),
                                    platform::FormatValue(q.value(7).toDouble(), QStringLiteral("0.00"))));
    return run;
}

// As the window opens: today's snapshot when the day is new; then "Refresh Entries" when
// asked; then the report of every item or of the differences. "day" before today: that
// day's summary, from the documents.
ReportRun stockSummary(const data::Database& db, const QMap<QString, QString>& sets) {
    // Without --set day, or when it names today, the report follows the window's own path for
    // today.
    const QDate today = QDate::currentDate();
    if (sets.contains(QStringLiteral("day"))) {
        const QDate day = isoDate(sets, QStringLiteral("day"));
        if (day > today)
            throw CriterionError(QStringLiteral("--set day is a day that has not come yet: %1.").arg(day.toString(Qt::ISODate)));
        if (day < today) {
            // A past day is built only from the documents, so asking for a refresh of it is
            // rejected instead of being ignored.
            if (sets.contains(QStringLiteral("refresh")))
                throw CriterionError(QStringLiteral("--set refresh is for today's summary; a past day's is made from the documents."));
            return pastStockSummary(db, day, flag(sets, QStringLiteral("difference"), false));
        }
    }
    // Order matters: the day's snapshot is taken, general records are ensured, and the optional
    // refresh then runs before the report reads the summary rows.
    distribution::TakeDailySnapshot(db, today);
    distribution::EnsureGeneralRecords(db);
    if (flag(sets, QStringLiteral("refresh"), false))
        distribution::RefreshStockSummary(db, today);
    return fromPrepared(distribution::StockSummaryReport(db, flag(sets, QStringLiteral("difference"), false)));
}

// The criteria of the "Stock and Sale Report" tab the distribution reports share.
const QStringList kTabCriteria{QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("company"),
                               QStringLiteral("group-from"), QStringLiteral("group-to")};

// The --set names the three debtor reports take.
const QStringList kDebtorCriteria{QStringLiteral("areas"), QStringLiteral("invoice-from"), QStringLiteral("invoice-to")};
// The claim reports' names; discount-claim also takes limit.
const QStringList kClaimCriteria{QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("company"),
                                 QStringLiteral("kind")};
// The summary reports' names, all read by summaryReport.
const QStringList kSummaryCriteria{QStringLiteral("docs"), QStringLiteral("invoice-from"), QStringLiteral("invoice-to"),
                                   QStringLiteral("area"), QStringLiteral("salesman"), QStringLiteral("from"),
                                   QStringLiteral("to")};
// The person reports' names; each definition adds salesman or rep, the one it requires.
const QStringList kPersonCriteria{QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("company"),
                                  QStringLiteral("areas"), QStringLiteral("kind")};

} // namespace

// The distribution window's tabs, the sale report, the general reports and the stock summary.
Definitions DistributionReports() {
    // Each entry gives a name, a summary, the --set names it takes and its prepare function.
    return {
        {QStringLiteral("month-wise"), QStringLiteral("Month-wise sale summary (rptMonthRep)"), {},
         [](const data::Database& db, const QMap<QString, QString>&) {
             // The month-wise rows are written under this workstation. The report's statement then
             // binds the workstation as its only value.
             const QString workstation = CommandWorkstation();
             distribution::WriteMonthWiseSummary(db, workstation, distribution::MonthWiseRows(db));
             auto report = std::make_unique<PageReport>(QStringLiteral("rptMonthRep"));
             // The chart is set on the layout for the current date before the report is produced.
             distribution::SetMonthWiseChart(*report, db, QDate::currentDate());
             return ReportRun{std::move(report), distribution::MonthWiseReportStatement(), {workstation}, true, {}, {}};
         }},
        {QStringLiteral("area-wise"),
         QStringLiteral("Area-wise sale report: generates, then prints one list of ten areas (rptAreaSale)"),
         kTabCriteria + QStringList{QStringLiteral("basis"), QStringLiteral("open-area"), QStringLiteral("list")},
         areaWise},
        {QStringLiteral("stock-movement"),
         QStringLiteral("Stock movement list per item: opening, purchases, returns, sales, closing (--xlsx)"),
         kTabCriteria,
         stockMovement},
        {QStringLiteral("unit-wise"), QStringLiteral("Unit-wise sale statement per item (rptUnitWise)"),
         kTabCriteria + QStringList{QStringLiteral("basis")},
         [](const data::Database& db, const QMap<QString, QString>& sets) { return unitWiseReport(db, sets, false); }},
        {QStringLiteral("unit-wise-bonus"), QStringLiteral("Unit-wise sale statement with bonus (rptUnitWiseBonus)"),
         kTabCriteria + QStringList{QStringLiteral("basis")},
         [](const data::Database& db, const QMap<QString, QString>& sets) { return unitWiseReport(db, sets, true); }},
        {QStringLiteral("group-sale"), QStringLiteral("Group sale: each company group's net sale and closing stock (Groupsale)"),
         kTabCriteria,
         groupSale},
        {QStringLiteral("recovery-slip"), QStringLiteral("Recovery slip: open invoices of a number range by area (rptRecovery, --text)"),
         kDebtorCriteria,
         [](const data::Database& db, const QMap<QString, QString>& sets) { return recoveryReport(db, sets, false); }},
        {QStringLiteral("recovery-general"), QStringLiteral("General recovery report (rptAreaDebitGen, --text)"),
         kDebtorCriteria,
         [](const data::Database& db, const QMap<QString, QString>& sets) { return recoveryReport(db, sets, true); }},
        {QStringLiteral("debtor-list"), QStringLiteral("Debtors of the areas not invoiced in the range (rptAreaDebit, --text)"),
         kDebtorCriteria,
         debtorList},
        {QStringLiteral("salesman-sale"), QStringLiteral("One salesman's sale (and return) lines (rptSalemanSale)"),
         kPersonCriteria + QStringList{QStringLiteral("salesman")},
         [](const data::Database& db, const QMap<QString, QString>& sets) { return personSale(db, sets, distribution::Person::Salesman); }},
        {QStringLiteral("rep-sale"), QStringLiteral("One sales representative's sale (and return) lines (rptSaleRepSale)"),
         kPersonCriteria + QStringList{QStringLiteral("rep")},
         [](const data::Database& db, const QMap<QString, QString>& sets) { return personSale(db, sets, distribution::Person::Representative); }},
        {QStringLiteral("discount-claim"), QStringLiteral("Discount above the limit, claimed from the company (rptDiscClaim)"),
         kClaimCriteria + QStringList{QStringLiteral("limit")},
         [](const data::Database& db, const QMap<QString, QString>& sets) { return claimReport(db, sets, distribution::ClaimKind::Discount); }},
        {QStringLiteral("bonus-claim"), QStringLiteral("Bonus packs given, claimed from the company (rptBonClaim)"),
         kClaimCriteria,
         [](const data::Database& db, const QMap<QString, QString>& sets) { return claimReport(db, sets, distribution::ClaimKind::Bonus); }},
        {QStringLiteral("tp-claim"), QStringLiteral("Sales below the trade price, claimed from the company (rptTPS)"),
         kClaimCriteria,
         [](const data::Database& db, const QMap<QString, QString>& sets) { return claimReport(db, sets, distribution::ClaimKind::TradePrice); }},
        {QStringLiteral("company-wise"), QStringLiteral("Company-wise purchase and sale summary with the profit less expenses (cmpDet)"),
         {QStringLiteral("from"), QStringLiteral("to")},
         companyWise},
        {QStringLiteral("item-sale-summary"), QStringLiteral("Sale stock summary per item with its value (rptSaleStockSumm)"),
         kSummaryCriteria,
         [](const data::Database& db, const QMap<QString, QString>& sets) { return summaryReport(db, sets, distribution::SummaryKind::SaleStock); }},
        {QStringLiteral("sale-summary"), QStringLiteral("Quantity summary per item, bonus counted in (rptSaleSmry)"),
         kSummaryCriteria,
         [](const data::Database& db, const QMap<QString, QString>& sets) { return summaryReport(db, sets, distribution::SummaryKind::Quantity); }},
        {QStringLiteral("invoice-summary"), QStringLiteral("Invoice summary, one row per document (rptInvSummary)"),
         kSummaryCriteria,
         [](const data::Database& db, const QMap<QString, QString>& sets) { return summaryReport(db, sets, distribution::SummaryKind::Invoice); }},
        {QStringLiteral("sale-return-summary"), QStringLiteral("Item-wise sale and return summary (rptSaleReturnSumm)"),
         kSummaryCriteria,
         [](const data::Database& db, const QMap<QString, QString>& sets) { return summaryReport(db, sets, distribution::SummaryKind::ItemWise); }},
        {QStringLiteral("return-summary"), QStringLiteral("Return stock summary per item (rptReturnStockSumm)"),
         kSummaryCriteria,
         [](const data::Database& db, const QMap<QString, QString>& sets) { return summaryReport(db, sets, distribution::SummaryKind::Return); }},
        {QStringLiteral("return-invoice-summary"), QStringLiteral("Customer sale and return invoice summary (rptRetInvSummary)"),
         kSummaryCriteria,
         [](const data::Database& db, const QMap<QString, QString>& sets) { return summaryReport(db, sets, distribution::SummaryKind::CustomerInvoice); }},
        {QStringLiteral("cash-received"), QStringLiteral("Cash a salesman received (rptSMCash)"),
         {QStringLiteral("salesman"), QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("recovery")},
         cashReceived},
        {QStringLiteral("sale"), QStringLiteral("Sale report: sold and returned lines with profit or discount (rptSale)"),
         {QStringLiteral("kind"), QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("invoice-from"),
          QStringLiteral("invoice-to"), QStringLiteral("area"), QStringLiteral("company"), QStringLiteral("customer"),
          QStringLiteral("salesman"), QStringLiteral("rep"), QStringLiteral("item"), QStringLiteral("profit")},
         saleReport},
        {QStringLiteral("invoice-discount-summary"),
         QStringLiteral("Sale invoice summary: invoices and returns with discount and profit (rptInvDiscSummary)"),
         {QStringLiteral("kind"), QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("invoice-from"),
          QStringLiteral("invoice-to")},
         invoiceSummary},
        {QStringLiteral("customer-invoices"), QStringLiteral("A customer's invoices of a period (rptCustInvoices)"),
         {QStringLiteral("customer"), QStringLiteral("from"), QStringLiteral("to")},
         customerInvoices},
        {QStringLiteral("ledger"), QStringLiteral("Cash ledger of an area, a customer or a salesman (rptLedger)"),
         {QStringLiteral("by"), QStringLiteral("area"), QStringLiteral("customer"), QStringLiteral("salesman"),
          QStringLiteral("from"), QStringLiteral("to")},
         [](const data::Database& db, const QMap<QString, QString>& sets) {
             using T = distribution::GeneralReportType;
             // "by" chooses one of the three cash ledgers; only the chosen one's frames are
             // required.
             return generalReport(db, sets, {{QStringLiteral("area"), T::AreaCashLedger},
                                             {QStringLiteral("customer"), T::CustomerCashLedger},
                                             {QStringLiteral("salesman"), T::SalesmanCashLedger}});
         }},
        {QStringLiteral("sale-statement"),
         QStringLiteral("Items sold and returned by an area and company, a customer or a salesman (rptSaleStatement)"),
         {QStringLiteral("by"), QStringLiteral("area"), QStringLiteral("company"), QStringLiteral("customer"),
          QStringLiteral("salesman"), QStringLiteral("from"), QStringLiteral("to")},
         [](const data::Database& db, const QMap<QString, QString>& sets) {
             using T = distribution::GeneralReportType;
             // "area-company" needs both an area and a company, as the statement type's frames
             // require.
             return generalReport(db, sets, {{QStringLiteral("area-company"), T::AreaCompanyStatement},
                                             {QStringLiteral("customer"), T::CustomerStatement},
                                             {QStringLiteral("salesman"), T::SalesmanStatement}});
         }},
        {QStringLiteral("company-sale-statement"),
         QStringLiteral("A company's items: opening, purchases, sales, returns, transfers, stock (rptCompSaleState)"),
         {QStringLiteral("company"), QStringLiteral("from"), QStringLiteral("to")},
         [](const data::Database& db, const QMap<QString, QString>& sets) {
             // One entry with an empty key: the type is fixed, and the company is required by its
             // frames.
             return generalReport(db, sets, {{QString(), distribution::GeneralReportType::CompanyStatement}});
         }},
        {QStringLiteral("daily-sales"), QStringLiteral("The period's sales, returns or expenses day by day (rptDailySales)"),
         {QStringLiteral("kind"), QStringLiteral("from"), QStringLiteral("to")},
         [](const data::Database& db, const QMap<QString, QString>& sets) {
             // One entry with an empty key: the type is fixed, and kind chooses sales, returns or
             // expenses.
             return generalReport(db, sets, {{QString(), distribution::GeneralReportType::DailySales}});
         }},
        {QStringLiteral("stock-summary"),
         QStringLiteral("Today's stock summary: start of day, the day's movements, stock now (rptStockSummary)"),
         {QStringLiteral("refresh"), QStringLiteral("difference"), QStringLiteral("day")},
         stockSummary},
    };
}

} // namespace quilla::cli::report_parts
