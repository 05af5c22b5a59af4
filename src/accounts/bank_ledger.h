#pragma once

#include "data/database.h"
#include "platform/report/prepared_report.h"

#include <QDate>
#include <QString>

#include <optional>

// The bank accounts and their deposits and withdrawals: what the bank window saves and
// lists, without the window. Every write is one transaction; numbers are taken inside
// it (see numbering.h).
namespace quilla::accounts {

using platform::report::Statement;

struct BankAccount {
    int code = 0;
    QString name;
    QString accNo;
    QString contact;
};

// "&Save" of an account. loaded is the code of the account the user loaded from the list;
// that row is overwritten. Without one (or when it went meanwhile) the account is new and
// takes the next code as it is saved. Returns the code saved under.
int SaveBank(const data::Database& db, std::optional<int> loaded, const BankAccount& account);

enum class BankDeletion { NoSuchBank, HasEntries, Deleted };
// "&Delete": an account with entries stays.
BankDeletion DeleteBank(const data::Database& db, int code);

bool BankExists(const data::Database& db, int code);

// The accounts with their balances (the account grid and rptBank): BSNO, Name, AccNo,
// Contact, bal.
Statement BankListStatement();
// The items of the bank lists: "code      name".
QString BankItemsSql();

enum class EntryKind { Deposit, Withdrawal };

struct BankEntry {
    int bank = 0;
    QDate date;
    QString detail;
    double amount = 0;
    EntryKind kind = EntryKind::Deposit;
};

// "Save" on "Deposite" or "Withdrawal". loaded is the number of the entry the user
// loaded from the grid: it is overwritten (its date stays) when it is still the bank's.
// Otherwise the entry is new and takes the next number, global over all banks. The
// bank's running balances are rewritten in the same transaction. Returns the number
// saved under, or nothing when the bank does not exist (nothing is written).
std::optional<int> SaveEntry(const data::Database& db, std::optional<int> loaded, const BankEntry& entry,
                             const QString& user);

// "Delete" on either tab: the entry of that bank, and the bank's balances rewritten.
// Returns whether there was such an entry.
bool DeleteEntry(const data::Database& db, int bank, int nbr);

// The order a bank's entries stand in and run their balance: by date, then by number
// (the order within a day), so that a back-dated entry counts from its date on.
QString BankEntryOrder();

// Rewrites the running balance of every entry of one bank, or of every bank: the sum of
// deposits less withdrawals in BankEntryOrder (empty amounts count as 0). One statement;
// only rows whose balance changes are written.
void RecomputeBalances(const data::Database& db, std::optional<int> bank = std::nullopt);

// The bank's balance after its last entry by date: every entry's deposit less its
// withdrawal; 0 without entries.
double CurrentBalance(const data::Database& db, int bank);

// The next numbers as the boxes show them before anything is saved (the saved number may
// differ when another workstation saves first).
int NextBankCode(const data::Database& db);
int NextEntryNumber(const data::Database& db);

// A tab's grid: the bank's deposits (or withdrawals): Nbr, Dated, Detail, the amount,
// Balance, in BankEntryOrder.
Statement EntriesStatement(int bank, EntryKind kind);

} // namespace quilla::accounts
