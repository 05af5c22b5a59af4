/*
 * Filters keys by character code. The three filter functions keep or swallow a code. KeyFilter,
 * installed on an entry box, turns each key press into such a code and drops the key when the
 * filter returns 0.
 */
#include "platform/key_filters.h"

#include <QKeyEvent>

namespace quilla::platform {

namespace {
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
} // namespace

int DigitsOnlyKey(int key) {
    return (key == kBackspace || key == kEnter || (key >= '0' && key <= '9')) ? key : 0;
}

int DecimalKey(int key) { return (key == '.' || DigitsOnlyKey(key) != 0) ? key : 0; }

int SafeTextKey(int key) {
    switch (key) {
    case '\'': case '*': case ';': case '[': case ']': case '/':
    case '{': case '}': case '^': case '!': case '$': case '<': case '>':
        return 0;
    default:
        return key;
    }
}

KeyFilter::KeyFilter(Filter filter, QObject* parent) : QObject(parent), filter_(filter) {}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    int code = 0;
    // Backspace and Enter type no printable character, so they are given the codes 8 and 13 that
    // the filters know.
    if (key->key() == Qt::Key_Backspace)
        code = kBackspace;
    else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        code = kEnter;
    else if (key->text().size() == 1 && key->text().at(0).isPrint())
        code = key->text().at(0).unicode();
    else
        return false;
    return filter_(code) == 0; // true swallows the key
}

} // namespace quilla::platform
