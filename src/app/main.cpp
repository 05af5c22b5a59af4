#include "app/first_start.h"
#include "app/frm_md.h"
#include "app/frm_splash.h"
#include "platform/messages.h"
#include "app/startup.h"
#include "cli/command_line.h"
#include "data/settings_files/settings_file.h"
#include "platform/system_services.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QInputDialog>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QGuiApplication>
#include <QIcon>
#include <QCoreApplication>
#include <QDir>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void nameTheApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("Quilla"));
    QCoreApplication::setApplicationName(QStringLiteral("quilla-closing"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2").arg(QUILLA_VERSION_MAJOR).arg(QUILLA_VERSION_MINOR));
}

// Cron and systemd (and su) start the program without a login session, so without
// XDG_RUNTIME_DIR; Qt would then warn on every run, and cron mails every warning. The
// folder Qt falls back to is made here, private, and named, which keeps it quiet.
void provideRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray folder = QDir::tempPath().toLocal8Bit() + "/runtime-" + QByteArray::number(::getuid());
    struct stat info {};
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return;
    if (::stat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return; // someone else's: leave it to Qt, which says so
    if ((info.st_mode & 0777) != 0700 && ::chmod(folder.constData(), 0700) != 0)
        return;
    qputenv("XDG_RUNTIME_DIR", folder);
}

bool displayAvailable() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// An exception must not unwind through Qt's event loop (that ends the process): the
// handler that threw has failed, the user is told why, and the program goes on.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const quilla::data::DatabaseError& e) {
            report(e.message());
        } catch (const quilla::data::SettingsFileError& e) {
            report(e.message());
        } catch (const std::exception& e) {
            report(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            report(QStringLiteral("An unexpected error stopped the last action."));
        }
        return false;
    }

private:
    static void report(const QString& text) {
        std::fprintf(stderr, "quilla-closing: %s\n", qPrintable(text));
        quilla::platform::Messages::error(text, QStringLiteral("Error"));
    }
};

// Qt reads options of its own (-style, -platform, ...) from the arguments it is given;
// the program's own options are read by the program alone, so Qt is given its name only.
int qtArgc = 1;
char* qtArgv[] = {nullptr, nullptr};

// One desktop program per user and workstation: a second start (a second click on the
// menu entry while the first is still filling its database) brings the first one's
// window forward instead of opening a second login on the same database.
class SingleInstance {
public:
    explicit SingleInstance(const quilla::cli::CommonOptions& options)
        : name_(QStringLiteral("quilla-closing-%1-%2")
                    .arg(::getuid())
                    .arg(QString::fromLatin1(QCryptographicHash::hash(
                                                 (options.settingsRoot + QLatin1Char('\n') + options.workstation).toUtf8(),
                                                 QCryptographicHash::Sha1)
                                                 .toHex()
                                                 .left(16)))) {}

    // True when another start of the program was found and told to come forward.
    bool handedOver() const {
        QLocalSocket first;
        first.connectToServer(name_);
        if (!first.waitForConnected(1000))
            return false;
        first.write("raise\n");
        first.waitForBytesWritten(1000);
        first.disconnectFromServer();
        return true;
    }

    // Listens for later starts; front() is the window they bring forward.
    void listen(std::function<QWidget*()> front) {
        front_ = std::move(front);
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        if (!server_.listen(name_)) {
            QLocalServer::removeServer(name_); // left by a program that ended without closing it
            server_.listen(name_);
        }
        QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
            while (QLocalSocket* later = server_.nextPendingConnection()) {
                QObject::connect(later, &QLocalSocket::disconnected, later, &QObject::deleteLater);
                if (QWidget* w = front_ ? front_() : nullptr) {
                    if (w->isMinimized())
                        w->showNormal();
                    w->raise();
                    w->activateWindow();
                }
            }
        });
    }

private:
    QString name_;
    QLocalServer server_;
    std::function<QWidget*()> front_;
};

// The first start's questions, as boxes.
quilla::app::FirstStartAnswers firstStartBoxes(QPointer<QWidget>& front) {
    using quilla::app::Business;
    quilla::app::FirstStartAnswers answers;
    answers.choose = [&front]() -> std::optional<Business> {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Quilla Closing"),
                        QStringLiteral("This workstation has no database yet.\n\n"
                                       "The demo business is filled with a year of invoices, purchases, banks and "
                                       "salaries to look around in (its users log in with the password \"demo\").\n\n"
                                       "An empty business is your own: you set its administrator password now, and "
                                       "add its users from the login window's \"Users\"."));
        QPushButton* demo = box.addButton(QStringLiteral("Demo business"), QMessageBox::AcceptRole);
        QPushButton* empty = box.addButton(QStringLiteral("Empty business"), QMessageBox::AcceptRole);
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(demo);
        front = &box;
        box.exec();
        front = nullptr;
        if (box.clickedButton() == demo)
            return Business::Demo;
        if (box.clickedButton() == empty)
            return Business::Empty;
        return std::nullopt;
    };
    answers.administratorPassword = []() -> std::optional<QString> {
        for (;;) {
            bool ok = false;
            const QString password = QInputDialog::getText(
                nullptr, QStringLiteral("Administrator Password"),
                QStringLiteral("The administrator password of the new business:"), QLineEdit::Password, {}, &ok);
            if (!ok)
                return std::nullopt;
            if (password.trimmed().isEmpty()) {
                QMessageBox::warning(nullptr, QStringLiteral("Password"), QStringLiteral("Enter a password please."));
                continue;
            }
            const QString again = QInputDialog::getText(nullptr, QStringLiteral("Administrator Password"),
                                                        QStringLiteral("The same password again:"), QLineEdit::Password,
                                                        {}, &ok);
            if (!ok)
                return std::nullopt;
            if (again == password)
                return password;
            QMessageBox::warning(nullptr, QStringLiteral("Password"),
                                 QStringLiteral("Confirm password does not match. Retry it please"));
        }
    };
    return answers;
}

// Asks what a new workstation's database is to hold, and makes it. False when the user
// cancelled or it could not be made (said in a box).
bool prepareFirstStart(const quilla::data::DatabaseTarget& target, QPointer<QWidget>& front) {
    using namespace quilla;
    if (!app::IsFirstStart(target))
        return true;
    app::FirstStartAnswers answers = firstStartBoxes(front);
    std::unique_ptr<QProgressDialog> progress;
    answers.progress = [&](const QString& stage, int percent) {
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(QStringLiteral("Filling the demo business..."), QString(), 0, 100);
            progress->setWindowTitle(QStringLiteral("Quilla Closing"));
            progress->setMinimumDuration(0);
            progress->setAutoClose(false);
            progress->show();
            front = progress.get();
        }
        progress->setLabelText(QStringLiteral("Filling the demo business: %1").arg(stage));
        progress->setValue(percent);
        QCoreApplication::processEvents(); // painted, and a second start brings it forward
    };
    try {
        const app::FirstStartOutcome outcome = app::RunFirstStart(target, answers);
        progress.reset();
        front = nullptr;
        if (outcome == app::FirstStartOutcome::Cancelled)
            return false;
        if (outcome == app::FirstStartOutcome::Demo)
            platform::Messages::information(QStringLiteral("The demo business is ready. Log in as Admin with the "
                                                           "password demo."),
                                            QStringLiteral("Quilla Closing"));
        else if (outcome == app::FirstStartOutcome::Empty)
            platform::Messages::information(
                QStringLiteral("The business is ready. Click \"Users\" in the login window and give the administrator "
                               "password to add its users."),
                QStringLiteral("Quilla Closing"));
        return true;
    } catch (const data::DatabaseError& e) {
        progress.reset();
        std::fprintf(stderr, "quilla-closing: %s\n", qPrintable(e.message()));
        platform::Messages::error(e.message(), QStringLiteral("Error"));
        return false;
    }
}

int runDesktop(const quilla::cli::CommonOptions& options) {
    if (!displayAvailable()) {
        std::fprintf(stderr, "quilla-closing: no display is available to show the program; "
                             "the headless commands are listed by \"quilla-closing --help\".\n");
        return 1;
    }
    provideRuntimeFolder();
    GuardedApplication app(qtArgc, qtArgv);
    nameTheApplication();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quilla-closing-128.png")));
    SingleInstance instance(options);
    if (instance.handedOver())
        return 0;
    QPointer<QWidget> front; // what a second start brings forward
    instance.listen([&front] { return front.data(); });
    using namespace quilla;
    platform::Session session;
    session.DatabaseOverride = options.database;
    try {
        app::PrepareWorkstation(session, options.settingsRoot, platform::DataFolder(), options.workstation);
    } catch (const data::SettingsFileError& e) {
        std::fprintf(stderr, "quilla-closing: %s\n", qPrintable(e.message()));
        platform::Messages::error(e.message(), QStringLiteral("Error"));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quilla-closing: %s\n", e.what());
        platform::Messages::error(QString::fromLocal8Bit(e.what()), QStringLiteral("Error"));
        return 1;
    }
    try {
        if (!prepareFirstStart(options.resolveDatabase(), front))
            return 0;
    } catch (const data::SettingsFileError& e) {
        std::fprintf(stderr, "quilla-closing: %s\n", qPrintable(e.message()));
        platform::Messages::error(e.message(), QStringLiteral("Error"));
        return 1;
    }
    app::frmMD md(session);
    front = &md;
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
    // A printer port may be a pipe or a socket whose reader goes away in the middle of an
    // invoice: the write must then fail (EPIPE) and be reported, the invoice kept for
    // another try, where by default the signal would end the program without a word.
    std::signal(SIGPIPE, SIG_IGN);
    nameTheApplication(); // the default settings folder is named after the program
    qtArgv[0] = argv[0];
    quilla::cli::CommonOptions desktop;
    desktop.settingsRoot = quilla::platform::DefaultSettingsRoot();
    desktop.workstation = quilla::platform::ComputerName();
    if (argc > 1) {
        std::optional<int> code;
        bool optionsOnly = false; // options without a command start the desktop program with them
        {
        // Taken whole: the application object gets none of them.
        QStringList given;
        for (int i = 0; i < argc; ++i)
            given << QString::fromLocal8Bit(argv[i]);
        const QStringList arguments = quilla::cli::CommandFirst(given);
        optionsOnly = arguments.at(1).startsWith(QLatin1Char('-'));
        // Reports lay text out, which needs fonts, and draw charts, which are graphics
        // items: a screenless widget application.
        const bool reports = arguments.at(1) == QLatin1String("report") || arguments.at(1) == QLatin1String("print-invoice");
        if (reports && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (reports)
            provideRuntimeFolder();
        std::unique_ptr<QCoreApplication> holder(reports ? new QApplication(qtArgc, qtArgv)
                                                         : new QCoreApplication(qtArgc, qtArgv));
        nameTheApplication();
        QTextStream out(stdout);
        QTextStream err(stderr);
        code = quilla::cli::RunCommandLine(arguments, out, err, &desktop);
        out.flush();
        err.flush();
        } // the command's application object goes before the desktop's is made
        if (code || !optionsOnly)
            return code.value_or(0);
    }
    return runDesktop(desktop);
}
