#pragma once

#include "core/LoadResult.h"
#include "core/formats/WriteOptions.h"
#include "core/PoiList.h"
#include "core/RowList.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

namespace quillmere {

// The largest CSV file read: some ten million POIs.
constexpr qsizetype kMaxCsvSize = qsizetype(512) << 20;

// Reads a CSV file (RFC 4180 quoting; tab, semicolon, comma or "|",
// whichever the first lines show, the first of these on a tie; UTF-8 with
// or without byte order mark, a field that is not valid UTF-8 in the ANSI
// code page; UTF-16 with a byte order mark, as Excel saves "Unicode text";
// CR LF, LF or CR). A first row none of
// whose fields is a number and one of which names a known column is the
// header, its names matched without regard to letter case and blanks:
// `name`, `title`, `business name` or `label`; `lat`, `latitude` or `y`;
// `lon`, `lng`, `long`, `longitude` or `x`; `id`, `key`, `identifier`,
// `cmt` or `comment`; `url`; `category`, `layer`, `folder` or `group`
// (others ignored). The last names each row's layer (LoadResult::layers;
// of several such columns the first name in that list counts): rows are
// grouped by its value, in order of first appearance, an empty value being
// a layer with an empty name. Without a header, no layers. Without one the columns are
// TomTom's: longitude, latitude, name. Coordinates are decimal degrees (","
// as the decimal mark too unless it is the delimiter); a header with links
// but no coordinate columns (Google's saved lists: Title, Note, URL) takes
// the position from the link (MapsLink.h). Rows without usable
// coordinates are skipped and counted. Names and IDs lose the blanks around
// them, Unicode ones too. Throws QuillmereError (with line and column) for
// a quoted field that does not close or text after a closing quote, for a
// header without coordinate or link columns, and for a saved list none of
// whose links gives a position.
LoadResult readCsv(QIODevice &in, const QString &fileName);
LoadResult readCsv(QByteArrayView data, const QString &fileNameForErrors);

// Writes UTF-8 with a byte order mark and CR LF line ends: the header
// `name,latitude,longitude,id`, then one row per POI in list order, the
// coordinates with 5 decimals, fields quoted when they hold a comma, a quote,
// CR or LF. Replaces the file atomically; throws QuillmereError on failure.
void writeCsv(const QString &fileName, const PoiList &list, const WriteOptions &options);
// The file's bytes; `rows` as in WriteOptions.
QByteArray formatCsv(const PoiList &list, const RowList *rows = nullptr);

} // namespace quillmere
