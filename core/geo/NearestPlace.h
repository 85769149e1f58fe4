#pragma once

#include "core/PoiList.h"

#include <QtGlobal>

#include <vector>

namespace quillmere {

// Finds, for any place, the record of one list nearest to it on the Earth
// (great-circle distance on a sphere of the mean radius) no farther than a
// fixed number of metres. The records are sorted once into latitude bands
// about as high as the distance, each band by longitude, with the unit
// vector of every record beside it: a search reads a few short runs of
// consecutive memory in the bands that the circle touches, and its box
// reaches across the antimeridian and, near a pole, around it. No
// projection and no trigonometry per search.
//
// The same object serves both ways: as the list searched in, and, through
// findEach(), as the places to search for, taken in its own band order so
// that one search finds in the cache what the search before it loaded.
class NearestPlace {
public:
    NearestPlace(const PoiList &list, double metres);

    // The index of the nearest record within the distance; of records
    // equally near, the lowest index; -1 if none.
    qsizetype find(qint32 lat, qint32 lon) const;
    // find() for the records of `from` (built for the same distance) whose
    // flag in `wanted` (by record index of from's list) is set: their
    // partners by that record index, -1 where none or not wanted.
    std::vector<qint32> findEach(const NearestPlace &from, const std::vector<quint8> &wanted) const;

private:
    // A record in band order: its unit vector, its longitude in
    // -180°..<180° and its record index.
    struct Place {
        double x, y, z;
        qint32 lon;
        qint32 index;
    };
    template <typename Original>
    qsizetype nearest(const Place &at, qint32 lat, Original original) const;

    const PoiList &list_;
    double metres_;
    double sinAngle_;
    double cosAngle_;
    double surelyNear_; // squared chords that decide without the haversine
    double surelyFar_;
    qint32 reach_ = 0;  // the distance in latitude units, with a margin
    std::vector<Place> places_; // band by band, each by longitude, then index
    std::vector<qint32> lats_;  // their latitudes, -90°..90°
    std::vector<quint32> bandStart_; // per band, into places_; one more at the end
    qint32 latMin_ = 0;
    qint32 bandHeight_ = 1;
};

} // namespace quillmere
