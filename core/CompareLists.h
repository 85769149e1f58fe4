#pragma once

#include "core/PoiList.h"
#include "core/RowList.h"

// How many favourites (records of the dump) compare found present, by the
// step that found each: same ID, else same name, else a place near enough.
struct CompareCounts {
    qsizetype byId = 0;
    qsizetype byName = 0;
    qsizetype byDistance = 0;
};

// The largest distance compare accepts, in metres; 0 means the distance
// step is off.
inline constexpr int kMaxCompareMetres = 100000;

// Checks every row of both views, then, when both lists exist, unchecks the
// entries that have a partner on the other side: for each POI (in list
// order) the first dump record with the same ID, else with the same name,
// else (when `withinMetres` > 0) the nearest within that many metres
// (great-circle; of equally near ones the first); then the same from the
// dump side. Names and IDs are compared as bytes, except where both rows
// keep a text of their own (characters the code page lacks): then as
// those texts. O(n + m) for IDs and names: the smaller side's keys go into
// a table, one key at a time, that the larger side looks up; the distance
// step sorts both sides into latitude bands about as high as the distance,
// on a second thread while the ID and name steps run. Returns what the dump
// side's pass found.
CompareCounts CompareLists(quillmere::RowList &dumpRows, const quillmere::PoiList *dump, quillmere::RowList &poiRows,
                           const quillmere::PoiList *pois, int withinMetres = 0);
