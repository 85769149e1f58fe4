#include "core/geo/NearestPlace.h"

#include "core/geo/NearbyPlaces.h"
#include "core/geo/WebMercator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace quillmere {

namespace {
constexpr double kMeanRadius = 6371008.8; // IUGG mean Earth radius, metres
constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
// Widens every search box a little against rounding.
constexpr double kMargin = 1e-9;
// Beyond the latitude whose cosine this is (about 84.3°) a box is computed
// as near a pole: the square ends at 85.05°.
constexpr double kMinCosine = 0.1;

constexpr double kTwoPi = 2 * std::numbers::pi;
} // namespace

// The box, in the Web-Mercator unit square, that holds every place within
// the distance of a place at latitude `phi` (radians; its sine and cosine
// given) and `x`: the latitudes within the angle and the longitudes of the
// circle's widest point, or all longitudes when the circle holds a pole.
// Mercator stretches y by 1 / cos(latitude), most at the poleward edge.
PointGrid::Rect NearestPlace::boxAround(double sinPhi, double cosPhi, double x) const
{
    const double absSin = std::abs(sinPhi);
    // cos(|phi| + angle): the poleward edge; not positive when the circle
    // reaches over the pole, or so near it that the square is clamped.
    const double cosPoleward = cosPhi * cosAngle_ - absSin * sinAngle_;
    if (cosPoleward <= kMinCosine || sinAngle_ >= cosPhi) {
        // Near the poles: every longitude, and the latitudes computed.
        const double phi = std::atan2(sinPhi, cosPhi) * kRadToDeg, dLat = angle_ * kRadToDeg;
        const double y0 = mercator::yFromLatitude(std::min(phi + dLat, 90.0));
        const double y1 = mercator::yFromLatitude(std::max(phi - dLat, -90.0));
        return {x - 0.5 - kMargin, y0 - kMargin, x + 0.5 + kMargin, y1 + kMargin};
    }
    // y = 0.5 - atanh(sin phi) / 2 pi.
    const double y = 0.5 - std::atanh(sinPhi) / kTwoPi;
    const double halfHeight = angle_ / (kTwoPi * cosPoleward) * (1 + 1e-9) + kMargin;
    const double halfWidth = std::asin(sinAngle_ / cosPhi) / kTwoPi * (1 + 1e-9) + kMargin;
    return {x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight};
}


NearestPlace::Unit NearestPlace::unitOf(qint32 lat, qint32 lon)
{
    const double phi = lat / 100000.0 * kDegToRad, lambda = lon / 100000.0 * kDegToRad;
    return {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
}

NearestPlace::NearestPlace(const PoiList &list, double metres)
    : list_(list), metres_(metres), angle_(std::clamp(metres / kMeanRadius, 0.0, std::numbers::pi)),
      sinAngle_(std::sin(angle_)), cosAngle_(std::cos(angle_))
{
    const double chord = 2 * std::sin(angle_ / 2);
    surelyNear_ = chord * chord * (1 - 1e-6);
    surelyFar_ = chord * chord * (1 + 1e-6);
    units_.resize(std::size_t(list.count()));
    std::vector<qint32> absLat(std::size_t(list.count()));
    for (qsizetype i = 0; i < list.count(); ++i) {
        const PoiRef r = list.at(i);
        units_[std::size_t(i)] = unitOf(r.lat, r.lon);
        absLat[std::size_t(i)] = r.lat < 0 ? -r.lat : r.lat;
    }
    // Cells as wide as the search box of a typical record (at the median
    // latitude): such a box overlaps at most four cells; nearer the poles
    // a box spans more, still few.
    double cell = 1;
    if (!absLat.empty()) {
        const auto mid = absLat.begin() + std::ptrdiff_t(absLat.size() / 2);
        std::nth_element(absLat.begin(), mid, absLat.end());
        const double lat = std::min(*mid / 100000.0, mercator::kMaxLatitude);
        cell = std::max(2 * metres / mercator::metresPerUnit(lat), 1e-9);
    }
    grid_ = PointGrid::withCellSize(list, cell);
}

qsizetype NearestPlace::find(qint32 lat, qint32 lon) const
{
    if (grid_.isEmpty())
        return -1;
    const double phi = lat / 100000.0 * kDegToRad, lambda = lon / 100000.0 * kDegToRad;
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const Unit at{cosPhi * std::cos(lambda), cosPhi * std::sin(lambda), sinPhi};
    qsizetype best = -1;
    double bestChord = std::numeric_limits<double>::infinity();
    auto visit = [&](qsizetype j) {
        const Unit &u = units_[std::size_t(j)];
        const double c2 = (u.x - at.x) * (u.x - at.x) + (u.y - at.y) * (u.y - at.y) + (u.z - at.z) * (u.z - at.z);
        if (c2 > surelyFar_ || c2 > bestChord || (c2 == bestChord && j > best))
            return;
        if (c2 >= surelyNear_) {
            const PoiRef r = list_.at(j);
            if (greatCircleMetres(lat, lon, r.lat, r.lon) > metres_)
                return;
        }
        best = j, bestChord = c2;
    };
    const PointGrid::Rect box = boxAround(sinPhi, cosPhi, mercator::xFromUnits(lon));
    grid_.forEachPoint(box, visit);
    // The same box one square's width east and west, where it reaches
    // across the antimeridian or the records lie beyond ±180°.
    const PointGrid::Rect bounds = grid_.bounds();
    if (box.x0 < 0 || bounds.x1 > 1)
        grid_.forEachPoint({box.x0 + 1, box.y0, box.x1 + 1, box.y1}, visit);
    if (box.x1 > 1 || bounds.x0 < 0)
        grid_.forEachPoint({box.x0 - 1, box.y0, box.x1 - 1, box.y1}, visit);
    return best;
}

std::vector<qint32> NearestPlace::findEach(const PoiList &from, std::span<const qint32> indexes) const
{
    std::vector<qint32> partners(indexes.size(), -1);
    if (grid_.isEmpty())
        return partners;
    // By bands as high as a cell, west to east within a band.
    struct Search {
        quint64 key;
        quint32 k;
        qint32 lat, lon;
    };
    const double rowsPerUnit = 1 / grid_.cellSize();
    std::vector<Search> order(indexes.size());
    for (std::size_t k = 0; k < indexes.size(); ++k) {
        const PoiRef r = from.at(indexes[k]);
        const double y = std::clamp(mercator::yFromUnits(r.lat), 0.0, 1.0);
        const double x = std::clamp(mercator::xFromUnits(r.lon), 0.0, 1.0);
        const quint64 band = quint64(std::min(y * rowsPerUnit, 4e9));
        order[k] = {(band << 32) | quint64(x * 4294967295.0), quint32(k), r.lat, r.lon};
    }
    std::sort(order.begin(), order.end(), [](const Search &a, const Search &b) { return a.key < b.key; });
    for (const Search &s : order)
        partners[s.k] = qint32(find(s.lat, s.lon));
    return partners;
}

} // namespace quillmere
