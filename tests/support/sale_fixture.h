#pragma once

// A small sale business for the sale report tests: two areas, companies, salesmen and
// representatives, two customers (one with a five-digit id), two items, three invoices,
// one return and three expenses. Every amount differs from every other, so that a
// column read in place of another shows.
//
//   inv  date        customer  sm  rep area  line: code qty unt pack stp  disc  net     profit
//   101  2026-03-02  1         1   1   1     A1  3  5  10  60  10   189.00  31.50  (disc 21.00)
//                                            P1  7  0  20  12   0    84.00  28.00  (disc  0.00)
//   102  2026-03-15  12345     2   2   2     A1  2  0  10  60   5   114.00  34.00  (disc  6.00)
//   R7   2026-03-20  1         1   1   1     A1  1  0      60  10    54.00  14.00  (disc  6.00)
//   103  2026-04-01  1         2   1   1     P1 10 10  20  12   2.5 122.85  40.85  (disc  3.15)
//
// Invoice headers: 101 total 300, discount 27 (an amount), user Admin; 102 total 120,
// discount 5 % (6.00), user Counter; 103 total 126, no discount. Expenses 500 on
// 2026-03-10, 300 on 2026-04-20, 1000 on 2025-12-31.

#include "support/test_database.h"

namespace quilla::test {

inline void LoadSaleFixture(const data::Database& db) {
    exec(db, "INSERT INTO Area (AID, RID, Name, Seq, ShortName) VALUES (1, 1, 'North Town', 1, 'NTH'), "
             "(2, 1, 'South Market', 2, 'STH')");
    exec(db, "INSERT INTO Company (ID, Name, Address) VALUES (1, 'Getz Pharma', 'Karachi'), (2, 'Abbott', 'Lahore')");
    exec(db, "INSERT INTO Customer (CID, Name, Address, AID) VALUES (1, 'Noor Chemist', 'Shop 4, Main Road', 1), "
             "(12345, 'Zam Zam Pharmacy', 'Block 7', 2)");
    exec(db, "INSERT INTO Salesman (SMID, Name, Contact) VALUES (1, 'Saleem', '0300'), (2, 'Rafiq', '0301')");
    exec(db, "INSERT INTO SRep (SRID, Name, Contact) VALUES (1, 'Kamal', '0321'), (2, 'Nadia', '0322')");
    exec(db, "INSERT INTO Stock (SNO, Code, Name, cmp, Pack, STP, TP, Cost, Qty) VALUES "
             "(1, 'A1', 'Amoxil 250mg Capsules', 1, 10, 60, 50, 40, 0), (2, 'P1', 'Panadol', 2, 20, 12, 10, 8, 0)");
    exec(db, "INSERT INTO InvM (InvNo, Dat, CID, SMID, SRID, TAr, Total, Disc, DiscType, Net, USR) VALUES "
             "(101, ?, 1, 1, 1, 1, 300, 27, 1, 273, 'Admin'), (102, ?, 12345, 2, 2, 2, 120, 5, 0, 114, 'Counter'), "
             "(103, ?, 1, 2, 1, 1, 126, 0, 0, 122.85, 'Admin')",
         {QDate(2026, 3, 2), QDate(2026, 3, 15), QDate(2026, 4, 1)});
    exec(db, "INSERT INTO Invoice (InvNo, SNO, Code, Name, STP, Qty, Unt, Pack, Disc, Net, Profit) VALUES "
             "(101, 1, 'A1', 'Amoxil 250mg Capsules', 60, 3, 5, 10, 10, 189, 31.5), "
             "(101, 2, 'P1', 'Panadol', 12, 7, 0, 20, 0, 84, 28), "
             "(102, 1, 'A1', 'Amoxil 250mg Capsules', 60, 2, 0, 10, 5, 114, 34), "
             "(103, 1, 'P1', 'Panadol', 12, 10, 10, 20, 2.5, 122.85, 40.85)");
    exec(db, "INSERT INTO InvR (InvNo, Dat, CID, SMID, SRID, TAr, USR) VALUES (7, ?, 1, 1, 1, 1, 'Counter')",
         {QDate(2026, 3, 20)});
    exec(db, "INSERT INTO InvoiceR (InvNo, SNO, Code, Name, STP, Qty, Unt, Disc, Net, Profit) VALUES "
             "(7, 1, 'A1', 'Amoxil 250mg Capsules', 60, 1, 0, 10, 54, 14)");
    exec(db, "INSERT INTO Exp (SNO, Dat, EHead, HName, Amount) VALUES (1, ?, 1, 'Rent', 500), "
             "(2, ?, 1, 'Rent', 300), (3, ?, 1, 'Rent', 1000)",
         {QDate(2026, 3, 10), QDate(2026, 4, 20), QDate(2025, 12, 31)});
}

} // namespace quilla::test
