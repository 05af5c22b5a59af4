// The flex grid (FillGrid, chunked loading) and its export to a workbook (FlexExcel,
// FlexGet, ParseLine), read back from the file.

#include "data/lookups.h"
#include "platform/grid/flex_grid.h"
#include "platform/spreadsheet/flex_excel.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QApplication>
#include <QProgressBar>
#include <QTemporaryDir>

using namespace quilla;
using quilla::test::exec;

class TestGridExport : public test::DatabaseTestCase {
    Q_OBJECT

    void items(int n) {
        db().transaction([&] {
            for (int i = 1; i <= n; ++i)
                exec(db(), "INSERT INTO Stock (SNO, Code, Name, Qty, TP) VALUES (?, ?, ?, ?, ?)",
                     {i, QString("%1").arg(i, 5, 10, QChar('0')), QString("Item %1").arg(i),
                      i % 7 == 0 ? QVariant(QMetaType(QMetaType::Double)) : QVariant(i * 1.5), 12.25});
        });
    }

private Q_SLOTS:
    void fillGrid() {
        items(2500);
        platform::FlexGrid grid;
        platform::FillGrid(db(), "SELECT Code, Name, Qty FROM Stock WHERE SNO > ? ORDER BY SNO", {0}, &grid);
        QCOMPARE(grid.Cols(), 4);
        QCOMPARE(grid.TextMatrix(0, 0), QString("S.NO"));
        QCOMPARE(grid.TextMatrix(0, 2).toLower(), QString("name"));
        QCOMPARE(grid.TextMatrix(1, 1), QString("00001"));
        QCOMPARE(grid.TextMatrix(7, 3), QString("0")); // a null shown as 0
        QCOMPARE(grid.TextMatrix(2, 3), QString("3"));
        QCOMPARE(grid.colWidth(0), 0);
        QCOMPARE(grid.colWidth(1), 600);
        QCOMPARE(grid.colWidth(2), 1500);
        // Rows arrive in chunks as the view needs them, whatever else runs meanwhile.
        QCOMPARE(grid.Rows(), platform::GridModel::kChunk + 1);
        QCOMPARE(data::CountRows(db(), "Stock", "1=1"), 2500);
        while (grid.gridModel()->canFetchMore({}))
            grid.gridModel()->fetchMore({});
        QCOMPARE(grid.Rows(), 2501);
        QCOMPARE(grid.TextMatrix(2500, 0), QString("2500"));

        platform::FillGrid(db(), "SELECT nothing FROM nowhere", {}, &grid);
        QCOMPARE(grid.Cols(), 0);
        QCOMPARE(grid.Rows(), 1);
    }

    void flexGetAndParseLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("field");
        QTest::newRow("first") << "a\tb\tc" << 1 << "a";
        QTest::newRow("last") << "a\tb\tc" << 3 << "c";
        QTest::newRow("past the end") << "a\tb" << 3 << "";
        QTest::newRow("no delimiter") << "whole" << 1 << "whole";
        QTest::newRow("empty field") << "a\t\tc" << 2 << "";
    }
    void flexGetAndParseLine() {
        QFETCH(QString, text);
        QFETCH(int, k);
        QTEST(platform::ParseLine(text, "\t", k), "field");
    }

    void exportReadsBack() {
        items(3);
        platform::FlexGrid grid;
        grid.setObjectName("GRD");
        platform::FillGrid(db(), "SELECT Code, Name, Qty, TP FROM Stock ORDER BY SNO", {}, &grid);
        grid.setColAlignment(2, 0);
        grid.setColAlignment(3, 7);
        QCOMPARE(platform::FlexGet(grid, 1), QString("1\t00001\tItem 1\t1.5\t12.25"));
        QTemporaryDir dir;
        QProgressBar bar;
        const QString path = platform::FlexExcel(grid, &bar, dir.path());
        QVERIFY(!path.isEmpty());
        QVERIFY(bar.isHidden());
        const test::XlsxContent x = test::ReadXlsx(path);
        QCOMPARE(x.rows.size(), 4); // the headers and the three lines
        QCOMPARE(x.rows[0][0].text, QString("S.NO"));
        QVERIFY(x.styleBold.value(x.rows[0][1].style));
        QCOMPARE(x.styleBorder.value(x.rows[0][1].style), QString("thin"));
        for (int r = 1; r <= 3; ++r) // every data row, the last included
            QCOMPARE(x.styleBorder.value(x.rows[r][1].style), QString("hair"));
        QCOMPARE(x.rows[1][1].text, QString("00001")); // a code stays text
        QVERIFY(!x.rows[1][1].number);
        QVERIFY(x.rows[1][4].number); // a price is a number
        QCOMPARE(x.rows[1][4].text.toDouble(), 12.25);
        QCOMPARE(x.styleAlign.value(x.rows[1][2].style), QString("left"));
        QCOMPARE(x.styleAlign.value(x.rows[1][3].style), QString("right"));
        QVERIFY(x.widths.value(2) >= QString("Item 1").size()); // fitted to the content
    }

    void exportEdges() {
        QTemporaryDir dir;
        // Exactly one line is exported, not refused.
        items(1);
        platform::FlexGrid one;
        platform::FillGrid(db(), "SELECT Code, Name FROM Stock", {}, &one);
        QCOMPARE(test::ReadXlsx(platform::FlexExcel(one, nullptr, dir.path())).rows.size(), 2);
        // No lines: the header row alone.
        platform::FlexGrid none;
        platform::FillGrid(db(), "SELECT Code, Name FROM Stock WHERE SNO < 0", {}, &none);
        QCOMPARE(test::ReadXlsx(platform::FlexExcel(none, nullptr, dir.path())).rows.size(), 1);
        // More than 26 columns: every one.
        platform::FlexGrid wide;
        QStringList headers, cells;
        for (int c = 0; c < 30; ++c) {
            headers << QString("H%1").arg(c);
            cells << QString("v%1").arg(c);
        }
        wide.gridModel()->setCells(headers, {cells, cells});
        const test::XlsxContent x = test::ReadXlsx(platform::FlexExcel(wide, nullptr, dir.path()));
        QCOMPARE(x.rows[0].size(), 30);
        QCOMPARE(x.rows[2][29].text, QString("v29"));
    }
};

int main(int argc, char** argv) {
    qputenv("QUILLA_NO_OPEN", "1");
    QApplication app(argc, argv);
    TestGridExport test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}
#include "test_grid_export.moc"
