/*
 * Turns a list of points into one GeoJSON FeatureCollection, one Feature per record. A single
 * formatter builds the text and hands it to a sink; the two public functions differ only in that
 * sink, one gathering the chunks in memory, the other passing them to an atomic file write.
 * Records are formatted by index range, so a block needs nothing from the block before it.
 */
#include "core/formats/GeoJsonFile.h"

#include "core/io/AtomicWrite.h"
#include "core/formats/FormatInBlocks.h"
#include "core/Utf8PoiText.h"

#include <string>

namespace quillmere {

namespace {

// A JSON string: quotes, backslashes and control characters escaped.
void appendJsonString(std::string &out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char ch : text) {
        // Unsigned, because where char is signed the bytes of a multi-byte UTF-8 character would
        // be negative and pass the `< 0x20` test below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out.append("\\\""); continue;
        case '\\': out.append("\\\\"); continue;
        case '\n': out.append("\\n"); continue;
        case '\r': out.append("\\r"); continue;
        case '\t': out.append("\\t"); continue;
        default: break;
        }
        if (c < 0x20) {
            out.append("\\u00");
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        } else {
            out.push_back(ch);
        }
    }
    out.push_back('"');
}

// Records per block: about a chunk of the file.
constexpr qsizetype kBlockRecords = 8192;

bool formatGeoJson(const PoiList &list, const RowList *rows, const ChunkSink &flush)
{
    std::string out;
    out.reserve(kWriteChunkBytes + 4096);
    out.append("{\"type\":\"FeatureCollection\",\"features\":[");
    const auto format = [&](qsizetype begin, qsizetype end, std::string &into) {
        Utf8PoiTexts texts(list, rows);
        for (qsizetype i = begin; i < end; ++i) {
            const auto p = list.at(i);
            // The separator precedes the record and depends on the list index, not the block, so
            // the first record of a later block still gets its comma.
            into.append(i == 0 ? "\n" : ",\n");
            into.append("{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[");
            // GeoJSON puts longitude before latitude.
            appendDegrees5(into, p.lon);
            into.push_back(',');
            appendDegrees5(into, p.lat);
            into.append("]},\"properties\":{\"name\":");
            appendJsonString(into, texts.name(i));
            const std::string_view id = texts.id(i);
            // An empty ID leaves the property out, while an empty name is still written as "".
            if (!id.empty()) {
                into.append(",\"id\":");
                appendJsonString(into, id);
            }
            into.append("}}");
        }
    };
    if (!formatInBlocks(list.count(), kBlockRecords, out, format, flush))
        return false;
    out.append("\n]}\n");
    return flush(QByteArrayView(out.data(), qsizetype(out.size())));
}

} // namespace

QByteArray formatGeoJson(const PoiList &list, const RowList *rows)
{
    QByteArray bytes;
    formatGeoJson(list, rows, [&](QByteArrayView chunk) {
        bytes.append(chunk);
        return true;
    });
    return bytes;
}

void writeGeoJson(const QString &fileName, const PoiList &list, const WriteOptions &options)
{
    // The formatter's result is returned, so a failed last flush reaches the atomic writer.
    writeFileAtomically(fileName, [&](const ChunkSink &sink) { return formatGeoJson(list, options.rows, sink); });
}

} // namespace quillmere
