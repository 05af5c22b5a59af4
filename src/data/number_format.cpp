#include "data/number_format.h"

#include <charconv>
#include <cmath>

namespace quilla::data {

double roundHalfAway(double value, int decimals) {
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, decimals);
    // Re-reading the scaled value from 15 significant digits drops the binary noise
    // that would otherwise turn 267.5 into 267.49999999999997.
    // (Exports round every amount they write: no text object for it.)
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value * scale, std::chars_format::general, 15).ptr;
    double scaled = 0;
    std::from_chars(digits, end, scaled);
    const double rounded = std::round(scaled); // std::round takes halves away from zero
    return rounded / scale;
}

QString fixedText(double value, int decimals) {
    const double r = roundHalfAway(value, decimals);
    QString text = QString::number(r, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) && QString(text).remove(QLatin1Char('-'))
                                                 .remove(QLatin1Char('0'))
                                                 .remove(QLatin1Char('.'))
                                                 .isEmpty())
        text.remove(0, 1); // no "-0.00"
    return text;
}

} // namespace quilla::data
