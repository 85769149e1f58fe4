#include "PoiBounds.h"

TPOIBounds PoiBounds(const TPOIList &list)
{
    TPOIBounds b;
    if (list.isEmpty())
        return b;
    const TPOIRef first = list.at(0);
    b = {first.lon, first.lon, first.lat, first.lat};
    for (const TPOIRef p : list) {
        if (p.lat < b.minLat)
            b.minLat = p.lat;
        if (p.lat > b.maxLat)
            b.maxLat = p.lat;
        if (p.lon < b.minLon)
            b.minLon = p.lon;
        if (p.lon > b.maxLon)
            b.maxLon = p.lon;
    }
    return b;
}
