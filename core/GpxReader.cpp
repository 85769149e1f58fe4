#include "GpxFile.h"

#include "AnsiCodec.h"
#include "PoiAppend.h"
#include "PoiText.h"
#include "QuillmereError.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The XML declaration's encoding, if the data begins with a declaration.
QByteArrayView declaredEncoding(QByteArrayView data)
{
    if (!data.startsWith("<?xml") || data.size() < 6 || static_cast<unsigned char>(data[5]) > ' ')
        return {};
    const qsizetype end = data.first(std::min<qsizetype>(data.size(), 1024)).indexOf("?>");
    if (end < 0)
        return {};
    const QByteArrayView decl = data.first(end);
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    for (qsizetype at = decl.indexOf("encoding"); at >= 0; at = decl.indexOf("encoding", at + 1)) {
        if (!isBlank(decl[at - 1]))
            continue;
        qsizetype i = at + 8;
        while (i < decl.size() && isBlank(decl[i]))
            ++i;
        if (i >= decl.size() || decl[i] != '=')
            continue;
        ++i;
        while (i < decl.size() && isBlank(decl[i]))
            ++i;
        if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\''))
            continue;
        const char quote = decl[i++];
        const qsizetype close = decl.indexOf(quote, i);
        if (close < 0)
            return {};
        return decl.sliced(i, close - i);
    }
    return {};
}

QByteArray decodeUtf16(QByteArrayView data, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(data);
    return text.toUtf8();
}

// The document as UTF-8 from `start` on: a byte order mark decides; else a
// declaration that names UTF-8; else the bytes are ANSI. pugixml then always
// gets UTF-8 and never looks at the declaration (declarations are not
// parsed), so an encoding named there cannot make it decode twice. UTF-8
// input keeps its buffer: the parser works in place.
struct Utf8Document {
    QByteArray bytes;
    qsizetype start = 0;
};

Utf8Document toUtf8Document(QByteArray data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        return {std::move(data), 3};
    if (data.startsWith("\xFF\xFE"))
        return {decodeUtf16(QByteArrayView(data).sliced(2), QStringConverter::Utf16LE)};
    if (data.startsWith("\xFE\xFF"))
        return {decodeUtf16(QByteArrayView(data).sliced(2), QStringConverter::Utf16BE)};
    if (declaredEncoding(data).compare("UTF-8", Qt::CaseInsensitive) == 0)
        return {std::move(data)};
    return {ansi::toUnicode(data).toUtf8()};
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Element and attribute names, and the author mark, ignore ASCII letter
// case; `wanted` is lower case. Names are compared as C strings without
// measuring them first: this runs for every child of every waypoint.
bool sameName(const char *name, std::string_view wanted)
{
    for (const char w : wanted)
        if (lowerAscii(*name++) != w)
            return false; // also at the end of `name`: no wanted name holds a zero byte
    return *name == '\0';
}

bool sameText(std::string_view text, std::string_view wanted)
{
    if (text.size() != wanted.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (lowerAscii(text[i]) != wanted[i])
            return false;
    return true;
}

// The first direct child element whose name matches `wanted` (lower case).
pugi::xml_node childNamed(pugi::xml_node parent, const char *wanted)
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && sameName(child.name(), wanted))
            return child;
    return {};
}

pugi::xml_attribute attributeNamed(pugi::xml_node node, const char *wanted)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (sameName(a.name(), wanted))
            return a;
    return {};
}

// The text of an element: its direct text and CDATA children joined, so
// that a comment or a CDATA section inside a name does not cut it short.
// Child elements contribute nothing.
std::string_view textOf(pugi::xml_node node, std::string &scratch)
{
    std::string_view first;
    int parts = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata)
            continue;
        const std::string_view value = child.value();
        if (parts == 0) {
            first = value;
        } else {
            if (parts == 1)
                scratch.assign(first);
            scratch.append(value);
        }
        ++parts;
    }
    return parts > 1 ? std::string_view(scratch) : first;
}

// A coordinate attribute: "," counts as ".", then the whole value must be a
// decimal number (leading blanks, sign, digits with an optional point and
// fraction, optional exponent). Anything else, a trailing blank included,
// and a missing attribute read as 0, as does a number beyond double's range.
qint32 readCoordinate(pugi::xml_attribute attribute)
{
    if (!attribute)
        return 0;
    // A copy to put "." for ","; real values fit the stack buffer.
    const char *const raw = attribute.value();
    const std::size_t length = std::strlen(raw);
    char local[64];
    std::string heap;
    char *v = local;
    if (length > sizeof local) {
        heap.assign(raw, length);
        v = heap.data();
    } else {
        std::memcpy(local, raw, length);
    }
    for (std::size_t i = 0; i < length; ++i)
        if (v[i] == ',')
            v[i] = '.';
    const char *p = v;
    const char *const end = v + length;
    while (p < end && *p == ' ')
        ++p;
    const char *number = p; // from_chars takes a "-" but no "+"
    if (p < end && (*p == '+' || *p == '-')) {
        if (*p == '+')
            ++number;
        ++p;
    }
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const char *const digitsStart = p;
    while (p < end && isDigit(*p))
        ++p;
    bool anyDigit = p > digitsStart;
    if (p < end && *p == '.') {
        ++p;
        const char *const fraction = p;
        while (p < end && isDigit(*p))
            ++p;
        anyDigit = anyDigit || p > fraction;
    }
    if (!anyDigit)
        return 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        const char *const exponent = p;
        while (p < end && isDigit(*p))
            ++p;
        if (p == exponent)
            return 0;
    }
    if (p != end)
        return 0;
    double degrees = 0;
    const auto [stop, error] = std::from_chars(number, end, degrees); // locale-independent, unlike strtod
    if (error != std::errc() || stop != end)
        return 0;
    return poi::fromDegrees(degrees);
}

bool isAscii(std::string_view s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

qsizetype lineOf(QByteArrayView text, qsizetype offset)
{
    return text.first(std::clamp<qsizetype>(offset, 0, text.size())).count('\n') + 1;
}

void parseDocument(TRowList &view, TPOIList &list, Utf8Document document, const QString &fileNameForErrors)
{
    char *const begin = document.bytes.data() + document.start; // detaches only a shared buffer
    const std::size_t size = std::size_t(document.bytes.size() - document.start);
    // The list is not reserved: counting the waypoints first, in the text or
    // in the parsed nodes, costs more than the vectors' growth it saves.
    pugi::xml_document doc;
    // parse_default: CDATA, the predefined entities and character references,
    // attribute and line-end normalisation. Without parse_doctype a DOCTYPE
    // is skipped unread, so no entity of a DTD is ever defined, let alone
    // expanded; a reference to an undefined entity stays literal text.
    const pugi::xml_parse_result result = doc.load_buffer_inplace(begin, size, pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw QuillmereError(QCoreApplication::translate("Quillmere", "\"%1\" is not a readable XML file: %2 (line %3).")
                                 .arg(fileNameForErrors, QString::fromUtf8(result.description()))
                                 .arg(lineOf(QByteArrayView(begin, qsizetype(size)), qsizetype(result.offset))));
    const pugi::xml_node root = doc.document_element();

    std::string scratch;
    const std::string_view author = textOf(childNamed(root, "author"), scratch);
    const bool ours = sameText(author, "quillmere");

    std::string nameScratch;
    std::string idScratch;
    for (pugi::xml_node wpt = root.first_child(); wpt; wpt = wpt.next_sibling()) {
        if (wpt.type() != pugi::node_element || !sameName(wpt.name(), "wpt"))
            continue;
        const std::string_view name = textOf(childNamed(wpt, "name"), nameScratch);
        const std::string_view id = ours ? textOf(childNamed(wpt, "cmt"), idScratch) : std::string_view();
        const qint32 lon = readCoordinate(attributeNamed(wpt, "lon"));
        const qint32 lat = readCoordinate(attributeNamed(wpt, "lat"));
        if (isAscii(name) && isAscii(id)) {
            // ASCII is the same in UTF-8 and in the ANSI code page, and the
            // byte append trims as appendPoi does: no QString needed.
            appendAnsiPoi(view, list, QByteArrayView(name.data(), qsizetype(name.size())),
                          QByteArrayView(id.data(), qsizetype(id.size())), lon, lat);
        } else {
            appendPoi(view, list, QString::fromUtf8(name.data(), qsizetype(name.size())),
                      QString::fromUtf8(id.data(), qsizetype(id.size())), lon, lat);
        }
    }
}

} // namespace

void ParseGPX(TRowList &view, TPOIList &list, QByteArrayView data, const QString &fileNameForErrors)
{
    parseDocument(view, list, toUtf8Document(data.toByteArray()), fileNameForErrors);
}

bool LoadGPX(TRowList &view, TPOIList &list, const QString &fileName)
{
    view.beginUpdate();
    view.clear();
    list.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw QuillmereError(
            QCoreApplication::translate("Quillmere", "Cannot open \"%1\": %2").arg(fileName, file.errorString()));
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw QuillmereError(
            QCoreApplication::translate("Quillmere", "Cannot read \"%1\": %2").arg(fileName, file.errorString()));
    file.close();
    parseDocument(view, list, toUtf8Document(std::move(data)), fileName);
    return true;
}
