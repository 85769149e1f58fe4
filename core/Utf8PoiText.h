#pragma once

#include "core/PoiList.h"
#include "core/RowList.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <string>
#include <string_view>

// What the UTF-8 writers (CSV, KML, GeoJSON) write for a record: its name
// and ID in UTF-8, and its coordinates in degrees with exactly 5 decimals.
namespace quillmere {

// The UTF-8 name and ID of each record of a list. A record holds bytes of
// the ANSI code page; a row whose text has characters the code page lacks
// keeps that text beside its record, and a UTF-8 file can hold it, so with
// `rows` those texts are written (trimmed, as records are). Without rows,
// or for the usual row, the record's bytes are decoded.
class Utf8PoiTexts {
public:
    Utf8PoiTexts(const PoiList &list, const RowList *rows) : list_(list), rows_(rows) {}

    // Views valid until the next call for the same field or a change of
    // the list.
    std::string_view name(qsizetype tag) { return text(tag, true, name_); }
    std::string_view id(qsizetype tag) { return text(tag, false, id_); }

private:
    std::string_view text(qsizetype tag, bool name, std::string &buffer);

    const PoiList &list_;
    const RowList *rows_;
    std::string name_;
    std::string id_;
};

// UTF-8 text without the blanks around it: characters up to U+0020, as
// every reader trims, and the Unicode blanks (no-break space U+00A0, U+0085,
// U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000) that
// files written by other programs leave at the ends of names. The text
// readers of UTF-8 formats (CSV, GeoJSON, KML) pass names and IDs through it.
QByteArrayView trimmedUtf8Blanks(QByteArrayView utf8);

// Appends the decoded ANSI bytes as UTF-8.
void appendAnsiAsUtf8(std::string &out, const char *data, qsizetype size);

// Appends units of 0.00001 degree as degrees with exactly 5 decimals:
// 1337770 -> "13.37770", -12574 -> "-0.12574". Exact: no floating point.
void appendDegrees5(std::string &out, qint32 units);
// The same written at `out`, which has room for kMaxDegrees5 bytes; returns
// the end of what was written.
constexpr int kMaxDegrees5 = 16;
char *putDegrees5(char *out, qint32 units);

// Bytes a writer collects before it hands them to the file.
constexpr std::size_t kWriteChunkBytes = std::size_t(1) << 20;

} // namespace quillmere
