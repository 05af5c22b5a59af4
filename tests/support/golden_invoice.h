#pragma once

// The invoice the golden files in tests/golden/ were printed from. The layouts' own test
// builds it in memory; the dispatch test stores it and prints it through the settings,
// so both must hold the same values: loose units and bonus, no bonus, a zero bonus, a
// missing bonus, discounts and tax, and an account entry for the balance block.

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QList>
#include <QString>
#include <QTime>

#include <algorithm>

namespace quilla::test::golden {

struct Line {
    const char* code;
    const char* name;
    double qty, unt, bon, stp, disc, stax;
    bool bonNull;
};

// The line's net as the point-of-sale program stores it, ten units to a pack.
inline double NetOf(const Line& l) {
    return l.stp * (1 - l.disc / 100) * (l.qty + l.unt / 10) + l.stax * (l.qty + l.bon);
}

inline const Line kLines[] = {
    {"A0012", "Amoxil Capsules 500mg 20s blister pack", 12, 3, 2, 12.45, 10, 0.5, false},
    {"P0101", "Panadol Tablets", 1, 5, 0, 100, 5, 0, false},
    {"C0007", "Cough Syrup", 5, 0, 0, 45.5, 0, 1.25, false},
    {"V0003", "Vitamin C", 3, 0, 0, 20, 0, 0, true},
};

constexpr int kNumber = 1452, kCid = 37, kSmid = 2;
inline const QString kCustomer = QStringLiteral("Rahat Medical Store");
inline const QString kAddress = QStringLiteral(" Shop 12, Saddar ");
inline const QString kContact = QStringLiteral("0300-1234567");
inline const QString kSalesman = QStringLiteral("Bilal Khan");
inline const QDate kDate(2026, 3, 9);
// The customer's ledger entry of the invoice.
constexpr double kBalance = 15230.4, kDebit = 500, kBillTot = 1231.6;
inline const QString kNote = QStringLiteral("Goods once sold will not be taken back after 7 days.");
// The business name, two address lines and the contact line.
inline const QString kHeading[4] = {QStringLiteral("Al-Noor Medicine Distributors"),
                                    QStringLiteral("Shop 14-15, Medicine Market"),
                                    QStringLiteral("Tower Road, Hyderabad"), QStringLiteral("Ph: 022-2781456")};
inline const QTime kTime(14, 5, 9);
// The full files print the heading, the balance of a credit customer, the end note and
// these blank lines; the plain ones are of a cash customer, without all of that.
constexpr int kBlankLines = 3;

inline QString PathOf(int style, bool full) {
    return QStringLiteral(QT_TESTCASE_SOURCEDIR "/golden/text_layout_%1_%2.prn")
        .arg(style)
        .arg(full ? QStringLiteral("full") : QStringLiteral("plain"));
}

// The first line where the bytes differ from the golden file, or an empty string when
// they are the same.
inline QString DifferenceFrom(const QByteArray& bytes, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1").arg(path);
    const QByteArray expected = f.readAll();
    if (bytes == expected)
        return {};
    const QList<QByteArray> a = bytes.split('\n'), b = expected.split('\n');
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return QStringLiteral("%1 line %2:\n got  %3\n want %4")
                .arg(path)
                .arg(i + 1)
                .arg(QString::fromLatin1(a[i]), QString::fromLatin1(b[i]));
    return QStringLiteral("%1: %2 lines, want %3").arg(path).arg(a.size()).arg(b.size());
}

} // namespace quilla::test::golden
