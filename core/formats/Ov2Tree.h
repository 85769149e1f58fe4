#pragma once

#include "core/HugePageAllocator.h"
#include "core/PoiBounds.h"
#include "core/PoiList.h"

#include <QtGlobal>

#include <functional>

namespace quillmere {

// The areas of an indexed OV2 file: the records grouped by place, so that a
// device can step over every area that lies outside its view. Each area is
// one skipper record followed by its sub-areas, or, for a leaf, by its few
// POI records.
struct Ov2Area {
    PoiBounds bounds;     // over every POI inside
    quint32 bytes = 0;    // its skipper record and everything in its area
    quint32 first = 0;    // leaves: the first of its POIs in `Ov2Tree::order`
    quint32 count = 0;    // leaves: how many POIs; 0 for an area of areas
};

struct Ov2Tree {
    // In file order: every area before the areas inside it, so writing them
    // one after the other (each leaf followed by its POIs) is the file.
    LargeVector<Ov2Area> areas;
    // Record indexes of the list, in the order the leaves hold them: the
    // leaves, taken in file order, hold consecutive stretches of it from its
    // start.
    LargeVector<quint32> order;
};

// A leaf holds at most this many POIs: a device reads a leaf it cannot skip
// record by record, and each skipper costs 21 bytes.
constexpr qsizetype kOv2LeafPois = 16;

// Splits the list's records at the median of the wider side of each area
// (equal coordinates ordered by record index) until no more than
// kOv2LeafPois are left in one; a leaf holds its records by longitude.
// `recordBytes(i)` is the size of record i as it will be written; an
// area's `bytes` add up from them. An empty list gives no areas. Throws
// QuillmereError when the file would pass the 4 GiB that OV2's lengths can
// count.
Ov2Tree buildOv2Tree(const PoiList &list, const std::function<quint32(qsizetype)> &recordBytes);

} // namespace quillmere
