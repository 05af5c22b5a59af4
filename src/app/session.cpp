/*
 * Builds amount format patterns: 2 decimals give "0.00", clamped to 0-255.
 */
#include "app/session.h"

namespace quilla::app {

QString AmountFormatFor(int decimals) {
    return QStringLiteral("0.") + QString(qBound(0, decimals, 255), QLatin1Char('0'));
}

} // namespace quilla::app
