// The documents the point-of-sale program would have written: sale invoices and
// returns, purchases and their returns, transfers, cross sales, and the ledger rows of
// customers and suppliers that go with them.

#include "data/demo/demo_world.h"

#include <algorithm>
#include <cmath>

namespace quilla::data::demo {

namespace {

// Three of the eight entries are zero, so about three lines in eight carry no line discount.
const double kDiscounts[] = {0, 0, 0, 2, 2.5, 5, 7.5, 10};

// Packs, loose units and bonus of one sold line.
struct Quantity {
    // qty is whole packs, unt loose units out of a pack, bon free packs.
    double qty, unt, bon;
    // A pack of 0 or less counts as 1. For example, qty 2 and unt 3 with a pack of 10 give 2.3
    // packs.
    double packs(double pack) const { return qty + unt / (pack > 0 ? pack : 1); }
};

// One to ten packs. Items packed in more than one unit sometimes add loose units, and a fifth of
// lines are loose-only. Only lines of five or more packs can earn a bonus, one pack per five: qty
// 7 gives 1.
Quantity saleQuantity(Random& r, const Item& it) {
    Quantity q{double(r.between(1, 10)), 0, 0};
    if (it.pack > 1 && r.chance(0.2))
        q.unt = r.between(1, int(it.pack) - 1);
    if (r.chance(0.2))
        q.qty = 0, q.unt = std::max(1.0, q.unt); // a loose-units-only line
    if (q.qty >= 5 && r.chance(0.3))
        q.bon = std::floor(q.qty / 5);
    return q;
}

// Zero-padded HH:MM between 09:00 and 21:59.
QString timeOf(Random& r) {
    return QStringLiteral("%1:%2").arg(r.between(9, 21), 2, 10, QLatin1Char('0'))
        .arg(r.between(0, 59), 2, 10, QLatin1Char('0'));
}

// A supplier (the distributor of one company) that has active items to sell.
int supplierWithStock(World& w) {
    // Starts at a random company and walks the companies cyclically until one has active items:
    // with 25 companies, 25 wraps to 1 + 25 % 25 = 1. It returns only if some company has an
    // active item.
    int sid = w.rnd.between(1, w.companies);
    while (w.itemsOfCompany[size_t(sid)].empty())
        sid = 1 + sid % w.companies;
    return sid;
}

// What of a return's value comes off the party's account (the ledger's Ret; BillTot
// keeps the whole value): all of it, except on every fourth return, where half of it, in
// whole rupees, was settled in cash across the counter. Decided by the serial, so the
// random draws and with them the rest of the business stay as they were.
double offTheAccount(double value, qint64 serial) {
    // Serials 1, 5, 9 and so on keep half on the account. For a value of 101.5, floor(101.5 / 2) =
    // 50 is paid in cash and 51.5 comes off the account.
    return serial % 4 == 1 ? money(value - std::floor(value / 2)) : value;
}

// Draws one of the company's active items. The company's list must not be empty, which
// supplierWithStock ensures for its callers.
const Item& itemOf(World& w, int company) {
    const auto& stock = w.itemsOfCompany[size_t(company)];
    return w.items[size_t(stock[size_t(w.rnd.between(0, int(stock.size()) - 1))])];
}

// The area a document is booked to: the customer's own, but now and then another one (a
// salesman covering a neighbouring route), so that reports which group by the customer's
// area and those by the booked area tell the two apart. Chosen by number, not drawn, so
// the rest of the business stays as it was.
int bookedArea(const World& w, const Party& c, qint64 number) {
    // Cash customers (area 0), a single area, and numbers not a multiple of 23 keep the customer's
    // area. Otherwise the next area is taken, wrapping the last to the first: with 30 areas, 5
    // gives 6 and 30 gives 1.
    if (c.aid == 0 || w.areas < 2 || number % 23 != 0)
        return c.aid;
    return c.aid % w.areas + 1;
}

} // namespace

// Writes n invoices dated in ascending order by dayOf, then about one return per twenty invoices.
// Each credit document is queued as a ledger event for WriteLedgers. The values given to each add
// follow the column lists of their inserter, in order.
void WriteSales(World& w) {
    Random& r = w.rnd;
    const Database& db = w.db;
    const qint64 n = w.options.invoices;
    BatchInserter head(db, "InvM",
                       {"InvNo", "Dat", "INVTIME", "CID", "SMID", "SRID", "TAr", "Total", "Disc",
                        "DiscType", "Net", "Rec", "Returned", "txt", "RefNo", "USR", "CompN"});
    BatchInserter lines(db, "Invoice",
                        {"InvNo", "SNO", "Code", "Name", "Batch", "STP", "Cost", "Qty", "Unt", "Pack",
                         "Bon", "Disc", "Stax", "Net", "Profit", "SaleType"});
    BatchInserter cross(db, "CrossSale", {"InvNo", "Dat", "Code", "Qty", "LUnit"});
    const QString tills[] = {QStringLiteral("COUNTER-1"), QStringLiteral("COUNTER-2")};
    const QString clerks[] = {QStringLiteral("Admin"), QStringLiteral("Counter")};

    for (qint64 inv = 1; inv <= n; ++inv) {
        const QDate dat = w.dayOf(inv - 1, n);
        // One sale in six is over the counter.
        const Party& c = r.chance(0.16) ? w.customers[size_t(r.between(0, 2))]
                                        : w.customers[size_t(r.between(3, int(w.customers.size()) - 1))];
        const int lineCount = r.between(1, 19);
        double total = 0;
        for (int sno = 1; sno <= lineCount; ++sno) {
            const Item& it = w.activeItem();
            const Quantity q = saleQuantity(r, it);
            const double disc = kDiscounts[r.between(0, int(std::size(kDiscounts)) - 1)];
            const double packs = q.packs(it.pack);
            // Line value at the discounted sale price over the packs, loose units included. For
            // example, stp 100 with a 5% discount over 2.3 packs gives 218.5.
            const double value = money(it.stp * (1 - disc / 100) * packs);
            // Sales tax is kept per pack, and is due on bonus packs too.
            const double stax = it.stax > 0 ? money(it.stp * (1 - disc / 100) * it.stax / 100) : 0;
            // Tax is charged on whole and bonus packs but not on loose units. With stax 17, the
            // example above gives 16.15 per pack, and 2 packs plus 1 bonus give a net of 218.5 +
            // 48.45 = 266.95.
            const double net = money(value + stax * (q.qty + q.bon));
            total += net;
            lines.add({int(inv), sno, it.code, it.name, it.batch, it.stp, it.cost, q.qty, q.unt,
                       it.pack, q.bon, disc, stax, net, money(value - it.cost * packs), "S"});
            // About one in ten lines with loose units is also booked as a cross sale of those
            // units.
            if (q.unt > 0 && r.chance(0.1))
                cross.add({int(inv), dat, it.code, 1, q.unt});
            ++w.summary.invoiceLines;
        }
        // The line nets are each rounded, but their running sum is rounded again to drop
        // floating-point residue.
        total = money(total);
        // Invoice discounts of both kinds: an amount, or a percentage of the total.
        int discType = 0;
        double disc = 0, discAmount = 0;
        if (r.chance(0.25)) {
            discType = r.chance(0.5) ? 1 : 0;
            // Type 1 is an amount of 5 to 100, capped at the total so net never goes below zero;
            // type 0 is 1 to 4 percent. A total of 1000 at 3% gives 30 off.
            disc = discType == 1 ? double(r.between(1, 20) * 5) : double(r.between(1, 4));
            discAmount = discType == 1 ? std::min(disc, total) : money(total * disc / 100);
        }
        const double net = money(total - discAmount);
        const bool cash = c.typ == 0;
        // Cash customers always pay in full. A credit customer pays in full about a third of the
        // time, otherwise 0 to 60% in tenths, and the rest becomes owed.
        const double rec = cash ? net : (r.chance(0.35) ? net : money(net * r.between(0, 6) / 10.0));
        head.add({int(inv), dat, timeOf(r), c.id, c.smid, c.srid, bookedArea(w, c, inv), total, disc, discType, net,
                  rec, 0, inv % 17 == 0 ? QStringLiteral("Deliver before noon") : QString(),
                  QString::number(100000 + inv), clerks[inv % 2], tills[inv % 2]});
        // Only credit sales reach the ledger, as a loc 1 row with the net billed and the amount
        // received in the debit column.
        if (!cash)
            w.customerLedger[size_t(c.id - 1)].push_back(
                {dat, 1, int(inv), QStringLiteral("Sale Invoice # %1").arg(inv), net, 0, rec, 0, 1, c.smid});
        // Progress runs from 2 toward 62 as invoices go. With n = 3000, invoice 2000 reports 2 +
        // 40 = 42.
        if (inv % 2000 == 0)
            w.progress(QStringLiteral("Sale invoices"), 2 + int(60 * inv / n));
    }
    w.summary.invoices = n;

    // Sale returns: about one for every twenty invoices, from credit customers.
    const qint64 returns = std::max<qint64>(1, n / 20);
    BatchInserter rhead(db, "InvR", {"InvNo", "Dat", "CID", "SMID", "SRID", "TAr", "USR", "CompN"});
    BatchInserter rlines(db, "InvoiceR",
                         {"InvNo", "SNO", "Code", "Name", "Batch", "STP", "TP", "Cost", "Qty", "Unt",
                          "Bon", "Disc", "Stax", "Net", "Profit"});
    for (qint64 ret = 1; ret <= returns; ++ret) {
        const QDate dat = w.dayOf(ret - 1, returns);
        // Returns come only from index 3 on, so never from the three cash customers.
        const Party& c = w.customers[size_t(r.between(3, int(w.customers.size()) - 1))];
        double value = 0;
        const int lineCount = r.between(1, 3);
        for (int sno = 1; sno <= lineCount; ++sno) {
            const Item& it = w.activeItem();
            const double qty = r.between(1, 4);
            const double unt = it.pack > 1 && r.chance(0.15) ? r.between(1, int(it.pack) - 1) : 0;
            const double packs = qty + unt / it.pack;
            // Returns are priced at the undiscounted sale price, without tax or bonus.
            const double net = money(it.stp * packs);
            value += net;
            rlines.add({int(ret), sno, it.code, it.name, it.batch, it.stp, it.tp, it.cost, qty, unt,
                        0, 0, 0, net, money(net - it.cost * packs)});
        }
        rhead.add({int(ret), dat, c.id, c.smid, c.srid, bookedArea(w, c, ret), "Admin", "COUNTER-1"});
        value = money(value);
        // BillTot carries the whole value and Ret the part off the account; loc 2 marks it as a
        // return for the settling in WriteLedgers.
        w.customerLedger[size_t(c.id - 1)].push_back({dat, 1, int(ret), QStringLiteral("Sale Return # %1").arg(ret), value,
                                                      0, 0, offTheAccount(value, ret), 2, c.smid});
    }
    w.summary.saleReturns = returns;
}

// Purchases are one per twenty invoices, at least one. Each purchase is from a single distributor
// and holds only that company's active items. Purchase returns are one per ten purchases, and
// transfers one per hundred invoices. With 3000 invoices that gives 150 purchases, 15 returns and
// 30 transfers.
void WritePurchasesAndTransfers(World& w) {
    Random& r = w.rnd;
    const Database& db = w.db;
    const qint64 n = std::max<qint64>(1, w.options.invoices / 20);
    BatchInserter head(db, "PurchM", {"CRD", "Dat", "SID", "RefNo", "Builty", "Transport"});
    BatchInserter lines(db, "Purchase",
                        {"CRD", "SNO", "Code", "Name", "Retail", "CDisc", "TP", "STP", "Cost", "Qty",
                         "UNT", "Bon", "Disc", "Stax", "Net"});
    BatchInserter cross(db, "CrossPurch", {"Crd", "Dat", "Code", "Qty", "LUnit"});
    const QStringList transports{"TCS", "Leopards", "Daewoo Cargo", "Own Vehicle"};
    for (qint64 crd = 1; crd <= n; ++crd) {
        const QDate dat = w.dayOf(crd - 1, n);
        const int sid = supplierWithStock(w);
        double total = 0;
        const int lineCount = r.between(5, 25);
        for (int sno = 1; sno <= lineCount; ++sno) {
            const Item& it = itemOf(w, sid);
            // Bought in bulk: 60 to 140 packs, and with a bonus a tenth of the packs free, so 95
            // packs bring 9.
            const double qty = r.between(60, 140);
            const double unt = it.pack > 1 && r.chance(0.05) ? r.between(1, int(it.pack) - 1) : 0;
            const double bon = r.chance(0.45) ? std::floor(qty / 10) : 0;
            const double disc = r.chance(0.3) ? 2 : 0;
            // Priced on TP, the trade price, instead of the sale price used on invoices, with the
            // same per-pack tax rule.
            const double value = money(it.tp * (1 - disc / 100) * (qty + unt / it.pack));
            // Per pack, as on sales.
            const double stax = it.stax > 0 ? money(it.tp * (1 - disc / 100) * it.stax / 100) : 0;
            const double net = money(value + stax * (qty + bon));
            total += net;
            // The CDisc column is always 5.
            lines.add({int(crd), sno, it.code, it.name, it.retail, 5, it.tp, it.stp, it.cost, qty, unt,
                       bon, disc, stax, net});
            // Every purchase line with loose units is also booked as a cross purchase.
            if (unt > 0)
                cross.add({int(crd), dat, it.code, 1, unt});
            ++w.summary.purchaseLines;
        }
        total = money(total);
        // Without a builty the number is "0" and the transport "---".
        const bool hasBuilty = r.chance(0.7);
        head.add({int(crd), dat, sid, QStringLiteral("INV-%1").arg(r.between(10000, 99999)),
                  hasBuilty ? QString::number(r.between(100000, 999999)) : QStringLiteral("0"),
                  hasBuilty ? transports[r.between(0, int(transports.size()) - 1)] : QStringLiteral("---")});
        // One purchase in five is paid at once; the rest stay owed to the supplier until the
        // month-end payments.
        const double paid = r.chance(0.2) ? total : 0;
        w.supplierLedger[size_t(sid - 1)].push_back(
            {dat, 1, int(crd), QStringLiteral("Purchase # %1").arg(crd), total, paid, 0, 0, 1, 0});
        // Progress from 62 toward 77.
        if (crd % 500 == 0)
            w.progress(QStringLiteral("Purchases"), 62 + int(15 * crd / n));
    }
    w.summary.purchases = n;

    const qint64 pr = std::max<qint64>(1, n / 10);
    BatchInserter rhead(db, "PRetM", {"CRD", "Dat", "SID"});
    BatchInserter rlines(db, "PReturn",
                         {"CRD", "SNO", "Code", "Name", "TP", "STP", "Cost", "Qty", "Bon", "Disc", "Stax", "Net"});
    for (qint64 crd = 1; crd <= pr; ++crd) {
        const QDate dat = w.dayOf(crd - 1, pr);
        const int sid = supplierWithStock(w);
        double total = 0;
        const int lineCount = r.between(1, 4);
        for (int sno = 1; sno <= lineCount; ++sno) {
            const Item& it = itemOf(w, sid);
            const double qty = r.between(1, 10);
            // Returned at TP with no tax, bonus or discount.
            const double net = money(it.tp * qty);
            total += net;
            rlines.add({int(crd), sno, it.code, it.name, it.tp, it.stp, it.cost, qty, 0, 0, 0, net});
        }
        rhead.add({int(crd), dat, sid});
        total = money(total);
        w.supplierLedger[size_t(sid - 1)].push_back({dat, 1, int(crd), QStringLiteral("Purchase Return # %1").arg(crd),
                                                     total, 0, 0, offTheAccount(total, crd), 2, 0});
    }

    // Transfers between branches, samples and damaged stock.
    const qint64 transfers = std::max<qint64>(1, w.options.invoices / 100);
    BatchInserter in(db, "TransIn", {"RefNo", "Dat", "ORG", "Code", "Name", "Qty", "Bon"});
    BatchInserter out(db, "TransOut", {"RefNo", "Dat", "Typ", "Code", "Name", "Qty", "Bon"});
    const QStringList origins{"Branch Latifabad", "Branch Qasimabad", "Main Store"};
    const QStringList kinds{"Branch", "Sample", "Damage", "Expiry"};
    for (qint64 ref = 1; ref <= transfers; ++ref) {
        const QDate dat = w.dayOf(ref - 1, transfers);
        const QString org = origins[r.between(0, int(origins.size()) - 1)];
        const QString kind = kinds[r.between(0, int(kinds.size()) - 1)];
        // Each pass pairs one transfer in with one transfer out, each with its own independently
        // drawn item.
        for (int k = r.between(1, 5); k > 0; --k) {
            const Item& a = w.activeItem();
            in.add({int(ref), dat, org, a.code, a.name, r.between(5, 30), r.chance(0.2) ? 1 : 0});
            const Item& b = w.activeItem();
            out.add({int(ref), dat, kind, b.code, b.name, r.between(1, 10), 0});
        }
    }
}

// Each party's events are sorted by date and then by order. Month-end receipts or payments are put
// among them, and the result is written with a running SNO and an Entry count that restarts each
// day.
void WriteLedgers(World& w) {
    Random& r = w.rnd;
    const Database& db = w.db;
    BatchInserter cust(db, "CustAcc",
                       {"SNO", "CID", "Dat", "Entry", "Details", "RefNo", "BillTot", "Credit", "Debit",
                        "Ret", "Balance", "Loc", "SMID", "USR", "CompN", "RNDT"});
    BatchInserter supp(db, "SuppAcc",
                       {"SNO", "SID", "Dat", "Entry", "Details", "RefNo", "BillTot", "Credit", "Debit",
                        "Ret", "Balance", "Loc", "USR"});

    // Receipts and payments: at each month's end a party settles most of what it owes.
    auto settle = [&](std::vector<LedgerEvent>& events, bool customer, int smid) {
        // Stable, so events with the same date and order keep the order they were queued in.
        std::stable_sort(events.begin(), events.end(), [](const LedgerEvent& a, const LedgerEvent& b) {
            return a.dat != b.dat ? a.dat < b.dat : a.order < b.order;
        });
        std::vector<LedgerEvent> out;
        double owed = 0;
        QDate monthEnd;
        for (const LedgerEvent& e : events) {
            // Walks month ends forward until one covers this event, settling at each month end
            // passed. On the first event monthEnd is invalid, so it only sets the end of that
            // event's month. No settlement comes after the last event's month, nor any dated past
            // today.
            while (!monthEnd.isValid() || e.dat > monthEnd) {
                if (monthEnd.isValid() && owed > 1 && monthEnd <= w.today) {
                    // Pays 60 to 95% of what is owed. With 10000 owed and unit() = 0.5, the factor
                    // is 0.775 and the payment 7750.
                    const double pay = money(owed * (0.6 + r.unit() * 0.35));
                    out.push_back({monthEnd, 2, 0, customer ? QStringLiteral("Cash Received") : QStringLiteral("Payment Made"),
                                   0, customer ? 0 : pay, customer ? pay : 0, 0, 0, smid});
                    owed -= pay;
                }
                const QDate base = monthEnd.isValid() ? monthEnd.addDays(1) : e.dat;
                monthEnd = QDate(base.year(), base.month(), base.daysInMonth());
            }
            out.push_back(e);
            // Returns lower the balance by their Ret. For a customer, bills and credit raise it
            // and receipts in debit lower it; for a supplier, payments in credit lower it and
            // debit raises it.
            owed += e.loc == 2 ? -e.ret : (customer ? e.billTot - e.debit + e.credit : e.billTot - e.credit + e.debit);
        }
        events.swap(out);
    };

    for (size_t i = 0; i < w.customers.size(); ++i) {
        const Party& c = w.customers[i];
        if (c.typ == 0)
            continue; // cash customers keep no account
        auto& events = w.customerLedger[i];
        // The opening balance goes in the credit column, 0 to 20000 in steps of 500, and order 0
        // sorts it ahead of anything on the first day.
        events.push_back({w.first, 0, 0, QStringLiteral("Opening Balance"), 0, double(r.between(0, 40) * 500), 0, 0, 0, c.smid});
        settle(events, true, c.smid);
        int sno = 0, entry = 0;
        QDate day;
        for (const LedgerEvent& e : events) {
            entry = e.dat == day ? entry + 1 : 1;
            day = e.dat;
            // Balance is written as 0 here, and RNDT holds the date as an ISO string.
            cust.add({++sno, c.id, e.dat, entry, e.details, e.refNo, e.billTot, e.credit, e.debit, e.ret,
                      0, e.loc, e.smid, "Admin", "COUNTER-1", e.dat.toString(Qt::ISODate)});
        }
        w.summary.ledgerRows += sno;
    }
    for (size_t i = 0; i < w.suppliers.size(); ++i) {
        auto& events = w.supplierLedger[i];
        // Suppliers open with a debit of 0 to 30000 in steps of 1000.
        events.push_back({w.first, 0, 0, QStringLiteral("Opening Balance"), 0, 0, double(r.between(0, 30) * 1000), 0, 0, 0});
        settle(events, false, 0);
        int sno = 0, entry = 0;
        QDate day;
        for (const LedgerEvent& e : events) {
            entry = e.dat == day ? entry + 1 : 1;
            day = e.dat;
            supp.add({++sno, w.suppliers[i].id, e.dat, entry, e.details, e.refNo, e.billTot, e.credit,
                      e.debit, e.ret, 0, e.loc, "Admin"});
        }
        w.summary.ledgerRows += sno;
    }
}

} // namespace quilla::data::demo
