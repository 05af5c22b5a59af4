#include "distribution/stock_summary.h"

#include "data/lookups.h"
#include "data/stock_quantity.h"
#include "platform/formatting.h"

namespace quilla::distribution {

using platform::report::PageReport;

namespace {

constexpr int kInfoRow = 10;

// Quantities of two packs differ only in their binary tail when loose units were
// divided into fractions of a pack along different paths.
const char* kDifferent = "ABS(COALESCE(FQty,0) - COALESCE(StkQty,0)) > 0.00001";

const char* kPackOfLine = "(CASE WHEN s.Pack > 0 THEN s.Pack ELSE 1 END)";

// One kind of movement: where its lines are, what a line counts in packs, and the
// StockSummary columns its day's figures go to.
struct Movement {
    const char* from;  // lines l with their header m (and the item s where needed)
    const char* date;  // the movement's date
    QString quantity;  // a line's quantity in packs
    const char* cost;  // the day's price of the item
    const char* price; // the day's sale price, or nullptr
    const char* qtyColumn;
    const char* costColumn;
    const char* priceColumn;
    const char* netColumn;
    char sign; // how the kind moves the stock: '+' in, '-' out
};

QString packs(const char* units) {
    return QStringLiteral("COALESCE(l.Qty,0) + COALESCE(l.%1,0) / %2").arg(QLatin1String(units), QLatin1String(kPackOfLine));
}

// The signs and pack conversion are those of the stock recount (UpdateQty). Transfers
// count only items the stock knows, at the stock's cost.
const std::vector<Movement>& movements() {
    static const std::vector<Movement> all{
        {"Purchase l JOIN PurchM m ON m.CRD = l.CRD LEFT JOIN Stock s ON s.Code = l.Code", "m.Dat", packs("UNT"),
         "AVG(l.Cost)", nullptr, "PQty", "Pcost", nullptr, "PNet", '+'},
        {"PReturn l JOIN PRetM m ON m.CRD = l.CRD", "m.Dat", QStringLiteral("COALESCE(l.Qty,0)"),
         "AVG(DISTINCT l.Cost)", nullptr, "PRQty", "PRcost", nullptr, "PRNet", '-'},
        {"Invoice l JOIN InvM m ON m.InvNo = l.InvNo LEFT JOIN Stock s ON s.Code = l.Code", "m.Dat", packs("Unt"),
         "AVG(DISTINCT l.Cost)", "AVG(DISTINCT l.STP)", "Sqty", "Scost", "SSTP", "SNet", '-'},
        {"InvoiceR l JOIN InvR m ON m.InvNo = l.InvNo LEFT JOIN Stock s ON s.Code = l.Code", "m.Dat", packs("Unt"),
         "AVG(DISTINCT l.Cost)", "AVG(DISTINCT l.STP)", "SRQty", "SRcost", "SRSTP", "SRNet", '+'},
        {"TransIn l JOIN Stock s ON s.Code = l.Code", "l.Dat", QStringLiteral("COALESCE(l.Qty,0)"),
         "AVG(DISTINCT s.Cost)", nullptr, "TRQty", "TRcost", nullptr, "TRNet", '+'},
        {"TransOut l JOIN Stock s ON s.Code = l.Code", "l.Dat", QStringLiteral("COALESCE(l.Qty,0)"),
         "AVG(DISTINCT s.Cost)", nullptr, "TROQty", "TRocost", nullptr, "TRONet", '-'},
    };
    return all;
}

// One kind's movements of a day (the one value), per item.
QString groupedStatement(const Movement& m) {
    return QStringLiteral("SELECT l.Code AS Code, SUM(%1) AS Qty, %2 AS Cost%3 FROM %4 WHERE %5 = ? GROUP BY l.Code")
        .arg(m.quantity, QLatin1String(m.cost),
             m.price ? QStringLiteral(", %1 AS Price").arg(QLatin1String(m.price)) : QString(), QLatin1String(m.from),
             QLatin1String(m.date));
}

// Every column a refresh fills, but the stock's quantity.
QStringList dayColumns() {
    QStringList columns;
    for (const Movement& m : movements())
        for (const char* column : {m.qtyColumn, m.costColumn, m.priceColumn, m.netColumn})
            if (column)
                columns << QLatin1String(column);
    return columns;
}

// The day's figures from one grouped statement per movement kind, side by side per item,
// for the rows that moved today and the rows that still hold figures of an earlier
// refresh (which read 0 again when their documents went away), written only where a
// figure changed. A refresh run again during the day touches what moved, not the whole
// stock list.
QString figuresStatement() {
    QStringList kinds, pivot, computed;
    QString fqty = QStringLiteral("COALESCE(ss.Qty,0)");
    int k = 0;
    for (const Movement& m : movements()) {
        kinds << QStringLiteral("SELECT %1 AS Kind, g.Code AS Code, g.Qty AS Qty, g.Cost AS Cost, %2 AS Price FROM (%3) g")
                     .arg(k)
                     .arg(m.price ? QStringLiteral("g.Price") : QStringLiteral("0"), groupedStatement(m));
        for (const char* part : {"Qty", "Cost", "Price"})
            pivot << QStringLiteral("MAX(CASE WHEN Kind = %1 THEN %2 END) AS %2%1").arg(QString::number(k), QLatin1String(part));
        const QString qty = QStringLiteral("COALESCE(t.Qty%1,0)").arg(k);
        computed << QStringLiteral("%1 AS %2").arg(qty, QLatin1String(m.qtyColumn))
                 << QStringLiteral("COALESCE(t.Cost%1,0) AS %2").arg(k).arg(QLatin1String(m.costColumn));
        if (m.price)
            computed << QStringLiteral("COALESCE(t.Price%1,0) AS %2").arg(k).arg(QLatin1String(m.priceColumn));
        computed << QStringLiteral("%1 * COALESCE(ss.Cost,0) AS %2").arg(qty, QLatin1String(m.netColumn));
        fqty += QStringLiteral(" %1 ").arg(QLatin1Char(m.sign)) + qty;
        ++k;
    }
    computed << fqty + QStringLiteral(" AS FQty");
    QStringList held, set, changed;
    for (const QString& column : dayColumns())
        held << QStringLiteral("%1 <> 0").arg(column);
    for (const QString& c : computed) {
        const QString column = c.section(QStringLiteral(" AS "), -1);
        set << QStringLiteral("%1 = n.%1").arg(column);
        changed << QStringLiteral("StockSummary.%1 IS NULL OR StockSummary.%1 <> n.%1").arg(column);
    }
    return QStringLiteral("WITH t AS (SELECT Code, %1 FROM (%2) moves GROUP BY Code), "
                          "c AS (SELECT Code FROM t UNION SELECT Code FROM StockSummary WHERE %3), "
                          "n AS (SELECT ss.Code AS Code, %4 FROM c JOIN StockSummary ss ON ss.Code = c.Code "
                          "LEFT JOIN t ON t.Code = ss.Code) "
                          "UPDATE StockSummary SET %5 FROM n WHERE n.Code = StockSummary.Code AND (%6)")
        .arg(pivot.join(QStringLiteral(", ")), kinds.join(QStringLiteral(" UNION ALL ")), held.join(QStringLiteral(" OR ")),
             computed.join(QStringLiteral(", ")), set.join(QStringLiteral(", ")), changed.join(QStringLiteral(" OR ")));
}

// The stock's quantity now into every row whose copy of it is out of date (0 for an item
// the stock no longer has).
const char* kStockNow =
    "UPDATE StockSummary SET StkQty = COALESCE((SELECT s.Qty FROM Stock s WHERE s.Code = StockSummary.Code), 0) "
    "WHERE StkQty IS NULL OR StkQty <> COALESCE((SELECT s.Qty FROM Stock s WHERE s.Code = StockSummary.Code), 0)";

// The day's net movement per item, as QStockTransaction lists the movements.
const char* kTodaysMovement =
    "SELECT Code, SUM(PQ - PRt - SQ + RQ + TRI - TRO) AS Qty, SUM(PB - PRB - SB + RB + TRIB - TROB) AS Bon "
    "FROM QStockTransaction WHERE dat = ? GROUP BY Code";

const char* kSummaryColumns =
    "Code AS \"Code\", Name AS \"Name\", Qty AS \"Qty\", Cost AS \"Cost\", Cost * Qty AS \"Net\", "
    "PQty AS \"PQty\", PNet AS \"PNet\", PRQty AS \"PRQty\", PRNet AS \"PRNet\", Sqty AS \"Sqty\", "
    "SNet AS \"SNet\", SRQty AS \"SRQty\", SRNet AS \"SRNet\", TRQty AS \"TRQty\", TRNet AS \"TRNet\", "
    "TROQty AS \"TROQty\", TRONet AS \"TRONet\", FQty AS \"FQty\", StkQty AS \"StkQty\"";

QString whereOf(bool differenceOnly) {
    return differenceOnly ? QStringLiteral(" WHERE ") + QLatin1String(kDifferent) : QString();
}

void tell(const StepProgress& progress, int done, int steps) {
    if (progress)
        progress(done, steps);
}

} // namespace

bool TakeDailySnapshot(const data::Database& db, const QDate& today, const StepProgress& progress) {
    const QString day = today.toString(Qt::ISODate);
    // The row is made once, empty, so that the claim below is always an update: two
    // workstations inserting it at once would otherwise both think the day theirs.
    if (data::CountRows(db, QStringLiteral("Info"), QStringLiteral("Nbr = ?"), {kInfoRow}) == 0) {
        try {
            db.run(QStringLiteral("INSERT INTO Info (Nbr, Des) VALUES (?, 'Stock Summary Date')"), {kInfoRow});
        } catch (const data::DatabaseError&) {
            // Another workstation made it first; the claim decides.
        }
    }
    bool taken = false;
    db.transaction([&] {
        const QSqlQuery claim = db.run(
            QStringLiteral("UPDATE Info SET Valu = ? WHERE Nbr = ? AND (Valu IS NULL OR Valu <> ?)"), {day, kInfoRow, day});
        if (claim.numRowsAffected() <= 0)
            return; // today's snapshot is there already (or being taken by another workstation)
        tell(progress, 1, 3);
        data::UpdateQty(db, QString());
        tell(progress, 2, 3);
        db.run(QStringLiteral("DELETE FROM StockSummary"));
        // Nothing of the day counted yet: the computed quantity is the start, the stock's
        // the stock now.
        const QStringList zero(dayColumns().size(), QStringLiteral("0"));
        db.run(QStringLiteral("INSERT INTO StockSummary (SNO, Code, Name, CMP, Qty, Bonus, Cost, FQty, StkQty, %1) "
                              "SELECT s.SNO, s.Code, s.Name, s.cmp, COALESCE(s.Qty,0) - COALESCE(t.Qty,0), "
                              "COALESCE(s.Bonus,0) - COALESCE(t.Bon,0), s.Cost, COALESCE(s.Qty,0) - COALESCE(t.Qty,0), "
                              "COALESCE(s.Qty,0), %2 FROM Stock s LEFT JOIN (%3) t ON t.Code = s.Code "
                              "WHERE s.Code IS NOT NULL")
                   .arg(dayColumns().join(QStringLiteral(", ")), zero.join(QStringLiteral(", ")),
                        QLatin1String(kTodaysMovement)),
               {today});
        taken = true;
    });
    if (taken)
        tell(progress, 3, 3);
    return taken;
}

void EnsureGeneralRecords(const data::Database& db) {
    const std::pair<const char*, const char*> records[] = {
        {"Salesman", "INSERT INTO Salesman (SMID, Name, Contact) SELECT 0, 'General', '000' WHERE NOT EXISTS "
                     "(SELECT 1 FROM Salesman WHERE SMID = 0)"},
        {"SRep", "INSERT INTO SRep (SRID, Name, Contact) SELECT 0, 'General', '000' WHERE NOT EXISTS "
                 "(SELECT 1 FROM SRep WHERE SRID = 0)"},
        {"Regn", "INSERT INTO Regn (RID, Name, Details) SELECT 0, 'General', 'General' WHERE NOT EXISTS "
                 "(SELECT 1 FROM Regn WHERE RID = 0)"},
        {"Area", "INSERT INTO Area (AID, RID, Name, Seq, ShortName) SELECT 0, 0, 'General', 0, 'GEN' WHERE NOT "
                 "EXISTS (SELECT 1 FROM Area WHERE AID = 0)"},
    };
    db.transaction([&] {
        for (const auto& [table, insert] : records)
            db.run(QLatin1String(insert));
    });
}

void RefreshStockSummary(const data::Database& db, const QDate& today, const StepProgress& progress) {
    tell(progress, 0, kRefreshSteps);
    db.transaction([&] {
        db.run(figuresStatement(), QVariantList(int(movements().size()), today));
        tell(progress, 1, kRefreshSteps);
        db.run(QLatin1String(kStockNow));
    });
    tell(progress, kRefreshSteps, kRefreshSteps);
}

QStringList DayMovementStatements() {
    QStringList out;
    for (const Movement& m : movements())
        out << groupedStatement(m);
    return out;
}

Statement StockSummaryStatement(bool differenceOnly) {
    return {QStringLiteral("SELECT %1 FROM StockSummary%2 ORDER BY Name, Code")
                .arg(QLatin1String(kSummaryColumns), whereOf(differenceOnly)),
            {}};
}

PreparedReport StockSummaryReport(const data::Database& db, bool differenceOnly) {
    const Statement st = StockSummaryStatement(differenceOnly);
    PreparedReport out{std::make_unique<PageReport>(QStringLiteral("rptStockSummary")), st.sql, st.values};
    PageReport& r = *out.report;
    r.setCaption(QStringLiteral("LbKind"), differenceOnly ? QStringLiteral("Quantity Difference")
                                                          : QStringLiteral("Over All Report"));
    const QStringList sums{QStringLiteral("Net"),   QStringLiteral("PNet"),  QStringLiteral("PRNet"),
                           QStringLiteral("SNet"),  QStringLiteral("SRNet"), QStringLiteral("TRNet"),
                           QStringLiteral("TRONet")};
    QSqlQuery q = db.run(QStringLiteral("SELECT SUM(Cost * Qty), SUM(PNet), SUM(PRNet), SUM(SNet), SUM(SRNet), "
                                        "SUM(TRNet), SUM(TRONet) FROM StockSummary") +
                         whereOf(differenceOnly));
    q.next();
    for (int i = 0; i < sums.size(); ++i)
        r.setCaption(QStringLiteral("Sum") + sums[i], platform::FormatValue(q.value(i).toDouble(), QStringLiteral("#,##0")));
    const double present = db.value(QStringLiteral("SELECT SUM(Cost * Qty) FROM Stock")).toDouble();
    r.setCaption(QStringLiteral("LbPresent"),
                 QStringLiteral("Present Stock : ") + platform::FormatValue(present, QStringLiteral("0.00")));
    return out;
}

} // namespace quilla::distribution
