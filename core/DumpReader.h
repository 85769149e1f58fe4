#pragma once

#include "LoadResult.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace quillmere {

// The largest dump the reader accepts, read or inflated: far beyond any
// real MyDrive backup (a few MB), and it keeps a gzip bomb from exhausting
// memory: the strict JSON check needs up to about 13 bytes per byte of a
// dense document, so this cap bounds a hostile file at about 3.5 GB.
constexpr qsizetype kMaxDumpSize = qsizetype(256) << 20;

// Reads a MyDrive backup (JSON, or gzip/zlib-compressed when the name ends in
// .gz, letter case ignored): favourites, places, stored favourites, homes and
// works, in this order, one checked row and record per entry. The result is
// not usable when the file holds no JSON even after the clean-ups for older
// dumps (nesting deeper than 1024 levels counts as no JSON). Throws
// QuillmereError when the file cannot be read, does not inflate, is larger
// than kMaxDumpSize, or when the top-level value is not an object.
LoadResult readDump(QIODevice &in, const QString &fileName);
// The first half of that: the file's text, inflated when the name ends in
// .gz, with the same limits and errors; spare capacity behind its end lets a
// JSON parser read it in place.
QByteArray readDumpBytes(QIODevice &in, const QString &fileName);

// How readDump reads the entries once the text has parsed: from the parsed
// document, going back to the source text only where a number's spelling
// matters (a name written as 1.50), or from the source text throughout. Both
// give the same result; the choice lets tests and fuzzing prove it.
enum class DumpWalk { Document, Source };

// The part after reading the file: `json` is the (inflated) dump. Spare
// capacity of 64 bytes behind its end saves the parser a copy.
LoadResult readDump(const QByteArray &json, const QString &fileNameForErrors, DumpWalk walk = DumpWalk::Document);

// Inflates gzip or zlib data (header detected automatically) up to the end
// of the first stream. Throws QuillmereError when the data is not gzip or
// zlib data, is corrupt or truncated, or would inflate beyond `limit` bytes.
QByteArray inflateDump(const QByteArray &compressed, const QString &fileNameForErrors,
                       qsizetype limit = kMaxDumpSize);

} // namespace quillmere
