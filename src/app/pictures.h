#pragma once

#include "data/database.h"

#include <QByteArray>
#include <QString>

namespace quilla::app {

// The three pictures the page invoices print live in Info rows (Picture and FileLength)
// and, as files, in the data folder's Mono folder.
struct PictureSlot {
    int nbr;              // Info row
    const char* fileName; // under Mono/
    const char* baseName; // the name RenameFilesInFolder gives the copied file
};
inline constexpr PictureSlot kSignature{18, "Sign.jpg", "Sign"};
inline constexpr PictureSlot kEndNote{5, "En.jpg", "En"};
inline constexpr PictureSlot kMonogram{24, "QuillaMono.jpg", "QuillaMono"};

QString MonoFolder(const QString& dataFolder);
QByteArray LoadPicture(const data::Database& db, int nbr);
// Stores the bytes in the row (creating it when missing) with their length.
void StorePicture(const data::Database& db, int nbr, const QByteArray& bytes);
// Writes each picture file that is missing from the folder out of the database.
void MirrorPictures(const data::Database& db, const QString& monoFolder);
// "Browse": stores the file in its row and copies it into Mono under the slot's name;
// the signature and end-note rows also record the file's new path. Throws
// std::runtime_error with the reason when the file cannot be read or copied.
void AdoptPicture(const data::Database& db, const PictureSlot& slot, const QString& file,
                  const QString& monoFolder);

} // namespace quilla::app
