// Demo data throughput, and CustomerBalance against the bare UPDATE that writes the
// same rows.
//
//   bench_demo_data [INVOICES] [--database URL]
//
// Without --database it works on a new SQLite file in a temporary folder; with
// QUILLA_TEST_PG set (an administrator URL) it also runs on a new PostgreSQL database.

#include "bench_setup.h"
#include "timing.h"

#include "data/balances.h"
#include "data/batch_insert.h"
#include "data/demo/demo_data.h"
#include "data/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace quilla::data;

namespace {

// Gives one customer 10,000 ledger rows, then times CustomerBalance on them against a bare UPDATE
// of the same rows. Each is run 7 times and compared by median.
void benchBalance(const Database& db) {
    // One customer with 10,000 ledger rows: bills, payments and returns.
    const int cid = 999999;
    // The customer's old rows are deleted first, so a second run on the same database starts again
    // from exactly 10,000 rows.
    db.transaction([&] {
        db.run("DELETE FROM CustAcc WHERE CID = ?", {cid});
        db.run("DELETE FROM Customer WHERE CID = ?", {cid});
        db.run("INSERT INTO Customer (CID, Name, Balance, Typ) VALUES (?, 'Bench', 0, 1)", {cid});
        BatchInserter rows(db, "CustAcc", {"SNO", "CID", "Dat", "Entry", "BillTot", "Credit", "Debit", "Ret", "Loc"});
        const QDate d0(2025, 1, 1);
        for (int i = 1; i <= 10000; ++i) {
            const int kind = i % 5;
            // The kind is i % 5. Kinds 0 to 2 are bills of 1234.56 at Loc 1, kind 3 a Debit of
            // 2000 at Loc 0, and kind 4 a return of 100 in BillTot and Ret at Loc 2. Dates advance
            // one day per 30 rows, so row 10,000 falls 333 days after d0.
            rows.add({i, cid, d0.addDays(i / 30), i % 30, kind < 3 ? 1234.56 : (kind == 4 ? 100.0 : 0.0),
                      0.0, kind == 3 ? 2000.0 : 0.0, kind == 4 ? 100.0 : 0.0, kind == 4 ? 2 : (kind < 3 ? 1 : 0)});
        }
    });
    std::vector<double> ours, bare;
    for (int run = 0; run < 7; ++run) {
        ours.push_back(seconds([&] { CustomerBalance(db, cid); }));
        bare.push_back(seconds([&] {
            // Sets each row's Balance from its own columns only, with no running sum across rows.
            db.transaction([&] { db.run("UPDATE CustAcc SET Balance = BillTot - Debit WHERE CID = ?", {cid}); });
        }));
    }
    std::printf("  CustomerBalance, 10,000 ledger rows: %.4f s; bare UPDATE of the same rows: %.4f s; "
                "ratio %.1f\n",
                median(ours), median(bare), median(ours) / median(bare));
}

// Unlike the other benches, this one always creates the schema and forces fresh demo data, because
// the generation itself is what gets timed.
void benchOn(const DatabaseTarget& target, int invoices) {
    auto db = Database::open(target, Database::OpenMode::CreateIfMissing);
    EnsureSchema(*db);
    DemoOptions options;
    options.invoices = invoices;
    options.force = true;
    DemoSummary s;
    const double t = seconds([&] { s = GenerateDemoData(*db, options); });
    // Headers, invoice lines, purchase lines and ledger rows are all counted as document rows for
    // the throughput figure.
    const qint64 rows = s.invoiceLines + s.invoices + s.purchaseLines + s.ledgerRows;
    std::printf("%s\n  demo-data, %d invoices (%lld invoice lines): %.1f s, %.0f invoices/s, %.0f document "
                "rows/s\n",
                qPrintable(target.describe()), invoices, static_cast<long long>(s.invoiceLines), t,
                invoices / t, rows / t);
    benchBalance(*db);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        // The temporary folder lives until main returns, so a SQLite file placed in it lasts
        // through every target's run.
        QTemporaryDir dir;
        BenchTargets run;
        QString why;
        if (!ParseBenchTargets(app.arguments(), dir, QStringLiteral("quilla_bench"), &run, &why)) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            // Bad arguments exit 2 with the reason; a DatabaseError exits 1.
            return 2;
        }
        for (const DatabaseTarget& target : run.targets)
            benchOn(target, run.invoices);
    } catch (const DatabaseError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
