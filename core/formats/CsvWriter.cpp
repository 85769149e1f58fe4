#include "core/formats/CsvFile.h"

#include "core/io/AtomicWrite.h"
#include "core/formats/FormatInBlocks.h"
#include "core/io/OutputBuffer.h"
#include "core/Utf8PoiText.h"

#include <cstring>
#include <string_view>

namespace quillmere {

namespace {

// Writes a field at `out`, in quotes with doubled quotes when it holds a
// comma, a quote or a line break; `out` has room for twice the text and
// two quotes.
char *putField(char *out, std::string_view text)
{
    // One pass over the text: find_first_of would search the set per byte.
    bool quote = false;
    for (const char c : text)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            quote = true;
            break;
        }
    if (!quote) {
        if (!text.empty()) // an empty view may have no data pointer at all
            std::memcpy(out, text.data(), text.size());
        return out + text.size();
    }
    *out++ = '"';
    for (const char c : text) {
        if (c == '"')
            *out++ = '"';
        *out++ = c;
    }
    *out++ = '"';
    return out;
}

// Records per block: about a chunk of the file.
constexpr qsizetype kBlockRecords = 16384;

// The whole file through `flush`, a block at a time; false when it failed.
bool formatCsv(const PoiList &list, const RowList *rows, const ChunkSink &flush)
{
    OutputBuffer out(qsizetype(kWriteChunkBytes) + 4096);
    out.put("\xEF\xBB\xBFname,latitude,longitude,id\r\n");
    const auto format = [&](qsizetype begin, qsizetype end, OutputBuffer &into) {
        Utf8PoiTexts texts(list, rows);
        for (qsizetype i = begin; i < end; ++i) {
            const auto p = list.at(i);
            const std::string_view name = texts.name(i);
            const std::string_view id = texts.id(i);
            // Room for the worst case: every byte a doubled quote.
            char *const start = into.room(2 * qsizetype(name.size() + id.size()) + 4 + 2 * kMaxDegrees5 + 5);
            char *q = putField(start, name);
            *q++ = ',';
            q = putDegrees5(q, p.lat);
            *q++ = ',';
            q = putDegrees5(q, p.lon);
            *q++ = ',';
            q = putField(q, id);
            *q++ = '\r';
            *q++ = '\n';
            into.advance(q - start);
        }
    };
    if (!formatInBlocks(list.count(), kBlockRecords, out, format, flush))
        return false;
    return out.size() == 0 || flush(out.view());
}

} // namespace

QByteArray formatCsv(const PoiList &list, const RowList *rows)
{
    QByteArray bytes;
    formatCsv(list, rows, [&](QByteArrayView chunk) {
        bytes.append(chunk);
        return true;
    });
    return bytes;
}

void writeCsv(const QString &fileName, const PoiList &list, const WriteOptions &options)
{
    writeFileAtomically(fileName, [&](const ChunkSink &sink) { return formatCsv(list, options.rows, sink); });
}

} // namespace quillmere
