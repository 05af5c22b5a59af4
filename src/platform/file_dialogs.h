#pragma once

#include <QString>

class QWidget;
class QFileDialog;

namespace quilla::platform {

// Every file the user picks is picked here. The dialog is Qt's own, never a desktop's
// native one (which sniffs contents and makes thumbnails in this process); icons and
// types come from the names alone, the open database's own files are not listed, and a
// typed name that is one of them is refused in words and asked again. Empty: cancelled.
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter);
QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
// A file whose name is all the program keeps (it never opens it): the database's own
// files are listed and may be chosen.
QString AskFileNameOnly(QWidget* parent, const QString& caption, const QString& start, const QString& filter);

// Tests: called with each dialog before it shows, to point it at a folder or close it.
using FileDialogHook = void (*)(QFileDialog* dialog);
void setFileDialogHook(FileDialogHook hook);

} // namespace quilla::platform
