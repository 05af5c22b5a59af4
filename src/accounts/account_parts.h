#pragma once

#include <QList>

#include <optional>

class QBoxLayout;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace quilla::platform {
class FlexGrid;
}

// What the bank and expense windows are both built of.
namespace quilla::accounts {

// The header band with the section's caption over the window's body; the body's layout.
QVBoxLayout* AccountsFrame(QWidget* window, const QString& section);
// The button below the tabs that closes the window (it stays loaded).
QPushButton* CloseButton(const char* name, const QString& caption, QWidget* window, QVBoxLayout* body);

// Column widths in twips, column 0 being the hidden running number.
void SetWidths(platform::FlexGrid* grid, const QList<int>& widths);

// A grid with a bold total label under it at the right ("Total:" and the value).
platform::FlexGrid* GridWithTotal(const char* gridName, const char* totalName, QWidget* page, QBoxLayout* into,
                                  QLabel** total);

// A list of "code      name" entries, typing blocked; an entry longer than the box ends in
// "…" and is whole in the tool tip.
QComboBox* CodedListBox(const char* name, QWidget* parent);

// The code of a coded list's entry ("code      name"), or nothing when none is chosen.
std::optional<int> ChosenCode(const QComboBox* list);
// Chooses the entry with that code; without one (or without a code) the first entry, or
// none when firstOtherwise is false.
void ChooseCode(QComboBox* list, std::optional<int> code, bool firstOtherwise = true);

} // namespace quilla::accounts
