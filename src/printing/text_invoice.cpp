/*
 * Loads one invoice's detail rows, its customer account entry and an optional warranty note into a
 * TextInvoice, then renders it as printer bytes in one of five fixed-column layouts.
 * LoadTextInvoice passes every printed text through PrinterSafe. TextInvoiceBytes builds a Writer,
 * which computes Totals once in its constructor. Its run() then writes the chosen layout, the
 * optional balance block, the optional note and the trailing blank lines into one LinePrinter.
 * Fields are placed by absolute column and by padding with Blanks and Repeat, so the printed width
 * of each number decides where the text after it lands.
 */
#include "printing/text_invoice.h"

#include "data/lookups.h"
#include "data/number_format.h"
#include "platform/line_printer.h"

#include <QLocale>

namespace quilla::printing {

using namespace platform::text_forms;

namespace {

using namespace escp;

// Wraps one control character as a one-character QString so it can be joined with text.
QString S(char c) { return QString(QChar(c)); }
// Up to 15 significant digits and no forced decimals, so 12 prints as 12 and 2.5 as 2.5; several
// column offsets below are computed from this length.
QString num(double v) { return QString::number(v, 'g', 15); } // a number joined into text

struct Totals {
    double gross = 0, disc = 0, tax = 0, net = 0;
    int lines = 0;
};

// Style 5 rebuilds gross as price times quantity; the other styles take the stored gross. Discount
// is recomputed from the percentage: qty 10, stp 25, disc 4 adds 10. Tax also counts bonus units:
// stax 1.5, qty 10, bon 2 adds 18. Net is the plain sum of the stored nets.
Totals totalsOf(const TextInvoice& inv, int style) {
    Totals t;
    for (const TextInvoiceLine& l : inv.lines) {
        t.gross += style == 5 ? l.stp * l.qty : l.gross;
        t.disc += l.qty * l.stp * l.disc / 100;
        t.tax += l.stax * (l.qty + l.bon);
        t.net += l.net;
        ++t.lines;
    }
    return t;
}

// Balance plus received cash minus bill total: balance 500, debit 200 and billTot 300 give 400.
double previousBalance(const TextInvoice& inv) { return inv.balance + inv.debit - inv.billTot; }

// Holds references to the invoice and the settings, so both must outlive it; TextInvoiceBytes uses
// a temporary Writer.
class Writer {
public:
    Writer(const TextInvoice& inv, const TextInvoiceSettings& s, int style)
        : inv_(inv), s_(s), style_(style), t_(totalsOf(inv, style)) {}

    QByteArray run() {
        // Any style other than 2 to 5, zero and negatives included, falls back to layout 1;
        // balance() gives such styles layout 1's values too.
        switch (style_) {
        case 2: layout2(); break;
        case 3: layout3(); break;
        case 4: layout4(); break;
        case 5: layout5(); break;
        default: layout1(); break;
        }
        // All three are needed. A customer type of 0, which is also what a NULL type lookup
        // converts to, skips the block, and so does a missing account entry.
        if (inv_.customerType != 0 && inv_.hasAccount && s_.printBalance)
            balance();
        if (!inv_.note.trimmed().isEmpty())
            note();
        for (int i = 0; i < s_.blankLines; ++i)
            p_.line(S(LF));
        return p_.bytes();
    }

private:
    QString date() const { return QLocale::c().toString(inv_.date, QStringLiteral("dd-MM-yyyy")); }
    QString time() const { return QLocale::c().toString(s_.time, QStringLiteral("h:mm:ss AP")); }
    // The name is cut to 30 characters, then upper-cased, so it stays inside the product column.
    QString name30(const QString& n) const { return n.left(30).toUpper(); }

    // Used by layouts 1 and 3. The first heading line gets SI and SO, and the next three start
    // with DC2. The last line carries an extra LF.
    void headingAsLayout1() {
        if (!s_.printHeading)
            return;
        p_.line(S(SI) + S(SO) + s_.heading[0]);
        p_.line(S(DC2) + s_.heading[1]);
        p_.line(S(DC2) + s_.heading[2]);
        p_.line(S(DC2) + s_.heading[3] + S(LF));
    }

    // The customer line is printed as given at indent. Address, contact and salesman run down the
    // left, with date, time and invoice number at column 57. salesmanSI appends SI to the salesman
    // line, and layout 3 turns it off.
    void documentAsLayout1(int indent, const QString& customerLine, bool salesmanSI) {
        p_.column(indent).text(customerLine).endLine();
        p_.column(indent).text(QStringLiteral("Address  : ") + inv_.address.trimmed()).column(57)
            .text(QStringLiteral("Date       :") + date()).endLine();
        p_.column(indent).text(QStringLiteral("Contact  : ") + inv_.contact.trimmed()).column(57)
            .text(QStringLiteral("Time       :") + time()).endLine();
        p_.column(indent).text(QStringLiteral("Sal.Man  : ") + QString::number(inv_.smid) + QLatin1Char(' ') + inv_.salesman)
            .column(57).text(QStringLiteral("Invoice No :") + QString::number(inv_.number));
        if (salesmanSI)
            p_.text(S(SI));
        p_.endLine();
    }

    // The net goes through Whole and a literal .00 follows, so no cents appear here even where
    // other rows show them. Layout 4 passes finalSI as false.
    void totalLine(int blanks, bool finalSI) {
        p_.text(Blanks(blanks) + S(SO) + QStringLiteral("Invoice Total : ") + Blanks(9) + Whole(t_.net) + QStringLiteral(".00"));
        if (finalSI)
            p_.text(S(SI));
        p_.endLine();
    }

    void layout1() {
        p_.line(S(DC2));
        headingAsLayout1();
        p_.line(Blanks(40) + S(SI) + S(SO) + QStringLiteral("INVOICE") + S(SI));
        documentAsLayout1(1, S(SI) + QStringLiteral("Customer :") + inv_.customer + S(DC2), true);
        // The 135-dash rule covers the header, whose NET AMOUNT label runs from column 125 to 134.
        const QString rule = Repeat(QLatin1Char('-'), 135);
        p_.line(rule);
        p_.column(1).text(QStringLiteral("S#")).column(6).text(QStringLiteral("CODE")).column(14).text(QStringLiteral("QTY"))
            .column(19).text(QStringLiteral("UNT")).column(25).text(QStringLiteral("BON")).column(31)
            .text(QStringLiteral("PRODUCT NAME")).column(65).text(QStringLiteral("Batch ")).column(77)
            .text(QStringLiteral("TRADE")).column(89).text(QStringLiteral("GROSS")).column(99).text(QStringLiteral("DISC"))
            .column(111).text(QStringLiteral("S.TAX")).column(125).text(QStringLiteral("NET AMOUNT")).endLine();
        p_.line(rule);
        int i = 0;
        // Serial numbers count from 1. The discount percent is right-aligned against its sign:
        // disc 2.5 has length 3, so it starts at column 99 and the % falls on 102.
        for (const TextInvoiceLine& l : inv_.lines) {
            p_.column(1).number(++i).column(6).text(l.code).numberRightAt(16, l.qty).numberRightAt(21, l.unt)
                .column(26).number(l.bon).column(31).text(name30(l.name)).numberRightAt(82, l.stp)
                .numberRightAt(93, l.gross).column(102 - int(num(l.disc).size())).text(num(l.disc) + QLatin1Char('%'))
                .numberRightAt(115, l.stax).numberRightAt(130, l.net).endLine();
        }
        p_.line(rule);
        // The gross follows 68 blanks after the row count, so each extra digit of the count moves
        // it one column right. Discount and tax are rounded to whole units before Fixed2 adds two
        // decimals, and the net keeps its cents.
        p_.text(QStringLiteral("Invoice Total : ") + QString::number(t_.lines) + Blanks(68) + WholeOrEmpty(t_.gross) +
                QStringLiteral(".00"))
            .textRightAt(102, Fixed2(data::roundHalfAway(t_.disc, 0)))
            .textRightAt(115, Fixed2(data::roundHalfAway(t_.tax, 0)))
            .textRightAt(130, Fixed2(t_.net))
            .endLine();
        p_.line(rule);
        totalLine(75, true);
    }

    void layout2() {
        p_.line(S(DC2));
        if (s_.printHeading) {
            p_.column(6).text(S(SI) + S(SO) + s_.heading[0] + S(SI)).endLine();
            p_.column(9).text(s_.heading[1]).endLine();
            p_.column(9).text(s_.heading[2]).endLine();
            p_.column(9).text(s_.heading[3] + S(LF)).endLine();
        }
        p_.line(Blanks(35) + S(SI) + S(SO) + QStringLiteral("INVOICE") + S(SI));
        documentAsLayout1(7, S(SI) + QStringLiteral("Customer :") + inv_.customer + S(SI), true);
        // Layout 2 starts every rule and row at column 7. Its bars fall on columns 7, 24, 64, 77
        // and 96, and a closing bar falls on 123.
        const QString rule = Repeat(QLatin1Char('-'), 117);
        p_.column(7).text(rule).endLine();
        p_.column(7).text(QStringLiteral("|")).column(10).text(QStringLiteral("QTY")).column(15).text(QStringLiteral("UNT"))
            .column(19).text(QStringLiteral("BON")).column(24).text(QStringLiteral("|")).column(26)
            .text(QStringLiteral("PRODUCT NAME")).column(57).text(QStringLiteral("BATCH")).column(64).text(QStringLiteral("|"))
            .column(70).text(QStringLiteral("TRADE")).column(77).text(QStringLiteral("|")).column(82)
            .text(QStringLiteral("--DISCOUNT--")).column(96).text(QStringLiteral("|")).column(102).text(QStringLiteral("S.TAX"))
            .column(112).text(QStringLiteral("NET AMOUNT |")).endLine();
        p_.column(7).text(rule).endLine();
        for (const TextInvoiceLine& l : inv_.lines) {
            // The net is right-aligned so its bar matches the header's: 1250.00 has 7 characters,
            // starts at column 115, and its bar lands on 123. The discount cell shows the
            // percentage, then the stored amount discVal.
            const QString disc = Fixed2(l.disc), net = Fixed2(l.net);
            p_.column(7).text(QStringLiteral("|")).numberRightAt(12, l.qty).numberRightAt(17, l.unt).column(20)
                .number(l.bon).column(24).text(QStringLiteral("|")).column(26).text(name30(l.name)).column(64)
                .text(QStringLiteral("|")).textRightAt(75, Fixed2(l.stp)).column(77).text(QStringLiteral("|"))
                .column(84 - int(disc.size())).text(disc + QLatin1Char('%')).textRightAt(95, Fixed2(l.discVal))
                .column(96).text(QStringLiteral("|")).textRightAt(106, Fixed2(l.stax))
                .column(122 - int(net.size())).text(net + QStringLiteral(" |")).endLine();
        }
        p_.column(7).text(rule).endLine();
        // The discount total is the one totalsOf recomputes from percentages, not a sum of the
        // discVal values printed above. The net total is rounded to whole units.
        const QString net = Fixed2(data::roundHalfAway(t_.net, 0));
        p_.column(7).text(QStringLiteral("|Invoice Total:")).number(t_.lines).column(64).text(QStringLiteral("|"))
            .textRightAt(95, Fixed2(data::roundHalfAway(t_.disc, 0))).column(96).text(QStringLiteral("|"))
            .textRightAt(106, Fixed2(data::roundHalfAway(t_.tax, 0))).column(122 - int(net.size()))
            .text(net + QStringLiteral(" |")).endLine();
        p_.column(7).text(rule).endLine();
        totalLine(63, true);
    }

    // The quantity block that leads the eye to the item ("tracing lines").
    QString tracedQuantities(const TextInvoiceLine& l, int* itemColumn, int* fill) const {
        // Each part is its number followed by dashes to a fixed width. With units present the
        // block is 14 characters: qty 12, unt 3, bon 1 gives 12---3----1---. Without units the
        // item starts at 16 and its fill is one shorter, so itemColumn plus fill is 52 either way.
        const QString q = num(l.qty), u = num(l.unt), b = num(l.bon);
        // Only positive units or bonus count as present; zero or a negative value gets no part of
        // its own.
        const bool units = l.unt > 0, bonus = l.bon > 0;
        *itemColumn = units ? 15 : 16;
        *fill = units ? 37 : 36;
        if (units && bonus)
            return q + Repeat('-', 5 - int(q.size())) + u + Repeat('-', 5 - int(u.size())) + b + Repeat('-', 4 - int(b.size()));
        if (units)
            return q + Repeat('-', 5 - int(q.size())) + u + Repeat('-', 9 - int(u.size()));
        if (bonus)
            return q + Repeat('-', 7 - int(q.size())) + b + Repeat('-', 6 - int(b.size()));
        return q + Repeat('-', 14 - int(q.size()));
    }

    void layout3() {
        headingAsLayout1();
        p_.line(Blanks(30) + S(SI) + S(SO) + QStringLiteral("INVOICE") + S(DC2));
        documentAsLayout1(1, QStringLiteral("Customer :") + inv_.customer, false);
        p_.line(Repeat('-', 78));
        p_.line(QStringLiteral("QTY  UNT  Bon Item Name                  Sale.TP    Disc   STax  Net Amount"));
        p_.line(Repeat('-', 78)); // the frame of layout 1: a rule below the header too
        for (const TextInvoiceLine& l : inv_.lines) {
            int itemColumn = 0, fill = 0;
            const QString block = tracedQuantities(l, &itemColumn, &fill);
            // Name, dashes and price together take fill columns. With fill 37, name SOAP and price
            // 45, 31 dashes lead to the price right-aligned at 52. Names are not shortened here,
            // so a long name leaves fewer dashes.
            p_.column(1).text(block).column(itemColumn)
                .text(l.name.toUpper() + Repeat('-', fill - int(l.name.size()) - int(num(l.stp).size())))
                .numberRightAt(52, l.stp).column(60).number(l.disc).column(67).number(l.stax).column(79).number(l.net)
                .endLine();
        }
        p_.line(Repeat('=', 78));
        trailingTotals(34, 10, 11);
        p_.line(Repeat('-', 78) + S(SI));
        totalLine(75, true);
    }

    // "INVOICE TOTAL Items : " with the tax, discount and net totals after blank fills.
    void trailingTotals(int taxFill, int discFill, int netFill) {
        // Each total is right-aligned in its own fill after the previous one. The tax fill begins
        // right after the count, so a two-digit count moves the whole row one column. Tax 1250.00
        // in a fill of 34 gets 27 blanks.
        const QString count = QString::number(t_.lines);
        const QString tax = Fixed2(data::roundHalfAway(t_.tax, 0));
        const QString disc = Fixed2(data::roundHalfAway(t_.disc, 0));
        const QString net = Fixed2(data::roundHalfAway(t_.net, 0));
        p_.text(QStringLiteral("INVOICE TOTAL Items : ") + count + Blanks(taxFill - int(tax.size())) + tax +
                Blanks(discFill - int(disc.size())) + disc + Blanks(netFill - int(net.size())) + net)
            .endLine();
    }

    QString padded(const QString& s, int width) const { return Blanks(width - int(s.size())) + s; }

    void layout4() {
        for (int i = 0; i < 10; ++i)
            p_.text(feedBack(30));
        if (s_.printHeading) {
            // The first heading is centred on column 22 after SO, and the other three on column
            // 44: an 11-character heading starts at 17. Headings 2 to 4 are trimmed before
            // centring; the first is not.
            p_.text(S(DC2) + S(SO)).column(22 - int(s_.heading[0].size()) / 2).text(s_.heading[0]).endLine();
            p_.line(lineSpacing(10));
            for (int h = 1; h < 4; ++h) {
                const QString text = s_.heading[h].trimmed();
                p_.column(44 - int(text.size()) / 2).text(h == 3 ? text + S(LF) : text).endLine();
            }
            p_.endLine();
        }
        p_.text(S(DC2) + S(SO)).column(18).text(QStringLiteral("INVOICE") + S(LF)).endLine();
        p_.text(QStringLiteral("Account No    : ") + QString::number(inv_.cid)).column(55)
            .text(QStringLiteral("Date : ") + date()).endLine();
        p_.text(QStringLiteral("CUSTOMER NAME : ") + inv_.customer).column(55)
            .text(QStringLiteral("Sal.Man  : ") + QString::number(inv_.smid) + QLatin1Char(' ') + inv_.salesman).endLine();
        p_.text(QStringLiteral("Address       : ") + inv_.address).column(55).text(QStringLiteral("Time : ") + time()).endLine();
        p_.text(QStringLiteral("Contact       : ") + inv_.contact).column(55)
            .text(QStringLiteral("Invoice No: ") + QString::number(inv_.number)).endLine();
        p_.line(Repeat('-', 80));
        p_.line(QStringLiteral("QTY  BON    ITEM NAME            BATCH   T.PRICE      STAX      DISC      AMOUNT"));
        p_.line(Repeat('-', 80));
        for (const TextInvoiceLine& l : inv_.lines) {
            const QString q = num(l.qty), b = num(l.bon);
            // A bonus of zero is a value too; only a missing one gives the long block.
            const QString block = l.bonNull ? q + Repeat('-', 10 - int(q.size()))
                                            : q + Repeat('-', 5 - int(q.size())) + b + Repeat('-', 5 - int(b.size()));
            const QString name = l.name.toUpper();
            // The name is padded to 20 characters but not cut. The amounts then start at column
            // 40, right-aligned in cells of 8, 8, 8 and 10.
            p_.text(block + QStringLiteral("| ") + name + Blanks(20 - int(name.size()))).column(40)
                .text(QStringLiteral("|") + padded(Fixed2(l.stp), 8) + QStringLiteral(" |") + padded(Fixed2(l.stax), 8) +
                      QStringLiteral(" |") + padded(Fixed2(l.disc), 8) + QStringLiteral(" |") + padded(Fixed2(l.net), 10))
                .endLine();
        }
        p_.line(Repeat('=', 80));
        const QString count = QString::number(t_.lines);
        const QString tax = Fixed2(data::roundHalfAway(t_.tax, 0));
        const QString disc = Fixed2(data::roundHalfAway(t_.disc, 0));
        const QString net = Fixed2(data::roundHalfAway(t_.net, 0));
        // Unlike trailingTotals, this subtracts the count's length from the tax fill, so the tax
        // ends at the same column however many rows there are: count 9 with tax 350.00 gets 29
        // blanks.
        p_.text(QStringLiteral("INVOICE TOTAL Items : ") + count + Blanks(36 - int(count.size()) - int(tax.size())) + tax +
                Blanks(10 - int(disc.size())) + disc + Blanks(12 - int(net.size())) + net)
            .endLine();
        p_.line(Repeat('-', 80) + S(SI));
        // The rule above already ends in SI, so the total line prints without one.
        totalLine(75, false);
    }

    void layout5() {
        // Layout 5 uses no SO. Its heading and title lines end in SI, and its columns fit a
        // 61-dash rule.
        p_.line(S(SI));
        if (s_.printHeading) {
            p_.line(Blanks(19) + s_.heading[0] + S(SI));
            p_.line(Blanks(7) + s_.heading[1] + S(SI));
            p_.line(Blanks(7) + s_.heading[2] + S(SI));
            p_.line(Blanks(10) + s_.heading[3] + S(SI));
        }
        p_.line(Blanks(23) + QStringLiteral("INVOICE") + S(SI) + S(LF));
        p_.line(QStringLiteral("Code     : ") + QString::number(inv_.cid));
        p_.text(QStringLiteral("Customer : ") + inv_.customer.trimmed()).column(41).text(QStringLiteral("Date       :") + date()).endLine();
        p_.text(QStringLiteral("Address  : ") + inv_.address).column(41).text(QStringLiteral("Time       :") + time()).endLine();
        p_.text(QStringLiteral("Contact  : ") + inv_.contact).column(41)
            .text(QStringLiteral("Invoice No :") + QString::number(inv_.number) + S(SI)).endLine();
        p_.line(Repeat('-', 61));
        p_.column(1).text(QStringLiteral("ITEM NAME")).column(23).text(QStringLiteral("QTY")).column(28).text(QStringLiteral("UNT"))
            .column(32).text(QStringLiteral("BON")).column(40).text(QStringLiteral("TRADE")).column(48).text(QStringLiteral("DIS"))
            .column(52).text(QStringLiteral("NET AMOUNT")).endLine();
        p_.line(Repeat('-', 61));
        for (const TextInvoiceLine& l : inv_.lines)
            p_.column(1).text(l.name.left(20)).numberRightAt(25, l.qty).column(29).number(l.unt).column(33).number(l.bon)
                .textRightAt(45, Fixed2(l.stp)).textRightAt(52, Fixed2(l.disc)).textRightAt(62, Fixed2(l.net)).endLine();
        p_.line(Repeat('-', 61));
        // The gross total is price times quantity, as totalsOf computes it for style 5, and keeps
        // its cents. Discount and net are rounded to whole units.
        p_.text(QStringLiteral("Totals :")).number(t_.lines).textRightAt(45, Fixed2(t_.gross))
            .textRightAt(52, Fixed2(data::roundHalfAway(t_.disc, 0)))
            .textRightAt(62, Fixed2(data::roundHalfAway(t_.net, 0))).endLine();
        p_.line(Repeat('-', 61));
        p_.text(QStringLiteral("Invoice Total : ")).textRightAt(62, Whole(t_.net) + QStringLiteral(".00")).endLine();
    }

    void balance() {
        // The net balance uses Whole plus a literal .00, while the previous balance and cash keep
        // their cents.
        const QString prev = Fixed2(previousBalance(inv_)), cash = Fixed2(inv_.debit), net = Whole(inv_.balance);
        if (style_ == 5) {
            // Without double width there is no SO to cancel, but the lines keep their SI.
            p_.text(QStringLiteral("Prev Balance  : ")).textRightAt(62, prev).text(S(SI)).endLine();
            p_.text(QStringLiteral("Received Cash : ")).textRightAt(62, cash).text(S(SI)).endLine();
            p_.line(Repeat('=', 66));
            p_.text(QStringLiteral("Net Balance   : ")).textRightAt(60, net).text(QStringLiteral(".00")).endLine();
            return;
        }
        // Styles 3 and 4 get wider fills and a longer rule. Any style besides 2 to 5 gets the
        // values of layout 1, matching the fallback in run(). A previous balance of 1500.00 in a
        // fill of 15 gets 8 blanks.
        const int lead = style_ == 2 ? 63 : 75;
        const bool wide = style_ == 3 || style_ == 4;
        const int fill = wide ? 15 : 13, netFill = wide ? 12 : 10, rule = wide ? 62 : 58;
        p_.line(Blanks(lead) + S(SO) + QStringLiteral("Prev Balance  : ") + Blanks(fill - int(prev.size())) + prev + S(SI));
        p_.line(Blanks(lead) + S(SO) + QStringLiteral("Received Cash : ") + Blanks(fill - int(cash.size())) + cash + S(SI));
        p_.line(Blanks(lead) + Repeat('=', rule));
        p_.line(Blanks(lead) + S(SO) + QStringLiteral("Net Balance   : ") + Blanks(netFill - int(net.size())) + net +
                QStringLiteral(".00"));
    }

    // In every style but 5, zone() is called before the note, the FOR line and the signature line.
    // The note itself prints untrimmed.
    void note() {
        p_.line(S(LF));
        p_.line(S(SI) + S(SO) + QStringLiteral(" WARRANTY :- ") + S(SI));
        p_.line(S(LF));
        const bool zoned = style_ != 5;
        if (zoned)
            p_.zone();
        p_.text(inv_.note).endLine();
        p_.line(S(LF));
        if (zoned)
            p_.zone();
        p_.text(QStringLiteral("FOR ") + s_.heading[0] + S(LF)).endLine();
        if (zoned)
            p_.zone();
        p_.text(QStringLiteral("SIGNATURE :-  _______________________________________"));
        if (style_ == 4)
            p_.text(S(SO));
        p_.endLine();
    }

    const TextInvoice& inv_;
    const TextInvoiceSettings& s_;
    int style_;
    Totals t_;
    LinePrinter p_;
};

// NULL, or text that does not parse, becomes 0, so empty database cells print as zero.
double number(const QVariant& v) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

} // namespace

// Every text read here is printer-safe: the layouts join them with their own codes.
std::optional<TextInvoice> LoadTextInvoice(const data::Database& db, int n, int endNote) {
    TextInvoice inv;
    inv.number = n;
    // Rows come in SNO order; the header fields are read from the first row only.
    QSqlQuery q = db.run(QStringLiteral("SELECT CID, CstName, Address, Contact, Dat, SMID, SMName, Code, Name, Qty, UNT, "
                                        "Bon, STP, Gross, Disc, DiscVal, Stax, NET FROM InvoiceDet WHERE InvNo = ? "
                                        "ORDER BY SNO"),
                         {n});
    while (q.next()) {
        if (inv.lines.isEmpty()) {
            inv.cid = q.value(0).toInt();
            inv.customer = PrinterSafe(q.value(1).toString());
            inv.address = PrinterSafe(q.value(2).toString());
            inv.contact = PrinterSafe(q.value(3).toString());
            const QVariant d = q.value(4);
            // The date may arrive as a QDate or as text. Text keeps its first ten characters, read
            // as an ISO date, and an unparsable value gives an invalid date.
            inv.date = d.typeId() == QMetaType::QDate ? d.toDate() : QDate::fromString(d.toString().left(10), Qt::ISODate);
            inv.smid = q.value(5).toInt();
            inv.salesman = PrinterSafe(q.value(6).toString());
        }
        TextInvoiceLine l;
        l.code = PrinterSafe(q.value(7).toString());
        l.name = PrinterSafe(q.value(8).toString());
        l.qty = number(q.value(9));
        l.unt = number(q.value(10));
        // Whether the bonus was NULL is recorded before number() turns it into 0. Layout 4 and the
        // USB rows print a missing bonus differently from a zero one.
        l.bonNull = q.value(11).isNull();
        l.bon = number(q.value(11));
        l.stp = number(q.value(12));
        l.gross = number(q.value(13));
        l.disc = number(q.value(14));
        l.discVal = number(q.value(15));
        l.stax = number(q.value(16));
        l.net = number(q.value(17));
        inv.lines << l;
    }
    // With no rows, nothing more is queried and the caller gets no invoice.
    if (inv.lines.isEmpty())
        return std::nullopt;
    // endNote also serves as the warranty row's sno; any other value leaves the note empty. A NULL
    // or integer-typed result gives an empty note too.
    if (endNote == 1 || endNote == 2) {
        const QVariant note = data::ScalarLookup(db, QStringLiteral("warranty"), QStringLiteral("txt"),
                                                 QStringLiteral("sno = ?"), {endNote});
        inv.note = note.isNull() || note.typeId() == QMetaType::Int ? QString() : PrinterSafe(note.toString());
    }
    // The invoice's own entry first: a return may carry the same number.
    QSqlQuery acc = db.run(QStringLiteral("SELECT Balance, Debit, BillTot FROM CustAcc WHERE RefNo = ? AND CID = ? "
                                          "ORDER BY CASE WHEN Loc = 1 THEN 0 ELSE 1 END, SNO"),
                           {n, inv.cid});
    // Only the first entry in this order is used. Without one, hasAccount stays false and the
    // balance block is skipped.
    if (acc.next()) {
        inv.hasAccount = true;
        inv.balance = number(acc.value(0));
        inv.debit = number(acc.value(1));
        inv.billTot = number(acc.value(2));
    }
    inv.customerType = data::ScalarLookup(db, QStringLiteral("Customer"), QStringLiteral("Typ"),
                                          QStringLiteral("CID = ?"), {inv.cid})
                           .toInt();
    return inv;
}

QByteArray TextInvoiceBytes(int style, const TextInvoice& invoice, const TextInvoiceSettings& settings) {
    return Writer(invoice, settings, style).run();
}

} // namespace quilla::printing
