// The purchase report and the batch expiry lists against the bare statements they need.
//
//   bench_purchase_expiry [INVOICES] [--database URL]
//
// Without --database it writes the demo business (default 100,000 invoices) into a new
// SQLite file, and with QUILLA_TEST_PG set into a new PostgreSQL database too. The
// purchase report is read with its totals over every line, detailed and per item; the
// expiry month and the near-expiry list as the windows read them.

#include "bench_setup.h"
#include "timing.h"

#include "reports/batch_expiry.h"
#include "reports/near_expiry.h"
#include "reports/purchase_report.h"

#include <cstdio>

using namespace quilla;

namespace {

void compare(const char* name, const std::function<void()>& ours, const std::function<void()>& bare) {
    std::vector<double> a, b;
    for (int i = 0; i < 3; ++i) {
        a.push_back(seconds(ours));
        b.push_back(seconds(bare));
    }
    std::printf("  %s: %.3f s; bare statement: %.3f s; ratio %.1f\n", name, median(a), median(b), median(a) / median(b));
}

void benchOn(const data::DatabaseTarget& target, int invoices, bool generate) {
    auto db = OpenBenchDatabase(target, invoices, generate);
    std::printf("%s\n", qPrintable(target.describe()));
    for (const bool summarized : {false, true}) {
        reports::PurchaseCriteria c;
        c.summarized = summarized;
        compare(summarized ? "purchase report per item, with totals" : "purchase report, every line, with totals",
                [&] {
                    const reports::Statement st = reports::PurchaseListStatement(c);
                    Drain(*db, st.sql, st.values);
                    reports::PurchaseReportTotals(*db, c);
                },
                [&] {
                    Drain(*db, summarized ? QStringLiteral("SELECT Code, Name, SUM(Qty + Bon), SUM(Net) FROM StockPurchase "
                                                           "GROUP BY Code, Name")
                                          : QStringLiteral("SELECT Dat, Crd, Code, Name, Qty + Bon, Disc, Net FROM "
                                                           "StockPurchase"));
                });
    }
    const QDate today = db->value("SELECT MAX(Dat) FROM InvM").toDate();
    reports::ExpiryCriteria month;
    month.month = today.addMonths(6);
    compare(
        "expiry month", [&] { const reports::Statement st = reports::ExpiryStatement(month); Drain(*db, st.sql, st.values); },
        [&] {
            const auto [first, next] = reports::MonthRange(*month.month);
            Drain(*db, "SELECT Code, Batch FROM BatchExpiry WHERE ExpDate >= ? AND ExpDate < ?", {first, next});
        });
    compare(
        "near-expiry stock, 90 days",
        [&] {
            const reports::Statement st = reports::NearExpiryStatement(today, 90);
            Drain(*db, st.sql, st.values);
            reports::NearExpiryFigures(*db, today, 90);
        },
        [&] {
            Drain(*db, "SELECT b.Code, b.Batch, s.Qty FROM BatchExpiry b JOIN Stock s ON s.Code = b.Code "
                       "WHERE b.ExpDate >= ? AND b.ExpDate <= ? AND s.Qty > 0",
                  {today, today.addDays(90)});
        });
}

} // namespace

int main(int argc, char** argv) { return RunBench(argc, argv, QStringLiteral("quilla_bench_purchase_expiry"), benchOn); }
