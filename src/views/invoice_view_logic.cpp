/*
 * Loads what the sale invoice and sale return views show, and formats it for display. The header
 * loaders read one row from InvM or InvR and pass its party numbers to fillParties, which looks up
 * the customer, salesman and S.Rep names and the balance. The line loader reads a lines table into
 * rows of text for the seventeen columns that InvoiceLineColumns lists. Totals sum the lines' Net
 * and round it to a whole number with halves going to even. Amounts in the header pass through
 * Money, and other fields pass through plain.
 */
#include "views/invoice_view_logic.h"

#include "data/lookups.h"
#include "data/number_format.h"
#include "platform/formatting.h"

#include <cmath>
#include <optional>

namespace quilla::views {

namespace {

// A null or invalid value reads as empty. A double is printed with 15 significant digits, so a
// stored 0.30000000000000004 reads "0.3" and not the full binary fraction.
QString plain(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// Looks up one field of the row whose key equals id. The result is passed through plain, so a row
// that is not found reads as whatever ScalarLookup returns for a missing row, and fillParties then
// clears a "0".
QString lookup(const data::Database& db, const char* table, const char* field, const char* key, const QVariant& id) {
    return plain(data::ScalarLookup(db, QLatin1String(table), QLatin1String(field), QLatin1String(key) + QStringLiteral(" = ?"), {id}));
}

// The customer, salesman and S.Rep of a document, by their numbers.
void fillParties(const data::Database& db, InvoiceHeader& h, const QVariant& cid, const QVariant& smid,
                 const QVariant& srid) {
    h.cid = plain(cid);
    h.customer = lookup(db, "Customer", "Name", "CID", cid);
    h.address = lookup(db, "Customer", "Address", "CID", cid);
    // The balance here uses Money's default "0.00". LoadInvoiceHeader replaces it in the settings'
    // format, and LoadReturnHeader keeps it as it is.
    h.balance = Money(data::ScalarLookup(db, QStringLiteral("Customer"), QStringLiteral("Balance"), QStringLiteral("CID = ?"), {cid}));
    h.smid = plain(smid);
    h.salesman = lookup(db, "Salesman", "Name", "SMID", smid);
    // A null S.Rep number reads as "0" and is looked up as 0, so srid is never empty.
    h.srid = srid.isNull() ? QStringLiteral("0") : plain(srid);
    h.srep = lookup(db, "SRep", "Name", "SRID", srid.isNull() ? QVariant(0) : srid);
    // A lookup that finds nothing gives 0; a name that is not there shows as nothing.
    for (QString* s : {&h.customer, &h.address, &h.salesman, &h.srep})
        if (*s == QLatin1String("0"))
            s->clear();
}

} // namespace

QString Money(const QVariant& value, const QString& pattern) {
    // A balance summed in floating point reads -4334.69000000015; nobody keeps books in
    // those digits. An amount that is not there still reads 0, as the boxes always did.
    return platform::FormatValue(value.isNull() || !value.isValid() ? QVariant(0) : value,
                                 platform::WithSeparators(pattern.isEmpty() ? QStringLiteral("0.00") : pattern));
}

// Returns nothing when InvM has no row with this number. Otherwise the value columns are read by
// their position in the SELECT (0 is CID through 10 is Returned), so a column added to the query
// shifts every later index.
std::optional<InvoiceHeader> LoadInvoiceHeader(const data::Database& db, int number, const QString& amountFormat) {
    QSqlQuery q = db.run(QStringLiteral("SELECT CID, SMID, SRID, txt, Dat, INVTIME, DiscType, Disc, Net, Rec, Returned "
                                        "FROM InvM WHERE InvNo = ?"),
                         {number});
    if (!q.next())
        return std::nullopt;
    InvoiceHeader h;
    h.number = number;
    fillParties(db, h, q.value(0), q.value(1), q.value(2));
    h.remark = plain(q.value(3));
    // The date is formatted as "dd-MMM-yyyy", while INVTIME is appended as stored, giving for
    // example "05-Mar-2024 / 10:15:00 AM".
    h.dateTime = platform::FormatValue(q.value(4), QStringLiteral("dd-MMM-yyyy")) + QStringLiteral(" / ") + plain(q.value(5));
    h.discountIsAmount = q.value(6).toInt() == 1;
    h.discount = Money(q.value(7), amountFormat);
    h.net = Money(q.value(8), amountFormat);
    h.received = Money(q.value(9), amountFormat);
    h.returned = Money(q.value(10), amountFormat);
    // Reads the balance a second time so that it follows amountFormat rather than the "0.00" that
    // fillParties used.
    h.balance = Money(data::ScalarLookup(db, QStringLiteral("Customer"), QStringLiteral("Balance"), QStringLiteral("CID = ?"), {q.value(0)}),
                      amountFormat);
    return h;
}

std::optional<InvoiceHeader> LoadReturnHeader(const data::Database& db, int number) {
    // A return header carries only parties and a date. Remark, discount and the other amounts stay
    // empty, and the balance keeps the "0.00" pattern.
    QSqlQuery q = db.run(QStringLiteral("SELECT CID, SMID, SRID, Dat FROM InvR WHERE InvNo = ?"), {number});
    if (!q.next())
        return std::nullopt;
    InvoiceHeader h;
    h.number = number;
    fillParties(db, h, q.value(0), q.value(1), q.value(2));
    h.dateTime = platform::FormatValue(q.value(3), QStringLiteral("dd-MMM-yyyy"));
    return h;
}

int LowestReturn(const data::Database& db) {
    // The aggregate is passed as the field, and the condition "1=1" matches every row. An empty
    // InvR gives null, which reads as 0.
    const QVariant v = data::ScalarLookup(db, QStringLiteral("InvR"), QStringLiteral("min(InvNo)"), QStringLiteral("1=1"));
    return v.isNull() ? 0 : v.toInt();
}

int HighestReturn(const data::Database& db) {
    const QVariant v = data::ScalarLookup(db, QStringLiteral("InvR"), QStringLiteral("max(InvNo)"), QStringLiteral("1=1"));
    return v.isNull() ? 0 : v.toInt();
}

QString ReturnTotal(const data::Database& db, int number) {
    const QString net = data::SumColumnText(db, QStringLiteral("SELECT Net FROM InvoiceR WHERE InvNo = ?"), {number});
    // The lines' Net is summed, rounded half to even and given a fixed ".00". A sum of 1234.5
    // becomes "1234.00", and 1235.5 becomes "1236.00".
    return WholeHalfEven(net.toDouble()) + QStringLiteral(".00");
}

int HighestInvoice(const data::Database& db) {
    const QVariant v = data::ScalarLookup(db, QStringLiteral("InvM"), QStringLiteral("max(InvNo)"), QStringLiteral("1=1"));
    return v.isNull() ? 0 : v.toInt();
}

const QList<GridColumn>& InvoiceLineColumns() {
    static const QList<GridColumn> columns{
        {"SNO", 600, 0},   {"Code", 1200, 0}, {"Name", 4500, 0}, {"Batch", 1500, 0},  {"Rate", 1005, 6},
        {"Pack", 1005, 3}, {"Bon", 0, 3},     {"Unit", 1000, 3}, {"STax", 1005, 6},   {"Disc", 1005, 6},
        {"Net", 1500, 6},  {"Cost", 0, 0},    {"Profit", 0, 0},  {"TP", 0, 0},        {"USR", 0, 0},
        {"CompN", 0, 0},   {"Pack", 0, 0}};
    return columns;
}

QList<QStringList> DocumentLineRows(const data::Database& db, const QString& linesTable, int number) {
    // Only "InvoiceR" selects the return lines. Any other name falls back to "Invoice", so only
    // these two table names can reach the SQL text.
    QSqlQuery q = db.run(QStringLiteral("SELECT SNO, Code, Name, Batch, STP, Qty, Unt, Stax, Disc, Net, Profit FROM %1 "
                                        "WHERE InvNo = ? ORDER BY SNO")
                             .arg(linesTable == QLatin1String("InvoiceR") ? QStringLiteral("InvoiceR") : QStringLiteral("Invoice")),
                         {number});
    QList<QStringList> rows;
    const QString f2 = QStringLiteral("0.00");
    // The fields land in the grid's order. STP goes under Rate, Qty under the first Pack and Unt
    // under Unit. Stax is rounded half away from zero to two places before formatting, and Profit
    // fills column 12.
    while (q.next()) {
        // The lines query binds no Bon, Cost, TP, USR, CompN nor the second Pack: they stay empty.
        rows << QStringList{plain(q.value(0)), plain(q.value(1)), plain(q.value(2)), plain(q.value(3)),
                            platform::FormatValue(q.value(4), f2), plain(q.value(5)), QString(), plain(q.value(6)),
                            platform::FormatValue(data::roundHalfAway(q.value(7).toDouble(), 2), f2),
                            platform::FormatValue(q.value(8), f2), platform::FormatValue(q.value(9), f2), QString(),
                            plain(q.value(10)), QString(), QString(), QString(), QString()};
    }
    return rows;
}

QString WholeHalfEven(double value) {
    return QString::number(std::nearbyint(value), 'f', 0); // the default rounding: halves to even
}

InvoiceTotals LoadInvoiceTotals(const data::Database& db, int number) {
    InvoiceTotals t;
    // Counts the invoice's lines and sums their Net and Profit. The total gets no ".00" here,
    // unlike ReturnTotal, and the profit goes through Money's "0.00".
    t.lines = data::CountRows(db, QStringLiteral("Invoice"), QStringLiteral("InvNo = ?"), {number});
    const QString net = data::SumColumnText(db, QStringLiteral("SELECT Net FROM Invoice WHERE InvNo = ?"), {number});
    t.total = WholeHalfEven(net.toDouble());
    t.profit = Money(data::SumColumn(db, QStringLiteral("SELECT Profit FROM Invoice WHERE InvNo = ?"), {number}));
    return t;
}

} // namespace quilla::views
