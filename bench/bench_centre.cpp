// The report centre's two heavy reports against the bare statements they need: the
// account statement of the customer with the most ledger rows over its whole ledger, and
// the stock ledger of the item with the most movements over all time.
//
//   bench_centre [INVOICES] [--database URL]
//
// The statement recomputes the customer's running balances first (the statement prints
// them), so its baseline is the running sum it writes, read as a SELECT, plus the
// period's rows. The stock ledger's baseline is its movements read as one UNION ALL with
// the opening sums; the ledger also walks the rows, writes them to this workstation's
// work rows and reads them back as the report does.

#include "bench_setup.h"
#include "timing.h"

#include "data/balances.h"
#include "data/batch_insert.h"
#include "data/stock_movements.h"
#include "reports/account_statement.h"
#include "reports/stock_ledger.h"

#include <cstdio>

using namespace quilla;

namespace {

void benchOn(const data::DatabaseTarget& target, int invoices, bool generate) {
    auto db = OpenBenchDatabase(target, invoices, generate);
    std::printf("%s\n", qPrintable(target.describe()));
    const QDate from(1900, 1, 1), to(2100, 1, 1);

    // The demo business spreads its ledger over many customers: one customer gets 10,000
    // rows of a year (bills, receipts, returns) when nobody has that many.
    QSqlQuery busiest = db->run(QStringLiteral("SELECT CID, COUNT(*) FROM CustAcc GROUP BY CID ORDER BY 2 DESC LIMIT 1"));
    busiest.next();
    int cid = busiest.value(0).toInt();
    qint64 ledgerRows = busiest.value(1).toLongLong();
    if (ledgerRows < 10000) {
        cid = db->value(QStringLiteral("SELECT COALESCE(MAX(CID), 0) + 1 FROM Customer")).toInt();
        db->transaction([&] {
            db->run(QStringLiteral("INSERT INTO Customer (CID, Name) VALUES (?, 'Bench Customer')"), {cid});
            quilla::data::BatchInserter rows(*db, QStringLiteral("CustAcc"),
                                             {QStringLiteral("SNO"), QStringLiteral("CID"), QStringLiteral("Dat"),
                                              QStringLiteral("Entry"), QStringLiteral("Details"), QStringLiteral("BillTot"),
                                              QStringLiteral("Credit"), QStringLiteral("Debit"), QStringLiteral("Ret"),
                                              QStringLiteral("Loc")});
            for (int i = 1; i <= 10000; ++i)
                rows.add({i, cid, QDate(2026, 1, 1).addDays(i % 365), i, QStringLiteral("Entry %1").arg(i),
                          i % 3 == 0 ? 0.0 : 100.0 + i % 50, i % 7 == 0 ? 25.0 : 0.0, i % 3 == 0 ? 80.0 : 0.0,
                          i % 11 == 0 ? 10.0 : 0.0, i % 11 == 0 ? 2 : 1});
            rows.flush();
        });
        ledgerRows = 10000;
    }
    std::vector<double> ours, bare;
    for (int i = 0; i < 3; ++i) {
        ours.push_back(seconds([&] {
            const reports::AccountStatement s = reports::ComputeAccountStatement(*db, reports::Party::Customer, cid, from, to);
            const platform::report::PreparedReport r = reports::AccountStatementReport(db->dialect(), s, QDate::currentDate());
            Drain(*db, r.sql, r.values);
        }));
        bare.push_back(seconds([&] {
            Drain(*db, QStringLiteral("SELECT SUM(%1) OVER (ORDER BY Dat, Entry, SNO ROWS BETWEEN UNBOUNDED PRECEDING AND "
                                      "CURRENT ROW) FROM CustAcc WHERE CID = ?")
                           .arg(data::CustomerMovementSql()),
                  {cid});
            Drain(*db, QStringLiteral("SELECT Dat, Details, BillTot, Credit, Balance, Debit, Entry, Ret FROM CustAcc "
                                      "WHERE CID = ? AND Dat >= ? AND Dat <= ? ORDER BY Dat, Entry, SNO"),
                  {cid, from, to});
        }));
    }
    std::printf("  customer account, %lld ledger rows: %.3f s / %.3f s = %.1f\n", ledgerRows, median(ours), median(bare),
                median(ours) / median(bare));

    QSqlQuery item = db->run(QStringLiteral("SELECT Code, COUNT(*) FROM (SELECT Code FROM Invoice UNION ALL SELECT Code "
                                            "FROM InvoiceR UNION ALL SELECT Code FROM Purchase UNION ALL SELECT Code FROM "
                                            "PReturn UNION ALL SELECT Code FROM TransIn UNION ALL SELECT Code FROM TransOut) "
                                            "x GROUP BY Code ORDER BY 2 DESC LIMIT 1"));
    item.next();
    const QString code = item.value(0).toString();
    const qint64 movements = item.value(1).toLongLong();
    const reports::LedgerItem it = *reports::LedgerItemOf(*db, code);
    QStringList selects;
    QVariantList values;
    for (const data::StockMovementKind& k : data::StockMovementKinds()) {
        selects << QStringLiteral("SELECT %1 AS dat, %2 AS ref, %3 AS detail, m.Qty, m.Bon FROM %4 WHERE m.Code = ? AND "
                                  "%1 >= ? AND %1 <= ?")
                       .arg(k.date, k.ref, k.detail, k.from);
        values << code << from << to;
    }
    const QString bareLedger = selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 2");
    ours.clear();
    bare.clear();
    std::vector<double> reading, writing;
    for (int i = 0; i < 3; ++i) {
        reports::StockLedger l;
        reading.push_back(seconds([&] { l = reports::ComputeStockLedger(*db, it, from, to); }));
        writing.push_back(seconds([&] { reports::WriteStockLedger(*db, QStringLiteral("BENCH"), l); }));
        writing.back() += seconds([&] {
            const platform::report::PreparedReport r = reports::StockLedgerReport(db->dialect(), QStringLiteral("BENCH"), l,
                                                                              QDate::currentDate());
            Drain(*db, r.sql, r.values);
        });
        ours.push_back(reading.back() + writing.back());
        bare.push_back(seconds([&] { Drain(*db, bareLedger, values); }));
    }
    std::printf("  (reading and walking %.3f s, writing and reading back the work rows %.3f s)\n", median(reading),
                median(writing));
    std::printf("  stock ledger of %s, %lld movements: %.3f s / %.3f s = %.1f\n", qPrintable(code), movements, median(ours),
                median(bare), median(ours) / median(bare));
}

} // namespace

int main(int argc, char** argv) { return RunBench(argc, argv, QStringLiteral("quilla_bench_centre"), benchOn); }
