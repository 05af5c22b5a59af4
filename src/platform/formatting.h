#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

namespace quilla::platform {

// Formats a value by one of the patterns the screens, reports and printouts use:
// numbers "0", "0.0", "0.00", "0.000", "#,##0", "#,##0.00" (halves away from zero);
// dates "dd-MMM-yyyy", "dd/MM/yyyy", "MMM DD,yyyy", "MMMM dd, yyyy", "dd-MMM-yy" and
// the like. An empty pattern gives the value's plain text (numbers without noise).
QString FormatValue(const QVariant& value, const QString& pattern);

// An amount as every window shows it beside its grids and in its labels: separators and
// two decimals ("86,545,993.58", "-1,999.00").
QString FormatAmount(double amount);

// A number pattern with the thousands separators added ("0.00" gives "#,##0.00"): the
// settings' amount format as a window shows it.
QString WithSeparators(const QString& pattern);

// The most decimals a number pattern prints ("#,##0" 0, "0.00" and "0.##" 2), or -1 for a
// pattern that is not a number pattern.
int PatternDecimals(const QString& pattern);

// A date in one of the date patterns above.
QString FormatDate(const QDate& date, const QString& pattern);

// Whether the text reads as a number (for "numbers stored as numbers" in exports).
bool ParseNumber(QStringView text, double* value);

// The largest amount a box or an option takes: amounts are kept as doubles, which hold
// every cent exactly only up to about 10^13; a larger one would be saved as another
// number and stop later cents from counting.
inline constexpr double kLargestAmount = 999999999999.99;

} // namespace quilla::platform
