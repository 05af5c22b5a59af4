/*
 * Builds the statements and page reports of the summary tab. SummaryStatement first settles which
 * documents a kind reads through EffectiveDocuments, then hands a copy of the criteria to one
 * builder per kind. Every builder takes its WHERE text and its bound values from conditions, so
 * the placeholders and the values stay in the same order. The item summaries group the lines by
 * item. The invoice summaries group the lines per document and then join the header back for its
 * date, customer and area. SummaryReport picks the layout for the kind and fills its title and its
 * three heading captions from SummaryHeadings.
 */
#include "distribution/sale_summaries.h"

#include "data/period_lines.h"
#include "data/stock_movements.h"

#include <QLocale>

namespace quilla::distribution {

namespace {

// The conditions on a document header aliased m (and its customer c), in the order the
// tab builds them: number range, salesman, area, date. With the head table named, number
// is the lines' document number, through which the period's lines are found.
QString conditions(const SummaryCriteria& c, const QString& number, QVariantList& values,
                   const QString& head = QString()) {
    // The number range is always applied and is inclusive at both ends. The values are bound by
    // position, so each value must be appended in the same order as its "?"; for example,
    // "l.InvNo" gives "l.InvNo >= ? AND l.InvNo <= ?" followed by from and to.
    QString where = QStringLiteral("%1 >= ? AND %1 <= ?").arg(number);
    values << c.invoiceFrom << c.invoiceTo;
    if (c.salesman) {
        where += QStringLiteral(" AND m.SMID = ?");
        values << *c.salesman;
    }
    if (c.area) {
        where += QStringLiteral(" AND c.AID = ?");
        values << *c.area;
    }
    // The period applies only when both dates are set; a single date is ignored.
    if (c.from && c.to) {
        where += QStringLiteral(" AND m.Dat >= ? AND m.Dat <= ?");
        values << *c.from << *c.to;
        // PeriodLinesSql appends its own values to the same list after the two dates, so its
        // placeholders come last in the text as well.
        if (!head.isEmpty())
            where += QStringLiteral(" AND ") + data::PeriodLinesSql(number, head, *c.from, *c.to, values);
    }
    return where;
}

// A line's packs, loose units as fractions of the line's pack (a return line has none:
// the item's, st).
QString linePacks(bool returns) {
    // Return lines take the pack size from the Stock row aliased st, so every statement that calls
    // this with returns set must join Stock as st.
    return data::PacksSql(QStringLiteral("l.Qty"), QStringLiteral("l.Unt"),
                          returns ? QStringLiteral("st.Pack") : QStringLiteral("l.Pack"));
}

Statement itemStatement(const SummaryCriteria& c, bool returns) {
    Statement s;
    const QString where = conditions(c, QStringLiteral("l.InvNo"), s.values, returns ? QStringLiteral("InvR") : QStringLiteral("InvM"));
    // The multi-argument arg fills %1 to %4 in one pass, so every %4 gets the packs expression.
    // The inner join on Stock drops any line whose code has no stock row. QTY counts packs only
    // and TPVal prices only those packs, so the bonus is left out of the value. Total adds the
    // bonus, with COALESCE making a missing bonus count as 0.
    s.sql = QStringLiteral("SELECT l.Code AS \"Code\", l.Name AS \"Name\", st.TP AS \"TP\", SUM(%4) AS \"QTY\", "
                           "SUM(l.Bon) AS \"Bon\", SUM(%4 + COALESCE(l.Bon, 0)) AS \"Total\", SUM(%4 * st.TP) AS \"TPVal\" "
                           "FROM %1 l JOIN %2 m ON m.InvNo = l.InvNo JOIN Customer c ON c.CID = m.CID "
                           "JOIN Stock st ON st.Code = l.Code WHERE %3 GROUP BY l.Code, l.Name, st.TP "
                           "ORDER BY l.Code, l.Name")
                .arg(returns ? QStringLiteral("InvoiceR") : QStringLiteral("Invoice"),
                     returns ? QStringLiteral("InvR") : QStringLiteral("InvM"), where, linePacks(returns));
    return s;
}

Statement quantityStatement(const SummaryCriteria& c, bool returns) {
    Statement s;
    const QString where = conditions(c, QStringLiteral("l.InvNo"), s.values, returns ? QStringLiteral("InvR") : QStringLiteral("InvM"));
    // This is a left join, so lines are kept even when no stock row exists; st is needed only for
    // the return lines' pack size.
    s.sql = QStringLiteral("SELECT l.Code AS \"Code\", l.Name AS \"Name\", SUM(%4 + COALESCE(l.Bon, 0)) AS \"Qty\" "
                           "FROM %1 l JOIN %2 m ON m.InvNo = l.InvNo JOIN Customer c ON c.CID = m.CID "
                           "LEFT JOIN Stock st ON st.Code = l.Code "
                           "WHERE %3 GROUP BY l.Code, l.Name ORDER BY l.Code, l.Name")
                .arg(returns ? QStringLiteral("InvoiceR") : QStringLiteral("Invoice"),
                     returns ? QStringLiteral("InvR") : QStringLiteral("InvM"), where, linePacks(returns));
    return s;
}

Statement itemWiseStatement(const SummaryCriteria& c) {
    Statement s;
    // QSRSM carries the customer's area as AID; its columns stand in for m and c here.
    QString where = conditions(c, QStringLiteral("m.Invno"), s.values);
    where.replace(QStringLiteral("c.AID"), QStringLiteral("m.AID"));
    // With All, no SaleType filter is added, so both 'S' and 'R' rows are summed.
    if (c.documents != SummaryDocuments::All) {
        where += QStringLiteral(" AND m.SaleType = ?");
        s.values << (c.documents == SummaryDocuments::Sale ? QStringLiteral("S") : QStringLiteral("R"));
    }
    // Worked example: Qt 10, Bn 2, RT 3, BRT 1 and TP 5 give TIssue 12, Ret 4, NtQt 8 and TPVal
    // 40; the value is taken on the net quantity.
    s.sql = QStringLiteral("SELECT m.Code AS \"Code\", m.Name AS \"Name\", m.TP AS \"TP\", SUM(m.Qt) AS \"Qty\", "
                           "SUM(m.Bn) AS \"Bon\", SUM(m.Qt + m.Bn) AS \"TIssue\", SUM(m.RT) + SUM(m.BRT) AS \"Ret\", "
                           "SUM(m.Qt + m.Bn - m.RT - m.BRT) AS \"NtQt\", SUM((m.Qt + m.Bn - m.RT - m.BRT) * m.TP) AS \"TPVal\" "
                           "FROM QSRSM m WHERE %1 GROUP BY m.Code, m.Name, m.TP ORDER BY m.Code, m.Name")
                .arg(where);
    return s;
}

// One row per document of a kind, its net total, grouped straight from the lines.
QString invoicePart(const SummaryCriteria& c, bool returns, QVariantList& values) {
    const QString where = conditions(c, QStringLiteral("l.InvNo"), values, returns ? QStringLiteral("InvR") : QStringLiteral("InvM"));
    // Returns: alone they read positive; with the sales they net off.
    const QString net = returns && c.documents == SummaryDocuments::All ? QStringLiteral("-SUM(l.Net)")
                                                                        : QStringLiteral("SUM(l.Net)");
    // Grouped by the document number alone, then named: grouping by the names too costs
    // a sort of every line by text. The area printed is the customer's, which the area
    // criterion filters on (not the one the document is booked to).
    const QString head = returns ? QStringLiteral("InvR") : QStringLiteral("InvM");
    // Categ is 1 for sales and 2 for returns, so the outer ORDER BY lists all the sales before the
    // returns. %4 names the head table twice: once for the filtered grouping and once for the join
    // that fetches the header fields.
    return QStringLiteral("SELECT %1 AS Categ, h.InvNo, h.Dat, h.CID, cu.Name AS CName, a.Name AS AreaName, g.Net "
                          "FROM (SELECT m.InvNo, %2 AS Net FROM %3 l JOIN %4 m ON m.InvNo = l.InvNo "
                          "LEFT JOIN Customer c ON c.CID = m.CID WHERE %5 GROUP BY m.InvNo) g "
                          "JOIN %4 h ON h.InvNo = g.InvNo LEFT JOIN Customer cu ON cu.CID = h.CID "
                          "LEFT JOIN Area a ON a.AID = cu.AID")
        .arg(returns ? QStringLiteral("2") : QStringLiteral("1"), net,
             returns ? QStringLiteral("InvoiceR") : QStringLiteral("Invoice"), head, where);
}

Statement invoiceStatement(const SummaryCriteria& c) {
    Statement s;
    QStringList parts;
    // Sale keeps only the sales part and Return keeps only the returns part, while All keeps both.
    // Each part appends its values as it is built, so the values follow the order in which the
    // parts are joined.
    if (c.documents != SummaryDocuments::Return)
        parts << invoicePart(c, false, s.values);
    if (c.documents != SummaryDocuments::Sale)
        parts << invoicePart(c, true, s.values);
    // Categ is selected inside the union only so that it can order the rows; the outer select
    // leaves it out.
    s.sql = QStringLiteral("SELECT InvNo AS \"InvNo\", Dat AS \"Dat\", CID AS \"CID\", CName AS \"CName\", "
                           "AreaName AS \"AreaName\", Net AS \"Net\" FROM (%1) x ORDER BY Categ, InvNo")
                .arg(parts.join(QStringLiteral(" UNION ALL ")));
    return s;
}

} // namespace

// Worked example: Quantity with All becomes Sale, and the Return kind reads Return whatever was
// chosen. SaleStock with Return stays Return, and the per-document kinds keep the choice as it is.
SummaryDocuments EffectiveDocuments(SummaryKind kind, SummaryDocuments chosen) {
    if ((kind == SummaryKind::SaleStock || kind == SummaryKind::Quantity) && chosen == SummaryDocuments::All)
        return SummaryDocuments::Sale;
    if (kind == SummaryKind::Return)
        return SummaryDocuments::Return;
    return chosen;
}

Statement SummaryStatement(SummaryKind kind, const SummaryCriteria& criteria) {
    // A copy is taken so the caller's choice is left untouched; the builders see only the
    // effective documents.
    SummaryCriteria c = criteria;
    c.documents = EffectiveDocuments(kind, criteria.documents);
    switch (kind) {
    case SummaryKind::SaleStock:
    case SummaryKind::Return:
        return itemStatement(c, c.documents == SummaryDocuments::Return);
    case SummaryKind::Quantity:
        return quantityStatement(c, c.documents == SummaryDocuments::Return);
    case SummaryKind::ItemWise:
        return itemWiseStatement(c);
    case SummaryKind::Invoice:
    case SummaryKind::CustomerInvoice:
        return invoiceStatement(c);
    }
    // This is reached only for a value outside the enum, and it yields an empty statement.
    return {};
}

QStringList SummaryHeadings(SummaryKind kind, const SummaryCriteria& c) {
    // The C locale keeps the month abbreviations in English whatever the system locale is.
    const QLocale en = QLocale::c();
    // Worked example: invoiceFrom 100 and invoiceTo 250 give " From Inv # 100  To Inv # 250".
    const QString number = QStringLiteral(" From Inv # %1  To Inv # %2").arg(c.invoiceFrom).arg(c.invoiceTo);
    QString date = c.from && c.to ? QStringLiteral("From : %1  To : %2")
                                        .arg(en.toString(*c.from, QStringLiteral("dd-MMM-yyyy")),
                                             en.toString(*c.to, QStringLiteral("dd-MMM-yyyy")))
                                  : QStringLiteral(" ");
    if (c.salesman) {
        // The return summaries add the salesman to the period; the others name him instead.
        if (kind == SummaryKind::Return || kind == SummaryKind::CustomerInvoice)
            date += QStringLiteral(", Salesman : ") + c.salesmanText;
        else
            date = QStringLiteral("Salesman : ") + c.salesmanText;
    }
    const QString area = c.area ? QStringLiteral("Area : ") + c.areaText : QStringLiteral(" ");
    return {number, date, area};
}

PreparedReport SummaryReport(SummaryKind kind, const SummaryCriteria& c) {
    const Statement st = SummaryStatement(kind, c);
    const SummaryDocuments docs = EffectiveDocuments(kind, c.documents);
    QString layout, name;
    QString title; // the title when it depends on the documents
    // These are the caption items of rptSaleStockSumm and its sibling layouts; the Quantity layout
    // uses Label9 for its title and Label10 to Label12 for its headings instead.
    QString titleItem = QStringLiteral("Label1");
    QStringList labels{QStringLiteral("Label3"), QStringLiteral("Label4"), QStringLiteral("Label5")};
    switch (kind) {
    case SummaryKind::SaleStock:
        layout = QStringLiteral("rptSaleStockSumm");
        if (docs == SummaryDocuments::Return)
            title = QStringLiteral("Sale Return Summary");
        break;
    case SummaryKind::Return:
        layout = QStringLiteral("rptSaleStockSumm");
        name = QStringLiteral("rptReturnStockSumm");
        title = QStringLiteral("Rturn Stock Summary");
        break;
    case SummaryKind::Quantity:
        layout = QStringLiteral("rptSaleSmry");
        titleItem = QStringLiteral("Label9");
        labels = {QStringLiteral("Label10"), QStringLiteral("Label11"), QStringLiteral("Label12")};
        if (docs == SummaryDocuments::Return)
            title = QStringLiteral("R E T U R N   S U M M A R Y");
        break;
    case SummaryKind::ItemWise:
        layout = QStringLiteral("rptSaleReturnSumm");
        break;
    case SummaryKind::Invoice:
        layout = QStringLiteral("rptInvSummary");
        break;
    case SummaryKind::CustomerInvoice:
        layout = QStringLiteral("rptInvSummary");
        name = QStringLiteral("rptRetInvSummary");
        title = docs == SummaryDocuments::All    ? QStringLiteral("Customer Sale and Return Summary")
                : docs == SummaryDocuments::Sale ? QStringLiteral("Customer Sale Summary")
                                                 : QStringLiteral("Customer Return Summary");
        break;
    }
    // The PreparedReport owns the page report and carries the statement's SQL with its bound
    // values.
    PreparedReport out{std::make_unique<platform::report::PageReport>(layout), st.sql, st.values};
    if (!name.isEmpty())
        out.report->layout().name = name; // one frame serves both reports
    // When no title is set, the title stays as the layout gives it.
    if (!title.isEmpty())
        out.report->setCaption(titleItem, title);
    const QStringList h = SummaryHeadings(kind, c);
    // SummaryHeadings returns three texts, in the same order as the three labels.
    for (int i = 0; i < 3; ++i)
        out.report->setCaption(labels[i], h[i]);
    return out;
}

} // namespace quilla::distribution
