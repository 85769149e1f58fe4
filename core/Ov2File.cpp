#include "Ov2File.h"

#include "AtomicWrite.h"
#include "Messages.h"
#include "PoiAppend.h"
#include "QuillmereError.h"

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <limits>

// OV2 layout: a plain sequence of records, each starting with a type byte;
// numbers are 32-bit little-endian.
//   0 deleted record   L, then L - 5 bytes without a POI
//   1 skipper record   L (size of its area), east, north, west, south: 21 bytes
//   2 simple POI       L, X (longitude), Y (latitude), name\0
//   3 extended POI     L, X, Y, name\0, id\0, third string\0
// The reader trusts only the L of deleted records; POI records are read up
// to the terminators of their strings, whatever their L says.

namespace {

enum : unsigned char { kDeleted = 0, kSkipper = 1, kSimple = 2, kExtended = 3 };
constexpr qsizetype kSkipperSize = 21;
constexpr qsizetype kPoiHeaderSize = 13; // type, L, X, Y

quint32 readU32(const unsigned char *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

qint32 readI32(const unsigned char *p) { return static_cast<qint32>(readU32(p)); }

// Walks the records of `data` and calls `onPoi(name, id, lon, lat)` for every
// POI record; returns the damaged flag and counts the deleted records.
template <class OnPoi>
bool walkOV2(QByteArrayView data, qsizetype &deletedRecords, OnPoi &&onPoi)
{
    const auto *base = reinterpret_cast<const unsigned char *>(data.data());
    const qsizetype size = data.size();
    bool damaged = false;

    // The next byte 2 at or after `from`, or the end: where reading resumes
    // after damage. Only 2 is sought, as a 3 is too common inside names.
    const auto nextSimpleRecord = [&](qsizetype from) -> qsizetype {
        if (from >= size)
            return size;
        const void *hit = std::memchr(base + from, kSimple, std::size_t(size - from));
        return hit ? static_cast<const unsigned char *>(hit) - base : size;
    };
    // A zero-terminated string from `pos`; the end of the data also ends it.
    const auto readString = [&](qsizetype &pos) -> QByteArrayView {
        const qsizetype start = pos;
        if (start >= size)
            return {};
        const void *zero = std::memchr(base + start, 0, std::size_t(size - start));
        const qsizetype end = zero ? static_cast<const unsigned char *>(zero) - base : size;
        pos = zero ? end + 1 : size;
        return QByteArrayView(data.data() + start, end - start);
    };

    qsizetype pos = 0;
    while (pos < size) {
        const unsigned char type = base[pos];
        switch (type) {
        case kDeleted: {
            if (size - pos < 5)
                return damaged; // its length is cut off: nothing more to read
            const quint32 length = readU32(base + pos + 1);
            if (length < 5) {
                // A length that does not even cover the header cannot be
                // skipped by; the record is treated like an unknown type,
                // which also guarantees that reading moves forward.
                damaged = true;
                pos = nextSimpleRecord(pos + 1);
            } else {
                ++deletedRecords;
                pos += qsizetype(length); // past the end ends the loop
            }
            break;
        }
        case kSkipper:
            pos += kSkipperSize;
            break;
        case kSimple:
        case kExtended: {
            if (size - pos < kPoiHeaderSize) {
                // Cut off before the name: no POI to show, and the bytes that
                // are lost deserve the warning.
                damaged = true;
                return damaged;
            }
            const qint32 lon = readI32(base + pos + 5);
            const qint32 lat = readI32(base + pos + 9);
            pos += kPoiHeaderSize;
            // A string cut off by the end of the file still yields the POI
            // with what was read; the loop then ends.
            const QByteArrayView name = readString(pos);
            QByteArrayView id;
            if (type == kExtended) {
                id = readString(pos);
                readString(pos); // the third string carries nothing we use
            }
            onPoi(name, id, lon, lat);
            break;
        }
        default:
            damaged = true;
            pos = nextSimpleRecord(pos + 1);
            break;
        }
    }
    return damaged;
}

void putU32(char *&out, quint32 v)
{
    out[0] = char(v & 0xFF);
    out[1] = char(v >> 8 & 0xFF);
    out[2] = char(v >> 16 & 0xFF);
    out[3] = char(v >> 24 & 0xFF);
    out += 4;
}

void putI32(char *&out, qint32 v) { putU32(out, static_cast<quint32>(v)); }

// Bytes of a string as written: without zero bytes, which would end the
// string early on reading and turn the rest of the record into damage.
// Zero bytes are rare: memchr finds there is none faster than counting.
bool holdsZero(QByteArrayView s)
{
    return !s.isEmpty() && std::memchr(s.data(), '\0', std::size_t(s.size())) != nullptr;
}

qsizetype writtenLength(QByteArrayView s) { return holdsZero(s) ? s.size() - s.count('\0') : s.size(); }

void putString(char *&out, QByteArrayView s)
{
    if (s.isEmpty()) {
        // nothing but the terminator
    } else if (!holdsZero(s)) {
        std::memcpy(out, s.data(), std::size_t(s.size()));
        out += s.size();
    } else {
        for (const char c : s)
            if (c != '\0')
                *out++ = c;
    }
    *out++ = '\0';
}

bool isExtended(const TPOIRef &poi, bool noExtEntries) { return !noExtEntries && !poi.id.isEmpty(); }

qsizetype recordSize(const TPOIRef &poi, bool noExtEntries)
{
    if (isExtended(poi, noExtEntries))
        return kPoiHeaderSize + writtenLength(poi.name) + 1 + writtenLength(poi.id) + 1 + 1;
    return kPoiHeaderSize + writtenLength(poi.name) + 1;
}

} // namespace

namespace quillmere {

LoadResult readOv2(QByteArrayView data)
{
    // No counting pass: room for the most records the bytes can hold (14
    // bytes each at least) is reserved instead. Pages that no record touches
    // are never mapped in, so the reserve costs address space, not memory,
    // and the vectors never copy themselves while they grow.
    LoadResult result;
    const qsizetype most = data.size() / 14 + 1;
    result.records.reserve(most, data.size());
    result.rows.reserve(most);
    result.damaged = walkOV2(data, result.skippedEntries,
                             [&](QByteArrayView name, QByteArrayView id, qint32 lon, qint32 lat) {
                                 appendAnsiPoi(result.rows, result.records, name, id, lon, lat);
                             });
    return result;
}

LoadResult readOv2(QIODevice &in, const QString &)
{
    // One read rather than a memory map: OV2 files often live on the device
    // itself, and a mapped file on a USB drive pulled mid-read kills the
    // process instead of failing the read. A read error ends the reading
    // with what arrived, the POIs made from it stay.
    return readOv2(in.readAll());
}

} // namespace quillmere

namespace {

// Bytes handed to the file at a time when saving.
constexpr qsizetype kChunkBytes = qsizetype(1) << 20;

quint32 fileSize(const TPOIList &list, bool noExtEntries)
{
    qint64 total = kSkipperSize;
    for (const TPOIRef poi : list)
        total += recordSize(poi, noExtEntries);
    if (total > qint64(std::numeric_limits<quint32>::max()))
        throw QuillmereError(QCoreApplication::translate("Quillmere", "The list is too large for an OV2 file."));
    return quint32(total);
}

// The file of `total` bytes into `out`. Without a sink `out` must hold the
// whole file; with one, `out` is handed over and reused whenever the next
// record does not fit. False when the sink failed.
bool formatOv2(const TPOIList &list, const TPOIBounds &bounds, bool noExtEntries, quint32 total, QByteArray &out,
               const ChunkSink &flush)
{
    char *p = out.data();
    *p++ = char(kSkipper);
    putU32(p, total); // the skipper record covers the whole file
    putI32(p, bounds.maxLon);
    putI32(p, bounds.maxLat);
    putI32(p, bounds.minLon);
    putI32(p, bounds.minLat);
    for (const TPOIRef poi : list) {
        // At most this many bytes: zero bytes are left out, not counted here.
        const qsizetype room = kPoiHeaderSize + poi.name.size() + poi.id.size() + 3;
        if (flush && p - out.data() + room > out.size()) {
            if (!flush(QByteArrayView(out.constData(), p - out.constData())))
                return false;
            if (room > out.size())
                out.resize(room);
            p = out.data();
        }
        const bool extended = isExtended(poi, noExtEntries);
        char *const start = p;
        *p++ = char(extended ? kExtended : kSimple);
        p += 4; // L, filled in from the bytes actually written
        putI32(p, poi.lon);
        putI32(p, poi.lat);
        putString(p, poi.name);
        if (extended) {
            putString(p, poi.id);
            *p++ = '\0'; // empty third string
        }
        char *lengthField = start + 1;
        putU32(lengthField, quint32(p - start));
    }
    if (!flush) {
        Q_ASSERT(p == out.data() + out.size());
        return true;
    }
    return flush(QByteArrayView(out.constData(), p - out.constData()));
}

} // namespace

QByteArray FormatOV2(const TPOIList &list, const TPOIBounds &bounds, bool noExtEntries)
{
    const quint32 total = fileSize(list, noExtEntries);
    QByteArray out(qsizetype(total), Qt::Uninitialized);
    formatOv2(list, bounds, noExtEntries, total, out, {});
    return out;
}

void SaveOV2(const QString &fileName, const TPOIList &list, const TPOIBounds &bounds, bool noExtEntries)
{
    quint32 total = 0;
    try {
        total = fileSize(list, noExtEntries);
    } catch (const QuillmereError &e) {
        throw QuillmereError(quillmere::msg::cannotWrite(fileName, e.message()));
    }
    WriteFileAtomically(fileName, [&](const ChunkSink &sink) {
        QByteArray out(std::min(qsizetype(total), kChunkBytes), Qt::Uninitialized);
        return formatOv2(list, bounds, noExtEntries, total, out, sink);
    });
}
