#include "KmlFile.h"

#include "AtomicWrite.h"
#include "Utf8PoiText.h"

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

template <class Flush>
bool formatKml(const QString &fileName, const PoiList &list, const RowList *rows, std::string &out, Flush &&flush)
{
    // One line per placemark: a million of them read and write in half the
    // time an indented tree would take, and a text editor still shows one
    // POI per line.
    out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
               "<Document>\n"
               "<name>");
    const QByteArray shortName = QFileInfo(fileName).fileName().toUtf8();
    appendEscaped(out, std::string_view(shortName.constData(), std::size_t(shortName.size())));
    out.append("</name>\n");
    Utf8PoiTexts texts(list, rows);
    for (qsizetype i = 0; i < list.count(); ++i) {
        const auto p = list.at(i);
        out.append("<Placemark><name>");
        appendEscaped(out, texts.name(i));
        out.append("</name>");
        const std::string_view id = texts.id(i);
        if (!id.empty()) {
            out.append("<ExtendedData><Data name=\"id\"><value>");
            appendEscaped(out, id);
            out.append("</value></Data></ExtendedData>");
        }
        out.append("<Point><coordinates>");
        appendDegrees5(out, p.lon);
        out.push_back(',');
        appendDegrees5(out, p.lat);
        out.append("</coordinates></Point></Placemark>\n");
        if (out.size() >= kWriteChunkBytes) {
            if (!flush(out))
                return false;
            out.clear();
        }
    }
    out.append("</Document>\n</kml>\n");
    return flush(out);
}

} // namespace

QByteArray formatKml(const QString &fileName, const PoiList &list, const RowList *rows)
{
    QByteArray bytes;
    std::string out;
    formatKml(fileName, list, rows, out, [&](const std::string &chunk) {
        bytes.append(chunk.data(), qsizetype(chunk.size()));
        return true;
    });
    return bytes;
}

void writeKml(const QString &fileName, const PoiList &list, const WriteOptions &options)
{
    writeFileAtomically(fileName, [&](const ChunkSink &sink) {
        std::string out;
        out.reserve(kWriteChunkBytes + 4096);
        return formatKml(fileName, list, options.rows, out, [&](const std::string &chunk) {
            return sink(QByteArrayView(chunk.data(), qsizetype(chunk.size())));
        });
    });
}

} // namespace quillmere
