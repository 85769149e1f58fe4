#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Reading a MyDrive backup's file: its bytes, inflated when it is a .gz
// file, ready for the JSON parser to read in place.
namespace quillmere {

// The largest dump the reader accepts, read or inflated: far beyond any
// real MyDrive backup (a few MB), and it keeps a gzip bomb from exhausting
// memory: the strict JSON check needs up to about 13 bytes per byte of a
// dense document, so this cap bounds a hostile file at about 3.5 GB.
constexpr qsizetype kMaxDumpSize = qsizetype(256) << 20;

// How a backup's bytes are stored; the format table tells it by the file's
// extension.
enum class DumpPacking { Plain, Compressed };

// The file's text, inflated when it is compressed (gzip or zlib). Throws QuillmereError when the file cannot be read, does not
// inflate or is larger than kMaxDumpSize. Spare capacity behind its end
// lets the JSON parser read it in place (see readableInPlace).
QByteArray readDumpBytes(QIODevice &in, const QString &fileName, DumpPacking packing);

// Inflates gzip or zlib data (header detected automatically) up to the end
// of the first stream. Throws QuillmereError when the data is not gzip or
// zlib data, is corrupt or truncated, or would inflate beyond `limit` bytes.
QByteArray inflateDump(const QByteArray &compressed, const QString &fileNameForErrors,
                       qsizetype limit = kMaxDumpSize);

} // namespace quillmere
