#include "cli/command_line.h"

#include "accounts/balance_sheet.h"
#include "accounts/bank_statement.h"
#include "accounts/expenses.h"
#include "dashboard/dashboard_figures.h"
#include "dashboard/dashboard_print.h"
#include "accounts/salary.h"
#include "accounts/salary_sheet.h"
#include "data/lookups.h"
#include "distribution/area_sale.h"
#include "distribution/claims.h"
#include "distribution/distribution_reports.h"
#include "distribution/general_reports.h"
#include "distribution/person_sale.h"
#include "distribution/recovery.h"
#include "distribution/sale_summaries.h"
#include "distribution/month_wise.h"
#include "distribution/sale_report.h"
#include "distribution/stock_statements.h"
#include "distribution/stock_summary.h"
#include "reports/batch_expiry.h"
#include "reports/near_expiry.h"
#include "reports/purchase_report.h"
#include "data/stock_quantity.h"
#include "reports/account_statement.h"
#include "reports/centre_reports.h"
#include "reports/employee_reports.h"
#include "reports/posting_reports.h"
#include "reports/stock_ledger.h"
#include "platform/file_output.h"
#include "platform/formatting.h"
#include "platform/printers.h"
#include "platform/report/page_report.h"
#include "platform/report/report_output.h"
#include "platform/report/shop_heading.h"
#include "platform/spreadsheet/xlsx_sheet.h"
#include "platform/system_services.h"

#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QPrinter>
#include <QPrinterInfo>

namespace quilla::cli {

namespace {

using platform::report::PageReport;

// What a report needs to be produced: its layout, filled, and the statement it binds.
struct ReportRun {
    std::unique_ptr<PageReport> report;
    QString sql;
    QVariantList values;
    bool heading = true;
    QStringList notes; // told on standard error, the report is produced all the same
    // The dot-matrix form of the report, for --text: the bytes the printer's port gets.
    std::function<QByteArray(const distribution::TextFormHeading&)> text;
    // A report its own code draws instead of a layout: its PDF and its print under the
    // shop's heading, and its figures as rows for --xlsx.
    struct Drawn {
        std::function<bool(const QString& path, const QStringList& shop, QString* error)> pdf;
        std::function<bool(QPrinter& printer, const QStringList& shop, QString* error)> print;
        platform::report::ReportTable figures;
    };
    std::optional<Drawn> drawn = {};
};

// A report's criterion that cannot be read: the command says which and why.
class CriterionError : public std::runtime_error {
public:
    explicit CriterionError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

QDate isoDate(const QMap<QString, QString>& sets, const QString& name) {
    const QDate d = QDate::fromString(sets.value(name), Qt::ISODate);
    if (!d.isValid())
        throw CriterionError(QStringLiteral("--set %1 takes a date as YYYY-MM-DD, not \"%2\".").arg(name, sets.value(name)));
    return d;
}

int wholeNumber(const QMap<QString, QString>& sets, const QString& name, int low, int high) {
    bool ok = false;
    const int n = sets.value(name).toInt(&ok);
    if (!ok || n < low || n > high)
        throw CriterionError(QStringLiteral("--set %1 takes a number from %2 to %3, not \"%4\".")
                                 .arg(name)
                                 .arg(low)
                                 .arg(high)
                                 .arg(sets.value(name)));
    return n;
}

// The name of the row whose key is id, or nothing when there is no such row.
std::optional<QString> nameOf(const data::Database& db, const QString& table, const QString& key, int id) {
    QSqlQuery q = db.run(QStringLiteral("SELECT Name FROM %1 WHERE %2 = ?").arg(table, key), {id});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

// "from" and "to": both, or neither when neither is given (the whole period); one alone
// runs from the first day there is or to today.
std::pair<std::optional<QDate>, std::optional<QDate>> period(const QMap<QString, QString>& sets) {
    if (!sets.contains(QStringLiteral("from")) && !sets.contains(QStringLiteral("to")))
        return {};
    const QDate from = sets.contains(QStringLiteral("from")) ? isoDate(sets, QStringLiteral("from")) : QDate(1900, 1, 1);
    const QDate to = sets.contains(QStringLiteral("to")) ? isoDate(sets, QStringLiteral("to")) : QDate::currentDate();
    if (from > to)
        throw CriterionError(QStringLiteral("the period ends before it starts."));
    return {from, to};
}

// "from" and "to", by default the month so far, as the windows' date pickers open.
std::pair<QDate, QDate> monthToDate(const QMap<QString, QString>& sets) {
    const QDate today = QDate::currentDate();
    const QDate from = sets.contains(QStringLiteral("from")) ? isoDate(sets, QStringLiteral("from")) : QDate(today.year(), today.month(), 1);
    const QDate to = sets.contains(QStringLiteral("to")) ? isoDate(sets, QStringLiteral("to")) : today;
    if (from > to)
        throw CriterionError(QStringLiteral("the period ends before it starts."));
    return {from, to};
}

bool flag(const QMap<QString, QString>& sets, const QString& name, bool otherwise) {
    return sets.contains(name) ? wholeNumber(sets, name, 0, 1) == 1 : otherwise;
}

// The criteria of the "Stock and Sale Report" tab from --set values.
distribution::AreaSaleCriteria areaSaleCriteria(const data::Database& db, const QMap<QString, QString>& sets) {
    distribution::AreaSaleCriteria c;
    std::tie(c.from, c.to) = period(sets);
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
    const QString basis = sets.value(QStringLiteral("basis"), QStringLiteral("tp")).toLower();
    if (basis == QLatin1String("tp"))
        c.basis = distribution::ValueBasis::TradePrice;
    else if (basis == QLatin1String("stp"))
        c.basis = distribution::ValueBasis::SalePrice;
    else if (basis == QLatin1String("cost"))
        c.basis = distribution::ValueBasis::CostPrice;
    else
        throw CriterionError(QStringLiteral("--set basis takes tp, stp or cost, not \"%1\".").arg(basis));
    c.openArea = flag(sets, QStringLiteral("open-area"), false);
    return c;
}

// The criteria of a stock statement, checked, with every item's stock recounted (one
// statement) as the statements read it.
distribution::AreaSaleCriteria statementCriteria(const data::Database& db, const QMap<QString, QString>& sets) {
    const distribution::AreaSaleCriteria c = areaSaleCriteria(db, sets);
    const QString why = distribution::StatementCriteriaError(c);
    if (!why.isEmpty())
        throw CriterionError(why);
    data::UpdateQty(db, QString());
    return c;
}

// "&Show List" of the stock and sale statements: a list, written as a workbook.
ReportRun stockMovement(const data::Database& db, const QMap<QString, QString>& sets) {
    const distribution::AreaSaleCriteria c = statementCriteria(db, sets);
    const distribution::Statement st = distribution::StockMovementStatement(c);
    return ReportRun{nullptr, st.sql, st.values, false, {}, {}};
}

ReportRun fromPrepared(distribution::PreparedReport prepared) {
    return ReportRun{std::move(prepared.report), prepared.sql, prepared.values, true, {}, {}};
}

// The unit-wise reports: "&Unit Wise Sale Report" (values at trade price; the basis
// only names the price column) and the one with bonus (valued at the basis's price).
ReportRun unitWiseReport(const data::Database& db, const QMap<QString, QString>& sets, bool withBonus) {
    return fromPrepared(distribution::UnitWiseReport(statementCriteria(db, sets), withBonus));
}

// "Group Sale" over the main connection.
ReportRun groupSale(const data::Database& db, const QMap<QString, QString>& sets) {
    return fromPrepared(distribution::GroupSaleReport(db.dialect(), areaSaleCriteria(db, sets)));
}

ReportRun areaWise(const data::Database& db, const QMap<QString, QString>& sets) {
    const distribution::AreaSaleCriteria c = areaSaleCriteria(db, sets);
    const int list = sets.contains(QStringLiteral("list")) ? wholeNumber(sets, QStringLiteral("list"), 1, 6) : 1;
    const QString workstation = platform::ComputerName();
    const distribution::AreaSaleGeneration g = distribution::GenerateAreaSale(db, workstation, c);
    if (g.lines == 0)
        throw CriterionError(QStringLiteral("No Sale Record found. Please Change the criteria"));
    if (list > g.lists())
        throw CriterionError(QStringLiteral("there are %1 lists of areas; list %2 does not exist.").arg(g.lists()).arg(list));
    ReportRun run = fromPrepared(distribution::AreaSaleListReport(db, workstation, list, c.basis));
    if (!g.areasLeftOut.isEmpty())
        run.notes << distribution::AreasLeftOutText(g);
    return run;
}

// --set NAME=1,2,3: whole numbers, in the order given.
QList<int> numberList(const QMap<QString, QString>& sets, const QString& name) {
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
    QMap<int, QString> names;
    QSqlQuery q = db.run(QStringLiteral("SELECT AID, Name FROM Area ORDER BY AID"));
    while (q.next())
        names.insert(q.value(0).toInt(), q.value(1).toString());
    ids = sets.contains(QStringLiteral("areas")) ? numberList(sets, QStringLiteral("areas")) : names.keys();
    for (int id : ids) {
        if (!names.contains(id))
            throw CriterionError(QStringLiteral("there is no area %1.").arg(id));
        items << QStringLiteral("%1   %2").arg(id).arg(names.value(id).toUpper());
    }
    if (ids.isEmpty())
        throw CriterionError(QStringLiteral("No Area is selected"));
}

// The "Area Wise Debiter List" tab's criteria; the invoice range defaults to every invoice.
distribution::DebtorCriteria debtorCriteria(const data::Database& db, const QMap<QString, QString>& sets) {
    distribution::DebtorCriteria c;
    QSqlQuery q = db.run(QStringLiteral("SELECT COALESCE(MIN(InvNo), 0), COALESCE(MAX(InvNo), 0) FROM InvM"));
    q.next();
    c.invoiceFrom = sets.contains(QStringLiteral("inv-from")) ? wholeNumber(sets, QStringLiteral("inv-from"), 0, 999999)
                                                              : q.value(0).toInt();
    c.invoiceTo = sets.contains(QStringLiteral("inv-to")) ? wholeNumber(sets, QStringLiteral("inv-to"), 0, 999999)
                                                          : q.value(1).toInt();
    chooseAreas(db, sets, c.areas, c.areaItems);
    return c;
}

ReportRun recoveryReport(const data::Database& db, const QMap<QString, QString>& sets, bool general) {
    const distribution::DebtorCriteria c = debtorCriteria(db, sets);
    const QList<distribution::RecoveryInvoice> invoices = distribution::RecoveryInvoices(db, c);
    if (!general && invoices.isEmpty())
        throw CriterionError(QStringLiteral("No record Found"));
    const QString ws = platform::ComputerName();
    distribution::WriteRecoverySummary(db, ws, c, general);
    ReportRun run = fromPrepared(general ? distribution::RecoveryGeneralReport(ws, c)
                                         : distribution::RecoverySlipReport(ws, c, QDate::currentDate()));
    run.text = [c, invoices](const distribution::TextFormHeading& h) { return distribution::RecoverySlipText(h, c, invoices); };
    return run;
}

ReportRun debtorList(const data::Database& db, const QMap<QString, QString>& sets) {
    const distribution::DebtorCriteria c = debtorCriteria(db, sets);
    const QList<distribution::Debtor> debtors = distribution::Debtors(db, c);
    if (debtors.isEmpty())
        throw CriterionError(QStringLiteral("No Record Found"));
    const QString ws = platform::ComputerName();
    distribution::WriteDebtorList(db, ws, debtors);
    ReportRun run = fromPrepared(distribution::DebtorListReport(ws, c));
    run.text = [c, debtors](const distribution::TextFormHeading& h) { return distribution::DebtorListText(h, c, debtors); };
    return run;
}

// --set kind: "sale" or "sale-return" (the default).
bool withReturns(const QMap<QString, QString>& sets) {
    const QString kind = sets.value(QStringLiteral("kind"), QStringLiteral("sale-return"));
    if (kind != QLatin1String("sale") && kind != QLatin1String("sale-return"))
        throw CriterionError(QStringLiteral("--set kind takes sale or sale-return, not \"%1\".").arg(kind));
    return kind == QLatin1String("sale-return");
}

// A person that must exist: its id and its list text ("ID      NAME").
std::pair<int, QString> person(const data::Database& db, const QMap<QString, QString>& sets, const QString& name,
                               const QString& table, const QString& key, const QString& missing) {
    if (!sets.contains(name))
        throw CriterionError(QStringLiteral("--set %1 names the %2 (its id).").arg(name, table == QLatin1String("SRep") ? QStringLiteral("representative") : QStringLiteral("salesman")));
    const int id = wholeNumber(sets, name, 0, 99999);
    const std::optional<QString> found = nameOf(db, table, key, id);
    if (!found)
        throw CriterionError(missing);
    return {id, QStringLiteral("%1      %2").arg(id).arg(*found)};
}

ReportRun personSale(const data::Database& db, const QMap<QString, QString>& sets, distribution::Person who) {
    const bool rep = who == distribution::Person::Representative;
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
    std::tie(c.salesman, c.salesmanText) = person(db, sets, QStringLiteral("salesman"), QStringLiteral("Salesman"),
                                                  QStringLiteral("SMID"), QStringLiteral("The selected Salesman does not exists"));
    std::tie(c.from, c.to) = monthToDate(sets);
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
        c.limit = sets.value(QStringLiteral("limit")).toDouble(&ok);
        if (!ok || c.limit < 0)
            throw CriterionError(QStringLiteral("--set limit takes a percentage such as 3 or 2.5, not \"%1\".")
                                     .arg(sets.value(QStringLiteral("limit"))));
    }
    c.withReturns = withReturns(sets);
    return fromPrepared(distribution::ClaimReport(c));
}

ReportRun companyWise(const data::Database& db, const QMap<QString, QString>& sets) {
    const auto [from, to] = monthToDate(sets);
    const QString ws = platform::ComputerName();
    const distribution::CompanyWiseSummary sum = distribution::WriteCompanyWise(db, ws, from, to);
    return fromPrepared(distribution::CompanyWiseReport(ws, from, to, sum));
}

ReportRun summaryReport(const data::Database& db, const QMap<QString, QString>& sets, distribution::SummaryKind kind) {
    distribution::SummaryCriteria c;
    const QString docs = sets.value(QStringLiteral("docs"), QStringLiteral("sale"));
    if (docs == QLatin1String("all"))
        c.documents = distribution::SummaryDocuments::All;
    else if (docs == QLatin1String("return"))
        c.documents = distribution::SummaryDocuments::Return;
    else if (docs != QLatin1String("sale"))
        throw CriterionError(QStringLiteral("--set docs takes all, sale or return, not \"%1\".").arg(docs));
    QSqlQuery q = db.run(QStringLiteral("SELECT COALESCE(MIN(InvNo), 0), COALESCE(MAX(InvNo), 0) FROM InvM"));
    q.next();
    c.invoiceFrom = sets.contains(QStringLiteral("inv-from")) ? wholeNumber(sets, QStringLiteral("inv-from"), 0, 9999999)
                                                              : q.value(0).toInt();
    c.invoiceTo = sets.contains(QStringLiteral("inv-to")) ? wholeNumber(sets, QStringLiteral("inv-to"), 0, 9999999)
                                                          : q.value(1).toInt();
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
    const distribution::AreaSaleCriteria period = areaSaleCriteria(db, sets);
    c.from = period.from;
    c.to = period.to;
    return fromPrepared(distribution::SummaryReport(kind, c));
}

// One entry of a list by its id, with the list's text ("id      name") for the heading.
std::optional<distribution::Choice> choice(const data::Database& db, const QMap<QString, QString>& sets,
                                           const QString& name, const QString& table, const QString& id) {
    if (!sets.contains(name))
        return std::nullopt;
    const int n = wholeNumber(sets, name, 0, 999999999);
    const QVariant text = data::ScalarLookup(db, table, QStringLiteral("Name"), id + QStringLiteral(" = ?"), {n});
    if (!text.isValid() || text.typeId() == QMetaType::Int)
        throw CriterionError(QStringLiteral("there is no %1 %2.").arg(name).arg(n));
    return distribution::Choice{n, QString::number(n) + QLatin1String(data::kListSeparator) + text.toString()};
}

distribution::SaleKind saleKind(const QMap<QString, QString>& sets) {
    const QString kind = sets.value(QStringLiteral("kind"), QStringLiteral("all")).toLower();
    if (kind == QLatin1String("sale"))
        return distribution::SaleKind::Sale;
    if (kind == QLatin1String("return"))
        return distribution::SaleKind::Return;
    if (kind != QLatin1String("all"))
        throw CriterionError(QStringLiteral("--set kind takes sale, return or all, not \"%1\".").arg(kind));
    return distribution::SaleKind::All;
}

// A range of document numbers, "NAME-from" and "NAME-to": both, or neither; one alone
// runs from number 1 or to the highest number there is (highest: its statement).
std::pair<std::optional<qint64>, std::optional<qint64>> numberRange(const data::Database& db,
                                                                    const QMap<QString, QString>& sets,
                                                                    const QString& name, const QString& highest) {
    const QString from = name + QStringLiteral("-from"), to = name + QStringLiteral("-to");
    if (!sets.contains(from) && !sets.contains(to))
        return {};
    const qint64 first = sets.contains(from) ? wholeNumber(sets, from, 0, 2147483647) : 1;
    const qint64 last = sets.contains(to) ? wholeNumber(sets, to, 0, 2147483647) : db.value(highest).toLongLong();
    return {first, last};
}

std::pair<std::optional<qint64>, std::optional<qint64>> invoiceRange(const data::Database& db,
                                                                     const QMap<QString, QString>& sets) {
    return numberRange(db, sets, QStringLiteral("invoice"), QStringLiteral("SELECT MAX(InvNo) FROM InvM"));
}

// "item": an item code the stock knows, with the item's name.
std::optional<std::pair<QString, QString>> itemOf(const data::Database& db, const QMap<QString, QString>& sets) {
    if (!sets.contains(QStringLiteral("item")))
        return std::nullopt;
    const QString code = sets.value(QStringLiteral("item"));
    const QVariant name =
        data::ScalarLookup(db, QStringLiteral("Stock"), QStringLiteral("Name"), QStringLiteral("Code = ?"), {code});
    if (!name.isValid() || name.typeId() == QMetaType::Int)
        throw CriterionError(QStringLiteral("there is no item \"%1\".").arg(code));
    return std::make_pair(code, name.toString());
}

// The criteria of the sale report window's first tab.
ReportRun saleReport(const data::Database& db, const QMap<QString, QString>& sets) {
    distribution::SaleCriteria c;
    c.kind = saleKind(sets);
    std::tie(c.from, c.to) = period(sets);
    std::tie(c.invoiceFrom, c.invoiceTo) = invoiceRange(db, sets);
    c.area = choice(db, sets, QStringLiteral("area"), QStringLiteral("Area"), QStringLiteral("AID"));
    c.company = choice(db, sets, QStringLiteral("company"), QStringLiteral("Company"), QStringLiteral("ID"));
    c.customer = choice(db, sets, QStringLiteral("customer"), QStringLiteral("Customer"), QStringLiteral("CID"));
    c.salesman = choice(db, sets, QStringLiteral("salesman"), QStringLiteral("Salesman"), QStringLiteral("SMID"));
    c.representative = choice(db, sets, QStringLiteral("rep"), QStringLiteral("SRep"), QStringLiteral("SRID"));
    if (const auto item = itemOf(db, sets))
        std::tie(c.item, c.itemName) = *item;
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
    const std::optional<distribution::Choice> customer =
        choice(db, sets, QStringLiteral("customer"), QStringLiteral("Customer"), QStringLiteral("CID"));
    if (!customer)
        throw CriterionError(QStringLiteral("name the customer: --set customer=ID."));
    const auto [from, to] = period(sets);
    const QDate first = from.value_or(QDate(1900, 1, 1)), last = to.value_or(QDate::currentDate());
    const distribution::Statement st = distribution::CustomerInvoicesStatement(customer->id, first, last);
    if (!db.run(st.sql, st.values).next())
        throw CriterionError(QStringLiteral("No Invoice Recoreded for the customer"));
    return fromPrepared(distribution::CustomerInvoicesReport(db, *customer, first, last));
}

// The "General" tab's reports: the type from "by" (or fixed), the frames' choices from
// their --set ids, each required and checked to exist.
ReportRun generalReport(const data::Database& db, const QMap<QString, QString>& sets,
                        const QMap<QString, distribution::GeneralReportType>& byChoice) {
    using distribution::GeneralFrame;
    distribution::GeneralCriteria c;
    if (byChoice.size() == 1) {
        c.type = byChoice.first();
    } else {
        const QString by = sets.value(QStringLiteral("by"));
        if (!byChoice.contains(by))
            throw CriterionError(QStringLiteral("--set by takes %1, not \"%2\".")
                                     .arg(QStringList(byChoice.keys()).join(QStringLiteral(", ")), by));
        c.type = byChoice.value(by);
    }
    std::tie(c.from, c.to) = monthToDate(sets);
    const QMap<GeneralFrame, std::tuple<QString, QString, QString, distribution::Choice*>> frames{
        {GeneralFrame::Area, {QStringLiteral("area"), QStringLiteral("Area"), QStringLiteral("AID"), &c.area}},
        {GeneralFrame::Company, {QStringLiteral("company"), QStringLiteral("Company"), QStringLiteral("ID"), &c.company}},
        {GeneralFrame::Customer, {QStringLiteral("customer"), QStringLiteral("Customer"), QStringLiteral("CID"), &c.customer}},
        {GeneralFrame::Salesman, {QStringLiteral("salesman"), QStringLiteral("Salesman"), QStringLiteral("SMID"), &c.salesman}}};
    for (GeneralFrame frame : distribution::GeneralFrames(c.type)) {
        const auto& [name, table, key, into] = frames.value(frame);
        const std::optional<distribution::Choice> chosen = choice(db, sets, name, table, key);
        if (!chosen)
            throw CriterionError(QStringLiteral("name the %1: --set %1=ID.").arg(name));
        *into = *chosen;
    }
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

// The purchase report window's criteria; summary 1 totals each item.
ReportRun purchaseReport(const data::Database& db, const QMap<QString, QString>& sets) {
    reports::PurchaseCriteria c;
    const QString kind = sets.value(QStringLiteral("kind"), QStringLiteral("all")).toLower();
    if (kind == QLatin1String("purchase"))
        c.kind = reports::PurchaseKind::Purchase;
    else if (kind == QLatin1String("return"))
        c.kind = reports::PurchaseKind::Return;
    else if (kind != QLatin1String("all"))
        throw CriterionError(QStringLiteral("--set kind takes purchase, return or all, not \"%1\".").arg(kind));
    std::tie(c.from, c.to) = period(sets);
    std::tie(c.cardFrom, c.cardTo) = numberRange(db, sets, QStringLiteral("card"), QStringLiteral("SELECT MAX(CRD) FROM PurchM"));
    c.company = choice(db, sets, QStringLiteral("company"), QStringLiteral("Company"), QStringLiteral("ID"));
    c.supplier = choice(db, sets, QStringLiteral("supplier"), QStringLiteral("Supplier"), QStringLiteral("SID"));
    if (const auto item = itemOf(db, sets))
        std::tie(c.item, c.itemName) = *item;
    c.summarized = flag(sets, QStringLiteral("summary"), false);
    return fromPrepared(reports::PurchaseReport(db, c, QDate::currentDate()));
}

// "Expiry Report": month YYYY-MM (omitted: every month), company, batch, item.
ReportRun expiryReport(const data::Database& db, const QMap<QString, QString>& sets) {
    reports::ExpiryCriteria c;
    if (sets.contains(QStringLiteral("month"))) {
        const QDate first = QDate::fromString(sets.value(QStringLiteral("month")) + QStringLiteral("-01"), Qt::ISODate);
        if (!first.isValid())
            throw CriterionError(QStringLiteral("--set month takes a month as YYYY-MM, not \"%1\".")
                                     .arg(sets.value(QStringLiteral("month"))));
        c.month = first;
    }
    c.company = choice(db, sets, QStringLiteral("company"), QStringLiteral("Company"), QStringLiteral("ID"));
    if (sets.contains(QStringLiteral("batch")))
        c.batch = sets.value(QStringLiteral("batch"));
    if (const auto item = itemOf(db, sets))
        c.item = item->first;
    return fromPrepared(reports::ExpiryReport(c));
}

// Near-expiry stock: days 1 to 366 (default 90) from today.
ReportRun nearExpiry(const data::Database& db, const QMap<QString, QString>& sets) {
    const int days = sets.contains(QStringLiteral("days")) ? wholeNumber(sets, QStringLiteral("days"), 1, 366) : 90;
    return fromPrepared(reports::NearExpiryReport(db, QDate::currentDate(), days));
}

// As the window opens: today's snapshot when the day is new; then "Refresh Entries" when
// asked; then the report of every item or of the differences.
ReportRun stockSummary(const data::Database& db, const QMap<QString, QString>& sets) {
    const QDate today = QDate::currentDate();
    distribution::TakeDailySnapshot(db, today);
    distribution::EnsureGeneralRecords(db);
    if (flag(sets, QStringLiteral("refresh"), false))
        distribution::RefreshStockSummary(db, today);
    return fromPrepared(distribution::StockSummaryReport(db, flag(sets, QStringLiteral("difference"), false)));
}

// A party's account statement: "from" and "to" default to the tab's two months up to
// today; a period that ends before it starts is run all the same (an empty list between
// the two balances), as the tab does.
ReportRun accountStatement(const data::Database& db, const QMap<QString, QString>& sets, reports::Party party) {
    const bool customer = party == reports::Party::Customer;
    const QString key = customer ? QStringLiteral("cid") : QStringLiteral("sid");
    if (!sets.contains(key))
        throw CriterionError(QStringLiteral("name the %1: --set %2=ID.")
                                 .arg(customer ? QStringLiteral("customer") : QStringLiteral("supplier"), key));
    const int id = wholeNumber(sets, key, 0, 999999999);
    const QDate today = QDate::currentDate();
    const QDate from = sets.contains(QStringLiteral("from")) ? isoDate(sets, QStringLiteral("from")) : today.addMonths(-2);
    const QDate to = sets.contains(QStringLiteral("to")) ? isoDate(sets, QStringLiteral("to")) : today;
    const reports::AccountStatement st = reports::ComputeAccountStatement(db, party, id, from, to);
    ReportRun run = fromPrepared(reports::AccountStatementReport(db.dialect(), st, today));
    if (st.name.isEmpty())
        run.notes << QStringLiteral("there is no %1 %2; the statement is empty.")
                         .arg(customer ? QStringLiteral("customer") : QStringLiteral("supplier"))
                         .arg(id);
    return run;
}

// The stock ledger of one item, written to this workstation's ledger rows.
ReportRun stockLedger(const data::Database& db, const QMap<QString, QString>& sets) {
    const QString code = sets.value(QStringLiteral("code"));
    if (code.isEmpty())
        throw CriterionError(QStringLiteral("name the item: --set code=CODE."));
    const std::optional<reports::LedgerItem> item = reports::LedgerItemOf(db, code);
    if (!item)
        throw CriterionError(QStringLiteral("there is no item \"%1\".").arg(code));
    if (!(item->pack > 0))
        throw CriterionError(reports::PackSizeMessage(*item));
    const auto [from, to] = monthToDate(sets);
    const QString workstation = platform::ComputerName();
    const reports::StockLedger ledger = reports::ComputeStockLedger(db, *item, from, to);
    reports::WriteStockLedger(db, workstation, ledger);
    return fromPrepared(reports::StockLedgerReport(db.dialect(), workstation, ledger, QDate::currentDate()));
}

// The criteria of the report centre's query tabs: each one given is ticked.
reports::QryDesCriteria centreCriteria(const data::Database& db, const QMap<QString, QString>& sets) {
    reports::QryDesCriteria c;
    const auto [from, to] = period(sets);
    if (from)
        c.date = std::make_pair(*from, *to);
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
    if (auto supplier = named(QStringLiteral("supplier"), QStringLiteral("Supplier"), QStringLiteral("SID")))
        c.party = supplier;
    if (auto company = choice(db, sets, QStringLiteral("company"), QStringLiteral("Company"), QStringLiteral("ID")))
        c.company = reports::Chosen{company->id, company->text};
    if (sets.contains(QStringLiteral("inv-from")) || sets.contains(QStringLiteral("inv-to"))) {
        const qint64 low = sets.contains(QStringLiteral("inv-from")) ? wholeNumber(sets, QStringLiteral("inv-from"), 0, 999999999) : 0;
        const qint64 high = sets.contains(QStringLiteral("inv-to")) ? wholeNumber(sets, QStringLiteral("inv-to"), 0, 999999999) : 999999999;
        c.invoices = std::make_pair(low, high);
    }
    if (sets.contains(QStringLiteral("month-from")) || sets.contains(QStringLiteral("month-to"))) {
        auto month = [&](const QString& set) {
            const int sno = wholeNumber(sets, set, 0, 999999999);
            const QVariant text = db.value(QStringLiteral("SELECT Mont FROM MonthCrt WHERE SNO = ?"), {sno});
            if (!text.isValid())
                throw CriterionError(QStringLiteral("there is no month %1.").arg(sno));
            return reports::Chosen{sno, text.toString()};
        };
        const QString first = sets.contains(QStringLiteral("month-from")) ? QStringLiteral("month-from") : QStringLiteral("month-to");
        const QString last = sets.contains(QStringLiteral("month-to")) ? QStringLiteral("month-to") : QStringLiteral("month-from");
        c.months = std::make_pair(month(first), month(last));
    }
    c.employee = named(QStringLiteral("employee"), QStringLiteral("Emp"), QStringLiteral("EID"));
    return c;
}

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
    return fromPrepared(reports::PersonSaleDetailReport(representative ? 8 : 5, c, QDate::currentDate()));
}

// The invoice range of the posting and PRS reports: both numbers, by default today's.
std::pair<qint64, qint64> postingRange(const data::Database& db, const QMap<QString, QString>& sets) {
    auto [low, high] = reports::InvoiceRangeOf(db, QDate::currentDate());
    if (sets.contains(QStringLiteral("inv-from")))
        low = wholeNumber(sets, QStringLiteral("inv-from"), 0, 999999999);
    if (sets.contains(QStringLiteral("inv-to")))
        high = wholeNumber(sets, QStringLiteral("inv-to"), 0, 999999999);
    return {low, high};
}

reports::EmployeeChoice employeeChoice(const QMap<QString, QString>& sets) {
    const QString status = sets.value(QStringLiteral("status"), QStringLiteral("active"));
    if (status == QLatin1String("active"))
        return reports::EmployeeChoice::Active;
    if (status == QLatin1String("inactive"))
        return reports::EmployeeChoice::Inactive;
    if (status == QLatin1String("all"))
        return reports::EmployeeChoice::All;
    throw CriterionError(QStringLiteral("--set status takes active, inactive or all, not \"%1\".").arg(status));
}

// The bank window's statement (and the report centre's): one bank, a period (the whole
// period when none is given) and the kind of entries.
ReportRun bankStatement(const data::Database& db, const QMap<QString, QString>& sets) {
    if (!sets.contains(QStringLiteral("bank")))
        throw CriterionError(QStringLiteral("name the bank: --set bank=CODE."));
    accounts::BankStatementCriteria c;
    c.bank = wholeNumber(sets, QStringLiteral("bank"), 0, 2147483647);
    const std::optional<QString> name = nameOf(db, QStringLiteral("Bank"), QStringLiteral("BSNO"), *c.bank);
    if (!name)
        throw CriterionError(QStringLiteral("there is no bank %1.").arg(*c.bank));
    c.bankText = QStringLiteral("%1      %2").arg(*c.bank).arg(*name);
    const auto [from, to] = period(sets);
    c.from = from.value_or(QDate(1900, 1, 1));
    c.to = to.value_or(QDate::currentDate());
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
        const int head = wholeNumber(sets, QStringLiteral("head"), 0, accounts::kHighestHeadCode);
        QSqlQuery q = db.run(QStringLiteral("SELECT HName FROM ExpHead WHERE EHead = ?"), {head});
        if (!q.next())
            throw CriterionError(QStringLiteral("there is no expense head %1.").arg(head));
        c.head = head;
        c.headText = QStringLiteral("%1      %2").arg(head).arg(q.value(0).toString());
    }
    return fromPrepared(accounts::ExpenseReport(c));
}

// The sales dashboard as of today: drawn pages, or its figures as rows.
ReportRun dashboardReport(const data::Database& db, const QMap<QString, QString>&) {
    const dashboard::DashboardFigures f = dashboard::ComputeDashboard(db, QDate::currentDate());
    ReportRun run;
    ReportRun::Drawn d;
    d.pdf = [f](const QString& path, const QStringList& shop, QString* error) {
        return dashboard::WriteDashboardPdf(path, f, shop, error);
    };
    d.print = [f](QPrinter& printer, const QStringList& shop, QString* error) {
        return dashboard::PrintDashboard(printer, f, shop, error);
    };
    d.figures.columns = dashboard::DashboardColumns();
    for (const QStringList& row : dashboard::DashboardRows(f))
        d.figures.rows << QVariantList(row.cbegin(), row.cend());
    run.drawn = std::move(d);
    return run;
}

// The balance sheet as its window computes it: the cash book rebuilt from the sources
// (unless rebuild=0 keeps the stored one), then this workstation's seven lines.
ReportRun balanceSheet(const data::Database& db, const QMap<QString, QString>& sets) {
    const bool rebuild = flag(sets, QStringLiteral("rebuild"), true);
    if (rebuild)
        accounts::RebuildCashBook(db, qEnvironmentVariable("USER", QStringLiteral("report")));
    const QString workstation = platform::ComputerName();
    const accounts::BalanceSheetTotals totals = accounts::ComputeBalanceSheet(db, workstation, rebuild);
    return fromPrepared(accounts::BalanceSheetReport(workstation, totals));
}

// --set month=YYYY-MM: the salary month of that name ("Oct-2015"), its serial and text.
std::pair<int, QString> salaryMonth(const data::Database& db, const QMap<QString, QString>& sets) {
    const QString given = sets.value(QStringLiteral("month"));
    const QDate first = QDate::fromString(given + QStringLiteral("-01"), Qt::ISODate);
    if (!first.isValid())
        throw CriterionError(QStringLiteral("--set month takes a month as YYYY-MM, not \"%1\".").arg(given));
    const QString mont = QLocale::c().toString(first, QStringLiteral("MMM-yyyy"));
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
        c.fromMonth = c.toMonth = sno;
        c.fromText = c.toText = mont;
    }
    if (sets.contains(QStringLiteral("desg")))
        c.designation = sets.value(QStringLiteral("desg"));
    if (sets.contains(QStringLiteral("eid"))) {
        c.employee = wholeNumber(sets, QStringLiteral("eid"), 0, 2147483647);
        const std::optional<QString> label = accounts::EmployeeLabel(db, *c.employee);
        if (!label)
            throw CriterionError(QStringLiteral("there is no employee %1.").arg(*c.employee));
        c.employeeText = *label;
    }
    return fromPrepared(accounts::SalarySheetReport(c));
}

// One employee's salary slip of a month (the open month when none is given).
ReportRun salarySlip(const data::Database& db, const QMap<QString, QString>& sets) {
    if (!sets.contains(QStringLiteral("eid")))
        throw CriterionError(QStringLiteral("name the employee: --set eid=ID."));
    const int eid = wholeNumber(sets, QStringLiteral("eid"), 0, 2147483647);
    if (!nameOf(db, QStringLiteral("Emp"), QStringLiteral("EID"), eid))
        throw CriterionError(QStringLiteral("Employee does not exist with ID=%1").arg(eid));
    const QString mont = sets.contains(QStringLiteral("month")) ? salaryMonth(db, sets).second
                                                                : accounts::FindOpenMonth(db).mont;
    const accounts::Statement st = accounts::SalarySlipStatement(eid, mont);
    if (!db.run(st.sql, st.values).next())
        throw CriterionError(QStringLiteral("employee %1 has no salary row in %2.").arg(eid).arg(mont));
    return fromPrepared(accounts::SalarySlipReport(db, eid, mont));
}

struct ReportDefinition {
    QString name;
    QString summary;
    QStringList settings; // the --set names it takes
    std::function<ReportRun(const data::Database&, const QMap<QString, QString>&)> prepare;
};

// The criteria of the "Stock and Sale Report" tab the distribution reports share.
const QStringList kTabCriteria{QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("company"),
                               QStringLiteral("group-from"), QStringLiteral("group-to")};

const QStringList kDebtorCriteria{QStringLiteral("areas"), QStringLiteral("inv-from"), QStringLiteral("inv-to")};
const QStringList kClaimCriteria{QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("company"),
                                 QStringLiteral("kind")};
const QStringList kSummaryCriteria{QStringLiteral("docs"), QStringLiteral("inv-from"), QStringLiteral("inv-to"),
                                   QStringLiteral("area"), QStringLiteral("salesman"), QStringLiteral("from"),
                                   QStringLiteral("to")};
const QStringList kPersonCriteria{QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("company"),
                                  QStringLiteral("areas"), QStringLiteral("kind")};

const std::vector<ReportDefinition>& definitions() {
    static const std::vector<ReportDefinition> all{
        {QStringLiteral("dashboard"),
         QStringLiteral("Sales dashboard: 13 months' sale and profit, top areas and items, near-expiry, overdue"), {},
         dashboardReport},
        {QStringLiteral("month-wise"), QStringLiteral("Month-wise sale summary (rptMonthRep)"), {},
         [](const data::Database& db, const QMap<QString, QString>&) {
             const QString workstation = platform::ComputerName();
             distribution::WriteMonthWiseSummary(db, workstation, distribution::MonthWiseRows(db));
             auto report = std::make_unique<PageReport>(QStringLiteral("rptMonthRep"));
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
             return generalReport(db, sets, {{QStringLiteral("area-company"), T::AreaCompanyStatement},
                                             {QStringLiteral("customer"), T::CustomerStatement},
                                             {QStringLiteral("salesman"), T::SalesmanStatement}});
         }},
        {QStringLiteral("company-sale-statement"),
         QStringLiteral("A company's items: opening, purchases, sales, returns, transfers, stock (rptCompSaleState)"),
         {QStringLiteral("company"), QStringLiteral("from"), QStringLiteral("to")},
         [](const data::Database& db, const QMap<QString, QString>& sets) {
             return generalReport(db, sets, {{QString(), distribution::GeneralReportType::CompanyStatement}});
         }},
        {QStringLiteral("daily-sales"), QStringLiteral("The period's sales, returns or expenses day by day (rptDailySales)"),
         {QStringLiteral("kind"), QStringLiteral("from"), QStringLiteral("to")},
         [](const data::Database& db, const QMap<QString, QString>& sets) {
             return generalReport(db, sets, {{QString(), distribution::GeneralReportType::DailySales}});
         }},
        {QStringLiteral("stock-summary"),
         QStringLiteral("Today's stock summary: start of day, the day's movements, stock now (rptStockSummary)"),
         {QStringLiteral("refresh"), QStringLiteral("difference")},
         stockSummary},
        {QStringLiteral("customer-account"), QStringLiteral("A customer's account statement with opening and closing balances (AccDetail)"),
         {QStringLiteral("cid"), QStringLiteral("from"), QStringLiteral("to")},
         [](const data::Database& db, const QMap<QString, QString>& sets) { return accountStatement(db, sets, reports::Party::Customer); }},
        {QStringLiteral("supplier-account"), QStringLiteral("A supplier's account statement with opening and closing balances (PartyDetail)"),
         {QStringLiteral("sid"), QStringLiteral("from"), QStringLiteral("to")},
         [](const data::Database& db, const QMap<QString, QString>& sets) { return accountStatement(db, sets, reports::Party::Supplier); }},
        {QStringLiteral("stock-ledger"), QStringLiteral("An item's stock ledger: opening stock, every movement, running balance (rptStockPosition)"),
         {QStringLiteral("code"), QStringLiteral("from"), QStringLiteral("to")},
         stockLedger},
        {QStringLiteral("invoice-detail"), QStringLiteral("Invoice lines of a period and customer (rptInvDet)"),
         {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("customer")},
         [](const data::Database& db, const QMap<QString, QString>& sets) {
             return fromPrepared(reports::InvoiceDetailReport(centreCriteria(db, sets), QDate::currentDate()));
         }},
        {QStringLiteral("purchase-detail"), QStringLiteral("Purchase lines of a period and supplier (rptPurchDet)"),
         {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("supplier")},
         [](const data::Database& db, const QMap<QString, QString>& sets) {
             return fromPrepared(reports::PurchaseDetailReport(centreCriteria(db, sets), QDate::currentDate()));
         }},
        {QStringLiteral("salesman-detail"), QStringLiteral("A salesman's sale and return lines (rptsalemanSale2)"),
         {QStringLiteral("salesman"), QStringLiteral("company"), QStringLiteral("from"), QStringLiteral("to"),
          QStringLiteral("inv-from"), QStringLiteral("inv-to")},
         [](const data::Database& db, const QMap<QString, QString>& sets) { return personDetail(db, sets, false); }},
        {QStringLiteral("rep-detail"), QStringLiteral("A sale representative's sale and return lines (rptsalemanSale2)"),
         {QStringLiteral("rep"), QStringLiteral("company"), QStringLiteral("from"), QStringLiteral("to"),
          QStringLiteral("inv-from"), QStringLiteral("inv-to")},
         [](const data::Database& db, const QMap<QString, QString>& sets) { return personDetail(db, sets, true); }},
        {QStringLiteral("salary-sheet-months"), QStringLiteral("The report centre's salary sheet of a range of months (rptSalary)"),
         {QStringLiteral("month-from"), QStringLiteral("month-to"), QStringLiteral("employee")},
         [](const data::Database& db, const QMap<QString, QString>& sets) {
             return fromPrepared(reports::SalarySheetReport(centreCriteria(db, sets), QDate::currentDate()));
         }},
        {QStringLiteral("posting"), QStringLiteral("Posting of invoices and returns: each line with its returns and stock (postingReturn)"),
         {QStringLiteral("inv-from"), QStringLiteral("inv-to")},
         [](const data::Database& db, const QMap<QString, QString>& sets) {
             const auto [low, high] = postingRange(db, sets);
             return fromPrepared(reports::PostingReport(low, high, QDate::currentDate()));
         }},
        {QStringLiteral("prs"), QStringLiteral("PRS: a day's invoices with previous balance, total, received and balances (PRS)"),
         {QStringLiteral("inv-from"), QStringLiteral("inv-to"), QStringLiteral("date")},
         [](const data::Database& db, const QMap<QString, QString>& sets) {
             const auto [low, high] = postingRange(db, sets);
             const QDate day = sets.contains(QStringLiteral("date")) ? isoDate(sets, QStringLiteral("date")) : QDate::currentDate();
             return fromPrepared(reports::PrsReport(low, high, day, QDate::currentDate()));
         }},
        {QStringLiteral("employees"), QStringLiteral("Employee list (rptEmp)"),
         {QStringLiteral("status")},
         [](const data::Database&, const QMap<QString, QString>& sets) {
             return fromPrepared(reports::EmployeeListReport(employeeChoice(sets), QDate::currentDate()));
         }},
        {QStringLiteral("employee-salary"), QStringLiteral("An employee's monthly salary details (rptEmpSal)"),
         {QStringLiteral("employee")},
         [](const data::Database& db, const QMap<QString, QString>& sets) {
             if (!sets.contains(QStringLiteral("employee")))
                 throw CriterionError(QStringLiteral("name the employee: --set employee=ID."));
             const int eid = wholeNumber(sets, QStringLiteral("employee"), 0, 999999999);
             const std::optional<reports::EmployeeHeading> e = reports::EmployeeHeadingOf(db, eid);
             if (!e)
                 throw CriterionError(QStringLiteral("there is no employee %1.").arg(eid));
             return fromPrepared(reports::EmployeeSalaryReport(db, *e, QDate::currentDate()));
         }},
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
         {QStringLiteral("month"), QStringLiteral("desg"), QStringLiteral("eid")},
         salarySheet},
        {QStringLiteral("salary-slip"), QStringLiteral("One employee's salary slip of a month (rptEmpSSlip)"),
         {QStringLiteral("eid"), QStringLiteral("month")},
         salarySlip},
        {QStringLiteral("expenses"), QStringLiteral("Expenses of a period and head (rptExp)"),
         {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("head")},
         expenses},
        {QStringLiteral("purchase"), QStringLiteral("Purchase report: purchase and return lines, or per item (rptPurchRep, rptPurchRep2)"),
         {QStringLiteral("kind"), QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("card-from"),
          QStringLiteral("card-to"), QStringLiteral("company"), QStringLiteral("supplier"), QStringLiteral("item"),
          QStringLiteral("summary")},
         purchaseReport},
        {QStringLiteral("expiry"), QStringLiteral("Batches expiring in a month (rptExpiry)"),
         {QStringLiteral("month"), QStringLiteral("company"), QStringLiteral("batch"), QStringLiteral("item")},
         expiryReport},
        {QStringLiteral("near-expiry"), QStringLiteral("Batches of items in stock expiring within some days, valued at T.P. (rptNearExpiry)"),
         {QStringLiteral("days")},
         nearExpiry},
    };
    return all;
}

QString usage() {
    QString text = QStringLiteral("NAME [--set NAME=VALUE ...] (--pdf FILE | --xlsx FILE | --text FILE | --print [PRINTER])\n"
                                  "       --list\n\nReports:\n");
    qsizetype width = 0;
    for (const ReportDefinition& d : definitions())
        width = std::max(width, d.name.size() + 2);
    for (const ReportDefinition& d : definitions()) {
        text += QStringLiteral("  %1%2\n").arg(d.name.leftJustified(width), d.summary);
        if (!d.settings.isEmpty())
            text += QStringLiteral("  %1--set %2\n").arg(QString(width, QLatin1Char(' ')), d.settings.join(QStringLiteral("= ")) +
                                                                                           QLatin1Char('='));
    }
    text += QStringLiteral("\nDates are YYYY-MM-DD; an omitted period is the whole period. area-wise: company is the\n"
                           "company's id, basis tp, stp or cost, open-area 0 or 1, list 1 to 6 (ten areas each).\n"
                           "areas is a comma list of area ids (omitted: every area); inv-from and inv-to the\n"
                           "invoice numbers (omitted: all); salesman and rep the person's id; salesman-sale,\n"
                           "rep-sale and the claims: kind sale or sale-return; recovery 1 adds the recovery on invoices to the cash received;\n"
                           "limit the discount claim's lower limit in percent (default 3); docs all, sale\n"
                           "(default) or return for the summaries, area an area's id.\n"
                           "--text FILE writes a dot-matrix form's printer bytes (recovery-slip,\n"
                           "recovery-general, debtor-list).\n"

                           "sale: kind sale, return or all; invoice-from and invoice-to invoice numbers; area, company,\n"
                           "customer, salesman and rep ids; item an item code; profit 1 (profit, expenses and net\n"
                           "profit) or 0 (discount). invoice-discount-summary: kind, period and invoice range.\n"
                           "stock-summary: refresh 1 recomputes the day's entries first; difference 1 lists only\n"
                           "the items whose computed quantity differs from the stock's.\n"
                           "customer-account / supplier-account: cid / sid the party's number; the period\n"
                           "defaults to the last two months. stock-ledger: code the item's code; the period\n"
                           "defaults to the month so far. invoice-detail, purchase-detail, salesman-detail,\n"
                           "rep-detail: each criterion given is ticked (customer, supplier, company ids; inv-from,\n"
                           "inv-to). salary-sheet: month-from and month-to month serials, employee an id.\n"
                           "posting, prs: inv-from and inv-to (default today's invoices), date the PRS day\n"
                           "(default today). employees: status active (default), inactive or all.\n"

                           "bank-statement: bank the account's code, type all (default), deposit or withdrawal.\n"
                           "expenses: head an expense head's code.\n"
                           "ledger: by area, customer or salesman, with that one's id; sale-statement: by\n"
                           "area-company (area and company), customer or salesman; daily-sales: kind sale,\n"
                           "return or expenses. Their period is the month so far unless from/to are given.\n"
                           "--list prints one line per report: its name, its --set names (comma-separated)\n"
                           "and what it is, separated by tabs, for scripts.\n"
                           "purchase: kind purchase, return or all; card-from and card-to purchase card numbers;\n"
                           "company and supplier ids; item an item code; summary 1 totals each item.\n"
                           "expiry: month YYYY-MM (omitted: every month), company id, batch, item code.\n"
                           "near-expiry: days from today (default 90), items in stock only.\n"
                           "balance-sheet: rebuild 1 (default) rebuilds the cash book first, 0 keeps the stored one.\n"
                           "salary-sheet, salary-slip: month YYYY-MM (the sheet: every month when omitted; the slip:\n"
                           "the open month), desg a designation, eid an employee's id.\n");
    return text;
}

int runReport(CommandContext& ctx) {
    const QStringList& a = ctx.args;
    auto fail = [&](const QString& why) {
        ctx.err << "quilla-closing report: " << why << "\n\nUsage: quilla-closing report " << usage();
        return 2;
    };
    if (a.isEmpty())
        return fail(QStringLiteral("name a report."));
    if (a.first() == QLatin1String("--list")) {
        for (const ReportDefinition& d : definitions())
            ctx.out << d.name << '\t' << d.settings.join(QLatin1Char(',')) << '\t' << d.summary << '\n';
        return 0;
    }
    const ReportDefinition* def = nullptr;
    for (const ReportDefinition& d : definitions())
        if (d.name == a.first())
            def = &d;
    if (!def)
        return fail(QStringLiteral("there is no report \"%1\".").arg(a.first()));

    QMap<QString, QString> sets;
    QString pdf, xlsx, printer, textFile;
    bool print = false;
    for (int i = 1; i < a.size(); ++i) {
        const QString& arg = a[i];
        const bool hasValue = i + 1 < a.size() && !a[i + 1].startsWith(QLatin1String("--"));
        if (arg == QLatin1String("--set") && hasValue) {
            const QString pair = a[++i];
            const int eq = pair.indexOf(QLatin1Char('='));
            if (eq <= 0 || !def->settings.contains(pair.left(eq)))
                return fail(QStringLiteral("the report %1 takes no setting \"%2\".").arg(def->name, pair));
            sets.insert(pair.left(eq), pair.mid(eq + 1));
        } else if (arg == QLatin1String("--pdf") && hasValue) {
            pdf = a[++i];
        } else if (arg == QLatin1String("--xlsx") && hasValue) {
            xlsx = a[++i];
        } else if (arg == QLatin1String("--text") && hasValue) {
            textFile = a[++i];
        } else if (arg == QLatin1String("--print")) {
            print = true;
            if (hasValue)
                printer = a[++i];
        } else {
            return fail(QStringLiteral("unexpected argument \"%1\".").arg(arg));
        }
    }
    if (int(!pdf.isEmpty()) + int(!xlsx.isEmpty()) + int(!textFile.isEmpty()) + int(print) != 1)
        return fail(QStringLiteral("choose one of --pdf FILE, --xlsx FILE, --text FILE and --print [PRINTER]."));

    auto db = OpenForCommand(ctx, data::Database::OpenMode::MustExist);
    if (!db)
        return 1;
    try {
        ReportRun run = def->prepare(*db, sets);
        for (const QString& note : run.notes)
            ctx.err << "quilla-closing report: " << note << "\n";
        if (!textFile.isEmpty()) {
            if (!run.text) {
                ctx.err << "quilla-closing report: " << def->name << " has no dot-matrix form; use --pdf or --print.\n";
                return 2;
            }
            platform::Session heading;
            platform::LoadBusinessHeading(*db, heading);
            distribution::TextFormHeading h;
            h.info = {heading.BusinessName, heading.AddressLine1, heading.AddressLine2, heading.ContactLine};
            h.today = QDate::currentDate();
            // A workstation that never saved its print settings feeds the default lines.
            const data::LocalSettings settings(ctx.common.settingsRoot);
            h.blankLines = QFileInfo::exists(settings.path(QStringLiteral("VSS/PrtSet.mmc")))
                               ? settings.readPrintSettings().BlankLinesAfterInvoice
                               : data::PrintSettings{}.BlankLinesAfterInvoice;
            const QByteArray bytes = run.text(h);
            QString error;
            if (!platform::WriteWholeFile(textFile, bytes, &error)) {
                ctx.err << "quilla-closing report: " << error << "\n";
                return 1;
            }
            ctx.out << "Wrote " << bytes.size() << " bytes to " << textFile << ".\n";
            return 0;
        }
        if (!xlsx.isEmpty()) {
            const platform::report::ReportTable table =
                run.drawn ? run.drawn->figures : platform::report::LoadTable(*db, run.sql, run.values);
            platform::XlsxSheet sheet;
            QList<platform::CellAlign> align;
            for (int c = 0; c < table.columns.size(); ++c)
                align << platform::CellAlign::General;
            if (!sheet.open(xlsx, align)) {
                ctx.err << "quilla-closing report: " << sheet.error() << "\n";
                return 1;
            }
            sheet.header(table.columns);
            for (const QVariantList& row : table.rows)
                sheet.row(row); // numbers as numbers, a null as an empty cell
            if (!sheet.close()) {
                ctx.err << "quilla-closing report: " << sheet.error() << "\n";
                return 1;
            }
            ctx.out << "Wrote " << table.rows.size() << " rows to " << xlsx << ".\n";
            return 0;
        }
        if (!run.report && !run.drawn) {
            ctx.err << "quilla-closing report: " << def->name << " is a list; write it with --xlsx FILE.\n";
            return 2;
        }
        platform::Session session;
        session.MainConnection = std::move(db);
        session.DataFolder = platform::DataFolder();
        platform::LoadBusinessHeading(session.db(), session);
        QString error;
        // --print: the printer named, else the default one.
        std::optional<QPrinter> target;
        QString name;
        if (pdf.isEmpty()) {
            target.emplace(QPrinter::HighResolution);
            name = printer.isEmpty() ? QPrinterInfo::defaultPrinter().printerName() : printer;
            if (name.isEmpty() || !platform::SelectPrinterByName(*target, name)) {
                ctx.err << "quilla-closing report: there is no printer \"" << name << "\".\n";
                return 1;
            }
        }
        if (run.drawn) {
            const QStringList shop = platform::report::ShopHeading(session);
            if (!(pdf.isEmpty() ? run.drawn->print(*target, shop, &error) : run.drawn->pdf(pdf, shop, &error))) {
                ctx.err << "quilla-closing report: " << error << "\n";
                return 1;
            }
            ctx.out << (pdf.isEmpty() ? QStringLiteral("Sent %1 to %2.\n").arg(def->name, name)
                                      : QStringLiteral("Wrote %1 to %2.\n").arg(def->name, pdf));
            return 0;
        }
        const platform::report::RenderedReport rendered =
            platform::report::BindPageReport(*run.report, session, run.sql, run.values, run.heading);
        if (!pdf.isEmpty()) {
            platform::report::PdfExporter out(pdf);
            if (!out.write(rendered, &error)) {
                ctx.err << "quilla-closing report: " << error << "\n";
                return 1;
            }
            ctx.out << "Wrote " << rendered.pages.size() << " pages to " << pdf << ".\n";
            return 0;
        }
        platform::report::PrinterExporter out(*target);
        if (!out.write(rendered, &error)) {
            ctx.err << "quilla-closing report: " << error << "\n";
            return 1;
        }
        ctx.out << "Sent " << rendered.pages.size() << " pages to " << name << ".\n";
        return 0;
    } catch (const CriterionError& e) {
        ctx.err << "quilla-closing report: " << QString::fromStdString(e.what()) << "\n";
        return 1;
    } catch (const std::exception& e) {
        const platform::report::ReportFailure f = platform::report::DescribeReportFailure(e);
        ctx.err << "quilla-closing report: " << f.text << "\n";
        return 1;
    }
}

} // namespace

Command ReportCommand() {
    return {QStringLiteral("report"), QStringLiteral("Produce a report as PDF, spreadsheet or print."),
            usage(), runReport};
}

} // namespace quilla::cli
