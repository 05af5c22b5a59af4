// The period's lines found through the lines' key: the same lines as the dates alone pick,
// whatever order the documents were numbered in.

#include "data/period_lines.h"
#include "support/test_database.h"

using namespace quilla;
using quilla::test::exec;

namespace {

struct Document {
    int number;
    QDate dated;
};

} // namespace

class TestPeriodLines : public test::DatabaseTestCase {
    Q_OBJECT

    // Invoices and returns numbered out of date order: a back-dated invoice (5 in March
    // after 4 in April), numbers of another month between a month's (2 in February), and
    // returns numbered on their own.
    void writeDocuments() {
        const QList<Document> invoices{{1, {2026, 3, 5}},  {2, {2026, 2, 10}}, {3, {2026, 3, 20}},
                                       {4, {2026, 4, 1}},  {5, {2026, 3, 1}},  {6, {2026, 4, 30}}};
        const QList<Document> returns{{1, {2026, 4, 2}}, {2, {2026, 3, 31}}, {3, {2026, 2, 28}}};
        for (const Document& d : invoices) {
            exec(db(), "INSERT INTO InvM (InvNo, Dat) VALUES (?, ?)", {d.number, d.dated});
            for (int line = 1; line <= 2; ++line)
                exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Qty, Net) VALUES (?, ?, 'A1', 1, ?)",
                     {d.number, line, d.number * 10 + line});
        }
        for (const Document& d : returns) {
            exec(db(), "INSERT INTO InvR (InvNo, Dat) VALUES (?, ?)", {d.number, d.dated});
            exec(db(), "INSERT INTO InvoiceR (InvNo, SNO, Code, Qty, Net) VALUES (?, 1, 'A1', 1, ?)",
                 {d.number, 100 + d.number});
        }
    }

    QStringList picked(const QString& sql, const QVariantList& values) {
        QStringList out;
        QSqlQuery q = db().run(sql, values);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

private Q_SLOTS:
    void aPeriodsLinesAreThoseOfItsDates_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addRow("March: 5 back-dated, 2 of February between") << QDate(2026, 3, 1) << QDate(2026, 3, 31);
        QTest::addRow("one day") << QDate(2026, 4, 1) << QDate(2026, 4, 1);
        QTest::addRow("a period without documents") << QDate(2025, 1, 1) << QDate(2025, 12, 31);
        QTest::addRow("everything") << QDate(2026, 1, 1) << QDate(2026, 12, 31);
    }

    void aPeriodsLinesAreThoseOfItsDates() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        writeDocuments();
        for (const auto& [head, lines] : {std::pair{"InvM", "Invoice"}, std::pair{"InvR", "InvoiceR"}}) {
            const QString base = QString("SELECT l.Net FROM %1 m JOIN %2 l ON l.InvNo = m.InvNo "
                                         "WHERE m.Dat >= ? AND m.Dat <= ?")
                                     .arg(head, lines);
            QVariantList values{from, to};
            const QString withRange = base + " AND " + data::PeriodLinesSql("l.InvNo", head, from, to, values);
            QCOMPARE(picked(withRange + " ORDER BY 1", values), picked(base + " ORDER BY 1", {from, to}));
        }
        // The sale-and-return view: each arm keeps to its own documents' numbers.
        QVariantList values;
        const QString view = "SELECT Net FROM SaleAndReturn WHERE " + data::SaleAndReturnPeriodSql(from, to, values) +
                             " ORDER BY 1";
        QCOMPARE(picked(view, values),
                 picked("SELECT Net FROM SaleAndReturn WHERE Dat >= ? AND Dat <= ? ORDER BY 1", {from, to}));
    }

    void marchPicksItsOwnLinesOnly() {
        writeDocuments();
        QVariantList values;
        const QString sql = "SELECT Net FROM SaleAndReturn WHERE " +
                            data::SaleAndReturnPeriodSql(QDate(2026, 3, 1), QDate(2026, 3, 31), values) + " ORDER BY 1";
        // Invoices 1, 3 and 5 (not 2 of February nor 4 of April); return 2, negative.
        QCOMPARE(picked(sql, values), (QStringList{"-102", "11", "12", "31", "32", "51", "52"}));
    }
};

QUILLA_DB_TEST_MAIN(TestPeriodLines)
#include "test_period_lines.moc"
