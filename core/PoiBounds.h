#pragma once

#include "TPOIList.h"

// Smallest and largest longitude and latitude over a list, in 0.00001 degree.
struct TPOIBounds {
    qint32 minLon = 0;
    qint32 maxLon = 0;
    qint32 minLat = 0;
    qint32 maxLat = 0;
    friend bool operator==(const TPOIBounds &, const TPOIBounds &) = default;
};

// Bounds over every POI of a non-empty list (an empty list gives zeros).
TPOIBounds PoiBounds(const TPOIList &list);
