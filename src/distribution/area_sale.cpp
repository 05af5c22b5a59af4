#include "distribution/area_sale.h"

#include "data/stock_movements.h"
#include "distribution/distribution_reports.h"

#include <QLocale>

namespace quilla::distribution {

namespace {

QString basisName(ValueBasis b) {
    return b == ValueBasis::TradePrice ? QStringLiteral("TP") : b == ValueBasis::SalePrice ? QStringLiteral("STP")
                                                                                           : QStringLiteral("Cost");
}

// One pass of the line selection: the sale invoices, or the sale returns, whose lines
// pass the criteria, numbered on from offset. Returns the lines written.
qint64 selectLines(const data::Database& db, const QString& workstation, const AreaSaleCriteria& c, bool returns,
                   qint64 offset) {
    const QString head = returns ? QStringLiteral("InvR") : QStringLiteral("InvM");
    const QString lines = returns ? QStringLiteral("InvoiceR") : QStringLiteral("Invoice");
    // Sold quantities go to Qty/Bon, returned ones to Ret/BRet; loose units count as
    // fractions of the line's pack (a return line has none: the item's).
    const QString packs = data::PacksSql(QStringLiteral("l.Qty"), QStringLiteral("l.Unt"),
                                         returns ? QStringLiteral("s.Pack") : QStringLiteral("l.Pack"));
    const QString quantities = returns ? QStringLiteral("0, 0, %1, l.Bon").arg(packs) : QStringLiteral("%1, l.Bon, 0, 0").arg(packs);
    QString where = QStringLiteral("1 = 1");
    QVariantList values{offset, workstation};
    if (c.from && c.to) {
        where += QStringLiteral(" AND m.Dat >= ? AND m.Dat <= ?");
        values << *c.from << *c.to;
    }
    if (c.company) {
        where += QStringLiteral(" AND s.cmp = ?");
        values << *c.company;
    }
    if (c.groupFrom && c.groupTo) {
        where += QStringLiteral(" AND s.Grp >= ? AND s.Grp <= ?");
        values << *c.groupFrom << *c.groupTo;
    }
    // Stock and Company are inner joins: a line whose item is not in stock is not counted.
    const QString sql =
        QStringLiteral("INSERT INTO AreaSale1 (SNO, Area, Code, Name, Qty, Bon, Ret, BRet, Cost, TP, STP, CompN) "
                       "SELECT ? + ROW_NUMBER() OVER (ORDER BY m.InvNo, l.SNO), a.ShortName, l.Code, l.Name, %3, "
                       "s.Cost, s.TP, l.STP, ? "
                       "FROM %1 m JOIN %2 l ON l.InvNo = m.InvNo JOIN Customer c ON c.CID = m.CID "
                       "JOIN Area a ON a.AID = %4 JOIN Stock s ON s.Code = l.Code JOIN Company co ON co.ID = s.cmp "
                       "WHERE %5")
            .arg(head, lines, quantities, c.openArea ? QStringLiteral("m.TAr") : QStringLiteral("c.AID"), where);
    return qMax(0, db.run(sql, values).numRowsAffected());
}

QString areaPair(int k) { return QStringLiteral("A%1, B%1").arg(k); }
// Quoted aliases keep the column names' case on PostgreSQL, for exports and bindings.
QString quotedPair(int k) { return QStringLiteral("A%1 AS \"A%1\", B%1 AS \"B%1\"").arg(k); }

} // namespace

int AreaSaleGeneration::lists() const { return AreaSaleListCount(areas); }

int AreaSaleListCount(int areas) {
    const int n = std::min(areas, kMaxAreas);
    return n / kAreasPerList + (n % kAreasPerList != 0 ? 1 : 0);
}

QString AreaSaleCriteriaText(const AreaSaleCriteria& c) {
    const QLocale en = QLocale::c();
    QString text;
    if (c.company)
        text += QStringLiteral(", Company : ") + c.companyText;
    if (c.from && c.to)
        text += QStringLiteral(", From Date : ") + en.toString(*c.from, QStringLiteral("dd/MMM/yyyy")) +
                QStringLiteral("   To : ") + en.toString(*c.to, QStringLiteral("dd/MMM/yyyy"));
    if (c.groupFrom && c.groupTo)
        text += QStringLiteral(", Group : ") + *c.groupFrom + QStringLiteral("  To ") + *c.groupTo;
    text += QStringLiteral(", Based on : ") + basisName(c.basis);
    if (text.startsWith(QLatin1Char(',')))
        text = text.mid(1).trimmed();
    return text;
}

AreaSaleGeneration GenerateAreaSale(const data::Database& db, const QString& workstation,
                                    const AreaSaleCriteria& criteria, const GenerationProgress& progress) {
    AreaSaleGeneration g;
    const StepListener steps{progress, 5};
    db.transaction([&] {
        db.run(QStringLiteral("DELETE FROM AreaSale1 WHERE CompN = ?"), {workstation});
        steps.done(1);
        const qint64 sold = selectLines(db, workstation, criteria, false, 0);
        steps.done(2);
        g.lines = sold + selectLines(db, workstation, criteria, true, sold);
        steps.done(3);
        if (g.lines == 0)
            return; // RT and Arsale keep the last result

        // Net sums per (area, code, name); each area gets its column number once, here,
        // so captions and columns can never disagree about which area is which.
        db.run(QStringLiteral("DELETE FROM RT WHERE CompN = ?"), {workstation});
        // Loose units make fractions of packs, whose double sums depend on the order the
        // server adds them in: the sums are kept to a millionth, so that one generation
        // gives the same rows every time.
        const data::Dialect& d = db.dialect();
        auto sum = [&](const char* expr) { return d.roundTo(QStringLiteral("SUM(%1)").arg(QLatin1String(expr)), 6); };
        db.run(QStringLiteral("INSERT INTO RT (SNO, AreaNo, Area, ICode, IName, NetQty, NetBon, Cost, TP, STP, CompN) "
                              "SELECT ROW_NUMBER() OVER (ORDER BY Area, Code, Name), DENSE_RANK() OVER (ORDER BY Area), "
                              "Area, Code, Name, %1, %2, %3, %4, %5, ? "
                              "FROM AreaSale1 WHERE CompN = ? GROUP BY Area, Code, Name")
                   .arg(sum("Qty - Ret"), sum("Bon - BRet"), sum("(Qty - Ret) * Cost"), sum("(Qty - Ret) * TP"),
                        sum("(Qty - Ret) * STP")),
               {workstation, workstation});
        steps.done(4);
        db.run(QStringLiteral("UPDATE RT SET CrtA = ? WHERE CompN = ? AND SNO = 1"),
               {AreaSaleCriteriaText(criteria), workstation});
        g.areas = db.value(QStringLiteral("SELECT MAX(AreaNo) FROM RT WHERE CompN = ?"), {workstation}).toInt();
        if (g.areas > kMaxAreas) {
            QSqlQuery left = db.run(QStringLiteral("SELECT AreaNo, MIN(Area) FROM RT WHERE CompN = ? AND AreaNo > ? "
                                                   "GROUP BY AreaNo ORDER BY AreaNo"),
                                    {workstation, kMaxAreas});
            while (left.next())
                g.areasLeftOut << left.value(1).toString();
        }

        // The cross-table: one row per (code, name), so an item sold under two names has
        // two rows, each with its own quantities. Areas the item was not sold in read 0;
        // the columns of areas that do not exist stay empty.
        const int shown = std::min(g.areas, kMaxAreas);
        QStringList columns, sums, areaQty;
        for (int k = 1; k <= shown; ++k) {
            columns << areaPair(k);
            sums << QStringLiteral("COALESCE(SUM(CASE WHEN r.AreaNo = %1 THEN r.NetQty END), 0), "
                                   "COALESCE(SUM(CASE WHEN r.AreaNo = %1 THEN r.NetBon END), 0)")
                        .arg(k);
        }
        const QString quantity =
            db.dialect().roundTo(QStringLiteral("COALESCE(SUM(CASE WHEN r.AreaNo <= %1 THEN r.NetQty END), 0)").arg(kMaxAreas), 6);
        db.run(QStringLiteral("DELETE FROM Arsale WHERE CompN = ?"), {workstation});
        g.items = db.run(
            QStringLiteral("INSERT INTO Arsale (Code, Name, %1, TP, STP, Cost, TPTotal, STPTotal, costTotal, CompN) "
                           "SELECT r.ICode, r.IName, %2, COALESCE(p.TP, 0), COALESCE(p.STP, 0), COALESCE(p.Cost, 0), "
                           "COALESCE(p.TP, 0) * %3, COALESCE(p.STP, 0) * %3, COALESCE(p.Cost, 0) * %3, ? "
                           "FROM RT r LEFT JOIN (SELECT Code, MAX(TP) AS TP, MAX(STP) AS STP, MAX(Cost) AS Cost "
                           "FROM Stock GROUP BY Code) p ON p.Code = r.ICode "
                           "WHERE r.CompN = ? GROUP BY r.ICode, r.IName, p.TP, p.STP, p.Cost")
                .arg(columns.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")), quantity),
            {workstation, workstation})
                      .numRowsAffected();
        steps.done(5);
    });
    return g;
}

int StoredAreaCount(const data::Database& db, const QString& workstation) {
    if (db.value(QStringLiteral("SELECT count(*) FROM Arsale WHERE CompN = ?"), {workstation}).toInt() == 0)
        return 0;
    return db.value(QStringLiteral("SELECT COALESCE(MAX(AreaNo), 0) FROM RT WHERE CompN = ?"), {workstation}).toInt();
}

AreaSaleList PrepareAreaSaleList(const data::Database& db, const QString& workstation, int list, ValueBasis basis) {
    AreaSaleList out;
    const int first = kAreasPerList * (list - 1) + 1;
    QStringList block, pairs, totals;
    for (int k = first; k < first + kAreasPerList; ++k) {
        block << QStringLiteral("COALESCE(A%1, 0)").arg(k);
        pairs << quotedPair(k);
        totals << QStringLiteral("SUM(COALESCE(A%1, 0) * COALESCE(TP, 0))").arg(k);
    }
    const QString q = QLatin1Char('(') + block.join(QStringLiteral(" + ")) + QLatin1Char(')');
    db.run(QStringLiteral("UPDATE Arsale SET TPTotalP = %1 * TP, STPTotalP = %1 * STP, costTotalP = %1 * Cost "
                          "WHERE CompN = ?")
               .arg(q),
           {workstation});

    QStringList captions;
    for (int i = 0; i < kAreasPerList; ++i)
        captions << QString();
    QSqlQuery names = db.run(QStringLiteral("SELECT AreaNo, MIN(Area) FROM RT WHERE CompN = ? AND AreaNo >= ? AND "
                                            "AreaNo < ? GROUP BY AreaNo"),
                             {workstation, first, first + kAreasPerList});
    while (names.next())
        captions[names.value(0).toInt() - first] = names.value(1).toString().toUpper();
    out.captions = captions;

    // The footer's per-area totals are at trade price, whatever the basis.
    QSqlQuery sums = db.run(QStringLiteral("SELECT %1 FROM Arsale WHERE CompN = ?").arg(totals.join(QStringLiteral(", "))),
                            {workstation});
    const bool any = sums.next();
    for (int i = 0; i < kAreasPerList; ++i)
        out.areaTotals << (any ? sums.value(i).toDouble() : 0.0);
    out.criteria = db.value(QStringLiteral("SELECT CrtA FROM RT WHERE CompN = ? AND SNO = 1"), {workstation}).toString();

    const QString total = basis == ValueBasis::TradePrice ? QStringLiteral("TPTotal")
                          : basis == ValueBasis::SalePrice ? QStringLiteral("STPTotal")
                                                           : QStringLiteral("costTotal");
    out.statement = QStringLiteral("SELECT Code AS \"Code\", Name AS \"Name\", %1, %2 AS \"TotalVal\", "
                                   "%2P AS \"TotalValP\" FROM Arsale WHERE CompN = ? ORDER BY Code, Name")
                        .arg(pairs.join(QStringLiteral(", ")), total);
    out.values = {workstation};
    return out;
}

} // namespace quilla::distribution
