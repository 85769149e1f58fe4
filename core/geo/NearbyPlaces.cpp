#include "core/geo/NearbyPlaces.h"

#include "core/geo/PointGrid.h"
#include "core/geo/WebMercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillmere {

namespace {
constexpr double kMeanRadius = 6371008.8; // IUGG mean Earth radius, metres
constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kMetresPerDegree = kMeanRadius * kDegToRad;

// The half-width, in unit-square units, of a box that holds every place
// within `metres` of a place at latitude `latDeg`: Mercator stretches more
// toward the pole, so take the box's poleward edge.
double searchRadius(double latDeg, double metres)
{
    const double poleward = std::min(std::abs(latDeg) + metres / kMetresPerDegree, mercator::kMaxLatitude);
    // The sphere of the projection is a little larger than the mean one.
    return metres / mercator::metresPerUnit(poleward) * 1.01 + 1e-12;
}
} // namespace

double greatCircleMetres(qint32 lat1, qint32 lon1, qint32 lat2, qint32 lon2)
{
    const double p1 = lat1 / 100000.0 * kDegToRad, p2 = lat2 / 100000.0 * kDegToRad;
    const double dp = p2 - p1, dl = (lon2 - lon1) / 100000.0 * kDegToRad;
    const double a = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    return 2 * kMeanRadius * std::asin(std::min(1.0, std::sqrt(a)));
}

std::vector<qint32> placesCloserThan(const PoiList &list, double metres)
{
    std::vector<qint32> out;
    if (list.count() < 2 || !(metres >= 0))
        return out;
    qint32 maxAbsLat = 0;
    for (const PoiRef r : list)
        maxAbsLat = std::max(maxAbsLat, r.lat < 0 ? -r.lat : r.lat);
    const PointGrid grid = PointGrid::withCellSize(list, 2 * searchRadius(maxAbsLat / 100000.0, metres));

    // A first test on the chord between points on the unit sphere (no
    // trigonometry per pair): it decides unless a pair lies within a
    // rounding error of the limit, which the haversine formula then does.
    struct Unit {
        double x, y, z;
    };
    std::vector<Unit> units(std::size_t(list.count()));
    for (qsizetype i = 0; i < list.count(); ++i) {
        const PoiRef r = list.at(i);
        const double lat = r.lat / 100000.0 * kDegToRad, lon = r.lon / 100000.0 * kDegToRad;
        units[std::size_t(i)] = {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
    }
    const double chord = 2 * std::sin(std::min(metres / kMeanRadius, std::numbers::pi) / 2);
    const double surelyNear = chord * chord * (1 - 1e-6), surelyFar = chord * chord * (1 + 1e-6);
    auto isNear = [&](qsizetype i, qsizetype j) {
        const Unit &a = units[std::size_t(i)], &b = units[std::size_t(j)];
        const double c2 = (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
        if (c2 < surelyNear)
            return true;
        if (c2 > surelyFar)
            return false;
        const PoiRef p = list.at(i), q = list.at(j);
        return greatCircleMetres(p.lat, p.lon, q.lat, q.lon) <= metres;
    };

    std::vector<quint8> near(std::size_t(list.count()), 0);
    for (qsizetype i = 0; i < list.count(); ++i) {
        if (near[std::size_t(i)])
            continue; // found as the partner of an earlier one
        const PointGrid::Point p = grid.point(i);
        const double r = searchRadius(list.at(i).lat / 100000.0, metres);
        auto visit = [&](const PointGrid::Rect &box) {
            grid.forEachPoint(box, [&](qsizetype j) {
                if (j != i && isNear(i, j))
                    near[std::size_t(i)] = near[std::size_t(j)] = 1;
            });
        };
        visit({p.x - r, p.y - r, p.x + r, p.y + r});
        // Across the antimeridian: the same box shifted by the square's width.
        if (p.x - r < 0)
            visit({p.x - r + 1, p.y - r, p.x + r + 1, p.y + r});
        if (p.x + r > 1)
            visit({p.x - r - 1, p.y - r, p.x + r - 1, p.y + r});
    }
    for (qsizetype i = 0; i < list.count(); ++i)
        if (near[std::size_t(i)])
            out.push_back(qint32(i));
    return out;
}

} // namespace quillmere
