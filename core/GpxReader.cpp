#include "GpxFile.h"

#include "AnsiCodec.h"
#include "Messages.h"
#include "PoiAppend.h"
#include "PoiText.h"
#include "QuillmereError.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>

#include <pugixml.hpp>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Enough text per batch that parsing a batch costs far more than setting it
// up; small enough that its DOM (about three times the text) stays small.
constexpr std::size_t kBatchBytes = std::size_t(512) << 10;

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

qsizetype lineOf(QByteArrayView text, qsizetype offset)
{
    return text.first(std::clamp<qsizetype>(offset, 0, text.size())).count('\n') + 1;
}

// The waypoint values of a whole file, gathered before any row is added so
// that an error late in the file leaves the lists untouched. Names and
// comments sit back to back in one string: far smaller than a record each.
struct Collected {
    struct Entry {
        std::size_t offset; // name, then cmt
        std::uint32_t nameSize;
        std::uint32_t cmtSize;
        qint32 lon;
        qint32 lat;
    };
    std::string text;
    std::vector<Entry> entries;
    std::string author;
    bool haveAuthor = false;
};

// One direct child of the root: the first `author` and every `wpt` count.
// `cmt` is kept for every waypoint because the author may come after them.
void collectChild(pugi::xml_node child, Collected &out, std::string &scratch)
{
    if (child.type() != pugi::node_element)
        return;
    if (sameName(child.name(), "wpt")) {
        const std::string_view name = textOf(childNamed(child, "name"), scratch);
        const std::size_t offset = out.text.size();
        out.text.append(name);
        const std::string_view cmt = textOf(childNamed(child, "cmt"), scratch);
        out.text.append(cmt);
        out.entries.push_back({offset, std::uint32_t(name.size()), std::uint32_t(cmt.size()),
                               readCoordinate(attributeNamed(child, "lon")),
                               readCoordinate(attributeNamed(child, "lat"))});
    } else if (!out.haveAuthor && sameName(child.name(), "author")) {
        out.author.assign(textOf(child, scratch));
        out.haveAuthor = true;
    }
}

void appendCollected(TRowList &view, TPOIList &list, const Collected &in)
{
    const bool ours = sameText(in.author, "quillmere");
    // The count is known now, for free: no growth of the lists' vectors.
    list.reserve(list.count() + qsizetype(in.entries.size()));
    view.reserve(view.count() + qsizetype(in.entries.size()));
    for (const Collected::Entry &e : in.entries) {
        const std::string_view name(in.text.data() + e.offset, e.nameSize);
        const std::string_view id = ours ? std::string_view(name.data() + name.size(), e.cmtSize) : std::string_view();
        appendUtf8Poi(view, list, QByteArrayView(name.data(), qsizetype(name.size())),
                      QByteArrayView(id.data(), qsizetype(id.size())), e.lon, e.lat);
    }
}

// parse_default: CDATA, the predefined entities and character references,
// attribute and line-end normalisation. Without parse_doctype a DOCTYPE is
// skipped unread, so no entity of a DTD is ever defined, let alone expanded;
// a reference to an undefined entity stays literal text.
constexpr unsigned kParseFlags = pugi::parse_default;

// The whole document as one DOM: the way for anything the batched reading
// below gives up on, so that every error is pugixml's own, with its line.
void collectWhole(char *begin, std::size_t size, Collected &out, const QString &fileNameForErrors)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer_inplace(begin, size, kParseFlags, pugi::encoding_utf8);
    if (!result)
        throw QuillmereError(quillmere::msg::notReadableXml(
            fileNameForErrors, QString::fromUtf8(result.description()),
            lineOf(QByteArrayView(begin, qsizetype(size)), qsizetype(result.offset))));
    std::string scratch;
    for (pugi::xml_node child = doc.document_element().first_child(); child; child = child.next_sibling())
        collectChild(child, out, scratch);
}

bool startsWith(const char *p, const char *end, std::string_view s)
{
    return std::size_t(end - p) >= s.size() && std::memcmp(p, s.data(), s.size()) == 0;
}

// Just past the next `s` at or after `p`, or null.
const char *pastNext(const char *p, const char *end, std::string_view s)
{
    const char *hit = std::search(p, end, s.begin(), s.end());
    return hit == end ? nullptr : hit + s.size();
}

// Just past the '>' of the tag opening at `p`; quoted attribute values may
// hold '>' and '/'. Null when the tag does not end.
const char *pastTag(const char *p, const char *end, bool &selfClosing)
{
    char quote = 0;
    for (++p; p < end; ++p) {
        const char c = *p;
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            selfClosing = p[-1] == '/';
            return p + 1;
        }
    }
    return nullptr;
}

// Past a DOCTYPE whose "<!DOCTYPE" ends before `p`, skipping its internal
// subset the way pugixml does: quoted strings, comments, PIs, nested
// declarations and conditional sections.
const char *pastDoctype(const char *p, const char *end)
{
    int depth = 0;
    while (p < end) {
        if (startsWith(p, end, "<!--")) {
            p = pastNext(p + 4, end, "-->");
        } else if (startsWith(p, end, "<![")) {
            int sections = 1;
            for (p += 3; p && sections > 0;) {
                const char *open = pastNext(p, end, "<![");
                const char *close = pastNext(p, end, "]]>");
                if (!close)
                    return nullptr;
                if (open && open < close) {
                    ++sections;
                    p = open;
                } else {
                    --sections;
                    p = close;
                }
            }
        } else if (startsWith(p, end, "<!")) {
            p += 2;
            ++depth;
        } else if (startsWith(p, end, "<?")) {
            p = pastNext(p + 2, end, "?>");
        } else if (*p == '"' || *p == '\'') {
            const void *close = std::memchr(p + 1, *p, std::size_t(end - p - 1));
            p = close ? static_cast<const char *>(close) + 1 : nullptr;
        } else if (*p == '>') {
            if (depth-- == 0)
                return p + 1;
            ++p;
        } else {
            ++p;
        }
        if (!p)
            return nullptr;
    }
    return nullptr;
}

// The '<' of the first element, past the prolog's PIs, comments and DOCTYPE.
const char *findRoot(const char *p, const char *end)
{
    while ((p = static_cast<const char *>(std::memchr(p, '<', std::size_t(end - p))))) {
        if (startsWith(p, end, "<?"))
            p = pastNext(p + 2, end, "?>");
        else if (startsWith(p, end, "<!--"))
            p = pastNext(p + 4, end, "-->");
        else if (startsWith(p, end, "<!DOCTYPE"))
            p = pastDoctype(p + 9, end);
        else if (p + 1 < end && (p[1] == '!' || p[1] == '/'))
            return nullptr;
        else
            return p;
        if (!p)
            return nullptr;
    }
    return nullptr;
}

// Reads the document a run of the root's children at a time, so that only
// one batch's DOM exists at once: a scanner finds where the root's direct
// children end, pugixml parses each run of them as a fragment, and the
// document without them (prolog, root tags, whatever follows) is parsed on
// its own. False, with nothing collected, as soon as anything is not as
// expected: the caller then parses the whole document.
bool collectInBatches(const char *begin, std::size_t size, std::size_t batchBytes, Collected &out)
{
    const char *const end = begin + size;
    // pugixml stops at a zero byte; the whole-document parse decides then.
    if (std::memchr(begin, '\0', size))
        return false;
    const char *const root = findRoot(begin, end);
    if (!root)
        return false;
    bool selfClosing = false;
    const char *const rootTagEnd = pastTag(root, end, selfClosing);
    if (!rootTagEnd || selfClosing)
        return false;

    // Room that is only reserved costs no memory until it is written to, and
    // spares the copies and fresh pages of each growth: the texts cannot
    // outgrow the file, and a waypoint rarely takes fewer than 64 bytes.
    out.text.reserve(size);
    out.entries.reserve(size / 64);

    std::vector<char> scratchBuffer;
    pugi::xml_document doc;
    std::string scratch;
    const auto parse = [&](const char *from, const char *to, unsigned flags) {
        scratchBuffer.assign(from, to);
        return bool(doc.load_buffer_inplace(scratchBuffer.data(), scratchBuffer.size(), flags, pugi::encoding_utf8));
    };
    const auto parseBatch = [&](const char *from, const char *to) {
        if (from == to)
            return true;
        if (!parse(from, to, kParseFlags | pugi::parse_fragment))
            return false;
        for (pugi::xml_node child = doc.first_child(); child; child = child.next_sibling())
            collectChild(child, out, scratch);
        return true;
    };

    const char *batch = rootTagEnd;
    const char *rootEnd = nullptr;
    int depth = 0;
    for (const char *p = rootTagEnd; !rootEnd;) {
        // The text between tags is short: a plain loop beats a memchr call.
        while (p < end && *p != '<')
            ++p;
        if (end - p < 2)
            return false;
        bool childEnds = false;
        if (p[1] == '!') {
            if (startsWith(p, end, "<!--"))
                p = pastNext(p + 4, end, "-->");
            else if (startsWith(p, end, "<![CDATA["))
                p = pastNext(p + 9, end, "]]>");
            else
                return false; // a DOCTYPE or something else pugixml refuses
        } else if (p[1] == '?') {
            p = pastNext(p + 2, end, "?>");
        } else if (p[1] == '/') {
            if (depth == 0) {
                rootEnd = p;
                break;
            }
            while (p < end && *p != '>')
                ++p;
            if (p++ == end)
                return false;
            childEnds = --depth == 0;
        } else {
            bool empty = false;
            p = pastTag(p, end, empty);
            if (empty)
                childEnds = depth == 0;
            else
                ++depth;
        }
        if (!p)
            return false;
        if (childEnds && std::size_t(p - batch) >= batchBytes) {
            if (!parseBatch(batch, p))
                return false;
            batch = p;
        }
    }
    if (!parseBatch(batch, rootEnd))
        return false;

    // The document with the root's children taken out checks the prolog,
    // the root's attributes, its end tag and everything after it. The root
    // found there must be the one the scanner found.
    std::string rest;
    rest.reserve(std::size_t(rootTagEnd - begin) + std::size_t(end - rootEnd));
    rest.append(begin, rootTagEnd).append(rootEnd, end);
    if (!parse(rest.data(), rest.data() + rest.size(), kParseFlags))
        return false;
    const pugi::xml_node element = doc.document_element();
    return element.offset_debug() == root + 1 - begin && !element.first_child();
}

quillmere::LoadResult parseDocument(Utf8Document document, const QString &fileNameForErrors, std::size_t batchBytes,
                                    bool *batched = nullptr)
{
    char *const begin = document.bytes.data() + document.start; // detaches only a shared buffer
    const std::size_t size = std::size_t(document.bytes.size() - document.start);
    Collected collected;
    const bool inBatches = collectInBatches(begin, size, batchBytes, collected);
    if (!inBatches) {
        collected = Collected();
        collectWhole(begin, size, collected, fileNameForErrors);
    }
    if (batched)
        *batched = inBatches;
    document = Utf8Document(); // the text is no longer needed while the records grow
    quillmere::LoadResult result;
    appendCollected(result.rows, result.records, collected);
    return result;
}

} // namespace

namespace quillmere {

LoadResult readGpx(QByteArray data, const QString &fileNameForErrors)
{
    return parseDocument(toUtf8Document(std::move(data)), fileNameForErrors, kBatchBytes);
}

LoadResult readGpxInBatches(QByteArrayView data, const QString &fileNameForErrors, std::size_t batchBytes,
                            bool *batched)
{
    return parseDocument(toUtf8Document(data.toByteArray()), fileNameForErrors, batchBytes, batched);
}

LoadResult readGpx(QIODevice &in, const QString &fileName)
{
    QByteArray data = in.readAll();
    if (const auto *file = qobject_cast<QFileDevice *>(&in); file && file->error() != QFileDevice::NoError)
        throw QuillmereError(quillmere::msg::cannotRead(fileName, file->errorString()));
    return readGpx(std::move(data), fileName);
}

} // namespace quillmere
