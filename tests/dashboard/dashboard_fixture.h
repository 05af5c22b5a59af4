#pragma once

// A small business for the dashboard, "today" being 15 June 2026. Every figure below is
// worked out by hand; amounts differ wherever a mix-up could hide.
//
// Sales (one line each unless said; profit is a tenth of the net):
//   101 2025-05-31 area 1  C01 1000          before the thirteen months
//   102 2025-06-01 area 1  C02  200          first day of the first month
//   103 2026-03-10 area 3  C04  500          return R201 2026-03-20 C04 120 -> March 380 / 38
//   R202 2026-01-15 area 5 C05 50 (return only) -> January -50 / -5
//   104 2026-05-20 area 13 C01 5000          last month: not in this month's top ten
//   105 2026-07-01 area 13 C01 5000          after the window
// This month (June 2026):
//   201 area 1  C01 600 + C02 400 (invoice discount 30 as an amount)
//   202 area 2  C03 900 (discount 10 % of a total of 900 = 90); return R301 C03 500
//   203..211 areas 3..11: C04 800, C05 700, C06 650, C07 600, C08 550, C09 500, C10 450,
//            C11 300, C12 300
//   212 area 12 C13 100; return R302 C13 100 (nets to 0: neither area 12 nor C13 ranks)
//   213 area 13 C01 250
//   214 2026-06-30 area 4 C02 150 (the month's last day, after today)
// June: sale 7250 - 600 = 6650; profit 725 - 30 - 90 - 50 - 10 = 545.
// Areas: 1 1000, 4 850 (700 + 150), 3 800, 5 650, 6 600, 7 550, 8 500, 9 450, 2 400,
//        10 300 | 11 300 (tie, higher id), 13 250.
// Items: C01 850 (600 + 250), C04 800, C05 700, C06 650, C07 600, C02 550 (400 + 150) and
//        C08 550 (tie: by code), C09 500, C10 450, C03 400 (900 - 500) | C11 300, C12 300.
//        C03 is not in the stock list: named from its lines.
//
// Expiry register (today + 90 = 2026-09-13):
//   C01 B1 2026-06-15 10 x 5.50   counted (today)        55.00
//   C02 B2 2026-09-13  4 x 12.25  counted (day 90)       49.00
//   C04 B3 2026-09-14             day 91
//   C05 B4 2026-06-14             expired yesterday
//   C06 B5 2026-07-01             item out of stock (Qty 0)
//   C07 B6 2026-08-01  2 x 100.50 counted (stock 0.5)   201.00
//   ZZZ B7 2026-07-01             no such item
//   -> 3 batches, 305.00
//
// Customer ledgers (payments since 2026-05-16 count as recent):
//   1: credit 1000, paid 200 on 2026-05-16 (day 30)  800 not overdue
//   2: credit  700, paid 100 on 2026-05-15 (day 31)  600 overdue
//   3: credit  300, never paid                       300 overdue
//   4: credit  500, paid 500                           0
//   5: credit  100, paid 150                         -50
//   6: credit 90.25, a bill of 40 unpaid on 2026-06-10  130.25 overdue
//   -> 3 customers, 1030.25

#include "support/test_database.h"

#include <QDate>

namespace quilla::test {

inline const QDate kDashboardToday(2026, 6, 15);

inline QString DashboardLongName() {
    return QStringLiteral("Amoxicillin Clavulanate Potassium Extended Release Tablets 1g"); // 60 characters
}

inline void LoadDashboardFixture(const data::Database& db) {
    for (int a = 1; a <= 12; ++a)
        exec(db, "INSERT INTO Area (AID, RID, Name) VALUES (?, 1, ?)", {a, QStringLiteral("Area %1").arg(a)});
    exec(db, "INSERT INTO Area (AID, RID, Name) VALUES (13, 1, ?)", {QStringLiteral("Far Away District Market")});
    const QList<std::pair<QString, double>> stock{{"C01", 5}, {"C02", 1}, {"C04", 3}, {"C05", 9}, {"C06", 0},
                                                  {"C07", 0.5}, {"C08", 2}, {"C09", 2}, {"C10", 2}, {"C11", 2},
                                                  {"C12", 2}, {"C13", 2}};
    int sno = 0;
    for (const auto& [code, qty] : stock)
        exec(db, "INSERT INTO Stock (SNO, Code, Name, Qty, TP) VALUES (?, ?, ?, ?, 1)",
             {++sno, code, code == "C01" ? DashboardLongName() : QStringLiteral("Item ") + code, qty});

    struct Doc {
        int no;
        QDate date;
        int area;
        QList<std::pair<QString, double>> lines;
        double total = 0, disc = 0;
        int discType = 1;
    };
    const auto sale = [&](const Doc& d) {
        exec(db, "INSERT INTO InvM (InvNo, Dat, CID, TAr, Total, Disc, DiscType) VALUES (?, ?, 1, ?, ?, ?, ?)",
             {d.no, d.date, d.area, d.total, d.disc, d.discType});
        int line = 0;
        for (const auto& [code, net] : d.lines)
            exec(db, "INSERT INTO Invoice (InvNo, SNO, Code, Name, Net, Profit) VALUES (?, ?, ?, ?, ?, ?)",
                 {d.no, ++line, code, QStringLiteral("Line ") + code, net, net / 10});
    };
    const auto back = [&](const Doc& d) {
        exec(db, "INSERT INTO InvR (InvNo, Dat, CID, TAr) VALUES (?, ?, 1, ?)", {d.no, d.date, d.area});
        int line = 0;
        for (const auto& [code, net] : d.lines)
            exec(db, "INSERT INTO InvoiceR (InvNo, SNO, Code, Name, Net, Profit) VALUES (?, ?, ?, ?, ?, ?)",
                 {d.no, ++line, code, QStringLiteral("Line ") + code, net, net / 10});
    };
    sale({101, QDate(2025, 5, 31), 1, {{"C01", 1000}}});
    sale({102, QDate(2025, 6, 1), 1, {{"C02", 200}}});
    sale({103, QDate(2026, 3, 10), 3, {{"C04", 500}}});
    back({201, QDate(2026, 3, 20), 3, {{"C04", 120}}});
    back({202, QDate(2026, 1, 15), 5, {{"C05", 50}}});
    sale({104, QDate(2026, 5, 20), 13, {{"C01", 5000}}});
    sale({105, QDate(2026, 7, 1), 13, {{"C01", 5000}}});

    const QDate june(2026, 6, 2);
    sale({201, june, 1, {{"C01", 600}, {"C02", 400}}, 1000, 30, 1});
    sale({202, june, 2, {{"C03", 900}}, 900, 10, 0});
    back({301, june.addDays(3), 2, {{"C03", 500}}});
    const QList<std::pair<QString, double>> rest{{"C04", 800}, {"C05", 700}, {"C06", 650}, {"C07", 600}, {"C08", 550},
                                                 {"C09", 500}, {"C10", 450}, {"C11", 300}, {"C12", 300}};
    for (int i = 0; i < rest.size(); ++i)
        sale({203 + i, june.addDays(i), 3 + i, {rest[i]}});
    sale({212, june, 12, {{"C13", 100}}});
    back({302, june.addDays(1), 12, {{"C13", 100}}});
    sale({213, june, 13, {{"C01", 250}}});
    sale({214, QDate(2026, 6, 30), 4, {{"C02", 150}}});

    const QList<std::tuple<QString, QString, QDate, double, double>> batches{
        {"C01", "B1", QDate(2026, 6, 15), 10, 5.5},  {"C02", "B2", QDate(2026, 9, 13), 4, 12.25},
        {"C04", "B3", QDate(2026, 9, 14), 7, 3},     {"C05", "B4", QDate(2026, 6, 14), 8, 2},
        {"C06", "B5", QDate(2026, 7, 1), 6, 4},      {"C07", "B6", QDate(2026, 8, 1), 2, 100.5},
        {"ZZZ", "B7", QDate(2026, 7, 1), 5, 5}};
    sno = 0;
    for (const auto& [code, batch, expiry, qty, tp] : batches)
        exec(db, "INSERT INTO BatchExpiry (SNO, Code, Batch, ExpDate, Qty, TP) VALUES (?, ?, ?, ?, ?, ?)",
             {++sno, code, batch, expiry, qty, tp});

    // (customer, date, bill, credit, debit)
    const QList<std::tuple<int, QDate, double, double, double>> ledger{
        {1, QDate(2026, 1, 1), 0, 1000, 0},  {1, QDate(2026, 5, 16), 0, 0, 200},
        {2, QDate(2026, 1, 1), 0, 700, 0},   {2, QDate(2026, 5, 15), 0, 0, 100},
        {3, QDate(2026, 2, 1), 0, 300, 0},   {4, QDate(2026, 1, 1), 0, 500, 0},
        {4, QDate(2026, 1, 2), 0, 0, 500},   {5, QDate(2026, 1, 1), 0, 100, 0},
        {5, QDate(2026, 1, 2), 0, 0, 150},   {6, QDate(2026, 3, 1), 0, 90.25, 0},
        {6, QDate(2026, 6, 10), 40, 0, 0}};
    sno = 0;
    for (const auto& [cid, date, bill, credit, debit] : ledger)
        exec(db, "INSERT INTO CustAcc (SNO, CID, Dat, BillTot, Credit, Debit, Loc) VALUES (?, ?, ?, ?, ?, ?, 0)",
             {++sno, cid, date, bill, credit, debit});
}

} // namespace quilla::test
