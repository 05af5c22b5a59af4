// The cash-book rebuild (numbered and balanced in one INSERT … SELECT with window
// functions) against the bare set-based statements it needs: emptying the cash book and
// copying the same source rows into it unnumbered and unbalanced.
//
//   bench_cash_book [INVOICES] [--database URL]
//
// Without --database it writes the demo business (default 100,000 invoices) into a new
// SQLite file, and with QUILLA_TEST_PG set into a new PostgreSQL database too. With
// --database it works on that database as it is (give it a copy: the cash book and this
// workstation's balance-sheet rows are rewritten). The rebuild's steps are printed as the
// window's progress strip shows them.

#include "bench_setup.h"
#include "timing.h"

#include "accounts/balance_sheet.h"

#include <cstdio>

using namespace quilla;

namespace {

// Every source row the rebuild reads, as plain rows: what no numbering or balance costs.
const char* kBareCopy =
    "INSERT INTO CashTransaction (SNO, Dat, Details, Kind, AmtIn, AMTOut, Balance, USR) "
    "SELECT 0, Dat, Details, 'Opening', COALESCE(AmtIn, 0), COALESCE(AMTOut, 0), 0, USR FROM Cash "
    "UNION ALL SELECT 0, Dat, Details, 'Stock Purchase', 0, Credit, 0, USR FROM SuppAcc WHERE BillTot > 0 AND Credit > 0 "
    "UNION ALL SELECT 0, Dat, Details, 'Supp Payments', 0, Credit, 0, USR FROM SuppAcc WHERE BillTot = 0 AND Credit > 0 "
    "UNION ALL SELECT 0, Dat, Details, 'Supp Adjustment', Debit, 0, 0, USR FROM SuppAcc WHERE BillTot = 0 AND Credit = 0 AND Debit > 0 "
    "UNION ALL SELECT 0, Dat, Details, 'Stock Sale', Debit, 0, 0, USR FROM CustAcc WHERE BillTot > 0 AND Debit > 0 "
    "UNION ALL SELECT 0, Dat, Details, 'Cust Rec', Debit, 0, 0, USR FROM CustAcc WHERE BillTot = 0 AND Debit > 0 "
    "UNION ALL SELECT 0, Dat, Details, 'Cash Adjustment', 0, Credit, 0, USR FROM CustAcc WHERE BillTot = 0 AND Credit > 0 AND Debit = 0 "
    "UNION ALL SELECT 0, Dat, HName || ' ' || Details, 'Expense', 0, Amount, 0, USR FROM Exp WHERE Amount > 0 "
    "UNION ALL SELECT 0, Dat, Name, 'Assets', 0, Total, 0, 'bench' FROM FixAss "
    "UNION ALL SELECT 0, DAT, Detail, 'Deposite', 0, Deposite, 0, USR FROM BStat WHERE Deposite > 0 "
    "UNION ALL SELECT 0, DAT, Detail, 'Withdrawal', Withdrawal, 0, 0, USR FROM BStat WHERE Withdrawal > 0 "
    "UNION ALL SELECT 0, Dat, Name, 'Loan Rec', Credit, 0, 0, USR FROM Advance WHERE Credit > 0 "
    "UNION ALL SELECT 0, Dat, Name, 'Loan Granted', 0, Debit, 0, USR FROM Advance WHERE Debit > 0";

void benchOn(const data::DatabaseTarget& target, int invoices, bool generate) {
    auto db = OpenBenchDatabase(target, invoices, generate);
    std::printf("%s\n", qPrintable(target.describe()));
    int rows = 0;
    std::printf("  rebuild steps:");
    accounts::RebuildCashBook(*db, "bench", [](int done, int total) { std::printf(" %d/%d", done, total); });
    std::printf("\n");
    std::vector<double> rebuild, bare, sorted, sheet, renumber;
    // The same copy in cash-book order (undated first, then date and the sources' order):
    // the sort that numbering by date cannot do without.
    const QString inOrder = QString::fromLatin1(kBareCopy) + QStringLiteral(" ORDER BY 2, 4");
    for (int run = 0; run < 5; ++run) {
        rebuild.push_back(seconds([&] { rows = accounts::RebuildCashBook(*db, "bench"); }));
        bare.push_back(seconds([&] {
            db->transaction([&] {
                db->run("DELETE FROM CashTransaction");
                db->run(kBareCopy);
            });
        }));
        sorted.push_back(seconds([&] {
            db->transaction([&] {
                db->run("DELETE FROM CashTransaction");
                db->run(inOrder);
            });
        }));
        accounts::RebuildCashBook(*db, "bench");
        sheet.push_back(seconds([&] { accounts::ComputeBalanceSheet(*db, "BENCH", true); }));
        renumber.push_back(seconds([&] { accounts::ComputeBalanceSheet(*db, "BENCH"); }));
    }
    std::printf("  %d cash-book rows: rebuild %.3f s; bare delete and copy %.3f s (ratio %.2f), the same copy sorted "
                "by date and kind %.3f s (ratio %.2f);\n  "
                "balance sheet on the rebuilt book %.3f s, on a stored book (numbered again) %.3f s\n",
                rows, median(rebuild), median(bare), median(rebuild) / median(bare), median(sorted),
                median(rebuild) / median(sorted), median(sheet), median(renumber));
}

} // namespace

int main(int argc, char** argv) { return RunBench(argc, argv, QStringLiteral("quilla_bench_cash_book"), benchOn); }
