#pragma once

#include "data/database.h"

#include <QString>

#include <optional>

namespace quilla::printing {

// The remote print queue (RemPrint): workstations without a printer queue an invoice,
// the workstation with the dot-matrix printer claims and prints it.
//
// A claim names its owner (ClaimBy: this machine, process and its start) and its time
// (ClaimAt, the server's clock), so that a print server that died between claiming and
// finishing does not leave the invoice claimed for ever: the next poll of any server
// takes over a claim whose owner is gone, or that is older than kClaimLimitSeconds.
// After a crash an invoice may therefore print twice, never zero times.
namespace remote_queue {

inline constexpr int kClaimLimitSeconds = 300;

// This process as a claim owner.
QString OwnerId();

// Puts back every claim whose owner is gone or that is too old (and this process's own
// leftovers, which no poll of it is printing). Returns the number of rows put back.
int TakeOverAbandonedClaims(const data::Database& db);

// The next waiting invoice, claimed for this process; nothing when the queue is empty
// or another poller claimed it first.
std::optional<int> ClaimNext(const data::Database& db);

// The claimed invoice printed: its rows go. When the server cannot be told (the
// connection was lost), the deletion is kept and done on the next call.
void Finish(const data::Database& db, int invoice);

// The claimed invoice did not print: its rows wait again.
void Release(const data::Database& db, int invoice);

// Rows waiting, or claimed by anybody: what a server that exits when the queue is
// empty still has to see done.
int Outstanding(const data::Database& db);

} // namespace remote_queue
} // namespace quilla::printing
