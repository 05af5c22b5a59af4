#include "distribution/area_sale.h"

#include "data/period_lines.h"
#include "data/stock_movements.h"
#include "distribution/distribution_reports.h"

#include <QLocale>

namespace quilla::distribution {

namespace {

QString basisName(ValueBasis b) {
    return b == ValueBasis::TradePrice ? QStringLiteral("TP") : b == ValueBasis::SalePrice ? QStringLiteral("STP")
                                                                                           : QStringLiteral("Cost");
}

// One pass of the line selection, the sale invoices' or the sale returns' lines that
// pass the criteria, as rows of area, code, name, the packs and bonus sold and returned,
// and the prices the values count at; its values are appended to values.
QString selectedLines(const AreaSaleCriteria& c, bool returns, QVariantList& values) {
    const QString head = returns ? QStringLiteral("InvR") : QStringLiteral("InvM");
    const QString lines = returns ? QStringLiteral("InvoiceR") : QStringLiteral("Invoice");
    // Sold quantities go to q/b, returned ones to r/rb; loose units count as fractions of
    // the line's pack (a return line has none: the item's).
    const QString packs = data::PacksSql(QStringLiteral("l.Qty"), QStringLiteral("l.Unt"),
                                         returns ? QStringLiteral("s.Pack") : QStringLiteral("l.Pack"));
    const QString quantities = returns ? QStringLiteral("0 AS q, 0 AS b, %1 AS r, l.Bon AS rb").arg(packs)
                                       : QStringLiteral("%1 AS q, l.Bon AS b, 0 AS r, 0 AS rb").arg(packs);
    QString where = QStringLiteral("1 = 1");
    if (c.from && c.to) {
        where += QStringLiteral(" AND m.Dat >= ? AND m.Dat <= ?");
        values << *c.from << *c.to;
        where += QStringLiteral(" AND ") + data::PeriodLinesSql(QStringLiteral("l.InvNo"), head, *c.from, *c.to, values);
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
    return QStringLiteral("SELECT a.ShortName AS Area, l.Code AS Code, l.Name AS Name, %3, s.Cost AS Cost, s.TP AS TP, "
                          "l.STP AS STP FROM %1 m JOIN %2 l ON l.InvNo = m.InvNo JOIN Customer c ON c.CID = m.CID "
                          "JOIN Area a ON a.AID = %4 JOIN Stock s ON s.Code = l.Code JOIN Company co ON co.ID = s.cmp "
                          "WHERE %5")
        .arg(head, lines, quantities, c.openArea ? QStringLiteral("m.TAr") : QStringLiteral("c.AID"), where);
}

// Nothing matched: the transaction is undone, so the previous result stays.
struct NothingSelected {};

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
    const StepListener steps{progress, 3};
    // Loose units make fractions of packs, whose double sums depend on the order the
    // server adds them in: the sums are kept to a millionth, so that one generation gives
    // the same rows every time.
    const data::Dialect& d = db.dialect();
    auto sum = [&](const char* expr) { return d.roundTo(QStringLiteral("SUM(%1)").arg(QLatin1String(expr)), 6); };
    QVariantList values{workstation};
    const QString sold = selectedLines(criteria, false, values);
    const QString returned = selectedLines(criteria, true, values);
    try {
        db.transaction([&] {
            // The sums of a year's million lines fit a hash table of a few megabytes more
            // than PostgreSQL's default working memory; without them the server sorts the
            // lines on disk first, which took longer than the reading.
            if (!d.isSQLite())
                db.run(QStringLiteral("SET LOCAL work_mem = '64MB'"));
            // Earlier versions kept every selected line here; nothing reads them any more.
            db.run(QStringLiteral("DELETE FROM AreaSale1 WHERE CompN = ?"), {workstation});
            db.run(QStringLiteral("DELETE FROM RT WHERE CompN = ?"), {workstation});
            steps.done(1);
            // The lines grouped at once, one row per (area, code, name) with its net sums;
            // each area gets its column number here, so captions and columns can never
            // disagree about which area is which.
            g.sums = db.run(QStringLiteral("INSERT INTO RT (SNO, AreaNo, Area, ICode, IName, NetQty, NetBon, Cost, TP, STP, "
                                           "CompN) "
                                           "SELECT ROW_NUMBER() OVER (ORDER BY Area, Code, Name), DENSE_RANK() OVER "
                                           "(ORDER BY Area), Area, Code, Name, %1, %2, %3, %4, %5, ? "
                                           "FROM (%6 UNION ALL %7) x GROUP BY Area, Code, Name")
                                .arg(sum("q - r"), sum("b - rb"), sum("(q - r) * Cost"), sum("(q - r) * TP"),
                                     sum("(q - r) * STP"), sold, returned),
                            values)
                         .numRowsAffected();
            if (g.sums <= 0)
                throw NothingSelected{};
            steps.done(2);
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
            QStringList columns, sums;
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
            steps.done(3);
        });
    } catch (const NothingSelected&) {
        return AreaSaleGeneration{};
    }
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
