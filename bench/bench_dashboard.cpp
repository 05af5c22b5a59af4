// The sales dashboard's figures against the bare grouped statements over the same tables.
//
//   bench_dashboard [INVOICES] [--database URL]
//
// Without --database it writes the demo business (default 100,000 invoices) into a new
// SQLite file, and with QUILLA_TEST_PG set into a new PostgreSQL database too. "Today" is
// the last invoice's date, so that this month has sales. The bare statements group the
// document lines and ledgers directly, without the views' joins and without ranking.

#include "bench_setup.h"
#include "timing.h"

#include "dashboard/dashboard_figures.h"

#include <cstdio>
#include <ctime>

using namespace quilla;

namespace {

// This process's processor seconds for a piece of work: on a machine shared with other
// builds the wall clock says more about them than about us (SQLite works in-process).
double cpuSeconds(const std::function<void()>& work) {
    const std::clock_t start = std::clock();
    work();
    return double(std::clock() - start) / CLOCKS_PER_SEC;
}

void benchOn(const data::DatabaseTarget& target, int invoices, bool generate) {
    auto db = OpenBenchDatabase(target, invoices, generate);
    std::printf("%s\n", qPrintable(target.describe()));
    const QDate today = db->value(QStringLiteral("SELECT MAX(Dat) FROM InvM")).toDate();
    const data::Dialect& d = db->dialect();
    const QDate first = dashboard::FirstMonthShown(today), end = dashboard::EndOfMonthsShown(today);
    const QDate month(today.year(), today.month(), 1);
    const QString y = d.yearOf(QStringLiteral("m.Dat")), m = d.monthOf(QStringLiteral("m.Dat"));
    const QString lines = QStringLiteral("SELECT %1, %2, SUM(l.Net), SUM(l.Profit) FROM %3 m JOIN %4 l ON l.InvNo = m.InvNo "
                                         "WHERE m.Dat >= ? AND m.Dat < ? GROUP BY %1, %2");
    const auto bareAll = [&] {
        Drain(*db, lines.arg(y, m, QStringLiteral("InvM"), QStringLiteral("Invoice")), {first, end});
        Drain(*db, lines.arg(y, m, QStringLiteral("InvR"), QStringLiteral("InvoiceR")), {first, end});
        Drain(*db, QStringLiteral("SELECT m.TAr, SUM(l.Net) FROM InvM m JOIN Invoice l ON l.InvNo = m.InvNo "
                                  "WHERE m.Dat >= ? AND m.Dat < ? GROUP BY m.TAr"),
              {month, month.addMonths(1)});
        Drain(*db, QStringLiteral("SELECT l.Code, SUM(l.Net) FROM InvM m JOIN Invoice l ON l.InvNo = m.InvNo "
                                  "WHERE m.Dat >= ? AND m.Dat < ? GROUP BY l.Code"),
              {month, month.addMonths(1)});
        Drain(*db, QStringLiteral("SELECT COUNT(*), SUM(Qty * TP) FROM BatchExpiry WHERE ExpDate >= ? AND ExpDate <= ?"),
              {today, today.addDays(dashboard::kNearExpiryDays)});
        Drain(*db, QStringLiteral("SELECT CID, SUM(COALESCE(Credit,0) - COALESCE(Debit,0)) FROM CustAcc GROUP BY CID"));
    };
    std::vector<double> ours, bare;
    for (int i = 0; i < 5; ++i) {
        ours.push_back(seconds([&] { dashboard::ComputeDashboard(*db, today); }));
        bare.push_back(seconds(bareAll));
    }
    std::printf("  dashboard as of %s: %.3f s; bare grouped statements: %.3f s; ratio %.1f\n",
                qPrintable(today.toString(Qt::ISODate)), median(ours), median(bare), median(ours) / median(bare));
    std::vector<double> oursCpu, bareCpu;
    for (int i = 0; i < 3; ++i) {
        oursCpu.push_back(cpuSeconds([&] { dashboard::ComputeDashboard(*db, today); }));
        bareCpu.push_back(cpuSeconds(bareAll));
    }
    std::printf("  processor time of this process: %.3f s; bare: %.3f s; ratio %.1f\n", median(oursCpu),
                median(bareCpu), median(oursCpu) / median(bareCpu));
    // Each figure set alone, to see where the time goes.
    const struct {
        const char* name;
        std::function<void()> run;
    } parts[] = {
        {"months", [&] { dashboard::MonthlySales(*db, today); }},
        {"top areas", [&] { dashboard::TopAreas(*db, today); }},
        {"top items", [&] { dashboard::TopItems(*db, today); }},
        {"near-expiry", [&] { dashboard::NearExpiryBatches(*db, today); }},
        {"overdue", [&] { dashboard::OverdueBalances(*db, today); }},
    };
    for (const auto& p : parts) {
        std::vector<double> t;
        for (int i = 0; i < 3; ++i)
            t.push_back(seconds(p.run));
        std::printf("    %s: %.3f s\n", p.name, median(t));
    }
}

} // namespace

int main(int argc, char** argv) { return RunBench(argc, argv, QStringLiteral("quilla_bench_dashboard"), benchOn); }
