/*
 * Builds the login window and turns its entries into either a session login or an administrator
 * connection through the main window. The constructor first creates the login files, then reads
 * the sale point, data server, last user, catalog and Server/Client mode from the local settings.
 * The event filter adds keyboard and mouse behaviour to the three upper boxes and the dim toggle
 * label. A successful login hands over to the main window, which removes this window; a wrong user
 * keeps it open with the menus disabled.
 */
#include "app/frm_login.h"

#include "app/frm_md.h"
#include "app/login.h"
#include "platform/messages.h"
#include "data/settings_files/settings_file.h"
#include "platform/header_band.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quilla::app {

frmLogin::frmLogin(frmMD& md, QWidget* parent) : QWidget(parent), md_(md) {
    platform::Session& s = md_.session();
    const data::LocalSettings settings = s.settings();
    QString salePoint;
    // A settings failure is reported, but the window is still built, with an empty sale point in
    // the title.
    try {
        settings.ensureLoginFiles(s.ComputerName);
        salePoint = settings.salePointName();
    } catch (const data::SettingsFileError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Error"));
    }
    setWindowTitle(QStringLiteral("Login (%1 )").arg(salePoint));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new platform::HeaderBand(QStringLiteral("Login Section"), this));
    auto* ground = new QWidget(this);
    ground->setStyleSheet(QStringLiteral("background: #20262e;"));
    outer->addWidget(ground, 1);
    auto* centre = new QVBoxLayout(ground);
    auto* panel = new QWidget(ground);
    panel->setObjectName(QStringLiteral("LoginPanel"));
    panel->setStyleSheet(QStringLiteral(
        "#LoginPanel { background: black; border: 1px solid #555; }"
        "QLabel { color: #e8e8e8; background: transparent; } QLineEdit { background: white; color: black; padding: 3px; }"));
    panel->setFixedSize(440, 270);
    centre->addStretch(1);
    centre->addWidget(panel, 0, Qt::AlignHCenter);
    centre->addStretch(2);

    auto* grid = new QVBoxLayout(panel);
    auto* top = new QHBoxLayout;
    Label4 = new QLabel(settings.connectionToggle(), panel);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("color: #333;")); // barely visible, as it always was
    Label4->setCursor(Qt::PointingHandCursor);
    // Clicks on the label reach eventFilter, which flips the mode and swallows the release.
    Label4->installEventFilter(this);
    Label7 = new QPushButton(QStringLiteral("X"), panel);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setToolTip(QStringLiteral("Close"));
    Label7->setFixedSize(26, 26);
    Label7->setStyleSheet(QStringLiteral("background: #c62828; color: white; font-weight: bold;"));
    top->addStretch(1);
    top->addWidget(Label4);
    top->addWidget(Label7);
    grid->addLayout(top);

    auto* form = new QFormLayout;
    Text1 = new QLineEdit(settings.dataServer(s.ComputerName), panel);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Read-only at first; a double-click in eventFilter switches it back and forth.
    Text1->setReadOnly(true);
    Text1->installEventFilter(this);
    Text2 = new QLineEdit(settings.lastUser(), panel);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->installEventFilter(this);
    Text3 = new QLineEdit(panel);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setEchoMode(QLineEdit::Password);
    Text3->installEventFilter(this);
    Text4 = new QLineEdit(settings.catalog(), panel);
    Text4->setObjectName(QStringLiteral("Text4"));
    form->addRow(QStringLiteral("Data Server:"), Text1);
    form->addRow(QStringLiteral("User Name:"), Text2);
    form->addRow(QStringLiteral("Password:"), Text3);
    form->addRow(QStringLiteral("Closing:"), Text4);
    grid->addLayout(form);

    auto* buttons = new QHBoxLayout;
    Image2 = new QPushButton(QStringLiteral("Users"), panel);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setToolTip(QStringLiteral("Admin and User Rights"));
    Command1 = new QPushButton(QStringLiteral("Login"), panel);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(Image2);
    buttons->addWidget(Command1);
    grid->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, [this] { login(); });
    connect(Image2, &QPushButton::clicked, this, [this] { administratorEntry(); });
    connect(Label7, &QPushButton::clicked, this, [] { QCoreApplication::exit(0); });
    // Deferred to the next pass of the event loop, so the focus is set once the window has been
    // placed and shown.
    QTimer::singleShot(0, Text3, [this] { Text3->setFocus(); });
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label4 && event->type() == QEvent::MouseButtonRelease) {
        toggleMode();
        return true;
    }
    // Returns false, so the box still handles the double-click itself after its read-only state
    // has been switched.
    if (watched == Text1 && event->type() == QEvent::MouseButtonDblClick) {
        Text1->setReadOnly(!Text1->isReadOnly());
        return false;
    }
    // The select-all waits for the next pass, after the box's own focus handling, so the whole old
    // password is selected on entry and typing replaces it.
    if (watched == Text3 && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, Text3, [this] { Text3->selectAll(); });
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return or Enter moves from the server box to the user box, from the user box to the
        // password box, and logs in from the password box. On the toggle label the key is passed
        // on untouched.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Text1)
                Text2->setFocus();
            else if (watched == Text2)
                Text3->setFocus();
            else if (watched == Text3)
                login();
            else
                return false;
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmLogin::toggleMode() {
    // Any label text other than "Server" becomes "Server", so an unexpected saved value settles on
    // Server after one click.
    const QString next = Label4->text() == QLatin1String("Server") ? QStringLiteral("Client")
                                                                   : QStringLiteral("Server");
    Label4->setText(next);
    // The session mode and the label change before the setting is written, so both keep the new
    // mode even when the write fails and an error is shown.
    md_.session().ServerMode = next == QLatin1String("Server");
    try {
        md_.session().settings().writeConnectionToggle(next);
    } catch (const data::SettingsFileError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Error"));
    }
}

void frmLogin::login() {
    // The mode is sent as the label's text at that moment, so a toggle just before logging in
    // counts.
    const LoginResult r = Login(md_.session(), {Text1->text(), Text2->text(), Text3->text(),
                                                Text4->text(), Label4->text()});
    switch (r.outcome) {
    case LoginOutcome::LoggedIn:
        // The password is cleared before loggedIn, which removes this window from the area.
        Text3->clear();
        md_.loggedIn();
        return;
    case LoginOutcome::WrongUser:
        platform::Messages::error(r.message, r.title);
        Text3->selectAll();
        Text3->setFocus();
        // A wrong user keeps the password selected for retyping and leaves the menus disabled.
        md_.setMenusEnabled(false);
        return;
    case LoginOutcome::NotConnected:
    case LoginOutcome::Failed:
        platform::Messages::error(r.message, r.title);
        return;
    }
}

void frmLogin::administratorEntry() {
    // Connects with the server, user and catalog but an empty password. Only an outcome of
    // LoggedIn opens the users window; any other outcome shows its message.
    const LoginResult r = ConnectForAdministrator(md_.session(), {Text1->text(), Text2->text(), {},
                                                                  Text4->text(), Label4->text()});
    if (r.outcome != LoginOutcome::LoggedIn) {
        platform::Messages::error(r.message, r.title);
        return;
    }
    md_.openChild(QStringLiteral("frmAdmin"));
}

} // namespace quilla::app
