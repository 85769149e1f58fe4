// The GPX reader: expat, a conforming XML parser, fed in chunks, with no
// document tree. It reports every well-formedness error with its line and
// column; entity declarations are refused and no external entity is ever
// loaded, so no DTD can make the reader expand or fetch anything.
#include "core/formats/GpxFile.h"

#include "core/AnsiCodec.h"
#include "core/CoordinateText.h"
#include "core/Messages.h"
#include "core/PoiAppend.h"
#include "core/PoiText.h"
#include "core/QuillmereError.h"
#include "core/formats/XmlSplit.h"

#include <QBuffer>
#include <QFileDevice>
#include <QStringDecoder>

#include <expat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

namespace {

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

// A coordinate attribute: the whole value, white space around it aside,
// must be a decimal number, "," counting as "." (see parseDecimal). False
// for a missing attribute and for anything else.
bool readDegrees(const char *raw, double &degrees)
{
    if (!raw)
        return false;
    std::string_view text(raw);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return parseDecimal(text, true, degrees);
}

// ---- The document.
//
// Depth 1 is the root (the first element, whatever its name), depth 2 its
// children: `wpt` and the first `author` count. A waypoint whose `lat` or
// `lon` is missing or no number within ±90 or ±180 degrees is skipped and
// counted. Inside a waypoint (depth 3)
// the first `name` and the first `cmt` count; their text is every piece of
// character data directly inside them (CDATA and text around comments
// joined, child elements contribute nothing).
class GpxHandler {
public:
    GpxHandler(XML_Parser parser, XmlSplitPoint &split) : parser_(parser), split_(split) {}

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
    static void XMLCALL onDoctype(void *self, const XML_Char *, const XML_Char *, const XML_Char *, int)
    {
        static_cast<GpxHandler *>(self)->sawDoctype_ = true;
    }
    static void XMLCALL onSkippedEntity(void *self, const XML_Char *name, int)
    {
        static_cast<GpxHandler *>(self)->refuse(
            QCoreApplication::translate("Quillmere", "undefined entity \"%1\"").arg(QString::fromUtf8(name)));
    }

    // After the whole document: the author mark decides whether the
    // comments were IDs. `later` parsed the part from the split point on.
    void finish(GpxHandler *later)
    {
        bool anyId = anyId_;
        const std::string *author = haveAuthor_ ? &author_ : nullptr;
        if (later) {
            appendResult(result, std::move(later->result));
            anyId = anyId || later->anyId_;
            if (!author && later->haveAuthor_)
                author = &later->author_;
        }
        if (anyId && !(author && sameText(*author, "quillmere")))
            quillmere::clearIds(result.rows, result.records);
    }

    // Where the root's start tag lies in the parser's input; 0 and 0 until
    // it has been seen.
    XML_Index rootTagStart() const { return rootTagStart_; }
    XML_Index rootTagEnd() const { return rootTagEnd_; }
    bool sawDoctype() const { return sawDoctype_; }

private:
    void start(const XML_Char *name, const XML_Char **attributes)
    {
        // Only a child of the root can be the split tag, so the position is
        // asked at those tags alone; a later one shows the point passed.
        if (depth_ == 1 && split_.due(parser_) && split_.decide(parser_, sameName(name, "wpt")))
            return;
        ++depth_;
        if (depth_ == 1 && rootTagEnd_ == 0) {
            rootTagStart_ = XML_GetCurrentByteIndex(parser_);
            rootTagEnd_ = rootTagStart_ + XML_GetCurrentByteCount(parser_);
        } else if (depth_ == 2) {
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
                double latDegrees = 0, lonDegrees = 0;
                located_ = readDegrees(lat, latDegrees) && readDegrees(lon, lonDegrees) &&
                           usableCoordinates(lonDegrees, latDegrees);
                lat_ = located_ ? poi::fromDegrees(latDegrees) : 0;
                lon_ = located_ ? poi::fromDegrees(lonDegrees) : 0;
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
        if (collecting_ && depth_ == collectDepth_) {
            collecting_ = nullptr;
            XML_SetCharacterDataHandler(parser_, nullptr);
        }
        if (depth_ == 2 && inWaypoint_) {
            inWaypoint_ = false;
            if (!located_) {
                ++result.skippedWithoutCoordinates;
            } else {
                anyId_ = anyId_ || !cmt_.empty();
                appendUtf8Poi(result.rows, result.records, QByteArrayView(name_.data(), qsizetype(name_.size())),
                              QByteArrayView(cmt_.data(), qsizetype(cmt_.size())), lon_, lat_);
            }
        }
        --depth_;
    }

    // Text directly inside the element just opened goes to `target`. Expat
    // reports text only while something is collected: the blanks between
    // the elements cost no call.
    void collect(std::string *target)
    {
        collecting_ = target;
        collectDepth_ = depth_;
        XML_SetCharacterDataHandler(parser_, &GpxHandler::onText);
    }

    void refuse(const QString &why)
    {
        if (refusal.isEmpty())
            refusal = why;
        XML_StopParser(parser_, XML_FALSE);
    }

    XML_Parser parser_;
    XmlSplitPoint &split_;
    int depth_ = 0;
    bool inWaypoint_ = false;
    bool haveName_ = false;
    bool haveCmt_ = false;
    bool haveAuthor_ = false;
    bool anyId_ = false;
    std::string name_;
    std::string cmt_;
    std::string author_;
    bool located_ = false; // the waypoint's lat and lon are a usable position
    qint32 lat_ = 0;
    qint32 lon_ = 0;
    std::string *collecting_ = nullptr;
    int collectDepth_ = -1;
    XML_Index rootTagStart_ = 0;
    XML_Index rootTagEnd_ = 0;
    bool sawDoctype_ = false;
};

struct ParserFree {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

// One expat parser and its handler over a GPX document, as the split
// driver runs it. The encoding is decided on the first bytes: enough of
// them to see a byte order mark and a declaration whole. UTF-8 files, the
// usual case, are read straight into the parser's own buffer, and only
// they can be split: the root's start tag, copied in front of the second
// half, must lie in those first bytes, whole and plain, with no document
// type declaration before it.
class GpxParse : public XmlParse {
public:
    explicit GpxParse(const QString &fileName) : fileName_(fileName), parser_(XML_ParserCreate("UTF-8"))
    {
        if (!parser_)
            throw QuillmereError(msg::cannotReadOutOfMemory(fileName));
        handler_.emplace(parser_.get(), split_);
        XML_Parser parser = parser_.get();
        XML_SetUserData(parser, &*handler_);
        XML_SetElementHandler(parser, &GpxHandler::onStart, &GpxHandler::onEnd);
        XML_SetEntityDeclHandler(parser, &GpxHandler::onEntityDeclaration);
        XML_SetSkippedEntityHandler(parser, &GpxHandler::onSkippedEntity);
        XML_SetStartDoctypeDeclHandler(parser, &GpxHandler::onDoctype);
        XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    }

    // The second half begins here: its text is UTF-8 as the first half's.
    void parseText(QByteArrayView text) override
    {
        started_ = true;
        parse(text, false);
    }

    qsizetype parseFrom(QIODevice &in, qsizetype step) override
    {
        if (!started_)
            return start(in, step);
        if (!feed_.passesThrough()) {
            if (chunk_.size() < step)
                chunk_.resize(step);
            const qsizetype got = readSome(in, chunk_.data(), step);
            feedBytes(QByteArrayView(chunk_.constData(), got), step);
            if (got == 0)
                checkDevice(in);
            return got;
        }
        void *buffer = XML_GetBuffer(parser_.get(), int(step));
        if (!buffer)
            throw QuillmereError(msg::cannotReadOutOfMemory(fileName_));
        const qsizetype got = readSome(in, static_cast<char *>(buffer), step);
        if (got == 0) {
            checkDevice(in);
            return 0;
        }
        if (XML_ParseBuffer(parser_.get(), int(got), XML_FALSE) != XML_STATUS_OK && !split_.stopped())
            throw failure();
        return got;
    }

    void finish() override { parse(QByteArrayView(), true); }

    LoadResult takeResult(XmlParse *later) override
    {
        handler_->finish(later ? &*static_cast<GpxParse *>(later)->handler_ : nullptr);
        return std::move(handler_->result);
    }

    void lookForSplit() override { lookForSplit_ = true; }
    std::optional<QByteArray> splitContext() const override { return context_; }
    qsizetype skippedBytes() const override { return bom_; }
    XmlSplitPoint &splitPoint() override { return split_; }

private:
    // Reads and parses the first bytes; the split, if any, may start after them.
    qsizetype start(QIODevice &in, qsizetype step)
    {
        started_ = true;
        constexpr qsizetype kHead = 1024;
        QByteArray head(kHead, Qt::Uninitialized);
        qsizetype headSize = 0;
        while (headSize < kHead) {
            const qsizetype got = readSome(in, head.data() + headSize, kHead - headSize);
            if (got == 0)
                break;
            headSize += got;
        }
        head.truncate(headSize);
        bom_ = feed_.start(head);
        feedBytes(QByteArrayView(head).sliced(bom_), step);
        const GpxHandler &h = *handler_;
        if (lookForSplit_ && feed_.passesThrough() && !h.sawDoctype() && h.rootTagEnd() > 0 && h.rootTagEnd() <= headSize - bom_) {
            QByteArray rootTag(head.constData() + bom_ + h.rootTagStart(), h.rootTagEnd() - h.rootTagStart());
            if (!rootTag.endsWith("/>"))
                context_ = std::move(rootTag);
        }
        if (headSize == 0)
            checkDevice(in);
        return headSize;
    }

    // Hands expat the UTF-8 text of `bytes`, at most `step` bytes at a time.
    void feedBytes(QByteArrayView bytes, qsizetype step)
    {
        for (qsizetype at = 0; at < bytes.size(); at += step)
            parse(feed_.convert(bytes.sliced(at, std::min(step, bytes.size() - at))), false);
    }

    void parse(QByteArrayView text, bool last)
    {
        // Expat counts in int: a chunk is far below that.
        if (XML_Parse(parser_.get(), text.data(), int(text.size()), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK
            && !split_.stopped())
            throw failure();
    }

    XmlFailure failure() const
    {
        const GpxHandler &h = *handler_;
        return {h.refusal.isEmpty() ? QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser_.get()))) : h.refusal,
                qint64(XML_GetCurrentLineNumber(parser_.get())), qint64(XML_GetCurrentColumnNumber(parser_.get()))};
    }

    qsizetype readSome(QIODevice &in, char *into, qsizetype max) const
    {
        const qint64 got = in.read(into, max);
        if (got < 0)
            throw QuillmereError(msg::cannotRead(fileName_, in.errorString()));
        return qsizetype(got);
    }
    void checkDevice(QIODevice &in) const
    {
        if (const auto *file = qobject_cast<QFileDevice *>(&in); file && file->error() != QFileDevice::NoError)
            throw QuillmereError(msg::cannotRead(fileName_, file->errorString()));
    }

    QString fileName_;
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree> parser_;
    XmlSplitPoint split_;
    std::optional<GpxHandler> handler_;
    Utf8Feed feed_;
    bool started_ = false;
    bool lookForSplit_ = false;
    qsizetype bom_ = 0;
    std::optional<QByteArray> context_;
    QByteArray chunk_;
};

XmlReader gpxReader(const QString &fileName, qsizetype chunkBytes, bool mayHalve)
{
    return {"wpt", [fileName] { return std::make_unique<GpxParse>(fileName); }, mayHalve, chunkBytes};
}

} // namespace

LoadResult readGpxInChunks(QIODevice &in, const QString &fileName, qsizetype chunkBytes)
{
    return readXmlInHalves(in, fileName, gpxReader(fileName, chunkBytes, false));
}

LoadResult readGpx(QIODevice &in, const QString &fileName)
{
    return readXmlInHalves(in, fileName, gpxReader(fileName, kXmlChunkBytes, true));
}

LoadResult readGpx(QByteArray data, const QString &fileNameForErrors)
{
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return readGpxInChunks(buffer, fileNameForErrors, kXmlChunkBytes);
}

} // namespace quillmere
