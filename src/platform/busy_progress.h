#pragma once

#include "platform/window_host.h"

#include <QString>

namespace quilla::platform {

class FlexGrid;

// A long piece of work on the window thread: the busy pointer, and the main window's
// progress strip from the first step to the last, hidden again when it is over (also when
// the work throws). Callable as a step callback: (done, of steps).
class BusyProgress {
public:
    BusyProgress(WindowHost& host, int steps);
    ~BusyProgress();
    BusyProgress(const BusyProgress&) = delete;
    BusyProgress& operator=(const BusyProgress&) = delete;

    // Painted at once: the work holds the event loop.
    void operator()(int done, int steps) const;

private:
    WindowHost& host_;
};

// "To Excel" of a window's grid into folder with the main window's progress strip; the
// workbook written, or empty (the user was told why).
QString ExportGrid(WindowHost& host, const FlexGrid& grid, const QString& folder);

} // namespace quilla::platform
