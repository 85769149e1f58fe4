#include "core/formats/Ov2Tree.h"

#include "core/QuillmereError.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

namespace quillmere {

namespace {

constexpr quint64 kSkipperBytes = 21;

[[noreturn]] void throwTooLarge()
{
    throw QuillmereError(QCoreApplication::translate("Quillmere", "The list is too large for an OV2 file."));
}

// The records by one coordinate: their order, equal coordinates by index,
// and each record's distance from the smallest coordinate (indexed by
// record), from which the areas' bounds are read.
struct Axis {
    LargeVector<quint32> order;
    LargeVector<quint32> distance;
    qint32 lowest = 0;

    qint32 at(quint32 record) const { return qint32(qint64(lowest) + distance[record]); }
};

qint32 lonOf(const PoiRef &poi) { return poi.lon; }
qint32 latOf(const PoiRef &poi) { return poi.lat; }

// A radix sort of the record indexes by the distance, 11 bits a pass, as
// many passes as the range of the distances needs; each pass is stable, so
// equal coordinates keep the indexes in order.
template <qint32 (*coordinate)(const PoiRef &)>
Axis sortedBy(const PoiList &list, qint32 lowest, qint32 highest)
{
    constexpr int kDigitBits = 11;
    constexpr quint32 kDigitMask = (quint32(1) << kDigitBits) - 1;
    const auto n = std::size_t(list.count());
    Axis axis;
    axis.lowest = lowest;
    const int bits = std::bit_width(quint32(qint64(highest) - lowest));
    const int passes = (bits + kDigitBits - 1) / kDigitBits;
    // The distances and, in the same pass, how many fall on each digit of
    // each pass.
    std::vector<std::array<std::size_t, kDigitMask + 1>> start(static_cast<std::size_t>(passes));
    axis.distance.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto d = quint32(qint64(coordinate(list.at(qsizetype(i)))) - lowest);
        axis.distance[i] = d;
        for (int pass = 0; pass < passes; ++pass)
            ++start[std::size_t(pass)][d >> (pass * kDigitBits) & kDigitMask];
    }
    axis.order.resize(n);
    if (passes == 0) {
        for (std::size_t i = 0; i < n; ++i)
            axis.order[i] = quint32(i);
        return axis;
    }
    LargeVector<quint32> spare(n);
    for (int pass = 0; pass < passes; ++pass) {
        auto &places = start[std::size_t(pass)];
        std::size_t sum = 0;
        for (std::size_t &place : places)
            sum += std::exchange(place, sum);
        const int shift = pass * kDigitBits;
        // The first pass takes the records in index order.
        if (pass == 0) {
            for (std::size_t i = 0; i < n; ++i)
                spare[places[axis.distance[i] & kDigitMask]++] = quint32(i);
        } else {
            for (const quint32 i : axis.order)
                spare[places[axis.distance[i] >> shift & kDigitMask]++] = i;
        }
        axis.order.swap(spare);
    }
    return axis;
}

// Splits areas at the median of their wider side from the two orders of
// the same records: the records of an area fill the same stretch of both,
// so the median of either side is the middle of its order, and the area's
// bounds are the coordinates at the ends of the two stretches. A split
// keeps the order it cuts and partitions the other one stably, by a side
// flag per record, so both stay sorted in each half.
class TreeBuilder {
public:
    TreeBuilder(Axis &lon, Axis &lat, const LargeVector<quint32> &bytes, LargeVector<Ov2Area> &areas)
        : lon_(lon), lat_(lat), bytes_(bytes), areas_(areas), high_((lon.order.size() + 63) / 64),
          spare_(lon.order.size() - lon.order.size() / 2 + 1)
    {
    }

    // Adds the area over the stretch [first, first + count) of both orders
    // and everything in it, in file order; its bounds are `b`.
    void build(std::size_t first, std::size_t count, const PoiBounds &b)
    {
        const auto [low, high] = area(first, count, b);
        if (count > std::size_t(kOv2LeafPois)) {
            build(first, count / 2, low);
            build(first + count / 2, count - count / 2, high);
        }
    }

private:
    // The area itself; for one of more than a leaf's records, its split and
    // the bounds of the halves.
    std::pair<PoiBounds, PoiBounds> area(std::size_t first, std::size_t count, const PoiBounds &b)
    {
        Ov2Area &a = areas_.emplace_back();
        a.bounds = b;
        a.first = quint32(first);
        if (count <= std::size_t(kOv2LeafPois)) {
            // A leaf's stretch of the longitude order is final: its size
            // is added up here.
            a.count = quint32(count);
            quint64 size = kSkipperBytes;
            for (std::size_t i = first; i < first + count; ++i)
                size += bytes_[lon_.order[i]];
            if (size > std::numeric_limits<quint32>::max())
                throwTooLarge();
            a.bytes = quint32(size);
            return {};
        }
        // The wider side in degrees, compared as stored.
        const bool splitLon = qint64(b.maxLon) - b.minLon >= qint64(b.maxLat) - b.minLat;
        const std::size_t half = count / 2;
        const std::size_t last = first + count - 1;
        // The side cut keeps its order; the other one is partitioned.
        const Side lon{&lon_, &PoiBounds::minLon, &PoiBounds::maxLon};
        const Side lat{&lat_, &PoiBounds::minLat, &PoiBounds::maxLat};
        const Side &cut = splitLon ? lon : lat;
        const Side &other = splitLon ? lat : lon;
        partition(cut.axis->order, other.axis->order, first, count);
        PoiBounds low = b;
        PoiBounds high = b;
        low.*cut.max = cut.at(first + half - 1);
        high.*cut.min = cut.at(first + half);
        low.*other.min = other.at(first);
        low.*other.max = other.at(first + half - 1);
        high.*other.min = other.at(first + half);
        high.*other.max = other.at(last);
        return {low, high};
    }

    // One side of the areas: its order and where its bounds go.
    struct Side {
        Axis *axis;
        qint32 PoiBounds::*min;
        qint32 PoiBounds::*max;

        // The coordinate of the record at place i of the order.
        qint32 at(std::size_t i) const { return axis->at(axis->order[i]); }
    };

    // The first half of the stretch of `cut` goes low, the rest high; the
    // stretch of `other` is reordered the same way, each half in its order.
    // Free of branches on the data: each record is written to both places
    // and only the position of its side moves on.
    void partition(const LargeVector<quint32> &cut, LargeVector<quint32> &other, std::size_t first,
                   std::size_t count)
    {
        const std::size_t half = count / 2;
        for (std::size_t i = first; i < first + half; ++i)
            high_[cut[i] >> 6] &= ~(quint64(1) << (cut[i] & 63));
        for (std::size_t i = first + half; i < first + count; ++i)
            high_[cut[i] >> 6] |= quint64(1) << (cut[i] & 63);
        quint32 *const stretch = other.data() + first;
        quint32 *const spare = spare_.data();
        std::size_t low = 0;
        std::size_t high = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const quint32 record = stretch[i];
            const std::size_t isHigh = high_[record >> 6] >> (record & 63) & 1;
            stretch[low] = record; // low <= i: that place was read already
            spare[high] = record;
            low += 1 - isHigh;
            high += isHigh;
        }
        Q_ASSERT(low == half);
        std::memcpy(stretch + low, spare, high * sizeof(quint32));
    }

    Axis &lon_;
    Axis &lat_;
    const LargeVector<quint32> &bytes_; // of each record as written
    LargeVector<Ov2Area> &areas_;
    LargeVector<quint64> high_; // a bit per record: in the high half of the split being made
    // The high half while a stretch is partitioned, and one more: every
    // record is written there, a low one where the next high one would go.
    LargeVector<quint32> spare_;
};

// Each area's size from its leaves' sizes: the areas are in file order,
// every area before the areas inside it, so going backwards the areas
// inside an area are done before it; a stack holds the sizes of areas whose
// enclosing area is still to come (each split area has two).
void addUpBytes(LargeVector<Ov2Area> &areas)
{
    std::vector<quint64> pending;
    for (auto a = areas.rbegin(); a != areas.rend(); ++a) {
        quint64 size = a->bytes;
        if (a->count == 0) {
            Q_ASSERT(pending.size() >= 2);
            size = kSkipperBytes + pending.back();
            pending.pop_back();
            size += pending.back();
            pending.pop_back();
            if (size > std::numeric_limits<quint32>::max())
                throwTooLarge();
            a->bytes = quint32(size);
        }
        pending.push_back(size);
    }
}

} // namespace

Ov2Tree buildOv2Tree(const PoiList &list, const std::function<quint32(qsizetype)> &recordBytes)
{
    Ov2Tree tree;
    const qsizetype n = list.count();
    if (n == 0)
        return tree;
    if (quint64(n) > std::numeric_limits<quint32>::max())
        throwTooLarge();
    const auto size = std::size_t(n);
    const PoiBounds all = poiBounds(list);
    Axis lon = sortedBy<lonOf>(list, all.minLon, all.maxLon);
    Axis lat = sortedBy<latOf>(list, all.minLat, all.maxLat);
    LargeVector<quint32> bytes(size); // each record's size as written
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = recordBytes(qsizetype(i));
    // Two areas per leaf, less one; leaves hold between half and all of
    // kOv2LeafPois records. Room that is not used is never touched.
    tree.areas.reserve(size / kOv2LeafPois * 4 + 1);
    TreeBuilder(lon, lat, bytes, tree.areas).build(0, size, all);
    // The leaves hold their stretches of the order by longitude.
    tree.order = std::move(lon.order);
    addUpBytes(tree.areas);
    return tree;
}

} // namespace quillmere
