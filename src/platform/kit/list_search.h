#pragma once

#include "platform/window_host.h"

#include <QComboBox>
#include <QObject>
#include <QString>

class QLineEdit;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::platform::kit {

// The search pop-up of a list of coded things ("id      name"): a character typed into
// the list does not change it but opens a search box under it holding that character,
// with a grid of the rows whose name starts with the box's text. Down in the box moves
// into the grid, Esc clears and closes it, Enter moves into the grid when it shows rows
// and back to the list otherwise. Enter or a click in the grid puts the row into the list.
// Enter in the list itself moves to the next control.
class ListSearch : public QObject {
    Q_OBJECT

public:
    // statement: the id, name and a third column of the list's table, with one ? for the
    // name pattern, ending in its order (the pattern escapes with '!').
    ListSearch(platform::WindowHost& host, QComboBox* list, QString statement, QWidget* window);

    QLineEdit* box() const { return box_; }
    platform::FlexGrid* grid() const { return grid_; }
    bool isOpen() const;
    void open(const QString& typed);
    void close();
    // Puts row r (from 1) of the grid into the list.
    void choose(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();
    void place();

    platform::WindowHost& host_;
    QComboBox* list_;          // the list the search chooses in
    QString statement_;
    QWidget* window_;          // the pop-up under the list
    QLineEdit* box_;           // the name typed
    platform::FlexGrid* grid_; // the entries it finds
};

// A list of coded things whose entry, when longer than the box, ends in "…" instead of
// being cut off; the whole entry is its tool tip.
class CodedList : public QComboBox {
    Q_OBJECT

public:
    explicit CodedList(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A LIKE pattern matching texts that start with the given one, in any case: lower case,
// with %, _ and the escape character '!' escaped.
QString StartsWithPattern(const QString& text);

} // namespace quilla::platform::kit
