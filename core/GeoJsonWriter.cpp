/*
 * Turns a POI list into a GeoJSON FeatureCollection of points, one feature per line, either in
 * memory or into a file. Both entry points share one template, which appends to a string buffer
 * and hands it to a flush callback once it reaches the chunk size, so the buffer stays near that
 * size however long the list is. A callback that returns false ends the formatting early.
 */
#include "GeoJsonFile.h"

#include "AtomicWrite.h"
#include "Utf8PoiText.h"

#include <string>

namespace quillmere {

namespace {

// A JSON string: quotes, backslashes and control characters escaped.
void appendJsonString(std::string &out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char ch : text) {
        // Plain char may be signed: a UTF-8 byte such as 0xC3 would then be negative and count as
        // a control character below.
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

template <class Flush>
bool formatGeoJson(const PoiList &list, const RowList *rows, std::string &out, Flush &&flush)
{
    out.append("{\"type\":\"FeatureCollection\",\"features\":[");
    Utf8PoiTexts texts(list, rows);
    for (qsizetype i = 0; i < list.count(); ++i) {
        const auto p = list.at(i);
        // The separator precedes the feature, so no comma trails and an empty list still gives a
        // valid array.
        out.append(i == 0 ? "\n" : ",\n");
        out.append("{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[");
        // GeoJSON wants longitude before latitude.
        appendDegrees5(out, p.lon);
        out.push_back(',');
        appendDegrees5(out, p.lat);
        out.append("]},\"properties\":{\"name\":");
        appendJsonString(out, texts.name(i));
        const std::string_view id = texts.id(i);
        if (!id.empty()) {
            out.append(",\"id\":");
            appendJsonString(out, id);
        }
        out.append("}}");
        // Checked only between features, so a chunk can overshoot by up to one feature.
        if (out.size() >= kWriteChunkBytes) {
            if (!flush(out))
                return false;
            out.clear();
        }
    }
    out.append("\n]}\n");
    return flush(out);
}

} // namespace

QByteArray formatGeoJson(const PoiList &list, const RowList *rows)
{
    QByteArray bytes;
    std::string out;
    formatGeoJson(list, rows, out, [&](const std::string &chunk) {
        bytes.append(chunk.data(), qsizetype(chunk.size()));
        return true;
    });
    return bytes;
}

void writeGeoJson(const QString &fileName, const PoiList &list, const WriteOptions &options)
{
    writeFileAtomically(fileName, [&](const ChunkSink &sink) {
        std::string out;
        // Headroom for that overshoot; a longer feature just makes the string grow.
        out.reserve(kWriteChunkBytes + 4096);
        return formatGeoJson(list, options.rows, out, [&](const std::string &chunk) {
            return sink(QByteArrayView(chunk.data(), qsizetype(chunk.size())));
        });
    });
}

} // namespace quillmere
