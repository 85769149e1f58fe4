#include "core/geo/NearestPlace.h"

#include "core/geo/NearbyPlaces.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <utility>

namespace quillmere {

namespace {
constexpr double kMeanRadius = 6371008.8; // IUGG mean Earth radius, metres
constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kUnitsPerRadian = 100000.0 * 180.0 / std::numbers::pi;
// Longitudes in the record unit: the half-open circle -180° .. <180°.
constexpr qint64 kWestLon = -18000000;
constexpr qint64 kEastLon = 18000000 - 1;
constexpr qint64 kFullCircle = 36000000;
constexpr qint64 kQuarterCircle = 9000000;
// Below this cosine of the circle's poleward edge a search takes every
// longitude of its bands: the circle holds a pole or nearly.
constexpr double kMinCosine = 1e-3;
// Bands are never so low that there would be more than about two per record.
constexpr qint64 kBandsPerRecord = 2;

// The place as latitude -90°..90° and longitude -180°..<180°: a latitude
// beyond a pole goes over it to the other side. Records hold any number.
std::pair<qint32, qint32> onGlobe(qint32 lat, qint32 lon)
{
    if (lat >= -kQuarterCircle && lat <= kQuarterCircle && lon >= kWestLon && lon <= kEastLon)
        return {lat, lon}; // nearly always
    auto wrap = [](qint64 v) { return ((v - kWestLon) % kFullCircle + kFullCircle) % kFullCircle + kWestLon; };
    qint64 la = wrap(lat), lo = lon;
    if (la > kQuarterCircle)
        la = kFullCircle / 2 - la, lo += kFullCircle / 2;
    else if (la < -kQuarterCircle)
        la = -kFullCircle / 2 - la, lo += kFullCircle / 2;
    return {qint32(la), qint32(wrap(lo))};
}
} // namespace

NearestPlace::NearestPlace(const PoiList &list, double metres) : list_(list), metres_(metres)
{
    const double angle = std::clamp(metres / kMeanRadius, 0.0, std::numbers::pi);
    sinAngle_ = std::sin(angle);
    cosAngle_ = std::cos(angle);
    const double chord = 2 * std::sin(angle / 2);
    surelyNear_ = chord * chord * (1 - 1e-6);
    surelyFar_ = chord * chord * (1 + 1e-6);
    // No place within the distance differs more than its angle in latitude.
    reach_ = qint32(std::ceil(angle * kUnitsPerRadian * (1 + 1e-9))) + 2;

    const std::size_t n = std::size_t(list.count());
    if (n == 0)
        return;
    struct Key {
        qint32 lon, lat;
        qint32 writtenLat, writtenLon; // as the record has them, for its unit vector
        quint32 other; // the band while counting, the record index once sorted
    };
    // Filled by push_back rather than made with n zeros and overwritten.
    std::vector<Key> byRecord;
    byRecord.reserve(n);
    qint32 latMax = std::numeric_limits<qint32>::min();
    latMin_ = std::numeric_limits<qint32>::max();
    for (const PoiRef r : list) {
        const auto [lat, lon] = onGlobe(r.lat, r.lon);
        byRecord.push_back({lon, lat, r.lat, r.lon, 0});
        latMin_ = std::min(latMin_, lat), latMax = std::max(latMax, lat);
    }
    // Bands as high as the reach: a search looks into three of them.
    const qint64 span = qint64(latMax) - latMin_;
    bandHeight_ = qint32(std::max(qint64(reach_), span / (kBandsPerRecord * qint64(n)) + 1));
    const std::size_t bands = std::size_t(span / bandHeight_) + 1;

    // By band (counting sort: index order within a band), then each band
    // by longitude; equal longitudes keep the index order.
    bandStart_.assign(bands + 1, 0);
    for (Key &k : byRecord) {
        k.other = quint32((k.lat - latMin_) / bandHeight_);
        ++bandStart_[k.other + 1];
    }
    for (std::size_t b = 1; b <= bands; ++b)
        bandStart_[b] += bandStart_[b - 1];
    std::unique_ptr<Key[]> sorted(new Key[n]); // every element written below
    {
        std::vector<quint32> fill(bandStart_.begin(), bandStart_.end() - 1);
        for (std::size_t i = 0; i < n; ++i) {
            const Key &k = byRecord[i];
            sorted[fill[k.other]++] = {k.lon, k.lat, k.writtenLat, k.writtenLon, quint32(i)};
        }
    }
    byRecord = {};
    const auto before = [](const Key &a, const Key &b) { return a.lon < b.lon || (a.lon == b.lon && a.other < b.other); };
    for (std::size_t b = 0; b < bands; ++b) {
        Key *const first = sorted.get() + bandStart_[b], *const last = sorted.get() + bandStart_[b + 1];
        if (last - first > 32) {
            std::sort(first, last, before);
            continue;
        }
        for (Key *it = first + (first != last); it < last; ++it) // insertion sort: bands are short
            for (Key *j = it; j != first && before(*j, *(j - 1)); --j)
                std::iter_swap(j, j - 1);
    }

    places_.reserve(n);
    lats_.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        const Key &key = sorted[k];
        const double phi = key.writtenLat / 100000.0 * kDegToRad, lambda = key.writtenLon / 100000.0 * kDegToRad;
        places_.push_back({std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi), key.lon,
                           qint32(key.other)});
        lats_.push_back(key.lat);
    }
}

// The nearest record to `at`, whose latitude on the globe is `lat`;
// `original()` gives its latitude and longitude as written, for the
// haversine where the chord cannot decide.
template <typename Original>
qsizetype NearestPlace::nearest(const Place &at, qint32 lat, Original original) const
{
    if (places_.empty())
        return -1;
    const qint64 bands = qint64(bandStart_.size()) - 1;
    const qint64 south = qint64(lat) - qint64(reach_) - latMin_, north = qint64(lat) + qint64(reach_) - latMin_;
    if (north < 0)
        return -1;
    const qint64 b0 = std::max<qint64>(south, 0) / bandHeight_, b1 = std::min(north / bandHeight_, bands - 1);

    // The longitudes of the circle's widest point, as long as the circle
    // keeps clear of the poles: asin(sin(angle) / cos(lat)), here its upper
    // bound s / sqrt(1 - s^2), which costs no trigonometry.
    const double cosLat = std::sqrt(at.x * at.x + at.y * at.y);
    double halfWidth = double(kFullCircle);
    if (cosLat * cosAngle_ - std::abs(at.z) * sinAngle_ > kMinCosine) {
        const double s = sinAngle_ / cosLat;
        halfWidth = s / std::sqrt(1 - s * s) * kUnitsPerRadian * (1 + 1e-9) + 2;
    }

    qsizetype best = -1;
    double bestChord = std::numeric_limits<double>::infinity();
    auto visit = [&](const Place &u) {
        const double c2 = (u.x - at.x) * (u.x - at.x) + (u.y - at.y) * (u.y - at.y) + (u.z - at.z) * (u.z - at.z);
        if (c2 > surelyFar_ || c2 > bestChord || (c2 == bestChord && u.index > best))
            return;
        if (c2 >= surelyNear_) {
            const PoiRef r = list_.at(u.index);
            const auto [qLat, qLon] = original();
            if (greatCircleMetres(qLat, qLon, r.lat, r.lon) > metres_)
                return;
        }
        best = u.index, bestChord = c2;
    };
    // The places of band `b` from longitude `lo` to `hi`.
    auto scan = [&](qint64 b, qint64 lo, qint64 hi) {
        const Place *p = places_.data() + bandStart_[std::size_t(b)];
        const Place *const last = places_.data() + bandStart_[std::size_t(b) + 1];
        if (lo > kWestLon)
            p = std::lower_bound(p, last, lo, [](const Place &q, qint64 v) { return q.lon < v; });
        for (; p != last && p->lon <= hi; ++p)
            visit(*p);
    };
    for (qint64 b = b0; b <= b1; ++b) {
        if (halfWidth >= double(kFullCircle / 2)) {
            scan(b, kWestLon, kEastLon);
            continue;
        }
        // Across the antimeridian: the part beyond it on the other side.
        const qint64 w = qint64(halfWidth) + 1, lo = at.lon - w, hi = at.lon + w;
        if (lo < kWestLon) {
            scan(b, kWestLon, hi);
            scan(b, lo + kFullCircle, kEastLon);
        } else if (hi > kEastLon) {
            scan(b, kWestLon, hi - kFullCircle);
            scan(b, lo, kEastLon);
        } else {
            scan(b, lo, hi);
        }
    }
    return best;
}

qsizetype NearestPlace::find(qint32 lat, qint32 lon) const
{
    const double phi = lat / 100000.0 * kDegToRad, lambda = lon / 100000.0 * kDegToRad;
    const auto [globeLat, globeLon] = onGlobe(lat, lon);
    const Place at{std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi), globeLon, -1};
    return nearest(at, globeLat, [&] { return std::pair{lat, lon}; });
}

std::vector<qint32> NearestPlace::findEach(const NearestPlace &from, const std::vector<quint8> &wanted) const
{
    std::vector<qint32> partners(std::size_t(from.list_.count()), -1);
    for (std::size_t k = 0; k < from.places_.size(); ++k) {
        const Place &q = from.places_[k];
        if (!wanted[std::size_t(q.index)])
            continue;
        partners[std::size_t(q.index)] = qint32(nearest(q, from.lats_[k], [&] {
            const PoiRef r = from.list_.at(q.index);
            return std::pair{r.lat, r.lon};
        }));
    }
    return partners;
}

} // namespace quillmere
