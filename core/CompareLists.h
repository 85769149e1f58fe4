#pragma once

#include "core/PoiList.h"
#include "core/RowList.h"

// Checks every row of both views, then, when both lists exist, unchecks the
// entries that have a partner on the other side: for each POI (in list
// order) the first dump record with the same ID, else with the same name;
// then the same from the dump side. Names and IDs are compared as bytes.
// O(n + m): each side is indexed once by first occurrence.
void CompareLists(quillmere::RowList &dumpRows, const quillmere::PoiList *dump, quillmere::RowList &poiRows, const quillmere::PoiList *pois);
