#pragma once

#include "data/database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quilla::views {

// The header of one sale invoice as the invoice view shows it.
struct InvoiceHeader {
    int number = 0;
    QString cid, customer, address;
    QString smid, salesman;
    QString srid, srep;
    QString remark;     // InvM.txt
    QString balance;    // Customer.Balance as stored now
    QString dateTime;   // "dd-MMM-yyyy / INVTIME"
    bool discountIsAmount = false;
    QString discount, net, received, returned;
};

// An amount as the views show it: in the pattern given ("0.00" when none), never the
// binary fraction a sum leaves behind; a missing amount reads as 0.
QString Money(const QVariant& value, const QString& pattern = QString());

// The invoice's header, or nothing when there is no such invoice. Its amounts (balance,
// discount, net, received, returned) follow amountFormat, the settings' decimals.
std::optional<InvoiceHeader> LoadInvoiceHeader(const data::Database& db, int number,
                                               const QString& amountFormat = QString());
// The highest invoice number, 0 for none.
int HighestInvoice(const data::Database& db);

// The lines grid: its seventeen fixed columns, in order.
struct GridColumn {
    const char* caption;
    int width; // twips; 0 hides the column
    int alignment; // 0 left, 3 centre, 6 right (the grid's codes)
};
const QList<GridColumn>& InvoiceLineColumns();
// One row of texts per line of a document (lines table "Invoice" or "InvoiceR"), in
// the columns above (unbound columns empty).
QList<QStringList> DocumentLineRows(const data::Database& db, const QString& linesTable, int number);
inline QList<QStringList> InvoiceLineRows(const data::Database& db, int number) {
    return DocumentLineRows(db, QStringLiteral("Invoice"), number);
}

// A sale return's header (InvR): customer, salesman, S.Rep, balance and date.
std::optional<InvoiceHeader> LoadReturnHeader(const data::Database& db, int number);
// The lowest and highest return numbers, 0 for none.
int LowestReturn(const data::Database& db);
int HighestReturn(const data::Database& db);
// The return's total: its lines' Net to cents, to a whole number (halves to even), as "0.00".
QString ReturnTotal(const data::Database& db, int number);

struct InvoiceTotals {
    int lines = 0;
    QString total;  // the lines' Net to cents, then to a whole number, halves to even
    QString profit; // "0.00"
};
InvoiceTotals LoadInvoiceTotals(const data::Database& db, int number);

// A number with halves going to the even neighbour: 1234.50 -> 1234, 1235.50 -> 1236.
QString WholeHalfEven(double value);

} // namespace quilla::views
