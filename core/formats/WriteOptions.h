#pragma once

#include "core/PoiBounds.h"
#include "core/RowList.h"

#include <QDateTime>

namespace quillmere {

// What a writer needs besides the records. Its own header, so that a
// format's header need not include the format table that includes it.
struct WriteOptions {
    PoiBounds bounds;          // over every POI written
    bool noExtEntries = false; // OV2: simple records only, no IDs
    QDateTime time;            // GPX: the moment recorded in the file
    // The rows of the list, when there are any: the UTF-8 formats (CSV, KML,
    // GeoJSON) write a row's own text where its name has characters the
    // ANSI code page lacks. OV2 and GPX write the records' bytes.
    const RowList *rows = nullptr;
    bool ov2Index = false; // OV2: records grouped into nested areas (SaveOV2Indexed)
};

} // namespace quillmere
