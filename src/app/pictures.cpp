/*
 * Keeps each picture slot in two places: its Info row's Picture and FileLength columns, and a file
 * under the data folder's Mono folder. StorePicture and LoadPicture write and read the row, and
 * MirrorPictures restores missing files from the rows. AdoptPicture takes a chosen file into both
 * places, the row inside a transaction first, then a copy renamed into Mono.
 */
#include "app/pictures.h"

#include "data/lookups.h"
#include "platform/system_services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace quilla::app {

QString MonoFolder(const QString& dataFolder) { return QDir(dataFolder).filePath(QStringLiteral("Mono")); }

QByteArray LoadPicture(const data::Database& db, int nbr) {
    const QVariant v = data::ScalarLookup(db, QStringLiteral("Info"), QStringLiteral("Picture"),
                                          QStringLiteral("Nbr = ?"), {nbr});
    // A null, invalid or integer-typed value counts as no picture and gives empty bytes.
    return v.isNull() || !v.isValid() || v.typeId() == QMetaType::Int ? QByteArray() : v.toByteArray();
}

void StorePicture(const data::Database& db, int nbr, const QByteArray& bytes) {
    db.transaction([&] {
        // The row is made first so that the UPDATE below always has a row to change.
        if (data::CountRows(db, QStringLiteral("Info"), QStringLiteral("Nbr = ?"), {nbr}) == 0)
            db.run(QStringLiteral("INSERT INTO Info (Nbr) VALUES (?)"), {nbr});
        db.run(QStringLiteral("UPDATE Info SET Picture = ?, FileLength = ? WHERE Nbr = ?"),
               {bytes, int(bytes.size()), nbr});
    });
}

void MirrorPictures(const data::Database& db, const QString& monoFolder) {
    QDir().mkpath(monoFolder);
    for (const PictureSlot& slot : {kEndNote, kMonogram, kSignature}) {
        const QString path = QDir(monoFolder).filePath(QLatin1String(slot.fileName));
        // A file already in Mono is kept and never overwritten from the database.
        if (QFile::exists(path))
            continue;
        const QByteArray bytes = LoadPicture(db, slot.nbr);
        if (bytes.isEmpty())
            continue;
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
    }
}

void AdoptPicture(const data::Database& db, const PictureSlot& slot, const QString& file,
                  const QString& monoFolder) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot read %1: %2").arg(file, in.errorString()).toStdString());
    const QByteArray bytes = in.readAll();
    const QString target = QDir(monoFolder).filePath(QLatin1String(slot.fileName));
    // The database is changed before any file is touched, so a failed copy below throws after the
    // rows are written.
    db.transaction([&] {
        if (slot.nbr == kSignature.nbr)
            db.run(QStringLiteral("UPDATE Info SET Valu = ? WHERE Nbr = 18"), {target});
        else if (slot.nbr == kEndNote.nbr)
            db.run(QStringLiteral("UPDATE Info SET Valu2 = ? WHERE Nbr = 5"), {target});
        else if (data::CountRows(db, QStringLiteral("Info"), QStringLiteral("Nbr = ?"), {slot.nbr}) == 0)
            db.run(QStringLiteral("INSERT INTO Info (Nbr, Details) VALUES (?, 'Logo')"), {slot.nbr});
        else
            db.run(QStringLiteral("UPDATE Info SET Details = 'Logo' WHERE Nbr = ?"), {slot.nbr});
        // An empty file records the path or the Logo mark but keeps the stored picture.
        if (!bytes.isEmpty())
            StorePicture(db, slot.nbr, bytes);
    });
    // A copy under a temporary name, then renamed over the old picture.
    QDir().mkpath(monoFolder);
    const QString copyName = QStringLiteral("new-") + QFileInfo(file).fileName();
    const QString copy = QDir(monoFolder).filePath(copyName);
    // QFile::copy does not overwrite, so an old copy left under this name is removed first.
    QFile::remove(copy);
    if (!QFile::copy(file, copy))
        throw std::runtime_error(QStringLiteral("Cannot copy %1 into %2.").arg(file, monoFolder).toStdString());
    QString error;
    // For /home/u/logo.png the copy is new-logo.png and the stem is new-logo; a name without a dot
    // keeps all of it as the stem, since lastIndexOf gives -1.
    const QString stem = copyName.left(copyName.lastIndexOf(QLatin1Char('.')));
    platform::RenameFilesInFolder(monoFolder, stem, QLatin1String(slot.baseName), &error);
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
    // This runs only when no file has the slot's name yet. The copy, renamed to the base name with
    // its own ending (for example QuillaMono.png from logo.png), is renamed to QuillaMono.jpg. A
    // name without a dot gives plain QuillaMono.
    if (!QFile::exists(target)) {
        // Pictures of another type keep their own ending; the layouts read the .jpg name.
        const QString renamed = QDir(monoFolder).filePath(QLatin1String(slot.baseName) +
                                                          copyName.mid(stem.size()));
        QFile::rename(renamed, target);
    }
}

} // namespace quilla::app
