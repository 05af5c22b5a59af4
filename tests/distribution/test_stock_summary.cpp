// The daily stock summary: the snapshot taken once a day (and what counts as a day
// already taken), the start-of-day quantity, every movement kind's figures from the
// refresh, the quantity difference, the report's columns and sums, and the command.

#include "data/lookups.h"
#include "data/stock_quantity.h"
#include "distribution/stock_summary.h"
#include "platform/report/page_report.h"
#include "support/report_command.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace quilla;
using quilla::test::exec;

namespace {

const QDate kToday(2026, 5, 12), kYesterday(2026, 5, 11);

} // namespace

class TestStockSummary : public test::DatabaseTestCase {
    Q_OBJECT

    // A StockSummary row's named columns.
    QList<double> row(const QString& code, const QStringList& columns) {
        QSqlQuery q = db().run(QString("SELECT %1 FROM StockSummary WHERE Code = ?").arg(columns.join(", ")), {code});
        QList<double> out;
        if (q.next())
            for (int i = 0; i < columns.size(); ++i)
                out << q.value(i).toDouble();
        return out;
    }
    // Figures that went through different sums of fractions of a pack.
    static bool near(const QList<double>& got, const QList<double>& want) {
        if (got.size() != want.size())
            return false;
        for (int i = 0; i < got.size(); ++i)
            if (qAbs(got[i] - want[i]) > 1e-9) {
                qWarning() << "column" << i << "is" << got[i] << "not" << want[i];
                return false;
            }
        return true;
    }
    QString infoDay() { return data::ScalarLookup(db(), "Info", "Valu", "Nbr = 10").toString(); }

    QStringList codesOf(const distribution::Statement& st) {
        QSqlQuery q = db().run(st.sql, st.values);
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // One document of a kind with one line.
    void sale(int n, QDate d, const QString& code, double qty, double units, double cost, double stp) {
        exec(db(), "INSERT INTO InvM (InvNo, Dat) VALUES (?, ?)", {n, d});
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Name, Qty, Unt, Cost, STP) VALUES (?, 1, ?, 'x', ?, ?, ?, ?)",
             {n, code, qty, units, cost, stp});
    }

private Q_SLOTS:
    void init() {
        freshDatabase();
        // A1: 10 units a pack, cost 40. P1: 4 units a pack, cost 8. Z1: nothing moves.
        exec(db(), "INSERT INTO Stock (SNO, Code, Name, cmp, Pack, Cost, STP, OpQty, OpBonus) VALUES "
                   "(1, 'A1', 'Amoxil', 1, 10, 40, 60, 100, 5), (2, 'P1', 'Panadol', 2, 4, 8, 12, 50, 0), "
                   "(3, 'Z1', 'Zinc', 2, 1, 3, 4, 7, 0)");
        exec(db(), "INSERT INTO Info (Nbr, Des, Valu) VALUES (10, 'Stock Summary Date', NULL)");
    }

    void theSnapshotIsTakenOncePerDay() {
        data::UpdateQty(db(), QString());
        QVERIFY(distribution::TakeDailySnapshot(db(), kYesterday));
        QCOMPARE(infoDay(), QString("2026-05-11"));
        QCOMPARE(row("A1", {"Qty", "Bonus", "Cost"}), (QList<double>{100, 5, 40}));
        // A second opening the same day leaves the summary as it is.
        exec(db(), "UPDATE StockSummary SET Qty = 1 WHERE Code = 'A1'");
        QVERIFY(!distribution::TakeDailySnapshot(db(), kYesterday));
        QCOMPARE(row("A1", {"Qty"}), QList<double>{1});
        // The next day takes it again, before anything else.
        QVERIFY(distribution::TakeDailySnapshot(db(), kToday));
        QCOMPARE(row("A1", {"Qty"}), QList<double>{100});
        QCOMPARE(infoDay(), QString("2026-05-12"));

        // Another workstation on its own connection finds the day taken.
        auto other = data::Database::open(t->target(), data::Database::OpenMode::Another);
        QVERIFY(!distribution::TakeDailySnapshot(*other, kToday));

        // A row that holds no date, or no row at all, is written as today once.
        for (const char* fault : {"UPDATE Info SET Valu = 'not a date' WHERE Nbr = 10", "DELETE FROM Info WHERE Nbr = 10"}) {
            exec(db(), fault);
            QVERIFY2(distribution::TakeDailySnapshot(db(), kToday), fault);
            QCOMPARE(infoDay(), QString("2026-05-12"));
            QVERIFY2(!distribution::TakeDailySnapshot(db(), kToday), fault);
        }
        QCOMPARE(data::CountRows(db(), "Info", "Nbr = 10"), 1);
    }

    void theSnapshotIsTheStockAtTheStartOfTheDay() {
        // Sold and received before the window's first opening today: not in the start.
        sale(1, kToday, "A1", 3, 5, 41, 60); // 3.5 packs
        sale(2, kYesterday, "A1", 2, 0, 41, 60);
        exec(db(), "INSERT INTO TransIn (RefNo, Dat, Code, Name, Qty, Bon) VALUES (1, ?, 'P1', 'Panadol', 6, 1)", {kToday});
        QVERIFY(distribution::TakeDailySnapshot(db(), kToday));
        // The stock was recounted (A1: 100 - 2 - 3.5), then today's movements taken off.
        QCOMPARE(data::ScalarLookup(db(), "Stock", "Qty", "Code = 'A1'").toDouble(), 94.5);
        QCOMPARE(row("A1", {"Qty", "Bonus"}), (QList<double>{98, 5}));
        QCOMPARE(row("P1", {"Qty", "Bonus"}), (QList<double>{50, 0}));
        // Until a refresh nothing of the day is counted: the figures read 0, the computed
        // quantity is the start and the stock's quantity the stock at the snapshot.
        QCOMPARE(row("A1", {"Sqty", "SNet", "PQty", "TRQty", "FQty", "StkQty"}), (QList<double>{0, 0, 0, 0, 98, 94.5}));
    }

    void refreshComputesEveryMovementKind() {
        // Today: A1 bought 20 packs and 5 units at two costs, returned 2 to the supplier,
        // sold 3.5 and 1 pack at two prices, taken back 0.25; P1 transferred in under two
        // names (one code), out once; an item the stock does not know is transferred in.
        exec(db(), "INSERT INTO PurchM (CRD, Dat) VALUES (1, ?), (2, ?), (3, ?)", {kToday, kToday, kYesterday});
        exec(db(), "INSERT INTO Purchase (CRD, SNO, Code, Qty, UNT, Cost, Net) VALUES (1, 1, 'A1', 15, 5, 38, 0), "
                   "(2, 1, 'A1', 5, 0, 42, 0), (3, 1, 'A1', 99, 0, 1, 0)");
        exec(db(), "INSERT INTO PRetM (CRD, Dat) VALUES (1, ?)", {kToday});
        exec(db(), "INSERT INTO PReturn (CRD, SNO, Code, Qty, Cost) VALUES (1, 1, 'A1', 2, 39)");
        sale(1, kToday, "A1", 3, 5, 41, 60);
        sale(2, kToday, "A1", 1, 0, 43, 62);
        sale(3, kYesterday, "A1", 50, 0, 1, 1);
        exec(db(), "INSERT INTO InvR (InvNo, Dat) VALUES (1, ?)", {kToday});
        exec(db(), "INSERT INTO InvoiceR (InvNo, SNO, Code, Qty, Unt, Cost, STP) VALUES (1, 1, 'A1', 0, 1, 44, 61)");
        exec(db(), "INSERT INTO TransIn (RefNo, Dat, Code, Name, Qty) VALUES (1, ?, 'P1', 'Panadol', 6), "
                   "(2, ?, 'P1', 'Panadol 500', 4), (3, ?, 'XX', 'Unknown', 9)",
             {kToday, kToday, kToday});
        exec(db(), "INSERT INTO TransOut (RefNo, Dat, Code, Name, Qty) VALUES (1, ?, 'P1', 'Panadol', 3)", {kToday});
        // The window opens after the day's first documents: the start of the day is the
        // stock less what today moved.
        QVERIFY(distribution::TakeDailySnapshot(db(), kToday));
        distribution::RefreshStockSummary(db(), kToday);
        const QStringList a{"Qty",   "PQty",   "Pcost",  "PNet",  "PRQty", "PRcost", "PRNet", "Sqty",
                            "Scost", "SSTP",   "SNet",   "SRQty", "SRcost", "SRSTP", "SRNet", "FQty", "StkQty"};
        const double sold = 4.5, bought = 20.5, back = 0.1;
        QVERIFY(near(row("A1", a), {100 - 50 + 99, bought, 40, bought * 40, 2, 39, 2 * 40, sold, 42, 61,
                                    sold * 40, back, 44, 61, back * 40,
                                    149 + bought - 2 - sold + back, 149 + bought - 2 - sold + back}));
        const QStringList p{"TRQty", "TRcost", "TRNet", "TROQty", "TRocost", "TRONet", "FQty", "StkQty"};
        QCOMPARE(row("P1", p), (QList<double>{10, 8, 80, 3, 8, 24, 57, 57}));
        // An item that did not move: its start, and nothing else.
        QCOMPARE(row("Z1", {"Qty", "PQty", "Sqty", "TRQty", "FQty", "StkQty"}), (QList<double>{7, 0, 0, 0, 7, 7}));
        QCOMPARE(data::CountRows(db(), "StockSummary", "Code = 'XX'"), 0);

        // Refreshing again recomputes the whole day, it does not add to it.
        distribution::RefreshStockSummary(db(), kToday);
        QCOMPARE(row("P1", {"TRQty", "FQty"}), (QList<double>{10, 57}));
        exec(db(), "DELETE FROM TransOut");
        distribution::RefreshStockSummary(db(), kToday);
        QCOMPARE(row("P1", {"TROQty", "TRONet", "TRocost"}), (QList<double>{0, 0, 0}));
    }

    void quantityDifferenceListsStockThatChangedWithoutAMovement() {
        data::UpdateQty(db(), QString());
        QVERIFY(distribution::TakeDailySnapshot(db(), kToday));
        // A sale of one unit of a pack of 4 (a quarter pack) and 1/3 of a pack of P1 twice:
        // the stock's recount and the summary reach the same fractions by other sums.
        sale(1, kToday, "P1", 0, 1, 8, 12);
        exec(db(), "UPDATE Stock SET Pack = 3 WHERE Code = 'P1'");
        sale(2, kToday, "P1", 0, 1, 8, 12);
        sale(3, kToday, "P1", 0, 1, 8, 12);
        data::UpdateQty(db(), QString());
        // Z1's stock changes with no document behind it.
        exec(db(), "UPDATE Stock SET Qty = 6 WHERE Code = 'Z1'");
        distribution::RefreshStockSummary(db(), kToday);
        QCOMPARE(codesOf(distribution::StockSummaryStatement(true)), QStringList{"Z1"});
        QCOMPARE(codesOf(distribution::StockSummaryStatement(false)), (QStringList{"A1", "P1", "Z1"}));
    }

    void theReport() {
        data::UpdateQty(db(), QString());
        QVERIFY(distribution::TakeDailySnapshot(db(), kToday));
        sale(1, kToday, "A1", 2, 0, 40, 60);
        exec(db(), "INSERT INTO TransOut (RefNo, Dat, Code, Name, Qty) VALUES (1, ?, 'P1', 'Panadol', 5)", {kToday});
        data::UpdateQty(db(), QString());
        exec(db(), "UPDATE Stock SET Qty = 8 WHERE Code = 'Z1'"); // a difference of one pack
        distribution::RefreshStockSummary(db(), kToday);

        platform::Session s;
        s.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::Another);
        distribution::PreparedReport over = distribution::StockSummaryReport(db(), false);
        const auto r = platform::report::BindPageReport(*over.report, s, over.sql, over.values, true);
        QCOMPARE(r.title, QString("Stock Summary"));
        auto column = [&](const auto& rendered, const QString& item) {
            QStringList out;
            for (const auto* e : rendered.elementsOf(0, item))
                out << e->text;
            return out;
        };
        const QList<std::pair<QString, QStringList>> columns{
            {"TxtCode", {"A1", "P1", "Z1"}},     {"TxtName", {"Amoxil", "Panadol", "Zinc"}},
            {"TxtQty", {"100", "50", "7"}},      {"TxtCost", {"40.00", "8.00", "3.00"}},
            {"TxtNet", {"4,000", "400", "21"}},  {"TxtSqty", {"2", "0", "0"}},
            {"TxtSNet", {"80", "0", "0"}},       {"TxtTROQty", {"0", "5", "0"}},
            {"TxtTRONet", {"0", "40", "0"}},     {"TxtPQty", {"0", "0", "0"}},
            {"TxtFQty", {"98", "45", "7"}},      {"TxtStkQty", {"98", "45", "8"}}};
        for (const auto& [item, want] : columns)
            QCOMPARE(column(r, item), want);
        const QList<std::pair<QString, QString>> sums{{"SumNet", "4,421"}, {"SumPNet", "0"},  {"SumSNet", "80"},
                                                      {"SumTRONet", "40"},  {"SumSRNet", "0"}, {"LbKind", "Over All Report"},
                                                      {"LbPresent", "Present Stock : 4304.00"}};
        for (const auto& [item, want] : sums)
            QCOMPARE(column(r, item).value(0), want);

        distribution::PreparedReport diff = distribution::StockSummaryReport(db(), true);
        const auto d = platform::report::BindPageReport(*diff.report, s, diff.sql, diff.values, true);
        QCOMPARE(column(d, "TxtCode"), QStringList{"Z1"});
        QCOMPARE(column(d, "SumNet").value(0), QString("21"));
        QCOMPARE(column(d, "LbKind").value(0), QString("Quantity Difference"));
        QCOMPARE(column(d, "LbPresent").value(0), QString("Present Stock : 4304.00")); // the whole stock all the same
    }

    void generalRecordsAreAddedOnce() {
        exec(db(), "INSERT INTO Salesman (SMID, Name, Contact) VALUES (0, 'Counter sales', '111')");
        for (int i = 0; i < 2; ++i)
            distribution::EnsureGeneralRecords(db());
        QCOMPARE(data::ScalarLookup(db(), "Salesman", "Name", "SMID = 0").toString(), QString("Counter sales"));
        for (const char* table : {"Salesman", "SRep", "Regn", "Area"})
            QCOMPARE(data::CountRows(db(), table, "1 = 1"), 1);
        QCOMPARE(data::ScalarLookup(db(), "Area", "ShortName", "AID = 0").toString(), QString("GEN"));
    }

    void theReportCommand() {
        t->close();
        QTemporaryDir dir;
        const QString xlsx = dir.filePath("s.xlsx");
        const test::CommandRun run = test::RunReport(*t, {"stock-summary", "--set", "refresh=1", "--xlsx", xlsx}, dir.path());
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const test::XlsxContent book = test::ReadXlsxTable(xlsx);
        QCOMPARE(book.rows.size(), 4);
        QCOMPARE(book.rows[0].size(), 19);
        QCOMPARE(book.rows[0][18].text, QString("S.Qty")); // the printed caption of StkQty
        QCOMPARE(book.rows[1][17].text.toDouble(), 100.0); // refreshed: FQty of A1
        t->reopen();
        // The command opened the day as the window does.
        QCOMPARE(infoDay(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(data::CountRows(db(), "Area", "AID = 0"), 1);
    }
};

QUILLA_DB_PAGES_TEST_MAIN(TestStockSummary)
#include "test_stock_summary.moc"
