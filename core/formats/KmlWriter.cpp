#include "core/formats/KmlFile.h"

#include "core/io/AtomicWrite.h"
#include "core/formats/FormatInBlocks.h"
#include "core/Utf8PoiText.h"

#include <QFileInfo>

#include <algorithm>
#include <string>

namespace quillmere {

namespace {

// Escapes UTF-8 text for element content and attribute values. Characters
// XML 1.0 forbids (controls other than tab, LF and CR, U+FFFE, U+FFFF) are
// dropped, as the GPX writer does: no parser would read them back.
void appendEscaped(std::string &out, std::string_view text)
{
    // Most texts need nothing of this: one check, one copy.
    const bool plain = std::none_of(text.begin(), text.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'' || c == 0xEF;
    });
    if (plain) {
        out.append(text);
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '&': out.append("&amp;"); continue;
        case '<': out.append("&lt;"); continue;
        case '>': out.append("&gt;"); continue;
        case '"': out.append("&quot;"); continue;
        case '\'': out.append("&apos;"); continue;
        case '\r': out.append("&#13;"); continue; // a raw CR would read back as LF
        case '\t':
        case '\n': out.push_back(char(c)); continue;
        default: break;
        }
        if (c < 0x20)
            continue;
        if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(text[i + 2]) == 0xBE || static_cast<unsigned char>(text[i + 2]) == 0xBF)) {
            i += 2;
            continue;
        }
        out.push_back(char(c));
    }
}

// Records per block: about a chunk of the file.
constexpr qsizetype kBlockRecords = 8192;

bool formatKml(const QString &fileName, const PoiList &list, const RowList *rows, const ChunkSink &flush)
{
    // One line per placemark: a million of them read and write in half the
    // time an indented tree would take, and a text editor still shows one
    // POI per line.
    std::string out;
    out.reserve(kWriteChunkBytes + 4096);
    out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
               "<Document>\n"
               "<name>");
    const QByteArray shortName = QFileInfo(fileName).fileName().toUtf8();
    appendEscaped(out, std::string_view(shortName.constData(), std::size_t(shortName.size())));
    out.append("</name>\n");
    const auto format = [&](qsizetype begin, qsizetype end, std::string &into) {
        Utf8PoiTexts texts(list, rows);
        for (qsizetype i = begin; i < end; ++i) {
            const auto p = list.at(i);
            into.append("<Placemark><name>");
            appendEscaped(into, texts.name(i));
            into.append("</name>");
            const std::string_view id = texts.id(i);
            if (!id.empty()) {
                into.append("<ExtendedData><Data name=\"id\"><value>");
                appendEscaped(into, id);
                into.append("</value></Data></ExtendedData>");
            }
            into.append("<Point><coordinates>");
            appendDegrees5(into, p.lon);
            into.push_back(',');
            appendDegrees5(into, p.lat);
            into.append("</coordinates></Point></Placemark>\n");
        }
    };
    if (!formatInBlocks(list.count(), kBlockRecords, out, format, flush))
        return false;
    out.append("</Document>\n</kml>\n");
    return flush(QByteArrayView(out.data(), qsizetype(out.size())));
}

} // namespace

QByteArray formatKml(const QString &fileName, const PoiList &list, const RowList *rows)
{
    QByteArray bytes;
    formatKml(fileName, list, rows, [&](QByteArrayView chunk) {
        bytes.append(chunk);
        return true;
    });
    return bytes;
}

void writeKml(const QString &fileName, const PoiList &list, const WriteOptions &options)
{
    writeFileAtomically(fileName,
                        [&](const ChunkSink &sink) { return formatKml(fileName, list, options.rows, sink); });
}

} // namespace quillmere
