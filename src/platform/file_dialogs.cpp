/*
 * Every file-picking dialog goes through one routine, ask. It builds Qt's own QFileDialog with an
 * icon provider that reads only names. Unless only a name is wanted, it also gets a proxy model
 * that hides the live database's files. An accepted Write or Read path is checked again by
 * data::RefuseLiveDatabaseFile, since a typed name bypasses the listing; a refusal is shown and
 * the dialog opens again. A hook set through setFileDialogHook is called with the dialog before
 * each exec.
 */
#include "platform/file_dialogs.h"

#include "data/sqlite_file_locks.h"
#include "platform/messages.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace quilla::platform {

namespace {

// Null unless a test has set it; shared by every dialog of the process.
FileDialogHook g_hook = nullptr;

// The stock provider asks the MIME database, which opens and reads files whose names
// do not tell their type: a descriptor of the database opened and closed by the dialog.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override {
        // Only folder or plain file, chosen from the file info and never from the contents.
        return QFileIconProvider::icon(info.isDir() ? QAbstractFileIconProvider::Folder : QAbstractFileIconProvider::File);
    }
    QString type(const QFileInfo& info) const override {
        if (info.isDir())
            return QStringLiteral("Folder");
        const QString suffix = info.suffix();
        // "report.pdf" is typed "PDF File"; a name without a suffix is just "File".
        return suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper() + QStringLiteral(" File");
    }
};

class HideLiveDatabase : public QSortFilterProxyModel {
protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        // A row is hidden when its full path is one of the live database's files.
        return !data::IsLiveDatabaseFile(files->filePath(files->index(row, 0, parent)));
    }
};

enum class Purpose { Write, Read, NameOnly };

QString ask(QWidget* parent, const QString& caption, const QString& start, const QString& filter, Purpose purpose) {
    const bool save = purpose == Purpose::Write;
    // Declared before the dialog, so it is destroyed after the dialog that points at it.
    NameOnlyIconProvider icons;
    QFileDialog dialog(parent, caption, start, filter);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontUseCustomDirectoryIcons);
    dialog.setIconProvider(&icons);
    if (purpose != Purpose::NameOnly) {
        auto* hidden = new HideLiveDatabase;
        hidden->setParent(&dialog);
        dialog.setProxyModel(hidden);
    }
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Loops only when a refusal sends the user back to choose again.
    for (;;) {
        if (g_hook)
            g_hook(&dialog);
        // A cancel, or an accept with nothing chosen, returns an empty string.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const QString file = dialog.selectedFiles().constFirst();
        if (purpose == Purpose::NameOnly)
            return file;
        const QString refusal = data::RefuseLiveDatabaseFile(
            file, save ? QStringLiteral("save the file") : QStringLiteral("open the file"));
        if (refusal.isEmpty())
            return file;
        Messages::error(refusal, caption);
        if (g_hook) // a test answered the dialog: asking again would ask it forever
            return {};
    }
}

} // namespace

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter) {
    return ask(parent, caption, suggested, filter, Purpose::Write);
}

QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter) {
    return ask(parent, caption, start, filter, Purpose::Read);
}

QString AskFileNameOnly(QWidget* parent, const QString& caption, const QString& start, const QString& filter) {
    return ask(parent, caption, start, filter, Purpose::NameOnly);
}

void setFileDialogHook(FileDialogHook hook) { g_hook = hook; }

} // namespace quilla::platform
