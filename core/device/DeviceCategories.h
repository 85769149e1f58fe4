#pragma once

#include "core/QuillmereError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace quillmere {

// A category on a device: NAME.ov2 in a map folder, with its icon NAME.bmp
// when there is one.
struct DeviceCategory {
    QString name;       // the file name without ".ov2", in its letter case on the card
    QString filePath;   // absolute path of the .ov2
    QString iconPath;   // absolute path of NAME.bmp (letter case ignored), empty when none
    qsizetype pois = 0; // POI records read (deleted records and skippers not counted)
    qint64 bytes = 0;   // the .ov2's size
    // At least one skipper, and no skipper's area directly holds more than
    // 64 POIs: a small file is indexed either way, a big file under one
    // skipper is plain. The POIs outside every skipper's area count as one
    // more area, which a device cannot step over either.
    bool indexed = false;
    // What is wrong with the file, ready to show (e.g. bytes skipped at an
    // offset, a record cut off); empty when it read whole. A damaged file is
    // still listed, with the POIs that could be read.
    QString damage;
};

// The categories of a map folder: its .ov2 files (extension letter case
// ignored), sorted by name without regard to case. Throws QuillmereError
// when the folder cannot be read. Fast: counts and checks records without
// building a list (50 files of 20,000 POIs in well under a second).
QList<DeviceCategory> categoriesIn(const QString &mapFolder);
// One category file; its icon is NAME.bmp beside it. Throws QuillmereError
// when the file cannot be opened (categoriesIn lists such a file with the
// error as its damage).
DeviceCategory readCategory(const QString &ov2Path);

// The most POIs that one area of an indexed file holds directly.
constexpr qsizetype kIndexedAreaPois = 64;

// Re-indexing a file in place: every POI record's bytes copied as they are
// (names, IDs, the third string of extended records), deleted records and
// old skippers dropped, new skippers written (the same tree as the indexed
// writer), through the lossless writer.
struct ReindexResult {
    qsizetype kept = 0;  // POI records written
    qsizetype lost = 0;  // records (or parts) that could not be read, with force
    QString damage;      // as DeviceCategory::damage; empty when it read whole
};
// Throws QuillmereError (old file kept) when the file cannot be read or
// written, or reads with damage and `force` is false (then a
// DamagedOv2Error, whose message names the file and the damage). A read
// error of the device is refused with `force` too: the rest of the file
// may be fine, and would be lost. `force` writes what could be read: a
// record cut off by the end of the file is left out and counted as lost,
// as is each stretch of bytes that starts no record. A POI record whose L
// disagrees with its strings gets the right L, as the reader reads it.
class DamagedOv2Error : public QuillmereError {
public:
    using QuillmereError::QuillmereError;
};
ReindexResult reindexOv2File(const QString &ov2Path, bool force);

// Renames the category `name` in `mapFolder` to `newName`: the .ov2 and its
// .bmp together. Refuses (QuillmereError, nothing changed) a name that
// categoryNameProblem refuses, or one that another category (its .ov2 or
// .bmp) has already; a change of letter case alone is allowed. A failure
// half-way says exactly what was renamed and what was not. Returns the new
// paths, the .ov2 first.
QStringList renameCategory(const QString &mapFolder, const QString &name, const QString &newName);

// Removes the category's .ov2 and its .bmp; returns the paths removed, the
// .ov2 first. A failure half-way says exactly what was removed.
QStringList removeCategory(const QString &mapFolder, const QString &name);

// Gives the category the icon `bmp` (a ready bitmap, CategoryIcon.h) through
// the lossless writer, replacing NAME.bmp under its own letter case; an
// empty `bmp` removes the icon. Returns the path written or removed.
QString setCategoryIcon(const QString &mapFolder, const QString &name, const QByteArray &bmp);

} // namespace quillmere
