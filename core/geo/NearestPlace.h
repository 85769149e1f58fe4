#pragma once

#include "core/PoiList.h"
#include "core/geo/PointGrid.h"

#include <span>
#include <vector>

namespace quillmere {

// Finds, for any place, the record of one list nearest to it on the Earth
// (great-circle distance on a sphere of the mean radius) no farther than a
// fixed number of metres. The records are put once into a PointGrid with
// cells as wide as the search; a search visits the cells of the box that
// holds the whole circle, which reaches across the antimeridian and, near a
// pole, around it. A million searches in a million records take a fraction
// of a second unless most records crowd into a few cells.
class NearestPlace {
public:
    NearestPlace(const PoiList &list, double metres);

    // The index of the nearest record within the distance; of records
    // equally near, the lowest index; -1 if none.
    qsizetype find(qint32 lat, qint32 lon) const;
    // find() for the records `indexes` of `from`: the partner of each, in
    // the same order, -1 where none. Searches in the order of the places on
    // the map rather than the list's, so that one search finds in the cache
    // what the search before it loaded: twice as fast for a million.
    std::vector<qint32> findEach(const PoiList &from, std::span<const qint32> indexes) const;

private:
    struct Unit {
        double x, y, z;
    };
    static Unit unitOf(qint32 lat, qint32 lon);
    PointGrid::Rect boxAround(double sinPhi, double cosPhi, double x) const;

    const PoiList &list_;
    double metres_;
    double angle_;      // the distance as an angle at the centre, radians
    double sinAngle_;
    double cosAngle_;
    double surelyNear_; // squared chords that decide without the haversine
    double surelyFar_;
    std::vector<Unit> units_; // by record index
    PointGrid grid_;
};

} // namespace quillmere
