// The distribution reports against the bare aggregates they need.
//
//   bench_distribution [INVOICES] [--database URL]
//
// Without --database it writes the demo business (default 100,000 invoices) into a new
// SQLite file; with QUILLA_TEST_PG set (an administrator URL) also into a new PostgreSQL
// database. Prints, per server: area-wise generation for the whole period against the
// bare GROUP BY area, code over the same lines; the unit-wise statement against the bare
// grouped sums of the same movements; and the process's peak memory.

#include "bench_setup.h"
#include "timing.h"

#include "data/demo/demo_data.h"
#include "data/schema.h"
#include "distribution/area_sale.h"
#include "distribution/stock_statements.h"
#include "distribution/stock_summary.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

using namespace quilla;

namespace {

long peakMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

void benchOn(const data::DatabaseTarget& target, int invoices, bool generate) {
    auto db = OpenBenchDatabase(target, invoices, generate);
    const qint64 lines = db->value("SELECT count(*) FROM Invoice").toLongLong();
    std::printf("%s: %lld invoice lines\n", qPrintable(target.describe()), static_cast<long long>(lines));

    // "Refresh Entries" of the stock summary on the busiest day of invoices, against the
    // bare grouped statements of the day's six kinds of movement it is computed from, and
    // those with the stock's quantities, which it reads for every item. Run 15 times, as
    // a refresh is run during the day: the first writes the day's figures, the later ones
    // only what changed. Measured first, on a quiet server: the area-wise generation
    // below leaves the server busy cleaning up its work table for a while.
    const QDate day = db->value("SELECT Dat FROM InvM GROUP BY Dat ORDER BY count(*) DESC, Dat DESC LIMIT 1").toDate();
    db->run("UPDATE Info SET Valu = NULL WHERE Nbr = 10"); // a new day: the snapshot is taken afresh
    const double snapshot = seconds([&] { distribution::TakeDailySnapshot(*db, day); });
    const qint64 dayLines =
        db->value("SELECT count(*) FROM Invoice l JOIN InvM m ON m.InvNo = l.InvNo WHERE m.Dat = ?", {day}).toLongLong();
    std::vector<double> ours, bare, withStock;
    for (int run = 0; run < 15; ++run) {
        ours.push_back(seconds([&] { distribution::RefreshStockSummary(*db, day); }));
        const auto grouped = [&] {
            for (const QString& movement : distribution::DayMovementStatements())
                Drain(*db, movement, {day});
        };
        bare.push_back(seconds(grouped));
        withStock.push_back(seconds([&] {
            grouped();
            Drain(*db, "SELECT Code, Qty FROM Stock");
        }));
    }
    std::printf("  stock summary snapshot: %.3f s\n", snapshot);
    std::printf("  stock summary refresh of %s (%lld invoice lines, %lld items): first %.4f s, then %.4f s (median); "
                "bare grouped statements %.4f s, ratio %.1f; with the stock's quantities %.4f s, ratio %.1f\n",
                qPrintable(day.toString(Qt::ISODate)), static_cast<long long>(dayLines),
                static_cast<long long>(db->value("SELECT count(*) FROM StockSummary").toLongLong()), ours.front(),
                median(ours), median(bare), median(ours) / median(bare), median(withStock),
                median(ours) / median(withStock));

    ours.clear();
    bare.clear();
    for (int run = 0; run < 3; ++run) {
        ours.push_back(seconds([&] { distribution::GenerateAreaSale(*db, "BENCH", distribution::AreaSaleCriteria{}); }));
        bare.push_back(seconds([&] {
            Drain(*db, "SELECT a.ShortName, l.Code, SUM(l.Qty) FROM InvM m JOIN Invoice l ON l.InvNo = m.InvNo "
                       "JOIN Customer c ON c.CID = m.CID JOIN Area a ON a.AID = c.AID GROUP BY a.ShortName, l.Code");
        }));
    }
    std::printf("  area-wise generation, whole period: %.2f s; bare GROUP BY area, code: %.2f s; ratio %.1f\n",
                median(ours), median(bare), median(ours) / median(bare));

    ours.clear();
    bare.clear();
    const distribution::Statement unitWise = distribution::UnitWiseStatement(distribution::AreaSaleCriteria{});
    for (int run = 0; run < 3; ++run) {
        ours.push_back(seconds([&] { Drain(*db, unitWise.sql, unitWise.values); }));
        bare.push_back(seconds([&] {
            for (const char* movement : {"InvM h JOIN Invoice l ON l.InvNo = h.InvNo", "InvR h JOIN InvoiceR l ON l.InvNo = h.InvNo",
                                         "PurchM h JOIN Purchase l ON l.CRD = h.CRD", "PRetM h JOIN PReturn l ON l.CRD = h.CRD"})
                Drain(*db, QStringLiteral("SELECT l.Code, SUM(l.Qty), SUM(l.Bon) FROM %1 GROUP BY l.Code").arg(QLatin1String(movement)));
        }));
    }
    std::printf("  unit-wise statement: %.2f s; bare grouped sums of the four movements: %.2f s; ratio %.1f\n",
                median(ours), median(bare), median(ours) / median(bare));
    std::printf("  peak memory of the process so far: %ld MB\n", peakMb());
}

} // namespace

int main(int argc, char** argv) { return RunBench(argc, argv, QStringLiteral("quilla_bench_distribution"), benchOn); }
