#pragma once

#include "core/ListSide.h"
#include "core/LoadResult.h"
#include "core/PoiBounds.h"
#include "core/PoiList.h"

#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <span>

namespace quillmere {

enum class FormatKind { Ov2, Gpx, Dump, Csv, Kml, Kmz, GeoJson };

// What a writer needs besides the records.
struct WriteOptions {
    PoiBounds bounds;         // over every POI written
    bool noExtEntries = false; // OV2: simple records only, no IDs
    QDateTime time;            // GPX: the moment recorded in the file
    // The rows of the list, when there are any: the UTF-8 formats (CSV, KML,
    // GeoJSON) write a row's own text where its name has characters the
    // ANSI code page lacks. OV2 and GPX write the records' bytes.
    const RowList *rows = nullptr;
    bool ov2Index = false; // OV2: records grouped into nested areas (SaveOV2Indexed)
};

// One file format: how it is named, which extensions select it, on which
// side it may be opened, and its reader and writer. Every front end (the
// window's open and save commands, the CLI) chooses through this table.
struct PoiFormat {
    FormatKind kind;
    const char *displayName;
    std::span<const char *const> extensions; // with the dot, lower case
    bool readOnFavourites;
    bool readOnPois;
    // Reads a whole file from `in`; `fileName` names it in errors (and says
    // whether a backup is compressed). Throws QuillmereError.
    LoadResult (*read)(QIODevice &in, const QString &fileName);
    // Writes the list to `fileName`, replacing it atomically; nullptr when the
    // format is read only. Throws QuillmereError.
    void (*write)(const QString &fileName, const PoiList &list, const WriteOptions &options);

    bool readableOn(ListSide side) const { return side == ListSide::Favourites ? readOnFavourites : readOnPois; }
    bool writable() const { return write != nullptr; }
};

// Every format, in the order they are offered.
std::span<const PoiFormat> poiFormats();

// The text from the last "." of the last path component on, or empty.
QString fileExtension(const QString &fileName);
// The format a file of this name is read as on `side`, by extension (letter
// case ignored); nullptr when that side reads no such file.
const PoiFormat *formatForReading(const QString &fileName, ListSide side);
// The format a file of this name is written as; nullptr when none.
const PoiFormat *formatForWriting(const QString &fileName);
// The extensions readable on `side`, or writable, as ".ov2, .gpx or .txt".
QString readableExtensions(ListSide side);
QString writableExtensions();

// Opens `fileName` and reads it with `format`. Throws QuillmereError when the
// file cannot be opened or read.
LoadResult loadFile(const PoiFormat &format, const QString &fileName);

} // namespace quillmere
