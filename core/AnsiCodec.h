#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstring>

// The ANSI code page in which records keep names and IDs. Only
// Windows-1252 (Western European Windows) is built in; it is the default and
// the code page of files written by TomTom's own tools. Conversion to ANSI
// follows Windows: a character outside the code page becomes its best-fit
// letter where Windows has one (Ł -> L), else '?'.
namespace quillmere::ansi {

QByteArray fromUnicode(QStringView text);
QString toUnicode(QByteArrayView bytes);

// True when toUnicode(fromUnicode(text)) == text, i.e. every character of
// `text` exists in the code page. Rows whose text fails this keep their own
// text beside the record (see RowList).
bool roundTrips(QStringView text);

// UTF-8 straight to the code page, for readers of UTF-8 files: true and the
// bytes in `out` when every character exists in the code page; false (with
// `out` unspecified) when one lacks it or the UTF-8 is malformed, in which
// case the caller takes the general way through QString.
bool fromUtf8Exact(QByteArrayView utf8, QByteArray &out);

// Whether every byte is below 0x80: such text is the same in UTF-8 and in
// the code page. Eight bytes at a time.
inline bool isAscii(QByteArrayView bytes)
{
    const char *p = bytes.data();
    qsizetype n = bytes.size();
    std::uint64_t any = 0;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        any |= word;
    }
    for (; n > 0; ++p, --n)
        any |= static_cast<unsigned char>(*p);
    return (any & 0x8080808080808080ULL) == 0;
}

} // namespace quillmere::ansi
namespace quillmere::cp1252 {
struct BestFit {
    char16_t codePoint;
    unsigned char byte;
};
extern const char16_t kDecode[256];
extern const BestFit kBestFit[];
extern const int kBestFitCount;
} // namespace quillmere::cp1252
