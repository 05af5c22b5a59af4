// Banks and their transactions, expense heads and expenses, fixed assets, cash entries,
// and the staff with their salary months, advances and balances.

#include "data/demo/demo_world.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace quilla::data::demo {

namespace {

// A small portrait: a head and shoulders on a coloured ground, as a JPEG.
QByteArray portrait(Random& r) {
    // A 96 by 120 image whose ground has a random hue at saturation 60 and value 230.
    QImage image(96, 120, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(r.between(0, 359), 60, 230));
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromHsv(r.between(0, 359), 120, 120));
        // The shoulders' ellipse reaches y 148, below the image's 120 rows, so only its top shows,
        // cut by the edge.
        p.drawEllipse(QRect(8, 78, 80, 70));
        p.setBrush(QColor(205, 160, 125));
        p.drawEllipse(QRect(28, 22, 40, 50));
        p.setBrush(QColor(40, 30, 25));
        // Chord angles are in sixteenths of a degree: 0 to 180 * 16 is the upper half, a cap of
        // hair over the face drawn just before.
        p.drawChord(QRect(26, 16, 44, 34), 0, 180 * 16);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // If writing a JPEG fails, the same buffer is tried as PNG.
    if (!image.save(&buffer, "JPG", 85))
        image.save(&buffer, "PNG");
    return bytes;
}

double roundEven(double v) { return std::nearbyint(v); } // the default rounding mode: halves to even

} // namespace

// Random draws come from w.rnd in the order of the loops below. Rows left in each BatchInserter go
// out when it is destroyed at the end of the function.
void WriteAccounts(World& w) {
    Random& r = w.rnd;
    const Database& db = w.db;

    db.run("INSERT INTO Bank (BSNO, Name, AccNo, Contact) VALUES "
           "(1, 'Habib Bank, Tower Branch', '0142-0079-1123-03', '022-2781100'), "
           "(2, 'Meezan Bank, Saddar', '0301-0100-4455-21', '022-2730055'), "
           "(3, 'National Bank, Main Branch', '4003-5567-0091', '022-9200400')");
    BatchInserter stat(db, "BStat", {"Nbr", "BSNO", "DAT", "Detail", "Deposite", "Withdrawal", "Bal", "USR"});
    // Indexed by bank number 1 to 3; slot 0 stays unused.
    double balance[4] = {0, 0, 0, 0};
    int nbr = 0;
    for (QDate d = w.first; d <= w.today; d = d.addDays(1)) {
        if (d.dayOfWeek() == Qt::Sunday)
            continue;
        for (int bank = 1; bank <= 3; ++bank) {
            // Bank 1 gets an entry on about 60% of weekdays and banks 2 and 3 on about 25%.
            if (!r.chance(bank == 1 ? 0.6 : 0.25))
                continue;
            // A balance under 50000 always takes a deposit. A withdrawal is capped at the balance,
            // so the balance never goes below zero: with a balance of 80000 and an amount of
            // 100000, 80000 is withdrawn and the balance becomes 0.
            const bool deposit = balance[bank] < 50000 || r.chance(0.55);
            // Multiples of 250, from 5 * 250 = 1250 up to 400 * 250 = 100000.
            const double amount = money(r.between(5, 400) * 250.0);
            const double withdrawal = deposit ? 0 : std::min(amount, balance[bank]);
            balance[bank] += deposit ? amount : -withdrawal;
            // Nbr counts across all three banks, so each BStat row gets its own number; a
            // withdrawal's Detail carries a random six-digit cheque number.
            stat.add({++nbr, bank, d, deposit ? QStringLiteral("Cash deposited") : QStringLiteral("Cheque # %1").arg(r.between(100000, 999999)),
                      deposit ? amount : 0, withdrawal, money(balance[bank]), "Accounts"});
        }
    }

    const QStringList heads{"Shop Rent", "Electricity", "Salaries", "Fuel", "Telephone",
                            "Stationery", "Entertainment", "Repair", "Freight", "Miscellaneous"};
    BatchInserter head(db, "ExpHead", {"EHead", "HName"});
    // Codes 1 to 10 follow the list's order, so heads[h - 1] is the name of code h, which the Exp
    // rows rely on.
    for (int h = 1; h <= heads.size(); ++h)
        head.add({h, heads[h - 1]});
    BatchInserter exp(db, "Exp", {"SNO", "Dat", "EHead", "HName", "Details", "Amount", "USR"});
    int sno = 0;
    for (QDate d = w.first; d <= w.today; d = d.addDays(1)) {
        // On the 1st of each month: rent (head 1) at 45000 and electricity (head 2) from 8000 to
        // 16000 in steps of 100.
        if (d.day() == 1) {
            exp.add({++sno, d, 1, heads[0], "Rent of the month", 45000, "Accounts"});
            exp.add({++sno, d, 2, heads[1], "Electricity bill", r.between(80, 160) * 100, "Accounts"});
        }
        for (int k = r.between(0, 3); k > 0; --k) {
            // Heads are drawn from 4 on, so rent, electricity and salaries never appear among the
            // daily expenses.
            const int h = r.between(4, int(heads.size()));
            exp.add({++sno, d, h, heads[h - 1], heads[h - 1] + QStringLiteral(" expense"),
                     r.between(2, 80) * 50, "Accounts"});
        }
    }

    // The six placeholders take the six dates in order; bindable turns each date into ISO text on
    // SQLite.
    db.run("INSERT INTO FixAss (SNO, Dat, Name, Qty, Total) VALUES "
           "(1, ?, 'Computers', 3, 180000), (2, ?, 'Dot matrix printer', 1, 55000), "
           "(3, ?, 'Refrigerator for vaccines', 1, 95000), (4, ?, 'Delivery motorcycle', 2, 290000), "
           "(5, ?, 'Racks and counters', 12, 240000), (6, ?, 'Generator', 1, 160000)",
           {w.first, w.first, w.first.addMonths(2), w.first.addMonths(4), w.first, w.first.addMonths(7)});

    BatchInserter cash(db, "Cash", {"SnO", "Dat", "Details", "code", "AmtIn", "AMTOut", "USR"});
    cash.add({1, w.first, "Opening Cash", 0, 250000, 0, "Admin"});
    // Rows 2 to 12 fall i * 30 days after the first day. When i is a multiple of 3 (3, 6, 9, 12)
    // the row is an owner withdrawal of 10000 to 60000 going out; every other row is an adjustment
    // of 500 to 10000 coming in.
    for (int i = 2; i <= 12; ++i)
        cash.add({i, w.first.addDays(i * 30), i % 3 ? "Cash adjustment" : "Owner withdrawal", 1,
                  i % 3 ? r.between(1, 20) * 500 : 0, i % 3 ? 0 : r.between(10, 60) * 1000, "Admin"});
}

void WriteStaff(World& w) {
    Random& r = w.rnd;
    const Database& db = w.db;
    struct Person {
        const char* name;
        const char* father;
        const char* desg;
        int pay;
    };
    const Person staff[] = {
        {"Zahid Hussain", "Ghulam Hussain", "Manager", 85000},
        {"Sajid Mehmood", "Mehmood Ali", "Accountant", 60000},
        {"Rashid Khan", "Akbar Khan", "Salesman", 38000},
        {"Tahir Abbas", "Ghulam Abbas", "Salesman", 36000},
        {"Nasir Ahmed", "Bashir Ahmed", "Store Keeper", 34000},
        {"Waseem Akram", "Muhammad Akram", "Computer Operator", 40000},
        {"Sana Batool", "Syed Ali", "Pharmacist", 70000},
        {"Ayesha Siddiqa", "Abdul Qadir", "Cashier", 42000},
        {"Irfan Ali", "Liaquat Ali", "Delivery Boy", 28000},
        {"Shahid Iqbal", "Iqbal Hussain", "Delivery Boy", 28000},
        {"Kamal Din", "Noor Din", "Security Guard", 30000},
        {"Faisal Javed", "Javed Iqbal", "Salesman", 36000},
    };
    // Twelve people; each EID is the person's index in staff plus one.
    const int people = int(std::size(staff));
    BatchInserter emp(db, "Emp", {"EID", "Name", "FName", "Desg", "Address", "PhNo", "DOA", "DOB",
                                  "Gender", "NIC", "BPS", "Act"});
    BatchInserter pic(db, "EmpPic", {"EID", "Picture", "FileLength"});
    for (int e = 1; e <= people; ++e) {
        const Person& p = staff[e - 1];
        const bool female = e == 7 || e == 8;
        emp.add({e, p.name, p.father, p.desg, QStringLiteral("House %1, Block %2, Latifabad").arg(r.between(1, 500)).arg(r.between(1, 12)),
                 QStringLiteral("0300-%1").arg(r.between(1000000, 9999999)),
                 w.first.addYears(-r.between(0, 8)).addDays(-r.between(0, 300)),
                 QDate(1975 + r.between(0, 25), r.between(1, 12), r.between(1, 28)), female ? "Female" : "Male",
                 QStringLiteral("41303-%1-%2").arg(r.between(1000000, 9999999)).arg(r.between(1, 9)),
                 QStringLiteral("BPS-%1").arg(r.between(5, 17)), e == 11 ? 0 : 1});
        // Only odd EIDs get a picture, which makes 6 of the 12.
        if (e % 2 == 1) {
            const QByteArray photo = portrait(r);
            pic.add({e, photo, int(photo.size())});
        }
    }

    // Thirteen salary months; all but the current one closed.
    BatchInserter month(db, "MonthCrt", {"SNO", "Mont", "Clos"});
    BatchInserter salary(db, "MonthSalary",
                         {"sno", "MCNo", "clos", "EID", "Name", "Mont", "Pay", "PrevC", "POther", "DW",
                          "OT", "DAdv", "DOP", "DOther", "DSec", "Total", "Dys", "GPay", "PrevT",
                          "Paid", "Bal"});
    BatchInserter advance(db, "Advance", {"SNO", "Eid", "Name", "Dat", "Mont", "Credit", "Debit", "Bal", "USR"});
    std::vector<double> carried(size_t(people + 1), 0.0), advanceBal(size_t(people + 1), 0.0);
    int row = 0, adv = 0;
    // The first of w.first's month. Salary months run from the month after it to 13 months after:
    // a first day of 15 March gives April to the April of the next year.
    const QDate start(w.first.year(), w.first.month(), 1);
    for (int m = 0; m < 13; ++m) {
        const QDate firstDay = start.addMonths(m + 1);
        const QString mont = firstDay.toString(QStringLiteral("MMM-yyyy"));
        const bool open = m == 12;
        month.add({m + 1, mont, open ? 0 : 1});
        for (int e = 1; e <= people; ++e) {
            const Person& p = staff[e - 1];
            if (e == 11 && m > 8)
                continue; // left the firm
            // 80% of rows are a full 30 days; the rest are 22 to 29 days.
            const double days = r.chance(0.8) ? 30 : r.between(22, 29);
            // Pay is prorated by days: 85000 * 25 / 30 = 70833.33, which becomes 70833.
            const double pay = roundEven(p.pay * days / 30);
            const double other = r.chance(0.2) ? r.between(1, 10) * 500 : 0;
            double dadv = 0;
            // An outstanding advance is repaid at up to 5000 a month as a credit on the 28th. The
            // repayment is taken before any new grant, so an advance granted this month is first
            // repaid in the next month.
            if (advanceBal[size_t(e)] > 0) {
                dadv = std::min(advanceBal[size_t(e)], 5000.0);
                advanceBal[size_t(e)] -= dadv;
                advance.add({++adv, e, p.name, firstDay.addDays(27), mont, dadv, 0, advanceBal[size_t(e)], "Accounts"});
            }
            if (r.chance(0.08)) {
                // A grant of 10000 to 30000 in steps of 5000 is booked as a debit on the 11th.
                const double granted = r.between(2, 6) * 5000;
                advanceBal[size_t(e)] += granted;
                advance.add({++adv, e, p.name, firstDay.addDays(10), mont, 0, granted, advanceBal[size_t(e)], "Accounts"});
            }
            const double dsec = 500;
            const double total = roundEven(pay + other - dadv);
            const double prevT = carried[size_t(e)];
            // Closed months pay all of total + prevT, which leaves bal at 0 and the carry at 0. So
            // prevT is 0 in every row, and only the open last month keeps a balance, equal to its
            // total.
            const double paid = open ? 0 : total + prevT;
            const double bal = total + prevT - paid;
            carried[size_t(e)] = bal;
            salary.add({++row, m + 1, open ? 0 : 1, e, p.name, mont, pay, 0, other, days, 0, dadv, 0, 0,
                        dsec, total, days, p.pay, prevT, paid, bal});
        }
    }
    // One row per employee; DAdv is the advance still outstanding after all 13 months.
    BatchInserter sheet(db, "BalSheet", {"EID", "Pay", "PrevC", "POther", "DAdv", "DOP", "DOther"});
    for (int e = 1; e <= people; ++e)
        sheet.add({e, staff[e - 1].pay, 0, 0, advanceBal[size_t(e)], 0, 0});
}

} // namespace quilla::data::demo
