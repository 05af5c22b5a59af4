/*
 * Seeds a deterministic random generator, builds the shared World that every demo writer reads and
 * fills, and runs the whole generation inside one database transaction. GenerateDemoData checks
 * its options and refuses a database holding documents unless forced. It then empties every table
 * except SchemaVersion and calls the writers in a fixed order. Masters come first, because sales
 * and purchases pick from the items and parties they leave in the World. The documents fill the
 * ledger event lists that WriteLedgers settles and writes, and balances and stock come last
 * because they read those rows. Every draw comes from the one World generator, so moving a call
 * changes every row written after it.
 */
#include "data/demo/demo_data.h"

#include "data/balances.h"
#include "data/demo/demo_world.h"
#include "data/lookups.h"
#include "data/schema.h"
#include "data/stock_quantity.h"

namespace quilla::data {

namespace demo {

namespace {
// Advances x by a fixed step and scrambles the result, so four successive calls give four
// well-spread state words even from a small seed such as 1.
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
} // namespace

// The seed is a by-value copy advanced once per state word, so equal seeds always give equal
// sequences.
Random::Random(std::uint64_t seed) {
    for (auto& s : s_)
        s = splitmix(seed);
}

std::uint64_t Random::next() {
    // The output is taken from s_[1] before the state is mixed; the lines after it update all four
    // words in place for the next call.
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

// Inclusive at both ends and needs hi >= lo: between(1, 10) takes next() % 10, which is 0..9, and
// adds 1.
int Random::between(int lo, int hi) {
    return lo + int(next() % std::uint64_t(hi - lo + 1));
}

// Keeps the top 53 bits and scales them by 2^-53, so the result lies in [0, 1) and never reaches
// 1.
double Random::unit() { return double(next() >> 11) * 0x1.0p-53; }

World::World(const Database& database, const DemoOptions& opts)
    : db(database), options(opts), rnd(opts.seed), today(opts.today) {
    // Thirteen months up to today, so that this month, today and last year all have data.
    first = today.addMonths(-13).addDays(1);
}

// Spreads document i of n evenly from first to today. With a 395-day span and n = 3, i = 0 gives
// first, i = 1 gives day 197 and i = 2 gives today. A lone document falls on today, and dates
// never decrease as i grows.
QDate World::dayOf(qint64 i, qint64 n) const {
    const qint64 span = first.daysTo(today);
    return first.addDays(n <= 1 ? span : (i * span) / (n - 1));
}

// Redraws until an active item comes up, so it returns only if items holds at least one active
// item.
const Item& World::activeItem() {
    for (;;) {
        const Item& it = rnd.pick(items);
        if (it.active)
            return it;
    }
}

void World::progress(const QString& stage, int percent) const {
    if (options.progress)
        options.progress(stage, percent);
}

} // namespace demo

// Stops at the first table that has any row.
bool HoldsDocuments(const Database& db) {
    for (const char* table : {"InvM", "InvR", "PurchM", "PRetM"})
        if (db.value(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt() > 0)
            return true;
    return false;
}

DemoSummary GenerateDemoData(const Database& db, const DemoOptions& options) {
    if (options.invoices < 1)
        throw DatabaseError(QStringLiteral("The number of invoices must be at least 1."));
    if (!options.today.isValid())
        throw DatabaseError(QStringLiteral("The demo data needs a valid date for today."));
    demo::World w(db, options);
    db.transaction([&] {
        if (HoldsDocuments(db) && !options.force)
            throw DatabaseError(
                QStringLiteral("The database %1 already holds documents; demo data would mix "
                               "with them. Use --force to replace everything in it.")
                    .arg(db.target().describe()));
        // Masters or settings rows left from before would clash with the generated keys.
        w.progress(QStringLiteral("Emptying the database"), 0);
        for (const TableDef& t : SchemaTables())
            if (t.name != QLatin1String("SchemaVersion"))
                db.run(QStringLiteral("DELETE FROM %1").arg(t.name));
        w.progress(QStringLiteral("Companies, items, parties"), 1);
        demo::WriteMasters(w);
        demo::WriteSystemRows(w);
        demo::WriteSales(w);
        demo::WritePurchasesAndTransfers(w);
        w.progress(QStringLiteral("Customer and supplier ledgers"), 85);
        demo::WriteLedgers(w);
        w.progress(QStringLiteral("Banks, expenses, cash"), 88);
        demo::WriteAccounts(w);
        demo::WriteStaff(w);

        // These run after every document and ledger row exists, since they compute from them.
        // WriteShortDatedBatches comes last because it chooses items by the computed Qty.
        w.progress(QStringLiteral("Balances and stock"), 90);
        CustomerBalances(db, QStringLiteral("SELECT CID FROM Customer"), {});
        SupplierBalances(db, QStringLiteral("SELECT SID FROM Supplier"), {});
        UpdateQty(db, QString());
        demo::WriteShortDatedBatches(w);
    });
    // Reached only if the transaction finished without throwing.
    w.progress(QStringLiteral("Done"), 100);
    return w.summary;
}

} // namespace quilla::data
