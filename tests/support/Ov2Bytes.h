#pragma once

// OV2 files made byte by byte, and looked at byte by byte, for the tests of
// what is on a device: records of every kind (also the third string of
// extended records, which no list keeps), and a walk of an indexed file's
// areas that checks every length and rectangle on its own, without the
// program's structures. Header only; core free.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

#include <algorithm>

namespace testsupport::ov2bytes {

inline QByteArray u32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline quint32 u32At(const QByteArray &b, qsizetype at)
{
    return at >= 0 && at + 4 <= b.size() ? qFromLittleEndian<quint32>(b.constData() + at) : 0;
}

inline QByteArray simple(const QByteArray &name, qint32 lon, qint32 lat)
{
    return QByteArray(1, '\2') + u32(quint32(14 + name.size())) + u32(quint32(lon)) + u32(quint32(lat)) + name + '\0';
}

inline QByteArray extended(const QByteArray &name, const QByteArray &id, const QByteArray &third, qint32 lon,
                           qint32 lat)
{
    return QByteArray(1, '\3') + u32(quint32(16 + name.size() + id.size() + third.size())) + u32(quint32(lon))
        + u32(quint32(lat)) + name + '\0' + id + '\0' + third + '\0';
}

// A skipper record whose area is `length` bytes (itself included).
inline QByteArray skipper(quint32 length, qint32 east = 0, qint32 north = 0, qint32 west = 0, qint32 south = 0)
{
    return QByteArray(1, '\1') + u32(length) + u32(quint32(east)) + u32(quint32(north)) + u32(quint32(west))
        + u32(quint32(south));
}

inline QByteArray deleted(int dataBytes) { return QByteArray(1, '\0') + u32(quint32(5 + dataBytes)) + QByteArray(dataBytes, 'x'); }

// `count` simple and extended records in turn, spread over Europe, some
// extended ones with a third string.
inline QByteArray manyRecords(int count, const QByteArray &prefix = "POI ")
{
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        const qint32 lon = -1000000 + qint32((quint32(i) * 2654435761u) % 4000000);
        const qint32 lat = 3500000 + qint32((quint32(i) * 40503u) % 3500000);
        const QByteArray name = prefix + QByteArray::number(i);
        out += i % 2 ? simple(name, lon, lat)
                     : extended(name, "id-" + QByteArray::number(i), i % 4 ? QByteArray() : "third " + name, lon, lat);
    }
    return out;
}

// The POI records of a sound file, each its own bytes, sorted: the order
// does not count, deleted records and skippers are left out.
inline QList<QByteArray> poiRecords(const QByteArray &file)
{
    QList<QByteArray> out;
    qsizetype pos = 0;
    while (pos < file.size()) {
        const char type = file.at(pos);
        if (type == 0) {
            pos += qsizetype(u32At(file, pos + 1));
        } else if (type == 1) {
            pos += 21;
        } else {
            qsizetype end = pos + 13;
            for (int s = 0; s < (type == 3 ? 3 : 1) && end > 0; ++s)
                end = file.indexOf('\0', end) + 1;
            if (end <= 0)
                end = file.size();
            out << file.mid(pos, end - pos);
            pos = end;
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// What a walk of an indexed file's areas found: the POI records reached
// (each its bytes, sorted) or the first thing wrong.
struct IndexWalk {
    QString fault;
    QList<QByteArray> records;
    int skippers = 0;
    int largestArea = 0; // the most POIs one area holds directly
};

// The file must be one area: a skipper at the start whose L is the file's
// size; each area holds either areas or POI records, each skipper's L ends
// exactly where its area's last record does, each POI's L is its size,
// and every POI lies within every rectangle around it.
class IndexWalker {
public:
    explicit IndexWalker(const QByteArray &file) : f_(file) {}

    IndexWalk run()
    {
        if (!f_.isEmpty()) {
            if (f_.at(0) != 1)
                fail(u"no skipper at the start"_qs);
            else if (area(0, f_.size(), {}) != f_.size())
                fail(u"the first area is not the whole file"_qs);
        }
        std::sort(w_.records.begin(), w_.records.end());
        return w_;
    }

private:
    struct Rect {
        qint32 east, north, west, south;
    };

    void fail(const QString &why)
    {
        if (w_.fault.isEmpty())
            w_.fault = why;
    }
    qint32 i32(qsizetype at) const { return qint32(u32At(f_, at)); }

    qsizetype area(qsizetype at, qsizetype limit, QList<Rect> around)
    {
        const qsizetype end = at + qsizetype(u32At(f_, at + 1));
        if (end > limit || end < at + 21) {
            fail(u"the skipper at %1 does not fit its place"_qs.arg(at));
            return limit;
        }
        around << Rect{i32(at + 5), i32(at + 9), i32(at + 13), i32(at + 17)};
        ++w_.skippers;
        int pois = 0, areas = 0;
        qsizetype pos = at + 21;
        while (pos < end && w_.fault.isEmpty()) {
            if (f_.at(pos) == 1) {
                pos = area(pos, end, around);
                ++areas;
            } else if (f_.at(pos) == 2 || f_.at(pos) == 3) {
                pos = poi(pos, end, around);
                ++pois;
            } else {
                fail(u"record type %1 at %2"_qs.arg(int(f_.at(pos))).arg(pos));
            }
        }
        if (pois > 0 && areas > 0)
            fail(u"the area at %1 holds POIs and areas"_qs.arg(at));
        w_.largestArea = std::max(w_.largestArea, pois);
        return pos == end ? end : limit;
    }

    qsizetype poi(qsizetype at, qsizetype limit, const QList<Rect> &around)
    {
        qsizetype end = at + 13;
        for (int s = 0; s < (f_.at(at) == 3 ? 3 : 1) && end > 0; ++s)
            end = f_.indexOf('\0', end) + 1;
        if (end <= 0 || end > limit) {
            fail(u"the POI at %1 runs past its area"_qs.arg(at));
            return limit;
        }
        if (qsizetype(u32At(f_, at + 1)) != end - at)
            fail(u"the POI at %1 has a wrong L"_qs.arg(at));
        const qint32 lon = i32(at + 5), lat = i32(at + 9);
        for (const Rect &r : around)
            if (lon < r.west || lon > r.east || lat < r.south || lat > r.north)
                fail(u"the POI at %1 lies outside a rectangle around it"_qs.arg(at));
        w_.records << f_.mid(at, end - at);
        return end;
    }

    const QByteArray &f_;
    IndexWalk w_;
};

} // namespace testsupport::ov2bytes
