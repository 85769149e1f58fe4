/*
 * Finds the box around a list's POIs in a single pass over the records.
 */
#include "core/PoiBounds.h"

namespace quillmere {

PoiBounds poiBounds(const PoiList &list)
{
    PoiBounds b;
    if (list.isEmpty())
        return b;
    const PoiRef first = list.at(0);
    // Starting from zeros would leave 0 as the minimum of a list whose coordinates are all
    // positive.
    b = {first.lon, first.lon, first.lat, first.lat};
    for (const PoiRef p : list) {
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

} // namespace quillmere
