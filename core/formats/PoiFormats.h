#pragma once

#include "core/ListSide.h"
#include "core/LoadResult.h"
#include "core/PoiBounds.h"
#include "core/PoiList.h"
#include "core/RowList.h"
#include "core/TOptions.h"
#include "core/formats/WriteOptions.h"
#include "core/formats/dump/DumpFile.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <span>

namespace quillmere {

// One file format: how it is named, which extensions select it, on which
// side it may be opened, its reader and writer, and how the desktop and the
// front ends present it. Every front end (the window's open and save
// commands and file dialogs, the CLI and its help, the desktop file) takes
// what a format is from this table; no other code looks at extensions.
struct PoiFormat {
    // The name the file dialogs' filter shows. Rows of one name in a row
    // share one filter entry (KMZ, KML zipped, shows under "KML").
    const char *displayName;
    std::span<const char *const> extensions; // with the dot, lower case
    // Extensions among `extensions` whose files are gzip or zlib data.
    std::span<const char *const> compressedExtensions;
    bool readOnFavourites;
    bool readOnPois;
    // Reads a whole file from `in`; `fileName` names it in errors. Throws
    // QuillmereError.
    LoadResult (*read)(QIODevice &in, const QString &fileName);
    // Writes the list to `fileName`, replacing it atomically; nullptr when the
    // format is read only. Throws QuillmereError.
    void (*write)(const QString &fileName, const PoiList &list, const WriteOptions &options);
    // The writer can group the records into nested areas (WriteOptions::ov2Index).
    bool indexable;
    // The file dialogs' original filter texts name it in their own words;
    // the other formats' entries follow them, made from this table.
    bool inOriginalFilters;
    // Its freedesktop MIME type, which the desktop file lists; nullptr for
    // files whose type says nothing of POIs (a backup's text, JSON or gzip).
    const char *mimeType;
    // What quillmere-cli --help says of it, one line per line of the help.
    const char *help;

    bool readableOn(ListSide side) const { return PerSide<bool>(readOnFavourites, readOnPois)[side]; }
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

// The file dialogs' filter entries ("CSV (.csv)|*.csv|..."), each with a "|"
// before it, of the formats the original filter texts leave out: those read
// on `side`, or those written.
QString moreOpenFilters(ListSide side);
QString moreSaveFilters();

// The MIME types of the formats, in table order, as the desktop file lists
// them.
QStringList mimeTypes();

// The formats as quillmere-cli --help lists them: the backup first, then
// the POI files, each with its extensions in a column of its own.
QString formatHelp();

// The name's last two extensions when they are a format's extension and a
// compressed one after it (".json.gz", letter case kept), else empty: what a
// name shorn of its format keeps of "x.tar.gz" is "x.tar".
QString packedExtensions(const QString &fileName);

// How a backup of this name is stored: compressed when its extension is one
// of a format's compressed extensions (letter case ignored).
DumpPacking backupPacking(const QString &fileName);

// Opens `fileName` and reads it with `format`. Throws QuillmereError when the
// file cannot be opened or read.
LoadResult loadFile(const PoiFormat &format, const QString &fileName);

// Writes the whole list to `fileName` as every save does: through `format`'s
// writer, with the bounds over every POI, the time of writing (writeTime()),
// the rows' own texts (when `rows` is given) and the run's options;
// `ov2Index` groups an OV2 file's records into nested areas. Throws
// QuillmereError.
void saveList(const PoiFormat &format, const QString &fileName, const PoiList &list, const RowList *rows,
              const TOptions &options, bool ov2Index = false);

} // namespace quillmere
