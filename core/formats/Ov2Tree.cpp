#include "core/formats/Ov2Tree.h"

#include "core/QuillmereError.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace quillmere {

namespace {

constexpr quint64 kSkipperBytes = 21;

// A record while the areas are formed: its coordinates and size copied
// beside its index, so that partitioning moves 16 bytes and never touches
// the list, whose records it would visit in random order.
struct Point {
    qint32 lon;
    qint32 lat;
    quint32 index;
    quint32 bytes;
};

class TreeBuilder {
public:
    TreeBuilder(std::vector<Point> &points, Ov2Tree &tree)
        : points_(points), tree_(tree)
    {
    }

    // Adds the area over points_[first, first + count) and everything in
    // it; returns its size in bytes.
    quint64 build(std::size_t first, std::size_t count)
    {
        const std::size_t at = tree_.areas.size();
        tree_.areas.emplace_back();
        PoiBounds b{points_[first].lon, points_[first].lon, points_[first].lat, points_[first].lat};
        for (std::size_t i = first + 1; i < first + count; ++i) {
            const Point &p = points_[i];
            b.minLon = std::min(b.minLon, p.lon);
            b.maxLon = std::max(b.maxLon, p.lon);
            b.minLat = std::min(b.minLat, p.lat);
            b.maxLat = std::max(b.maxLat, p.lat);
        }
        quint64 bytes = kSkipperBytes;
        quint32 leafCount = 0;
        if (count <= std::size_t(kOv2LeafPois)) {
            leafCount = quint32(count);
            for (std::size_t i = first; i < first + count; ++i)
                bytes += points_[i].bytes;
        } else {
            // The wider side in degrees, compared as stored; ties between
            // equal coordinates are broken by the index, so the file is the
            // same on every run.
            const bool byLon = qint64(b.maxLon) - b.minLon >= qint64(b.maxLat) - b.minLat;
            const auto begin = points_.begin() + std::ptrdiff_t(first);
            const auto middle = begin + std::ptrdiff_t(count / 2);
            const auto end = begin + std::ptrdiff_t(count);
            // One key of 64 bits: the coordinate, then the index.
            const auto key = [](qint32 c, quint32 index) {
                return quint64(quint32(c) ^ 0x80000000u) << 32 | index;
            };
            if (byLon)
                std::nth_element(begin, middle, end, [&key](const Point &x, const Point &y) {
                    return key(x.lon, x.index) < key(y.lon, y.index);
                });
            else
                std::nth_element(begin, middle, end, [&key](const Point &x, const Point &y) {
                    return key(x.lat, x.index) < key(y.lat, y.index);
                });
            bytes += build(first, count / 2);
            bytes += build(first + count / 2, count - count / 2);
        }
        if (bytes > std::numeric_limits<quint32>::max())
            throw QuillmereError(
                QCoreApplication::translate("Quillmere", "The list is too large for an OV2 file."));
        Ov2Area &area = tree_.areas[at];
        area.bounds = b;
        area.bytes = quint32(bytes);
        area.first = quint32(first);
        area.count = leafCount;
        return bytes;
    }

private:
    std::vector<Point> &points_;
    Ov2Tree &tree_;
};

} // namespace

Ov2Tree buildOv2Tree(const PoiList &list, const std::function<quint32(qsizetype)> &recordBytes)
{
    Ov2Tree tree;
    const qsizetype n = list.count();
    if (n == 0)
        return tree;
    if (quint64(n) > std::numeric_limits<quint32>::max())
        throw QuillmereError(QCoreApplication::translate("Quillmere", "The list is too large for an OV2 file."));
    std::vector<Point> points(static_cast<std::size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const PoiRef poi = list.at(i);
        points[std::size_t(i)] = {poi.lon, poi.lat, quint32(i), recordBytes(i)};
    }
    // About two areas per leaf; leaves hold between half and all of
    // kOv2LeafPois records.
    tree.areas.reserve(std::size_t(4 * n / kOv2LeafPois + 1));
    TreeBuilder(points, tree).build(0, std::size_t(n));
    tree.order.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        tree.order[i] = points[i].index;
    return tree;
}

} // namespace quillmere
