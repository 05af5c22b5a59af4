/*
 * Turns values into display text by spreadsheet-style patterns and reads plain decimals back.
 * FormatValue chooses by pattern: an empty pattern gives a default for the value's type, and a
 * number pattern accepted by isNumberPattern gives fixed-point text from data::fixedText, trimmed
 * of optional decimals and grouped with commas. Any other pattern is treated as a date pattern.
 * FormatAmount, WithSeparators and PatternDecimals rely on the same pattern test, and ParseNumber
 * is the strict reverse used on cells.
 */
#include "platform/formatting.h"

#include "data/number_format.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

namespace quilla::platform {

namespace {

bool isNumberPattern(const QString& p) {
    // "0.##": decimals after the zeros are shown only when they are not zero; "0." is
    // the settings' amount format for no decimals.
    static const QRegularExpression number(QStringLiteral("^[#,]*0(\\.0*#*)?$"));
    // "#,##0.00", "0.0#" and "0." match; a date pattern such as "yyyy" does not.
    return number.match(p).hasMatch();
}

// Commas go into the whole part every three digits from the right, after the minus is set aside:
// "-1234567.5" gives "-1,234,567.5".
QString grouped(const QString& fixed) {
    const int point = fixed.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? fixed : fixed.left(point);
    const QString rest = point < 0 ? QString() : fixed.mid(point);
    const bool negative = whole.startsWith(QLatin1Char('-'));
    if (negative)
        whole.remove(0, 1);
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + whole + rest;
}

QDate asDate(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Any other value is read as text whose first ten characters are an ISO date; an unreadable
    // one gives an invalid date.
    const QString text = v.toString();
    QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    return d;
}

} // namespace

QString FormatDate(const QDate& date, const QString& pattern) {
    if (!date.isValid())
        return QString();
    QString qt = pattern;
    qt.replace(QLatin1String("DD"), QLatin1String("dd")); // "MMM DD,yyyy" means the day
    // The C locale keeps month names in English whatever the system's language.
    return QLocale::c().toString(date, qt);
}

QString FormatValue(const QVariant& value, const QString& pattern) {
    if (!value.isValid() || value.isNull())
        return QString();
    if (pattern.isEmpty()) {
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            // Doubles print with up to 15 significant digits, plain or in exponent form.
            return QString::number(value.toDouble(), 'g', 15);
        case QMetaType::QDate:
            return value.toDate().toString(Qt::ISODate);
        default:
            return value.toString();
        }
    }
    if (isNumberPattern(pattern)) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        const int point = pattern.indexOf(QLatin1Char('.'));
        // "#,##0.0#" gives 2 decimals, 1 required: text 3.50 loses its optional zero to read 3.5,
        // and 3.00 reads 3.0.
        const int decimals = point < 0 ? 0 : int(pattern.size() - point - 1);
        const int required = point < 0 ? 0 : int(pattern.mid(point + 1).count(QLatin1Char('0')));
        QString fixed = data::fixedText(d, decimals);
        if (fixed.contains(QLatin1Char('.'))) {
            for (int extra = decimals - required; extra > 0 && fixed.endsWith(QLatin1Char('0')); --extra)
                fixed.chop(1);
            if (fixed.endsWith(QLatin1Char('.')))
                fixed.chop(1);
            // A small negative value rounded to nothing would read "-0"; it is shown as "0".
            if (fixed == QLatin1String("-0"))
                fixed = QStringLiteral("0");
        }
        return pattern.contains(QLatin1Char(',')) ? grouped(fixed) : fixed;
    }
    const QDate d = asDate(value);
    // A value that is not a date under a non-number pattern is shown as plain text.
    return d.isValid() ? FormatDate(d, pattern) : value.toString();
}

QString FormatAmount(double amount) { return FormatValue(amount, QStringLiteral("#,##0.00")); }

QString WithSeparators(const QString& pattern) {
    if (!isNumberPattern(pattern) || pattern.contains(QLatin1Char(',')))
        return pattern;
    // "0.00" becomes "#,##0.00"; a pattern that already groups, or is not a number pattern, is
    // returned unchanged.
    return QStringLiteral("#,##") + pattern;
}

int PatternDecimals(const QString& pattern) {
    // -1 marks a pattern that is not a number pattern.
    if (!isNumberPattern(pattern))
        return -1;
    const int point = pattern.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(pattern.size() - point - 1);
}

bool ParseNumber(QStringView text, double* value) {
    // A plain decimal: an optional minus, digits with at most one point. Codes with a
    // leading zero ("00123") stay text. Scanned by hand: exports call this per cell.
    const QStringView t = text.trimmed();
    // Examples: "-12.5" and "0.5" pass; "-", "05", "1.2.3" and "12a" fail.
    qsizetype i = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (i >= t.size())
        return false;
    if (t[i] == QLatin1Char('0') && i + 1 < t.size() && t[i + 1] != QLatin1Char('.'))
        return false;
    bool digit = false, point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // Only ASCII digits count, so digits of other scripts leave the cell as text.
        if (c.isDigit() && c.unicode() < 128)
            digit = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    if (!digit)
        return false;
    *value = t.toDouble();
    return true;
}

} // namespace quilla::platform
