#pragma once

#include "platform/formatting.h" // kLargestAmount

#include <QList>
#include <QString>

#include <optional>

class QAbstractButton;
class QButtonGroup;
class QLineEdit;

namespace quilla::platform {

// Options that are one choice: one exclusive group of their own, so that exactly one of
// them stays ticked whatever other options share their frame. The group belongs to the
// first option's parent. Every set of options of every window is made one this way.
QButtonGroup* OneChoice(const QList<QAbstractButton*>& options);

// The keyboard rules every window keeps, installed once for the whole program:
// Enter (and the keypad's Enter) presses the focused push or tool button, as Space does,
// so that a clerk who never takes the mouse still saves; a focused button shows its focus
// ring however it got the focus.
void InstallKeyboardRules();

// Whether an amount may be below zero: most boxes take what was paid or received and
// never do; an adjustment (the salary's credits and deductions, loaded as they were
// saved) may carry a leading minus.
enum class AmountSign { NotNegative, MayBeNegative };

// An amount as a clerk types it: digits with at most one decimal point and at most
// `decimals` decimals ("125.75", "125.", ".5"), no separators, at most kLargestAmount
// either side of zero; a leading minus only where the sign allows it ("-500.25"). Empty
// text is 0. Anything else is refused with the reason in words.
std::optional<double> ParseAmount(const QString& text, QString* why = nullptr, int decimals = 2,
                                  AmountSign sign = AmountSign::NotNegative);

// Makes a line edit the one kind of amount box every window uses: it takes digits and
// one decimal point (typed or pasted), a leading minus where the sign allows it,
// right-aligned, and nothing past kLargestAmount.
void MakeAmountBox(QLineEdit* box, int decimals = 2, AmountSign sign = AmountSign::NotNegative);

// The amount in a box, read by the box's own rule (its decimals and sign); nothing after
// telling the user in words why it is not one (a text put in by the program itself, such
// as "900.5.5" loaded from elsewhere, is checked too).
std::optional<double> ReadAmount(QLineEdit* box, const QString& title);

} // namespace quilla::platform
