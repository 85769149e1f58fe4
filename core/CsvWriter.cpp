/*
 * Formats a POI list as UTF-8 CSV, either into memory or into a file written atomically. Both ways
 * share one template that gathers rows in a string and hands it to a callback whenever it reaches
 * the chunk size. A callback that returns false ends the formatting, and that result travels back
 * to the file writer.
 */
#include "CsvFile.h"

#include "AtomicWrite.h"
#include "Utf8PoiText.h"

#include <string>

namespace quillmere {

namespace {

// Quotes a field only when it needs it, doubling inner quotes: Bar "Max" becomes "Bar ""Max""".
void appendField(std::string &out, std::string_view text)
{
    // One pass over the text: find_first_of would search the set per byte.
    bool quote = false;
    for (const char c : text)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            quote = true;
            break;
        }
    if (!quote) {
        out.append(text);
        return;
    }
    out.push_back('"');
    for (const char c : text) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

// The whole file through `flush`, a chunk at a time; false when it failed.
template <class Flush>
bool formatCsv(const PoiList &list, const RowList *rows, std::string &out, Flush &&flush)
{
    // A hex escape takes in all hex digits that follow, so a header starting with a letter from a
    // to f would need a split literal here.
    out.append("\xEF\xBB\xBFname,latitude,longitude,id\r\n");
    Utf8PoiTexts texts(list, rows);
    for (qsizetype i = 0; i < list.count(); ++i) {
        const auto p = list.at(i);
        appendField(out, texts.name(i));
        out.push_back(',');
        appendDegrees5(out, p.lat);
        out.push_back(',');
        appendDegrees5(out, p.lon);
        out.push_back(',');
        appendField(out, texts.id(i));
        out.append("\r\n");
        // Tested after a complete row, so a chunk ends at a row's end and may exceed the limit by
        // part of that row.
        if (out.size() >= kWriteChunkBytes) {
            if (!flush(out))
                return false;
            out.clear();
        }
    }
    // Hands over the remainder, which is the header alone for an empty list.
    return flush(out);
}

} // namespace

QByteArray formatCsv(const PoiList &list, const RowList *rows)
{
    QByteArray bytes;
    std::string out;
    formatCsv(list, rows, out, [&](const std::string &chunk) {
        bytes.append(chunk.data(), qsizetype(chunk.size()));
        return true;
    });
    return bytes;
}

void writeCsv(const QString &fileName, const PoiList &list, const WriteOptions &options)
{
    writeFileAtomically(fileName, [&](const ChunkSink &sink) {
        std::string out;
        // The extra 4096 bytes leave room for the row that crosses the limit; a longer one makes
        // the string grow.
        out.reserve(kWriteChunkBytes + 4096);
        return formatCsv(list, options.rows, out, [&](const std::string &chunk) {
            return sink(QByteArrayView(chunk.data(), qsizetype(chunk.size())));
        });
    });
}

} // namespace quillmere
