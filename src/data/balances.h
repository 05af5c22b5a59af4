#pragma once

#include "data/database.h"

namespace quilla::data {

// How one ledger row moves its party's balance, as an SQL expression over the row.
// The running balances, the stored party balance and the view QcBal all use these.
QString CustomerMovementSql();
QString SupplierMovementSql();

// Rewrites the running Balance of every CustAcc row of one customer, in the order
// Dat, Entry, SNO, and Customer.Balance; returns the balance rounded to a whole number
// (the value Customer.Balance receives). Errors reach the caller, and then no stored
// balance has changed.
double CustomerBalance(const Database& db, int cid);

// The same for one supplier's SuppAcc rows and Supplier.Balance, which keeps the full
// value; returns the balance rounded to three decimals.
double SupplierBalance(const Database& db, int sid);

} // namespace quilla::data
