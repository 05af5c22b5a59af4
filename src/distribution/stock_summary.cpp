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
};

QString packs(const char* units) {
    return QStringLiteral("COALESCE(l.Qty,0) + COALESCE(l.%1,0) / %2").arg(QLatin1String(units), QLatin1String(kPackOfLine));
}

// The signs and pack conversion are those of the stock recount (UpdateQty). Transfers
// count only items the stock knows, at the stock's cost.
const std::vector<Movement>& movements() {
    static const std::vector<Movement> all{
        {"Purchase l JOIN PurchM m ON m.CRD = l.CRD LEFT JOIN Stock s ON s.Code = l.Code", "m.Dat", packs("UNT"),
         "AVG(l.Cost)", nullptr, "PQty", "Pcost", nullptr, "PNet"},
        {"PReturn l JOIN PRetM m ON m.CRD = l.CRD", "m.Dat", QStringLiteral("COALESCE(l.Qty,0)"),
         "AVG(DISTINCT l.Cost)", nullptr, "PRQty", "PRcost", nullptr, "PRNet"},
        {"Invoice l JOIN InvM m ON m.InvNo = l.InvNo LEFT JOIN Stock s ON s.Code = l.Code", "m.Dat", packs("Unt"),
         "AVG(DISTINCT l.Cost)", "AVG(DISTINCT l.STP)", "Sqty", "Scost", "SSTP", "SNet"},
        {"InvoiceR l JOIN InvR m ON m.InvNo = l.InvNo LEFT JOIN Stock s ON s.Code = l.Code", "m.Dat", packs("Unt"),
         "AVG(DISTINCT l.Cost)", "AVG(DISTINCT l.STP)", "SRQty", "SRcost", "SRSTP", "SRNet"},
        {"TransIn l JOIN Stock s ON s.Code = l.Code", "l.Dat", QStringLiteral("COALESCE(l.Qty,0)"),
         "AVG(DISTINCT s.Cost)", nullptr, "TRQty", "TRcost", nullptr, "TRNet"},
        {"TransOut l JOIN Stock s ON s.Code = l.Code", "l.Dat", QStringLiteral("COALESCE(l.Qty,0)"),
         "AVG(DISTINCT s.Cost)", nullptr, "TROQty", "TRocost", nullptr, "TRONet"},
    };
    return all;
}

// The day's grouped figures of one kind written into every row that moved.
QString movementUpdate(const Movement& m) {
    QString set = QStringLiteral("%1 = t.Qty, %2 = t.Cost, %3 = t.Qty * COALESCE(StockSummary.Cost,0)")
                      .arg(QLatin1String(m.qtyColumn), QLatin1String(m.costColumn), QLatin1String(m.netColumn));
    QString price;
    if (m.price) {
        set += QStringLiteral(", %1 = t.Price").arg(QLatin1String(m.priceColumn));
        price = QStringLiteral(", %1 AS Price").arg(QLatin1String(m.price));
    }
    return QStringLiteral("UPDATE StockSummary SET %1 FROM (SELECT l.Code AS Code, SUM(%2) AS Qty, %3 AS Cost%4 "
                          "FROM %5 WHERE %6 = ? GROUP BY l.Code) t WHERE StockSummary.Code = t.Code")
        .arg(set, m.quantity, QLatin1String(m.cost), price, QLatin1String(m.from), QLatin1String(m.date));
}

QString resetStatement() {
    QStringList zero{QStringLiteral("FQty = 0"), QStringLiteral("StkQty = 0")};
    for (const Movement& m : movements())
        for (const char* column : {m.qtyColumn, m.costColumn, m.priceColumn, m.netColumn})
            if (column)
                zero << QStringLiteral("%1 = 0").arg(QLatin1String(column));
    return QStringLiteral("UPDATE StockSummary SET ") + zero.join(QStringLiteral(", "));
}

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
        db.run(QStringLiteral("INSERT INTO StockSummary (SNO, Code, Name, CMP, Qty, Bonus, Cost) "
                              "SELECT s.SNO, s.Code, s.Name, s.cmp, COALESCE(s.Qty,0) - COALESCE(t.Qty,0), "
                              "COALESCE(s.Bonus,0) - COALESCE(t.Bon,0), s.Cost FROM Stock s LEFT JOIN (%1) t "
                              "ON t.Code = s.Code WHERE s.Code IS NOT NULL")
                   .arg(QLatin1String(kTodaysMovement)),
               {today});
        db.run(resetStatement());
        taken = true;
    });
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
    db.transaction([&] {
        int done = 0;
        db.run(resetStatement());
        tell(progress, ++done, kRefreshSteps);
        for (const Movement& m : movements()) {
            db.run(movementUpdate(m), {today});
            tell(progress, ++done, kRefreshSteps);
        }
        db.run(QStringLiteral("UPDATE StockSummary SET StkQty = COALESCE(s.Qty,0) FROM Stock s "
                              "WHERE s.Code = StockSummary.Code"));
        db.run(QStringLiteral("UPDATE StockSummary SET FQty = COALESCE(Qty,0) + PQty - PRQty - Sqty + SRQty + "
                              "TRQty - TROQty"));
        tell(progress, ++done, kRefreshSteps);
    });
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
