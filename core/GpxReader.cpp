// The GPX reader: expat, a conforming XML parser, fed in chunks, with no
// document tree. It reports every well-formedness error with its line and
// column; entity declarations are refused and no external entity is ever
// loaded, so no DTD can make the reader expand or fetch anything.
#include "GpxFile.h"

#include "AnsiCodec.h"
#include "Messages.h"
#include "PoiAppend.h"
#include "PoiText.h"
#include "QuillmereError.h"

#include <QBuffer>
#include <QFileDevice>
#include <QStringDecoder>

#include <expat.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

namespace {

constexpr qsizetype kChunkBytes = qsizetype(1) << 20;

// ---- Encoding: a byte order mark decides; else a declaration that names
// UTF-8; else the bytes are ANSI. Expat always gets UTF-8 and is told so,
// which overrides whatever the declaration names, so nothing is decoded twice.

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

// Turns the file's bytes into UTF-8, a chunk at a time.
class Utf8Feed {
public:
    // `head` is the first chunk of the file; returns how many bytes of it
    // (a byte order mark) are not text.
    qsizetype start(QByteArrayView head)
    {
        if (head.startsWith("\xEF\xBB\xBF"))
            return 3;
        if (head.startsWith("\xFF\xFE")) {
            utf16_.emplace(QStringConverter::Utf16LE);
            return 2;
        }
        if (head.startsWith("\xFE\xFF")) {
            utf16_.emplace(QStringConverter::Utf16BE);
            return 2;
        }
        ansi_ = declaredEncoding(head).compare("UTF-8", Qt::CaseInsensitive) != 0;
        return 0;
    }

    // Whether the file's bytes are UTF-8 already and go to the parser as they are.
    bool passesThrough() const { return !utf16_ && !ansi_; }

    // The UTF-8 text of `bytes`; points into `bytes` when it already is.
    QByteArrayView convert(QByteArrayView bytes)
    {
        if (utf16_) {
            converted_ = QString(utf16_->decode(bytes)).toUtf8();
            return converted_;
        }
        if (ansi_) {
            converted_ = ansi::toUnicode(bytes).toUtf8();
            return converted_;
        }
        return bytes;
    }

private:
    std::optional<QStringDecoder> utf16_;
    bool ansi_ = false;
    QByteArray converted_;
};

// ---- Names and values.

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Element and attribute names, and the author mark, ignore ASCII letter
// case; `wanted` is lower case.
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

// A coordinate attribute: "," counts as ".", then the whole value must be a
// decimal number (leading blanks, sign, digits with an optional point and
// fraction, optional exponent). Anything else, a trailing blank included,
// and a missing attribute read as 0, as does a number beyond double's range.
qint32 readCoordinate(const char *raw)
{
    if (!raw)
        return 0;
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

// ---- The document.
//
// Depth 1 is the root (the first element, whatever its name), depth 2 its
// children: `wpt` and the first `author` count. Inside a waypoint (depth 3)
// the first `name` and the first `cmt` count; their text is every piece of
// character data directly inside them (CDATA and text around comments
// joined, child elements contribute nothing).
class GpxHandler {
public:
    explicit GpxHandler(XML_Parser parser) : parser_(parser) {}

    quillmere::LoadResult result;
    QString refusal; // why the parser was stopped, if it was

    static void XMLCALL onStart(void *self, const XML_Char *name, const XML_Char **attributes)
    {
        static_cast<GpxHandler *>(self)->start(name, attributes);
    }
    static void XMLCALL onEnd(void *self, const XML_Char *)
    {
        static_cast<GpxHandler *>(self)->end();
    }
    static void XMLCALL onText(void *self, const XML_Char *text, int length)
    {
        auto *h = static_cast<GpxHandler *>(self);
        if (h->collecting_ && h->depth_ == h->collectDepth_)
            h->collecting_->append(text, std::size_t(length));
    }
    static void XMLCALL onEntityDeclaration(void *self, const XML_Char *, int, const XML_Char *, int,
                                            const XML_Char *, const XML_Char *, const XML_Char *, const XML_Char *)
    {
        static_cast<GpxHandler *>(self)->refuse(
            QCoreApplication::translate("Quillmere", "it declares an entity, which is not allowed"));
    }
    static void XMLCALL onSkippedEntity(void *self, const XML_Char *name, int)
    {
        static_cast<GpxHandler *>(self)->refuse(
            QCoreApplication::translate("Quillmere", "undefined entity \"%1\"").arg(QString::fromUtf8(name)));
    }

    // After the whole document: the author mark decides whether the
    // comments were IDs.
    void finish()
    {
        if (!sameText(author_, "quillmere") && anyId_)
            quillmere::clearIds(result.rows, result.records);
    }

private:
    void start(const XML_Char *name, const XML_Char **attributes)
    {
        ++depth_;
        if (depth_ == 2) {
            if (sameName(name, "wpt")) {
                inWaypoint_ = true;
                haveName_ = haveCmt_ = false;
                name_.clear();
                cmt_.clear();
                const char *lat = nullptr;
                const char *lon = nullptr;
                for (const XML_Char **a = attributes; *a; a += 2) {
                    if (!lat && sameName(a[0], "lat"))
                        lat = a[1];
                    else if (!lon && sameName(a[0], "lon"))
                        lon = a[1];
                }
                lat_ = readCoordinate(lat);
                lon_ = readCoordinate(lon);
            } else if (!haveAuthor_ && sameName(name, "author")) {
                haveAuthor_ = true;
                collect(&author_);
            }
        } else if (depth_ == 3 && inWaypoint_) {
            if (!haveName_ && sameName(name, "name")) {
                haveName_ = true;
                collect(&name_);
            } else if (!haveCmt_ && sameName(name, "cmt")) {
                haveCmt_ = true;
                collect(&cmt_);
            }
        }
    }

    void end()
    {
        if (collecting_ && depth_ == collectDepth_)
            collecting_ = nullptr;
        if (depth_ == 2 && inWaypoint_) {
            inWaypoint_ = false;
            anyId_ = anyId_ || !cmt_.empty();
            appendUtf8Poi(result.rows, result.records, QByteArrayView(name_.data(), qsizetype(name_.size())),
                                     QByteArrayView(cmt_.data(), qsizetype(cmt_.size())), lon_, lat_);
        }
        --depth_;
    }

    // Text directly inside the element just opened goes to `target`.
    void collect(std::string *target)
    {
        collecting_ = target;
        collectDepth_ = depth_;
    }

    void refuse(const QString &why)
    {
        if (refusal.isEmpty())
            refusal = why;
        XML_StopParser(parser_, XML_FALSE);
    }

    XML_Parser parser_;
    int depth_ = 0;
    bool inWaypoint_ = false;
    bool haveName_ = false;
    bool haveCmt_ = false;
    bool haveAuthor_ = false;
    bool anyId_ = false;
    std::string name_;
    std::string cmt_;
    std::string author_;
    qint32 lat_ = 0;
    qint32 lon_ = 0;
    std::string *collecting_ = nullptr;
    int collectDepth_ = -1;
};

struct ParserFree {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

} // namespace

LoadResult readGpxInChunks(QIODevice &in, const QString &fileName, qsizetype chunkBytes)
{
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree> owner(XML_ParserCreate("UTF-8"));
    if (!owner)
        throw QuillmereError(msg::cannotReadOutOfMemory(fileName));
    XML_Parser parser = owner.get();
    GpxHandler handler(parser);
    XML_SetUserData(parser, &handler);
    XML_SetElementHandler(parser, &GpxHandler::onStart, &GpxHandler::onEnd);
    XML_SetCharacterDataHandler(parser, &GpxHandler::onText);
    XML_SetEntityDeclHandler(parser, &GpxHandler::onEntityDeclaration);
    XML_SetSkippedEntityHandler(parser, &GpxHandler::onSkippedEntity);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);

    const auto fail = [&] {
        const QString reason = handler.refusal.isEmpty()
                                   ? QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser)))
                                   : handler.refusal;
        throw QuillmereError(msg::notReadableXml(fileName, reason, qsizetype(XML_GetCurrentLineNumber(parser)),
                                                 qsizetype(XML_GetCurrentColumnNumber(parser)) + 1));
    };
    const auto parse = [&](QByteArrayView text, bool last) {
        // Expat counts in int: a converted chunk is far below that.
        if (XML_Parse(parser, text.data(), int(text.size()), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
            fail();
    };

    const qsizetype step = std::max<qsizetype>(chunkBytes, 1);
    Utf8Feed feed;
    // Hands expat the UTF-8 text of `bytes`, at most `step` bytes at a time.
    const auto feedBytes = [&](QByteArrayView bytes) {
        for (qsizetype at = 0; at < bytes.size(); at += step)
            parse(feed.convert(bytes.sliced(at, std::min(step, bytes.size() - at))), false);
    };
    const auto readSome = [&](char *into, qsizetype max) {
        const qint64 got = in.read(into, max);
        if (got < 0)
            throw QuillmereError(msg::cannotRead(fileName, in.errorString()));
        return qsizetype(got);
    };

    // The encoding is decided on the first bytes: enough of them to see a
    // byte order mark and a declaration whole.
    constexpr qsizetype kHead = 1024;
    QByteArray head(kHead, Qt::Uninitialized);
    qsizetype headSize = 0;
    while (headSize < kHead) {
        const qsizetype got = readSome(head.data() + headSize, kHead - headSize);
        if (got == 0)
            break;
        headSize += got;
    }
    head.truncate(headSize);
    feedBytes(QByteArrayView(head).sliced(feed.start(head)));

    if (feed.passesThrough()) {
        // UTF-8 files, the usual case, are read straight into the parser's
        // own buffer: no copy on the way.
        for (;;) {
            void *buffer = XML_GetBuffer(parser, int(step));
            if (!buffer)
                throw QuillmereError(msg::cannotReadOutOfMemory(fileName));
            const qsizetype got = readSome(static_cast<char *>(buffer), step);
            if (got == 0)
                break;
            if (XML_ParseBuffer(parser, int(got), XML_FALSE) != XML_STATUS_OK)
                fail();
        }
    } else {
        QByteArray chunk(step, Qt::Uninitialized);
        for (;;) {
            const qsizetype got = readSome(chunk.data(), chunk.size());
            if (got == 0)
                break;
            feedBytes(QByteArrayView(chunk.constData(), got));
        }
    }
    if (const auto *file = qobject_cast<QFileDevice *>(&in); file && file->error() != QFileDevice::NoError)
        throw QuillmereError(msg::cannotRead(fileName, file->errorString()));
    parse(QByteArrayView(), true);
    handler.finish();
    return std::move(handler.result);
}

LoadResult readGpx(QIODevice &in, const QString &fileName) { return readGpxInChunks(in, fileName, kChunkBytes); }

LoadResult readGpx(QByteArray data, const QString &fileNameForErrors)
{
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return readGpxInChunks(buffer, fileNameForErrors, kChunkBytes);
}

} // namespace quillmere
