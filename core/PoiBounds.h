#pragma once

#include "core/PoiList.h"

namespace quillmere {

// Smallest and largest longitude and latitude over a list, in 0.00001 degree.
struct PoiBounds {
    qint32 minLon = 0;
    qint32 maxLon = 0;
    qint32 minLat = 0;
    qint32 maxLat = 0;
    friend bool operator==(const PoiBounds &, const PoiBounds &) = default;
};

// Bounds over every POI of a non-empty list (an empty list gives zeros).
PoiBounds poiBounds(const PoiList &list);

} // namespace quillmere
