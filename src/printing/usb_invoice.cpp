/*
 * Turns a loaded invoice into UsbLine rows, then lays them out as a one-page report. Each row
 * carries its text plus the pitch, point size and family in force when it was added.
 * UsbInvoiceLines writes through a Builder whose font() call sets the state for the lines after
 * it. UsbInvoicePages draws rows with a positive pitch one character per fixed-width cell, draws
 * other rows as one text element, and stacks all rows down the page. The page height comes from
 * UsbPageHeight, not from the drawn rows.
 */
#include "printing/usb_invoice.h"

#include "platform/line_printer.h"

#include <QLocale>

namespace quilla::printing {

using namespace platform::text_forms;

namespace {

// pad left-aligns and lead right-aligns a text in width columns, adding blanks after or before it.
QString pad(const QString& s, int width) { return s + Blanks(width - int(s.size())); }
QString lead(const QString& s, int width) { return Blanks(width - int(s.size())) + s; }
QString num(double v) { return QString::number(v, 'g', 15); }

struct Builder {
    QList<UsbLine> lines;
    int pitch = 10;
    double size = 10;
    QString family;
    // Each line takes the current pitch, size and family, so font() affects only lines printed
    // after it.
    void print(const QString& text) { lines << UsbLine{text, pitch, size, family}; }
    void font(int p, double s, const QString& f = QString()) {
        pitch = p;
        size = s;
        family = f;
    }
};

} // namespace

QList<UsbLine> UsbInvoiceLines(const TextInvoice& inv, const TextInvoiceSettings& s, const platform::OptionModel& o) {
    Builder b;
    if (s.printHeading) {
        // This line goes out at the default pitch 10, before the heading's 6-pitch, 12-point font
        // is set.
        b.print(QStringLiteral("..."));
        b.font(6, 12);
        for (const QString& h : s.heading)
            b.print(h);
        b.print(QString());
    }
    b.font(10, 10);
    b.print(Blanks(34) + QStringLiteral("I N V O I C E"));
    b.print(QString());
    const QString date = QLocale::c().toString(inv.date, QStringLiteral("dd-MM-yyyy"));
    const QString time = QLocale::c().toString(s.time, QStringLiteral("h:mm:ss AP"));
    b.print(QStringLiteral("Customer : ") + inv.customer.trimmed() + Blanks(47 - int(inv.customer.size())) +
            QStringLiteral("Date       :") + date);
    b.print(QStringLiteral("Address  : ") + inv.address.trimmed() + Blanks(47 - int(inv.address.size())) +
            QStringLiteral("Time       :") + time);
    b.print(QStringLiteral("Contact  : ") + inv.contact.trimmed() + Blanks(47 - int(inv.contact.size())) +
            QStringLiteral("Invoice No :") + QString::number(inv.number) + QChar(escp::SI));
    b.print(Repeat('-', 80));
    b.print(QStringLiteral("  QTY  BON  ITEM NAME                   T.PRICE      STAX      DISC      AMOUNT"));
    b.print(Repeat('-', 80));
    // Uses the port layouts' formulas: discount from the percentage, tax over quantity plus bonus.
    // These totals print unrounded.
    double disc = 0, tax = 0, net = 0;
    for (const TextInvoiceLine& l : inv.lines) {
        disc += l.qty * l.stp * l.disc / 100;
        tax += l.stax * (l.qty + l.bon);
        net += l.net;
        const QString n20 = l.name.left(20).toUpper();
        const QString p = Fixed2(l.stp), t = Fixed2(l.stax), d = Fixed2(l.disc), a = Fixed2(l.net);
        const QString q = num(l.qty), bon = num(l.bon);
        const bool hasBonus = !l.bonNull;
        QString row;
        // With Option20, the quantity block and the 26-column name are padded with blanks.
        // Otherwise the dashed block of layout 4 is used, and a NULL bonus gives one 10-character
        // block.
        if (o.Option20) {
            row = (hasBonus ? q + Blanks(5 - int(q.size())) + bon + Blanks(3 - int(bon.size())) : q + Blanks(8 - int(q.size()))) +
                  QStringLiteral("| ") + pad(n20, 26) + QStringLiteral("|") + lead(p, 8) + QStringLiteral(" |") +
                  Blanks(7 - int((hasBonus ? t : num(l.stax)).size())) + t + QStringLiteral(" |") +
                  lead(d, 8) + QStringLiteral(" |") + lead(a, 10);
        } else {
            const QString block = hasBonus ? q + Repeat('-', 5 - int(q.size())) + bon + Repeat('-', 5 - int(bon.size()))
                                           : q + Repeat('-', 10 - int(q.size()));
            row = pad(block + QStringLiteral("| ") + n20 + Blanks(20 - int(n20.size())), 36) + QStringLiteral("|") +
                  lead(p, 8) + QStringLiteral(" |") + lead(t, 8) + QStringLiteral(" |") + lead(d, 8) + QStringLiteral(" |") +
                  lead(a, 10);
        }
        b.print(Blanks(3) + row); // at column 4
    }
    b.print(Repeat('=', 80));
    const QString count = QString::number(inv.lines.size());
    const QString taxText = Fixed2(tax), discText = Fixed2(disc), netText = Fixed2(net);
    // A tab character after the label: the next 8-column tab stop, column 17.
    b.print(QStringLiteral("INVOICE TOTAL :") + Blanks(1) + QStringLiteral("Items : ") + count +
            Blanks(34 - int(count.size()) - int(taxText.size())) + taxText + Blanks(10 - int(discText.size())) + discText +
            Blanks(12 - int(netText.size())) + netText);
    b.print(QString());
    if (inv.customerType != 0 && inv.hasAccount && s.printBalance) {
        // The previous balance is balance plus cash minus bill total. The final amount shows in
        // the 14-point, 6-pitch font with a literal .00.
        const QString prev = Fixed2(inv.balance + inv.debit - inv.billTot), cash = Fixed2(inv.debit);
        b.print(Blanks(46) + QStringLiteral("PREV BALANCE    :   >> ") + Blanks(10 - int(prev.size())) + prev);
        b.print(Blanks(46) + QStringLiteral("RECEIVED CASH   :   >> ") + Blanks(10 - int(cash.size())) + cash);
        b.print(Repeat('=', 80));
        b.font(6, 14);
        b.print(Blanks(19) + QStringLiteral("FINAL AMOUNT :   RS. ") + Whole(inv.balance) + QStringLiteral(".00"));
    }
    // Back to pitch 10, so the lines after it do not inherit the balance font.
    b.font(10, 10);
    for (int i = 0; i < 3; ++i)
        b.print(QString());
    if (o.Option18 || o.Option19) {
        // Pitch 0 draws these lines as whole-line text in the named face instead of cells.
        b.font(0, 8, QStringLiteral("DejaVu Serif"));
        for (const QString& l : {QStringLiteral("WARRANTY:"), QStringLiteral(" "), inv.note,
                                 QStringLiteral("FOR ") + s.heading[0], QStringLiteral(" "),
                                 QStringLiteral("Signature :______________________________"), QStringLiteral(" ")})
            b.print(l);
    }
    for (int i = 0; i < s.blankLines; ++i)
        b.print(QString());
    return b.lines;
}

int UsbPageHeight(int lineCount, const TextInvoiceSettings& s, const platform::OptionModel& o) {
    // For 12 lines, 7 blank lines, heading on and Option20 off: 200 × 45 + 1000 + 2800 = 12800
    // twips.
    return 200 * (lineCount + s.blankLines + 26) + (s.printHeading ? 1000 : 0) + (o.Option20 ? 0 : 2800);
}

platform::report::RenderedReport UsbInvoicePages(const TextInvoice& inv, const TextInvoiceSettings& s,
                                                 const platform::OptionModel& o) {
    using platform::report::PageElement;
    platform::report::RenderedReport r;
    r.title = QStringLiteral("Sale Invoice");
    r.pageWidth = 12000;
    r.pageHeight = UsbPageHeight(int(inv.lines.size()), s, o);
    r.pages.append(platform::report::RenderedPage());
    int y = 0;
    for (const UsbLine& line : UsbInvoiceLines(inv, s, o)) {
        // Twips at 20 per point with 15% extra, never below 200: size 10 gives 230, size 14 gives
        // 322, and size 8 is raised to 200.
        const int height = std::max(200, int(line.size * 20 * 1.15));
        if (line.pitch <= 0) {
            PageElement e;
            e.rect = QRect(0, y, r.pageWidth, height);
            e.text = line.text;
            e.font = {line.family, line.size, false, false, false};
            e.item = QStringLiteral("Line");
            r.pages.last().elements << e;
        } else {
            // One cell per character at the printer's pitch.
            const int cell = 1440 / line.pitch;
            // A cell is 1440 twips divided by the pitch: 144 at pitch 10, 240 at pitch 6.
            // Character c starts at c cells.
            for (int c = 0; c < line.text.size(); ++c) {
                const QChar ch = line.text.at(c);
                // Spaces and control codes such as SI draw nothing but still use their column, so
                // later characters keep their places.
                if (ch.isSpace() || ch.unicode() < 32)
                    continue;
                PageElement e;
                e.rect = QRect(c * cell, y, cell, height);
                e.text = ch;
                e.font = {QStringLiteral("DejaVu Sans Mono"), line.size, false, false, false};
                e.align = Qt::AlignHCenter;
                e.item = QStringLiteral("Cell");
                r.pages.last().elements << e;
            }
        }
        y += height;
    }
    return r;
}

} // namespace quilla::printing
