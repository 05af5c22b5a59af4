#pragma once

#include "platform/report/criteria_lines.h"
#include "platform/window_host.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::platform::kit {


// A pick list of the report centre: a search box over a read-only grid of code, name and
// more. Every keystroke in the box refills the grid with the rows whose name contains the
// box's trimmed text (any case); the grid's current row is the choice.
class PickList : public QWidget {
    Q_OBJECT

public:
    // statement: the list's columns with one "?" for the name pattern, ending in its order.
    PickList(platform::WindowHost& host, const char* boxName, const char* gridName, const QString& caption,
             QString statement, QList<int> widths, QWidget* parent = nullptr);

    QLineEdit* box = nullptr;           // the name searched for
    platform::FlexGrid* grid = nullptr; // the rows found; the current one is the choice

    void fill();
    // The current row's code and name; nothing when the list is empty.
    std::optional<report::Chosen> chosen() const;

private:
    platform::WindowHost& host_;
    QString statement_;
    QList<int> widths_;
};

} // namespace quilla::platform::kit
