#pragma once

// What the demo generator's stages share: the random source, the calendar and the
// masters each later stage draws on.

#include "data/batch_insert.h"
#include "data/demo/demo_data.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <vector>

namespace quilla::data::demo {

// xoshiro-style generator on a splitmix64 seed: the same seed gives the same data on
// every machine and library, which std:: distributions do not promise.
class Random {
public:
    explicit Random(std::uint64_t seed);
    std::uint64_t next();
    int between(int lo, int hi); // inclusive
    double unit();               // [0, 1)
    bool chance(double p) { return unit() < p; }
    template <typename T> const T& pick(const std::vector<T>& v) { return v[size_t(between(0, int(v.size()) - 1))]; }

private:
    std::uint64_t s_[4];
};

struct Item {
    QString code, name, batch;
    int cmp = 0;
    double pack = 1, tp = 0, stp = 0, cost = 0, retail = 0, stax = 0;
    bool active = true;
};

struct Party {
    int id = 0;
    QString name;
    int aid = 0, typ = 1, smid = 0, srid = 0;
};

// One ledger row before it gets its serial: the rows of a party are written in date order.
struct LedgerEvent {
    QDate dat;
    int order = 0; // 0 opening, 1 document, 2 payment: the order within a day
    int refNo = 0;
    QString details;
    double billTot = 0, credit = 0, debit = 0, ret = 0;
    int loc = 0, smid = 0;
};

struct World {
    World(const Database& db, const DemoOptions& options);

    const Database& db;
    DemoOptions options;
    Random rnd;
    QDate first, today;
    std::vector<Item> items;
    std::vector<std::vector<int>> itemsOfCompany; // active items per company id
    std::vector<Party> customers;                 // index = CID - 1
    std::vector<Party> suppliers;                 // index = SID - 1; SID = company id
    int companies = 0, areas = 0, salesmen = 0, reps = 0;
    std::vector<std::vector<LedgerEvent>> customerLedger, supplierLedger;
    DemoSummary summary;

    // The day of the i-th of n documents spread evenly from first to today.
    QDate dayOf(qint64 i, qint64 n) const;
    const Item& activeItem();
    void progress(const QString& stage, int percent) const;
};

inline double money(double v) { return qRound64(v * 100.0) / 100.0; }

void WriteMasters(World& w);
void WriteSystemRows(World& w);
void WriteSales(World& w);
void WritePurchasesAndTransfers(World& w);
void WriteLedgers(World& w);
void WriteAccounts(World& w);
void WriteStaff(World& w);
// After the stock is counted: it picks items in stock and sells one out.
void WriteShortDatedBatches(World& w);

} // namespace quilla::data::demo
