#include "app/frm_md.h"
#include "app/frm_splash.h"
#include "platform/messages.h"
#include "app/startup.h"
#include "cli/command_line.h"
#include "data/settings_files/settings_file.h"
#include "platform/system_services.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

void nameTheApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("Quilla"));
    QCoreApplication::setApplicationName(QStringLiteral("quilla-closing"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2").arg(QUILLA_VERSION_MAJOR).arg(QUILLA_VERSION_MINOR));
}

bool displayAvailable() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int runDesktop(int argc, char** argv) {
    if (!displayAvailable()) {
        std::fprintf(stderr, "quilla-closing: no display is available to show the program; "
                             "the headless commands are listed by \"quilla-closing --help\".\n");
        return 1;
    }
    QApplication app(argc, argv);
    nameTheApplication();
    using namespace quilla;
    platform::Session session;
    try {
        app::PrepareWorkstation(session, platform::DefaultSettingsRoot(), platform::DataFolder(),
                                platform::ComputerName());
    } catch (const data::SettingsFileError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Error"));
        return 1;
    }
    app::frmMD md(session);
    app::frmSplash splash;
    splash.show();
    // One second of the splash, then the main window with the login in it.
    QTimer::singleShot(1000, &splash, [&] {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            md.setGeometry(screen->availableGeometry()); // where no window manager maximises
        md.showMaximized();
        md.showLogin();
        splash.close();
    });
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        // Taken before the application object exists: a GUI application would consume
        // options of its own, such as --style, from the command line.
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        // Reports lay text out, which needs fonts: a screenless GUI application.
        const bool reports = qstrcmp(argv[1], "report") == 0 || qstrcmp(argv[1], "print-invoice") == 0;
        if (reports && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        std::unique_ptr<QCoreApplication> holder(reports ? new QGuiApplication(argc, argv)
                                                         : new QCoreApplication(argc, argv));
        nameTheApplication();
        QTextStream out(stdout);
        QTextStream err(stderr);
        const std::optional<int> code = quilla::cli::RunCommandLine(arguments, out, err);
        out.flush();
        err.flush();
        return code.value_or(0);
    }
    return runDesktop(argc, argv);
}
