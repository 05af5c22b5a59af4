/*
 * Routes each message box through one show() function, which hands the message to a recorder when
 * one is set and otherwise opens a QMessageBox over the active window. guarded() runs a command
 * and turns database and settings-file errors into error boxes.
 */
#include "platform/messages.h"

#include "data/database.h"
#include "data/settings_files/settings_file.h"

#include <QApplication>
#include <QMessageBox>

namespace quilla::platform::Messages {

namespace {

Recorder& recorder() {
    // A function-local static, created on first use and shared by every call.
    static Recorder r;
    return r;
}

bool show(Icon icon, const QString& text, const QString& title, bool noIsDefault = false) {
    if (recorder())
        return recorder()({icon, text, title});
    QWidget* parent = QApplication::activeWindow();
    switch (icon) {
    case Icon::Error:
        QMessageBox::critical(parent, title, text);
        return true;
    case Icon::Warning:
        QMessageBox::warning(parent, title, text);
        return true;
    case Icon::Information:
        QMessageBox::information(parent, title, text);
        return true;
    case Icon::Question:
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                     noIsDefault ? QMessageBox::No : QMessageBox::Yes) ==
               QMessageBox::Yes;
    case Icon::None: {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
        box.exec();
        return true;
    }
    }
    return true;
}

} // namespace

void error(const QString& text, const QString& title) { show(Icon::Error, text, title); }
void information(const QString& text, const QString& title) { show(Icon::Information, text, title); }
void warning(const QString& text, const QString& title) { show(Icon::Warning, text, title); }
// The title is the application's name.
void plain(const QString& text) { show(Icon::None, text, QApplication::applicationName()); }
bool ask(const QString& text, const QString& title, bool noIsDefault) {
    return show(Icon::Question, text, title, noIsDefault);
}
void setRecorder(Recorder r) { recorder() = std::move(r); }

void guarded(const std::function<void()>& command, const QString& title) {
    try {
        // Only these two error types are caught; any other exception leaves guarded().
        command();
    } catch (const data::DatabaseError& e) {
        error(e.reason(), title);
    } catch (const data::SettingsFileError& e) {
        error(e.message(), title);
    }
}

} // namespace quilla::platform::Messages
