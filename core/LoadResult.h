#pragma once

#include "core/PoiList.h"
#include "core/RowList.h"
#include "core/formats/PoiLayers.h"

#include <QList>

namespace quillmere {

// What a reader makes of a file: the records in file order, their rows (all
// checked, in file order; only the few rows whose text differs from their
// decoded record keep text of their own), and what the reader noticed that
// is not an error. A reader never touches a side: the side takes a result
// whole (PoiSide::replace), so a failed read leaves the side as it was.
struct LoadResult {
    PoiList records;
    RowList rows;
    // False when the file holds nothing this reader can use (a backup with no
    // JSON in it, or a file of a kind no reader knows): the side is then
    // empty and not "loaded".
    bool usable = true;
    // The OV2 reader skipped bytes: a byte that starts no known record, a
    // deleted record whose length cannot be right, or a POI record cut off
    // before its name. Set at most once per file; the caller warns once.
    bool damaged = false;
    // Records the file marks as deleted (OV2) or removed (backups), skipped.
    qsizetype skippedEntries = 0;
    // Entries that name a place without usable coordinates (CSV rows,
    // KML placemarks without a point, GeoJSON features that are not points),
    // skipped. Unlike the deleted records above, the user is told how many.
    qsizetype skippedWithoutCoordinates = 0;
    // The file's layers (KML/KMZ folders, the values of a CSV column or a
    // GeoJSON property naming a category), in file order; empty when the
    // file has none. The window keeps one list; a send per layer uses them.
    QList<PoiLayer> layers;
};

} // namespace quillmere
