#pragma once

#include "platform/option_model.h"
#include "platform/session.h"

#include <QByteArray>
#include <QString>

class QAbstractButton;
class QProgressBar;
class QWidget;

namespace quilla::platform {

// What a window of any subsystem may ask of the main window it lives in, without
// knowing it: the session, the options, the progress strip, and room for more windows.
class WindowHost {
public:
    virtual ~WindowHost() = default;
    virtual Session& session() = 0;
    virtual OptionModel& options() = 0;
    // The progress strip under the toolbar; shown by long jobs, hidden again after.
    virtual QProgressBar* progressBar() const = 0;
    virtual void showProgress(bool visible) = 0;
    // The strip's Cancel, shown by jobs that can stop half way; none where there is no strip.
    virtual QAbstractButton* progressCancel() const { return nullptr; }
    // Shows a window made elsewhere (a report preview) as a maximised child.
    virtual void showChild(QWidget* window) = 0;
    // Opens a registered window by name; a tabbed window on the given tab (-1: the tab
    // it last showed).
    virtual QWidget* openChild(const QString& name, int tab = -1) = 0;
    // PrintInvoice with this workstation's ports, preview and printers. Returns what the
    // user should be told (empty when the invoice went out or was queued).
    virtual QString printInvoice(const QString& kind, int number, bool flag) = 0;
    // Sends a dot-matrix form to a printer port (LPT1, ...) as this workstation maps it.
    // Throws printing::PortError when the port cannot take it.
    virtual void writeToPort(const QString& port, const QByteArray& bytes) = 0;
};

// A window of tabs that a menu entry can open on one of them.
class TabbedWindow {
public:
    virtual ~TabbedWindow() = default;
    virtual void showTab(int index) = 0;
    // Shows the tab and runs its entry steps even when it is the one already shown.
    virtual void enterTab(int index) { showTab(index); }
};

} // namespace quilla::platform
