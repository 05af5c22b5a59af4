// The five dot-matrix layouts, byte for byte against golden files, and the rules of the
// line-printer channel they are written through.

#include "platform/line_printer.h"
#include "printing/text_invoice.h"
#include "printing/usb_invoice.h"
#include "support/golden_invoice.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace quilla::printing;
using namespace quilla::platform::text_forms;

namespace {

namespace golden = quilla::test::golden;

// Builds the layout's line from a golden record and derives the money fields the way the golden
// files expect. With qty 10, stp 12.45 and disc 10, gross is 124.5 and discVal 12.45. Net comes
// from golden::NetOf, so the fixture and the golden side share one rule.
TextInvoiceLine line(const golden::Line& g) {
    TextInvoiceLine l;
    l.code = g.code;
    l.name = g.name;
    l.qty = g.qty;
    l.unt = g.unt;
    l.bon = g.bon;
    l.bonNull = g.bonNull;
    l.stp = g.stp;
    l.disc = g.disc;
    l.gross = g.stp * g.qty;
    l.discVal = g.stp * g.qty * g.disc / 100;
    l.stax = g.stax;
    l.net = golden::NetOf(g);
    return l;
}

// Shorthand for the edge cases. bonNull defaults to false, so a zero bonus is written as 0 unless
// the last argument is true.
TextInvoiceLine line(const char* code, const char* name, double qty, double unt, double bon, double stp,
                     double disc, double stax, bool bonNull = false) {
    return line(golden::Line{code, name, qty, unt, bon, stp, disc, stax, bonNull});
}

// The invoice of the golden files.
TextInvoice fixture() {
    TextInvoice inv;
    inv.number = golden::kNumber;
    inv.cid = golden::kCid;
    inv.customer = golden::kCustomer;
    inv.address = golden::kAddress;
    inv.contact = golden::kContact;
    inv.smid = golden::kSmid;
    inv.salesman = golden::kSalesman;
    inv.date = golden::kDate;
    for (const golden::Line& l : golden::kLines)
        inv.lines << line(l);
    // customerType 1 together with hasAccount is what lets the balance block print in the full
    // golden files. edgeCases shows that clearing either one removes it.
    inv.hasAccount = true;
    inv.balance = golden::kBalance;
    inv.debit = golden::kDebit;
    inv.billTot = golden::kBillTot;
    inv.customerType = 1;
    inv.note = golden::kNote;
    return inv;
}

// All four heading lines are copied whatever the flag, so only printHeading decides whether they
// print. printBalance is on for every caller here.
TextInvoiceSettings settings(bool heading) {
    TextInvoiceSettings s;
    for (int i = 0; i < 4; ++i)
        s.heading[i] = golden::kHeading[i];
    s.printHeading = heading;
    s.printBalance = true;
    s.blankLines = golden::kBlankLines;
    s.time = golden::kTime;
    return s;
}

} // namespace

class TestTextLayouts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each number gets a space on both sides, except that a negative number loses the leading one.
    // A zero before the point is dropped, so 12.45, -3 and 0.5 come out as " 12.45 ", "-3 " and "
    // .5 ". Every line ends in CR LF.
    void channelRules() {
        LinePrinter p;
        p.number(12.45).number(-3).number(0.5).endLine();
        QCOMPARE(p.bytes(), QByteArray(" 12.45 -3  .5 \r\n"));
        LinePrinter c;
        c.text("abcdef").column(4).text("x").endLine(); // past column 4: a new line
        QCOMPARE(c.bytes(), QByteArray("abcdef\r\n   x\r\n"));
        LinePrinter z;
        // Zones are 14 characters wide, and zone() always advances, even from the start of a line.
        // So a lands after 14 spaces and b at offset 28.
        z.zone().text("a").zone().text("b").endLine();
        QCOMPARE(z.bytes(), QByteArray(QByteArray(14, ' ') + "a" + QByteArray(13, ' ') + "b\r\n"));
        LinePrinter r;
        r.numberRightAt(8, 125).textRightAt(16, "9.00").endLine();
        QCOMPARE(r.bytes(), QByteArray("     125   9.00\r\n")); // the last digit on column 8
        LinePrinter k;
        // Columns count from 1, and column(0) on an empty line writes nothing. So a fills column
        // 1, the control code lands on column 3 and b on column 5.
        k.column(0).text("a").column(3).text(QString(QChar(15))).column(5).text("b").endLine();
        QCOMPARE(k.bytes(), QByteArray("a \x0f" " b\r\n")); // control codes take a column too
    }

    // Ten rows: each of layouts 1 to 5, once with the fixture as it is and once with its optional
    // parts stripped.
    void goldenFiles_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("full");
        for (int style = 1; style <= 5; ++style) {
            QTest::newRow(qPrintable(QString("layout %1 full").arg(style))) << style << true;
            QTest::newRow(qPrintable(QString("layout %1 plain").arg(style))) << style << false;
        }
    }
    void goldenFiles() {
        QFETCH(int, style);
        QFETCH(bool, full);
        TextInvoice inv = fixture();
        TextInvoiceSettings s = settings(full);
        // The plain variant removes every optional part at once, so a plain golden file shows the
        // bare layout.
        if (!full) {
            inv.customerType = 0; // a cash customer: no balance block
            inv.note.clear();
            s.blankLines = 0;
        }
        const QByteArray bytes = TextInvoiceBytes(style, inv, s);
        const QString path = golden::PathOf(style, full);
        // With QUILLA_UPDATE_GOLDEN set to 1, the current output overwrites the golden file before
        // the comparison, so the comparison below then matches. This is how the golden files are
        // regenerated.
        if (qEnvironmentVariable("QUILLA_UPDATE_GOLDEN") == "1") {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        // An empty difference means the bytes match; otherwise its text becomes the failure
        // message.
        const QString difference = golden::DifferenceFrom(bytes, path);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void edgeCases() {
        TextInvoice inv = fixture();
        TextInvoiceSettings s = settings(false);
        // Discount total: 10 x 12.45 x 10% + 1 x 100 x 5% = 17.45, rounded first: "17.00".
        inv.lines = {line("A", "A", 10, 0, 0, 12.45, 10, 0), line("B", "B", 1, 0, 0, 100, 5, 0)};
        // Layout 1 serves for every check here that does not name another layout.
        QVERIFY(TextInvoiceBytes(1, inv, s).contains("17.00"));
        // A gross total of 0 is written ".00".
        inv.lines = {line("Z", "Free sample", 0, 1, 1, 0, 0, 0)};
        // Quantity and price are both 0, so the gross total is zero. It is written without a
        // leading zero and right-aligned after 68 spaces.
        QVERIFY(TextInvoiceBytes(1, inv, s).contains(QByteArray(68, ' ') + ".00"));
        // Three blank lines after the invoice: three lines holding LF.
        inv.note.clear();
        s.blankLines = 3;
        // Each blank line is a lone LF followed by the usual CR LF. The note is cleared first so
        // that nothing follows them.
        QVERIFY(TextInvoiceBytes(1, inv, s).endsWith("\n\r\n\n\r\n\n\r\n"));
        // Layout 3's tracing lines and layout 4's block for a zero bonus.
        inv.lines = {line("Q", "Quinine", 12, 3, 2, 9, 0, 0)};
        // Quantity 12, unit 3 and bonus 2 are joined by dashes, and the name is printed in
        // capitals.
        QVERIFY(TextInvoiceBytes(3, inv, s).contains("12---3----2---QUININE"));
        inv.lines = {line("Q", "Quinine", 5, 0, 0, 9, 0, 0)};
        QVERIFY(TextInvoiceBytes(4, inv, s).contains("5----0----| QUININE"));
        inv.lines = {line("Q", "Quinine", 5, 0, 0, 9, 0, 0, true)};
        // With bonNull set, the bonus digit is left out and dashes run through its place, unlike
        // the printed 0 just above.
        QVERIFY(TextInvoiceBytes(4, inv, s).contains("5---------| QUININE"));
        // The balance block only for a customer with an account entry and the setting on.
        inv.customerType = 1;
        QVERIFY(TextInvoiceBytes(1, inv, s).contains("Prev Balance"));
        inv.customerType = 0;
        QVERIFY(!TextInvoiceBytes(1, inv, s).contains("Prev Balance"));
        inv.customerType = 1;
        inv.hasAccount = false;
        QVERIFY(!TextInvoiceBytes(1, inv, s).contains("Prev Balance"));
        inv.hasAccount = true;
        s.printBalance = false;
        QVERIFY(!TextInvoiceBytes(1, inv, s).contains("Prev Balance"));
    }

    void usbLayout() {
        TextInvoice inv = fixture();
        TextInvoiceSettings s = settings(true);
        quilla::platform::OptionModel o;
        // 10 lines, the heading, not "Always on Credit", 2 blank lines: 200 x 38 + 1000 + 2800.
        s.blankLines = 2;
        QCOMPARE(UsbPageHeight(10, s, o), 11400);
        o.Option20 = true;
        o.Option21 = false;
        // The 2800 term of the sum above drops out, taking the height from 11400 to 8600.
        QCOMPARE(UsbPageHeight(10, s, o), 8600);
        inv.lines = {line("Q", "Quinine", 5, 0, 1, 9, 0, 0)};
        QStringList texts;
        for (const UsbLine& l : UsbInvoiceLines(inv, s, o))
            texts << l.text;
        // Net is 5 x 9 = 45.00, with no discount or tax; the name is capitalised as in the text
        // layouts.
        QVERIFY(texts.contains("   5    1  | QUININE                   |    9.00 |   0.00 |    0.00 |     45.00")); // column 4
        // The totals row counts the one line and carries its zero discount, zero tax and 45.00
        // net, each at a fixed position.
        QVERIFY(texts.contains("INVOICE TOTAL : Items : 1" + QString(29, ' ') + "0.00" + QString(6, ' ') + "0.00" + QString(7, ' ') + "45.00"));
        // The note block comes with note 1 or 2 chosen, even when its text is empty.
        inv.note.clear();
        // Only Option18 brings the WARRANTY line here, since the note text is now empty; Option17
        // with Option18 cleared leaves it out.
        o.Option18 = true;
        QStringList withNote;
        for (const UsbLine& l : UsbInvoiceLines(inv, s, o))
            withNote << l.text;
        QVERIFY(withNote.contains("WARRANTY:"));
        o.Option18 = false;
        o.Option17 = true;
        QStringList without;
        for (const UsbLine& l : UsbInvoiceLines(inv, s, o))
            without << l.text;
        QVERIFY(!without.contains("WARRANTY:"));
        // The page: one cell per character at 10 characters per inch.
        const auto pages = UsbInvoicePages(inv, s, o);
        // The one item line fits on a single page.
        QCOMPARE(pages.pages.size(), 1);
        QCOMPARE(pages.pageWidth, 12000);
    }
};

// Runs without a GUI application object, so the test needs no display.
QTEST_GUILESS_MAIN(TestTextLayouts)
#include "test_text_layouts.moc"
