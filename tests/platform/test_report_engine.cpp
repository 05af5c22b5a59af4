// The page-report engine: the layout pass (pages, groups, sums, counts, page numbers,
// positions), its errors, the formats, and the PDF written from the laid-out pages.

#include "platform/formatting.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_output.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QProcess>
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
    // Rows come sorted by cmp, so each company's rows are contiguous, which is what the group
    // sections rely on. n runs on across companies from 0 to 59: company 1 nets 10.5 to 29.5,
    // company 2 nets 30.5 to 59.5, and company 3 nets 60.5 to 69.5.
    ReportTable t;
    // The column order is not the order of the detail items. txtCode and txtName name no field,
    // and the tests expect them to take Code and Name, the first two columns, by position.
    t.columns = {"Code", "Name", "cmp", "CompName", "Net"};
    int n = 0;
    // The pairs are (company, number of lines). The inner loop advances n along with i, so codes
    // and nets stay unique over the whole table.
    for (const auto& [cmp, lines] : {std::pair{1, 20}, {2, 30}, {3, 10}})
        for (int i = 0; i < lines; ++i, ++n)
            t.rows << QVariantList{QString("C%1").arg(n), QString("Item %1").arg(n), cmp,
                                   QString("Company %1").arg(cmp), 10.5 + n};
    // This gives 60 rows in all, enough with their six group sections to run past one letter page
    // in kGrouped.
    return t;
}

// This counts exact matches only, so "Company 2" does not match "Company 20". The result is
// narrowed to int so QCOMPARE compares two ints.
int count(const QStringList& texts, const QString& text) { return int(texts.count(text)); }

// A footer as the invoices have it: a framed note that grows, its signature line below it
// in the frame, a balance beside it that stays where it is, a rule under the frame that
// moves down with it; a detail row whose name is longer than its box.
const char* kGrowing = R"({
  "name": "rptGrow", "width": 9000,
  "paper": { "width": 12240, "height": 15840, "margins": { "left": 1440, "right": 1440, "top": 1440, "bottom": 1440 } },
  "sections": [
    { "name": "Section1", "kind": "detail", "height": 300, "items": [
      { "name": "txtName", "type": "field", "field": "Name", "left": 0, "top": 30, "width": 2400, "height": 240 },
      { "name": "txtNet", "type": "field", "field": "Net", "format": "0.00", "left": 2400, "top": 30, "width": 1200, "height": 240, "align": "right" } ]},
    { "name": "Section5", "kind": "reportFooter", "height": 1400, "items": [
      { "name": "Shape4", "type": "box", "left": 0, "top": 0, "width": 4000, "height": 1000 },
      { "name": "Lbwr", "text": "", "left": 60, "top": 60, "width": 3880, "height": 480, "canGrow": true },
      { "name": "Lbwf", "text": "For  Al-Noor Medicine Distributors", "left": 60, "top": 600, "width": 3880, "height": 240 },
      { "name": "Label35", "text": "Net Balance:", "left": 5000, "top": 60, "width": 1800, "height": 240 },
      { "name": "Label36", "text": "-123,456.78", "left": 6800, "top": 60, "width": 2200, "height": 240, "align": "right" },
      { "name": "Line9", "type": "line", "left": 0, "top": 1100, "width": 9000 },
      { "name": "Credit", "text": "Designed by Quilla", "left": 0, "top": 1140, "width": 4000, "height": 240 } ]}
  ]})";

// The clause is repeated until the text reaches 850 characters, then cut to exactly 850, so the
// last clause stops mid-word. The fitting tests expect this text to need more than the two lines a
// 480-twip box holds.
QString warrantyNote() {
    QString note;
    // The counter numbers the clauses, so no two clauses are the same text.
    for (int i = 1; note.size() < 850; ++i)
        note += QString("Clause %1: goods once sold are taken back within seven days with the bill; ").arg(i);
    return note.left(850);
}

// The width is measured with the font the element is drawn in, via ReportFont, so a shrunk figure
// is measured at its shrunk size.
double widthOf(const QString& text, const PageElement& e) { return QFontMetricsF(ReportFont(e.font)).horizontalAdvance(text); }

// Every line of every text stands inside its element's rectangle.
void verifyLinesFit(const RenderedReport& r) {
    // Each page is checked, and only text elements; boxes and lines carry no text.
    for (const RenderedPage& page : r.pages)
        for (const PageElement& e : page.elements) {
            if (e.kind != PageElement::Kind::Text)
                continue;
            const QStringList lines = e.text.split('\n');
            // A multi-line text must fit all its lines within the rectangle's height. A single
            // line is exempt, since the height tests are about wrapped text.
            QVERIFY2(lines.size() * e.lineHeight <= e.rect.height() || lines.size() == 1, qPrintable(e.item));
            // Every line, and not only the longest, must fit within the width.
            for (const QString& line : lines)
                QVERIFY2(widthOf(line, e) <= e.rect.width(), qPrintable(e.item + ": " + line));
        }
}

// The text of a PDF as a reader's search sees it (pdftotext).
QString pdfText(const QString& path) {
    // pdftotext writes to standard output because "-" is given as the output file. -layout keeps
    // the columns on their lines.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // On a timeout of one minute or a failed run, the error text is returned instead of failing
    // here. The callers' contains() checks then fail, and the message shows what went wrong.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("pdftotext failed: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Each private slot is one test function. A slot ending in _data fills the row table that the slot
// of the same name without the suffix reads through QFETCH.
class TestReportEngine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // This slot lays out kGrouped over the 60-row table and checks page breaks, repeated headers,
    // group sums and counts, and positions.
    void pagesGroupsAndSums() {
        // The second argument to ParseLayout is a name given to the parsed layout.
        const Layout l = ParseLayout(kGrouped, "test");
        // The date fixes what %D prints, so the header text can be compared exactly.
        const RenderedReport r = LayOut(l, table(), QDate(2026, 3, 5));
        // Page 1 has 12960 - 300 (page footer) - 1400 (headers) = 11260 twips: 37 sections
        // of 300; the 60 lines and 6 group sections go on over a second page.
        QCOMPARE(r.pages.size(), 2);
        // Each of these items appears once per detail row, group header or group footer, so their
        // sum counts the sections on page 1. That is floor((12960 - 300 - 1000 - 400) / 300) =
        // floor(11260 / 300) = 37.
        QCOMPARE(r.elementsOf(0, "txtCode").size() + r.elementsOf(0, "GroupName").size() +
                     r.elementsOf(0, "GroupCount").size(),
                 37);
        // Both pages carry their own number and the page total, because %P is the count from the
        // finished layout.
        for (int p = 0; p < 2; ++p) {
            QVERIFY(r.texts(p).contains(QString("Page %1 of 2").arg(p + 1)));
            // Exactly one footer per page, not one per section or group.
            QCOMPARE(count(r.texts(p), "Quilla"), 1); // the page footer on every page
        }
        // %D prints in the form dd-MMM-yyyy: 5 March 2026 becomes 05-Mar-2026.
        QVERIFY(r.texts(0).contains("Reporting Date : 05-Mar-2026"));
        // The report header's caption does not come back on page 2.
        QCOMPARE(count(r.texts(1), "Shop"), 0); // the report header once only

        // All texts are pooled because the group footers fall on either page.
        QStringList all;
        for (int p = 0; p < 2; ++p)
            all << r.texts(p);
        // Group sums: 20 lines from 10.5, 30 from 30.5, 10 from 60.5.
        QVERIFY(all.contains("400.00"));  // 20*10.5 + 190
        QVERIFY(all.contains("1350.00")); // 30*30.5 + 435
        QVERIFY(all.contains("650.00"));  // 10*60.5 + 45
        // The grand total is 400 + 1350 + 650 = 2400, printed with the #,##0.00 grouping.
        QVERIFY(all.contains("2,400.00"));
        // These are the GroupCount texts: the number of Code values in each company.
        QVERIFY(all.contains("20") && all.contains("30") && all.contains("10"));
        // Company 2 goes on over the page break: its header stands again at the top of
        // page 2, right under the page header.
        QCOMPARE(count(r.texts(0), "Company 2"), 1);
        QCOMPARE(count(r.texts(1), "Company 2"), 1);
        // The top is the top margin of 1440 plus the page header height of 400. No report header
        // comes between them on page 2.
        QCOMPARE(r.elementsOf(1, "GroupName").first()->rect.top(), 1440 + 400);
        QCOMPARE(r.elementsOf(1, "GroupName").first()->text, QString("Company 2"));
        // One repeated header for company 2 and one real header for company 3.
        QCOMPARE(r.elementsOf(1, "GroupName").size(), 2); // and company 3's own

        // Detail rows stand one section height apart, fields by order and by name.
        const auto codes = r.elementsOf(0, "txtCode");
        // At least three rows are needed so that codes[1] exists and the spacing check is
        // meaningful.
        QVERIFY(codes.size() > 2);
        QCOMPARE(codes[0]->text, QString("C0"));
        // Consecutive detail rows on a page are exactly one detail height of 300 twips apart.
        QCOMPARE(codes[1]->rect.top() - codes[0]->rect.top(), 300);
        // An item at left 0 lands at the left margin of 1440.
        QCOMPARE(codes[0]->rect.left(), 1440);
        QCOMPARE(r.elementsOf(0, "txtName")[0]->text, QString("Item 0"));
        // The format 0.00 turns 10.5 into "10.50".
        QCOMPARE(r.elementsOf(0, "txtNet")[0]->text, QString("10.50"));
        // The page footer sits at the bottom margin.
        QCOMPARE(r.elementsOf(1, "Credit")[0]->rect.top(), 15840 - 1440 - 300);
        // The report footer's rule appears once, on the last page.
        QVERIFY(r.elementsOf(1, "Rule").size() == 1);
        // Only the page footer's elements, Section3, may reach below 14100 on page 1. Every other
        // section stops above it.
        for (const PageElement& e : r.pages[0].elements)
            QVERIFY(e.section == "Section3" || e.rect.bottom() <= 15840 - 1440 - 300);
    }

    // The totals must add the rounded, printed values and not the raw values.
    void aTotalIsTheSumOfThePrintedRows() {
        // Rows printed as whole numbers: the total adds what is printed, not the hidden
        // cents (40.4 + 30.4 printed 40 and 30: 70.00, not 70.80).
        QString json = QString::fromLatin1(kGrouped);
        // Only txtNet has "align" right after these keys. GroupNet has the same format and box but
        // no align key, so only the detail format becomes #,##0.
        json.replace(QStringLiteral("\"format\": \"0.00\", \"left\": 7000, \"top\": 0, \"width\": 2000, \"height\": 300, \"align\""),
                     QStringLiteral("\"format\": \"#,##0\", \"left\": 7000, \"top\": 0, \"width\": 2000, \"height\": 300, \"align\""));
        const Layout l = ParseLayout(json.toLatin1(), "test");
        ReportTable t;
        t.columns = {"Code", "Name", "cmp", "CompName", "Net"};
        // Two rows make up company 1 and one row makes up company 2. The 0.5 row tests rounding at
        // an exact half.
        t.rows << QVariantList{"C1", "One", 1, "Company 1", 40.4} << QVariantList{"C2", "Two", 1, "Company 1", 30.4}
               << QVariantList{"C3", "Three", 2, "Company 2", 0.5};
        const RenderedReport r = LayOut(l, t, QDate(2026, 3, 5));
        QCOMPARE(r.elementsOf(0, "txtNet").size(), 3);
        // The third detail row is the 0.5 row.
        QCOMPARE(r.elementsOf(0, "txtNet")[2]->text, QString("1")); // halves away from zero
        // GroupNet keeps its 0.00 format, so the sum of the printed 40 and 30 shows as 70.00.
        QCOMPARE(r.elementsOf(0, "GroupNet")[0]->text, QString("70.00"));
        // The report total is 40 + 30 + 1 = 71, formatted as #,##0.00.
        QCOMPARE(r.elementsOf(0, "TotalNet")[0]->text, QString("71.00"));
    }

    // This checks a report with columns but no rows.
    void noRows() {
        const Layout l = ParseLayout(kGrouped, "test");
        ReportTable empty;
        // The columns must still be present, or the missing Net column would raise a LayoutError
        // as in faults().
        empty.columns = table().columns;
        const RenderedReport r = LayOut(l, empty, QDate(2026, 1, 1));
        // With no rows, the headers and footers still give one page.
        QCOMPARE(r.pages.size(), 1);
        // A sum over no rows prints as zero in its format.
        QVERIFY(r.texts(0).contains("0.00"));
        // The page count is 1, not 0.
        QVERIFY(r.texts(0).contains("Page 1 of 1"));
    }

    // Each call here is expected to throw. A throw of a different type than the one named fails
    // the check.
    void faults() {
        Layout wide = ParseLayout(kGrouped, "test");
        // 9500 is wider than the 12240 - 2880 = 9360 twips between the margins, so LayOut throws
        // ReportTooWide.
        wide.reportWidth = 9500; // 12240 - 2880 = 9360 twips of room
        QVERIFY_THROWS_EXCEPTION(ReportTooWide, LayOut(wide, table(), QDate()));
        // This table lacks the Net column that the layout's fields and sums read.
        ReportTable lacking;
        lacking.columns = {"Code", "Name", "cmp", "CompName"};
        QVERIFY_THROWS_EXCEPTION(LayoutError, LayOut(ParseLayout(kGrouped, "test"), lacking, QDate()));
        // A layout with no sections is rejected when parsed, not when laid out.
        QVERIFY_THROWS_EXCEPTION(LayoutError, ParseLayout("{ \"sections\": [] }", "x"));
        QVERIFY_THROWS_EXCEPTION(LayoutError, ParseLayout("not json", "x"));
        // A layout that cannot be found raises the same LayoutError type as a bad one.
        QVERIFY_THROWS_EXCEPTION(LayoutError, LoadLayout("no-such-report"));
    }

    // Each row gives a value, a format pattern and the exact text FormatValue must return.
    void formats_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        // 2.5 with pattern 0 becomes 3: halves round away from zero.
        QTest::newRow("0") << QVariant(2.5) << "0" << "3";
        // The double 1.005 is stored just below 1.005, so getting "1.01" takes more than rounding
        // the binary value as it stands.
        QTest::newRow("0.00") << QVariant(1.005) << "0.00" << "1.01";
        QTest::newRow("#,##0.00") << QVariant(1234567.891) << "#,##0.00" << "1,234,567.89";
        // The sign comes before the grouped digits, and 0.4 rounds down.
        QTest::newRow("#,##0 negative") << QVariant(-1234.4) << "#,##0" << "-1,234";
        // Six digits: the first group stands right after the sign, with no separator between.
        QTest::newRow("#,##0.00 -123456") << QVariant(-123456) << "#,##0.00" << "-123,456.00";
        // "0.##" drops the point when no decimals remain.
        QTest::newRow("0.## whole") << QVariant(12.0) << "0.##" << "12";
        // "0.##" keeps at most two decimals.
        QTest::newRow("0.## packs") << QVariant(3.0833333333) << "0.##" << "3.08";
        // "0.##" drops trailing zeros: -119.60 prints as -119.6.
        QTest::newRow("0.## one decimal") << QVariant(-119.6000000001) << "0.##" << "-119.6";
        // A negative that rounds to zero prints without a minus sign.
        QTest::newRow("0.## rounds to nothing") << QVariant(-0.001) << "0.##" << "0";
        QTest::newRow("#,##0 -100000") << QVariant(-100000.0) << "#,##0" << "-100,000";
        // Rounding carries into a new thousands group: -999.996 becomes -1,000.00.
        QTest::newRow("#,##0.00 -999.996 rounds into a group") << QVariant(-999.996) << "#,##0.00" << "-1,000.00";
        QTest::newRow("#,##0 123456") << QVariant(123456) << "#,##0" << "123,456";
        // A text holding a number is formatted as the number.
        QTest::newRow("text number") << QVariant("12.5") << "0.0" << "12.5";
        QTest::newRow("dd-MMM-yyyy") << QVariant(QDate(2026, 2, 3)) << "dd-MMM-yyyy" << "03-Feb-2026";
        // With "DD" in the pattern, the day of the month is printed.
        QTest::newRow("MMM DD,yyyy") << QVariant(QDate(2026, 2, 3)) << "MMM DD,yyyy" << "Feb 03,2026";
        // A text in ISO date form is read as a date before the pattern is applied.
        QTest::newRow("iso text date") << QVariant("2026-12-01") << "dd/MM/yyyy" << "01/12/2026";
        // A null value prints as empty text, not as 0.00.
        QTest::newRow("null") << QVariant() << "0.00" << "";
        // With no pattern, 0.1 + 0.2 prints as 0.3 and not its full binary expansion.
        QTest::newRow("plain double") << QVariant(0.1 + 0.2) << "" << "0.3";
    }
    // This slot runs once per formats_data row.
    void formats() {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        // QTEST compares the result with the row's "text" column.
        QTEST(FormatValue(value, pattern), "text");
    }

    // Each row gives a text, a box size in twips, whether it wraps and grows, and the expected
    // number of lines and whether the text ends shortened.
    void fittingTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<bool>("canGrow");
        QTest::addColumn<int>("lines");      // -1: more than three
        QTest::addColumn<bool>("shortened"); // ends in an ellipsis
        const QString name = "Amoxicillin Clavulanate Potassium Extended Release Film-Coated Tablets";
        // 240 twips is one line of the 9 pt font.
        QTest::newRow("fits") << "Brufen 400mg" << 2400 << 240 << false << false << 1 << false;
        QTest::newRow("long name elided") << name << 2400 << 240 << false << false << 1 << true;
        // Without wrap, the newline becomes a blank and both words fit on one line.
        QTest::newRow("line breaks read as blanks") << "Saddar\nKarachi" << 4000 << 240 << false << false << 1 << false;
        // Wrapped but not growing, the note keeps two lines and the second ends in an ellipsis.
        QTest::newRow("wrapped into two fixed lines") << warrantyNote() << 3880 << 480 << true << false << 2 << true;
        // Wrapped and growing, the note takes as many lines as it needs and loses nothing.
        QTest::newRow("wrapped and grown") << warrantyNote() << 3880 << 480 << true << true << -1 << false;
        // The word is wider than 700 twips, so it must be broken inside the word. The later checks
        // require each line to fit and no character to be lost.
        QTest::newRow("a word wider than the box") << "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ" << 700 << 240 << true << true << -1 << false;
        // Empty text still yields one line, so f.lines.last() below is valid.
        QTest::newRow("empty") << "" << 1000 << 240 << true << true << 1 << false;
    }
    void fittingTexts() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, wrap);
        QFETCH(bool, canGrow);
        QFETCH(int, lines);
        QFETCH(bool, shortened);
        // The font is fixed for every row so the measurements below use the same metrics as
        // FitText.
        FontSpec font{"DejaVu Sans", 9, false, false, false};
        // FitText is the same fitting step the layout uses, called here directly without a report.
        const FittedText f = FitText(text, font, width, height, wrap, canGrow);
        if (lines > 0)
            QCOMPARE(f.lines.size(), lines);
        else
            QVERIFY(f.lines.size() > 3);
        // U+2026 is the ellipsis character that marks a shortened line.
        QCOMPARE(f.lines.last().endsWith(QChar(0x2026)), shortened);
        const QFontMetricsF m(ReportFont(font));
        // A line is at least as tall as the font's height.
        QVERIFY(f.lineHeight >= m.height());
        // No line may be wider than the box.
        for (const QString& line : f.lines)
            QVERIFY2(m.horizontalAdvance(line) <= width, qPrintable(line));
        // Blanks are removed on both sides because wrapping may drop blanks at line ends and
        // newlines become blanks.
        if (!shortened) // nothing is lost: the lines hold every character of the text
            QCOMPARE(f.lines.join("").remove(' '), QString(text).remove(' ').remove('\n'));
        else // and a shortened text is the text's beginning
            QVERIFY(QString(text).replace('\n', ' ').simplified().startsWith(f.lines.join(' ').chopped(1).simplified()));
    }

    // A figure is never shortened: one too wide for its box is printed smaller, down to
    // the smallest size, and past that its box widens away from the edge it is aligned to.
    void figuresAreNeverShortened_data() {
        // Each row lays out one detail row with a single field and gives the text, and whether it
        // is smaller or wider than designed.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("align");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("smaller"); // printed below the designed 9 pt
        QTest::addColumn<bool>("wider");   // its box widened
        QTest::newRow("fits") << QVariant(1246.6) << "#,##0.00" << "right" << 1500 << "1,246.60" << false << false;
        // At 1350 twips the figure fits only below 9 pt, so it is shrunk without being widened.
        QTest::newRow("shrunk") << QVariant(-87042953.58) << "#,##0.00" << "right" << 1350 << "-87,042,953.58" << true << false;
        // Even at the smallest size the figure needs more than 700 twips, so the box widens
        // leftward from its right edge.
        QTest::newRow("widened to the left") << QVariant(-9999999999.99) << "#,##0.00" << "right" << 700 << "-9,999,999,999.99" << true << true;
        // A left-aligned figure widens to the right instead.
        QTest::newRow("widened to the right") << QVariant(-1036136.5) << "0.00" << "left" << 400 << "-1036136.50" << true << true;
        // An integer with no pattern still counts as a figure and is shrunk.
        QTest::newRow("unformatted quantity") << QVariant(1109055) << "" << "right" << 600 << "1109055" << true << false;
        // An empty expected text marks this row as a name, which is shortened with an ellipsis.
        QTest::newRow("a name is shortened as before") << QVariant("Ciprofloxacin Hydrochloride 500mg") << "" << "left" << 900 << "" << false << false;
    }
    void figuresAreNeverShortened() {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, align);
        QFETCH(int, width);
        QFETCH(QString, text);
        QFETCH(bool, smaller);
        QFETCH(bool, wider);
        // The layout sets no margins. The position checks below still expect a left offset of 1440
        // for the item.
        const QString json = QString(R"({ "name": "rptFig", "paper": { "width": 12240, "height": 15840 },
            "font": { "family": "DejaVu Sans", "size": 9 },
            "sections": [ { "name": "Section1", "kind": "detail", "height": 300, "items": [
              { "name": "txtFig", "type": "field", "field": "V", "format": "%1", "left": 3000, "top": 0, "width": %2, "height": 260, "align": "%3" } ]} ] })")
                                 .arg(format).arg(width).arg(align);
        // One row with one column, V, holding the value under test.
        ReportTable t;
        t.columns = {"V"};
        t.rows << QVariantList{value};
        const RenderedReport r = LayOut(ParseLayout(json.toUtf8(), "test"), t, QDate(2026, 3, 5));
        // The single row puts exactly one txtFig element on page 0.
        const PageElement* e = r.elementsOf(0, "txtFig").first();
        // A name keeps the designed 9 pt size and is cut instead.
        if (text.isEmpty()) { // not a figure: cut to its box with an ellipsis
            QVERIFY(e->text.endsWith(QChar(0x2026)));
            QCOMPARE(e->font.size, 9.0);
            return;
        }
        QCOMPARE(e->text, text);
        // The expected flag says whether the font size fell below the designed 9 pt.
        QCOMPARE(e->font.size < 9.0, smaller);
        // Shrinking stops at kSmallestFigurePoints. Past that, only widening is left.
        QVERIFY(e->font.size >= kSmallestFigurePoints);
        // At its final size, the whole figure fits the final box.
        QVERIFY2(widthOf(e->text, *e) <= e->rect.width(), qPrintable(QString::number(e->rect.width())));
        // The box counts as widened only when it is wider than designed.
        QCOMPARE(e->rect.width() > width, wider);
        // Widened, the figure still ends where the column's figures end (or starts where they start).
        if (align == "right")
            QCOMPARE(e->rect.right(), 1440 + 3000 + width - 1);
        else
            QCOMPARE(e->rect.left(), 1440 + 3000);
        // Drawn, the figure is whole in the PDF's text.
        QTemporaryDir dir;
        QString error;
        // The PDF goes into a temporary folder that is removed when dir goes out of scope.
        PdfExporter pdf(dir.filePath("fig.pdf"));
        QVERIFY2(pdf.write(r, &error), qPrintable(error));
        // On failure, the extracted text is printed to show how the figure was drawn.
        QVERIFY2(pdfText(dir.filePath("fig.pdf")).contains(text), qPrintable(pdfText(dir.filePath("fig.pdf"))));
    }

    // The widest figure each kind of field may print, as the layout check fills it in.
    void widestFigures_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("widest");
        // A plain amount allows ten whole digits, two decimals and a sign.
        QTest::newRow("amount 0.00") << R"("format": "0.00")" << "-9999999999.99";
        QTest::newRow("total #,##0.00") << R"("format": "#,##0.00", "aggregate": "sum")" << "-9,999,999,999.99";
        QTest::newRow("sum without pattern") << R"("aggregate": "sum")" << "-9999999999.99";
        // Quantities and rates allow six whole digits.
        QTest::newRow("quantity 0.##") << R"("format": "0.##", "magnitude": "quantity")" << "-999999.99";
        QTest::newRow("rate #,##0.00") << R"("format": "#,##0.00", "magnitude": "rate")" << "-999,999.99";
        QTest::newRow("quantity without pattern") << R"("magnitude": "quantity")" << "-999999.99";
        QTest::newRow("whole amount #,##0") << R"("format": "#,##0")" << "-9,999,999,999";
        // Percentages allow three whole digits.
        QTest::newRow("percent") << R"("format": "0.00", "magnitude": "percent")" << "-999.99";
        // Counts have no sign and no decimals and allow seven digits.
        QTest::newRow("count") << R"("aggregate": "count")" << "9999999";
        QTest::newRow("count #,##0") << R"("format": "#,##0", "aggregate": "count")" << "9,999,999";
        // With magnitude "none", even a numeric pattern gives no widest figure.
        QTest::newRow("a code") << R"("format": "0", "magnitude": "none")" << "";
        // An empty label with a number format and a magnitude is treated as a figure the code
        // fills in.
        QTest::newRow("a caption the code fills with a total") << R"("type": "label", "text": "", "format": "#,##0", "magnitude": "amount")" << "-9,999,999,999";
        QTest::newRow("a caption") << R"("type": "label", "text": "Total")" << "";
        // Text fields and dates give no widest figure.
        QTest::newRow("a name") << R"("field": "Name")" << "";
        QTest::newRow("a date") << R"("format": "dd-MM-yyyy")" << "";
    }
    // This slot runs once per widestFigures_data row.
    void widestFigures() {
        QFETCH(QString, item);
        QFETCH(QString, widest);
        const QString json = QString(R"({ "name": "rptW", "sections": [ { "name": "Section1", "kind": "detail", "height": 300,
            "items": [ { "name": "A", %1, "width": 900 } ] } ] })").arg(item.contains("\"type\"") ? item : "\"type\": \"field\", " + item);
        const Layout l = ParseLayout(json.toUtf8(), "test");
        // The single item of the single section is the one under test.
        QCOMPARE(WidestFigure(l.sections[0].items[0]), widest);
    }

    // A caption the code sets when the report is run (the criteria, a heading) is never
    // cut: it wraps in its box, the box grows and what stands below it moves down.
    void captionsSetAtRunTimeWrap() {
        // The layout is parsed fresh and edited through l.item(), which returns a writable item.
        Layout l = ParseLayout(kGrouped, "test");
        const QString criteria = "From : 01-Nov-2026 To : 30-Nov-2026, Salesman : 12 Muhammad Irfan Siddiqui, "
                                 "Area : 3 QASIMABAD, 5 CANTONMENT, 7 HYDERABAD CITY, 9 LATIFABAD";
        // The criteria are far longer than one line of a 4000-twip box.
        l.item("LbDate")->text = criteria; // 4000 twips wide, one line high, neither wrap nor grow
        // The run-time text still prints whole, so it must wrap and grow.
        const RenderedReport r = LayOut(l, table(), QDate(2026, 3, 5));
        const PageElement* e = r.elementsOf(0, "LbDate").first();
        // At least one line break shows the text wrapped.
        QVERIFY(e->text.count('\n') >= 1);
        // Joined back with blanks, the lines give the criteria exactly, so nothing was dropped.
        QCOMPARE(QString(e->text).replace('\n', ' ').simplified(), criteria);
        // No ellipsis: the text was not cut.
        QVERIFY(!e->text.contains(QChar(0x2026)));
        verifyLinesFit(r);
        // The report header grew by the lines it took: the page header stands below it.
        const int grow = e->rect.height() - 300;
        QVERIFY(grow > 0);
        // The page header starts at the top margin plus the report header's 1000 twips plus the
        // growth.
        QCOMPARE(r.elementsOf(0, "LbPage").first()->rect.top(), 1440 + 1000 + grow);
        // Today in the long form, as the statements print it.
        l.item("LbDate")->text = "Reporting Date :    %L";
        // Any wrapping is undone before the comparison, so only the words are checked.
        QCOMPARE(QString(LayOut(l, table(), QDate(2026, 3, 5)).elementsOf(0, "LbDate").first()->text).replace('\n', ' '),
                 QString("Reporting Date :    Thursday, March 05, 2026"));
        // And a figure set in a label is shrunk, not wrapped.
        l.item("LbDate")->text = "-9,999,999,999.99";
        l.item("LbDate")->width = 1300;
        const RenderedReport figure = LayOut(l, table(), QDate(2026, 3, 5));
        QCOMPARE(figure.elementsOf(0, "LbDate").first()->text, QString("-9,999,999,999.99"));
    }

    // The PDF's text is plain letters: a search for a drug's name finds it ("fi", "fl"
    // are not drawn as ligature glyphs).
    void pdfTextCanBeSearched() {
        // The header caption is replaced with words that contain fi, fl and ff pairs.
        Layout l = ParseLayout(kGrouped, "test");
        l.item("Lbcomp")->text = "Gross Profit of Ciprofloxacin, Fluconazole and Ofloxacin";
        const RenderedReport r = LayOut(l, table(), QDate(2026, 3, 5));
        QTemporaryDir dir;
        QString error;
        PdfExporter pdf(dir.filePath("search.pdf"));
        // write() reports failure through its return value and fills error.
        QVERIFY2(pdf.write(r, &error), qPrintable(error));
        const QString text = pdfText(dir.filePath("search.pdf"));
        // Each word must be found in the extracted text, which only happens if its letters were
        // drawn as plain glyphs.
        for (const char* word : {"Ciprofloxacin", "Profit", "Fluconazole", "Ofloxacin"})
            QVERIFY2(text.contains(QLatin1String(word)), qPrintable(text.left(400)));
        // U+FB00 to U+FB04 are the Unicode ligatures ff, fi, fl, ffi and ffl. None may appear in
        // the extracted text.
        for (const char16_t ligature : {u'\uFB00', u'\uFB01', u'\uFB02', u'\uFB03', u'\uFB04'})
            QVERIFY(!text.contains(QChar(ligature)));
    }

    // This test uses kGrowing with the 850-character note in the growing label and one detail row
    // with a name too long for its box.
    void aGrowingNoteMovesWhatIsBelowIt() {
        Layout l = ParseLayout(kGrowing, "test");
        l.item("Lbwr")->text = warrantyNote();
        ReportTable t;
        t.columns = {"Name", "Net"};
        t.rows << QVariantList{"Amoxicillin Clavulanate Potassium Extended Release Film-Coated Tablets", 1246.6};
        const RenderedReport r = LayOut(l, t, QDate(2026, 3, 5));
        // Footer and row fit together on one page.
        QCOMPARE(r.pages.size(), 1);
        verifyLinesFit(r);
        const PageElement* note = r.elementsOf(0, "Lbwr").first();
        // The line count is one more than the number of line breaks.
        const int lines = int(note->text.count('\n')) + 1;
        // More than the two lines the designed 480 twips allow, so the box must have grown.
        QVERIFY(lines > 2);
        // For example, 5 lines of 200 twips would give 1000 - 480 = 520 twips of growth.
        const int grow = lines * note->lineHeight - 480;
        // The footer starts below the top margin and the single detail row of 300 twips.
        const int footerTop = 1440 + 300;
        // The note keeps its left, top and width and is only made taller.
        QCOMPARE(note->rect, QRect(1440 + 60, footerTop + 60, 3880, 480 + grow));
        QVERIFY(!note->text.contains(QChar(0x2026)));
        QCOMPARE(QString(note->text).replace('\n', ' ').simplified(), warrantyNote().simplified());
        // Below it in the frame, and under the frame: moved down by the growth.
        QCOMPARE(r.elementsOf(0, "Lbwf").first()->rect.top(), footerTop + 600 + grow);
        // The rule and the credit lie below the frame and also move down by the growth.
        QCOMPARE(r.elementsOf(0, "Line9").first()->rect.top(), footerTop + 1100 + grow);
        QCOMPARE(r.elementsOf(0, "Credit").first()->rect.top(), footerTop + 1140 + grow);
        // The frame stretches around it; what stands beside it stays.
        QCOMPARE(r.elementsOf(0, "Shape4").first()->rect, QRect(1440, footerTop, 4000, 1000 + grow));
        // Label35 stands beside the note, not below it, so its top is unchanged.
        QCOMPARE(r.elementsOf(0, "Label35").first()->rect.top(), footerTop + 60);
        QCOMPARE(r.elementsOf(0, "Label36").first()->text, QString("-123,456.78"));
        // The long name is shortened to its box, not run into the amount.
        const PageElement* name = r.elementsOf(0, "txtName").first();
        QVERIFY(name->text.startsWith("Amoxicillin"));
        QVERIFY(name->text.endsWith(QChar(0x2026)));
        // The amount beside it is printed in full.
        QCOMPARE(r.elementsOf(0, "txtNet").first()->text, QString("1246.60"));
    }

    // This test checks that the page-break decision for a growing footer uses its grown height.
    void aGrowingFooterStartsANewPage() {
        // 38 rows of 300 leave 1560 of the page's 12960 twips: room for the footer as
        // designed (1400), not for the footer its note makes grow.
        Layout l = ParseLayout(kGrowing, "test");
        // Text is set on the note after parsing, as in the single-page case.
        l.item("Lbwr")->text = warrantyNote();
        ReportTable t;
        t.columns = {"Name", "Net"};
        for (int i = 0; i < 38; ++i)
            t.rows << QVariantList{QString("Item %1").arg(i), i};
        const RenderedReport r = LayOut(l, t, QDate(2026, 3, 5));
        // The grown footer does not fit after 38 rows, so it goes to page 2.
        QCOMPARE(r.pages.size(), 2);
        // On page 2 the footer starts at the top margin, with no detail rows, so the note sits at
        // 1440 + 60.
        QCOMPARE(r.elementsOf(1, "Lbwr").first()->rect.top(), 1440 + 60);
        for (const RenderedPage& page : r.pages)
            for (const PageElement& e : page.elements)
                QVERIFY2(e.rect.bottom() < 15840 - 1440, qPrintable(e.item));
    }

    // Painted, nothing reaches past the rectangles the layout pass gave out.
    void paintStaysInsideTheElements() {
        // This test checks that drawn ink stays inside the element rectangles.
        Layout l = ParseLayout(kGrowing, "test");
        l.item("Lbwr")->text = warrantyNote();
        // Both are hidden because their strokes lie on the rectangle edges and would fail the
        // inside check.
        l.item("Shape4")->visible = false; // its lines stand on the rectangle's edge
        l.item("Line9")->visible = false;
        ReportTable t;
        t.columns = {"Name", "Net"};
        // A long name and an amount with float noise, both drawn.
        t.rows << QVariantList{"Amoxicillin Clavulanate Potassium Extended Release Film-Coated Tablets", -4334.69000000015};
        const RenderedReport r = LayOut(l, t, QDate(2026, 3, 5));
        // Two resolutions are checked, because rounding to pixels differs between them.
        for (const double dpi : {60.0, 144.0}) {
            const QImage image = PageImage(r, 0, dpi);
            // k turns twips into pixels at 1440 twips per inch: at 144 dpi, 1440 twips become 144
            // pixels.
            const double k = dpi / 1440;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    // Light pixels are skipped, so faint antialiased edges do not count as ink.
                    if (qGray(image.pixel(x, y)) > 200)
                        continue;
                    // A dark pixel passes if any element's rectangle contains it.
                    bool inside = false;
                    for (const PageElement& e : r.pages[0].elements) {
                        // The rectangle is scaled to pixels and widened by one pixel on each side
                        // to allow for rounding and antialiasing.
                        const QRectF box(e.rect.x() * k - 1, e.rect.y() * k - 1, e.rect.width() * k + 2, e.rect.height() * k + 2);
                        // The pixel's centre is tested, not its corner.
                        inside = inside || box.contains(x + 0.5, y + 0.5);
                    }
                    // The message gives the pixel and the resolution of the first ink outside
                    // every rectangle.
                    QVERIFY2(inside, qPrintable(QString("ink at %1,%2 (%3 dpi)").arg(x).arg(y).arg(dpi)));
                }
        }
    }

    // Each row gives items for one detail section 600 twips tall, and a text that the single
    // expected fault must contain.
    void layoutCheck_data() {
        QTest::addColumn<QString>("items"); // two or three items of a 600-twip section
        QTest::addColumn<QString>("fault"); // empty: none
        QTest::newRow("apart") << R"({ "name": "A", "text": "Qty", "left": 0, "width": 900 }, { "name": "B", "text": "Rate", "left": 900, "width": 900 })" << "";
        // A box ending at 1000 overlaps B, which starts at 900.
        QTest::newRow("overlapping boxes") << R"({ "name": "A", "text": "Qty", "left": 0, "width": 1000 }, { "name": "B", "text": "Rate", "left": 900, "width": 900 })" << "A and B overlap";
        // Listing B under "overlaps" allows this overlap.
        QTest::newRow("overlap declared") << R"({ "name": "A", "text": "Qty", "left": 0, "width": 1000, "overlaps": ["B"] }, { "name": "B", "text": "Rate", "left": 900, "width": 900 })" << "";
        QTest::newRow("caption wider than its box") << R"({ "name": "A", "text": "Net Amount", "left": 0, "width": 400 })" << "\"Net Amount\" does not fit";
        QTest::newRow("caption wraps in its box") << R"({ "name": "A", "text": "Net Amount", "left": 0, "width": 900, "height": 480, "wrap": true })" << "";
        // 8500 + 900 = 9400 is past the 9360 twips between the margins.
        QTest::newRow("past the printable width") << R"({ "name": "A", "text": "Qty", "left": 8500, "width": 900 })" << "outside the printable width 9360";
        // The expected fault is that an item at top 400 lies below the section's 600 twips.
        QTest::newRow("below the section") << R"({ "name": "A", "text": "Qty", "top": 400, "width": 900 })" << "below its section's height 600";
        // 120 twips is less than one line of the font.
        QTest::newRow("lower than its font") << R"({ "name": "A", "text": "Qty", "width": 900, "height": 120 })" << "lower than a line of its font";
        // Text fully inside a box is allowed.
        QTest::newRow("framed text") << R"({ "name": "F", "type": "box", "left": 0, "width": 2000, "height": 400 }, { "name": "A", "text": "Qty", "left": 60, "top": 60, "width": 900 })" << "";
        // Text that crosses the frame's right edge counts as an overlap.
        QTest::newRow("text across a frame") << R"({ "name": "F", "type": "box", "left": 0, "width": 2000, "height": 400 }, { "name": "A", "text": "Qty", "left": 1500, "top": 60, "width": 900 })" << "F and A overlap";
        // A rule through text counts as an overlap.
        QTest::newRow("text on a rule") << R"({ "name": "R", "type": "line", "left": 0, "top": 100, "width": 2000 }, { "name": "A", "text": "Qty", "left": 60, "top": 0, "width": 900 })" << "R and A overlap";
        // At 6 pt, -9999999999.99 needs 1038 twips, more than 900. Widening leftward from left 0
        // reaches the printable edge.
        QTest::newRow("amount widened past the paper's edge") << R"({ "name": "A", "type": "field", "format": "0.00", "align": "right", "left": 0, "width": 900 })" << "the figure \"-9999999999.99\" does not fit its box even at 6 pt (900 twips wide, 1038 needed), and widened it runs into the edge of the printable width";
        // With nothing to its left, the figure has room to widen.
        QTest::newRow("amount widened into the free room beside it") << R"({ "name": "A", "type": "field", "format": "0.00", "align": "right", "left": 2000, "width": 900 })" << "";
        // Widened leftward, the amount would cover part of the name's box.
        QTest::newRow("amount widened into a name") << R"({ "name": "N", "type": "field", "field": "Name", "left": 0, "width": 1950 }, { "name": "A", "type": "field", "format": "0.00", "align": "right", "left": 2000, "width": 900 })" << "and widened it runs into N";
        // A left-aligned short caption leaves its right part free, so the widened figure fits
        // there.
        QTest::newRow("amount widened beside a short caption") << R"({ "name": "L", "text": "Total:", "left": 0, "width": 1950 }, { "name": "A", "type": "field", "format": "0.00", "align": "right", "left": 2000, "width": 900 })" << "";
        // A right-aligned caption's text lies against its right edge, where the widened figure
        // would go.
        QTest::newRow("amount widened into a right-aligned caption") << R"({ "name": "L", "text": "Total:", "align": "right", "left": 0, "width": 1950 }, { "name": "A", "type": "field", "format": "0.00", "align": "right", "left": 2000, "width": 900 })" << "and widened it runs into L";
        // A left-aligned figure widens to the right, into B at 950.
        QTest::newRow("left-aligned amount widened into the next") << R"({ "name": "A", "type": "field", "format": "0.00", "left": 0, "width": 900 }, { "name": "B", "type": "field", "field": "User", "left": 950, "width": 900 })" << "and widened it runs into B";
        // "Ref. No" is right-aligned and ends at 699, and "Type" starts at 704. Five twips is too
        // close.
        QTest::newRow("captions run together") << R"({ "name": "A", "text": "Ref. No", "align": "right", "left": 0, "width": 700 }, { "name": "B", "text": "Type", "left": 704, "width": 900 })" << "the captions \"Ref. No\" (A) and \"Type\" (B) run together";
        // Starting at 760 leaves room for a blank between the words.
        QTest::newRow("captions a blank apart") << R"({ "name": "A", "text": "Ref. No", "align": "right", "left": 0, "width": 700 }, { "name": "B", "text": "Type", "left": 760, "width": 900 })" << "";
        // "Qty" is left-aligned and short, so its text ends well before 704.
        QTest::newRow("a short caption leaves room in its box") << R"({ "name": "A", "text": "Qty", "left": 0, "width": 700 }, { "name": "B", "text": "Bon", "left": 704, "width": 500 })" << "";
        // A quantity's widest figure fits 900 twips once shrunk.
        QTest::newRow("quantity fits when shrunk") << R"({ "name": "A", "type": "field", "format": "0.##", "magnitude": "quantity", "left": 0, "width": 900 })" << "";
        QTest::newRow("total fits") << R"({ "name": "A", "type": "field", "format": "#,##0.00", "aggregate": "sum", "left": 0, "width": 1400 })" << "";
        // The count's seven digits do not fit 300 twips even when shrunk. Widened leftward, they
        // would run into B.
        QTest::newRow("count too narrow") << R"({ "name": "A", "type": "field", "aggregate": "count", "left": 8900, "width": 300, "align": "right" }, { "name": "B", "type": "field", "field": "Code", "left": 8000, "width": 850 })" << "the figure \"9999999\" does not fit";
        // Two lines crossing each other is not a fault.
        QTest::newRow("rules cross") << R"({ "name": "R", "type": "line", "left": 0, "top": 100, "width": 2000 }, { "name": "S", "type": "line", "left": 100, "top": 0, "width": 0, "height": 400 })" << "";
    }
    // This slot runs once per layoutCheck_data row.
    void layoutCheck() {
        QFETCH(QString, items);
        QFETCH(QString, fault);
        // The row's items fill the single section's item list.
        const QString json = QString(R"({ "name": "rptCheck", "paper": { "width": 12240, "height": 15840 },
            "sections": [ { "name": "Section1", "kind": "detail", "height": 600, "items": [ %1 ] } ] })").arg(items);
        // CheckLayout returns one text per fault found.
        const QStringList faults = CheckLayout(ParseLayout(json.toUtf8(), "test"));
        // An empty expected fault means there must be no faults at all.
        if (fault.isEmpty())
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
        else
            QVERIFY2(faults.size() == 1 && faults.first().contains(fault), qPrintable(faults.join("\n")));
    }

    // Every layout the program carries, as designed.
    void everyLayoutIsSound() {
        // The folder comes from a macro set at build time, so the test reads the layouts in the
        // source tree.
        const QDir dir(QStringLiteral(QUILLA_SOURCE_DIR "/layouts"));
        // Every JSON file in the folder is a layout to check.
        const QStringList files = dir.entryList({"*.json"});
        // An empty folder would otherwise pass with no faults.
        QVERIFY(!files.isEmpty());
        QStringList faults;
        for (const QString& f : files)
            faults << CheckLayout(LoadLayout(dir.filePath(f)));
        for (const QString& fault : faults) // each in full: a long list would be cut short
            qWarning().noquote() << fault;
        // Each fault has already been printed above, so this only fails the test.
        QVERIFY(faults.isEmpty());
    }

    // Pages handed on one by one are the pages of the whole layout, numbered alike; the
    // rows are read twice only where the pages print their number of pages and there are
    // too many of them to keep from the counting pass.
    void pagesHandedOnAsTheyAreFinished() {
        // This builds 1000 rows in groups of 90 by n / 90, making companies 0 to 11.
        ReportTable big;
        big.columns = {"Code", "Name", "cmp", "CompName", "Net"};
        for (int n = 0; n < 1000; ++n)
            big.rows << QVariantList{QString("C%1").arg(n), QString("Item %1").arg(n), n / 90, QString("Company %1").arg(n / 90),
                                     n * 1.25};
        // kept is the number of row values LayOutPages may keep from its first reading. reads is
        // how many times the row source should be opened.
        struct Case {
            bool withTotal;
            qsizetype kept;
            int reads;
        };
        // 1,000 rows of five values.
        for (const Case& c : {Case{true, kKeptLayoutValues, 1}, Case{true, 4999, 2}, Case{true, 5000, 1},
                              Case{false, 100, 1}}) {
            const bool withTotal = c.withTotal;
            QByteArray json(kGrouped);
            // Only "Page %p" remains, so no page prints the total.
            if (!withTotal)
                json.replace("Page %p of %P", "Page %p");
            const Layout l = ParseLayout(json, "test");
            // LayOut builds all pages at once and serves as the reference for the streamed pages.
            const RenderedReport whole = LayOut(l, big, QDate(2026, 3, 5));
            // More than 20 pages, so the pages are really handed on one at a time.
            QVERIFY(whole.pages.size() > 20);
            QList<RenderedPage> handed;
            int reads = 0, pages = 0;
            // A reading of a statement: the connection serves one at a time.
            struct OneReadingAtATime : TableRows {
                OneReadingAtATime(const ReportTable& t, int& open) : TableRows(t), open_(open) {
                    // The counter must be zero on opening.
                    QCOMPARE_EQ(open_, 0);
                    ++open_;
                }
                // Closing the reader gives the counter back, so a later reading may open.
                ~OneReadingAtATime() override { --open_; }
                int& open_;
            };
            int open = 0;
            // The arguments are the layout, a factory called once per reading, the date, a sink
            // for each finished page, the page count written back, and the limit of kept values.
            const RenderedReport paper = LayOutPages(
                l,
                [&] {
                    ++reads;
                    // Each call counts one reading and opens a fresh reader over the same table.
                    return std::make_unique<OneReadingAtATime>(big, open);
                },
                QDate(2026, 3, 5), [&](RenderedPage&& page) { handed << std::move(page); }, &pages, c.kept);
            // The expected count of readings for this case.
            QCOMPARE(reads, c.reads);
            // Pages go only to the sink. The returned report keeps the page size but no pages.
            QVERIFY(paper.pages.isEmpty());
            QCOMPARE(paper.pageHeight, whole.pageHeight);
            QCOMPARE(pages, int(whole.pages.size()));
            QCOMPARE(handed.size(), whole.pages.size());
            // A copy of the whole report with the handed pages put in lets texts() compare the two
            // page by page.
            RenderedReport streamed = whole;
            streamed.pages = handed;
            for (int p = 0; p < pages; ++p)
                QCOMPARE(streamed.texts(p), whole.texts(p));
            // The last page's number, and its total when printed, equals the page count.
            QVERIFY(whole.texts(pages - 1).contains(withTotal ? QString("Page %1 of %1").arg(pages) : QString("Page %1").arg(pages)));
        }
    }

    // This test writes the PDF page by page from LayOutPages, without keeping a full report.
    void pdfWrittenPageByPage() {
        const Layout l = ParseLayout(kGrouped, "test");
        const ReportTable t = table();
        QTemporaryDir dir;
        const QString path = dir.filePath("paged.pdf");
        // begin() gets a report with a title and paper size but no pages. The pages come later
        // through page().
        RenderedReport paper;
        paper.title = l.title;
        paper.pageWidth = l.paperWidth;
        paper.pageHeight = l.paperHeight;
        PdfPageWriter writer(path);
        QString error;
        QVERIFY2(writer.begin(paper, &error), qPrintable(error));
        int pages = 0;
        // No limit is passed, so LayOutPages uses its default for kept values.
        LayOutPages(l, [&] { return std::make_unique<TableRows>(t); }, QDate(2026, 3, 5),
                    [&](RenderedPage&& page) { writer.page(page); }, &pages);
        // finish() completes the file after the last page and reports any error.
        QVERIFY2(writer.finish(&error), qPrintable(error));
        QCOMPARE(pages, 2);
        QProcess text;
        text.start("pdftotext", {"-layout", path, "-"});
        // 30 seconds for pdftotext. Its output is checked below.
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        // Both page numbers and the last group's name must appear in the text.
        QVERIFY2(printed.contains("Page 1 of 2") && printed.contains("Page 2 of 2") && printed.contains("Company 3"),
                 qPrintable(printed));
        // A folder that is not there: said, and nothing written.
        PdfPageWriter nowhere(dir.filePath("missing/x.pdf"));
        // begin() fails and gives a reason instead of writing a file.
        QVERIFY(!nowhere.begin(paper, &error));
        QVERIFY(!error.isEmpty());
    }

    // This test writes the PDF with PdfExporter from the finished report and checks it.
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
        // Every PDF starts with the "%PDF" header.
        QVERIFY(bytes.startsWith("%PDF"));
        // "/Type /Page" is counted only when followed by a newline, carriage return, blank or
        // slash, which leaves out "/Type /Pages". The sum must equal the two laid-out pages.
        QCOMPARE(int(bytes.count("/Type /Page\n")) + int(bytes.count("/Type /Page\r")) +
                     int(bytes.count("/Type /Page ")) + int(bytes.count("/Type /Page/")),
                 2);
        // The preview draws the same pages.
        const QImage page = PageImage(r, 0, 48);
        // At 48 dpi, twips divide by 30: 12240 by 15840 becomes 408 by 528 pixels.
        QCOMPARE(page.size(), QSize(12240 * 48 / 1440, 15840 * 48 / 1440));
    }
};

int main(int argc, char** argv) {
    // The offscreen platform is set before the application starts, so fonts and painting work
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QGuiApplication must exist for the font metrics and image painting the tests use.
    QGuiApplication app(argc, argv);
    TestReportEngine test;
    // qExec runs every test slot and returns the number of failures as the exit code.
    return QTest::qExec(&test, argc, argv);
}
#include "test_report_engine.moc"
