#include "core/formats/Ov2File.h"

#include "core/formats/Ov2Records.h"
#include "core/formats/Ov2Tree.h"
#include "core/io/AtomicWrite.h"
#include "core/Messages.h"
#include "core/PoiAppend.h"
#include "core/QuillmereError.h"

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace quillmere {

// OV2 layout: a plain sequence of records, each starting with a type byte;
// numbers are 32-bit little-endian.
//   0 deleted record   L, then L - 5 bytes without a POI
//   1 skipper record   L (size of its area), east, north, west, south: 21 bytes
//   2 simple POI       L, X (longitude), Y (latitude), name\0
//   3 extended POI     L, X, Y, name\0, id\0, third string\0
// The reader trusts only the L of deleted records; POI records are read up
// to the terminators of their strings, whatever their L says.

namespace {

using ov2::kExtended;
using ov2::kPoiHeaderSize;
using ov2::kSimple;
using ov2::kSkipper;
using ov2::kSkipperSize;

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

bool isExtended(const PoiRef &poi, bool noExtEntries) { return !noExtEntries && !poi.id.isEmpty(); }

qsizetype recordSize(const PoiRef &poi, bool noExtEntries)
{
    if (isExtended(poi, noExtEntries))
        return kPoiHeaderSize + writtenLength(poi.name) + 1 + writtenLength(poi.id) + 1 + 1;
    return kPoiHeaderSize + writtenLength(poi.name) + 1;
}

char *putSkipper(char *p, const PoiBounds &bounds, quint32 bytes)
{
    *p++ = char(kSkipper);
    putU32(p, bytes);
    putI32(p, bounds.maxLon);
    putI32(p, bounds.maxLat);
    putI32(p, bounds.minLon);
    putI32(p, bounds.minLat);
    return p;
}

// The size of the record if its strings hold no zero byte.
qsizetype plainRecordSize(const PoiRef &poi, bool noExtEntries)
{
    if (isExtended(poi, noExtEntries))
        return kPoiHeaderSize + poi.name.size() + 1 + poi.id.size() + 1 + 1;
    return kPoiHeaderSize + poi.name.size() + 1;
}

// A string of which it is known that it holds no zero byte, and its
// terminator.
void putStringWithoutZeros(char *&out, QByteArrayView s)
{
    if (!s.isEmpty())
        std::memcpy(out, s.data(), std::size_t(s.size()));
    out += s.size();
    *out++ = '\0';
}

// Writes one POI record at `p` with `put` for its strings; returns the end.
template <void (*put)(char *&, QByteArrayView)>
char *putPoiWith(char *p, const PoiRef &poi, bool noExtEntries)
{
    const bool extended = isExtended(poi, noExtEntries);
    char *const start = p;
    *p++ = char(extended ? kExtended : kSimple);
    p += 4;
    putI32(p, poi.lon);
    putI32(p, poi.lat);
    put(p, poi.name);
    if (extended) {
        put(p, poi.id);
        *p++ = '\0';
    }
    char *lengthField = start + 1;
    putU32(lengthField, quint32(p - start));
    return p;
}

// Writes one POI record at `p`; returns the end. L counts the bytes actually
// written, zero bytes left out of names and IDs.
char *putPoi(char *p, const PoiRef &poi, bool noExtEntries) { return putPoiWith<putString>(p, poi, noExtEntries); }

// The same for a record whose strings are known to hold no zero byte.
char *putPoiWithoutZeros(char *p, const PoiRef &poi, bool noExtEntries)
{
    return putPoiWith<putStringWithoutZeros>(p, poi, noExtEntries);
}

} // namespace

namespace {

// Fills a load result: a row and a record per POI, the deleted records
// counted.
struct ListFiller : ov2::RecordVisitor {
    explicit ListFiller(LoadResult &r) : result(r) {}
    void poi(const ov2::PoiRecord &r) { appendAnsiPoi(result.rows, result.records, r.name, r.id, r.lon, r.lat); }
    void deleted() { ++result.skippedEntries; }
    LoadResult &result;
};

LoadResult readFrom(ov2::ByteWindow &w, qsizetype sizeHint)
{
    // No counting pass: room for the most records the bytes can hold (14
    // bytes each at least) is reserved instead. Pages that no record touches
    // are never mapped in, so the reserve costs address space, not memory,
    // and the vectors never copy themselves while they grow.
    LoadResult result;
    if (sizeHint > 0) {
        const qsizetype most = sizeHint / 14 + 1;
        result.records.reserve(most, sizeHint);
        result.rows.reserve(most);
    }
    ListFiller filler(result);
    result.damaged = ov2::walkRecords(w, filler);
    return result;
}

} // namespace

LoadResult readOv2(QByteArrayView data)
{
    ov2::ByteWindow w(data);
    return readFrom(w, data.size());
}

LoadResult readOv2InChunks(QIODevice &in, qsizetype chunkBytes)
{
    // Read in chunks rather than mapped: OV2 files often live on the device
    // itself, and a mapped file on a USB drive pulled mid-read kills the
    // process instead of failing the read. A read error ends the reading
    // with what arrived; the POIs made from it stay.
    ov2::ByteWindow w(in, chunkBytes);
    return readFrom(w, in.isSequential() ? 0 : qsizetype(in.size() - in.pos()));
}

LoadResult readOv2(QIODevice &in, const QString &) { return readOv2InChunks(in, ov2::kReadChunkBytes); }


namespace {

// Bytes handed to the file at a time when saving.
constexpr qsizetype kChunkBytes = qsizetype(1) << 20;

quint32 fileSize(const PoiList &list, bool noExtEntries)
{
    qint64 total = kSkipperSize;
    for (const PoiRef poi : list)
        total += recordSize(poi, noExtEntries);
    if (total > qint64(std::numeric_limits<quint32>::max()))
        throw QuillmereError(QCoreApplication::translate("Quillmere", "The list is too large for an OV2 file."));
    return quint32(total);
}

// The file of `total` bytes into `out`. Without a sink `out` must hold the
// whole file; with one, `out` is handed over and reused whenever the next
// record does not fit. False when the sink failed.
bool formatOv2Into(const PoiList &list, const PoiBounds &bounds, bool noExtEntries, quint32 total, QByteArray &out,
               const ChunkSink &flush)
{
    char *p = putSkipper(out.data(), bounds, total); // the skipper record covers the whole file
    for (const PoiRef poi : list) {
        // At most this many bytes: zero bytes are left out, not counted here.
        const qsizetype room = kPoiHeaderSize + poi.name.size() + poi.id.size() + 3;
        if (flush && p - out.data() + room > out.size()) {
            if (!flush(QByteArrayView(out.constData(), p - out.constData())))
                return false;
            if (room > out.size())
                out.resize(room);
            p = out.data();
        }
        p = putPoi(p, poi, noExtEntries);
    }
    if (!flush) {
        Q_ASSERT(p == out.data() + out.size());
        return true;
    }
    return flush(QByteArrayView(out.constData(), p - out.constData()));
}

} // namespace

QByteArray formatOv2(const PoiList &list, const PoiBounds &bounds, bool noExtEntries)
{
    const quint32 total = fileSize(list, noExtEntries);
    QByteArray out(qsizetype(total), Qt::Uninitialized);
    formatOv2Into(list, bounds, noExtEntries, total, out, {});
    return out;
}

namespace {

// The tree over the list, records `recordBytes(i)` long; a list too large
// for OV2 fails as a write of `fileName`.
Ov2Tree treeFor(const QString &fileName, const PoiList &list, const std::function<quint32(qsizetype)> &recordBytes)
{
    try {
        return buildOv2Tree(list, recordBytes);
    } catch (const QuillmereError &e) {
        throw QuillmereError(quillmere::msg::cannotWrite(fileName, e.message()));
    }
}

// The size of each record of the list as written.
std::function<quint32(qsizetype)> recordSizes(const PoiList &list, bool noExtEntries)
{
    return [&list, noExtEntries](qsizetype i) { return quint32(recordSize(list.at(i), noExtEntries)); };
}

// A stretch of the indexed file: consecutive areas, each leaf with its POIs.
struct Ov2Piece {
    std::size_t areaBegin = 0;
    std::size_t areaEnd = 0;
    quint32 firstRecord = 0; // in the tree's order
    qsizetype bytes = 0;
};

// The file cut into pieces of about `pieceBytes` at the areas' starts.
std::vector<Ov2Piece> piecesOf(const Ov2Tree &tree, qsizetype pieceBytes)
{
    std::vector<Ov2Piece> pieces;
    Ov2Piece piece;
    quint32 record = 0;
    for (std::size_t a = 0; a < tree.areas.size(); ++a) {
        const Ov2Area &area = tree.areas[a];
        piece.bytes += area.count > 0 ? qsizetype(area.bytes) : kSkipperSize;
        record += area.count;
        if (piece.bytes >= pieceBytes || a + 1 == tree.areas.size()) {
            piece.areaEnd = a + 1;
            pieces.push_back(piece);
            piece = Ov2Piece{a + 1, a + 1, record, 0};
        }
    }
    return pieces;
}

// Writes the POI records of a leaf, the stretch [begin, end) of the tree's
// order, at `p`; returns their end.
using LeafWriter = char *(*)(char *p, const PoiList &list, const Ov2Tree &tree, const Ov2Area &leaf, quint32 begin,
                             quint32 end, bool noExtEntries);

// A leaf of the list's POIs, written as the plain writer writes them.
char *putPoiLeaf(char *p, const PoiList &list, const Ov2Tree &tree, const Ov2Area &leaf, quint32 begin, quint32 end,
                 bool noExtEntries)
{
    // When a leaf's size as written is the sum of its strings' sizes, none
    // of them holds a zero byte, and they are copied without looking.
    quint64 plainBytes = kSkipperSize;
    for (quint32 i = begin; i < end; ++i)
        plainBytes += quint64(plainRecordSize(list.at(qsizetype(tree.order[i])), noExtEntries));
    const bool noZeros = plainBytes == leaf.bytes;
    for (quint32 k = begin; k < end; ++k) {
        const PoiRef poi = list.at(qsizetype(tree.order[k]));
        p = noZeros ? putPoiWithoutZeros(p, poi, noExtEntries) : putPoi(p, poi, noExtEntries);
    }
    return p;
}

// A leaf of records that are OV2 records already (each held as a name),
// copied as they are.
char *putRecordLeaf(char *p, const PoiList &list, const Ov2Tree &tree, const Ov2Area &, quint32 begin, quint32 end,
                    bool)
{
    for (quint32 k = begin; k < end; ++k) {
        const QByteArrayView record = list.at(qsizetype(tree.order[k])).name;
        std::memcpy(p, record.data(), std::size_t(record.size()));
        p += record.size();
    }
    return p;
}

// Makes `out` hold the piece: its areas in file order, each leaf followed
// by its POIs.
void formatPiece(const PoiList &list, const Ov2Tree &tree, const Ov2Piece &piece, bool noExtEntries,
                 LeafWriter putLeaf, QByteArray &out)
{
    out.resize(piece.bytes);
    char *p = out.data();
    // The leaves hold consecutive stretches of `order`, in file order.
    quint32 k = piece.firstRecord;
    for (std::size_t a = piece.areaBegin; a < piece.areaEnd; ++a) {
        const Ov2Area &area = tree.areas[a];
        p = putSkipper(p, area.bounds, area.bytes);
        Q_ASSERT(area.count == 0 || area.first == k);
        p = putLeaf(p, list, tree, area, k, k + area.count, noExtEntries);
        k += area.count;
    }
    Q_ASSERT(p == out.data() + out.size());
}

// The indexed file to `sink`, a piece at a time. False when the sink failed.
bool formatIndexedInto(const PoiList &list, const Ov2Tree &tree, bool noExtEntries, qsizetype pieceBytes,
                       const ChunkSink &sink, LeafWriter putLeaf = putPoiLeaf)
{
    QByteArray out;
    for (const Ov2Piece &piece : piecesOf(tree, pieceBytes)) {
        formatPiece(list, tree, piece, noExtEntries, putLeaf, out);
        if (!sink(out))
            return false;
    }
    return true;
}

} // namespace

QByteArray formatOv2Indexed(const PoiList &list, bool noExtEntries, qsizetype pieceBytes)
{
    const Ov2Tree tree = buildOv2Tree(list, recordSizes(list, noExtEntries));
    QByteArray file;
    file.reserve(tree.areas.empty() ? 0 : qsizetype(tree.areas.front().bytes));
    formatIndexedInto(list, tree, noExtEntries, pieceBytes, [&](QByteArrayView piece) {
        file.append(piece);
        return true;
    });
    return file;
}

bool formatOv2IndexedInto(const QString &fileName, const PoiList &list, bool noExtEntries, const ChunkSink &sink)
{
    const Ov2Tree tree = treeFor(fileName, list, recordSizes(list, noExtEntries));
    return formatIndexedInto(list, tree, noExtEntries, kOv2PieceBytes, sink);
}

bool formatOv2RecordsIndexedInto(const QString &fileName, const PoiList &records, const ChunkSink &sink)
{
    const Ov2Tree tree = treeFor(fileName, records, [&](qsizetype i) { return quint32(records.at(i).name.size()); });
    return formatIndexedInto(records, tree, false, kOv2PieceBytes, sink, putRecordLeaf);
}

void SaveOV2Indexed(const QString &fileName, const PoiList &list, bool noExtEntries)
{
    writeFileAtomically(fileName, [&](const ChunkSink &sink) {
        return formatOv2IndexedInto(fileName, list, noExtEntries, sink);
    });
}

void SaveOV2(const QString &fileName, const PoiList &list, const PoiBounds &bounds, bool noExtEntries)
{
    quint32 total = 0;
    try {
        total = fileSize(list, noExtEntries);
    } catch (const QuillmereError &e) {
        throw QuillmereError(quillmere::msg::cannotWrite(fileName, e.message()));
    }
    writeFileAtomically(fileName, [&](const ChunkSink &sink) {
        QByteArray out(std::min(qsizetype(total), kChunkBytes), Qt::Uninitialized);
        return formatOv2Into(list, bounds, noExtEntries, total, out, sink);
    });
}

} // namespace quillmere
