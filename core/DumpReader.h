#pragma once

#include "TPOIList.h"
#include "TRowList.h"

#include <QByteArray>
#include <QString>

// Reads a MyDrive backup (JSON, or gzip/zlib-compressed when the name ends in
// .gz) into `view` and `list`: favourites, places, stored favourites, homes
// and works, in this order. Returns false when the file holds no JSON even
// after the clean-ups for older dumps; throws QuillmereError when the file
// cannot be read, does not inflate, exceeds the size or nesting limits, or
// its top-level value is not an object. Begins a batch update of `view` and
// leaves it open for the caller.
bool LoadDump(TRowList &view, TPOIList &list, const QString &fileName);
// The part after reading the file: `json` is the (inflated) dump.
bool ParseDump(TRowList &view, TPOIList &list, const QByteArray &json, const QString &fileNameForErrors);

// Inflates gzip or zlib data (header detected automatically) up to the end
// of the first stream. Throws QuillmereError when the data is corrupt or
// would inflate beyond `limit` bytes.
QByteArray InflateDump(const QByteArray &compressed, const QString &fileNameForErrors,
                       qsizetype limit = qsizetype(1) << 30);
