/*
 * Builds a line-printer byte stream in Latin-1 while tracking the 1-based column. text() is the
 * only writer besides endLine(), so each positioning call works out its blanks from column_, and
 * endLine() resets it to 1. The helpers at the end format values for the layouts and replace
 * control characters with blanks.
 */
#include "platform/line_printer.h"

#include "data/number_format.h"

#include <cmath>

namespace quilla::platform::text_forms {

LinePrinter& LinePrinter::text(const QString& s) {
    bytes_ += s.toLatin1();
    // Columns count QString characters, so every character moves the column by one, whatever byte
    // it becomes.
    column_ += int(s.size());
    return *this;
}

QString LinePrinter::plain(double v) {
    // Up to 15 significant digits. Upper case turns an exponent's "e" into "E".
    QString t = QString::number(std::fabs(v), 'g', 15).toUpper();
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1); // the old print wrote .5, not 0.5
    return t;
}

LinePrinter& LinePrinter::number(double v) {
    // For -12.45 this writes "-12.45 ", 7 columns; for 3 it writes " 3 ".
    return text((v < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + plain(v) + QLatin1Char(' '));
}

LinePrinter& LinePrinter::column(int c) {
    c = std::max(1, c);
    // When the column is already past c the item goes to column c of a new line. When the column
    // equals c, nothing is written.
    if (column_ > c)
        endLine();
    return text(Blanks(c - column_));
}

LinePrinter& LinePrinter::wrapped(const QString& caption, const QString& s, int width) {
    const int indent = int(caption.size());
    const int room = std::max(1, width - indent);
    QString rest = s.trimmed();
    text(caption);
    do {
        int cut = int(rest.size());
        if (cut > room) {
            // After the last comma that fits (a list's items stay whole), else at the last
            // blank, else inside a word longer than the line.
            cut = int(rest.lastIndexOf(QLatin1Char(','), room - 1)) + 1;
            if (cut <= 0)
                cut = int(rest.lastIndexOf(QLatin1Char(' '), room));
            if (cut <= 0)
                cut = room;
        }
        // Only continuation lines start at column 1. The first line follows the caption, and later
        // lines are indented by its length.
        if (column_ == 1)
            text(Blanks(indent));
        text(rest.left(cut).trimmed()).endLine();
        rest = rest.mid(cut).trimmed();
    } while (!rest.isEmpty());
    return *this;
}

LinePrinter& LinePrinter::zone() {
    // The next multiple of 14 plus one: column 1 goes to 15, 15 to 29, and 20 to 29, so the column
    // always moves forward.
    const int next = ((column_ - 1) / 14 + 1) * 14 + 1;
    return text(Blanks(next - column_));
}

LinePrinter& LinePrinter::endLine() {
    bytes_ += "\r\n";
    column_ = 1;
    return *this;
}

LinePrinter& LinePrinter::numberRightAt(int c, double v) {
    // The sign character lands on column c - length, and the digits end on column c. For c = 20
    // and 12.5 the sign is at 16 and "12.5" fills 17 to 20, followed by the blank.
    column(c - int(plain(v).size()));
    return number(v);
}

LinePrinter& LinePrinter::textRightAt(int c, const QString& s) {
    column(c - int(s.size()));
    return text(s);
}

QString PrinterSafe(const QString& value) {
    QString out = value;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // Characters below 32 and from 127 to 159 become blanks; everything else is left as it is.
        if (u < 32 || (u >= 127 && u < 160))
            c = QLatin1Char(' ');
    }
    return out;
}

QString Fixed2(double v) { return data::fixedText(v, 2); }
QString Whole(double v) { return data::fixedText(v, 0); }
QString WholeOrEmpty(double v) {
    const QString w = Whole(v);
    // Any value that Whole prints as "0" gives an empty string.
    return w == QLatin1String("0") ? QString() : w;
}
QString Blanks(int n) { return n > 0 ? QString(n, QLatin1Char(' ')) : QString(); }
QString Repeat(QChar c, int n) { return n > 0 ? QString(n, c) : QString(); }

} // namespace quilla::platform::text_forms
