#pragma once

#include "data/database.h"

#include <QDate>
#include <QString>

namespace quilla::data {

// Batches near their expiry: those of the expiry register expiring from today to today +
// days (both in), of items in stock, each holding the packs of it that can still be on the
// shelves. The register keeps what each batch came with; the stock is filled from the
// earliest-expiring batch on, so the batches of an item together never hold more than
// its stock. The dashboard's tile and the near-expiry window count and value them with
// this one statement.
struct NearExpiryTotals {
    int batches = 0;
    double value = 0; // the packs held at trade price
};
NearExpiryTotals NearExpiryFigures(const Database& db, const QDate& today, int days);

// The pieces of the statement, for the list of the batches: the packs a batch holds (an
// expression over b and s) and the FROM clause with its conditions, whose two
// parameters are today and today + days.
QString NearExpiryHeldSql();
QString NearExpiryFromSql();

} // namespace quilla::data
