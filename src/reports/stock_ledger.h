#pragma once

#include "data/database.h"
#include "platform/report/prepared_report.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace quilla::reports {

// A quantity as whole packs and loose units of the item's pack size.
struct PackUnits {
    double packs = 0;
    double units = 0;
    bool operator==(const PackUnits&) const = default;
};

// A number of units as packs (truncated toward zero) and the remainder, which keeps the
// sign of the number: -7 units of a pack of 10 are 0 packs and -7 units.
PackUnits SplitUnits(double units, double pack);

// The running balance after a movement: packs and units added separately, then units
// below 0 borrow whole packs (0 <= units < pack), and units above the pack size become
// packs; units exactly equal to the pack size stay as units.
PackUnits AddToBalance(PackUnits balance, PackUnits in, PackUnits out, double pack);

// "packs/ units" in the ledger's printed form: whole numbers as such, no "2.0".
QString PackUnitsText(const PackUnits& q);

// The item a ledger is for, as the stock keeps it.
struct LedgerItem {
    QString code;
    QString name;
    double pack = 0;
    double openingUnits = 0; // (OpQty + OpBonus) x Pack + OpUnit
};

// The item with exactly this code (any item, offered in searches or not).
std::optional<LedgerItem> LedgerItemOf(const data::Database& db, const QString& code);

// An item whose pack size cannot split quantities into packs and units.
class PackSizeError : public std::runtime_error {
public:
    explicit PackSizeError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

struct LedgerRow {
    int sno = 0;
    QDate dat;
    QString detail;
    qint64 ref = 0;
    QString typ; // "0" for the opening row, then the movement kind's letter
    QString des;
    PackUnits in, out, balance;
};

struct StockLedger {
    LedgerItem item;
    QDate from, to;
    QList<LedgerRow> rows; // the opening row first, then the movements in ledger order
    PackUnits closing() const { return rows.isEmpty() ? PackUnits{} : rows.last().balance; }
};

// The ledger of one item over a period: the opening stock in units (the set-up stock and
// every movement dated before From), then the movements whose document is missing (no
// date, listed in every period), then each movement of the period, on a date in the order
// of the movement kinds, with the running balance. The balance after the undated lines is
// the opening the stock statements print. Reads only. Throws PackSizeError for
// an item whose Pack is not above 0.
StockLedger ComputeStockLedger(const data::Database& db, const LedgerItem& item, const QDate& from, const QDate& to);

// Replaces this workstation's General rows with the ledger, in one transaction.
void WriteStockLedger(const data::Database& db, const QString& workstation, const StockLedger& ledger);

// The statement rptStockPosition binds: this workstation's ledger rows.
platform::report::PreparedReport StockLedgerReport(const data::Dialect& dialect, const QString& workstation,
                                               const StockLedger& ledger, const QDate& today);

// The message for an item whose pack size is not above 0.
QString PackSizeMessage(const LedgerItem& item);

} // namespace quilla::reports
