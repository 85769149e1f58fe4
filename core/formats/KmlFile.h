#pragma once

#include "core/LoadResult.h"
#include "core/formats/WriteOptions.h"
#include "core/PoiList.h"
#include "core/RowList.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <memory>

namespace quillmere {

// The largest KML document read, as a file or inside a KMZ archive. The
// reader streams, so this bounds the time a hostile file (a zip bomb) takes,
// not the memory.
constexpr qsizetype kMaxKmlSize = qsizetype(1) << 30;
// The largest KMZ archive read; it is held in memory while it is read.
constexpr qsizetype kMaxKmzSize = qsizetype(512) << 20;
// The largest picture of a layer's icon taken from a KMZ archive.
constexpr qsizetype kMaxLayerIconSize = qsizetype(1) << 20;
// Elements nested deeper than this make a document unreadable.
constexpr int kMaxKmlDepth = 256;

// Reads a KML 2.2 document: every Placemark with a Point, at any depth, in
// document order; its `name`, the Point's `coordinates` (lon,lat[,alt]), and
// as ID the `value` of its ExtendedData's `Data name="id"`. Placemarks
// without a usable point are skipped and counted. The layers
// (LoadResult::layers) are the top-level Folders (Google My Maps writes one
// per layer; folders inside one belong to it), and, when there are such
// folders, the placemarks outside any folder, named after the Document (an
// empty name when the Document has none); each with the icon its
// placemarks name most through `styleUrl` (a Style's IconStyle/Icon/href,
// or through a StyleMap its `normal` Style). Without folders, no layers. The text is streamed
// through expat, decoded to UTF-8 first (byte order mark; else a declared
// encoding of the ANSI code page's kind; else UTF-8). Entity declarations
// are refused and external entities never loaded. Throws QuillmereError with
// line and column for a document that is not well-formed.
LoadResult readKml(QIODevice &in, const QString &fileName);
LoadResult readKml(QByteArrayView data, const QString &fileNameForErrors);

// Reads the first entry whose name ends in ".kml" of a KMZ (zip) archive as
// KML. `limit` caps the bytes the entry expands to. A layer's icon that
// names a file inside the archive (My Maps: "images/icon-1.png") comes with
// that file's bytes, up to kMaxLayerIconSize. Throws QuillmereError
// when the archive is not a zip, holds no such entry, is damaged or
// encrypted, or expands beyond `limit`.
LoadResult readKmz(QIODevice &in, const QString &fileName);
LoadResult readKmz(const QByteArray &archive, const QString &fileNameForErrors, qsizetype limit = kMaxKmlSize);

// Writes a KML 2.2 document (UTF-8): one Document named after the file, one
// Placemark per POI in list order with `name`, the ID as ExtendedData `Data
// name="id"` and `Point/coordinates` with 5 decimals. Replaces the file
// atomically; throws QuillmereError on failure.
void writeKml(const QString &fileName, const PoiList &list, const WriteOptions &options);
QByteArray formatKml(const QString &fileName, const PoiList &list, const RowList *rows = nullptr);

// The streaming reader behind readKml and readKmz: the document's bytes in
// pieces of any size, then finish().
class KmlStream {
public:
    explicit KmlStream(const QString &fileNameForErrors);
    ~KmlStream();
    KmlStream(const KmlStream &) = delete;
    KmlStream &operator=(const KmlStream &) = delete;

    // Throws QuillmereError when the text is not a readable document.
    void feed(QByteArrayView bytes);
    LoadResult finish();

    class Parser;

private:
    QString fileName_;
    std::unique_ptr<Parser> parser_;
};

} // namespace quillmere
