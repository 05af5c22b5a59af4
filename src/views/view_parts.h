#pragma once

#include <QString>

#include <functional>
#include <utility>

#include <QList>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::views {

// The parts every document view is built of.

// The header band with the section caption over the window's content; returns the
// content's layout.
QVBoxLayout* ViewFrame(QWidget* window, const QString& section);
// The document number box: the one box a user types in, centred and bold, digits only.
QLineEdit* DocumentNumberBox(const char* name, QWidget* parent);
// A read-only box of the header.
QLineEdit* HeaderBox(const char* name, QWidget* parent);
// Box widths sized to what they hold, not to the window: an amount up to
// "-99,999,999.00", a date with its time, a document number.
enum class Holds { Amount, DateTime, Number };
void SizeFor(QLineEdit* box, Holds what);
// The grid of the document's lines (DG1), taking the content's spare height.
platform::FlexGrid* LinesGrid(QWidget* parent, QVBoxLayout* content);
// The document's total: large and bold, so it reads from across the counter.
QLabel* TotalLabel(const QString& text, QWidget* parent);
// The grid's column `column` takes the width the others leave over, never less than its
// own width in twips: the columns fill the window at any size. Call again after the
// grid's widths are set for a new document.
void FillWidthWith(platform::FlexGrid* grid, int column, int twips);
// A button of the window's button row, named so that code and tests find it.
QPushButton* RowButton(const char* name, const QString& caption, QWidget* window, QBoxLayout* row);
// The window's own function keys (F4, F6, F8, ...): while the focus is anywhere in the
// window they do its action, and the main window's menu keys of the same name wait
// (the view's F6 prints; it does not switch the default printer).
using WindowKey = std::pair<int, std::function<void()>>;
void WindowKeys(QWidget* window, QList<WindowKey> keys);
// The exit button hides the window (it stays loaded until the main menu closes all).
void ExitHides(QPushButton* exit, QWidget* window);

} // namespace quilla::views
