#pragma once

#include <QString>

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
// The grid of the document's lines (DG1), taking the content's spare height.
platform::FlexGrid* LinesGrid(QWidget* parent, QVBoxLayout* content);
// The document's total: large and bold, so it reads from across the counter.
QLabel* TotalLabel(const QString& text, QWidget* parent);
// A button of the window's button row, named so that code and tests find it.
QPushButton* RowButton(const char* name, const QString& caption, QWidget* window, QBoxLayout* row);
// The exit button hides the window (it stays loaded until the main menu closes all).
void ExitHides(QPushButton* exit, QWidget* window);

} // namespace quilla::views
