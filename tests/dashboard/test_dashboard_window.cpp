// The dashboard on the screen, on paper and from the command line: the window opened
// offscreen shows every figure of the fixture, the main menu opens it, its PDF and the
// report command's PDF carry the headings and figures, the month-wise summary gets the
// chart, and the charts' labels fit and are formatted.

#include "app/frm_md.h"
#include "app_fixture.h"
#include "platform/charts/business_charts.h"
#include "dashboard/frm_dashboard.h"
#include "dashboard_fixture.h"
#include "distribution/month_wise.h"
#include "platform/formatting.h"
#include "platform/grid/flex_grid.h"
#include "platform/messages.h"
#include "reports/near_expiry_tab.h"
#include "platform/report/page_report.h"
#include "support/fake_host.h"
#include "support/report_command.h"
#include "support/xlsx_reader.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace quilla;

namespace {

// Runs pdftotext with -layout, writing to stdout ("-"), and waits up to a minute. It returns
// whatever stdout held, so a failed or slow run gives empty or partial text and the contains
// checks fail. Callers skip first when pdftotext cannot be found.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Takes only the first axis of the given orientation. It returns null when the chart has none or
// that axis is of another type.
template <typename Axis> Axis* axisOf(QChart* chart, Qt::Orientation o) {
    const auto axes = chart->axes(o);
    return axes.isEmpty() ? nullptr : qobject_cast<Axis*>(axes.first());
}

} // namespace

// One TestDatabase loaded with the dashboard fixture and one FakeHost serve every test.
// reportCommand closes the database while its command runs and reopens it at the end, so later
// tests still find it open.
class TestDashboardWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> t;
    // Its session holds a second connection to the test database. cleanupTestCase resets it before
    // the database itself.
    std::unique_ptr<test::FakeHost> host;

    // Fixes the window's clock at the fixture's 15 June 2026, so its figures match the hand-worked
    // ones whatever the real date. The window is returned unshown: each test then either shows it,
    // which computes the figures, or calls refresh().
    std::unique_ptr<dashboard::frmDashboard> openWindow() {
        auto win = std::make_unique<dashboard::frmDashboard>(*host);
        win->setClock([] { return test::kDashboardToday; });
        win->resize(1400, 900);
        return win;
    }

private Q_SLOTS:
    void initTestCase() {
        t = std::make_unique<test::TestDatabase>();
        test::LoadDashboardFixture(t->db());
        host = std::make_unique<test::FakeHost>();
        // MustExist opens the database the fixture was just written into, at its target, rather
        // than creating a new one.
        host->session_.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        host->session_.BusinessName = "Al-Shifa Medicine Distributors";
        // A dot as the address line lets savesAPdf check that a blank address row prints as
        // nothing.
        host->session_.AddressLine1 = ".";
    }
    void cleanupTestCase() {
        host.reset();
        t.reset();
    }

    // The tile and the near-expiry window's 90 days count and value the same batches: the
    // packs still in stock (C01's batch of 10 holds the 5 left) at the item's trade price,
    // not the register's packs at the batch's price (which made the tile 305.00).
    void nearExpiryTileAndWindowAgree() {
        auto win = openWindow();
        win->show();
        reports::NearExpiryTab tab(*host);
        tab.setClock([] { return test::kDashboardToday; });
        // The third option of the near-expiry tab is the 90-day span that the tile's caption
        // names.
        tab.Option3->click();
        tab.showList();
        QCOMPARE(tab.Label7->text(), QString("Batches : 3"));
        QCOMPARE(tab.Label8->text(), QString("Value at T.P. : 6.50"));
        QCOMPARE(win->LblExpiryCount->text(), QString("Batches: 3"));
        QCOMPARE(win->LblExpiryValue->text(), QString("Value: 6.50"));
        double listed = 0;
        // The list's Value column is summed: B1 5 x 1 + B2 1 x 1 + B6 0.5 x 1 = 6.5, the same as
        // the tile.
        const platform::GridModel* rows = tab.Grid3->gridModel();
        for (int r = 0; r < rows->rowCount(); ++r)
            listed += rows->cell(r, int(rows->headers().indexOf("Value"))).toDouble();
        QCOMPARE(rows->rowCount(), 3);
        QCOMPARE(listed, 6.5);
    }

    void windowShowsEveryFigure() {
        auto win = openWindow();
        win->show(); // showing it computes the figures
        QCOMPARE(win->LblExpiryCount->text(), QString("Batches: 3"));
        QCOMPARE(win->LblExpiryValue->text(), QString("Value: 6.50"));
        QCOMPARE(win->LblOverdueCount->text(), QString("Customers: 3"));
        QCOMPARE(win->LblOverdueValue->text(), QString("Value: 1,030.25"));
        // Every QLabel's text is gathered, so the captions are found whichever label holds them.
        const QStringList captions = [&] {
            QStringList out;
            for (auto* l : win->findChildren<QLabel*>())
                out << l->text();
            return out;
        }();
        QVERIFY(captions.contains(dashboard::OverdueCaption()));
        QVERIFY(captions.contains(dashboard::NearExpiryCaption()));
        QVERIFY(captions.contains("Net sale value of June 2026, returns taken off"));
        QVERIFY(dashboard::OverdueCaption().contains("30 days"));
        QVERIFY(dashboard::NearExpiryCaption().contains("90 days"));

        // The month chart: thirteen months of net sale as bars and net profit as a line.
        QChart* month = win->MonthView->chart();
        // The month chart's bars are expected at index 0 and its line at 1. A different order
        // makes a cast null, and the QVERIFY below catches it.
        auto* bars = qobject_cast<QBarSeries*>(month->series().at(0));
        auto* line = qobject_cast<QLineSeries*>(month->series().at(1));
        QVERIFY(bars && line);
        QBarSet* sale = bars->barSets().at(0);
        QCOMPARE(sale->count(), 13);
        const QStringList months = axisOf<QBarCategoryAxis>(month, Qt::Horizontal)->categories();
        QCOMPARE(months.first(), QString("Jun 25"));
        QCOMPARE(months.last(), QString("Jun 26"));
        // The keys are indexes from June 2025 = 0: January 2026 is 7, March 9, May 11 and June
        // 2026 12. Every other month must show 0.
        const QMap<int, std::pair<double, double>> shown{{0, {200, 20}}, {7, {-50, -5}}, {9, {380, 38}},
                                                         {11, {5000, 500}}, {12, {6650, 545}}};
        for (int i = 0; i < 13; ++i) {
            const auto [s, p] = shown.value(i, {0, 0});
            QVERIFY2(qAbs(sale->at(i) - s) < 0.005 && qAbs(line->at(i).y() - p) < 0.005, qPrintable(months[i]));
        }
        // Its value axis is labelled by the formatting module, negative months included.
        QCOMPARE(axisOf<QCategoryAxis>(month, Qt::Vertical)->categoriesLabels(),
                 QStringList({"-2,000", "0", "2,000", "4,000", "6,000", "8,000"}));

        // The top tens: largest on top (the axis lists bottom up), every bar labelled with
        // its rank, name and value.
        const auto labels = [](QChartView* v) {
            // The vertical category axis lists its labels bottom up, so reversing them puts rank 1
            // at index 0.
            QStringList l = axisOf<QBarCategoryAxis>(v->chart(), Qt::Vertical)->categories();
            std::reverse(l.begin(), l.end());
            return l;
        };
        QCOMPARE(labels(win->AreaView),
                 QStringList({"1. Area 1  1,000.00", "2. Area 4  850.00", "3. Area 3  800.00", "4. Area 5  650.00",
                              "5. Area 6  600.00", "6. Area 7  550.00", "7. Area 8  500.00", "8. Area 9  450.00",
                              "9. Area 2  400.00", "10. Area 10  300.00"}));
        const QStringList items = labels(win->ItemView);
        QCOMPARE(items.size(), 10);
        // C01's 60-character name is cut with an ellipsis (U+2026), but the rank and the whole
        // amount stay.
        QVERIFY2(items[0].startsWith("1. Amoxicillin") && items[0].contains(QChar(0x2026)) &&
                     items[0].endsWith("  850.00"),
                 qPrintable(items[0]));
        // Ranks 6 to 10, including the 550 tie, where C02 comes before C08 by code.
        QCOMPARE(items.mid(5, 5), QStringList({"6. Item C02  550.00", "7. Item C08  550.00", "8. Item C09  500.00",
                                               "9. Item C10  450.00", "10. Line C03  400.00"}));
        auto* areaBars = qobject_cast<QHorizontalBarSeries*>(win->AreaView->chart()->series().at(0));
        // The bar set runs in axis order: index 9 is the top bar (rank 1, 1000) and index 0 the
        // bottom (rank 10, 300).
        QCOMPARE(areaBars->barSets().at(0)->at(9), 1000.0);
        QCOMPARE(areaBars->barSets().at(0)->at(0), 300.0);
    }

    void mainMenuOpensIt() {
        // A separate workstation session on the same database drives the main window. loggedIn()
        // runs before the menu action is looked up, and the check requires that action to be
        // enabled.
        test::Workstation w(*t);
        w.session.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        app::frmMD md(w.session);
        md.loggedIn();
        QAction* item = md.action("mnuDashboard");
        QVERIFY(item && item->isEnabled());
        QCOMPARE(item->text(), QString("Sales Dashboard"));
        item->trigger();
        // The opened window is found by its object name among the main window's children.
        QVERIFY(qobject_cast<dashboard::frmDashboard*>(md.child("frmDashboard")));
    }

    void savesAPdf() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        auto win = openWindow();
        // refresh() computes the figures without showing the window, and the PDF is drawn from
        // them.
        QVERIFY(win->refresh());
        QTemporaryDir dir;
        const QString path = dir.filePath("dashboard.pdf");
        QVERIFY(win->saveAsPdf(path));
        const QString text = pdfText(path);
        for (const char* want : {"Al-Shifa Medicine Distributors", "SALES DASHBOARD", "Date : 15-Jun-2026",
                                 "Near-Expiry Batches", "Batches: 3", "Value: 6.50", "Overdue Customer Balances",
                                 "Customers: 3", "Value: 1,030.25", "Sale and Net Pro" /* "fi" is one glyph */, "Top 10 Areas",
                                 "Area 1", "1,000.00", "Top 10 Items", "Page 2 of 2"})
            QVERIFY2(text.contains(want), want);
        QVERIFY(!text.contains(" . ")); // a blank address row prints as nothing
        // A folder that cannot be written: told, and no file left.
        QList<platform::Messages::Shown> told;
        // While the recorder is set, each message is recorded instead of shown. Clearing it
        // afterwards keeps later tests' messages out of this list.
        platform::Messages::setRecorder([&](const platform::Messages::Shown& m) {
            told << m;
            return true;
        });
        // The "missing" subfolder is never created, so the save must fail.
        QVERIFY(!win->saveAsPdf(dir.filePath("missing/dashboard.pdf")));
        platform::Messages::setRecorder({});
        QVERIFY(!QFile::exists(dir.filePath("missing/dashboard.pdf")));
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0].title, QString("Sales Dashboard"));
        QVERIFY2(told[0].text.contains("missing/dashboard.pdf"), qPrintable(told[0].text));
    }

    void reportCommand() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        // The command run reads only the database, so the business name its PDF shows is put into
        // Info first.
        test::exec(t->db(), "INSERT INTO Info (Nbr, Des, Valu) VALUES (1, 'Name', 'Al-Shifa Medicine Distributors')");
        // The database is closed while the command runs and reopened at the end of this test.
        t->close();
        QTemporaryDir dir;
        const QString pdf = dir.filePath("dash.pdf");
        test::CommandRun r = test::RunReport(*t, {"dashboard", "--pdf", pdf}, dir.path());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString text = pdfText(pdf);
        for (const char* want : {"Al-Shifa Medicine Distributors", "SALES DASHBOARD", "Near-Expiry Batches",
                                 "Overdue Customer Balances", "Top 10 Areas", "Top 10 Items"})
            QVERIFY2(text.contains(want), want);
        // The figures as rows: thirteen months, this month's top tens (the fixture's month
        // is not this one), the two tiles, under a heading row.
        const QString xlsx = dir.filePath("dash.xlsx");
        // The same command with --xlsx writes the figures as rows instead of pages.
        r = test::RunReport(*t, {"dashboard", "--xlsx", xlsx}, dir.path());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const auto sheet = test::ReadXlsxTable(xlsx);
        QStringList heading;
        for (const test::XlsxCell& c : sheet.rows.first())
            heading << c.text;
        QCOMPARE(heading, QStringList({"Figure", "Name", "Count", "Value", "Net Profit"}));
        // 1 heading row + 13 months + 2 tiles. No top-ten rows are expected, since the command's
        // own month has no documents in the fixture.
        QCOMPARE(sheet.rows.size(), 1 + 13 + 2);
        // The last row is the overdue tile. Column 3 is Value, which must be stored as a number,
        // not text.
        const QList<test::XlsxCell> tile = sheet.rows.last();
        QCOMPARE(tile[0].text, QString("Overdue customer balances"));
        QVERIFY(tile[3].number); // amounts stored as numbers
        t->reopen();
    }

    void monthWiseSummaryGetsTheChart() {
        // The month-wise report layout gets its Chart1 picture from SetMonthWiseChart.
        platform::report::PageReport report("rptMonthRep");
        distribution::SetMonthWiseChart(report, t->db(), test::kDashboardToday);
        const QImage picture = report.layout().item("Chart1")->picture;
        QVERIFY(!picture.isNull());
        // Drawn at three times the size it has on paper at screen resolution.
        QCOMPARE(picture.width(), qRound(10900 / 15.0 * 3));
        // Not blank: the bars are drawn.
        bool coloured = false;
        // Every third pixel each way is sampled, stopping at the first where blue beats red by
        // more than 60.
        for (int x = 0; x < picture.width() && !coloured; x += 3)
            for (int y = 0; y < picture.height() && !coloured; y += 3)
                coloured = qBlue(picture.pixel(x, y)) > qRed(picture.pixel(x, y)) + 60;
        QVERIFY(coloured);
        // A fresh session writes the month-wise rows under "TILL-1", and the report is bound with
        // that same key. Page 0 must then hold exactly one Chart1 element carrying an image.
        platform::Session s;
        s.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        distribution::WriteMonthWiseSummary(s.db(), "TILL-1", distribution::MonthWiseRows(s.db()));
        const auto r = platform::report::BindPageReport(report, s, distribution::MonthWiseReportStatement(),
                                                        {"TILL-1"}, false);
        QCOMPARE(r.elementsOf(0, "Chart1").size(), 1);
        QVERIFY(!r.elementsOf(0, "Chart1")[0]->image.isNull());
    }

    void axisTicks_data() {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QStringList>("labels");
        // With five ticks asked for, 734,567 gets a step of 200,000 and ends at 800,000, the first
        // tick above it. Seven digits take a step of 2,000,000 and need only four ticks; a loss
        // starts below zero at -2,000.
        QTest::newRow("six digits") << 0.0 << 734567.0 << QStringList{"0", "200,000", "400,000", "600,000", "800,000"};
        QTest::newRow("seven digits") << 0.0 << 4250000.0
                                      << QStringList{"0", "2,000,000", "4,000,000", "6,000,000"};
        QTest::newRow("a loss") << -1200.0 << 3000.0 << QStringList{"-2,000", "0", "2,000", "4,000"};
        // With no range at all, the ticks span 0 to 1 in steps of 0.25. That fractional step is
        // why these labels carry two decimals.
        QTest::newRow("nothing sold") << 0.0 << 0.0 << QStringList{"0.00", "0.25", "0.50", "0.75", "1.00"};
    }
    void axisTicks() {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QStringList, labels);
        const QList<double> ticks = platform::charts::AxisTicks(low, high, 5);
        QStringList got;
        for (double v : ticks)
            got << platform::charts::TickLabel(v, ticks[1] - ticks[0]);
        QCOMPARE(got, labels);
    }

    // On a 1366- and a 1024-pixel screen the top-ten labels show: rank, name (shortened
    // when it must be) and the whole amount, inside the chart beside its bars, never a
    // lone "…".
    void topTenLabelsShowOnTheScreen_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("1366 x 768") << 1366;
        QTest::newRow("1024 x 768") << 1024;
    }
    void topTenLabelsShowOnTheScreen() {
        QFETCH(int, width);
        auto win = openWindow();
        win->resize(width - 20, 700); // the main window's frame and its area's
        win->show();
        // Two rounds of events let the pending resize and layout work run before any geometry is
        // read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        for (QChartView* view : {win->AreaView, win->ItemView}) {
            const QList<dashboard::RankedFigure>& ranked =
                view == win->AreaView ? win->figures().topAreas : win->figures().topItems;
            QChart* chart = view->chart();
            auto* names = axisOf<QBarCategoryAxis>(chart, Qt::Vertical);
            QVERIFY(names);
            QVERIFY(!names->truncateLabels()); // the axis would put "…" for a label it finds long
            const QStringList labels = names->categories();
            QCOMPARE(labels.size(), ranked.size());
            const QFontMetricsF m(names->labelsFont());
            qreal widest = 0;
            for (int i = 0; i < labels.size(); ++i) {
                // Labels run bottom up, so label i belongs to ranked[size - 1 - i] and to rank
                // size - i. With ten entries, i = 0 is rank 10, ranked[9].
                const dashboard::RankedFigure& f = ranked[ranked.size() - 1 - i]; // the largest on top
                const QString& label = labels[i];
                const QString head = QString("%1. ").arg(ranked.size() - i);
                const QString tail = "  " + platform::FormatValue(f.value, "#,##0.00");
                QVERIFY2(label.startsWith(head) && label.endsWith(tail), qPrintable(label));
                // The name whole, or its first ten letters at least and "…".
                QString name = label.mid(head.size(), label.size() - head.size() - tail.size());
                const bool cut = name.endsWith(QChar(0x2026));
                name.remove(QChar(0x2026));
                // A cut name must keep at least ten characters and be a prefix of the simplified
                // name. An uncut one must equal it exactly.
                QVERIFY2(cut ? name.size() >= 10 && f.name.simplified().startsWith(name) : name == f.name.simplified(),
                         qPrintable(label));
                // Widths are measured in the axis's own label font and compared with the plot's
                // left edge below.
                widest = std::max(widest, m.horizontalAdvance(label));
            }
            QVERIFY(labels.join("").contains(view == win->AreaView ? "Area" : "Item"));
            // The labels stand left of the plot, inside the chart.
            QVERIFY2(widest <= chart->plotArea().left(),
                     qPrintable(QString("%1 > %2").arg(widest).arg(chart->plotArea().left())));
        }
    }

    void longNamesAreShortenedToTheirRoom() {
        QFont f;
        f.setPointSizeF(8);
        const QFontMetricsF m(f);
        // At each width the 60-character name must be shortened to fit, while the "10. " head and
        // the whole amount 1,234,567.50 stay.
        for (int width : {160, 240, 300}) {
            const QString label = platform::charts::BarLabel(10, test::DashboardLongName(), 1234567.5, f, width);
            QVERIFY2(m.horizontalAdvance(label) <= width, qPrintable(label));
            QVERIFY2(label.startsWith("10. ") && label.endsWith("  1,234,567.50"), qPrintable(label));
            QVERIFY(label.contains(QChar(0x2026)));
        }
        // A short name that fits at 300 is kept whole, with no ellipsis.
        QCOMPARE(platform::charts::BarLabel(2, "Panadol", 99.5, f, 300), QString("2. Panadol  99.50"));
    }
};

// A QApplication is built because the tests create widgets and charts. runDatabaseTest then runs
// the test object with the command-line arguments.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestDashboardWindow test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}

#include "test_dashboard_window.moc"
