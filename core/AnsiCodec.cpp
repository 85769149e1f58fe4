#include "core/AnsiCodec.h"

#include <algorithm>
#include <array>

using namespace quillmere;

namespace {

using namespace quillmere::cp1252;

// Unicode -> byte for the 256 characters of the code page, sorted.
struct Encoded {
    char16_t codePoint;
    unsigned char byte;
};

const std::array<Encoded, 256> &encodeTable()
{
    static const std::array<Encoded, 256> table = [] {
        std::array<Encoded, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[std::size_t(b)] = {kDecode[b], static_cast<unsigned char>(b)};
        std::sort(t.begin(), t.end(), [](const Encoded &a, const Encoded &b) { return a.codePoint < b.codePoint; });
        return t;
    }();
    return table;
}

// The byte for one BMP character, or -1 when the code page lacks it.
int encodeDirect(char16_t c)
{
    // Bytes 0x00-0x7F and 0xA0-0xFF map to the same code points.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    const auto &t = encodeTable();
    auto it = std::lower_bound(t.begin(), t.end(), c, [](const Encoded &e, char16_t v) { return e.codePoint < v; });
    if (it != t.end() && it->codePoint == c)
        return it->byte;
    return -1;
}

unsigned char encodeBestFit(char16_t c)
{
    const int direct = encodeDirect(c);
    if (direct >= 0)
        return static_cast<unsigned char>(direct);
    const BestFit *end = kBestFit + kBestFitCount;
    const BestFit *it = std::lower_bound(kBestFit, end, c, [](const BestFit &e, char16_t v) { return e.codePoint < v; });
    if (it != end && it->codePoint == c)
        return it->byte;
    return '?';
}

} // namespace

namespace quillmere::ansi {

QByteArray fromUnicode(QStringView text)
{
    QByteArray out;
    out.resize(text.size());
    char *dst = out.data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            // A character beyond the BMP has no best fit: one '?' for the pair.
            dst[n++] = '?';
            ++i;
            continue;
        }
        dst[n++] = static_cast<char>(encodeBestFit(c));
    }
    out.truncate(n);
    return out;
}

QString toUnicode(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = QChar(kDecode[static_cast<unsigned char>(bytes[i])]);
    return out;
}

bool fromUtf8Exact(QByteArrayView utf8, QByteArray &out)
{
    out.resize(utf8.size()); // never longer than the UTF-8
    char *dst = out.data();
    qsizetype n = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *end = p + utf8.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            dst[n++] = char(b);
            ++p;
            continue;
        }
        // Only two- and three-byte sequences can be in the code page (all of
        // it lies in the BMP); anything else takes the general way.
        char32_t c;
        if ((b & 0xE0) == 0xC0 && end - p >= 2 && (p[1] & 0xC0) == 0x80 && b >= 0xC2) {
            c = char32_t(b & 0x1F) << 6 | (p[1] & 0x3F);
            p += 2;
        } else if ((b & 0xF0) == 0xE0 && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
            c = char32_t(b & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
            if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
                return false;
            p += 3;
        } else {
            return false;
        }
        const int byte = encodeDirect(char16_t(c));
        if (byte < 0)
            return false;
        dst[n++] = char(byte);
    }
    out.truncate(n);
    return true;
}

bool roundTrips(QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            continue;
        if (encodeDirect(u) < 0)
            return false;
    }
    return true;
}

} // namespace quillmere::ansi