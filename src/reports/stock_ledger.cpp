/*
 * Computes one item's stock ledger and stages it for printing. LedgerItemOf reads the item.
 * ComputeStockLedger sums every movement kind dated before From into an opening in units, lists
 * the period's movements (undated ones first), and keeps a running balance in packs and units
 * through AddToBalance. WriteStockLedger replaces the workstation's rows in General.
 * StockLedgerReport builds a statement that reads those rows back, with each quantity as "packs/
 * units" text. The ledger must be written before that statement runs, because it reads only from
 * General.
 */
#include "reports/stock_ledger.h"

#include "data/batch_insert.h"
#include "data/stock_movements.h"
#include "platform/formatting.h"
#include "reports/report_texts.h"

#include <cmath>

namespace quilla::reports {

namespace {

// Each kind's lines of the item with the date condition (%1 stands for the date), as one
// SELECT of: kind position, date, reference, line, detail, packs (Qty + Bon), units.
QString movementSelect(int position, const data::StockMovementKind& k, const QString& dateCondition) {
    // A kind without a units column contributes 0 units.
    const QString units = k.units.isEmpty() ? QStringLiteral("0") : QStringLiteral("COALESCE(m.%1,0)").arg(k.units);
    const bool hasLine = k.lines != QLatin1String("TransIn") && k.lines != QLatin1String("TransOut");
    // Every kind's SELECT has the same seven columns in the same order so they can be joined with
    // UNION ALL. Each one binds the item code first, then its date values.
    return QStringLiteral("SELECT %1 AS kind, %2 AS dat, %3 AS ref, %4 AS line, %5 AS detail, "
                          "COALESCE(m.Qty,0) + COALESCE(m.Bon,0) AS packs, %6 AS units FROM %7 "
                          "WHERE m.Code = ? AND %8")
        .arg(position)
        .arg(k.date, k.ref, hasLine ? QStringLiteral("m.SNO") : QStringLiteral("0"), k.detail, units, k.from,
             dateCondition.arg(k.date));
}

// Shortest text of a quantity the ledger wrote: whole numbers without a decimal part.
QString quantityText(const data::Dialect& dialect, const QString& column) {
    // A whole value prints without a decimal part: 3.0 prints as the integer's text "3", while 2.5
    // prints as the column's own text.
    return QStringLiteral("(CASE WHEN %1 = CAST(%1 AS INTEGER) THEN %2 ELSE %3 END)")
        .arg(column, dialect.textCast(QStringLiteral("CAST(%1 AS INTEGER)").arg(column)), dialect.textCast(column));
}

// Quantities are kept to a thousandth of a unit, so that sums of fractions print cleanly.
double tidy(double v) { return std::round(v * 1000.0) / 1000.0 + 0.0; }

} // namespace

PackUnits SplitUnits(double units, double pack) {
    // Truncation is toward zero: 25 units of a pack of 10 give 2 packs and 5 units.
    const double packs = std::trunc(units / pack);
    return {packs + 0.0, tidy(units - packs * pack)};
}

PackUnits AddToBalance(PackUnits b, PackUnits in, PackUnits out, double pack) {
    // Packs and units are added separately first, then the units are brought into range.
    b.packs += in.packs - out.packs;
    b.units = tidy(b.units + in.units - out.units);
    if (b.units < 0) {
        // Negative units borrow whole packs: with -3 units and a pack of 10, one pack is borrowed,
        // giving packs - 1 and 7 units.
        const double borrow = std::ceil(-b.units / pack);
        b.packs -= borrow;
        b.units = tidy(b.units + borrow * pack);
    } else if (b.units > pack) {
        const double whole = std::floor(b.units / pack);
        b.packs += whole;
        b.units = tidy(b.units - whole * pack);
    }
    b.packs = tidy(b.packs);
    return b;
}

QString PackUnitsText(const PackUnits& q) {
    return platform::FormatValue(q.packs, QString()) + QStringLiteral("/ ") + platform::FormatValue(q.units, QString());
}

QString PackSizeMessage(const LedgerItem& item) {
    return QStringLiteral("The item %1 / %2 has no pack size (Pack is %3): its stock cannot be shown in packs "
                          "and units. Set its pack size first.")
        .arg(item.code, item.name, platform::FormatValue(item.pack, QString()));
}

std::optional<LedgerItem> LedgerItemOf(const data::Database& db, const QString& code) {
    QSqlQuery q = db.run(QStringLiteral("SELECT Code, Name, COALESCE(Pack,0), COALESCE(OpQty,0), COALESCE(OpBonus,0), "
                                        "COALESCE(OpUnit,0) FROM Stock WHERE Code = ?"),
                         {code});
    if (!q.next())
        return std::nullopt;
    LedgerItem item;
    item.code = q.value(0).toString();
    item.name = q.value(1).toString();
    item.pack = q.value(2).toDouble();
    // 2 opening packs, 1 bonus pack and 4 loose units with a pack of 10 give (2 + 1) x 10 + 4 = 34
    // units.
    item.openingUnits = (q.value(3).toDouble() + q.value(4).toDouble()) * item.pack + q.value(5).toDouble();
    return item;
}

StockLedger ComputeStockLedger(const data::Database& db, const LedgerItem& item, const QDate& from, const QDate& to) {
    // Written as !(pack > 0), the test also rejects a NaN pack size.
    if (!(item.pack > 0))
        throw PackSizeError(PackSizeMessage(item));
    const QList<data::StockMovementKind>& kinds = data::StockMovementKinds();
    StockLedger ledger{item, from, to, {}};

    // The opening: the set-up stock and every movement dated before From, in units.
    QStringList before, within;
    QVariantList beforeValues, withinValues;
    for (int i = 0; i < kinds.size(); ++i) {
        before << movementSelect(i, kinds[i], QStringLiteral("%1 < ?"));
        // Two values per kind (code, then From), in the placeholder order of each SELECT.
        beforeValues << item.code << from;
        // A line whose document is missing has no date: it is listed in every period,
        // first, right after the opening (it counts before every dated movement).
        within << movementSelect(i, kinds[i], QStringLiteral("(%1 IS NULL OR (%1 >= ? AND %1 <= ?))"));
        // Three values per kind: code, From, To.
        withinValues << item.code << from << to;
    }
    // Each kind's sign multiplies the movement in units: sign -1 with 2 packs, 3 units and a pack
    // of 10 gives -23.
    QString signedUnits = QStringLiteral("CASE kind");
    for (int i = 0; i < kinds.size(); ++i)
        signedUnits += QStringLiteral(" WHEN %1 THEN %2").arg(i).arg(kinds[i].sign);
    signedUnits += QStringLiteral(" END * (packs * ? + units)");
    // The pack size binds to the "packs * ?" in the sum, which comes before every SELECT's
    // placeholders, so item.pack leads the values.
    QSqlQuery open = db.run(QStringLiteral("SELECT SUM(%1) FROM (%2) mv").arg(signedUnits, before.join(QStringLiteral(" UNION ALL "))),
                            QVariantList{item.pack} + beforeValues);
    // A SUM over no rows gives NULL, which converts to 0, so the opening is then the set-up stock
    // alone.
    const double opening = item.openingUnits + (open.next() ? open.value(0).toDouble() : 0.0);

    LedgerRow first;
    first.dat = from;
    first.detail = QStringLiteral("Opening Stock");
    first.typ = QStringLiteral("0");
    first.des = QStringLiteral("opening");
    // The opening is entered as an inflow. A negative opening splits into negative packs and
    // units, which AddToBalance then brings into range.
    first.in = SplitUnits(opening, item.pack);
    ledger.rows << first;

    // The period's movements: on a date in the order of the kinds, then by document and line.
    QSqlQuery q = db.run(QStringLiteral("SELECT kind, dat, ref, detail, packs, units FROM (%1) mv "
                                        "ORDER BY CASE WHEN dat IS NULL THEN 0 ELSE 1 END, dat, kind, ref, line")
                             .arg(within.join(QStringLiteral(" UNION ALL "))),
                         withinValues);
    while (q.next()) {
        // The kind column is a position in kinds, because each SELECT was built from that loop
        // index.
        const data::StockMovementKind& k = kinds[q.value(0).toInt()];
        LedgerRow r;
        r.dat = DateOfValue(q.value(1));
        r.ref = q.value(2).toLongLong();
        r.detail = q.value(3).toString();
        r.typ = k.typ;
        r.des = k.name;
        // Packs moved with a fraction (half a bonus pack) are shown as packs and units.
        PackUnits moved{q.value(4).toDouble(), q.value(5).toDouble()};
        // 1.5 packs of a pack of 10 become 15 units, which split into 1 pack and 5 units; the
        // row's own units are then added to those 5.
        if (moved.packs != std::trunc(moved.packs)) {
            const PackUnits whole = SplitUnits(moved.packs * item.pack, item.pack);
            moved = {whole.packs, tidy(whole.units + moved.units)};
        }
        (k.sign > 0 ? r.in : r.out) = moved;
        ledger.rows << r;
    }

    PackUnits balance;
    int sno = 0;
    // Rows are numbered from 1, starting with the opening row, and the balance builds up in ledger
    // order.
    for (LedgerRow& r : ledger.rows) {
        r.sno = ++sno;
        balance = AddToBalance(balance, r.in, r.out, item.pack);
        r.balance = balance;
    }
    return ledger;
}

void WriteStockLedger(const data::Database& db, const QString& workstation, const StockLedger& ledger) {
    db.transaction([&] {
        // Only this workstation's rows are removed, so other workstations' ledgers in General are
        // untouched.
        db.run(QStringLiteral("DELETE FROM General WHERE CompN = ?"), {workstation});
        data::BatchInserter rows(db, QStringLiteral("General"),
                                 {QStringLiteral("SNO"), QStringLiteral("Dat"), QStringLiteral("Detail"),
                                  QStringLiteral("RefNo"), QStringLiteral("Typ"), QStringLiteral("A1"),
                                  QStringLiteral("B1"), QStringLiteral("H1"), QStringLiteral("J1"),
                                  QStringLiteral("Des"), QStringLiteral("C1"), QStringLiteral("K1"),
                                  QStringLiteral("CompN")},
                                 25);
        // The values follow the column list above: in packs/units go to A1/B1, out to H1/J1, and
        // the balance to C1/K1.
        for (const LedgerRow& r : ledger.rows)
            // A movement whose document is missing has no date: NULL, not an empty text.
            rows.add({r.sno, r.dat.isValid() ? QVariant(r.dat) : QVariant(), r.detail.isNull() ? QVariant() : QVariant(r.detail), r.ref, r.typ, r.in.packs, r.in.units, r.out.packs, r.out.units, r.des,
                      r.balance.packs, r.balance.units, workstation});
        // Flushing inside the transaction means any rows not yet written become part of it.
        rows.flush();
    });
}

platform::report::PreparedReport StockLedgerReport(const data::Dialect& dialect, const QString& workstation,
                                               const StockLedger& ledger, const QDate& today) {
    // Packs and units are joined with "/ ", the same form PackUnitsText gives.
    auto pair = [&](const char* packs, const char* units) {
        return quantityText(dialect, QLatin1String(packs)) + QStringLiteral(" || '/ ' || ") +
               quantityText(dialect, QLatin1String(units));
    };
    const QString sql = QStringLiteral("SELECT SNO AS \"SNO\", Dat AS \"Dat\", Detail AS \"Detail\", RefNo AS \"RefNo\", "
                                       "Des AS \"Des\", %1 AS \"StIn\", %2 AS \"StOut\", %3 AS \"Net\" "
                                       "FROM General WHERE CompN = ? ORDER BY SNO")
                            .arg(pair("A1", "B1"), pair("H1", "J1"), pair("C1", "K1"));
    platform::report::PreparedReport out{std::make_unique<platform::report::PageReport>(QStringLiteral("rptStockPosition")),
                                     sql, {workstation}};
    platform::report::PageReport& r = *out.report;
    r.setCaption(QStringLiteral("LbItem"), QStringLiteral("Item : %1 / %2").arg(ledger.item.code, ledger.item.name));
    r.setCaption(QStringLiteral("LbPeriod"), QStringLiteral("From : %1 To : %2")
                                                 .arg(platform::FormatDate(ledger.from, QStringLiteral("dd-MM-yyyy")),
                                                      platform::FormatDate(ledger.to, QStringLiteral("dd-MM-yyyy"))));
    r.setCaption(QStringLiteral("LbToday"), platform::FormatDate(today, QStringLiteral("dd-MMM-yyyy")));
    return out;
}

} // namespace quilla::reports
