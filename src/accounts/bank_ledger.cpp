/*
 * Keeps bank accounts (Bank) and their deposit and withdrawal entries (BStat), and builds the SQL
 * for the lists that show them. Each write runs inside db.transaction and calls HoldTable first,
 * before it checks anything. A save first tries to UPDATE the loaded key; when no row is affected,
 * it INSERTs under a number from TakeNextNumber. Every entry save or delete ends with
 * RecomputeBalances for that bank. That call rewrites BStat.Bal as a running sum in
 * BankEntryOrder, and EntriesStatement and the statement report read that column back.
 */
#include "accounts/bank_ledger.h"

#include "accounts/numbering.h"
#include "data/lookups.h"

#include <QSqlQuery>

namespace quilla::accounts {

namespace {

const QString kBank = QStringLiteral("Bank");
const QString kBStat = QStringLiteral("BStat");

} // namespace

bool BankExists(const data::Database& db, int code) {
    // Runs outside any transaction or hold, so the answer can change before the caller acts on it.
    return db.run(QStringLiteral("SELECT 1 FROM Bank WHERE BSNO = ?"), {code}).next();
}

int SaveBank(const data::Database& db, std::optional<int> loaded, const BankAccount& a) {
    int code = 0;
    db.transaction([&] {
        HoldTable(db, kBank);
        // If the loaded row has been deleted meanwhile, the UPDATE affects 0 rows and control
        // falls through to the insert. For example, loading code 5 after account 5 is gone saves
        // the account under a fresh code.
        if (loaded) {
            QSqlQuery q = db.run(QStringLiteral("UPDATE Bank SET Name = ?, AccNo = ?, Contact = ? WHERE BSNO = ?"),
                                 {a.name, a.accNo, a.contact, *loaded});
            if (q.numRowsAffected() > 0) {
                code = *loaded;
                return;
            }
        }
        // The number is taken here, after HoldTable and inside the transaction. It can differ from
        // what NextBankCode showed earlier.
        code = TakeNextNumber(db, kBank, QStringLiteral("BSNO"));
        db.run(QStringLiteral("INSERT INTO Bank (BSNO, Name, AccNo, Contact) VALUES (?, ?, ?, ?)"),
               {code, a.name, a.accNo, a.contact});
    });
    return code;
}

BankDeletion DeleteBank(const data::Database& db, int code) {
    BankDeletion result = BankDeletion::Deleted;
    db.transaction([&] {
        // No entry may be saved into the account between the check and the deletion.
        HoldTable(db, kBStat);
        // The existence check comes before the entry check, so a missing bank reports NoSuchBank
        // even if stray BStat rows carry its code.
        if (!BankExists(db, code)) {
            result = BankDeletion::NoSuchBank;
            return;
        }
        // Any single entry, of either kind, keeps the account.
        if (db.run(QStringLiteral("SELECT 1 FROM BStat WHERE BSNO = ?"), {code}).next()) {
            result = BankDeletion::HasEntries;
            return;
        }
        db.run(QStringLiteral("DELETE FROM Bank WHERE BSNO = ?"), {code});
    });
    return result;
}

Statement BankListStatement() {
    // The LEFT JOIN keeps banks with no entries, and COALESCE turns their NULL sums into 0. For
    // example, deposits 100 and 50 with a withdrawal of 30 give a bal of 120.
    return {QStringLiteral("SELECT b.BSNO AS \"BSNO\", b.Name AS \"Name\", b.AccNo AS \"AccNo\", "
                           "b.Contact AS \"Contact\", "
                           "COALESCE(SUM(s.Deposite), 0) - COALESCE(SUM(s.Withdrawal), 0) AS \"bal\" "
                           "FROM Bank b LEFT JOIN BStat s ON s.BSNO = b.BSNO "
                           "GROUP BY b.BSNO, b.Name, b.AccNo, b.Contact ORDER BY b.BSNO"),
            {}};
}

QString BankItemsSql() { return QStringLiteral("SELECT BSNO, Name FROM Bank ORDER BY BSNO"); }

std::optional<int> SaveEntry(const data::Database& db, std::optional<int> loaded, const BankEntry& e,
                             const QString& user) {
    // The amount goes into one column and the other is written as 0. A Withdrawal of 40 stores
    // Deposite 0 and Withdrawal 40.
    const bool deposit = e.kind == EntryKind::Deposit;
    const double in = deposit ? e.amount : 0.0;
    const double out = deposit ? 0.0 : e.amount;
    std::optional<int> nbr;
    db.transaction([&] {
        HoldTable(db, kBStat);
        // If the bank is unknown, nbr stays empty and nothing is written.
        if (!BankExists(db, e.bank))
            return;
        if (loaded) {
            // DAT is not in the SET list, so an edited entry keeps its date. BSNO in the WHERE
            // means an entry number that belongs to another bank is not overwritten; that case
            // falls through to a new insert.
            QSqlQuery q = db.run(QStringLiteral("UPDATE BStat SET Detail = ?, Deposite = ?, Withdrawal = ?, USR = ? "
                                                "WHERE Nbr = ? AND BSNO = ?"),
                                 {e.detail, in, out, user, *loaded, e.bank});
            if (q.numRowsAffected() > 0)
                nbr = *loaded;
        }
        if (!nbr) {
            nbr = TakeNextNumber(db, kBStat, QStringLiteral("Nbr"));
            // Bal starts at 0 and is given its real value by RecomputeBalances below, in the same
            // transaction.
            db.run(QStringLiteral("INSERT INTO BStat (Nbr, BSNO, DAT, Detail, Deposite, Withdrawal, Bal, USR) "
                                  "VALUES (?, ?, ?, ?, ?, ?, 0, ?)"),
                   {*nbr, e.bank, e.date, e.detail, in, out, user});
        }
        // The whole bank is recomputed, not just this row, because a back-dated or edited entry
        // changes every later balance.
        RecomputeBalances(db, e.bank);
    });
    return nbr;
}

bool DeleteEntry(const data::Database& db, int bank, int nbr) {
    bool deleted = false;
    db.transaction([&] {
        HoldTable(db, kBStat);
        // Only a row that matches both the bank and the number is removed, so a number from
        // another bank deletes nothing and returns false.
        deleted = db.run(QStringLiteral("DELETE FROM BStat WHERE BSNO = ? AND Nbr = ?"), {bank, nbr}).numRowsAffected() > 0;
        if (deleted)
            RecomputeBalances(db, bank);
    });
    return deleted;
}

void RecomputeBalances(const data::Database& db, std::optional<int> bank) {
    // With no bank, the filter is empty and every bank is rewritten. PARTITION BY BSNO still keeps
    // each bank's running sum separate.
    const QString only = bank ? QStringLiteral(" WHERE BSNO = ?") : QString();
    // The ROWS frame gives tied rows distinct sums. Only rows whose Bal is NULL or differs are
    // updated. Example: day 1 +100 (Nbr 3), day 2 −30 (Nbr 4), then day 1 +50 (Nbr 7) gives Bal
    // 100, 150, 120 in date order.
    const QString sql =
        QStringLiteral("UPDATE BStat SET Bal = r.b FROM ("
                       " SELECT Nbr AS n, SUM(COALESCE(Deposite, 0) - COALESCE(Withdrawal, 0))"
                       " OVER (PARTITION BY BSNO ORDER BY %2 ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) AS b"
                       " FROM BStat%1) r"
                       " WHERE BStat.Nbr = r.n AND (BStat.Bal IS NULL OR BStat.Bal <> r.b)")
            .arg(only, BankEntryOrder());
    db.transaction([&] {
        // Balances summed while another workstation saves an entry would be stale.
        HoldTable(db, kBStat);
        // A parameter is bound only when the WHERE placeholder is present.
        db.run(sql, bank ? QVariantList{*bank} : QVariantList{});
    });
}

double CurrentBalance(const data::Database& db, int bank) {
    // Every entry is in the last balance in date order, whatever its number.
    const QVariant v = db.value(QStringLiteral("SELECT SUM(COALESCE(Deposite, 0) - COALESCE(Withdrawal, 0)) FROM BStat "
                                               "WHERE BSNO = ?"),
                                {bank});
    // An invalid value gives 0.
    return v.isValid() ? v.toDouble() : 0.0;
}

QString BankEntryOrder() {
    // Undated entries (none are written so, but old data may hold them) first on both servers.
    return QStringLiteral("CASE WHEN DAT IS NULL THEN 0 ELSE 1 END, DAT, Nbr");
}

// This only reads the next number; the saved code comes from TakeNextNumber in SaveBank.
int NextBankCode(const data::Database& db) { return data::NextNumber(db, kBank, QStringLiteral("BSNO")); }
int NextEntryNumber(const data::Database& db) { return data::NextNumber(db, kBStat, QStringLiteral("Nbr")); }

// An entry that has both amounts passes both "> 0" filters, so it appears on both tabs.
Statement EntriesStatement(int bank, EntryKind kind) {
    const bool deposit = kind == EntryKind::Deposit;
    return {QStringLiteral("SELECT Nbr AS \"Nbr\", DAT AS \"Dated\", Detail AS \"Detail\", %1 AS \"%2\", "
                           "Bal AS \"Balance\" FROM BStat WHERE BSNO = ? AND %1 > 0 ORDER BY %3")
                .arg(deposit ? QStringLiteral("Deposite") : QStringLiteral("Withdrawal"),
                     deposit ? QStringLiteral("Deposite") : QStringLiteral("Withdrawal"), BankEntryOrder()),
            {bank}};
}

} // namespace quilla::accounts
