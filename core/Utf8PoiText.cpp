/*
 * Turns code-page bytes and whole-number coordinates into UTF-8 text. A 256-entry table, built on
 * first use, does the decoding for appendAnsiAsUtf8, which Utf8PoiTexts::text falls back on when a
 * record's bytes are not plain ASCII. Its results are views either of the list's own bytes or of
 * the buffer passed in, so they depend on both staying unchanged. Trimming stands apart: it
 * narrows a view and copies nothing.
 */
#include "core/Utf8PoiText.h"

#include "core/AnsiCodec.h"
#include "core/PoiText.h"

#include <array>
#include <cstring>

namespace quillmere {

namespace {

// The UTF-8 form of each byte of the code page: at most 3 bytes each.
struct Utf8Of {
    // Bytes past `size` stay zero; appendAnsiAsUtf8 copies them along and then overwrites them or
    // cuts them off.
    char bytes[4];
    unsigned char size;
};

const std::array<Utf8Of, 256> &utf8Table()
{
    // Built by the first call; the language makes other threads that arrive meanwhile wait until
    // it is complete.
    static const std::array<Utf8Of, 256> table = [] {
        std::array<Utf8Of, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QByteArray utf8 = ansi::toUnicode(QByteArrayView(&byte, 1)).toUtf8();
            Q_ASSERT(utf8.size() <= 3);
            std::memcpy(t[std::size_t(b)].bytes, utf8.constData(), std::size_t(utf8.size()));
            t[std::size_t(b)].size = static_cast<unsigned char>(utf8.size());
        }
        return t;
    }();
    return table;
}

// The size of the Unicode blank that `s` begins with (from the front) or
// ends with (from the back); 0 when there is none.
int blankAt(QByteArrayView s, bool front)
{
    // Counts from the chosen end, so from the back byte(0) is the last byte: for E2 80 83 it is 83
    // and byte(2) is E2. That is why the calls below swap their arguments for the back.
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(s[front ? i : s.size() - 1 - i]); };
    if (s.isEmpty())
        return 0;
    // UTF-8 uses bytes this low only for whole characters, so one byte settles it from the back
    // too.
    if (byte(0) <= 0x20)
        return 1;
    const auto isBlank2 = [](unsigned char a, unsigned char b) { return a == 0xC2 && (b == 0x85 || b == 0xA0); };
    const auto isBlank3 = [](unsigned char a, unsigned char b, unsigned char c) {
        if (a == 0xE1)
            return b == 0x9A && c == 0x80;
        if (a == 0xE2)
            return (b == 0x80 && ((c >= 0x80 && c <= 0x8A) || c == 0xA8 || c == 0xA9 || c == 0xAF)) || (b == 0x81 && c == 0x9F);
        return a == 0xE3 && b == 0x80 && c == 0x80;
    };
    if (s.size() >= 2 && (front ? isBlank2(byte(0), byte(1)) : isBlank2(byte(1), byte(0))))
        return 2;
    if (s.size() >= 3 &&
        (front ? isBlank3(byte(0), byte(1), byte(2)) : isBlank3(byte(2), byte(1), byte(0))))
        return 3;
    return 0;
}

} // namespace

QByteArrayView trimmedUtf8Blanks(QByteArrayView utf8)
{
    while (const int n = blankAt(utf8, true))
        utf8 = utf8.sliced(n);
    while (const int n = blankAt(utf8, false))
        utf8.chop(n);
    return utf8;
}

void appendAnsiAsUtf8(std::string &out, const char *data, qsizetype size)
{
    const auto &table = utf8Table();
    const std::size_t start = out.size();
    // Room for the longest outcome: p moves at most 3 per input byte, so even the last fixed-size
    // copy ends inside the string. The final resize cuts the rest: an ASCII letter and a two-byte
    // character reserve 6 bytes and keep 3.
    out.resize(start + std::size_t(size) * 3);
    char *p = out.data() + start;
    for (qsizetype i = 0; i < size; ++i) {
        const Utf8Of &e = table[static_cast<unsigned char>(data[i])];
        std::memcpy(p, e.bytes, 3); // entries are padded: a fixed-size copy
        p += e.size;
    }
    out.resize(std::size_t(p - out.data()));
}

char *putDegrees5(char *out, qint32 units)
{
    // Filled from the end, since the digits come out lowest first. The longest result,
    // "-21474.83648", takes 12 bytes.
    char buf[16];
    char *p = buf + sizeof buf;
    // In 64 bits, so that the most negative value has a magnitude.
    const qint64 value = units;
    quint64 magnitude = quint64(value < 0 ? -value : value);
    for (int i = 0; i < 5; ++i) {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    }
    *--p = '.';
    // Runs at least once, so there is a digit before the point: -12574 has nothing left after five
    // decimals and still gets its "0".
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0)
        *--p = '-';
    const std::size_t n = std::size_t(buf + sizeof buf - p);
    std::memcpy(out, p, n);
    return out + n;
}

void appendDegrees5(std::string &out, qint32 units)
{
    char buf[kMaxDegrees5];
    out.append(buf, std::size_t(putDegrees5(buf, units) - buf));
}

std::string_view Utf8PoiTexts::text(qsizetype tag, bool name, std::string &buffer)
{
    // appendAnsiAsUtf8 adds to what is there, so the previous record's text has to go first.
    buffer.clear();
    if (rows_ && rows_->hasOwnTexts(tag)) {
        const QString own = name ? rows_->textOfRecord(tag, list_) : rows_->detailOfRecord(tag, list_);
        const QByteArray utf8 = poi::trimmed(QStringView(own)).toUtf8();
        buffer.assign(utf8.constData(), std::size_t(utf8.size()));
        return buffer;
    }
    const auto p = list_.at(tag);
    const QByteArrayView bytes = name ? p.name : p.id;
    // Plain ASCII, the usual text, is the same in UTF-8: no copy.
    if (ansi::isAscii(bytes))
        return std::string_view(bytes.data(), std::size_t(bytes.size()));
    appendAnsiAsUtf8(buffer, bytes.data(), bytes.size());
    return buffer;
}

} // namespace quillmere
