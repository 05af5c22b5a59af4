#pragma once

#include <QByteArray>
#include <QString>

namespace quilla::data {

// Files the program writes for the user (PDF, workbooks, printer output) are either
// written whole or not at all: a full disk or a failing device is reported, and leaves
// no partial file behind.

// Writes bytes as the whole new content of path: through a temporary file in the same
// folder, flushed to disk and renamed over the old one (keeping the old file's
// permissions). A path that is a device or a pipe is written directly, every write and
// the close checked. Returns false and fills *error ("Cannot write WHAT: why.", WHAT
// being named, else the path) on failure.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error, const QString& named = {});

// For writers that insist on a file name of their own: they write to temporaryPath(),
// and commit() puts the result in place of the target, or fails and removes it.
class FileReplacement {
public:
    // named: how messages call the target (the path when empty).
    explicit FileReplacement(QString target, QString named = {});
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Reserves the temporary file; false (and *error) when the folder takes none.
    bool begin(QString* error);
    QString temporaryPath() const { return temporary_; }
    bool commit(QString* error);
    // The same for a target that must not exist: never replaces a file that took the name
    // meanwhile; then *taken is set (and *error), and another name may be tried with
    // retarget().
    bool commitAsNew(QString* error, bool* taken);
    void retarget(QString target, QString named);

private:
    bool fail(const QString& why, QString* error) const;
    bool place(QString* error, bool replace, bool* taken);

    QString target_;
    QString named_;
    QString temporary_;
    bool direct_ = false; // the target is a device or a pipe: copied into it at commit
};

} // namespace quilla::data
