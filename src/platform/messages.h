#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace quilla::platform {

// Every message box of the program goes through here, so that tests can see what the
// user would have been told (and answer the questions).
namespace Messages {

enum class Icon { None, Information, Warning, Error, Question };

struct Shown {
    Icon icon;
    QString text;
    QString title;
};

void error(const QString& text, const QString& title);
void information(const QString& text, const QString& title);
void warning(const QString& text, const QString& title);
void plain(const QString& text);
// A Yes/No question; true for Yes. noIsDefault makes No the default button.
bool ask(const QString& text, const QString& title, bool noIsDefault = false);

// Runs what a button or a box of a window asked for: a database or settings file failure
// is shown as an error (its reason, without the statement) instead of leaving the handler.
void guarded(const std::function<void()>& command, const QString& title = QStringLiteral("Error"));

// Tests: record instead of showing, and answer questions with the given reply.
using Recorder = std::function<bool(const Shown&)>;
void setRecorder(Recorder recorder); // an empty recorder shows real boxes again

} // namespace Messages
} // namespace quilla::platform
