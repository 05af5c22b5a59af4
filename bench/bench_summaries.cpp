// The sale summaries and the company-wise summary against the bare grouped statements
// they need.
//
//   bench_summaries [INVOICES] [--database URL]
//
// Without --database it writes the demo business (default 100,000 invoices) into a new
// SQLite file, and with QUILLA_TEST_PG set into a new PostgreSQL database too. Each
// summary runs over the whole invoice range and period; the bare statement groups the
// same lines with no join beyond what the grouping needs.

#include "bench_setup.h"
#include "timing.h"

#include "data/demo/demo_data.h"
#include "data/schema.h"
#include "distribution/claims.h"
#include "distribution/sale_summaries.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace quilla;

namespace {

void benchOn(const data::DatabaseTarget& target, int invoices, bool generate) {
    auto db = OpenBenchDatabase(target, invoices, generate);
    std::printf("%s\n", qPrintable(target.describe()));
    distribution::SummaryCriteria c;
    c.documents = distribution::SummaryDocuments::All;
    c.invoiceFrom = 0;
    c.invoiceTo = 9999999;
    const QString saleLines = QStringLiteral("SELECT l.Code, l.Name, SUM(l.Qty), SUM(l.Bon) FROM Invoice l "
                                             "JOIN InvM m ON m.InvNo = l.InvNo GROUP BY l.Code, l.Name");
    const struct {
        const char* name;
        distribution::SummaryKind kind;
        QString bare;
    } runs[] = {
        {"sale stock summary", distribution::SummaryKind::SaleStock, saleLines},
        {"quantity summary", distribution::SummaryKind::Quantity, saleLines},
        {"item-wise summary", distribution::SummaryKind::ItemWise,
         // Sold and returned packs per item: loose units become packs per line, as the
         // summary prints them, so the arithmetic and the item join are part of the baseline.
         QStringLiteral("SELECT x.Code, x.Name, SUM(x.Qty + x.Unt / (CASE WHEN s.Pack > 0 THEN s.Pack ELSE 1 END)), "
                        "SUM(x.Bon) FROM (SELECT Code, Name, COALESCE(Qty, 0) AS Qty, COALESCE(Unt, 0) AS Unt, Bon "
                        "FROM Invoice UNION ALL SELECT Code, Name, COALESCE(Qty, 0), COALESCE(Unt, 0), Bon FROM InvoiceR) x "
                        "LEFT JOIN Stock s ON s.Code = x.Code GROUP BY x.Code, x.Name")},
        {"invoice summary", distribution::SummaryKind::Invoice,
         QStringLiteral("SELECT m.InvNo, SUM(l.Net) FROM Invoice l JOIN InvM m ON m.InvNo = l.InvNo GROUP BY m.InvNo")},
        {"return summary", distribution::SummaryKind::Return,
         QStringLiteral("SELECT l.Code, l.Name, SUM(l.Qty), SUM(l.Bon) FROM InvoiceR l JOIN InvR m ON m.InvNo = l.InvNo "
                        "GROUP BY l.Code, l.Name")},
    };
    for (const auto& r : runs) {
        const distribution::Statement st = distribution::SummaryStatement(r.kind, c);
        std::vector<double> ours, bare;
        for (int i = 0; i < 3; ++i) {
            ours.push_back(seconds([&] { Drain(*db, st.sql, st.values); }));
            bare.push_back(seconds([&] { Drain(*db, r.bare); }));
        }
        std::printf("  %s: %.3f s; bare grouped statement: %.3f s; ratio %.1f\n", r.name, median(ours), median(bare),
                    median(ours) / median(bare));
    }
    const QDate last = db->value("SELECT MAX(Dat) FROM InvM").toDate();
    const QDate from = last.addYears(-1), to = last;
    std::vector<double> ours, bare;
    for (int i = 0; i < 3; ++i) {
        ours.push_back(seconds([&] {
            const distribution::CompanyWiseSummary sum = distribution::WriteCompanyWise(*db, "BENCH", from, to);
            const distribution::PreparedReport rep = distribution::CompanyWiseReport("BENCH", from, to, sum);
            Drain(*db, rep.sql, rep.values);
        }));
        bare.push_back(seconds([&] {
            Drain(*db, "SELECT cmp, SUM(Net) FROM StockPurchase WHERE Dat >= ? AND Dat <= ? GROUP BY cmp", {from, to});
            Drain(*db, "SELECT cmp, SUM(Net), SUM(Profit) FROM SaleAndReturn WHERE Dat >= ? AND Dat <= ? GROUP BY cmp", {from, to});
            Drain(*db, "SELECT cmp, SUM(Cost * Qty) FROM Stock GROUP BY cmp");
        }));
    }
    std::printf("  company-wise summary, a year: %.3f s; bare grouped statements: %.3f s; ratio %.1f\n", median(ours),
                median(bare), median(ours) / median(bare));
}

} // namespace

int main(int argc, char** argv) { return RunBench(argc, argv, QStringLiteral("quilla_bench_summaries"), benchOn); }
