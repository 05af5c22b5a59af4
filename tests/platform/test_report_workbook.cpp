// The spreadsheet form of a page report, read back from the file: the title and heading
// lines, the captions printed over the fields (two rows of them read as one), typed
// dates and rounded amounts, the footers' totals under their columns, the sheet's name
// and properties; a table longer than a sheet going on in further sheets; failed writes
// said in words.

#include "platform/report/report_workbook.h"
#include "platform/spreadsheet/xlsx_sheet.h"
#include "support/xlsx_reader.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace quilla;
using namespace quilla::platform::report;

namespace {

// The fields stand in the layout in another order than on paper; "North" stands over
// the two columns of its area, "Loose" over the loose units: "Qty" twice is told apart
// by them, "Bon" needs nothing more; the page number and the line are not for the sheet.
const char* kSale = R"({
  "name": "rptSheet", "title": "Test Sale Report", "width": 7500,
  "paper": { "width": 11906, "height": 16838, "margins": { "left": 600, "right": 600, "top": 600, "bottom": 600 } },
  "sections": [
    { "name": "Head", "kind": "reportHeader", "height": 1500, "items": [
      { "name": "Lbcomp", "text": "Medico Traders", "left": 0, "top": 0, "width": 7500, "height": 300 },
      { "name": "Lbadd1", "text": "12 Mall Road", "left": 0, "top": 300, "width": 7500, "height": 200 },
      { "name": "LbTitle", "text": "S A L E   R E P O R T", "left": 3000, "top": 550, "width": 3000, "height": 300 },
      { "name": "LbParty", "text": "Customer: Ali Stores", "left": 4100, "top": 910, "width": 3400, "height": 240 },
      { "name": "LbPeriod", "text": "From 01-11-2026 To 30-11-2026", "left": 0, "top": 900, "width": 4000, "height": 240 },
      { "name": "LbOpen", "text": "Opening Balance :", "left": 0, "top": 1200, "width": 2500, "height": 240 },
      { "name": "TxtOpen", "type": "field", "field": "Opening", "format": "#,##0.00", "left": 2600, "top": 1200, "width": 1400, "height": 240 } ]},
    { "name": "Captions", "kind": "pageHeader", "height": 600, "items": [
      { "name": "LbPage", "text": "Page %p of %P", "left": 0, "top": 0, "width": 7500, "height": 100 },
      { "name": "AreaA", "text": "North", "left": 3000, "top": 110, "width": 1600, "height": 240 },
      { "name": "LbDated", "text": "Dated", "left": 0, "top": 350, "width": 1000, "height": 240 },
      { "name": "LbName", "text": "Item Name", "left": 1100, "top": 350, "width": 1700, "height": 240 },
      { "name": "LbQty", "text": "Qty", "left": 3000, "top": 350, "width": 700, "height": 240 },
      { "name": "LbBon", "text": "Bon", "left": 3800, "top": 350, "width": 800, "height": 240 },
      { "name": "LbLoose", "text": "Loose", "left": 4700, "top": 110, "width": 1200, "height": 240 },
      { "name": "LbUnits", "text": "Qty", "left": 4700, "top": 350, "width": 1200, "height": 240 },
      { "name": "LbNet", "text": "Net Amount", "left": 6000, "top": 350, "width": 1500, "height": 240 } ]},
    { "name": "Rows", "kind": "detail", "height": 240, "items": [
      { "name": "TxtNet", "type": "field", "field": "Net", "format": "0.00", "left": 6000, "top": 0, "width": 1500, "height": 240, "align": "right" },
      { "name": "TxtDated", "type": "field", "field": "Dated", "format": "dd-MM-yy", "left": 0, "top": 0, "width": 1000, "height": 240 },
      { "name": "TxtName", "type": "field", "field": "Name", "left": 1100, "top": 0, "width": 1700, "height": 240 },
      { "name": "TxtQty", "type": "field", "field": "Qty", "format": "0.##", "left": 3000, "top": 0, "width": 700, "height": 240 },
      { "name": "TxtBon", "type": "field", "field": "Bon", "format": "0", "left": 3800, "top": 0, "width": 800, "height": 240 },
      { "name": "TxtUnits", "type": "field", "field": "Units", "format": "#,##0", "left": 4700, "top": 0, "width": 1200, "height": 240 } ]},
    { "name": "AreaFoot", "kind": "groupFooter", "group": "Area", "height": 240, "items": [
      { "name": "LbAreaTotal", "text": "Area Total", "left": 1100, "top": 0, "width": 1700, "height": 240 },
      { "name": "SumArea", "type": "field", "field": "Net", "aggregate": "sum", "scope": "group", "format": "0.00", "left": 6000, "top": 0, "width": 1500, "height": 240 } ]},
    { "name": "Foot", "kind": "reportFooter", "height": 700, "items": [
      { "name": "LbTotal", "text": "Amount Total :", "left": 3000, "top": 0, "width": 2900, "height": 240 },
      { "name": "SumNet", "type": "field", "field": "Net", "aggregate": "sum", "format": "#,##0.00", "left": 6000, "top": 0, "width": 1500, "height": 240 },
      { "name": "Rule", "type": "line", "left": 0, "top": 300, "width": 7500 },
      { "name": "LbProfit", "text": "Net Profit:", "left": 3000, "top": 400, "width": 2900, "height": 240 },
      { "name": "NetProfit", "text": "1,234.50", "left": 6000, "top": 400, "width": 1500, "height": 240 } ]},
    { "name": "PageFoot", "kind": "pageFooter", "height": 240, "items": [
      { "name": "LbPageNo", "text": "Page %p", "left": 0, "top": 0, "width": 2000, "height": 240 } ]}
  ]})";

// A date as its serial number in a sheet.
QString serial(const QDate& d) { return QString::number(QDate(1899, 12, 30).daysTo(d)); }

struct Cell {
    QString text;
    bool number;
    QString format;
};

} // namespace

class TestReportWorkbook : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reportForm() {
        const Layout layout = ParseLayout(kSale, "kSale");
        ReportTable t;
        t.columns = {"Dated", "Name", "Qty", "Bon", "Units", "Net", "Area", "Opening"};
        // Dates as SQLite gives them (texts) and as PostgreSQL does; sums with noise.
        t.rows << QVariantList{"2026-11-03", "Panadol", 2.5, 1, 1200, 100000.0, "North", 5000.5}
               << QVariantList{QDate(2026, 11, 4), "Brufen", 0.1 + 0.2, 0, 15000000, 77854.90000000001, "North", 5000.5}
               << QVariantList{"2026-11-05 10:30:00", "Flagyl", 128.0000000000005, 2, 3, 913762.2149999992, "South", 5000.5};
        QTemporaryDir dir;
        const QString path = dir.filePath("sale.xlsx");
        QString error;
        qint64 rows = 0;
        QVERIFY2(WriteReportWorkbook(layout, t, QDate(2026, 12, 1), path, &error, &rows), qPrintable(error));
        QCOMPARE(rows, 3);

        const test::XlsxContent x = test::ReadXlsx(path);
        // A number as a spreadsheet shows it (15 digits): the file holds the library's
        // 16-digit form of the double, 77854.89999999999 for the double nearest 77854.9.
        const auto cell = [&](int row, int col) {
            const test::XlsxCell c = x.rows.value(row - 1).value(col);
            return Cell{c.number && !c.text.isEmpty() ? QString::number(c.text.toDouble(), 'g', 15) : c.text, c.number,
                        x.styleNumFormat.value(c.style)};
        };
        const auto texts = [&](int row) {
            QStringList out;
            for (const test::XlsxCell& c : x.rows.value(row - 1))
                out << c.text;
            return out;
        };
        // The title, then the heading lines as printed, side by side on one line.
        QCOMPARE(texts(1), QStringList{"Test Sale Report"});
        QVERIFY(x.styleBold.value(x.rows[0][0].style));
        QCOMPARE(texts(2), QStringList{"Medico Traders"});
        QCOMPARE(texts(3), QStringList{"12 Mall Road"});
        QCOMPARE(texts(4), QStringList{"S A L E   R E P O R T"});
        QCOMPARE(texts(5), QStringList{"From 01-11-2026 To 30-11-2026   Customer: Ali Stores"});
        QCOMPARE(texts(6), QStringList{"Opening Balance :   5,000.50"});
        // The captions in the printed order, the area's over its pair; bold, frozen,
        // filtered down to the last row of the table.
        QCOMPARE(texts(7), (QStringList{"Dated", "Item Name", "North Qty", "Bon", "Loose Qty", "Net Amount"}));
        for (const test::XlsxCell& c : x.rows[6])
            QVERIFY(x.styleBold.value(c.style));
        QCOMPARE(x.frozenRows, 7);
        QCOMPARE(x.autoFilter, QString("A7:F11"));

        // Rows: dates as dates, amounts to the cent, quantities as printed.
        const QList<QList<Cell>> expected{
            {{serial({2026, 11, 3}), true, "dd-mmm-yyyy"}, {"Panadol", false, ""}, {"2.5", true, ""},
             {"1", true, "0"}, {"1200", true, "#,##0"}, {"100000", true, "#,##0.00"}},
            {{serial({2026, 11, 4}), true, "dd-mmm-yyyy"}, {"Brufen", false, ""}, {"0.3", true, ""},
             {"0", true, "0"}, {"15000000", true, "#,##0"}, {"77854.9", true, "#,##0.00"}},
            {{"", false, ""}, {"Area Total", false, ""}, {"", false, ""}, {"", false, ""}, {"", false, ""},
             {"177854.9", true, "#,##0.00"}},
            {{serial({2026, 11, 5}), true, "dd-mmm-yyyy"}, {"Flagyl", false, ""}, {"128", true, ""},
             {"2", true, "0"}, {"3", true, "#,##0"}, {"913762.21", true, "#,##0.00"}},
            {{"", false, ""}, {"Area Total", false, ""}, {"", false, ""}, {"", false, ""}, {"", false, ""},
             {"913762.21", true, "#,##0.00"}},
            // The report footer: its captions under the column they stand over.
            {{"", false, ""}, {"", false, ""}, {"", false, ""}, {"", false, ""}, {"Amount Total :", false, ""},
             {"1091617.11", true, "#,##0.00"}}, // as printed: the sum of the printed rows, "1,091,617.11"
            {{"", false, ""}, {"", false, ""}, {"", false, ""}, {"", false, ""}, {"Net Profit:", false, ""},
             {"1234.5", true, "#,##0.00"}},
        };
        QCOMPARE(x.rows.size(), 7 + expected.size());
        for (int r = 0; r < expected.size(); ++r)
            for (int c = 0; c < 6; ++c) {
                const Cell got = cell(8 + r, c), want = expected[r][c];
                const QString where = QString("row %1 column %2: %3").arg(8 + r).arg(c).arg(got.text);
                QVERIFY2(got.text == want.text, qPrintable(where));
                QVERIFY2(!want.number || got.number, qPrintable(where));
                QVERIFY2(got.format == want.format || want.text.isEmpty(), qPrintable(where + " " + got.format));
            }
        QVERIFY(x.styleBold.value(x.rows[9][5].style));   // a total is bold
        QVERIFY(!x.styleBold.value(x.rows[8][5].style));  // a row is not
        QCOMPARE(x.styleAlign.value(x.rows[7][5].style), QString("right"));
        // Columns as wide as what they hold.
        QVERIFY(x.widths.value(1) >= QString("Area Total").size());
        QVERIFY(x.widths.value(5) >= QString("913,762.21").size());

        QCOMPARE(test::XlsxSheetNames(path), QStringList{"Test Sale Report"});
        const QString core = QString::fromUtf8(test::ZipEntry(path, "docProps/core.xml"));
        QVERIFY(core.contains("<dc:title>Test Sale Report</dc:title>"));
        QVERIFY2(core.contains("<dc:subject>S A L E   R E P O R T; From 01-11-2026 To 30-11-2026   Customer: Ali Stores; "
                               "Opening Balance :   5,000.50</dc:subject>"),
                 qPrintable(core));
        const QString app = QString::fromUtf8(test::ZipEntry(path, "docProps/custom.xml"));
        QVERIFY(app.contains("Quilla Closing"));
    }

    // Every layout has the form without code of its own: a caption for each field it
    // prints in its rows, left to right, and its heading lines above them.
    void everyLayoutHasTheForm() {
        const QDir dir(QStringLiteral(QUILLA_SOURCE_DIR "/layouts"));
        const QStringList files = dir.entryList({"*.json"});
        QVERIFY(!files.isEmpty());
        QTemporaryDir out;
        for (const QString& f : files) {
            const Layout layout = LoadLayout(dir.filePath(f));
            // One row with a column for every field named and enough for those by place.
            ReportTable t;
            for (const Section& s : layout.sections) {
                if (!s.groupColumn.isEmpty() && t.column(s.groupColumn) < 0)
                    t.columns << s.groupColumn;
                for (const Item& it : s.items)
                    if (!it.field.isEmpty() && t.column(it.field) < 0)
                        t.columns << it.field;
            }
            while (t.columns.size() < 80)
                t.columns << QString("Column%1").arg(t.columns.size());
            t.rows << QVariantList(t.columns.size(), QVariant(1));
            const QString path = out.filePath(f + ".xlsx");
            QString error;
            QVERIFY2(WriteReportWorkbook(layout, t, QDate(2026, 12, 1), path, &error), qPrintable(f + ": " + error));
            const test::XlsxContent x = test::ReadXlsx(path);
            int fields = 0;
            if (const Section* detail = layout.section(SectionKind::Detail))
                for (const Item& it : detail->items)
                    fields += it.visible && it.kind == ItemKind::Field;
            QVERIFY2(x.frozenRows >= 2, qPrintable(f));
            const auto& captions = x.rows[x.frozenRows - 1];
            QVERIFY2(captions.size() == fields, qPrintable(f));
            for (const test::XlsxCell& c : captions) // printed, or the name of what it shows
                QVERIFY2(!c.text.trimmed().isEmpty(), qPrintable(f));
            QCOMPARE(x.rows[0].value(0).text, layout.title.isEmpty() ? layout.name : layout.title);
            QCOMPARE(test::XlsxSheetNames(path).size(), 1);
        }
    }

    // A table longer than a sheet goes on in further sheets, each under the captions;
    // nothing is lost and nothing is written twice.
    void aLongTableGoesOnInFurtherSheets() {
        platform::XlsxSheet::setRowLimitForTests(5);
        auto restore = qScopeGuard([] { platform::XlsxSheet::setRowLimitForTests(0); });
        QTemporaryDir dir;
        const QString path = dir.filePath("long.xlsx");
        platform::XlsxSheet sheet;
        QVERIFY(sheet.open(path, {platform::CellAlign::General, platform::CellAlign::General},
                           {"Sale Report", "Sale Report", "", ""}));
        sheet.headingLine("Sale Report", true);
        sheet.header({"No", "Amount"});
        for (int i = 1; i <= 9; ++i)
            sheet.row(QVariantList{i, i * 100000.0});
        sheet.startFooterRow();
        sheet.text(0, u"Total");
        sheet.amount(1, 4500000.0);
        QVERIFY2(sheet.close(), qPrintable(sheet.error()));
        QCOMPARE(sheet.rowsWritten(), 9);
        QCOMPARE(sheet.sheetsWritten(), 3);
        QCOMPARE(test::XlsxSheetNames(path), (QStringList{"Sale Report", "Sale Report (2)", "Sale Report (3)"}));
        // Sheet 1: title, captions, 3 rows; 2: captions, 4 rows; 3: captions, 2 rows, the total.
        const QList<QStringList> want{{"Sale Report"}, {"No", "Amount"}, {"1", "100000"}, {"2", "200000"}, {"3", "300000"},
                                      {"No", "Amount"}, {"4", "400000"}, {"5", "500000"}, {"6", "600000"}, {"7", "700000"},
                                      {"No", "Amount"}, {"8", "800000"}, {"9", "900000"}, {"Total", "4500000"}};
        QList<QStringList> got;
        QStringList filters;
        for (int s = 1; s <= 3; ++s) {
            const test::XlsxContent x = test::ReadXlsx(path, s);
            for (const auto& row : x.rows) {
                QStringList cells;
                for (const test::XlsxCell& c : row)
                    cells << c.text;
                got << cells;
            }
            filters << x.autoFilter;
        }
        QCOMPARE(got, want);
        QCOMPARE(filters, (QStringList{"A2:B5", "A1:B5", "A1:B3"}));
    }

    // A write the format cannot take fails the whole workbook in words, and nothing is
    // left at the path.
    void aWriteThatFailsIsSaid() {
        QTemporaryDir dir;
        const QString path = dir.filePath("wide.xlsx");
        platform::XlsxSheet sheet;
        QVERIFY(sheet.open(path, {}));
        sheet.header({"A"});
        sheet.startRow();
        sheet.text(16384, u"past the last column");
        QVERIFY(!sheet.close());
        QVERIFY2(sheet.error().startsWith("Cannot write the workbook: "), qPrintable(sheet.error()));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    TestReportWorkbook t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_report_workbook.moc"
