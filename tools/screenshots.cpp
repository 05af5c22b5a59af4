// Pictures of the program's windows for the user guide: logs in through the login window
// as a user would, opens each window the way the menus do, and saves what the screen
// shows. Run under a display (scripts/screenshots.sh starts Xvfb and a demo database).
//
//   quilla-screenshots --settings-root DIR --database URL --out DIR [--password TEXT]
//                      [--size WxH] [--all]
//
// --all shoots every window the main window has registered, each tab of a window of tabs
// on its own (its "Show List" pressed), named after the window and the tab's caption.

#include "app/frm_login.h"
#include "app/frm_md.h"
#include "app/startup.h"
#include "data/database_target.h"
#include "platform/messages.h"
#include "platform/system_services.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

namespace {

void settle(int ms) {
    // A local event loop, not a sleep, lets painting, timers and queued work run during the wait.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quilla-closing"));
    QString settingsRoot, database, out, password = QStringLiteral("demo");
    QSize size(1440, 900);
    bool all = false;
    QStringList a = app.arguments();
    // --all takes no value, so it is removed before the loop below, which reads the arguments in
    // option-value pairs. i > 0 skips the program name.
    if (const qsizetype i = a.indexOf(QStringLiteral("--all")); i > 0) {
        all = true;
        a.removeAt(i);
    }
    // A trailing option with no value is ignored, as is the value of an unknown option.
    for (int i = 1; i + 1 < a.size(); i += 2) {
        if (a[i] == QLatin1String("--size")) {
            const QStringList wh = a[i + 1].split(QLatin1Char('x'));
            // "--size 1280x800" gives 1280 by 800. Text that does not parse gives a zero side, so
            // size.isEmpty() sends the run to the usage message.
            size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
        } else if (a[i] == QLatin1String("--settings-root"))
            settingsRoot = a[i + 1];
        else if (a[i] == QLatin1String("--database"))
            database = a[i + 1];
        else if (a[i] == QLatin1String("--out"))
            out = a[i + 1];
        else if (a[i] == QLatin1String("--password"))
            password = a[i + 1];
    }
    quilla::data::DatabaseTarget target;
    QString why;
    // A missing folder, a bad size or an unparsable database URL ends the run with exit code 2,
    // before any window is made.
    if (settingsRoot.isEmpty() || out.isEmpty() || size.isEmpty() || !quilla::data::DatabaseTarget::parse(database, &target, &why)) {
        std::fprintf(stderr, "usage: quilla-screenshots --settings-root DIR --database URL --out DIR [--password TEXT] [--size WxH] [--all]\n");
        return 2;
    }
    // The output folder is made with all its parents, and it is fine if it already exists.
    QDir().mkpath(out);
    // Message boxes would wait for a click: they are noted instead.
    quilla::platform::Messages::setRecorder([](const quilla::platform::Messages::Shown& s) {
        std::fprintf(stderr, "message: %s: %s\n", qPrintable(s.title), qPrintable(s.text));
        return true;
    });
    quilla::platform::Session session;
    // The parsed target goes into the session before PrepareWorkstation reads the settings root.
    session.DatabaseOverride = target;
    quilla::app::PrepareWorkstation(session, settingsRoot, quilla::platform::DataFolder(), quilla::platform::ComputerName());
    quilla::app::frmMD md(session);
    md.resize(size);
    md.show();
    md.showLogin();
    // The wait lets the login window appear before findChild looks for it.
    settle(500);
    // Each picture first waits 700 ms so a window just opened can paint. grab() captures the whole
    // main window, including its open child windows, and a save failure is only reported.
    auto shoot = [&](const QString& file) {
        settle(700);
        if (!md.grab().save(QDir(out).filePath(file + QStringLiteral(".png"))))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    };
    auto* login = md.findChild<quilla::app::frmLogin*>();
    if (!login) {
        std::fprintf(stderr, "no login window\n");
        return 1;
    }
    login->Text2->setText(QStringLiteral("Admin"));
    // The first picture is taken before the password is typed, so no password appears in it.
    shoot(QStringLiteral("login"));
    login->Text3->setText(password);
    login->Command1->click();
    // Logging in gets a longer wait. session.connected() then tells whether it worked, without
    // looking for a message box.
    settle(1500);
    if (!session.connected()) {
        std::fprintf(stderr, "the login failed\n");
        return 1;
    }
    shoot(QStringLiteral("main-menu"));
    // Each entry is the window's registered name, the tab number passed to openChild, and the
    // picture's base name.
    const QList<std::tuple<QString, int, QString>> windows{
        {QStringLiteral("frmInvVw"), -1, QStringLiteral("invoice-view")},
        {QStringLiteral("frmDist"), 0, QStringLiteral("distribution-stock-and-sale")},
        {QStringLiteral("frmDist"), 2, QStringLiteral("distribution-summary")},
        {QStringLiteral("frmDist"), 7, QStringLiteral("distribution-general")},
        {QStringLiteral("frmSale"), -1, QStringLiteral("sale-report")},
        {QStringLiteral("frmPurchRep"), -1, QStringLiteral("purchase-report")},
        {QStringLiteral("frmExpiry"), -1, QStringLiteral("expiry-register")},
        {QStringLiteral("frmBank"), -1, QStringLiteral("bank-ledger")},
        {QStringLiteral("frmExp"), -1, QStringLiteral("expenses")},
        {QStringLiteral("frmReport"), 0, QStringLiteral("report-centre-customer")},
        {QStringLiteral("frmReport"), 10, QStringLiteral("report-centre-stock-ledger")},
        {QStringLiteral("frmBSheet"), -1, QStringLiteral("balance-sheet")},
        {QStringLiteral("frmSalary"), -1, QStringLiteral("salary-adjustment")},
        {QStringLiteral("frmDashboard"), -1, QStringLiteral("sales-dashboard")},
        {QStringLiteral("frmPrinter"), -1, QStringLiteral("printer-queue")},
        {QStringLiteral("frmOptions"), -1, QStringLiteral("options")},
    };
    // The count starts at 2 for the login and main-menu pictures.
    qsizetype shot = 2;
    if (!all) {
        for (const auto& [name, tab, file] : windows) {
            md.openChild(name, tab);
            shoot(file);
        }
        // Every listed window is counted, even one whose picture failed to save.
        shot += windows.size();
    } else {
        // Each run of characters other than letters and digits becomes one dash. "Stock & Sale"
        // becomes "Stock  Sale" once the & is dropped, then "Stock-Sale".
        static const QRegularExpression notInName(QStringLiteral("[^A-Za-z0-9]+"));
        for (const QString& name : md.windowNames()) {
            if (name == QLatin1String("frmLogin"))
                continue;
            // Each window is first opened on tab 0. A name that opens nothing is skipped.
            QWidget* window = md.openChild(name, 0);
            if (!window)
                continue;
            auto* tabs = window->findChild<QTabWidget*>();
            // Tabs are shot one by one only when the window is a TabbedWindow and has a
            // QTabWidget. Any other window gives one picture.
            const int count = dynamic_cast<quilla::platform::TabbedWindow*>(window) && tabs ? tabs->count() : 1;
            for (int t = 0; t < count; ++t) {
                QString file = name;
                if (count > 1) {
                    // The window is reopened on tab t, and the tab's caption, without its &
                    // mnemonic, is added to the file name.
                    md.openChild(name, t);
                    file += QLatin1Char('-') + tabs->tabText(t).remove(QLatin1Char('&')).replace(notInName, QStringLiteral("-"));
                }
                // The lists as a user first sees them filled: the page's "Show List".
                static const QRegularExpression showList(QStringLiteral("^show ?list$"),
                                                         QRegularExpression::CaseInsensitiveOption);
                // For a tabbed window the search stays inside the current tab's page, so a "Show
                // List" button on another tab is never pressed.
                QWidget* page = tabs && count > 1 ? tabs->widget(t) : window;
                for (QPushButton* b : page->findChildren<QPushButton*>())
                    if (b->isVisible() && b->isEnabled() && showList.match(b->text().remove(QLatin1Char('&'))).hasMatch()) {
                        b->click();
                        break;
                    }
                // File names are lower-cased, e.g. "frmReport-Customer" becomes
                // "frmreport-customer".
                shoot(file.toLower());
                ++shot;
            }
        }
    }
    std::printf("Wrote %lld pictures into %s\n", static_cast<long long>(shot), qPrintable(out));
    return 0;
}
