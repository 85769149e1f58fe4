#include "core/formats/Ov2File.h"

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

enum : unsigned char { kDeleted = 0, kSkipper = 1, kSimple = 2, kExtended = 3 };
constexpr qsizetype kSkipperSize = 21;
constexpr qsizetype kPoiHeaderSize = 13; // type, L, X, Y
constexpr qsizetype kReadChunkBytes = qsizetype(1) << 20;

quint32 readU32(const unsigned char *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

qint32 readI32(const unsigned char *p) { return static_cast<qint32>(readU32(p)); }

// The file's bytes seen through a window that slides forward: records are
// read from it as from memory, and it is refilled from the device as the
// reading moves on, so a file of any size costs a chunk or two of memory
// (a string longer than that, as much as the string). Offsets are counted
// from the current position, which only advance() moves, so views taken
// after the finds of one record stay valid until the next advance().
class ByteWindow {
public:
    explicit ByteWindow(QByteArrayView whole) : data_(whole.data()), size_(whole.size()), eof_(true) {}
    ByteWindow(QIODevice &in, qsizetype chunk) : in_(&in), chunk_(std::max<qsizetype>(chunk, 1)) {}

    // The bytes from the current position on that are at hand, after making
    // sure of at least `n` of them where the file has that many.
    qsizetype available(qsizetype n)
    {
        while (size_ - begin_ < n && fill()) {
        }
        return size_ - begin_;
    }
    const unsigned char *at() const { return reinterpret_cast<const unsigned char *>(data_ + begin_); }
    QByteArrayView view(qsizetype from, qsizetype length) const { return {data_ + begin_ + from, length}; }

    // Moves the current position on by `n`; past the end of the window the
    // bytes are skipped in the file, past the end of the file it stops there.
    void advance(qsizetype n)
    {
        const qsizetype here = size_ - begin_;
        if (n <= here) {
            begin_ += n;
            return;
        }
        begin_ = size_;
        qsizetype rest = n - here;
        while (rest > 0 && in_ && !eof_) {
            const qint64 skipped = in_->skip(rest);
            if (skipped <= 0)
                eof_ = true;
            else
                rest -= qsizetype(skipped);
        }
    }

    // The offset of the next byte `b` at or after offset `from`, or -1 when
    // the file ends first; all bytes up to there stay in the window.
    qsizetype find(unsigned char b, qsizetype from)
    {
        for (qsizetype searched = from;;) {
            if (searched < size_ - begin_) {
                const void *hit = std::memchr(data_ + begin_ + searched, b, std::size_t(size_ - begin_ - searched));
                if (hit)
                    return static_cast<const char *>(hit) - (data_ + begin_);
                searched = size_ - begin_;
            }
            if (!fill())
                return -1;
        }
    }

    // Moves on to the next byte `b` at or after offset `from`, or to the end;
    // what it passes over is dropped, however much it is.
    void skipTo(unsigned char b, qsizetype from)
    {
        for (;;) {
            if (from < size_ - begin_) {
                const void *hit = std::memchr(data_ + begin_ + from, b, std::size_t(size_ - begin_ - from));
                if (hit) {
                    begin_ = static_cast<const char *>(hit) - data_;
                    return;
                }
            }
            from = std::max<qsizetype>(from - (size_ - begin_), 0);
            begin_ = size_;
            if (!fill())
                return;
        }
    }

private:
    // Reads another chunk behind what is at hand; false at the end of the file.
    bool fill()
    {
        if (eof_ || !in_)
            return false;
        const qsizetype kept = size_ - begin_;
        if (begin_ > 0) {
            std::memmove(buffer_.data(), buffer_.constData() + begin_, std::size_t(kept));
            begin_ = 0;
            size_ = kept;
        }
        if (buffer_.size() < kept + chunk_)
            buffer_.resize(kept + chunk_);
        // A read error ends the reading with what arrived, as the end would.
        const qint64 got = in_->read(buffer_.data() + size_, chunk_);
        if (got <= 0) {
            eof_ = true;
            data_ = buffer_.constData();
            return false;
        }
        size_ += qsizetype(got);
        data_ = buffer_.constData();
        return true;
    }

    QIODevice *in_ = nullptr;
    qsizetype chunk_ = 0;
    QByteArray buffer_;
    const char *data_ = nullptr;
    qsizetype begin_ = 0;
    qsizetype size_ = 0;
    bool eof_ = false;
};

// Walks the records and calls `onPoi(name, id, lon, lat)` for every POI
// record; returns the damaged flag and counts the deleted records.
template <class OnPoi>
bool walkOV2(ByteWindow &w, qsizetype &deletedRecords, OnPoi &&onPoi)
{
    bool damaged = false;
    // After damage, reading resumes at the next byte 2 (or the end). Only 2
    // is sought, as a 3 is too common inside names.
    const auto resumeAtSimpleRecord = [&] { w.skipTo(kSimple, 1); };

    while (w.available(1) > 0) {
        const unsigned char type = w.at()[0];
        switch (type) {
        case kDeleted: {
            if (w.available(5) < 5)
                return damaged; // its length is cut off: nothing more to read
            const quint32 length = readU32(w.at() + 1);
            if (length < 5) {
                // A length that does not even cover the header cannot be
                // skipped by; the record is treated like an unknown type,
                // which also guarantees that reading moves forward.
                damaged = true;
                resumeAtSimpleRecord();
            } else {
                ++deletedRecords;
                w.advance(qsizetype(length)); // past the end ends the loop
            }
            break;
        }
        case kSkipper:
            w.advance(kSkipperSize);
            break;
        case kSimple:
        case kExtended: {
            if (w.available(kPoiHeaderSize) < kPoiHeaderSize) {
                // Cut off before the name: no POI to show, and the bytes that
                // are lost deserve the warning.
                damaged = true;
                return damaged;
            }
            const qint32 lon = readI32(w.at() + 5);
            const qint32 lat = readI32(w.at() + 9);
            // Zero-terminated strings; the end of the file also ends one, and
            // a POI cut off there is still read with what there is.
            qsizetype pos = kPoiHeaderSize;
            const auto readString = [&](qsizetype &start, qsizetype &length) {
                start = pos;
                const qsizetype zero = w.find(0, pos);
                const qsizetype end = zero >= 0 ? zero : w.available(0);
                length = std::max<qsizetype>(end - start, 0);
                pos = zero >= 0 ? zero + 1 : end;
            };
            qsizetype nameStart, nameLength, idStart = pos, idLength = 0, thirdStart, thirdLength;
            readString(nameStart, nameLength);
            if (type == kExtended) {
                readString(idStart, idLength);
                readString(thirdStart, thirdLength); // the third string carries nothing we use
            }
            onPoi(w.view(nameStart, nameLength), w.view(idStart, idLength), lon, lat);
            w.advance(pos);
            break;
        }
        default:
            damaged = true;
            resumeAtSimpleRecord();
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

LoadResult readFrom(ByteWindow &w, qsizetype sizeHint)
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
    result.damaged = walkOV2(w, result.skippedEntries, [&](QByteArrayView name, QByteArrayView id, qint32 lon,
                                                            qint32 lat) {
        appendAnsiPoi(result.rows, result.records, name, id, lon, lat);
    });
    return result;
}

} // namespace

LoadResult readOv2(QByteArrayView data)
{
    ByteWindow w(data);
    return readFrom(w, data.size());
}

LoadResult readOv2InChunks(QIODevice &in, qsizetype chunkBytes)
{
    // Read in chunks rather than mapped: OV2 files often live on the device
    // itself, and a mapped file on a USB drive pulled mid-read kills the
    // process instead of failing the read. A read error ends the reading
    // with what arrived; the POIs made from it stay.
    ByteWindow w(in, chunkBytes);
    return readFrom(w, in.isSequential() ? 0 : qsizetype(in.size() - in.pos()));
}

LoadResult readOv2(QIODevice &in, const QString &) { return readOv2InChunks(in, kReadChunkBytes); }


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

Ov2Tree indexFor(const PoiList &list, bool noExtEntries)
{
    return buildOv2Tree(list, [&](qsizetype i) { return quint32(recordSize(list.at(i), noExtEntries)); });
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

// Makes `out` hold the piece: its areas in file order, each leaf followed
// by its POIs.
void formatPiece(const PoiList &list, const Ov2Tree &tree, const Ov2Piece &piece, bool noExtEntries, QByteArray &out)
{
    out.resize(piece.bytes);
    char *p = out.data();
    // The leaves hold consecutive stretches of `order`, in file order.
    quint32 k = piece.firstRecord;
    for (std::size_t a = piece.areaBegin; a < piece.areaEnd; ++a) {
        const Ov2Area &area = tree.areas[a];
        p = putSkipper(p, area.bounds, area.bytes);
        Q_ASSERT(area.count == 0 || area.first == k);
        // When a leaf's size as written is the sum of its strings' sizes,
        // none of them holds a zero byte, and they are copied without
        // looking.
        const quint32 leafEnd = k + area.count;
        quint64 plainBytes = kSkipperSize;
        for (quint32 i = k; i < leafEnd; ++i)
            plainBytes += quint64(plainRecordSize(list.at(qsizetype(tree.order[i])), noExtEntries));
        const bool noZeros = plainBytes == area.bytes;
        for (; k < leafEnd; ++k) {
            const PoiRef poi = list.at(qsizetype(tree.order[k]));
            p = noZeros ? putPoiWithoutZeros(p, poi, noExtEntries) : putPoi(p, poi, noExtEntries);
        }
    }
    Q_ASSERT(p == out.data() + out.size());
}

// The indexed file to `sink`, a piece at a time. False when the sink failed.
bool formatIndexedInto(const PoiList &list, const Ov2Tree &tree, bool noExtEntries, qsizetype pieceBytes,
                       const ChunkSink &sink)
{
    QByteArray out;
    for (const Ov2Piece &piece : piecesOf(tree, pieceBytes)) {
        formatPiece(list, tree, piece, noExtEntries, out);
        if (!sink(out))
            return false;
    }
    return true;
}

} // namespace

QByteArray formatOv2Indexed(const PoiList &list, bool noExtEntries, qsizetype pieceBytes)
{
    const Ov2Tree tree = indexFor(list, noExtEntries);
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
    Ov2Tree tree;
    try {
        tree = indexFor(list, noExtEntries);
    } catch (const QuillmereError &e) {
        throw QuillmereError(quillmere::msg::cannotWrite(fileName, e.message()));
    }
    return formatIndexedInto(list, tree, noExtEntries, kOv2PieceBytes, sink);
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
