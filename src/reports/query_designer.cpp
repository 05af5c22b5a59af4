/*
 * Builds a parameterised SQL statement for a report tab, together with its bound values and the
 * criteria line printed under the title, from the criteria the user ticked. QryDes chooses a
 * builder by tab number. Each builder adds WHERE fragments to a list and appends each fragment's
 * values to q.values in the same order, so the placeholders and values always line up. whereOf
 * joins the fragments into one clause. The criteria text is built up separately as each condition
 * is added. A tab number with no builder gets an empty DesignedQuery.
 */
#include "reports/query_designer.h"

#include "platform/formatting.h"

#include <QStringList>

namespace quilla::reports {

namespace {

// Adds the period condition and starts the criteria line with it.
void addPeriod(DesignedQuery& q, QStringList& where, const QryDesCriteria& c, const QString& column) {
    // With no date ticked, this adds no condition, no values and no text, so the criteria line
    // starts with whatever the caller appends next.
    if (!c.date)
        return;
    where << QStringLiteral("%1 >= ? AND %1 <= ?").arg(column);
    // From is pushed before To to match the two placeholders just added.
    q.values << c.date->first << c.date->second;
    const QString pattern = QStringLiteral("dd/MM/yyyy");
    q.criteria += QStringLiteral("From :") + platform::FormatDate(c.date->first, pattern) + QStringLiteral("  To : ") +
                  platform::FormatDate(c.date->second, pattern);
}

QString whereOf(const QStringList& where) {
    // An empty list gives empty text, so the statement has no WHERE at all; ["Categ = 1", "CID =
    // ?"] gives " WHERE Categ = 1 AND CID = ?".
    return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}

DesignedQuery invoiceDetail(const QryDesCriteria& c) {
    DesignedQuery q;
    // Categ = 1 is always applied and binds no value, so when a date is ticked, the first value is
    // still the period's From.
    QStringList where{QStringLiteral("Categ = 1")};
    addPeriod(q, where, c, QStringLiteral("Dat"));
    if (c.party) {
        where << QStringLiteral("CID = ?");
        q.values << c.party->id;
        // The leading spaces separate this from the period text; with no date ticked, the criteria
        // line begins with them.
        q.criteria += QStringLiteral("   Customer : %1 / %2").arg(c.party->id).arg(c.party->text);
    }
    q.sql = QStringLiteral("SELECT Dat AS \"Dat\", InvNo AS \"InvNo\", CName AS \"CName\", Name AS \"Name\", STP AS \"STP\", "
                           "Qty AS \"Qty\", Disc AS \"Disc\", Net AS \"Total\", Bon AS \"Bon\", Stax AS \"Stax\" "
                           "FROM SaleAndReturn") +
            whereOf(where) + QStringLiteral(" ORDER BY InvNo, Dat, SNO");
    return q;
}

DesignedQuery purchaseDetail(const QryDesCriteria& c) {
    DesignedQuery q;
    QStringList where;
    // The column is qualified because Purchase and PurchM are joined.
    addPeriod(q, where, c, QStringLiteral("PurchM.Dat"));
    if (c.party) {
        where << QStringLiteral("Supplier.SID = ?");
        q.values << c.party->id;
        q.criteria += QStringLiteral("   Supplier : %1 / %2").arg(c.party->id).arg(c.party->text);
    }
    q.sql = QStringLiteral("SELECT PurchM.Dat AS \"Dat\", PurchM.CRD AS \"CRD\", Supplier.Name AS \"Name\", "
                           "Purchase.Name AS \"Product\", Purchase.TP AS \"TP\", Purchase.Qty AS \"Qty\", "
                           "Purchase.Bon AS \"Bon\", Purchase.Net AS \"Net\", Purchase.Stax AS \"Stax\", "
                           "Purchase.Disc AS \"Disc\" FROM Purchase JOIN PurchM ON Purchase.CRD = PurchM.CRD "
                           "JOIN Supplier ON PurchM.SID = Supplier.SID") +
            whereOf(where) + QStringLiteral(" ORDER BY PurchM.Dat, PurchM.CRD, Purchase.SNO");
    return q;
}

DesignedQuery personSale(const QryDesCriteria& c, const QString& personColumn) {
    DesignedQuery q;
    // The person condition is always first, so its value is always first: the values run person,
    // company, From, To, then the invoice bounds.
    QStringList where{personColumn + QStringLiteral(" = ?")};
    q.values << c.person.id;
    if (c.company) {
        where << QStringLiteral("cmp = ?");
        q.values << c.company->id;
    }
    addPeriod(q, where, c, QStringLiteral("Dat"));
    // The company text is added after addPeriod, so the criteria line starts with the period even
    // though the company's condition comes before the date's in the WHERE list.
    if (c.company)
        q.criteria += QStringLiteral(", Comp:") + c.company->text;
    if (c.invoices) {
        where << QStringLiteral("InvNo >= ? AND InvNo <= ?");
        q.values << c.invoices->first << c.invoices->second;
        q.criteria += QStringLiteral("   From Inv# : %1 To:%2").arg(c.invoices->first).arg(c.invoices->second);
    }
    q.sql = QStringLiteral("SELECT Dat AS \"Dat\", InvNo AS \"InvNo\", Code AS \"Code\", Name AS \"Name\", STP AS \"STP\", "
                           "Qty AS \"Qty\", UNT AS \"UNT\", Bon AS \"Bon\", Net AS \"Net\" FROM SaleAndReturn") +
            whereOf(where) + QStringLiteral(" ORDER BY Categ, Dat, InvNo, SNO");
    return q;
}

// The salary sheet's every column, from the salary view with the tab's filters.
DesignedQuery salary(const QryDesCriteria& c) {
    DesignedQuery q;
    QStringList where;
    if (c.months) {
        where << QStringLiteral("Sno >= ? AND Sno <= ?");
        // Months are filtered by their serial ids, not by their names; the names only go into the
        // criteria line.
        q.values << c.months->first.id << c.months->second.id;
        q.criteria += QStringLiteral("From :") + c.months->first.text + QStringLiteral("  To : ") + c.months->second.text;
    }
    if (c.employee) {
        where << QStringLiteral("EID = ?");
        q.values << c.employee->id;
        q.criteria += QStringLiteral("  Employee : %1 / %2").arg(c.employee->id).arg(c.employee->text);
    }
    q.sql = QStringLiteral("SELECT EID AS \"EID\", Name AS \"Name\", Pay AS \"Pay\", PrevC AS \"PrevC\", "
                           "POther AS \"Pother\", DSec AS \"Dsec\", DAdv AS \"DAdv\", DOP AS \"DOP\", "
                           "DOther AS \"Dother\", Total AS \"Total\", Dys AS \"Dys\", GPay AS \"GPay\", "
                           "PrevT AS \"PrevT\", Paid AS \"Paid\", Bal AS \"Bal\", Mont AS \"Mont\" FROM QStaff") +
            whereOf(where) + QStringLiteral(" ORDER BY RowNo");
    return q;
}

} // namespace

// Tabs 5 and 8 share one builder and differ only in the column that holds the person.
DesignedQuery QryDes(int tab, const QryDesCriteria& c) {
    switch (tab) {
    case 2:
        return invoiceDetail(c);
    case 3:
        return purchaseDetail(c);
    case 5:
        return personSale(c, QStringLiteral("smid"));
    case 6:
        return salary(c);
    case 8:
        return personSale(c, QStringLiteral("srid"));
    default:
        return {};
    }
}

} // namespace quilla::reports
