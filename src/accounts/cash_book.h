#pragma once

#include "data/database.h"

#include <QString>

#include <functional>

// The cash book (CashTransaction): every cash movement of the business, rebuilt from the
// documents, ledgers and accounts that move cash, numbered by date and balanced.
namespace quilla::accounts {

// Called after each step of a long piece of work: (done, of steps).
using Steps = std::function<void(int done, int total)>;

// "Refresh" after Yes: empties the cash book and writes one row per cash movement of the
// sources, in this order on a day: the cash entries (by number), supplier ledger rows
// (purchases paid, payments, adjustments), customer ledger rows (sales paid, receipts,
// cash adjustments), expenses, fixed assets (under user, as they carry none), bank
// deposits and withdrawals, advances repaid and granted. Rows are numbered by date and
// then that order, with the running balance. One transaction: a failure leaves the
// previous cash book whole. Returns the number of rows written.
int RebuildCashBook(const data::Database& db, const QString& user, const Steps& steps = {});

// Numbers the stored cash book again by date and number and rewrites the running
// balances (what a computation of the balance sheet does without a rebuild). Only rows
// whose number or balance changes are written.
void RenumberCashBook(const data::Database& db);

// The cash book's balance: that of its last row by number, 0 when it is empty.
double CashInHand(const data::Database& db);

} // namespace quilla::accounts
