#pragma once

#include "core/formats/dump/DumpEntries.h"
#include "core/formats/dump/DumpFile.h"
#include "core/LoadResult.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

// The MyDrive dump reader, in three parts: the file and its inflation
// (DumpFile.h), the JSON text (DumpJson.h, JsonGrammar.h, DumpCleanup.h)
// and the entries (DumpEntries.h).
namespace quillmere {

// Reads a MyDrive backup's text (as readDumpBytes gives it): favourites,
// places, stored favourites, homes and works, in this order, one checked row
// and record per entry. The result is not usable when the file holds no JSON
// even after the clean-ups for older dumps (nesting deeper than 1024 levels
// counts as no JSON). Throws QuillmereError when the top-level value is not
// an object. Spare capacity of kJsonReadAhead bytes behind the text's end
// saves the parser a copy.
LoadResult readDump(const QByteArray &json, const QString &fileNameForErrors, DumpWalk walk = DumpWalk::Document);

} // namespace quillmere
