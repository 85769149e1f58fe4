#pragma once

#include "core/LoadResult.h"
#include "core/formats/PoiFormats.h"
#include "core/PoiList.h"
#include "core/RowList.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

namespace quillmere {

// The largest CSV file read: some ten million POIs.
constexpr qsizetype kMaxCsvSize = qsizetype(512) << 20;

// Reads a CSV file (RFC 4180 quoting; comma, semicolon or tab, whichever
// the first lines show; UTF-8 with or without byte order mark, else the ANSI
// code page; CR LF, LF or CR). A first row none of whose fields is a number
// and one of which names a known column is the header: columns `name` or
// `title`, `lat` or `latitude`, `lon`, `lng`, `long` or `longitude`, `id`,
// `cmt` or `comment` (letter case ignored; others ignored). Without one the
// columns are TomTom's: longitude, latitude, name. Coordinates are decimal
// degrees ("," as the decimal mark too unless it is the delimiter); rows
// without usable ones are skipped and counted. Throws QuillmereError (with
// line and column) for a quoted field that does not close or text after a
// closing quote, and for a header without coordinate columns.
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
