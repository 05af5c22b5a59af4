/*
 * Turns sale criteria into parameterised statements and page reports over StockSale and
 * QInvSaleRetSum, plus a per-customer invoice list from InvM and Invoice. Each condition is an "
 * AND ..." fragment appended after "WHERE 1 = 1" with its values, so the order of fragments fixes
 * the order of bound values. SaleConditions feeds both the line list and its footer sums, so the
 * totals cover exactly the listed lines. Each report builder pairs a statement with a named
 * layout, then sets heading captions and footer figures taken from separate aggregate queries.
 */
#include "distribution/sale_report.h"

#include "data/period_lines.h"

#include "platform/formatting.h"

namespace quilla::distribution {

using platform::report::PageReport;

namespace {

// A line's discount in money: sale price × packs (loose units as fractions of the pack)
// × the discount percentage.
const char* kLineDiscount =
    "COALESCE(STP,0) * (COALESCE(Qty,0) + COALESCE(UNT,0) / (CASE WHEN Pack > 0 THEN Pack ELSE 1 END)) "
    "* COALESCE(Disc,0) / 100";

// Appends a fragment and its values together. Fragments must open with " AND " and carry their
// values in mark order.
void add(Statement& st, const QString& condition, const QVariantList& values) {
    st.sql += condition;
    st.values += values;
}

// Sale filters the column to 1 and Return to 2; All adds nothing. The caller names the column
// because the line view uses Categ and the invoice view Stype.
QString kindCondition(SaleKind kind, const char* column) {
    switch (kind) {
    case SaleKind::Sale:
        return QStringLiteral(" AND %1 = 1").arg(QLatin1String(column));
    case SaleKind::Return:
        return QStringLiteral(" AND %1 = 2").arg(QLatin1String(column));
    case SaleKind::All:
        break;
    }
    return {};
}

// The period and invoice range of either tab, on the view's Dat and InvNo.
void addPeriodAndRange(Statement& st, const std::optional<QDate>& from, const std::optional<QDate>& to,
                       const std::optional<qint64>& invoiceFrom, const std::optional<qint64>& invoiceTo) {
    // Each pair applies only when both ends are set; a lone from or a lone invoiceFrom adds no
    // condition.
    if (from && to)
        add(st, QStringLiteral(" AND Dat >= ? AND Dat <= ?"), {*from, *to});
    if (invoiceFrom && invoiceTo)
        add(st, QStringLiteral(" AND InvNo >= ? AND InvNo <= ?"), {*invoiceFrom, *invoiceTo});
}

QString invoiceLine(const std::optional<qint64>& from, const std::optional<qint64>& to) {
    if (!from || !to)
        return QStringLiteral("Inv No #   All ");
    return QStringLiteral("From Inv No # %1  To Inv No # %2").arg(*from).arg(*to);
}

QString money(double value) { return platform::FormatValue(value, QStringLiteral("0.00")); }

} // namespace

// Trims and reads a 64-bit number; anything that does not parse, including empty text, gives 0. "
// 42 " gives 42 and "12a" gives 0.
qint64 InvoiceNumberOf(const QString& text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

Statement SaleConditions(const SaleCriteria& c) {
    Statement st;
    // SaleAndReturnPeriodSql fills values while building its fragment. add still sees them because
    // it takes the list by reference and its body runs after the call returns.
    if (c.from && c.to) {
        QVariantList values;
        add(st, QStringLiteral(" AND ") + data::SaleAndReturnPeriodSql(*c.from, *c.to, values), values);
    }
    // The dates go in empty because the period was added above; only the invoice range applies
    // here.
    addPeriodAndRange(st, std::nullopt, std::nullopt, c.invoiceFrom, c.invoiceTo);
    // Each set choice adds its column test bound to the chosen id; unset ones add nothing.
    const std::pair<const std::optional<Choice>*, const char*> choices[] = {
        {&c.company, " AND cmp = ?"}, {&c.area, " AND AID = ?"}, {&c.customer, " AND CID = ?"},
        {&c.salesman, " AND smid = ?"}};
    for (const auto& [choice, condition] : choices)
        if (*choice)
            add(st, QLatin1String(condition), {(*choice)->id});
    if (c.item)
        add(st, QStringLiteral(" AND Code = ?"), {*c.item});
    if (c.representative)
        add(st, QStringLiteral(" AND srid = ?"), {c.representative->id});
    // The kind test comes last and has no values, so it never shifts the bound order.
    st.sql += kindCondition(c.kind, "Categ");
    return st;
}

Statement SaleListStatement(const SaleCriteria& c) {
    const Statement where = SaleConditions(c);
    // With profit the list shows the Profit column. Without it, a Disc column from kLineDiscount
    // takes that place: STP 50, Qty 4, UNT 0 and Disc 5 give 10, and a Pack of 0 or NULL divides
    // by 1.
    const QString columns =
        c.withProfit
            ? QStringLiteral("Dat AS \"Dated\", InvNo AS \"InvNo\", Code AS \"Code\", Name AS \"Name\", "
                             "Qty AS \"Qty\", UNT AS \"UNT\", Profit AS \"profit\", Net AS \"NetAmt\"")
            : QStringLiteral("Dat AS \"Dated\", InvNo AS \"InvNo\", Code AS \"Code\", Name AS \"Name\", "
                             "Qty AS \"Qty\", UNT AS \"Unt\", %1 AS \"Disc\", Net AS \"NetAmt\"")
                  .arg(QLatin1String(kLineDiscount));
    // Lines sort by date, invoice, Categ, then SNO.
    return {QStringLiteral("SELECT %1 FROM StockSale WHERE 1 = 1%2 ORDER BY Dat, InvNo, Categ, SNO")
                .arg(columns, where.sql),
            where.values};
}

SaleTotals SaleReportTotals(const data::Database& db, const SaleCriteria& c) {
    const Statement where = SaleConditions(c);
    SaleTotals t;
    // The second sum is profit or the line discount, matching the list's column, and both land in
    // t.profit. With no matching rows, SUM gives NULL, which reads as 0.
    QSqlQuery q = db.run(QStringLiteral("SELECT SUM(Net), SUM(%1) FROM StockSale WHERE 1 = 1%2")
                             .arg(c.withProfit ? QStringLiteral("Profit") : QLatin1String(kLineDiscount), where.sql),
                         where.values);
    if (q.next()) {
        t.net = q.value(0).toDouble();
        t.profit = q.value(1).toDouble();
    }
    if (c.withProfit) {
        // Expenses count only with profit: over the period when both dates are set, otherwise over
        // the whole Exp table. The invoice range and the choices never narrow them.
        const bool period = c.from && c.to;
        t.expenses = db.value(QStringLiteral("SELECT SUM(Amount) FROM Exp") +
                                  (period ? QStringLiteral(" WHERE Dat >= ? AND Dat <= ?") : QString()),
                              period ? QVariantList{*c.from, *c.to} : QVariantList{})
                         .toDouble();
    }
    return t;
}

QStringList SaleHeadings(const SaleCriteria& c, const QDate& today) {
    const QString company = ChoiceLine(QStringLiteral("Company : "), c.company, QStringLiteral("Company : All")) +
                            QStringLiteral(",   Supplier : ") +
                            (c.representative ? c.representative->text : QStringLiteral("All"));
    const QString kind = c.kind == SaleKind::Sale     ? QStringLiteral("Sale Only")
                         : c.kind == SaleKind::Return ? QStringLiteral("Return Only")
                                                      : QStringLiteral("Sale + Return");
    // Nine lines in a fixed order, which SaleReport maps to caption names by position.
    return {PeriodLine(c.from, c.to),
            invoiceLine(c.invoiceFrom, c.invoiceTo),
            ChoiceLine(QStringLiteral("Area : "), c.area, QStringLiteral("Area : All")),
            company,
            ChoiceLine(QStringLiteral("Customer : "), c.customer, QStringLiteral("Customer : All")),
            ChoiceLine(QStringLiteral("Salesman  : "), c.salesman, QStringLiteral("Salesman : All")),
            c.item ? QStringLiteral("Item Name : %1: %2").arg(*c.item, c.itemName) : QStringLiteral("Name : All"),
            QStringLiteral("Reporting Date : ") + platform::FormatDate(today, QStringLiteral("MMMM dd, yyyy")),
            kind};
}

PreparedReport SaleReport(const data::Database& db, const SaleCriteria& c, const QDate& today) {
    const Statement st = SaleListStatement(c);
    PreparedReport out{std::make_unique<PageReport>(QStringLiteral("rptSale")), st.sql, st.values};
    PageReport& r = *out.report;
    const QStringList headings = SaleHeadings(c, today);
    const char* items[] = {"LbDates", "LbInvoices", "LbArea", "LbCompany", "LbCustomer",
                           "LbSalesman", "LbItem", "LbReportDate", "LbKind"};
    // Captions pair up by index, so headings and items must keep the same length and order.
    for (int i = 0; i < headings.size(); ++i)
        r.setCaption(QLatin1String(items[i]), headings[i]);
    // The footer label follows the same profit-or-discount choice the totals made.
    r.setCaption(QStringLiteral("LbProfit"), c.withProfit ? QStringLiteral("Profit") : QStringLiteral("Disc"));

    const SaleTotals t = SaleReportTotals(db, c);
    r.setCaption(QStringLiteral("SumNet"), money(t.net));
    r.setCaption(QStringLiteral("SumProfit"), money(t.profit));
    r.setCaption(QStringLiteral("SumExpenses"), money(t.expenses));
    r.setCaption(QStringLiteral("NetProfit"), money(t.netProfit()));
    // The expenses and net profit items show only with profit. Without them, the ReportFooter
    // height is set to 400.
    for (const char* item : {"LbExpenses", "SumExpenses", "FootRule", "LbNetProfit", "NetProfit"})
        r.setVisible(QLatin1String(item), c.withProfit);
    if (!c.withProfit)
        r.setSectionHeight(QStringLiteral("ReportFooter"), 400);
    return out;
}

Statement InvoiceSummaryStatement(const InvoiceSummaryCriteria& c) {
    Statement st{QStringLiteral("SELECT InvNo AS \"InvNo\", Dat AS \"Dat\", CID AS \"CID\", Name AS \"Name\", "
                                "Address AS \"Address\", Total AS \"Total\", DiscAmount AS \"DiscAmount\", "
                                "Net AS \"Net\", USR AS \"USR\", Stype AS \"Stype\", "
                                "CASE WHEN Stype = 2 THEN 'Return' ELSE 'Sale' END AS \"Type\", "
                                "Netprofit AS \"Netprofit\" FROM QInvSaleRetSum WHERE 1 = 1"),
                 {}};
    st.sql += kindCondition(c.kind, "Stype");
    addPeriodAndRange(st, c.from, c.to, c.invoiceFrom, c.invoiceTo);
    st.sql += QStringLiteral(" ORDER BY Dat, Stype, InvNo");
    return st;
}

InvoiceSummaryTotals InvoiceSummaryFigures(const data::Database& db, const InvoiceSummaryCriteria& c) {
    InvoiceSummaryTotals t;
    Statement listed{QStringLiteral("SELECT SUM(Total), SUM(DiscAmount), SUM(Netprofit), SUM(Net) FROM "
                                    "QInvSaleRetSum WHERE 1 = 1") +
                         kindCondition(c.kind, "Stype"),
                     {}};
    addPeriodAndRange(listed, c.from, c.to, c.invoiceFrom, c.invoiceTo);
    QSqlQuery q = db.run(listed.sql, listed.values);
    if (q.next()) {
        t.total = q.value(0).toDouble();
        t.discount = q.value(1).toDouble();
        t.profit = q.value(2).toDouble();
        t.net = q.value(3).toDouble();
    }
    Statement expenses{QStringLiteral("SELECT SUM(Amount) FROM Exp WHERE 1 = 1"), {}};
    addPeriodAndRange(expenses, c.from, c.to, std::nullopt, std::nullopt);
    // Expenses follow the period only; Exp has no invoice numbers, so the range is not applied.
    t.expenses = db.value(expenses.sql, expenses.values).toDouble();
    // Net profit sums Netprofit with no kind filter, over sales and returns of the period and
    // range, then subtracts expenses. Netprofit 5000 and expenses 1200 give 3800, even when the
    // list shows sales only.
    Statement profit{QStringLiteral("SELECT SUM(Netprofit) FROM QInvSaleRetSum WHERE 1 = 1"), {}};
    addPeriodAndRange(profit, c.from, c.to, c.invoiceFrom, c.invoiceTo);
    t.netProfit = db.value(profit.sql, profit.values).toDouble() - t.expenses;
    return t;
}

PreparedReport InvoiceSummaryReport(const data::Database& db, const InvoiceSummaryCriteria& c) {
    const Statement st = InvoiceSummaryStatement(c);
    PreparedReport out{std::make_unique<PageReport>(QStringLiteral("rptInvDiscSummary")), st.sql, st.values};
    PageReport& r = *out.report;
    r.setCaption(QStringLiteral("LbDates"), PeriodLine(c.from, c.to));
    r.setCaption(QStringLiteral("LbInvoices"), invoiceLine(c.invoiceFrom, c.invoiceTo));
    r.setCaption(QStringLiteral("LbKind"), QStringLiteral("Sale Type : ") +
                                                (c.kind == SaleKind::Sale     ? QStringLiteral(" Sale only ")
                                                 : c.kind == SaleKind::Return ? QStringLiteral(" Return Only")
                                                                              : QStringLiteral(" Sale + Return")));
    const InvoiceSummaryTotals t = InvoiceSummaryFigures(db, c);
    r.setCaption(QStringLiteral("SumTotal"), money(t.total));
    r.setCaption(QStringLiteral("SumDisc"), money(t.discount));
    r.setCaption(QStringLiteral("SumProfit"), money(t.profit));
    r.setCaption(QStringLiteral("SumNet"), money(t.net));
    // Expenses and net profit are formatted without decimals, the other sums with two.
    r.setCaption(QStringLiteral("Expenses"), platform::FormatValue(t.expenses, QStringLiteral("0")));
    r.setCaption(QStringLiteral("NetProfit"), platform::FormatValue(t.netProfit, QStringLiteral("0")));
    return out;
}

Statement CustomerInvoicesStatement(int customer, const QDate& from, const QDate& to) {
    // Amt sums the Net of each invoice's lines, one row per invoice. The inner join drops an
    // invoice that has no lines.
    return {QStringLiteral("SELECT m.InvNo AS \"InvNo\", m.Dat AS \"Dat\", SUM(l.Net) AS \"Amt\" FROM InvM m "
                           "JOIN Invoice l ON l.InvNo = m.InvNo WHERE m.Dat >= ? AND m.Dat <= ? AND m.CID = ? "
                           "GROUP BY m.InvNo, m.Dat ORDER BY m.Dat, m.InvNo"),
            {from, to, customer}};
}

PreparedReport CustomerInvoicesReport(const data::Database& db, const Choice& customer, const QDate& from,
                                      const QDate& to) {
    const Statement st = CustomerInvoicesStatement(customer.id, from, to);
    PreparedReport out{std::make_unique<PageReport>(QStringLiteral("rptCustInvoices")), st.sql, st.values};
    PageReport& r = *out.report;
    r.setCaption(QStringLiteral("LbCustomer"), QStringLiteral("Customer : ") + customer.text.toUpper());
    r.setCaption(QStringLiteral("LbDates"), PeriodLine(from, to));
    // The total repeats the same WHERE with its three marks in the same order, so st.values binds
    // unchanged.
    const double total = db.value(QStringLiteral("SELECT SUM(l.Net) FROM InvM m JOIN Invoice l ON l.InvNo = m.InvNo "
                                                 "WHERE m.Dat >= ? AND m.Dat <= ? AND m.CID = ?"),
                                  st.values)
                             .toDouble();
    r.setCaption(QStringLiteral("SumAmt"), money(total));
    return out;
}

} // namespace quilla::distribution
