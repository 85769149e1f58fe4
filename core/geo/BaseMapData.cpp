/*
 * Decodes a compact binary map into lines of points, reading the bytes strictly front to back
 * through one cursor. After a fixed start come scale and offset pairs, then sections of lines
 * whose points are stored as integer steps. The cursor remembers a failed read, so the decoder
 * checks at a few places instead of after each value, and must check before it trusts a count.
 */
#include "core/geo/BaseMapData.h"

#include <cstring>

namespace quillmere {

namespace {

class Reader {
public:
    explicit Reader(QByteArrayView bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    bool ok() const { return ok_; }
    bool take(const char *what, qsizetype n)
    {
        if (end_ - p_ < n || std::memcmp(p_, what, std::size_t(n)) != 0)
            return ok_ = false;
        p_ += n;
        return true;
    }
    quint8 byte()
    {
        // A read at the end yields 0 and clears ok_, which nothing sets again.
        if (p_ == end_)
            return ok_ = false, 0;
        return quint8(*p_++);
    }
    quint32 u32()
    {
        quint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v |= quint32(byte()) << (8 * i);
        return v;
    }
    double f64()
    {
        quint64 bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= quint64(byte()) << (8 * i);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    quint64 varint()
    {
        quint64 v = 0;
        // Low seven bits come first: AC 02 gives 44 + (2 << 7) = 300. A tenth byte that still has
        // its top bit set fails.
        for (int shift = 0; shift < 64; shift += 7) {
            const quint8 b = byte();
            v |= quint64(b & 0x7F) << shift;
            if (!(b & 0x80))
                return v;
        }
        ok_ = false;
        return 0;
    }
    qint64 zigzag()
    {
        const quint64 v = varint();
        // The lowest bit carries the sign: 4 gives 2, 3 gives -2.
        return qint64(v >> 1) ^ -qint64(v & 1);
    }
    qsizetype left() const { return end_ - p_; }

private:
    const char *p_;
    const char *end_;
    bool ok_ = true;
};

} // namespace

std::optional<BaseMapData> BaseMapData::decode(QByteArrayView bytes)
{
    Reader in(bytes);
    if (!in.take("QMBM", 4) || in.byte() != 1)
        return std::nullopt;
    const double sx = in.f64(), sy = in.f64(), tx = in.f64(), ty = in.f64();
    BaseMapData data;
    const int sections = in.byte();
    for (int s = 0; s < sections && in.ok(); ++s) {
        const quint8 kind = in.byte();
        const quint32 lines = in.u32();
        // Every line takes a byte at least: a count beyond the data is a lie.
        if (!in.ok() || lines > quint64(in.left()))
            return std::nullopt;
        // Sections store no byte length, so one of another kind must still be parsed to reach the
        // next.
        std::vector<Line> *target = kind == 1 ? &data.land : kind == 2 ? &data.borders : nullptr;
        std::vector<Line> skipped;
        if (!target)
            target = &skipped;
        target->reserve(lines);
        for (quint32 l = 0; l < lines && in.ok(); ++l) {
            const quint64 n = in.varint();
            // A point takes two varints, so at least two bytes; this bounds the reserve below.
            if (!in.ok() || n > quint64(in.left()) / 2)
                return std::nullopt;
            Line line;
            line.reserve(std::size_t(n));
            // Steps restart from zero in each line and add up as integers, so rounding does not
            // accumulate.
            qint64 x = 0, y = 0;
            for (quint64 i = 0; i < n; ++i) {
                x += in.zigzag();
                y += in.zigzag();
                line.emplace_back(tx + double(x) * sx, ty + double(y) * sy);
            }
            target->push_back(std::move(line));
        }
    }
    // Catches a read that failed inside the last line, whose remaining steps came out as 0.
    if (!in.ok())
        return std::nullopt;
    return data;
}

} // namespace quillmere
