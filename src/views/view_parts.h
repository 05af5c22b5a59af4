#pragma once

#include <QString>

class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace quilla::views {

// The parts every document view is built of.

// The header band with the section caption over the window's content; returns the
// content's layout.
QVBoxLayout* ViewFrame(QWidget* window, const QString& section);
// The document number box: the one box a user types in, centred and bold, digits only.
QLineEdit* DocumentNumberBox(const char* name, QWidget* parent);
// A read-only box of the header.
QLineEdit* HeaderBox(const char* name, QWidget* parent);
// The exit button hides the window (it stays loaded until the main menu closes all).
void ExitHides(QPushButton* exit, QWidget* window);

} // namespace quilla::views
