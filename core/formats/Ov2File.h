#pragma once

#include "core/LoadResult.h"
#include "core/PoiBounds.h"
#include "core/PoiList.h"
#include "core/io/AtomicWrite.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

namespace quillmere {

// Reads a TomTom OV2 file: one checked row and record per POI record, in file
// order. Deleted and skipper records are skipped; damage is searched past and
// reported in the result.
LoadResult readOv2(QByteArrayView data);
// The same from a device, read in 1 MiB chunks (the format table's reader;
// the name is unused).
LoadResult readOv2(QIODevice &in, const QString &fileName);
// With the chunk size chosen, so tests and fuzzing can prove that where the
// chunks end changes nothing.
LoadResult readOv2InChunks(QIODevice &in, qsizetype chunkBytes);

// Writes the list as OV2: one skipper record over `bounds`, then one record
// per POI in list order (extended when it has an ID and !noExtEntries).
// Replaces the file atomically; throws QuillmereError on failure.
void SaveOV2(const QString &fileName, const PoiList &list, const PoiBounds &bounds, bool noExtEntries);
QByteArray formatOv2(const PoiList &list, const PoiBounds &bounds, bool noExtEntries);

// Writes the list as an indexed OV2, the form for a device: the records
// grouped by place into nested areas, each opened by a skipper record whose
// L covers the area and whose rectangle bounds every POI in it, so that a
// device reading a large file steps over the areas outside its view (see
// Ov2Tree.h). The records themselves are written as by SaveOV2, in the
// order of the areas. Reads back through readOv2 like any OV2 file.
// The file is formatted and handed on in pieces of about kOv2PieceBytes; a
// smaller piece lets tests show with a small list that where the pieces
// end changes nothing.
constexpr qsizetype kOv2PieceBytes = qsizetype(256) << 10;
void SaveOV2Indexed(const QString &fileName, const PoiList &list, bool noExtEntries);
// The same file handed to `sink` piece by piece, for a caller that writes it
// itself (a device category, saved together with its icon). `fileName`
// names the file in errors. False as soon as `sink` fails.
bool formatOv2IndexedInto(const QString &fileName, const PoiList &list, bool noExtEntries, const ChunkSink &sink);
QByteArray formatOv2Indexed(const PoiList &list, bool noExtEntries, qsizetype pieceBytes = kOv2PieceBytes);
// The same tree over records that are OV2 POI records already: each entry
// of `records` holds one whole record (its type byte to its last
// terminator, L counting exactly that) as its name, with its coordinates.
// The records are copied byte for byte, so a file is re-indexed without
// changing a name, an ID or a third string.
bool formatOv2RecordsIndexedInto(const QString &fileName, const PoiList &records, const ChunkSink &sink);

} // namespace quillmere
