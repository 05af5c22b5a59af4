#include "data/number_format.h"

#include <charconv>
#include <cmath>
#include <iterator>

namespace quilla::data {

double roundHalfAway(double value, int decimals) {
    if (!std::isfinite(value))
        return value;
    // The powers a report rounds to, exact as doubles; pow costs more than the rounding.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
    const double scale = decimals >= 0 && decimals < int(std::size(kPowers)) ? kPowers[decimals] : std::pow(10.0, decimals);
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
