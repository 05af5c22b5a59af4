#pragma once

// Small businesses for the purchase report and the batch expiry register. Every figure
// differs from every other, so that a column read in place of another shows.
//
// Purchases (StockPurchase lines; the return negative):
//   card  date        supplier  line: code  qty bon disc  net
//   11    2026-03-02  1         A1   10  2   5     475.00
//                               P1   20  0   0     200.00
//   12    2026-03-20  7         P1   30  3   2.5   292.50
//   R5    2026-03-25  1         A1    2  0   5     -95.00 (return)
//   13    2026-04-05  1         A1    4  1   0     190.00
// A1 "Amoxil 250mg Capsules" of company 1 (Getz Pharma), P1 "Panadol Extra" of company
// 2 (Abbott Labs); supplier 1 "Getz Distribution", 7 "Abbott Agencies".
//
// Batches (code, batch, SNO, expiry, qty, bon):
//   A1 GA-11 1 2027-03-01 100 4   A1 GA-12 2 2027-03-31 60 0
//   P1 AB-77 1 2026-03-15  30 2   P1 AB-78 2 2027-04-01 20 1   P1 GA-11 3 2027-03-10 70 3

#include "support/test_database.h"
#include "support/xlsx_reader.h"

namespace quilla::test {

inline void LoadPurchaseFixture(const data::Database& db) {
    exec(db, "INSERT INTO Company (ID, Name, Address) VALUES (1, 'Getz Pharma', 'Karachi'), (2, 'Abbott Labs', 'Lahore')");
    exec(db, "INSERT INTO Supplier (SID, Name, Address) VALUES (1, 'Getz Distribution', 'Saddar'), "
             "(7, 'Abbott Agencies', 'Tower Road')");
    exec(db, "INSERT INTO Stock (SNO, Code, Name, cmp, Pack, STP, TP, Cost, Qty) VALUES "
             "(1, 'A1', 'Amoxil 250mg Capsules', 1, 10, 60, 50, 40, 15), (2, 'P1', 'Panadol Extra', 2, 20, 12, 10, 8, 53)");
    exec(db, "INSERT INTO PurchM (CRD, Dat, SID) VALUES (11, ?, 1), (12, ?, 7), (13, ?, 1)",
         {QDate(2026, 3, 2), QDate(2026, 3, 20), QDate(2026, 4, 5)});
    exec(db, "INSERT INTO Purchase (CRD, SNO, Code, Name, TP, Qty, UNT, Bon, Disc, Net) VALUES "
             "(11, 1, 'A1', 'Amoxil 250mg Capsules', 50, 10, 0, 2, 5, 475), "
             "(11, 2, 'P1', 'Panadol Extra', 10, 20, 0, 0, 0, 200), "
             "(12, 1, 'P1', 'Panadol Extra', 10, 30, 0, 3, 2.5, 292.5), "
             "(13, 1, 'A1', 'Amoxil 250mg Capsules', 50, 4, 0, 1, 0, 190)");
    exec(db, "INSERT INTO PRetM (CRD, Dat, SID) VALUES (5, ?, 1)", {QDate(2026, 3, 25)});
    exec(db, "INSERT INTO PReturn (CRD, SNO, Code, Name, TP, Qty, Bon, Disc, Net) VALUES "
             "(5, 1, 'A1', 'Amoxil 250mg Capsules', 50, 2, 0, 5, 95)");
}

inline void LoadBatchFixture(const data::Database& db) {
    exec(db, "INSERT INTO BatchExpiry (SNO, Code, Batch, ExpDate, Qty, Bon, TP, STP, Retail) VALUES "
             "(1, 'A1', 'GA-11', ?, 100, 4, 48, 58, 66), (2, 'A1', 'GA-12', ?, 60, 0, 49, 59, 67), "
             "(1, 'P1', 'AB-77', ?, 30, 2, 9, 11, 13), (2, 'P1', 'AB-78', ?, 20, 1, 9.5, 11.5, 13.5), "
             "(3, 'P1', 'GA-11', ?, 70, 3, 10, 12, 14)",
         {QDate(2027, 3, 1), QDate(2027, 3, 31), QDate(2026, 3, 15), QDate(2027, 4, 1), QDate(2027, 3, 10)});
}

// Near-expiry stock around a day: S1 (40 in stock, TP 10) and S2 (5 in stock, TP 7.5)
// are in stock, Z0 (none) and ZN (-2) are not. Batches of S1 expire the day before, on
// the day, and on days 30, 31, 60, 61, 90 and 91 after it (quantities 10 to 17); S2's
// batch of 500 packs on day 10; Z0's and ZN's on day 10. S1's batches together hold more
// than its stock: filled from the earliest expiry, its 40 packs end in the day-31 batch.
inline void LoadNearExpiryFixture(const data::Database& db, const QDate& today) {
    exec(db, "INSERT INTO Company (ID, Name, Address) VALUES (3, 'Searle Pharma', 'Karachi')");
    exec(db, "INSERT INTO Stock (SNO, Code, Name, cmp, Pack, STP, TP, Cost, Qty) VALUES "
             "(1, 'S1', 'Septran DS Tablets', 3, 10, 12, 10, 9, 40), (2, 'S2', 'Surbex Z', 3, 30, 8, 7.5, 6, 5), "
             "(3, 'Z0', 'Zyrtec Syrup', 3, 1, 20, 18, 16, 0), (4, 'ZN', 'Zantac 150', 3, 10, 30, 25, 22, -2)");
    const QList<std::tuple<const char*, const char*, int, int>> batches{
        {"S1", "E-1", -1, 10}, {"S1", "E0", 0, 11},   {"S1", "E30", 30, 12}, {"S1", "E31", 31, 13},
        {"S1", "E60", 60, 14}, {"S1", "E61", 61, 15}, {"S1", "E90", 90, 16}, {"S1", "E91", 91, 17},
        {"S2", "F10", 10, 500}, {"Z0", "Z10", 10, 8}, {"ZN", "N10", 10, 9}};
    int sno = 0;
    for (const auto& [code, batch, days, qty] : batches)
        exec(db, "INSERT INTO BatchExpiry (SNO, Code, Batch, ExpDate, Qty, Bon, TP, STP, Retail) "
                 "VALUES (?, ?, ?, ?, ?, 0, 1, 2, 3)",
             {++sno, code, batch, today.addDays(days), qty});
}

// The texts of a report workbook's table (captions and rows, dates as ISO dates), row by row.
inline QList<QStringList> XlsxTexts(const QString& path) {
    QList<QStringList> out;
    for (const QList<XlsxCell>& row : ReadXlsxTable(path).rows) {
        QStringList texts;
        for (const XlsxCell& cell : row)
            texts << cell.text;
        out << texts;
    }
    return out;
}

} // namespace quilla::test
