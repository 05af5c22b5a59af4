// The page-report engine: the layout pass (pages, groups, sums, counts, page numbers,
// positions), its errors, the formats, and the PDF written from the laid-out pages.

#include "platform/formatting.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_output.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace quilla::platform;
using namespace quilla::platform::report;

namespace {

// Letter-size paper, 1 inch margins: 12,960 twips of height for the sections.
const char* kGrouped = R"({
  "name": "rptTest", "title": "Test Report", "width": 9000,
  "paper": { "width": 12240, "height": 15840, "margins": { "left": 1440, "right": 1440, "top": 1440, "bottom": 1440 } },
  "sections": [
    { "name": "Section4", "kind": "reportHeader", "height": 1000, "items": [
      { "name": "Lbcomp", "text": "Shop", "left": 0, "top": 0, "width": 9000, "height": 400, "align": "center" },
      { "name": "LbDate", "text": "Reporting Date : %D", "left": 5000, "top": 500, "width": 4000, "height": 300, "align": "right" } ]},
    { "name": "Section2", "kind": "pageHeader", "height": 400, "items": [
      { "name": "LbPage", "text": "Page %p of %P", "left": 6000, "top": 0, "width": 3000, "height": 300 } ]},
    { "name": "Section6", "kind": "groupHeader", "group": "cmp", "height": 300, "items": [
      { "name": "GroupName", "type": "field", "field": "CompName", "left": 0, "top": 0, "width": 4000, "height": 300 } ]},
    { "name": "Section1", "kind": "detail", "height": 300, "items": [
      { "name": "txtCode", "type": "field", "left": 0, "top": 0, "width": 1000, "height": 300 },
      { "name": "txtName", "type": "field", "left": 1000, "top": 0, "width": 3000, "height": 300 },
      { "name": "txtNet", "type": "field", "field": "Net", "format": "0.00", "left": 7000, "top": 0, "width": 2000, "height": 300, "align": "right" } ]},
    { "name": "Section7", "kind": "groupFooter", "group": "cmp", "height": 300, "items": [
      { "name": "GroupNet", "type": "field", "field": "Net", "aggregate": "sum", "scope": "group", "format": "0.00", "left": 7000, "top": 0, "width": 2000, "height": 300 },
      { "name": "GroupCount", "type": "field", "field": "Code", "aggregate": "count", "scope": "group", "left": 0, "top": 0, "width": 1000, "height": 300 } ]},
    { "name": "Section5", "kind": "reportFooter", "height": 400, "items": [
      { "name": "TotalNet", "type": "field", "field": "Net", "aggregate": "sum", "format": "#,##0.00", "left": 7000, "top": 0, "width": 2000, "height": 300 },
      { "name": "Rule", "type": "line", "left": 0, "top": 350, "width": 9000 } ]},
    { "name": "Section3", "kind": "pageFooter", "height": 300, "items": [
      { "name": "Credit", "text": "Quilla", "left": 0, "top": 0, "width": 2000, "height": 300 } ]}
  ]})";

// cmp, CompName, Code, Name, Net: three companies of 20, 30 and 10 lines.
ReportTable table() {
    ReportTable t;
    t.columns = {"Code", "Name", "cmp", "CompName", "Net"};
    int n = 0;
    for (const auto& [cmp, lines] : {std::pair{1, 20}, {2, 30}, {3, 10}})
        for (int i = 0; i < lines; ++i, ++n)
            t.rows << QVariantList{QString("C%1").arg(n), QString("Item %1").arg(n), cmp,
                                   QString("Company %1").arg(cmp), 10.5 + n};
    return t;
}

int count(const QStringList& texts, const QString& text) { return int(texts.count(text)); }

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pagesGroupsAndSums() {
        const Layout l = ParseLayout(kGrouped, "test");
        const RenderedReport r = LayOut(l, table(), QDate(2026, 3, 5));
        // Page 1 has 12960 - 300 (page footer) - 1400 (headers) = 11260 twips: 37 sections
        // of 300; the 60 lines and 6 group sections go on over a second page.
        QCOMPARE(r.pages.size(), 2);
        QCOMPARE(r.elementsOf(0, "txtCode").size() + r.elementsOf(0, "GroupName").size() +
                     r.elementsOf(0, "GroupCount").size(),
                 37);
        for (int p = 0; p < 2; ++p) {
            QVERIFY(r.texts(p).contains(QString("Page %1 of 2").arg(p + 1)));
            QCOMPARE(count(r.texts(p), "Quilla"), 1); // the page footer on every page
        }
        QVERIFY(r.texts(0).contains("Reporting Date : 05-Mar-2026"));
        QCOMPARE(count(r.texts(1), "Shop"), 0); // the report header once only

        QStringList all;
        for (int p = 0; p < 2; ++p)
            all << r.texts(p);
        // Group sums: 20 lines from 10.5, 30 from 30.5, 10 from 60.5.
        QVERIFY(all.contains("400.00"));  // 20*10.5 + 190
        QVERIFY(all.contains("1350.00")); // 30*30.5 + 435
        QVERIFY(all.contains("650.00"));  // 10*60.5 + 45
        QVERIFY(all.contains("2,400.00"));
        QVERIFY(all.contains("20") && all.contains("30") && all.contains("10"));
        QCOMPARE(count(all, "Company 2"), 1);

        // Detail rows stand one section height apart, fields by order and by name.
        const auto codes = r.elementsOf(0, "txtCode");
        QVERIFY(codes.size() > 2);
        QCOMPARE(codes[0]->text, QString("C0"));
        QCOMPARE(codes[1]->rect.top() - codes[0]->rect.top(), 300);
        QCOMPARE(codes[0]->rect.left(), 1440);
        QCOMPARE(r.elementsOf(0, "txtName")[0]->text, QString("Item 0"));
        QCOMPARE(r.elementsOf(0, "txtNet")[0]->text, QString("10.50"));
        // The page footer sits at the bottom margin.
        QCOMPARE(r.elementsOf(1, "Credit")[0]->rect.top(), 15840 - 1440 - 300);
        QVERIFY(r.elementsOf(1, "Rule").size() == 1);
        for (const PageElement& e : r.pages[0].elements)
            QVERIFY(e.section == "Section3" || e.rect.bottom() <= 15840 - 1440 - 300);
    }

    void noRows() {
        const Layout l = ParseLayout(kGrouped, "test");
        ReportTable empty;
        empty.columns = table().columns;
        const RenderedReport r = LayOut(l, empty, QDate(2026, 1, 1));
        QCOMPARE(r.pages.size(), 1);
        QVERIFY(r.texts(0).contains("0.00"));
        QVERIFY(r.texts(0).contains("Page 1 of 1"));
    }

    void faults() {
        Layout wide = ParseLayout(kGrouped, "test");
        wide.reportWidth = 9500; // 12240 - 2880 = 9360 twips of room
        QVERIFY_THROWS_EXCEPTION(ReportTooWide, LayOut(wide, table(), QDate()));
        ReportTable lacking;
        lacking.columns = {"Code", "Name", "cmp", "CompName"};
        QVERIFY_THROWS_EXCEPTION(LayoutError, LayOut(ParseLayout(kGrouped, "test"), lacking, QDate()));
        QVERIFY_THROWS_EXCEPTION(LayoutError, ParseLayout("{ \"sections\": [] }", "x"));
        QVERIFY_THROWS_EXCEPTION(LayoutError, ParseLayout("not json", "x"));
        QVERIFY_THROWS_EXCEPTION(LayoutError, LoadLayout("no-such-report"));
    }

    void formats_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << QVariant(2.5) << "0" << "3";
        QTest::newRow("0.00") << QVariant(1.005) << "0.00" << "1.01";
        QTest::newRow("#,##0.00") << QVariant(1234567.891) << "#,##0.00" << "1,234,567.89";
        QTest::newRow("#,##0 negative") << QVariant(-1234.4) << "#,##0" << "-1,234";
        // Six digits: the first group stands right after the sign, with no separator between.
        QTest::newRow("#,##0.00 -123456") << QVariant(-123456) << "#,##0.00" << "-123,456.00";
        QTest::newRow("#,##0 -100000") << QVariant(-100000.0) << "#,##0" << "-100,000";
        QTest::newRow("#,##0.00 -999.996 rounds into a group") << QVariant(-999.996) << "#,##0.00" << "-1,000.00";
        QTest::newRow("#,##0 123456") << QVariant(123456) << "#,##0" << "123,456";
        QTest::newRow("text number") << QVariant("12.5") << "0.0" << "12.5";
        QTest::newRow("dd-MMM-yyyy") << QVariant(QDate(2026, 2, 3)) << "dd-MMM-yyyy" << "03-Feb-2026";
        QTest::newRow("MMM DD,yyyy") << QVariant(QDate(2026, 2, 3)) << "MMM DD,yyyy" << "Feb 03,2026";
        QTest::newRow("iso text date") << QVariant("2026-12-01") << "dd/MM/yyyy" << "01/12/2026";
        QTest::newRow("null") << QVariant() << "0.00" << "";
        QTest::newRow("plain double") << QVariant(0.1 + 0.2) << "" << "0.3";
    }
    void formats() {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QTEST(FormatValue(value, pattern), "text");
    }

    void pdfFromTheLaidOutPages() {
        const RenderedReport r = LayOut(ParseLayout(kGrouped, "test"), table(), QDate(2026, 3, 5));
        QTemporaryDir dir;
        const QString path = dir.filePath("test.pdf");
        QString error;
        PdfExporter pdf(path);
        QVERIFY2(pdf.write(r, &error), qPrintable(error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        QCOMPARE(int(bytes.count("/Type /Page\n")) + int(bytes.count("/Type /Page\r")) +
                     int(bytes.count("/Type /Page ")) + int(bytes.count("/Type /Page/")),
                 2);
        // The preview draws the same pages.
        const QImage page = PageImage(r, 0, 48);
        QCOMPARE(page.size(), QSize(12240 * 48 / 1440, 15840 * 48 / 1440));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestReportEngine test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_report_engine.moc"
