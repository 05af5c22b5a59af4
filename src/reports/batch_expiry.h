#pragma once

#include "platform/report/prepared_report.h"
#include "platform/report/criteria_lines.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quilla::reports {

// The batch expiry register (table BatchExpiry): the batches of each item with their
// expiry month and prices, the report of the batches that expire in a month, and the
// entry of new batches and changes to registered ones.

using platform::report::Choice;
using platform::report::PreparedReport;
using platform::report::Statement;

// The criteria of "Expiry Report".
struct ExpiryCriteria {
    std::optional<QDate> month; // "Date": any day of the month whose batches expire
    std::optional<Choice> company;
    std::optional<QString> batch;
    std::optional<QString> item; // the item's code
};

// The first day of the date's month and of the month after: a month is the range
// first <= ExpDate < next, on both servers and in every year apart.
std::pair<QDate, QDate> MonthRange(const QDate& anyDay);

// Code, Name, Company, Batch, Qty and Expiry (the expiry date) of the registered batches
// that meet the criteria, in the order date, batch, company, item; listed by expiry,
// name and batch.
Statement ExpiryStatement(const ExpiryCriteria& criteria);

// rptExpiry with the company line ("Company :" and the entry, or "Company :  All"); the
// expiry prints as its month's name and year.
PreparedReport ExpiryReport(const ExpiryCriteria& criteria);

// A statement's rows as a grid shows them: the running number ("S.NO"), then each
// column, those named in formats printed by their pattern (a date by a date pattern) and
// the others as the grid prints any value. For lists whose dates must read as the
// reports print them.
struct GridRows {
    QStringList headers;
    QList<QStringList> rows;
};
GridRows FormattedRows(const data::Database& db, const Statement& statement, const QHash<QString, QString>& formats);

// The register grid: the batches whose code and batch number contain the given texts
// (an empty text does not narrow), by batch and name; Expiry as a date.
Statement RegisterStatement(const QString& code, const QString& batch);

// What the entry row shows for an item: its name, and the prices and expiry of the batch
// typed when the item has it registered, else of the item's first registered batch
// (lowest SNO), from which a new batch starts. Nothing when the code is empty or the
// item has no registered batch.
struct BatchEntry {
    QString name;
    double retail = 0, tp = 0, stp = 0;
    QDate expiry;
};
std::optional<BatchEntry> LoadBatchEntry(const data::Database& db, const QString& code, const QString& batch);

// The entry row's "Add": the batch with its prices and expiry month (stored as the
// month's first day).
struct BatchRecord {
    QString code, batch;
    QDate expiry;
    double retail = 0, tp = 0, stp = 0;
};
enum class BatchSaved { Added, Updated };
// Updates the batch (code and batch number, trimmed) when it is registered, keeping its
// SNO, Qty and Bon; otherwise adds it with the item's next batch number and no quantity.
// One transaction that holds the register's write lock from the look-up to the insert,
// so two workstations adding the same batch at once make one row, and two batches of
// one item never share a number. Throws DatabaseError.
BatchSaved SaveBatch(const data::Database& db, const BatchRecord& record);

// Whether the stock has an item with the code (trimmed): a batch of a code the stock does
// not know would be saved where no list shows it.
bool ItemExists(const data::Database& db, const QString& code);

// The name the item code's box shows beside it: the item's name, or "0" when the stock
// has no such code (as the look-up answers).
QString ItemNameOf(const data::Database& db, const QString& code);

// A price box's value: empty (or not a number) is 0.
double PriceOf(const QString& text);

} // namespace quilla::reports
