// The month-wise summary against sums taken straight from the documents, kept apart per
// workstation; its report; and the headless report command.

#include "data/demo/demo_data.h"
#include "data/lookups.h"
#include "distribution/month_wise.h"
#include "platform/formatting.h"
#include "platform/report/page_report.h"
#include "support/report_command.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <array>

using namespace quilla;

// Checks the month-wise summary on demo data of 400 invoices with today set to 15 June 2026.
// MonthWiseRows is compared month by month with sums taken straight from the sale and return
// documents. WriteMonthWiseSummary is shown to keep the rows in General apart by CompN. The bound
// month-wise report is then checked for its texts, every cell, the totals and the column layout.
// Last, the headless report command is run for PDF, for XLSX and for bad arguments. Every slot
// shares the one TestDatabase, which is created in initTestCase and dropped in cleanupTestCase.
class TestMonthWise : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> t;
    data::Database& db() { return t->db(); }

    // One sum over the documents of a month, bounded by its first and the next month's first day.
    double direct(const QString& sql, int month, int year) {
        const QDate first(year, month, 1);
        // The range is half-open, so month 2 of 2026 becomes 2026-02-01 <= Dat < 2026-03-01. That
        // takes in the whole last day without needing to know how long the month is.
        return db().value(sql, {first, first.addMonths(1)}).toDouble();
    }

    // The six amounts of a month straight from the documents: gross sale, gross profit,
    // returns, return profit, net sale, net profit.
    std::array<double, 6> amounts(int month, int year) {
        // %1 is filled with the line column to sum, so one query serves both Net and Profit.
        const QString sales = "SELECT SUM(l.%1) FROM InvM m JOIN Invoice l ON l.InvNo = m.InvNo "
                              "WHERE m.Dat >= ? AND m.Dat < ?";
        const QString returns = "SELECT SUM(l.%1) FROM InvR m JOIN InvoiceR l ON l.InvNo = m.InvNo "
                                "WHERE m.Dat >= ? AND m.Dat < ?";
        const double sale = direct(sales.arg("Net"), month, year), profit = direct(sales.arg("Profit"), month, year);
        const double ret = direct(returns.arg("Net"), month, year), retProfit = direct(returns.arg("Profit"), month, year);
        // The last two amounts are differences, not read from the database. For example, a sale of
        // 1000 with returns of 150 gives a net sale of 850.
        return {sale, profit, ret, retProfit, sale - ret, profit - retProfit};
    }

private Q_SLOTS:
    void initTestCase() {
        // Every slot reads this one generated database. Because the dates depend on o.today, the
        // row count and the first month below stay fixed.
        t = std::make_unique<test::TestDatabase>();
        data::DemoOptions o;
        o.invoices = 400;
        o.today = QDate(2026, 6, 15);
        data::GenerateDemoData(db(), o);
    }
    void cleanupTestCase() { t.reset(); }

    void agreesWithTheDocuments() {
        const QList<distribution::MonthRow> rows = distribution::MonthWiseRows(db());
        QCOMPARE(rows.size(), 14); // 16 May 2025 .. 15 Jun 2026
        QCOMPARE(rows.first().month, 5);
        QCOMPARE(rows.first().year, 2025);
        int withReturns = 0;
        for (const distribution::MonthRow& r : rows) {
            const std::array<double, 6> want = amounts(r.month, r.year);
            const double got[6] = {r.net, r.profit, r.returns, r.returnProfit, r.netSale(), r.netProfit()};
            // The four summed amounts may differ by up to 0.006. The two derived ones may differ
            // by up to 0.011, because each is a difference of two rounded sums and their rounding
            // errors can add up.
            for (int i = 0; i < 6; ++i)
                QVERIFY2(qAbs(got[i] - want[i]) < (i < 4 ? 0.006 : 0.011),
                         qPrintable(QString("%1/%2 amount %3: %4, want %5").arg(r.month).arg(r.year).arg(i + 1)
                                        .arg(got[i], 0, 'f', 2).arg(want[i], 0, 'f', 2)));
            // Counts the months whose documents hold any return at all.
            withReturns += want[2] != 0;
        }
        // Returns in most months, so that their two columns are not zero everywhere.
        QVERIFY(withReturns >= 10);
    }

    void workstationsKeepTheirOwnRows() {
        const auto rows = distribution::MonthWiseRows(db());
        distribution::WriteMonthWiseSummary(db(), "TILL-1", rows);
        distribution::WriteMonthWiseSummary(db(), "TILL-2", rows.mid(0, 3));
        // Writing TILL-1 a second time must replace its rows rather than add to them. It must also
        // leave TILL-2's three rows alone, as the counts below show.
        distribution::WriteMonthWiseSummary(db(), "TILL-1", rows); // again: replaces its own rows
        QCOMPARE(data::CountRows(db(), "General", "CompN = ?", {"TILL-1"}), int(rows.size()));
        QCOMPARE(data::CountRows(db(), "General", "CompN = ?", {"TILL-2"}), 3);
        // SNO 1 is the first month row, May 2025, so its Detail is the month's name.
        QCOMPARE(data::ScalarLookup(db(), "General", "Detail", "CompN = ? AND SNO = 1", {"TILL-1"}).toString(),
                 QString("May"));
    }

    void theReport() {
        platform::Session s;
        // The session gets its own connection to the fixture's database file, and MustExist keeps
        // it from creating a new one. The report reads through this connection.
        s.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        s.BusinessName = "Al-Noor Medicine";
        // The summary is written under TILL-1, and the report statement is bound to that same
        // CompN.
        distribution::WriteMonthWiseSummary(s.db(), "TILL-1", distribution::MonthWiseRows(s.db()));
        platform::report::PageReport report("rptMonthRep");
        const auto r = platform::report::BindPageReport(report, s, distribution::MonthWiseReportStatement(),
                                                        {"TILL-1"}, true);
        QCOMPARE(r.pages.size(), 1);
        const QStringList texts = r.texts(0);
        QVERIFY(texts.contains("Al-Noor Medicine"));
        QVERIFY(texts.contains("M O N T H   W I S E   S A L E  S U M M A R Y"));
        QVERIFY(texts.contains("Total:"));
        // Text2 prints once per row, so there must be one month name for each of the 14 months.
        QCOMPARE(r.elementsOf(0, "Text2").size(), 14);
        const double total = data::SumColumn(s.db(), "SELECT A1 FROM General WHERE CompN = ?", {"TILL-1"});
        // The report's total must equal the column sum in General, written with two decimals.
        QCOMPARE(r.elementsOf(0, "SumA1")[0]->text, QString::number(total, 'f', 2));
        QCOMPARE(r.elementsOf(0, "Text5")[0]->color, QColor("#0000c0")); // profits in blue

        // Every column of every month, and the six totals, against the documents.
        const char* amountItems[] = {"Text4", "Text5", "Text6", "Text7", "Text8", "Text9"};
        const char* sumItems[] = {"SumA1", "SumB1", "SumC1", "SumD1", "SumE1", "SumF1"};
        double totals[6] = {};
        // Walks from May 2025, one month per report row, in the same order as the rows.
        QDate month(2025, 5, 1);
        for (int row = 0; row < 14; ++row, month = month.addMonths(1)) {
            const auto cell = [&](const char* item) { return r.elementsOf(0, item).at(row)->text; };
            QCOMPARE(cell("Text1"), QString::number(row + 1));
            QCOMPARE(cell("Text2"), QLocale::c().monthName(month.month()));
            QCOMPARE(cell("Text3"), QString::number(month.year()));
            const std::array<double, 6> want = amounts(month.month(), month.year());
            for (int i = 0; i < 6; ++i) {
                // Each cell must read exactly as the document amount formatted with the "0.00"
                // mask.
                QVERIFY2(cell(amountItems[i]) == platform::FormatValue(want[i], "0.00"),
                         qPrintable(QString("%1 %2: %3, want %4").arg(cell("Text2"), amountItems[i], cell(amountItems[i]))
                                        .arg(want[i], 0, 'f', 2)));
                // The totals are built from the documents rather than from the report, so the Sum
                // items are checked against an independent figure.
                totals[i] += want[i];
            }
        }
        for (int i = 0; i < 6; ++i)
            QCOMPARE(r.elementsOf(0, sumItems[i]).at(0)->text, platform::FormatValue(totals[i], "0.00"));

        // The amount columns, their captions and their totals stand where the report puts
        // them (twips from the report's left edge), each right-aligned, each wide enough
        // for the widest total a business gives at the column's own size.
        const char* captions[] = {"Label6", "Label7", "Label8", "Label9", "Label10", "Label11"};
        // These are the left edges of the amount columns, in twips. The element rectangles sit 200
        // further right, so Text4 is expected to start at 3050.
        const int lefts[] = {2850, 4300, 5750, 7200, 8650, 10100};
        for (int i = 0; i < 6; ++i)
            for (const char* it : {captions[i], amountItems[i], sumItems[i]}) {
                const auto* e = r.elementsOf(0, it).at(0);
                QVERIFY2(e->rect.left() - 200 == lefts[i], it);
                // Each element must end before the next column begins, so no two columns overlap.
                // The last column has no neighbour, so it is exempt.
                QVERIFY2(i == 5 || e->rect.right() < 200 + lefts[i + 1], it);
                QCOMPARE(e->align, Qt::Alignment(Qt::AlignRight));
                const platform::report::Item* item = report.layout().item(it);
                // This applies only to items that print a figure. Fitting the widest figure into
                // the item's width must not shrink its font.
                if (platform::report::PrintsFigure(*item))
                    QVERIFY2(platform::report::FitFigure(platform::report::WidestFigure(*item), item->font, item->width).font.size ==
                                 item->font.size,
                             it);
            }
    }

    void headlessCommand() {
        // The fixture's connection is closed while the command runs and reopened at the end of the
        // slot.
        t->close();
        QTemporaryDir dir;
        auto run = [&](const QStringList& args) {
            const test::CommandRun r = test::RunReport(*t, args, dir.path());
            return std::pair{r.code, r.err};
        };
        const QString pdf = dir.filePath("month.pdf");
        // The pair is unpacked once here and then reassigned with std::tie for each later run.
        auto [code, err] = run({"month-wise", "--pdf", pdf});
        QVERIFY2(code == 0, qPrintable(err));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A PDF file starts with the %PDF signature.
        QVERIFY(f.readAll().startsWith("%PDF"));

        const QString xlsx = dir.filePath("month.xlsx");
        std::tie(code, err) = run({"month-wise", "--xlsx", xlsx});
        QVERIFY2(code == 0, qPrintable(err));
        // The sheet holds 15 rows, one more than the 14 month rows.
        QCOMPARE(test::ReadXlsxTable(xlsx).rows.size(), 15);

        // These cases are an unknown report, no output given, both outputs given, and --set
        // combined with --pdf. Each must exit with code 2 and end with the help hint.
        for (const QStringList& bad : {QStringList{"no-such"}, QStringList{"month-wise"},
                                       QStringList{"month-wise", "--pdf", pdf, "--xlsx", xlsx},
                                       QStringList{"month-wise", "--set", "x=1", "--pdf", pdf}}) {
            std::tie(code, err) = run(bad);
            QCOMPARE(code, 2);
            QVERIFY2(err.endsWith("Try 'quilla-closing report --help'.\n"), qPrintable(err));
        }
        t->reopen();
    }
};

QUILLA_DB_PAGES_TEST_MAIN(TestMonthWise)
#include "test_month_wise.moc"
