// Short-dated batches for the near-expiry list: expiring on both sides of each of its
// windows (30, 60 and 90 days), of items in stock and of an item sold out.

#include "data/demo/demo_world.h"
#include "data/lookups.h"
#include "data/stock_quantity.h"

namespace quilla::data::demo {

void WriteShortDatedBatches(World& w) {
    const Database& db = w.db;
    // The sold-out item: the first discontinued one (its opening stock gone and nothing
    // bought since), else the item with the least stock.
    QVariant soldOut = db.value(QStringLiteral("SELECT min(Code) FROM Stock WHERE ISNA = 1"));
    if (soldOut.isNull())
        soldOut = db.value(QStringLiteral("SELECT Code FROM Stock ORDER BY Qty, Code LIMIT 1"));
    db.run(QStringLiteral("UPDATE Stock SET OpQty = 0, OpBonus = 0, OpUnit = 0 WHERE Code = ?"), {soldOut});
    UpdateQty(db, soldOut.toString());

    QStringList inStock;
    QSqlQuery q = db.run(QStringLiteral("SELECT Code FROM Stock WHERE Qty > 0 AND ISNA = 0 ORDER BY Code LIMIT 2"));
    while (q.next())
        inStock << q.value(0).toString();
    if (inStock.size() < 2)
        return; // a business too small to have two items in stock

    struct Batch {
        QString code, batch;
        int days; // from today to the expiry
        int qty;
    };
    const QList<Batch> batches{
        {inStock[0], QStringLiteral("SD-1010"), 10, 40},    // within 30 days
        {inStock[0], QStringLiteral("SD-1045"), 45, 25},    // within 60, not 30
        {inStock[0], QStringLiteral("SD-1080"), 80, 30},    // within 90, not 60
        {inStock[0], QStringLiteral("SD-1120"), 120, 50},   // beyond 90 days
        {inStock[0], QStringLiteral("SD-1000"), -5, 15},    // expired already
        {inStock[1], QStringLiteral("SD-2030"), 30, 5000},  // the last day of 30; more than is held
        {inStock[1], QStringLiteral("SD-2031"), 31, 20},    // a day past 30
        {soldOut.toString(), QStringLiteral("SD-3010"), 10, 60}, // sold out: never listed
        {soldOut.toString(), QStringLiteral("SD-3050"), 50, 35},
    };
    for (const Batch& b : batches) {
        QSqlQuery item = db.run(QStringLiteral("SELECT TP, STP, Retail FROM Stock WHERE Code = ?"), {b.code});
        item.next();
        db.run(QStringLiteral("INSERT INTO BatchExpiry (SNO, Code, Batch, ExpDate, Qty, Bon, TP, STP, Retail) "
                              "VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?)"),
               {NextNumberWhere(db, QStringLiteral("BatchExpiry"), QStringLiteral("SNO"), QStringLiteral("Code = ?"),
                                {b.code}),
                b.code, b.batch, w.today.addDays(b.days), b.qty, item.value(0), item.value(1), item.value(2)});
    }
}

} // namespace quilla::data::demo
