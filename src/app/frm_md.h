#pragma once

#include "platform/option_model.h"
#include "platform/session.h"
#include "platform/window_host.h"
#include "printing/print_invoice.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
class QPushButton;
class QTimer;

namespace quilla::app {

// The main window: the frame every other window opens in, maximised, with the menus,
// the toolbar, the progress strip and the remote print timer.
class frmMD : public QMainWindow, public platform::WindowHost {
    Q_OBJECT

public:
    explicit frmMD(platform::Session& session, QWidget* parent = nullptr);
    ~frmMD() override;

    platform::Session& session() override { return session_; }
    QMdiArea* area() const { return area_; }
    QProgressBar* progressBar() const override { return progress_; }
    void showProgress(bool visible) override;
    QAbstractButton* progressCancel() const override;
    void showChild(QWidget* window) override;
    QTimer* remotePrintTimer() const { return timer2_; }
    QAction* action(const QString& objectName) const;

    // Shows the named window (creating it when it is not loaded) maximised in front, a
    // tabbed window on the given tab.
    QWidget* openChild(const QString& name, int tab = -1) override;
    // openChild that, asked to, runs the tab's entry steps even when the tab is shown.
    QWidget* openWindow(const QString& name, int tab, bool enterAgain);
    // The named window when it is loaded, else nullptr.
    QWidget* child(const QString& name) const;
    // Unloads every window but the main menu (CloseAllForms).
    void CloseAllForms();

    // The options of the hidden settings window, loading it when it is not.
    platform::OptionModel& options() override;

    void showLogin();
    // Called by the login window once a user is in.
    void loggedIn();
    // F6: the next printer of DefaultPrinter becomes the default.
    void switchDefaultPrinter();
    void updateCaption();
    // How this workstation prints: its ports, the preview for page invoices, and the
    // default printer when they print directly.
    printing::PrintContext printContext();
    QString printInvoice(const QString& kind, int number, bool flag) override;
    void writeToPort(const QString& port, const QByteArray& bytes) override;
    // Timer2: one queued invoice printed here, when this workstation has the printer.
    void serveRemotePrintQueue();
    // Disb / Enb: the six top menus and the toolbar, off until a login.
    void setMenusEnabled(bool enabled);

    bool hasWindow(const QString& name) const { return factories_.contains(name); }
    // The names of every window registered, in name order.
    QStringList windowNames() const {
        QStringList names = factories_.keys();
        names.sort();
        return names;
    }
    // Registers how a window is made; later windows register theirs here.
    void registerWindow(const QString& name, std::function<QWidget*()> make);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A child window closed (hidden), or a preview gone: the windows the user closed stay
    // closed, and the one in front is the one the user came from, maximised.
    void watchChild(QMdiSubWindow* sub);
    void scheduleSettle();
    void settleWindows();
    void buildMenus();
    // "Backup": the database into the data folder's backup folder, verified.
    void backup();
    void buildToolbar();
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption,
                     const QKeySequence& key, std::function<void()> run);
    QMdiSubWindow* subWindowOf(const QString& name) const;

    platform::Session& session_;
    QMdiArea* area_ = nullptr;           // where every window opens
    QProgressBar* progress_ = nullptr;   // long jobs' progress
    QWidget* progressStrip_ = nullptr;   // holds it, shown only while a job runs
    QPushButton* progressCancel_ = nullptr; // stops the running job where it can
    QToolBar* toolbar_ = nullptr;        // buttons that open the main windows
    QTimer* timer2_ = nullptr;           // serves the remote print queue every five seconds
    QList<QMenu*> topMenus_;
    QHash<QString, std::function<QWidget*()>> factories_;
    QString lastPrintError_;
    QPointer<QMdiSubWindow> returnTo_;  // the window a closed preview was opened from
    QPointer<QMdiSubWindow> lastFront_; // the last window activated
    QHash<QObject*, QPointer<QMdiSubWindow>> previewFrom_; // open previews and where they came from
    bool settlePending_ = false;
    QSet<QObject*> changingState_; // subwindows inside a maximise or restore
};

// "Tovan Quilla Retailer (V : 0.1)", with "   (Printer : NAME )" once a printer is known.
QString MainCaption(const QString& printerName);

} // namespace quilla::app
