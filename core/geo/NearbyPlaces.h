#pragma once

#include "core/PoiList.h"

#include <vector>

namespace quillmere {

// Great-circle distance in metres between two places given in the record
// unit (0.00001 degree), on a sphere of the Earth's mean radius (haversine).
double greatCircleMetres(qint32 lat1, qint32 lon1, qint32 lat2, qint32 lon2);

// The record indexes, ascending, of every record that has another record
// no more than `metres` away (great-circle); places on both sides of the
// antimeridian count as near. Uses a PointGrid with cells about `metres`
// wide, so a million records take well under a second unless most of them
// crowd into a few cells.
std::vector<qint32> placesCloserThan(const PoiList &list, double metres);

} // namespace quillmere
