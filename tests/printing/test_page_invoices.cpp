// The page and thermal invoices: every layout's fixed texts on the laid-out page, the
// customer, discount, balance and note blocks shown and hidden as the settings say, and
// the company groups with their totals.

#include "printing/page_invoice.h"
#include "printing/print_invoice.h"
#include "support/test_database.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRegularExpression>

using namespace quilla;
using quilla::test::exec;

namespace {

// Invoice style numbers 6 to 16. The rows of amountsPrintWithTheirDecimals_data map each number to
// its layout, for example 6 to rptInv1 and 16 to rptInvThermShort.
const int kStyles[] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Numbered sentences are appended until the note reaches at least 850 characters, then it is cut
// to exactly 850, so the last sentence ends mid-way. Callers compare it after simplified(), so
// whitespace differences from wrapping don't matter.
QString longNote() {
    QString note;
    for (int i = 1; note.size() < 850; ++i)
        note += QString("%1. Goods are exchanged within seven days against this bill, unopened and in their packs. ").arg(i);
    return note.left(850);
}

// Invoice 12: the hard case. 95 lines with 60-character names and amounts that are binary
// fractions as sums read back from the database are; a customer with a long name and
// address whose balance is negative and six digits long; an 850-character warranty note
// and a 400-character end note.
void hardInvoice(const data::Database& db) {
    const QDate d(2026, 3, 10);
    // Every line name gets a two-digit index prefix from the insert below, for example "07
    // Clavulanate ...".
    const QString name = "Clavulanate Potassium Extended Release Film-Coated Tablets"; // 60 with the prefix
    exec(db, "INSERT INTO Customer (CID, Name, Address, Contact, AID, Typ) VALUES (8, "
             "'Al-Shifa Pharmacy and General Store Wholesale Medicine Suppliers', "
             "'Shop 14, Ground Floor, Falak Naz Plaza, Main Shahrah-e-Faisal near Nursery Bus Stop, Karachi East', "
             "'021-34567890', 2, 1)");
    // The amounts carry floating-point noise such as 9643.64000000001 and 19.999999999, so the
    // layouts must round them to two decimals.
    exec(db, "INSERT INTO InvM (InvNo, Dat, INVTIME, CID, SMID, TAr, Total, Disc, DiscType, Net, Rec, Returned, CompN) "
             "VALUES (12, ?, '12:05', 8, 3, 2, 9643.64000000001, 19.999999999, 1, 9623.64000000001, 1246.6, 0.1, 'TILL-2')",
             {d});
    // For i from 1 to 95, i % 3 picks both the code and the net: remainder 0 gives G1 at 1246.6
    // (31 lines), 1 gives A1 at 343.76 (32 lines) and 2 gives G2 at 8053.28 (32 lines).
    const double nets[] = {1246.6, 343.76, 8053.28000000001};
    const char* codes[] = {"G1", "A1", "G2"};
    // STP is the net divided by 3, a repeating fraction. Stax is 0.1 + 0.2, which in double
    // arithmetic is slightly above 0.3. Both must still print with at most two decimals.
    for (int i = 1; i <= 95; ++i)
        exec(db, "INSERT INTO Invoice (InvNo, SNO, Code, Name, Batch, STP, Qty, Unt, Pack, Bon, Disc, Stax, Net, Profit, SaleType) "
                 "VALUES (12, ?, ?, ?, 'BX-2291', ?, 3, 1, 10, 0, 2.5, ?, ?, 1, 'S')",
                 {i, codes[i % 3], QString("%1 %2").arg(i, 2, 10, QChar('0')).arg(name), nets[i % 3] / 3, 0.1 + 0.2, nets[i % 3]});
    // The negative six-digit balance tests the width of the balance boxes and their handling of
    // the sign.
    exec(db, "INSERT INTO CustAcc (SNO, CID, Dat, Entry, RefNo, BillTot, Debit, Balance, Loc) "
             "VALUES (2, 8, ?, 1, 12, 8053.28000000001, 1246.6, -123456.78, 1)",
             {d});
    // The warranty note gets the full 850 characters. The end note, Valu2 of Info row 4, gets the
    // first 400.
    exec(db, "UPDATE warranty SET txt = ? WHERE sno = 1", {longNote()});
    exec(db, "UPDATE Info SET Valu2 = ? WHERE Nbr = 4", {longNote().left(400)}); // the end note
}

} // namespace

// Every test starts from a freshly seeded database and a new session, both built in init().
class TestPageInvoices : public test::DatabaseTestCase {
    Q_OBJECT

    platform::Session session;
    // Reset to defaults in init(). Each test then switches on only the flags it needs.
    platform::OptionModel options;

    // Returns an empty RenderedReport when preparation yields no report, for example for an
    // invoice without lines, as companyGroups shows for invoice 404.
    platform::report::RenderedReport render(int style, int n) {
        printing::PageInvoice inv = printing::PreparePageInvoice(session, options, style, n);
        if (!inv.report)
            return {};
        return printing::RenderPageInvoice(session, inv);
    }
    // Joins the texts of all pages in page order, so a caption is found wherever pagination puts
    // it.
    QStringList texts(const platform::report::RenderedReport& r) {
        QStringList all;
        for (int p = 0; p < r.pages.size(); ++p)
            all << r.texts(p);
        return all;
    }
    // Returns the text of the first element with that item name on any page. "<hidden>" marks an
    // item that was not printed at all, which keeps it apart from an item printed with an empty
    // string.
    QString item(const platform::report::RenderedReport& r, const QString& name) {
        for (int p = 0; p < r.pages.size(); ++p)
            if (const auto e = r.elementsOf(p, name); !e.isEmpty())
                return e.first()->text;
        return "<hidden>";
    }

private Q_SLOTS:
    // Invoice 10 is a credit sale to customer 7, with lines for two companies. Invoice 11 is a
    // cash sale to the walk-in customer 1. The session is rebuilt and reopened only after all rows
    // are inserted, so it reads the seeded data.
    void init() {
        freshDatabase();
        const QDate d(2026, 3, 9);
        exec(db(), "INSERT INTO Company (ID, Name) VALUES (4, 'Getz Pharma'), (5, 'Abbott')");
        exec(db(), "INSERT INTO Customer (CID, Name, Address, Contact, AID, Typ) VALUES (7, 'Rahat Medical', 'Saddar', '0300', 2, 1), (1, 'Walk-in', '', '', 0, 0)");
        exec(db(), "INSERT INTO Area (AID, Name, ShortName) VALUES (2, 'Saddar', 'SDR')");
        exec(db(), "INSERT INTO Salesman (SMID, Name) VALUES (3, 'Asif')");
        exec(db(), "INSERT INTO Stock (SNO, Code, Name, cmp, Pack) VALUES (1, 'G1', 'Gastro', 4, 10), (2, 'G2', 'Getzlox', 4, 10), (3, 'A1', 'Brufen', 5, 10)");
        exec(db(), "INSERT INTO BatchExpiry (SNO, Code, Batch, ExpDate) VALUES (1, 'G1', 'B1', ?)", {QDate(2027, 5, 1)});
        // Invoice 10 totals 700, with a discount of 5 of type 2 and 200 received. The
        // percentDiscountOfRptInv2 test shows this discount as "(5%)".
        exec(db(), "INSERT INTO InvM (InvNo, Dat, INVTIME, CID, SMID, TAr, Total, Disc, DiscType, Net, Rec, CompN) "
                   "VALUES (10, ?, '10:30', 7, 3, 2, 700, 5, 2, 665, 200, 'TILL-2'), (11, ?, '11:00', 1, 0, 0, 50, 0, 0, 50, 50, 'TILL-1')", {d, d});
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Name, Batch, STP, Qty, Unt, Pack, Bon, Disc, Stax, Net, Profit, SaleType) VALUES "
                   "(10, 1, 'G1', 'Gastro', 'B1', 100, 3, 0, 10, 1, 10, 0, 270, 20, 'S'), "
                   "(10, 2, 'A1', 'Brufen', 'B9', 50, 4, 5, 10, 0, 0, 0, 225, 15, 'S'), "
                   "(10, 3, 'G2', 'Getzlox', 'B2', 205, 1, 0, 10, 0, 0, 0, 205, 9, 'S'), "
                   "(11, 1, 'A1', 'Brufen', 'B9', 50, 1, 0, 10, 0, 0, 0, 50, 4, 'S')");
        // The ledger balance of 1500 is taken after the 700 bill and the 200 payment.
        // balanceAndDiscountBlocks derives the previous balance from these figures.
        exec(db(), "INSERT INTO CustAcc (SNO, CID, Dat, Entry, RefNo, BillTot, Debit, Balance, Loc) VALUES (1, 7, ?, 1, 10, 700, 200, 1500, 1)", {d});
        exec(db(), "INSERT INTO warranty (sno, txt) VALUES (1, 'Warranted by the makers'), (2, 'Second note')");
        exec(db(), "INSERT INTO Info (Nbr, Valu, Valu2) VALUES (1, 'Al-Noor', NULL), (4, 'Ph', 'Thank you')");
        t->close();
        session = platform::Session{};
        session.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        session.BusinessName = "Al-Noor";
        session.CurrentUser = "Nadia";
        options = platform::OptionModel{};
    }
    void cleanup() {
        session.MainConnection.reset();
        t.reset();
    }

    // The fixed texts each layout is designed with, as the invoice layouts list them.
    void everyLayoutCarriesItsCaptions_data() {
        // Texts are matched character for character, including the doubled colons and spacing each
        // layout uses.
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("captions");
        const QStringList inv = {"I N V O I C E"};
        QTest::newRow("rptInv1") << "rptInv1" << inv + QStringList{"Customer :", "Inv No:", "Invoice Date:", "Address: :", "Area :", "Salesman :", "S.Rep :", "S.No.", "Code", "Item Description", "STP", "Qty", "STax", "Disc", "Net Amount", "Batch", "UNTs", "N E T   T O T A L :", ".00", "Warranty:", "For", "Items:", "Previous Balance:", "Grand Total:", "Amount Received:", "Net Balance:", "G R A N D  T O T A L :", "Discount Value:"};
        QTest::newRow("rptInv2") << "rptInv2" << inv + QStringList{"Customer :", "Inv No:", "Invoice Date:", "Reg #/Ward #", "Ref #", "S.No.", "Company", "Item Description", "STP", "Qty", "STax", "Disc", "Net Amount", "UNTs", "Warranty:", "For", "Items:", "T O T A L :", ".00", "Dicount", "Net Balance:"};
        QTest::newRow("rptInv3") << "rptInv3" << inv + QStringList{"Customer :", "Inv No:", "Invoice Date:", "Reg #/Ward #", "Ref #", "Particulars", "Rate", "Quantity", "Net Amount", "Company", "T O T A L :", ".00", "Note:", "Warranty:", "For", "Items:", "Dicount", "Net Balance:"};
        const QStringList halfPage = {"Item Description", "STP", "Qty", "STax", "Disc", "Net Amount", "Unts", "T O T A L :", ".00", "Warranty:", "For", "Items:", "Previous Balance:", "Grand Total:", "Amount Received:", "Net Balance:"};
        QTest::newRow("rptInv6") << "rptInv6" << inv + QStringList{"Cust:", "Inv No:", "Date:", "Add: :", "Area :", "S.man :", "S.Rep :"} + halfPage;
        QTest::newRow("rptInv4inch") << "rptInv4inch" << inv + QStringList{"Cust:", "Inv No:", "Date:", "Add: :"} + halfPage;
        const QStringList company = {"Sale Invoice", "Sold To :", "Invoice Date :", "Saleman :", "Invoice No :", "Code", "Description", "Batch", "Qty", "Bon", "T. Price", "Gross", "S.Tax", "Disc", "D.Val", "Total", "Warranty:", "For", "Grand Total :", ".00", "Previous Balance:", "Grand Total:", "Amount Received:", "Net Balance:"};
        QTest::newRow("rptInvComp") << "rptInvComp" << company + QStringList{"SNO", "Exp.Date", "Total  for"};
        QTest::newRow("rptInvCompAdj") << "rptInvCompAdj" << company + QStringList{"ExpDate"};
        QTest::newRow("rptInvTherm1") << "rptInvTherm1" << inv + QStringList{"Customer :", "Inv No:", "Date:", "Address: :", "User:", "Comp :", "Name", "Rate", "Pack", "Unt", "Disc", "Net Amount", "T O T A L :", ".00", "Net Amount:", "Discount:", "Note", "Received:", "Excess:"};
        QTest::newRow("rptInvThermGS15") << "rptInvThermGS15" << inv + QStringList{"Cust:", "Inv:", "Date:", "Add:", "Item Name", "Rate", "Qty", "Net Amount", ".00", "Note:", "Warranty:", "For", "Items:", "Net Amount:", "Discount:", "Received:", "Excess:"};
        QTest::newRow("rptInvThermGS") << "rptInvThermGS" << inv + QStringList{"Cust :", "Inv:", "Date:", "Add :", "Printet by", "Saved by:", "Name", "Rate", "Qty", "Net Amount", "T O T A L :", ".00", "Note:", "Warranty:", "For", "Items:", "Net Amount:", "Discount:", "Received:", "Excess:"};
        QTest::newRow("rptInvThermShort") << "rptInvThermShort" << inv + QStringList{"Customer :", "Inv No:", "Date:", "Address: :", "User:", "Comp :", "Name", "Rate", "Pack", "Unt", "Net Amount", "T O T A L :", ".00", "Net Amount:", "Extra Disc:", "Note", "Received:", "Excess:", "Disc:"};
    }
    // LoadLayout reads the layout without any data. Only Label items are collected, so a caption
    // can't be satisfied by a field's value. A failure names both the layout and the missing
    // caption.
    void everyLayoutCarriesItsCaptions() {
        QFETCH(QString, layout);
        QFETCH(QStringList, captions);
        const platform::report::Layout l = platform::report::LoadLayout(layout);
        QStringList labels;
        for (const auto& s : l.sections)
            for (const auto& it : s.items)
                if (it.kind == platform::report::ItemKind::Label)
                    labels << it.text;
        for (const QString& c : captions)
            QVERIFY2(labels.contains(c), qPrintable(layout + " lacks \"" + c + "\""));
    }

    // Every style over the hard invoice: no two things printed on one spot, every line of
    // text within its box and the box within the paper's margins, nothing shortened that
    // should have wrapped.
    void hardDataStaysInItsBoxes_data() {
        QTest::addColumn<int>("style");
        for (const int style : kStyles)
            QTest::newRow(qPrintable(QString::number(style))) << style;
    }
    // Check7 turns on the heading, Check8 the balance block and Check18 the end note. Option17 off
    // with Option18 on shows the warranty note, as companyGroups shows by turning it off the other
    // way round.
    void hardDataStaysInItsBoxes() {
        QFETCH(int, style);
        hardInvoice(session.db());
        options.Check7 = options.Check8 = options.Check18 = true;
        options.Option17 = false;
        options.Option18 = true;
        printing::PageInvoice inv = printing::PreparePageInvoice(session, options, style, 12);
        QVERIFY(inv.report);
        const platform::report::Layout& l = inv.report->layout();
        const auto r = printing::RenderPageInvoice(session, inv);
        QVERIFY(!r.pages.isEmpty());
        QStringList notes, endNotes;
        for (int p = 0; p < r.pages.size(); ++p) {
            QList<const platform::report::PageElement*> inked;
            for (const auto& e : r.pages[p].elements) {
                const QString where = QString("page %1 %2 \"%3\"").arg(p + 1).arg(e.item, e.text.left(40));
                // Every element, whatever its kind, must lie inside the layout margins. The +1
                // lets the bottom edge reach the bottom margin line itself.
                QVERIFY2(e.rect.left() >= l.marginLeft && e.rect.right() < r.pageWidth - l.marginRight &&
                             e.rect.top() >= l.marginTop && e.rect.bottom() < r.pageHeight - l.marginBottom + 1,
                         qPrintable(where + " leaves the printable area"));
                // Only images and non-blank text count as ink. Empty boxes, shapes and blank texts
                // may share space with other elements without failing the overlap check.
                if (e.kind == platform::report::PageElement::Kind::Image ||
                    (e.kind == platform::report::PageElement::Kind::Text && !e.text.trimmed().isEmpty()))
                    inked << &e;
                if (e.kind != platform::report::PageElement::Kind::Text)
                    continue;
                // Width is measured with the same font the report draws with, so the check matches
                // what is printed.
                const QFontMetricsF m(platform::report::ReportFont(e.font));
                const QStringList lines = e.text.split('\n');
                // Wrapped text must have room for all its lines at the element's line height. A
                // single line is exempt, so a one-line box may be shorter than the line height.
                QVERIFY2(lines.size() == 1 || lines.size() * e.lineHeight <= e.rect.height(), qPrintable(where));
                for (const QString& line : lines)
                    QVERIFY2(m.horizontalAdvance(line) <= e.rect.width(), qPrintable(where + " is wider than its box"));
                // The warranty (Lbwr) and end-note (LblNote) texts are gathered from all pages for
                // the whole-text checks below.
                if (e.item == "Lbwr")
                    notes << e.text;
                if (e.item == "LblNote")
                    endNotes << e.text;
            }
            // Compares every pair of inked elements on the page, so any two things printed on one
            // spot are reported by item name and text.
            for (int a = 0; a < inked.size(); ++a)
                for (int b = a + 1; b < inked.size(); ++b)
                    QVERIFY2(!inked[a]->rect.intersects(inked[b]->rect),
                             qPrintable(QString("page %1: %2 \"%3\" overlaps %4 \"%5\"")
                                            .arg(p + 1)
                                            .arg(inked[a]->item, inked[a]->text.left(30), inked[b]->item, inked[b]->text.left(30))));
        }
        // The warranty note is printed whole (wrapped, never cut), where the layout has one.
        if (style != 11 && style != 16) { // two receipts without one
            // Turning line breaks into spaces and simplifying makes the comparison ignore where
            // the wraps fell. Equality then proves that no word was dropped or shortened.
            QVERIFY(!notes.isEmpty());
            QCOMPARE(notes.first().replace('\n', ' ').simplified(), longNote().simplified());
        }
        if (style != 7 && style != 8) { // the end note, where the layout prints one
            // The last end note found is checked, because the end note comes after the lines and
            // may fall on the final page.
            QVERIFY(!endNotes.isEmpty());
            QCOMPARE(endNotes.last().replace('\n', ' ').simplified(), longNote().left(400).simplified());
        }
    }

    // Amounts on paper have two decimals at the most, whatever binary fraction the
    // database hands back; the totals have theirs, and ".00" never follows a figure that
    // has decimals of its own.
    void amountsPrintWithTheirDecimals_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("total"); // the item printing the total of the lines
        // The row name is the layout that the style number selects.
        QTest::newRow("rptInv1") << 6 << "SumNet";
        QTest::newRow("rptInv2") << 7 << "SumNet";
        QTest::newRow("rptInv3") << 8 << "SumNet";
        QTest::newRow("rptInvComp") << 9 << "SumNet";
        QTest::newRow("rptInvCompAdj") << 10 << "SumNet";
        QTest::newRow("rptInvTherm1") << 11 << "SumNet";
        QTest::newRow("rptInv6") << 12 << "SumNet";
        // This style has no item printing the total of the lines, so the total comparison is
        // skipped for it.
        QTest::newRow("rptInvThermGS15") << 13 << "";
        QTest::newRow("rptInvThermGS") << 14 << "SumNet";
        QTest::newRow("rptInv4inch") << 15 << "SumNet";
        QTest::newRow("rptInvThermShort") << 16 << "SumNet";
    }
    void amountsPrintWithTheirDecimals() {
        QFETCH(int, style);
        QFETCH(QString, total);
        hardInvoice(session.db());
        options.Check8 = options.Check18 = true;
        options.Option17 = false;
        options.Option18 = true;
        const auto r = render(style, 12);
        // Matches a digit followed by a point and three or more digits, or a digit followed by an
        // exponent. A raw value such as 9643.64000000001, or a number in scientific form, anywhere
        // on the paper fails the test.
        static const QRegularExpression longFraction("\\d\\.\\d{3,}|\\de[+-]?\\d");
        for (const QString& t : texts(r))
            QVERIFY2(!longFraction.match(t).hasMatch(), qPrintable(t));
        // 31 x 1246.6 + 32 x 343.76 + 32 x 8053.28
        if (!total.isEmpty())
            QCOMPARE(item(r, total), QString("307,349.88"));
        // The total has decimals of its own, so the ".00" caption must not appear as a text on any
        // page.
        QVERIFY(!texts(r).contains(".00"));
    }

    // The caption depends on the figure before it. A field format with decimals hides it, a
    // whole-number format shows it, and a label holding "9643.64" or nothing hides it, while
    // "9644" shows it.
    void decimalsCaptionOnlyAfterAWholeNumber_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("figure"); // the item before the caption
        QTest::addColumn<QString>("format"); // a field's format, or a label's text
        QTest::addColumn<bool>("shown");
        QTest::newRow("total with decimals") << "rptInv2" << "SumNet" << "#,##0.00" << false;
        QTest::newRow("whole total") << "rptInv2" << "SumNet" << "#,##0" << true;
        QTest::newRow("whole total, company-wise") << "rptInvComp" << "SumNet" << "#,##0" << true;
        QTest::newRow("amount with decimals") << "rptInvThermGS15" << "Label36" << "9643.64" << false;
        QTest::newRow("whole amount") << "rptInvThermGS15" << "Label36" << "9644" << true;
        QTest::newRow("no amount") << "rptInvThermGS15" << "Label36" << "" << false;
    }
    // PageReport loads the layout without data. The figure is edited in place: a Field gets the
    // format, a Label gets the text. ShowDecimalsCaptions then sets the caption's visibility, and
    // each of these layouts must have exactly one ".00" item.
    void decimalsCaptionOnlyAfterAWholeNumber() {
        QFETCH(QString, layout);
        QFETCH(QString, figure);
        QFETCH(QString, format);
        QFETCH(bool, shown);
        platform::report::PageReport r(layout);
        platform::report::Item* it = r.layout().item(figure);
        QVERIFY(it);
        if (it->kind == platform::report::ItemKind::Field)
            it->format = format;
        else
            it->text = format;
        printing::ShowDecimalsCaptions(r);
        int captions = 0;
        for (const auto& s : r.layout().sections)
            for (const auto& c : s.items)
                if (c.text == ".00") {
                    ++captions;
                    QCOMPARE(c.visible, shown);
                }
        QCOMPARE(captions, 1);
    }

    // A heading row holding only "." means blank. With Check7 off the four heading items are still
    // present but print empty strings, not "<hidden>". With it on, the name and first address
    // print, while the "." rows print blank. Nowhere may a lone "." reach the paper.
    void noPlaceholdersForAnEmptyHeading() {
        session.AddressLine1 = "Plot 7, Hyderi Market";
        session.AddressLine2 = ".";
        session.ContactLine = ".";
        for (const int style : {6, 7, 9, 12, 15}) {
            options.Check7 = false; // no heading: the four labels print nothing
            auto r = render(style, 10);
            for (const char* h : {"Lbcomp", "Lbadd1", "Lbadd2", "LbTel"})
                QCOMPARE(item(r, h), QString(""));
            QVERIFY(!texts(r).contains("."));
            options.Check7 = true; // a blank row of the heading is blank on paper too
            r = render(style, 10);
            QCOMPARE(item(r, "Lbcomp"), QString("Al-Noor"));
            QCOMPARE(item(r, "Lbadd1"), QString("Plot 7, Hyderi Market"));
            QCOMPARE(item(r, "Lbadd2"), QString(""));
            QCOMPARE(item(r, "LbTel"), QString(""));
        }
    }

    void everyLayoutShowsItsFixedTexts_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("fixed");
        QTest::newRow("rptInv1") << 6 << QStringList{"I N V O I C E", "Customer :", "Inv No:", "Invoice Date:", "Address: :", "Area :", "Salesman :", "S.Rep :", "S.No.", "Item Description", "Net Amount", "N E T   T O T A L :", "Items:", "Net Balance:"};
        QTest::newRow("rptInv2") << 7 << QStringList{"I N V O I C E", "Reg #/Ward #", "Ref #", "Company", "T O T A L :", "Dicount", "Net Balance:"};
        QTest::newRow("rptInv3") << 8 << QStringList{"Particulars", "Rate", "Quantity", "T O T A L :", "Note:"};
        QTest::newRow("rptInvComp") << 9 << QStringList{"Sale Invoice", "Sold To :", "Invoice Date :", "Saleman :", "Invoice No :", "SNO", "Exp.Date", "T. Price", "D.Val", "Total  for", "Grand Total :"};
        QTest::newRow("rptInvCompAdj") << 10 << QStringList{"Sale Invoice", "ExpDate", "Grand Total :"};
        QTest::newRow("rptInvTherm1") << 11 << QStringList{"I N V O I C E", "Customer :", "User:", "Comp :", "Pack", "Unt", "T O T A L :", "Net Amount:", "Discount:", "Received:", "Excess:"};
        QTest::newRow("rptInv6") << 12 << QStringList{"Cust:", "Add: :", "S.man :", "Unts", "T O T A L :", "Previous Balance:"};
        QTest::newRow("rptInvThermGS15") << 13 << QStringList{"Cust:", "Inv:", "Item Name", "Items:", "Net Amount:"};
        QTest::newRow("rptInvThermGS") << 14 << QStringList{"Cust :", "Printet by", "Saved by:", "T O T A L :"};
        QTest::newRow("rptInv4inch") << 15 << QStringList{"Cust:", "Date:", "Item Description", "Grand Total:"};
        QTest::newRow("rptInvThermShort") << 16 << QStringList{"Extra Disc:", "Disc:", "Net Amount:"};
    }
    void everyLayoutShowsItsFixedTexts() {
        QFETCH(int, style);
        QFETCH(QStringList, fixed);
        options.Check8 = true;
        options.Option17 = false;
        options.Option18 = true;
        const auto r = render(style, 10);
        QVERIFY(!r.pages.isEmpty());
        const QStringList all = texts(r);
        for (const QString& f : fixed)
            QVERIFY2(all.contains(f), qPrintable(f + " is missing"));
        // Some layouts print line names in upper case, so either form is accepted.
        QVERIFY(all.contains("Gastro") || all.contains("GASTRO"));
    }

    // Label7 joins the customer number and name with "--", and Label16 does the same for the area.
    // The previous balance of 1000 comes from 1500 + 200 - 700. The grand total of 1700 is 1000
    // plus the 700 bill, the amount received is 200 and the net balance is 1700 - 200 = 1500.
    // Clearing Check8 hides only the balance block, and the discount block (label41) stays.
    void balanceAndDiscountBlocks() {
        options.Check8 = true;
        auto r = render(6, 10);
        QCOMPARE(item(r, "Label7"), QString("7--Rahat Medical"));
        QCOMPARE(item(r, "Label16"), QString("2--Saddar"));
        QCOMPARE(item(r, "Label15"), QString("09-Mar-2026"));
        QCOMPARE(item(r, "Label29"), QString("1000.00")); // 1500 + 200 - 700
        QCOMPARE(item(r, "Label32"), QString("1700.00"));
        QCOMPARE(item(r, "Label34"), QString("200.00"));
        QCOMPARE(item(r, "Label36"), QString("1500.00"));
        QCOMPARE(item(r, "label42"), QString("30.00")); // 100 x 10% x 3
        options.Check8 = false;
        r = render(6, 10);
        QCOMPARE(item(r, "Label29"), QString("<hidden>"));
        QVERIFY(item(r, "label41") != "<hidden>");
        // A cash customer gets neither block.
        options.Check8 = true;
        r = render(6, 11);
        // Invoice 11 belongs to the walk-in cash customer, so both blocks are hidden even with
        // Check8 on.
        QCOMPARE(item(r, "Label29"), QString("<hidden>"));
        QCOMPARE(item(r, "label41"), QString("<hidden>"));
        // The end note under "Use".
        options.Check18 = true;
        // The end note is Valu2 of Info row 4, seeded as "Thank you".
        QCOMPARE(item(render(6, 10), "LblNote"), QString("Thank you"));
    }

    // rptInv2 shows the type-2 discount of 5 as a percentage, and it joins the customer number and
    // name with a single "/".
    void percentDiscountOfRptInv2() {
        const auto r = render(7, 10);
        QCOMPARE(item(r, "Label31"), QString("(5%)"));
        QCOMPARE(item(r, "Label7"), QString("7/Rahat Medical"));
    }

    // Company 4 (Getz Pharma) owns G1 and G2, and company 5 (Abbott) owns A1, so invoice 10 forms
    // two groups. Abbott's subtotal is its single 225 line. Only batch B1 has an expiry row, which
    // prints as "May-2027".
    void companyGroups() {
        options.Option17 = false;
        options.Option18 = true;
        auto r = render(9, 10);
        const QStringList all = texts(r);
        QCOMPARE(all.count("Getz Pharma"), 2); // its group header and its footer
        QCOMPARE(all.count("Abbott"), 2);
        QVERIFY(all.contains("475.00")); // Getz: 270 + 205
        QVERIFY(all.contains("225.00"));
        QVERIFY(all.contains("700.00")); // the grand total, with its decimals
        QVERIFY(all.contains("May-2027")); // the batch's expiry
        QCOMPARE(item(r, "Lbwr"), QString("Warranted by the makers"));
        // Without a note the page footer collapses.
        options.Option18 = false;
        options.Option17 = true;
        r = render(9, 10);
        // With the note switched off, both the warranty heading (Lbwh) and the shape Shape10
        // disappear from the first page.
        QCOMPARE(item(r, "Lbwh"), QString("<hidden>"));
        QVERIFY(r.elementsOf(0, "Shape10").isEmpty());
        // No lines, no output.
        QVERIFY(!printing::PreparePageInvoice(session, options, 9, 404).report);
    }

    void thermalBalanceLine() {
        auto r = render(11, 10);
        // QcBal adds the ledger up: 700 billed less 200 received.
        QCOMPARE(item(r, "Label24"), QString("Net Balanace : 500.00"));
        // The user name comes from session.CurrentUser.
        QCOMPARE(item(r, "Label16"), QString("Nadia / 0"));
        // The cash invoice 11 prints an empty balance line rather than a zero balance.
        QCOMPARE(item(render(11, 11), "Label24"), QString(""));
    }

    void directPrintingSkipsThePreview() {
        // The laser printer kind routes invoices to outputPage. The other callback does nothing,
        // and outputPage records only the direct flag of each call.
        options.selectPrinterKind(data::InvoicePrinter::Laser);
        QList<bool> calls;
        printing::PrintContext pc{session, options, [](const QString&, const QByteArray&) {}};
        pc.outputPage = [&](const platform::report::RenderedReport&, bool direct) { calls << direct; };
        // With Check12 set the invoice goes straight to the printer (direct = true). With it
        // cleared it goes through the preview (direct = false), and the recorded calls must keep
        // that order.
        options.Check12 = true;
        QCOMPARE(int(printing::PrintInvoice(pc, "INV", 10, true).outcome), int(printing::PrintOutcome::Printed));
        options.Check12 = false;
        printing::PrintInvoice(pc, "INV", 10, true);
        QCOMPARE(calls, (QList<bool>{true, false}));
    }
};

int main(int argc, char** argv) {
    // The offscreen platform must be set before QGuiApplication is created, so the tests run
    // without a display. The application object is still needed for the font metrics and
    // rendering.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestPageInvoices test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}
#include "test_page_invoices.moc"
