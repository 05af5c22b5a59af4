/*
 * Builds the SQL and page reports for claims against a company, and the company-wise purchase and
 * sale summary. claimPart writes one SELECT over either the sale tables or the return tables,
 * picking its columns and filter by claim kind and appending bind values in the order their
 * placeholders appear. ClaimStatement joins the sale part and, if asked, the return part, then
 * wraps them in an outer select that sorts the rows. ClaimReport pairs that statement with a
 * layout and its heading captions. WriteCompanyWise fills this workstation's General rows and the
 * period totals, and CompanyWiseReport reads those rows back, so it must run after
 * WriteCompanyWise for the same workstation.
 */
#include "distribution/claims.h"

#include "data/period_lines.h"
#include "data/stock_movements.h"
#include "platform/formatting.h"

namespace quilla::distribution {

namespace {

// One part of a claim: the sale documents, or the returns (quantities negated).
QString claimPart(const ClaimCriteria& c, bool returns, QVariantList& values) {
    // head is the document table and lines is its line table: sales read InvM with Invoice,
    // returns read InvR with InvoiceR.
    const QString head = returns ? QStringLiteral("InvR") : QStringLiteral("InvM");
    const QString lines = returns ? QStringLiteral("InvoiceR") : QStringLiteral("Invoice");
    // The sign is put in front of each quantity and money column, so a return line's figures come
    // out negative and net off the sales in the same list; for sales it is empty.
    const QString sign = returns ? QStringLiteral("-1 * ") : QString();
    // Sales value at the item's trade price now, returns at the one written on the line.
    const QString tp = returns ? QStringLiteral("l.TP") : QStringLiteral("s.TP");
    // Packs, loose units as fractions of the line's pack (a return line has none: the item's).
    const QString qty = data::PacksSql(QStringLiteral("l.Qty"), QStringLiteral("l.Unt"),
                                       returns ? QStringLiteral("s.Pack") : QStringLiteral("l.Pack"));
    // Placeholders are bound in the order they appear in the final text: column values first, then
    // the filter, period and company. Both parts share one list, and the sale part is built first,
    // so the return part's values follow it in the same order as the UNION ALL.
    QString columns, filter;
    switch (c.kind) {
    case ClaimKind::Discount:
        columns = QStringLiteral("m.Dat AS \"Dat\", cu.Name AS \"Name\", m.InvNo AS \"InvNo\", l.Code AS \"Code\", "
                                 "l.Name AS \"Product\", %1%3 AS \"Qty\", %2 AS \"TP\", l.Disc AS \"Disc\", "
                                 "l.Disc - ? AS \"Extra\", %1(s.TP * (l.Disc - ?) / 100 * %3) AS \"Total\"")
                      .arg(sign, tp, qty);
        // Extra and Total each hold one placeholder, so the limit is added twice. Example: limit
        // 3, Disc 5, s.TP 100, 10 packs gives Extra 2 and Total 100 * 2 / 100 * 10 = 20.
        values << c.limit << c.limit;
        // Strictly above: a line discounted exactly at the limit is not claimed.
        filter = QStringLiteral("l.Disc > ?");
        values << c.limit;
        break;
    case ClaimKind::Bonus:
        columns = QStringLiteral("m.Dat AS \"Dat\", m.InvNo AS \"InvNo\", cu.Name AS \"Name\", l.Name AS \"ItemName\", "
                                 "%1%3 AS \"Qty\", %1l.Bon AS \"Bon\", %2 AS \"TP\", %1l.Bon * %2 AS \"TPVal\"")
                      .arg(sign, tp, qty);
        // Only lines that gave bonus packs; TPVal values those packs at the trade price chosen
        // above.
        filter = QStringLiteral("l.Bon > 0");
        break;
    case ClaimKind::TradePrice:
        columns = QStringLiteral("m.Dat AS \"Dat\", cu.Name AS \"Name\", m.InvNo AS \"InvNo\", l.Name AS \"Product\", "
                                 "%1%3 AS \"Qty\", %2 AS \"TP\", l.STP AS \"STP\", %2 - l.STP AS \"Diff\", "
                                 "%1(%2 - l.STP) * %3 AS \"Total\"")
                      .arg(sign, tp, qty);
        // A column alias cannot be used in WHERE, so the Diff expression is written out again.
        // Example: trade price 50, STP 45, 4 packs gives Diff 5 and Total 20.
        filter = QStringLiteral("%1 - l.STP > 0").arg(tp);
        break;
    }
    QString where = filter;
    // The period applies only when both dates are set; a single date is ignored. The two dates are
    // added before PeriodLinesSql adds its own values, matching the order of the placeholders.
    if (c.from && c.to) {
        where += QStringLiteral(" AND m.Dat >= ? AND m.Dat <= ? AND ");
        values << *c.from << *c.to;
        where += data::PeriodLinesSql(QStringLiteral("l.InvNo"), head, *c.from, *c.to, values);
    }
    // The company is the stock item's, so the claim covers that company's products on any invoice.
    if (c.company) {
        where += QStringLiteral(" AND s.cmp = ?");
        values << *c.company;
    }
    // The kind and line number only order the rows: a document's lines in their own order
    // on both servers, an invoice before a return of the same number and day.
    return QStringLiteral("SELECT %1, %5 AS ClaimPart, l.SNO AS ClaimLine FROM %2 m JOIN %3 l ON l.InvNo = m.InvNo "
                          "JOIN Stock s ON s.Code = l.Code JOIN Customer cu ON cu.CID = m.CID WHERE %4")
        .arg(columns, head, lines, where, returns ? QStringLiteral("2") : QStringLiteral("1"));
}

// With no full period the caption is a single space, which leaves the heading blank.
QString dateText(const std::optional<QDate>& from, const std::optional<QDate>& to) {
    return from && to ? QStringLiteral("From : %1  To : %2")
                            .arg(from->toString(QStringLiteral("dd/MM/yyyy")), to->toString(QStringLiteral("dd/MM/yyyy")))
                      : QStringLiteral(" ");
}

} // namespace

// Up to four decimals with trailing zeros dropped, so the limit is shown as typed.
QString ShortestNumber(double value) { return platform::FormatValue(value, QStringLiteral("0.####")); }

Statement ClaimStatement(const ClaimCriteria& c) {
    Statement s;
    QString sql = claimPart(c, false, s.values);
    // Every line is kept (UNION ALL): two identical lines on two invoices are two claims.
    if (c.withReturns)
        sql += QStringLiteral(" UNION ALL ") + claimPart(c, true, s.values);
    // These names match the aliases claimPart gives each kind. Selecting them by name keeps
    // ClaimPart and ClaimLine out of the result, because they are used only for sorting.
    const QStringList shown = c.kind == ClaimKind::Discount
                                  ? QStringList{"Dat", "Name", "InvNo", "Code", "Product", "Qty", "TP", "Disc", "Extra", "Total"}
                              : c.kind == ClaimKind::Bonus
                                  ? QStringList{"Dat", "InvNo", "Name", "ItemName", "Qty", "Bon", "TP", "TPVal"}
                                  : QStringList{"Dat", "Name", "InvNo", "Product", "Qty", "TP", "STP", "Diff", "Total"};
    QStringList columns;
    for (const QString& name : shown)
        columns << QStringLiteral("c.\"%1\" AS \"%1\"").arg(name);
    // Part 1 (sale) sorts before part 2 (return), and ClaimLine keeps each document's lines in
    // order.
    s.sql = QStringLiteral("SELECT %1 FROM (%2) c ORDER BY c.\"Dat\", c.\"InvNo\", c.ClaimPart, c.ClaimLine")
                .arg(columns.join(QStringLiteral(", ")), sql);
    return s;
}

PreparedReport ClaimReport(const ClaimCriteria& c) {
    const Statement st = ClaimStatement(c);
    // Each kind has its own layout, fed the same SQL and values as the list in the grid.
    const QString layout = c.kind == ClaimKind::Discount ? QStringLiteral("rptDiscClaim")
                           : c.kind == ClaimKind::Bonus  ? QStringLiteral("rptBonClaim")
                                                         : QStringLiteral("rptTPS");
    PreparedReport out{std::make_unique<platform::report::PageReport>(layout), st.sql, st.values};
    // The marker in the heading shows whether returns are netted in: "* + *" with returns, "*"
    // with sales only.
    const QString marker = c.withReturns ? QStringLiteral("* + *") : QStringLiteral("*");
    const QString company = c.company ? QStringLiteral("Company : ") + c.companyText : QStringLiteral("Company :  All");
    // The discount layout has its own caption labels and a line for the limit. The other two
    // layouts share Label12 and Label13, and put the marker on the company line.
    if (c.kind == ClaimKind::Discount) {
        out.report->setCaption(QStringLiteral("Label11"), dateText(c.from, c.to));
        out.report->setCaption(QStringLiteral("Label15"), company);
        out.report->setCaption(QStringLiteral("Label16"), QStringLiteral("Discount Exceeding from : %1,  ( %2)")
                                                               .arg(ShortestNumber(c.limit), marker));
    } else {
        out.report->setCaption(QStringLiteral("Label12"), dateText(c.from, c.to));
        out.report->setCaption(QStringLiteral("Label13"), company + QStringLiteral(",  ( %1)").arg(marker));
    }
    return out;
}

CompanyWiseSummary WriteCompanyWise(const data::Database& db, const QString& ws, const QDate& from, const QDate& to,
                                    const std::function<void(int, int)>& progress) {
    CompanyWiseSummary out;
    // Reports through progress after each of the three steps below.
    const StepListener steps{progress, 3};
    // The delete, the insert and the two totals run in one transaction, so the old rows are not
    // removed unless the new ones are written.
    db.transaction([&] {
        // Only this workstation's rows: other reports keep theirs in the same table.
        db.run(QStringLiteral("DELETE FROM General WHERE CompN = ?"), {ws});
        steps.done(1);
        // Bound in placeholder order: ws for CompN in the select list, the dates for
        // StockPurchase, then whatever SaleAndReturnPeriodSql appends for the sale filter.
        QVariantList values{ws, from, to};
        const QString salePeriod = data::SaleAndReturnPeriodSql(from, to, values);
        // Returns are stored negative in the views: purchase returns are written as a
        // positive amount under "Return", and the net sale already has returns off.
        out.companies =
            db.run(QStringLiteral(
                       "INSERT INTO General (SNO, Detail, A1, B1, C1, D1, E1, CompN) "
                       "SELECT co.ID, co.Name, COALESCE(p.A1, 0), COALESCE(p.B1, 0), COALESCE(s.C1, 0), COALESCE(k.D1, 0), "
                       "COALESCE(s.E1, 0), ? FROM Company co "
                       "LEFT JOIN (SELECT cmp, SUM(CASE WHEN categ = 1 THEN Net END) AS A1, "
                       "-SUM(CASE WHEN categ = 2 THEN Net END) AS B1 FROM StockPurchase "
                       "WHERE Dat >= ? AND Dat <= ? GROUP BY cmp) p ON p.cmp = co.ID "
                       "LEFT JOIN (SELECT cmp, SUM(Net) AS C1, SUM(Profit) AS E1 FROM SaleAndReturn "
                       "WHERE %1 GROUP BY cmp) s ON s.cmp = co.ID "
                       "LEFT JOIN (SELECT cmp, SUM(Cost * Qty) AS D1 FROM Stock GROUP BY cmp) k ON k.cmp = co.ID "
                       // A company drops out only when each of its four figures is 0.
                       "WHERE COALESCE(p.A1, 0) <> 0 OR COALESCE(p.B1, 0) <> 0 OR COALESCE(s.C1, 0) <> 0 "
                       "OR COALESCE(s.E1, 0) <> 0")
                       .arg(salePeriod),
                   values)
                .numRowsAffected();
        steps.done(2);
        // The period's expenses, 0 when there are none.
        out.expenses = db.value(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM Exp WHERE Dat >= ? AND Dat <= ?"),
                                {from, to})
                           .toDouble();
        // A separate value list, because this statement binds only the period's own placeholders.
        QVariantList period;
        const QString inPeriod = data::SaleAndReturnPeriodSql(from, to, period);
        // Profit of the whole period, not only that of the companies written to General.
        out.profit = db.value(QStringLiteral("SELECT COALESCE(SUM(Profit), 0) FROM SaleAndReturn WHERE ") + inPeriod, period)
                         .toDouble();
        steps.done(3);
    });
    return out;
}

PreparedReport CompanyWiseReport(const QString& ws, const QDate& from, const QDate& to, const CompanyWiseSummary& sum) {
    // NP is worked out on reading as A1 - B1, purchases less purchase returns; the rows come in
    // company ID order.
    PreparedReport out{std::make_unique<platform::report::PageReport>(QStringLiteral("cmpDet")),
                       QStringLiteral("SELECT SNO AS \"SNO\", Detail AS \"Detail\", A1 AS \"prch\", B1 AS \"PR\", "
                                      "A1 - B1 AS \"NP\", C1 AS \"NS\", E1 AS \"profit\", D1 AS \"closing\" "
                                      "FROM General WHERE CompN = ? ORDER BY SNO"),
                       {ws}};
    out.report->setCaption(QStringLiteral("Label21"), QStringLiteral("From : %1 To : %2")
                                                          .arg(from.toString(QStringLiteral("dd/MM/yyyy")),
                                                               to.toString(QStringLiteral("dd/MM/yyyy"))));
    out.report->setCaption(QStringLiteral("Label2"), platform::FormatAmount(sum.expenses));
    // Example: profit 12000 and expenses 2500 show as 9,500.00.
    out.report->setCaption(QStringLiteral("Label3"), platform::FormatValue(sum.netProfit(), QStringLiteral("#,##0.00")));
    return out;
}

} // namespace quilla::distribution
