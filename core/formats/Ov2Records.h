#pragma once

// The records of an OV2 file one by one, as the reader meets them: for the
// reader itself (Ov2File.cpp) and for what looks at a file without making a
// list of it, as counting a device category's POIs or re-indexing a file
// record by record. The layout is described in Ov2File.cpp.

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace quillmere::ov2 {

enum : unsigned char { kDeleted = 0, kSkipper = 1, kSimple = 2, kExtended = 3 };
constexpr qsizetype kSkipperSize = 21;
constexpr qsizetype kPoiHeaderSize = 13; // type, L, X, Y
// Bytes read from a file at a time.
constexpr qsizetype kReadChunkBytes = qsizetype(1) << 20;

inline quint32 readU32(const unsigned char *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

inline qint32 readI32(const unsigned char *p) { return static_cast<qint32>(readU32(p)); }

// The file's bytes seen through a window that slides forward: records are
// read from it as from memory, and it is refilled from the device as the
// reading moves on, so a file of any size costs a chunk or two of memory
// (a string longer than that, as much as the string). Offsets are counted
// from the current position, which only advance() and skipTo() move, so
// views taken after the finds of one record stay valid until the next move.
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
    // The current position in the file.
    qint64 offset() const { return offset_; }
    // True when reading the device failed (rather than reached its end):
    // the window then ends where the failure was.
    bool readFailed() const { return failed_; }

    // Moves the current position on by `n`; past the end of the window the
    // bytes are skipped in the file, past the end of the file it stops there.
    void advance(qsizetype n)
    {
        const qsizetype here = size_ - begin_;
        if (n <= here) {
            begin_ += n;
            offset_ += n;
            return;
        }
        begin_ = size_;
        offset_ += here;
        qsizetype rest = n - here;
        while (rest > 0 && in_ && !eof_) {
            const qint64 skipped = in_->skip(rest);
            if (skipped <= 0) {
                eof_ = true;
                failed_ = skipped < 0;
            } else {
                rest -= qsizetype(skipped);
                offset_ += skipped;
            }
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
                    const qsizetype to = static_cast<const char *>(hit) - data_;
                    offset_ += to - begin_;
                    begin_ = to;
                    return;
                }
            }
            from = std::max<qsizetype>(from - (size_ - begin_), 0);
            offset_ += size_ - begin_;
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
            failed_ = got < 0;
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
    qint64 offset_ = 0;
    bool eof_ = false;
    bool failed_ = false;
};

// A POI record as the walk meets it. The views are valid until the walk
// moves on.
struct PoiRecord {
    QByteArrayView bytes; // the whole record, its type byte to its last terminator
    QByteArrayView name;
    QByteArrayView id;    // empty for a simple record
    qint32 lon = 0;
    qint32 lat = 0;
    qint64 offset = 0;    // of its type byte in the file
    bool cutOff = false;  // the file ends before its last terminator
};

// What the walk finds wrong.
enum class Damage {
    Skipped,      // bytes that start no record, passed over up to the next simple POI record
    PoiCutOff,    // a POI record that the end of the file cuts short
    RecordCutOff, // a deleted or skipper record that the end of the file cuts short
};

// What a walk tells its visitor; a visitor hides the members it wants.
struct RecordVisitor {
    void poi(const PoiRecord &) {}
    void skipper(qint64 /*offset*/, quint32 /*length*/) {}
    void deleted() {}
    void damage(Damage, qint64 /*offset*/, qint64 /*bytes*/) {}
};

// Walks the records from the window's position to the end of the file and
// tells `visitor` of each. Returns the reader's damaged flag: set by bytes
// that start no record (a deleted record too short to skip by is such
// bytes) and by a POI record cut off before its name; a record cut off
// later is read with what there is and told as damage only.
template <class Visitor>
bool walkRecords(ByteWindow &w, Visitor &visitor)
{
    bool damaged = false;
    // After damage, reading resumes at the next byte 2 (or the end). Only 2
    // is sought, as a 3 is too common inside names.
    const auto skipDamage = [&] {
        const qint64 from = w.offset();
        w.skipTo(kSimple, 1);
        visitor.damage(Damage::Skipped, from, w.offset() - from);
        damaged = true;
    };

    while (w.available(1) > 0) {
        const unsigned char type = w.at()[0];
        switch (type) {
        case kDeleted: {
            const qsizetype header = w.available(5);
            if (header < 5) {
                // Its length is cut off: nothing more to read.
                visitor.damage(Damage::RecordCutOff, w.offset(), header);
                return damaged;
            }
            const quint32 length = readU32(w.at() + 1);
            if (length < 5) {
                // A length that does not even cover the header cannot be
                // skipped by; the record is treated like an unknown type,
                // which also guarantees that reading moves forward.
                skipDamage();
            } else {
                visitor.deleted();
                const qint64 from = w.offset();
                w.advance(qsizetype(length)); // past the end ends the loop
                if (w.offset() - from < qint64(length))
                    visitor.damage(Damage::RecordCutOff, from, w.offset() - from);
            }
            break;
        }
        case kSkipper: {
            const qsizetype have = w.available(kSkipperSize);
            if (have < kSkipperSize)
                visitor.damage(Damage::RecordCutOff, w.offset(), have);
            else
                visitor.skipper(w.offset(), readU32(w.at() + 1));
            w.advance(kSkipperSize);
            break;
        }
        case kSimple:
        case kExtended: {
            const qsizetype header = w.available(kPoiHeaderSize);
            if (header < kPoiHeaderSize) {
                // Cut off before the name: no POI to show, and the bytes that
                // are lost deserve the warning.
                visitor.damage(Damage::PoiCutOff, w.offset(), header);
                return true;
            }
            PoiRecord record;
            record.offset = w.offset();
            record.lon = readI32(w.at() + 5);
            record.lat = readI32(w.at() + 9);
            // Zero-terminated strings; the end of the file also ends one, and
            // a POI cut off there is still read with what there is.
            qsizetype pos = kPoiHeaderSize;
            const auto readString = [&](qsizetype &start, qsizetype &length) {
                start = pos;
                const qsizetype zero = w.find(0, pos);
                const qsizetype end = zero >= 0 ? zero : w.available(0);
                length = std::max<qsizetype>(end - start, 0);
                pos = zero >= 0 ? zero + 1 : end;
                record.cutOff = record.cutOff || zero < 0;
            };
            qsizetype nameStart, nameLength, idStart = pos, idLength = 0, thirdStart, thirdLength;
            readString(nameStart, nameLength);
            if (type == kExtended) {
                readString(idStart, idLength);
                readString(thirdStart, thirdLength); // the third string carries nothing a list keeps
            }
            // The views last until the window moves: take them after the finds.
            record.bytes = w.view(0, pos);
            record.name = w.view(nameStart, nameLength);
            record.id = w.view(idStart, idLength);
            visitor.poi(record);
            if (record.cutOff)
                visitor.damage(Damage::PoiCutOff, record.offset, pos);
            w.advance(pos);
            break;
        }
        default:
            skipDamage();
            break;
        }
    }
    return damaged;
}

} // namespace quillmere::ov2
