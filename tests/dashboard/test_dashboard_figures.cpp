// The dashboard's figures against the hand-worked fixture: the thirteen months with their
// edges, returns netting off, the top tens with their ties and cut-off, and the
// near-expiry and overdue rules at their day limits.

#include "dashboard/dashboard_figures.h"
#include "dashboard_fixture.h"
#include "support/test_database.h"

using namespace quilla;

class TestDashboardFigures : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> t;
    data::Database& db() { return t->db(); }

    static void compareRanked(const QList<dashboard::RankedFigure>& got,
                              const QList<std::tuple<QString, QString, double>>& want) {
        QStringList gotText, wantText;
        for (const auto& r : got)
            gotText << QString("%1|%2|%3").arg(r.key, r.name).arg(r.value, 0, 'f', 2);
        for (const auto& [key, name, value] : want)
            wantText << QString("%1|%2|%3").arg(key, name).arg(value, 0, 'f', 2);
        QCOMPARE(gotText, wantText);
    }

private Q_SLOTS:
    void initTestCase() {
        t = std::make_unique<test::TestDatabase>();
        test::LoadDashboardFixture(db());
    }
    void cleanupTestCase() { t.reset(); }

    void thirteenMonths() {
        const QList<dashboard::MonthFigure> months = dashboard::MonthlySales(db(), test::kDashboardToday);
        // Every month from June 2025 to June 2026; those without documents at 0.
        QMap<QDate, std::pair<double, double>> want{
            {QDate(2025, 6, 1), {200, 20}},   // the first day of the window counts, the day before not
            {QDate(2026, 1, 1), {-50, -5}},   // a month of returns only
            {QDate(2026, 3, 1), {380, 38}},   // the return nets off the sale
            {QDate(2026, 5, 1), {5000, 500}},
            {QDate(2026, 6, 1), {6650, 545}}, // after invoice discounts; the 30th counts, July 1st not
        };
        QCOMPARE(months.size(), 13);
        QDate month(2025, 6, 1);
        for (const dashboard::MonthFigure& m : months) {
            QCOMPARE(m.month, month);
            const auto [sale, profit] = want.value(month, {0, 0});
            QVERIFY2(qAbs(m.sale - sale) < 0.005 && qAbs(m.netProfit - profit) < 0.005,
                     qPrintable(QString("%1: %2 / %3, want %4 / %5")
                                    .arg(month.toString(Qt::ISODate)).arg(m.sale).arg(m.netProfit).arg(sale).arg(profit)));
            month = month.addMonths(1);
        }
        // On the first of a month the window moves on: June 2025 drops out, July 2026 comes in.
        const auto next = dashboard::MonthlySales(db(), QDate(2026, 7, 1));
        QCOMPARE(next.first().month, QDate(2025, 7, 1));
        QCOMPARE(next.last().month, QDate(2026, 7, 1));
        QCOMPARE(next.last().sale, 5000.0);
    }

    void topAreas() {
        compareRanked(dashboard::TopAreas(db(), test::kDashboardToday),
                      {{"1", "Area 1", 1000}, {"4", "Area 4", 850}, {"3", "Area 3", 800}, {"5", "Area 5", 650},
                       {"6", "Area 6", 600}, {"7", "Area 7", 550}, {"8", "Area 8", 500}, {"9", "Area 9", 450},
                       {"2", "Area 2", 400}, {"10", "Area 10", 300}});
        // Past the tenth: the area tied with the tenth, then the next; the area whose
        // returns cancel its sale never ranks.
        const auto all = dashboard::TopAreas(db(), test::kDashboardToday, 20);
        QCOMPARE(all.size(), 12);
        QCOMPARE(all[10].key, QString("11"));
        QCOMPARE(all[11].name, QString("Far Away District Market"));
        QCOMPARE(all[11].value, 250.0);
    }

    void topItems() {
        compareRanked(dashboard::TopItems(db(), test::kDashboardToday),
                      {{"C01", test::DashboardLongName(), 850}, {"C04", "Item C04", 800}, {"C05", "Item C05", 700},
                       {"C06", "Item C06", 650}, {"C07", "Item C07", 600}, {"C02", "Item C02", 550},
                       {"C08", "Item C08", 550}, {"C09", "Item C09", 500}, {"C10", "Item C10", 450},
                       {"C03", "Line C03", 400}});
        const auto all = dashboard::TopItems(db(), test::kDashboardToday, 20);
        QCOMPARE(all.size(), 12); // C13's return cancels its sale
        QCOMPARE(all[10].key, QString("C11"));
        QCOMPARE(all[11].key, QString("C12"));
        // Another month ranks its own documents only.
        compareRanked(dashboard::TopItems(db(), QDate(2026, 3, 31)), {{"C04", "Item C04", 380}});
    }

    void nearExpiry_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("value");
        // The packs a batch can still hold (never more than the item's stock) at the item's
        // trade price of 1: B1 5 of its 10, B2 1 of 4, B6 0.5 of 2.
        QTest::newRow("today and day 90 in, day 91 and expired out") << test::kDashboardToday << 3 << 6.5;
        // A day later B1 has expired and B3 (3 of 7) is at day 90; a day earlier B4 (8)
        // has not expired.
        QTest::newRow("a day later") << test::kDashboardToday.addDays(1) << 3 << 4.5;
        QTest::newRow("a day earlier") << test::kDashboardToday.addDays(-1) << 3 << 13.5; // B1 and B4 in, B2 at day 91
    }
    void nearExpiry() {
        QFETCH(QDate, today);
        QFETCH(int, count);
        QFETCH(double, value);
        const dashboard::TileFigure f = dashboard::NearExpiryBatches(db(), today);
        QCOMPARE(f.count, count);
        QCOMPARE(f.value, value);
    }

    void overdue_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("value");
        QTest::newRow("payment on day 30 is recent, on day 31 not") << test::kDashboardToday << 3 << 1030.25;
        // A day later customer 1's payment is 31 days old as well.
        QTest::newRow("a day later") << test::kDashboardToday.addDays(1) << 4 << 1830.25;
        // A day earlier customer 2's payment is 30 days old: recent.
        QTest::newRow("a day earlier") << test::kDashboardToday.addDays(-1) << 2 << 430.25;
    }
    void overdue() {
        QFETCH(QDate, today);
        QFETCH(int, count);
        QFETCH(double, value);
        const dashboard::TileFigure f = dashboard::OverdueBalances(db(), today);
        QCOMPARE(f.count, count);
        QCOMPARE(f.value, value);
    }

    void wholeDashboard() {
        QList<int> steps;
        const dashboard::DashboardFigures f =
            dashboard::ComputeDashboard(db(), test::kDashboardToday, [&](int done, int of) {
                QCOMPARE(of, dashboard::kFigureSteps);
                steps << done;
            });
        QCOMPARE(steps, QList<int>({0, 1, 2, 3, 4, 5}));
        QCOMPARE(f.today, test::kDashboardToday);
        QCOMPARE(f.months.size(), 13);
        QCOMPARE(f.months.last().sale, 6650.0);
        QCOMPARE(f.topAreas.size(), 10);
        QCOMPARE(f.topItems.first().key, QString("C01"));
        QCOMPARE(f.nearExpiry.count, 3);
        QCOMPARE(f.overdue.value, 1030.25);
    }
};

QUILLA_DB_TEST_MAIN(TestDashboardFigures)
#include "test_dashboard_figures.moc"
