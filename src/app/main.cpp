#include "app/startup_window.h"
#include "cli/command_line.h"
#include "data/schema.h"
#include "data/settings_files/local_settings.h"
#include "data/settings_files/settings_file.h"
#include "platform/system_services.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTextStream>

#include <cstdio>

namespace {

void nameTheApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("Quilla"));
    QCoreApplication::setApplicationName(QStringLiteral("quilla-closing"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2").arg(QUILLA_VERSION_MAJOR).arg(QUILLA_VERSION_MINOR));
}

bool displayAvailable() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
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
    try {
        const data::LocalSettings settings(platform::DefaultSettingsRoot());
        settings.ensureLoginFiles(platform::ComputerName());
        settings.ensureDatabaseFiles();
        auto db = data::Database::open(
            data::WorkstationDatabase(settings, platform::ComputerName(), platform::DataFolder()),
            data::Database::OpenMode::CreateIfMissing);
        data::EnsureSchema(*db);
        app::StartupWindow window(std::move(db));
        window.show();
        return app.exec();
    } catch (const data::DatabaseError& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Connection"), e.message());
    } catch (const data::SettingsFileError& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Error"), e.message());
    }
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        QCoreApplication app(argc, argv);
        nameTheApplication();
        QTextStream out(stdout);
        QTextStream err(stderr);
        const std::optional<int> code =
            quilla::cli::RunCommandLine(QCoreApplication::arguments(), out, err);
        out.flush();
        err.flush();
        return code.value_or(0);
    }
    return runDesktop(argc, argv);
}
