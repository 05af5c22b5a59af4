#pragma once

#include "platform/window_host.h"

#include <QString>

#include <memory>

namespace quilla::platform {

class FlexGrid;

// A long piece of work on the window thread: the busy pointer, and the main window's
// progress strip from the first step to the last, hidden again when it is over (also when
// the work throws). Callable as a step callback: (done, of steps).
//
// A job that can stop half way offers the strip's Cancel: while it runs, the Cancel (or
// Esc) is the only input the program takes, so that the work is not pulled from under
// itself (a window closed, a second export started), and cancelled() says when to stop.
class BusyProgress {
public:
    enum class Cancel { NotOffered, Offered };

    BusyProgress(WindowHost& host, int steps, Cancel cancel = Cancel::NotOffered);
    ~BusyProgress();
    BusyProgress(const BusyProgress&) = delete;
    BusyProgress& operator=(const BusyProgress&) = delete;

    // Painted at once: the work holds the event loop. With a Cancel, also lets a press
    // of it through. A note ("page 12") is shown instead of the percentage.
    void operator()(int done, int steps, const QString& note = {}) const;
    bool cancelled() const;

private:
    class Gate;
    WindowHost& host_;
    std::unique_ptr<Gate> gate_;
};

// "To Excel" of a window's grid into folder with the main window's progress strip and
// its Cancel; the workbook written, or empty (the user was told why, or cancelled it).
// document names the workbook and heads its sheet ("Sale Report 2026-11-01 to
// 2026-11-30"); without it, the grid's window's title.
QString ExportGrid(WindowHost& host, const FlexGrid& grid, const QString& folder, const QString& document = {});

} // namespace quilla::platform
