#pragma once

#include <QByteArray>
#include <QString>

namespace quilla::platform::text_forms {

// Control codes of Epson ESC/P dot-matrix printers.
namespace escp {
inline constexpr char SI = 15;  // condensed type
inline constexpr char DC2 = 18; // cancels condensed type
inline constexpr char SO = 14;  // double width to the end of the line
inline constexpr char LF = 10;
inline QString lineSpacing(int n72) { return QStringLiteral("\x1b") + QLatin1Char('A') + QChar(n72); }
inline QString feedBack(int n216) { return QStringLiteral("\x1b") + QLatin1Char('j') + QChar(n216); }
} // namespace escp

// The line-printer channel the text invoices are written through, with the rules of the
// old print statement: items follow one another; column(c) moves to column c (to a new
// line when the line is already past it); zone() moves to the next 14-column zone;
// numbers are written in their plain shortest form with a sign character before and a
// blank after; every line ends with CR LF. Every character counts one column, control
// characters included.
class LinePrinter {
public:
    LinePrinter& text(const QString& s);
    LinePrinter& number(double v);
    LinePrinter& column(int c);
    LinePrinter& zone();
    LinePrinter& endLine();
    // column(c − length of the number's plain text), then the number.
    LinePrinter& numberRightAt(int c, double v);
    // column(c − length of the text), then the text.
    LinePrinter& textRightAt(int c, const QString& s);
    // A whole line: the text, then CR LF.
    LinePrinter& line(const QString& s) { return text(s).endLine(); }
    // A caption and a text as lines of at most width columns: the text breaks after a
    // comma, else at a blank, else inside a word too long for a line, and goes on under
    // its own start.
    LinePrinter& wrapped(const QString& caption, const QString& s, int width);

    int currentColumn() const { return column_; }
    QByteArray bytes() const { return bytes_; }

    // The plain text of a number as the channel writes it, without the sign character
    // and the trailing blank: 12.45, .5, 100.
    static QString plain(double v);

private:
    QByteArray bytes_;
    int column_ = 1;
};

// A value from the database as the channel may print it: every control character (below
// 32, 127, and the C1 range a printer may also obey) becomes a blank, so a name or an
// address can never carry a printer command (ESC p opens the cash drawer, ESC @ resets
// the printer, FF ejects the page). The layouts' own codes do not pass through here.
QString PrinterSafe(const QString& value);

// The columns a line of the wide-carriage dot-matrix printers holds in condensed type.
inline constexpr int kPrinterColumns = 135;

// Formats of the text layouts.
QString Fixed2(double v);          // "0.00"
QString Whole(double v);           // "0": halves away from zero
QString WholeOrEmpty(double v);    // "#": empty for zero
QString Blanks(int n);             // n blanks, none when n < 1
QString Repeat(QChar c, int n);    // n copies, none when n < 1

} // namespace quilla::platform::text_forms
