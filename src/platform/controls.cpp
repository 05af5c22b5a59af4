/*
 * Gathers the input rules shared by every window: exclusive option groups, an application-wide
 * filter that lets Enter click the focused button, a style that always shows the focus ring, and
 * amount entry. Amount entry runs through ParseAmount. MakeAmountBox attaches an AmountValidator,
 * which calls ParseAmount on each edit, and stores the box's decimals and sign as dynamic
 * properties. ReadAmount later parses the text by the same rule and shows the reason for any
 * refusal. InstallKeyboardRules needs an existing QApplication and does nothing on later calls.
 */
#include "platform/controls.h"

#include "platform/formatting.h"
#include "platform/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>
#include <QToolButton>

#include <cmath>

namespace quilla::platform {

QButtonGroup* OneChoice(const QList<QAbstractButton*>& options) {
    // With an empty list the group gets no parent, and nothing owns it.
    auto* group = new QButtonGroup(options.isEmpty() ? nullptr : options.first()->parentWidget());
    group->setExclusive(true);
    for (QAbstractButton* o : options)
        group->addButton(o);
    return group;
}

namespace {

// Enter on a focused button clicks it. Buttons ignore Enter themselves (only a dialog's
// default button took it), so without this the key fell through to the window.
class EnterPressesButtons : public QObject {
public:
    using QObject::QObject;
    // Installed on the application, this filter sees the events of every object before they
    // arrive.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Only plain Return or keypad Enter counts: the keypad modifier is allowed because keypad
        // keys carry it. An auto-repeat is ignored, so holding the key clicks once.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat())
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        // A key reaches a button only while it has the focus.
        if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)) ||
            !button->isEnabled())
            return false;
        // Returning true consumes the key, so the window does not act on it as well.
        button->click();
        return true;
    }
};

// The program's style. The focus frame is drawn for a focused control whether the focus
// came from the keyboard or from a click: a clerk looking up from the keyboard sees where
// Enter goes. A list's choice wider than its box ends in "…" rather than being cut in the
// middle of a letter, so that it is plain there is more (its tooltip or its list shows it).
class FocusRingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_FrameFocusRect) {
            if (auto* f = qstyleoption_cast<const QStyleOptionFocusRect*>(option)) {
                QStyleOptionFocusRect copy(*f);
                // Setting this flag makes the base style draw the frame as it would for focus
                // gained from the keyboard.
                copy.state |= State_KeyboardFocusChange;
                QProxyStyle::drawPrimitive(element, &copy, painter, widget);
                return;
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_ComboBoxLabel) {
            // Editable combo boxes are left alone: they show their text in a line edit, not
            // through this label.
            if (auto* c = qstyleoption_cast<const QStyleOptionComboBox*>(option); c && !c->editable) {
                QStyleOptionComboBox copy(*c);
                const QRect field = subControlRect(CC_ComboBox, c, SC_ComboBoxEditField, widget);
                int room = field.width() - 4; // the margin the label keeps inside the field
                if (!c->currentIcon.isNull())
                    room -= c->iconSize.width() + 4;
                copy.currentText = c->fontMetrics.elidedText(c->currentText, Qt::ElideRight, std::max(room, 0));
                QProxyStyle::drawControl(element, &copy, painter, widget);
                return;
            }
        }
        // A focused push button gets the same keyboard-focus flag, so its ring shows after a click
        // as well.
        if (element == CE_PushButton && option && (option->state & State_HasFocus)) {
            if (auto* b = qstyleoption_cast<const QStyleOptionButton*>(option)) {
                QStyleOptionButton copy(*b);
                copy.state |= State_KeyboardFocusChange;
                QProxyStyle::drawControl(element, &copy, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

namespace {

// Digits, then at most one point and `decimals` digits after it; a leading minus where
// the sign allows one.
QRegularExpression AmountShape(int decimals, AmountSign sign) {
    // With 2 decimals and a sign allowed the pattern is ^-?\d*(\.\d{0,2})?$. It also matches "",
    // "-", "." and "-.", which is why ParseAmount checks for a digit as well.
    return QRegularExpression(QStringLiteral("^%1\\d*(\\.\\d{0,%2})?$")
                                  .arg(sign == AmountSign::MayBeNegative ? QStringLiteral("-?") : QString())
                                  .arg(decimals));
}

// Property names under which MakeAmountBox leaves a box's rule for ReadAmount to find.
const char* const kDecimalsProperty = "amountDecimals";
const char* const kSignedProperty = "amountMayBeNegative";

class AmountValidator : public QValidator {
public:
    AmountValidator(int decimals, AmountSign sign, QObject* parent)
        : QValidator(parent), decimals_(decimals), sign_(sign) {
        setObjectName(QStringLiteral("AmountValidator"));
    }
    // Empty text and a lone minus are only unfinished, so typing can start. Any other text is
    // accepted or refused by ParseAmount, and Invalid refuses the keystroke or paste, including
    // one that passes kLargestAmount.
    State validate(QString& input, int&) const override {
        if (input.isEmpty() || (sign_ == AmountSign::MayBeNegative && input == QLatin1String("-")))
            return Intermediate;
        return ParseAmount(input, nullptr, decimals_, sign_) ? Acceptable : Invalid;
    }

private:
    int decimals_;
    AmountSign sign_;
};

} // namespace

// Example: "125.755" with 2 decimals fails the pattern and gets the digits-and-decimals message;
// "1.2.3" gets the more-than-one-point message; "." and "" give 0.
std::optional<double> ParseAmount(const QString& text, QString* why, int decimals, AmountSign sign) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("."))
        return 0.0;
    static const QRegularExpression digit(QStringLiteral("\\d"));
    if (!AmountShape(decimals, sign).match(t).hasMatch() || !t.contains(digit)) { // "-." has no digit
        if (why)
            *why = t.count(QLatin1Char('.')) > 1
                       ? QStringLiteral("\"%1\" is not an amount: it has more than one decimal point.").arg(t)
                   : sign == AmountSign::MayBeNegative
                       ? QStringLiteral("\"%1\" is not an amount: use digits, a leading minus if it is below zero, and "
                                        "one decimal point, with at most %2 decimals.")
                             .arg(t)
                             .arg(decimals)
                       : QStringLiteral("\"%1\" is not an amount: use digits and one decimal point, with at most %2 "
                                        "decimals.")
                             .arg(t)
                             .arg(decimals);
        return std::nullopt;
    }
    const double v = t.toDouble();
    // The limit holds on both sides of zero: the absolute value is compared.
    if (std::abs(v) > kLargestAmount) {
        if (why)
            *why = QStringLiteral("%1 is more than the largest amount kept to the paisa, %2.")
                       .arg(t, FormatAmount(kLargestAmount));
        return std::nullopt;
    }
    return v;
}

void MakeAmountBox(QLineEdit* box, int decimals, AmountSign sign) {
    // The validator is parented to the box and goes with it.
    box->setValidator(new AmountValidator(decimals, sign, box));
    box->setProperty(kDecimalsProperty, decimals);
    box->setProperty(kSignedProperty, sign == AmountSign::MayBeNegative);
    box->setAlignment(Qt::AlignRight);
    // The minus sign is allowed one more character.
    box->setMaxLength(sign == AmountSign::MayBeNegative ? 17 : 16); // -999999999999.99
}

std::optional<double> ReadAmount(QLineEdit* box, const QString& title) {
    QString why;
    // A box that MakeAmountBox never set up has neither property, so it is read with 2 decimals
    // and no minus sign.
    const QVariant decimals = box->property(kDecimalsProperty);
    const auto v = ParseAmount(box->text(), &why, decimals.isValid() ? decimals.toInt() : 2,
                               box->property(kSignedProperty).toBool() ? AmountSign::MayBeNegative
                                                                       : AmountSign::NotNegative);
    if (!v) {
        // After the message the box takes the focus with its text selected, so the clerk can type
        // over it.
        Messages::error(why, title);
        box->setFocus();
        box->selectAll();
    }
    return v;
}

void InstallKeyboardRules() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The property marks an application that already has the rules, so repeat calls do not stack
    // filters or styles. Without a QApplication (only a core application) nothing is installed.
    if (!app || app->property("quillaKeyboardRules").toBool())
        return;
    app->setProperty("quillaKeyboardRules", true);
    app->installEventFilter(new EnterPressesButtons(app));
    // The proxy wraps a fresh instance of the current style by name, and the application takes
    // ownership of it.
    app->setStyle(new FocusRingStyle(QApplication::style()->name()));
}

} // namespace quilla::platform
