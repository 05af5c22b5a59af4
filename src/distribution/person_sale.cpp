/*
 * Builds the person sale report. PersonSaleStatement turns the criteria into SQL and bound values
 * on one of two sale views, and PersonSaleHeadings turns them into five heading texts.
 * PersonSaleReport pairs both with the page layout. Placeholders and values are appended in step,
 * so any new filter must add its values at the same point it adds its text.
 */
#include "distribution/person_sale.h"

#include "data/period_lines.h"
#include "data/stock_movements.h"

namespace quilla::distribution {

Statement PersonSaleStatement(const PersonSaleCriteria& c) {
    // rep chooses the column names: srid and Area for a representative, smid and AID for a
    // salesman.
    const bool rep = c.person == Person::Representative;
    // Both views carry sales (Categ 1) and returns (Categ 2): "Only Sale" keeps the sales.
    QString sql = QStringLiteral("SELECT Dat AS \"Dat\", InvNo AS \"InvNo\", CID AS \"CID\", CName AS \"Cname\", "
                                 "Name AS \"Name\", %3 AS \"Qty\", Net AS \"Net\" FROM %1 WHERE %2 = ?")
                      .arg(c.withReturns ? QStringLiteral("SaleAndReturn") : QStringLiteral("StockSale"),
                           rep ? QStringLiteral("srid") : QStringLiteral("smid"),
                           // packs, loose units as fractions of the line's pack (signed with
                           // the line: returns are negative in both columns)
                           data::PacksSql(QStringLiteral("Qty"), QStringLiteral("UNT"), QStringLiteral("Pack")));
    // The values start with the person id for the first placeholder. The period helper is handed
    // the same list, so its values follow the id, ahead of company and areas.
    QVariantList values{c.id};
    if (!c.withReturns)
        sql += QStringLiteral(" AND Categ = 1");
    // The period filter applies only when both ends are set.
    if (c.from && c.to)
        sql += QStringLiteral(" AND ") + data::SaleAndReturnPeriodSql(*c.from, *c.to, values);
    if (c.company) {
        sql += QStringLiteral(" AND cmp = ?");
        values << *c.company;
    }
    // For example, a salesman with areas {3, 7} adds " AND AID IN (?, ?)" and the values 3 and 7.
    // An empty list adds no condition, the same as no list at all.
    if (c.areas && !c.areas->isEmpty()) {
        QStringList marks;
        for (int a : *c.areas) {
            marks << QStringLiteral("?");
            values << a;
        }
        sql += QStringLiteral(" AND %1 IN (%2)").arg(rep ? QStringLiteral("Area") : QStringLiteral("AID"),
                                                     marks.join(QStringLiteral(", ")));
    }
    // With returns, Categ 1 sorts before Categ 2, so all sales come before all returns, each in
    // invoice and line order.
    sql += c.withReturns ? QStringLiteral(" ORDER BY Categ, InvNo, SNO") : QStringLiteral(" ORDER BY InvNo, SNO");
    return {sql, values};
}

QStringList PersonSaleHeadings(const PersonSaleCriteria& c) {
    const QString person = (c.person == Person::Salesman ? QStringLiteral("Salman : ") : QStringLiteral("Sale Rep. : ")) +
                           c.personText;
    const QString company = c.company ? QStringLiteral("Company : ") + c.companyText : QStringLiteral("Company : All");
    // Without a period the date caption is a single space rather than an empty text.
    const QString date = c.from && c.to ? QStringLiteral("From : %1  To : %2")
                                              .arg(c.from->toString(QStringLiteral("dd/MM/yyyy")),
                                                   c.to->toString(QStringLiteral("dd/MM/yyyy")))
                                        : QStringLiteral(" ");
    // The area caption lists the texts in areaItems, joined by a comma and two spaces.
    const QString area = c.areas && !c.areas->isEmpty()
                             ? QStringLiteral("Area : ") + c.areaItems.join(QStringLiteral(",  "))
                             : QStringLiteral("Areas : All");
    return {person, company, date, area, c.withReturns ? QStringLiteral("Sale + Return") : QStringLiteral("Sale Only")};
}

PreparedReport PersonSaleReport(const PersonSaleCriteria& c) {
    const Statement s = PersonSaleStatement(c);
    // One layout serves both: the representative's differs only in its title.
    PreparedReport out{std::make_unique<platform::report::PageReport>(QStringLiteral("rptSalemanSale")), s.sql, s.values};
    if (c.person == Person::Representative) {
        out.report->layout().name = QStringLiteral("rptSaleRepSale");
        out.report->setCaption(QStringLiteral("LbTitle"), QStringLiteral("SALE REPRESENTATIVE REPORT"));
    }
    const QStringList h = PersonSaleHeadings(c);
    // The five labels take the headings in order: person, company, date, area, kind. h.value gives
    // an empty text for any missing index.
    const char* labels[] = {"Label1", "Label13", "Label3", "Label4", "Label14"};
    for (int i = 0; i < 5; ++i)
        out.report->setCaption(QLatin1String(labels[i]), h.value(i));
    return out;
}

} // namespace quilla::distribution
