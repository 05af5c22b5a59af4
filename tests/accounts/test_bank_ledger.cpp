// Banks and their entries: running balances rewritten after a save, an edit and a
// deletion; accounts with entries kept; numbers global over the banks and distinct for
// writers saving at once; the statement, its opening balance, rptBankStat, rptBank and
// the report commands.

#include "accounts/bank_statement.h"
#include "accounts/expenses.h"
#include "data/lookups.h"
#include "platform/report/page_report.h"
#include "support/report_command.h"
#include "support/report_pages.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

using namespace quilla;
using namespace quilla::accounts;
using quilla::test::exec;

namespace {

// Shared dates for the tests. kApr2 lies after every March period, so it marks entries a March
// statement must leave out; in the first test it is also a date an edit does not store.
const QDate kMar1(2026, 3, 1), kMar10(2026, 3, 10), kMar20(2026, 3, 20), kApr2(2026, 4, 2);

} // namespace

// Each test starts from freshDatabase through init, with banks 1 and 2 and expense head 1, so the
// first entry saved in any test is numbered 1.
class TestBankLedger : public test::DatabaseTestCase {
    Q_OBJECT

    // Nbr, BSNO and Bal of every entry, in number order.
    QList<QVariantList> balances() { return test::StoredRows(db(), "SELECT Nbr, BSNO, Bal FROM BStat ORDER BY Nbr"); }

    // Saves as user Clerk and returns the number SaveEntry gives. A refused entry logs a warning
    // and returns -1, so callers compare plain ints against the number they expect.
    int save(std::optional<int> loaded, int bank, const QDate& d, const QString& detail, double amount, EntryKind kind) {
        const std::optional<int> n = SaveEntry(db(), loaded, {bank, d, detail, amount, kind}, "Clerk");
        if (!n)
            qWarning("the entry was refused");
        return n.value_or(-1);
    }

    // bind renders a prepared report through the fixture's t. column gives the texts one named
    // report item shows on that render, one per printed row, for the report tests to compare.
    platform::report::RenderedReport bind(PreparedReport& r) { return test::BindPrepared(*t, r); }
    static QStringList column(const platform::report::RenderedReport& r, const QString& item) { return test::ItemTexts(r, item); }

private Q_SLOTS:
    void init() {
        freshDatabase();
        exec(db(), "INSERT INTO Bank (BSNO, Name, AccNo, Contact) VALUES (1, 'Habib Bank', '0142-01', '022-1'), "
                   "(2, 'Meezan Bank', '0301-77', '022-2')");
        // Head 1 is needed by concurrentSaversGetDistinctNumbers, whose SaveExpense calls use it.
        // An expense under a missing head is refused.
        exec(db(), "INSERT INTO ExpHead (EHead, HName) VALUES (1, 'Rent')");
    }

    // Bank 1 runs 1000, then 1000 − 300 = 700, then 700 + 500 = 1200, while bank 2 keeps its own
    // 70. Numbers 1 to 4 are handed out across both banks.
    void editingAnOlderEntryRewritesEveryLaterBalance() {
        QCOMPARE(save({}, 1, kMar1, "cash", 1000, EntryKind::Deposit), 1);
        QCOMPARE(save({}, 2, kMar1, "other bank", 70, EntryKind::Deposit), 2);
        QCOMPARE(save({}, 1, kMar10, "cheque 11", 300, EntryKind::Withdrawal), 3);
        QCOMPARE(save({}, 1, kMar20, "cash", 500, EntryKind::Deposit), 4);
        QCOMPARE(balances(), (QList<QVariantList>{{1.0, 1.0, 1000.0}, {2.0, 2.0, 70.0}, {3.0, 1.0, 700.0}, {4.0, 1.0, 1200.0}}));

        // The first deposit was 1500: its row keeps its number and date, every later
        // balance of its bank follows, the other bank's stays.
        QCOMPARE(save(1, 1, kApr2, "cash, corrected", 1500, EntryKind::Deposit), 1);
        // The balances become 1500, then 1500 − 300 = 1200 and 1200 + 500 = 1700. The kApr2 passed
        // to the edit is not stored: the next check still finds the row dated 2026-03-01.
        QCOMPARE(balances(), (QList<QVariantList>{{1.0, 1.0, 1500.0}, {2.0, 2.0, 70.0}, {3.0, 1.0, 1200.0}, {4.0, 1.0, 1700.0}}));
        QCOMPARE(test::ResultRows(db(), "SELECT DAT, Detail, Deposite, Withdrawal, USR FROM BStat WHERE Nbr = 1"),
                 (QList<QVariantList>{{"2026-03-01", "cash, corrected", 1500.0, 0.0, "Clerk"}}));
        // The current balance is the one of the bank's last entry, here entry 4.
        QCOMPARE(CurrentBalance(db(), 1), 1700.0);

        // Deleting the withdrawal: the later balance follows too.
        QVERIFY(DeleteEntry(db(), 1, 3));
        // With entry 3 gone, entry 4 becomes 1500 + 500 = 2000; bank 2's 70 is untouched.
        QCOMPARE(balances(), (QList<QVariantList>{{1.0, 1.0, 1500.0}, {2.0, 2.0, 70.0}, {4.0, 1.0, 2000.0}}));
        // Another bank's number deletes nothing.
        QVERIFY(!DeleteEntry(db(), 2, 4));
        QCOMPARE(data::CountRows(db(), "BStat", "1=1"), 3);
    }

    // The rule the ledger keeps: running balances accumulate in date order (entry number
    // within a day), so a back-dated entry (saved last, dated first) comes first, whatever
    // its number. Every balance differs from the number order's (1000, 700, 745.5).
    void runningBalancesFollowDatesThenNumbers() {
        // These are saved in number order 1, 2, 3 but dated Mar10, Mar20 and Mar1, so the date
        // order is 3, 1, 2. That gives 45.5, then 45.5 + 1000 = 1045.5, then 1045.5 − 300 = 745.5.
        QCOMPARE(save({}, 1, kMar10, "cash", 1000, EntryKind::Deposit), 1);
        QCOMPARE(save({}, 1, kMar20, "cheque 12", 300, EntryKind::Withdrawal), 2);
        QCOMPARE(save({}, 1, kMar1, "cash, back-dated", 45.5, EntryKind::Deposit), 3);
        const QList<QVariantList> byDate{{1.0, 1.0, 1045.5}, {2.0, 1.0, 745.5}, {3.0, 1.0, 45.5}};
        QCOMPARE(balances(), byDate);
        // The current balance is the one of the latest-dated entry, number 2. It is not the one of
        // the highest number, 3, which stands at 45.5.
        QCOMPARE(CurrentBalance(db(), 1), 745.5);
        // Recomputed from stale balances, the same.
        exec(db(), "UPDATE BStat SET Bal = 0");
        RecomputeBalances(db());
        QCOMPARE(balances(), byDate);
    }

    void numbersAreGlobalAndSavingAgainEditsTheSameRow() {
        // Numbering starts at 1 on an empty ledger and is shared by all banks, so the next entry,
        // though in bank 2, takes 2.
        QCOMPARE(NextEntryNumber(db()), 1);
        const int first = save({}, 1, kMar1, "cash", 100, EntryKind::Deposit);
        QCOMPARE(NextEntryNumber(db()), 2);
        QCOMPARE(save({}, 2, kMar1, "cash", 40, EntryKind::Deposit), 2);
        // Saving again with the shown (saved) number edits that entry, not a new one.
        QCOMPARE(save(first, 1, kMar1, "cash", 120, EntryKind::Deposit), first);
        QCOMPARE(data::CountRows(db(), "BStat", "1=1"), 2);
        // A number loaded from another bank's grid is not overwritten: a new entry.
        QCOMPARE(save(2, 1, kMar1, "cash", 5, EntryKind::Deposit), 3);
        // Row 2 still holds bank 2's 40, and the bank 1 entry took the next free number, 3.
        QCOMPARE(test::ResultRows(db(), "SELECT Nbr, BSNO, Deposite FROM BStat ORDER BY Nbr"),
                 (QList<QVariantList>{{1.0, 1.0, 120.0}, {2.0, 2.0, 40.0}, {3.0, 1.0, 5.0}}));
    }

    // 250 − 400 gives −150, so no withdrawal is refused for its size. A bank without entries reads
    // 0.
    void aWithdrawalLargerThanTheBalanceGoesNegative() {
        save({}, 1, kMar1, "cash", 250, EntryKind::Deposit);
        save({}, 1, kMar10, "rent cheque", 400, EntryKind::Withdrawal);
        QCOMPARE(CurrentBalance(db(), 1), -150.0);
        QCOMPARE(CurrentBalance(db(), 2), 0.0);
    }

    void anEntryIntoAMissingBankIsRefused() {
        // Bank 9 does not exist, so SaveEntry returns an empty optional and writes no row.
        QVERIFY(!SaveEntry(db(), {}, {9, kMar1, "cash", 10, EntryKind::Deposit}, "Clerk"));
        QCOMPARE(data::CountRows(db(), "BStat", "1=1"), 0);
    }

    // DeleteBank keeps bank 2, which has an entry, and reports a code with no bank. It removes
    // bank 1, which has none.
    void anAccountWithEntriesIsKept() {
        save({}, 2, kMar1, "cash", 10, EntryKind::Deposit);
        QCOMPARE(DeleteBank(db(), 2), BankDeletion::HasEntries);
        QCOMPARE(DeleteBank(db(), 7), BankDeletion::NoSuchBank);
        QCOMPARE(DeleteBank(db(), 1), BankDeletion::Deleted);
        QCOMPARE(test::ResultRows(db(), "SELECT BSNO FROM Bank ORDER BY BSNO"), (QList<QVariantList>{{2.0}}));
    }

    void accountsSaveUnderTheirOwnCode() {
        // A new account takes the next code; a loaded one is overwritten; one that went
        // meanwhile is saved as new rather than lost.
        QCOMPARE(SaveBank(db(), {}, {0, "Allied Bank", "AC-9", "021-9"}), 3);
        QCOMPARE(SaveBank(db(), 3, {0, "Allied Bank Ltd", "AC-9", "021-9"}), 3);
        // Code 42 was never saved, so this account is stored as new under the next code, 4, not
        // under 42.
        QCOMPARE(SaveBank(db(), 42, {0, "Faysal Bank", "F-1", "042-1"}), 4);
        QCOMPARE(test::ResultRows(db(), "SELECT BSNO, Name, AccNo, Contact FROM Bank WHERE BSNO > 2 ORDER BY BSNO"),
                 (QList<QVariantList>{{3.0, "Allied Bank Ltd", "AC-9", "021-9"}, {4.0, "Faysal Bank", "F-1", "042-1"}}));
        // The list's balance of an account without entries is 0.
        save({}, 1, kMar1, "cash", 900, EntryKind::Deposit);
        // Both entries fall on the same day, so number order applies: 900, then 900 − 1000 = −100.
        // That is the balance the list shows for bank 1.
        save({}, 1, kMar1, "cheque", 1000, EntryKind::Withdrawal);
        // BankListStatement takes no connection. Its rows are code, name, account number, contact
        // and current balance, one per bank in code order.
        const Statement st = BankListStatement();
        QCOMPARE(test::ResultRows(db(), st.sql, st.values),
                 (QList<QVariantList>{{1.0, "Habib Bank", "0142-01", "022-1", -100.0},
                                      {2.0, "Meezan Bank", "0301-77", "022-2", 0.0},
                                      {3.0, "Allied Bank Ltd", "AC-9", "021-9", 0.0},
                                      {4.0, "Faysal Bank", "F-1", "042-1", 0.0}}));
    }

    void recomputingFixesBalancesOfEveryBank() {
        // These rows are inserted directly, bypassing SaveEntry, with wrong Bal values and some
        // NULL amounts.
        exec(db(), "INSERT INTO BStat (Nbr, BSNO, DAT, Detail, Deposite, Withdrawal, Bal) VALUES "
                   "(1, 1, '2026-03-01', 'a', 100, 0, 5), (2, 2, '2026-03-01', 'b', 30, NULL, 0), "
                   "(3, 1, '2026-03-02', 'c', NULL, 40, 0), (4, 2, '2026-03-02', 'd', 0, 50, 99)");
        RecomputeBalances(db());
        // NULL counts as 0 and each bank runs on its own. Bank 1 gives 100, then 100 − 40 = 60;
        // bank 2 gives 30, then 30 − 50 = −20.
        QCOMPARE(balances(), (QList<QVariantList>{{1.0, 1.0, 100.0}, {2.0, 2.0, 30.0}, {3.0, 1.0, 60.0}, {4.0, 2.0, -20.0}}));
    }

    // Two workstations saving at the same moment: every entry keeps its own number and
    // nothing is overwritten.
    void concurrentSaversGetDistinctNumbers() {
        // Four writers save 15 bank entries and 15 expenses each, 60 of each in all. Through w % 2
        // the writers alternate between banks 1 and 2.
        constexpr int kWriters = 4, kEach = 15;
        std::atomic<int> failures{0};
        std::vector<std::thread> writers;
        // The target is read before the threads start. Each thread opens its own connection from
        // it instead of using db().
        const data::DatabaseTarget target = t->target();
        for (int w = 0; w < kWriters; ++w)
            writers.emplace_back([&, w] {
                try {
                    auto conn = data::Database::open(target, data::Database::OpenMode::Another);
                    for (int i = 0; i < kEach; ++i) {
                        // Each detail is unique per writer and iteration, so a lost or overwritten
                        // row shows up as a missing distinct detail.
                        if (!SaveEntry(*conn, {}, {1 + w % 2, kMar1, QString("w%1-%2").arg(w).arg(i), 10, EntryKind::Deposit},
                                       QString("W%1").arg(w)))
                            ++failures;
                        if (!SaveExpense(*conn, {}, {kMar1, 1, QString("w%1-%2").arg(w).arg(i), 1}, "x"))
                            ++failures;
                    }
                } catch (const std::exception& e) {
                    // An exception, such as a failed open, is counted as a failure. If it escaped
                    // the thread function, it would end the process through std::terminate.
                    qWarning("%s", e.what());
                    ++failures;
                }
            });
        for (auto& w : writers)
            w.join();
        QCOMPARE(failures.load(), 0);
        QCOMPARE(data::CountRows(db(), "BStat", "1=1"), kWriters * kEach);
        // Sixty rows with sixty distinct details mean no save overwrote another, and the highest
        // number matches the row count of 60.
        QCOMPARE(data::CountDistinct(db(), "BStat", "Detail", "1=1"), kWriters * kEach);
        QCOMPARE(db().value("SELECT max(Nbr) FROM BStat").toInt(), kWriters * kEach);
        // The expenses saved in the same threads get distinct rows too. Sixty deposits of 10 make
        // 600 across both banks, which holds only if each running balance took in every entry of
        // its bank.
        QCOMPARE(data::CountDistinct(db(), "Exp", "Details", "1=1"), kWriters * kEach);
        // Each bank's last balance is the sum of its deposits.
        QCOMPARE(CurrentBalance(db(), 1) + CurrentBalance(db(), 2), double(kWriters * kEach * 10));
    }

    void theStatementAndItsOpeningBalance() {
        save({}, 1, QDate(2026, 2, 20), "opening cash", 5000, EntryKind::Deposit);   // 1
        save({}, 2, QDate(2026, 2, 25), "other bank", 777, EntryKind::Deposit);      // 2
        save({}, 1, QDate(2026, 2, 28), "cheque 101", 1200, EntryKind::Withdrawal);  // 3: 3800
        save({}, 1, kMar10, "cash", 250.5, EntryKind::Deposit);                      // 4: 4050.5
        save({}, 1, kMar20, "cheque 102", 4100, EntryKind::Withdrawal);               // 5: -49.5
        save({}, 1, kApr2, "later", 1, EntryKind::Deposit);                          // 6

        // The criteria are bank code, the bank's display text, the first and last day of the
        // period and the entry filter. The statement keeps bank 1's entries 4 and 5 inside March,
        // leaving out 1 and 3 before it, 6 after it and bank 2's entry 2.
        BankStatementCriteria c{1, "1      Habib Bank", kMar1, QDate(2026, 3, 31), EntryFilter::All};
        Statement st = BankStatementStatement(c);
        QCOMPARE(test::ResultRows(db(), st.sql, st.values),
                 (QList<QVariantList>{{4.0, "2026-03-10", "cash", 250.5, 0.0, 4050.5, "Clerk"},
                                      {5.0, "2026-03-20", "cheque 102", 0.0, 4100.0, -49.5, "Clerk"}}));
        // The opening balance is the balance of the bank's last entry before the period, entry 3's
        // 3800.
        QCOMPARE(OpeningBalance(db(), c), std::optional<double>(3800.0));
        QCOMPARE(OpeningLine(OpeningBalance(db(), c)), QString("Opening Balance : 3800.00"));
        // Filtering to withdrawals leaves only entry 5.
        c.type = EntryFilter::Withdrawals;
        st = BankStatementStatement(c);
        QCOMPARE(test::ResultRows(db(), st.sql, st.values).size(), 1);
        // PeriodLine prints dates as dd/MM/yyyy and names the filter. Its spacing is compared
        // exactly.
        QCOMPARE(PeriodLine(c), QString("From : 01/03/2026   To :31/03/2026,   Type : Withdrawal"));
        // A period before the first entry.
        c.from = QDate(2026, 1, 1);
        // With no entry before the period, OpeningBalance is empty and OpeningLine prints 0
        // without decimals, unlike the two-decimal form used for a value.
        QCOMPARE(OpeningLine(OpeningBalance(db(), c)), QString("Opening Balance :  0"));
        // No bank chosen: nothing.
        c.bank.reset();
        // Without a bank, the statement still runs but returns no rows.
        st = BankStatementStatement(c);
        QVERIFY(test::ResultRows(db(), st.sql, st.values).isEmpty());

        // rptBankStat prints every column and the three heading lines.
        c = {1, "1      Habib Bank", kMar1, QDate(2026, 3, 31), EntryFilter::All};
        // BankStatementReport, unlike BankListReport, takes the connection as well as the
        // criteria.
        PreparedReport r = BankStatementReport(db(), c);
        const auto page = bind(r);
        QCOMPARE(column(page, "LbBank"), QStringList{"Bank : 1      Habib Bank"});
        QCOMPARE(column(page, "LbPeriod"), QStringList{"From : 01/03/2026   To :31/03/2026,   Type : All Type Transactions"});
        QCOMPARE(column(page, "LbOpening"), QStringList{"Opening Balance : 3800.00"});
        QCOMPARE(column(page, "TxtNbr"), (QStringList{"4", "5"}));
        // Rows print dates as dd-MM-yy and amounts with two decimals, negatives with a minus sign.
        QCOMPARE(column(page, "TxtDate"), (QStringList{"10-03-26", "20-03-26"}));
        QCOMPARE(column(page, "TxtDetail"), (QStringList{"cash", "cheque 102"}));
        QCOMPARE(column(page, "TxtDep"), (QStringList{"250.50", "0.00"}));
        QCOMPARE(column(page, "TxtWd"), (QStringList{"0.00", "4100.00"}));
        QCOMPARE(column(page, "TxtBal"), (QStringList{"4050.50", "-49.50"}));
        QCOMPARE(column(page, "TxtUsr"), (QStringList{"Clerk", "Clerk"}));
    }

    // Entry 5 is numbered last but dated Mar20. It therefore sits between March's and April's
    // entries in every running balance and every opening.
    void aBackDatedEntryCountsFromItsDate() {
        save({}, 1, QDate(2026, 2, 20), "opening cash", 5000, EntryKind::Deposit);  // 1
        save({}, 1, kMar10, "cash", 250.5, EntryKind::Deposit);                     // 2
        save({}, 1, kApr2, "april", 1000, EntryKind::Deposit);                      // 3
        save({}, 1, QDate(2026, 4, 9), "april cheque", 300, EntryKind::Withdrawal); // 4
        // Entered last, dated in March: it stands before April's entries.
        save({}, 1, kMar20, "back-dated cheque", 2500, EntryKind::Withdrawal);      // 5
        // Rows in date order (number within a day), running balances in that order.
        QCOMPARE(test::ResultRows(db(), "SELECT Nbr, Bal FROM BStat ORDER BY " + BankEntryOrder()),
                 (QList<QVariantList>{{1.0, 5000.0}, {2.0, 5250.5}, {5.0, 2750.5}, {3.0, 3750.5}, {4.0, 3450.5}}));
        // The balances run 5000, 5250.5, then 5250.5 − 2500 = 2750.5 for the cheque, then 3750.5
        // and 3450.5 for April. The current balance is the last of these.
        QCOMPARE(CurrentBalance(db(), 1), 3450.5);
        // Each case gives a period, the opening expected for it, and its rows as number and
        // balance.
        struct Case {
            QDate from, to;
            std::optional<double> opening;
            QList<QVariantList> rows; // Nbr, Balance
        };
        // March opens on entry 1's 5000. April opens on entry 5's 2750.5, though 5 is the highest
        // number. 15 March to 5 April opens on entry 2's 5250.5 and holds entries 5 and 3. January
        // lies before every entry, so it has no opening and no rows.
        const Case cases[] = {
            {kMar1, QDate(2026, 3, 31), 5000.0, {{2.0, 5250.5}, {5.0, 2750.5}}},
            {QDate(2026, 4, 1), QDate(2026, 4, 30), 2750.5, {{3.0, 3750.5}, {4.0, 3450.5}}},
            {QDate(2026, 3, 15), QDate(2026, 4, 5), 5250.5, {{5.0, 2750.5}, {3.0, 3750.5}}},
            {QDate(2026, 1, 1), QDate(2026, 1, 31), std::nullopt, {}},
        };
        for (const Case& k : cases) {
            const BankStatementCriteria c{1, "1      Habib Bank", k.from, k.to, EntryFilter::All};
            const Statement st = BankStatementStatement(c);
            QList<QVariantList> rows;
            // This sums deposits minus withdrawals, columns 3 and 4 of a statement row. For March:
            // 5000 + 250.5 − 2500 = 2750.5, entry 5's balance.
            double moved = 0;
            for (const QVariantList& r : test::ResultRows(db(), st.sql, st.values)) {
                // Columns 0 and 5 are the number and the running balance.
                rows << QVariantList{r[0], r[5]};
                moved += r[3].toDouble() - r[4].toDouble();
            }
            QCOMPARE(rows, k.rows);
            QCOMPARE(OpeningBalance(db(), c), k.opening);
            // Opening plus the period's entries is the last row's balance.
            if (!rows.isEmpty())
                QCOMPARE(k.opening.value_or(0) + moved, rows.last()[1].toDouble());
        }
    }

    void theBankListReport() {
        // Bank 1 gets one deposit and bank 2 a single large withdrawal, so the list shows one
        // negative balance.
        save({}, 1, kMar1, "cash", 123456, EntryKind::Deposit);
        save({}, 2, kMar1, "cheque", 999999.5, EntryKind::Withdrawal);
        PreparedReport r = BankListReport();
        const auto page = bind(r);
        QCOMPARE(column(page, "TxtCode"), (QStringList{"1", "2"}));
        QCOMPARE(column(page, "TxtName"), (QStringList{"Habib Bank", "Meezan Bank"}));
        QCOMPARE(column(page, "TxtAccNo"), (QStringList{"0142-01", "0301-77"}));
        QCOMPARE(column(page, "TxtContact"), (QStringList{"022-1", "022-2"}));
        QCOMPARE(column(page, "TxtBal"), (QStringList{"123456.00", "-999999.50"}));
        // SumBal adds the shown balances: 123456 − 999999.5 = −876543.5.
        QCOMPARE(column(page, "SumBal"), QStringList{"-876543.50"});
        QCOMPARE(column(page, "LbTitle"), QStringList{"BANK  LIST"});
    }

    void theReportCommands() {
        // The Feb 20 entry falls before the period, so the sheet holds only the Mar 10 entry, with
        // balance 5000 + 250 = 5250.
        save({}, 1, QDate(2026, 2, 20), "opening cash", 5000, EntryKind::Deposit);
        save({}, 1, kMar10, "cash", 250, EntryKind::Deposit);
        QTemporaryDir dir;
        const QString xlsx = dir.filePath("statement.xlsx");
        // Criteria come as --set key=value pairs, with dates as yyyy-MM-dd. The exported sheet has
        // a row of printed captions and then one row per entry.
        test::CommandRun run = test::RunReport(
            *t, {"bank-statement", "--set", "bank=1", "--set", "from=2026-03-01", "--set", "to=2026-03-31", "--xlsx", xlsx},
            dir.path());
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const test::XlsxContent book = test::ReadXlsxTable(xlsx);
        QCOMPARE(book.rows.size(), 2);
        QStringList heads;
        for (const auto& cell : book.rows[0])
            heads << cell.text;
        QCOMPARE(heads, (QStringList{"NBR", "Date", "Details", "Deposite", "Withdrawal", "Balance", "User"}));
        QCOMPARE(book.rows[1][5].text.toDouble(), 5250.0);

        // A code with no bank gives exit code 2 and a message naming the bank. Leaving out the
        // bank gives the same code, with a message naming the option to use.
        run = test::RunReport(*t, {"bank-statement", "--set", "bank=9", "--pdf", dir.filePath("x.pdf")}, dir.path());
        QCOMPARE(run.code, 2);
        QVERIFY2(run.err.contains("there is no bank 9"), qPrintable(run.err));
        run = test::RunReport(*t, {"bank-statement", "--pdf", dir.filePath("x.pdf")}, dir.path());
        QCOMPARE(run.code, 2);
        QVERIFY2(run.err.contains("--set bank=CODE"), qPrintable(run.err));
        // The bank list needs no criteria; only a non-empty PDF is checked.
        run = test::RunReport(*t, {"bank-list", "--pdf", dir.filePath("list.pdf")}, dir.path());
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QVERIFY(QFileInfo(dir.filePath("list.pdf")).size() > 0);
    }
};

QUILLA_DB_PAGES_TEST_MAIN(TestBankLedger)
#include "test_bank_ledger.moc"
