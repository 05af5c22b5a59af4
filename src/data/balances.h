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

// The same for many customers (suppliers) at once: `customers` is a statement listing
// their numbers ("SELECT CID FROM ..."), values its bound values. One reading of their
// ledgers, and only what changed is written: a day's customers in one go rather than one
// customer at a time.
void CustomerBalances(const Database& db, const QString& customers, const QVariantList& values);
void SupplierBalances(const Database& db, const QString& suppliers, const QVariantList& values);

} // namespace quilla::data
