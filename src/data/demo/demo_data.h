#pragma once

#include "data/database.h"

#include <QDate>
#include <QString>

#include <functional>

namespace quilla::data {

struct DemoOptions {
    int invoices = 3000;
    quint64 seed = 1;
    QDate today = QDate::currentDate();
    // The password of every demo user (they are stored hashed).
    QString password = QStringLiteral("demo");
    // Replace whatever the database holds instead of refusing.
    bool force = false;
    // Told the stage being written and how far the whole run is, 0..100.
    std::function<void(const QString& stage, int percent)> progress;
};

struct DemoSummary {
    qint64 invoices = 0, invoiceLines = 0, saleReturns = 0, purchases = 0, purchaseLines = 0;
    qint64 customers = 0, items = 0, ledgerRows = 0, rowsWritten = 0;
};

// Fills the database with a consistent, deterministic distributor's business: the same
// options give the same rows. Throws DatabaseError when the database already holds
// documents and options.force is not set, or when the server rejects a write; either
// way the database is left as it was.
DemoSummary GenerateDemoData(const Database& db, const DemoOptions& options);

// Whether the database holds any sale, return or purchase document.
bool HoldsDocuments(const Database& db);

} // namespace quilla::data
