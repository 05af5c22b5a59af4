#pragma once

#include <QString>

namespace quilla::data {

// Rounds the way the system's "0", "0.00", "0.000" formats round: to the nearest,
// halves away from zero, judged on the value's 15 significant decimal digits
// (so 2.675 rounds to 2.68 although the double holding it is a hair below).
double roundHalfAway(double value, int decimals);

// value formatted with a fixed number of decimals ("0" = 0, "0.00" = 2), rounded as above.
QString fixedText(double value, int decimals);

} // namespace quilla::data
