#pragma once

#include <QObject>

namespace quilla::platform {

// Key filters of the entry boxes, on character codes: each returns the key it keeps, or
// 0 to swallow it.
int DigitsOnlyKey(int key); // Backspace (8), Enter (13), "0".."9"
int DecimalKey(int key);    // the same and "."
int SafeTextKey(int key);   // every key except ' * ; [ ] / { } ^ ! $ < >

// Applies one of the filters to the typed characters of a line edit. Keys that type no
// character (arrows, Tab, Delete) pass, as they never reached the filters before.
class KeyFilter : public QObject {
public:
    using Filter = int (*)(int);
    KeyFilter(Filter filter, QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Filter filter_;
};

} // namespace quilla::platform
