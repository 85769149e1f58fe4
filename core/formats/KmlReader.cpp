#include "core/formats/KmlFile.h"

#include "core/io/CappedRead.h"
#include "core/CoordinateText.h"
#include "core/Messages.h"
#include "core/PoiAppend.h"
#include "core/PoiText.h"
#include "core/Utf8PoiText.h"
#include "core/QuillmereError.h"
#include "core/formats/KmlLayers.h"
#include "core/formats/XmlSplit.h"
#include "core/formats/XmlText.h"

#include <QScopeGuard>
#include <QStringDecoder>

#include <expat.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// expat parses a stream without building a tree: a million placemarks take
// no more memory than their records. Names are matched by their local part
// (what follows a prefix), so that KML 2.2, 2.1 and documents without a
// namespace read alike. expat's namespace processing is left off: it would
// build "namespace + name" for every element, a good part of the parse.

namespace quillmere {

namespace {


// The longest text of a name, ID or coordinates element kept.
constexpr std::size_t kMaxText = std::size_t(1) << 20;
// Bytes looked at to find the encoding before parsing starts.
constexpr qsizetype kHeadBytes = 1024;

std::string_view localName(const XML_Char *name)
{
    // One pass over a short name: its end and its last colon at once.
    const char *local = name;
    const char *p = name;
    for (; *p; ++p)
        if (*p == ':')
            local = p + 1;
    return std::string_view(local, std::size_t(p - local));
}

bool isAnsiEncoding(const QByteArray &name)
{
    return name == "windows-1252" || name == "cp1252" || name == "iso-8859-1" || name == "latin1" ||
           name == "iso-8859-15" || name == "us-ascii" || name == "ascii";
}

// "lon,lat[,alt]" and perhaps more tuples after blanks: the first tuple's
// longitude and latitude, blanks around the commas allowed.
bool readCoordinates(std::string_view text, double &lon, double &lat)
{
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ')
            ++i;
    };
    const auto number = [&](double &out) {
        skipBlanks();
        const std::size_t start = i;
        while (i < text.size() && text[i] != ',' && static_cast<unsigned char>(text[i]) > ' ')
            ++i;
        return parseDegrees(text.substr(start, i - start), false, out);
    };
    const auto comma = [&] {
        skipBlanks();
        if (i >= text.size() || text[i] != ',')
            return false;
        ++i;
        return true;
    };
    return number(lon) && comma() && number(lat) && usableCoordinates(lon, lat);
}

} // namespace

class KmlStream::Parser : public XmlParse {
public:
    explicit Parser(const QString &fileName) : fileName_(fileName) {}
    ~Parser() override
    {
        if (parser_)
            XML_ParserFree(parser_);
    }

    void feed(QByteArrayView bytes)
    {
        if (!parser_) {
            head_.append(bytes);
            if (head_.size() >= kHeadBytes)
                start();
            return;
        }
        feedDecoded(bytes, false);
    }

    // The copied start tags: the folder among them goes on the first
    // half's open folder.
    void parseText(QByteArrayView text) override
    {
        copiedTags_ = text.count('<');
        feed(text);
    }

    // Reads the next chunk of `in`, at most `step` bytes, and parses it; 0
    // at the end of the file. A UTF-8 file is read straight into the
    // parser's own buffer. Beyond kMaxKmlSize bytes read the file is refused.
    qsizetype parseFrom(QIODevice &in, qsizetype step) override
    {
        if (parser_ && feed_.passesThrough() && !split_.stopped()) {
            void *buffer = XML_GetBuffer(parser_, int(step));
            if (!buffer)
                throw QuillmereError(msg::cannotReadOutOfMemory(fileName_));
            const qsizetype got = readChunk(in, fileName_, static_cast<char *>(buffer), step);
            if (got > 0) {
                count(got);
                checkStatus(XML_ParseBuffer(parser_, int(got), XML_FALSE));
            }
            return got;
        }
        if (scratch_.size() < step)
            scratch_.resize(step);
        const qsizetype got = readChunk(in, fileName_, scratch_.data(), step);
        if (got > 0) {
            count(got);
            feed(QByteArrayView(scratch_.constData(), got));
        }
        return got;
    }

    void finish() override
    {
        if (!parser_)
            start();
        feedDecoded({}, true);
    }

    LoadResult takeResult(XmlParse *later) override
    {
        if (later) {
            auto *second = static_cast<Parser *>(later);
            const auto records = std::size_t(result_.records.count());
            appendResult(result_, std::move(second->result_));
            layers_.append(std::move(second->layers_), records);
        }
        result_.layers = layers_.take();
        return std::move(result_);
    }

    // ---- Splitting (see XmlSplit.h).
    // The first parser remembers the elements around the first Placemark;
    // once it has seen one, these are its ancestors' start tags. Nothing
    // while the file is not UTF-8.
    void lookForSplit() override { trackNames_ = true; }
    std::optional<QByteArray> splitContext() const override
    {
        if (!contextKnown_ || !parser_ || !feed_.passesThrough())
            return std::nullopt;
        return context_;
    }
    qsizetype skippedBytes() const override { return skipped_; }
    XmlSplitPoint &splitPoint() override { return split_; }

private:
    // What an open element is to the reader.
    enum class Kind : unsigned char {
        Other, Placemark, Name, Point, Coordinates, ExtendedData, DataId, Value, StyleUrl,
        // Outside placemarks: what makes the layers.
        Document, DocumentName, Folder, FolderName, Style, IconStyle, Icon, Href, StyleMap, Pair, PairKey,
        PairStyleUrl
    };

    // A placemark's name and ID, and its points: one, or several in a
    // MultiGeometry, each becoming a POI.
    struct Placemark {
        std::string name, id, coordinates; // coordinates: of the open Point
        std::string styleUrl;
        std::vector<std::pair<double, double>> positions; // lon, lat of each usable Point
        int points = 0;   // Point elements seen
        int unusable = 0; // of them, without usable coordinates
        bool nameSeen = false, idSeen = false, inPoint = false, coordinatesSeen = false;
        // Empty again, keeping the strings' room.
        void reset()
        {
            name.clear();
            id.clear();
            coordinates.clear();
            styleUrl.clear();
            positions.clear();
            points = unusable = 0;
            nameSeen = idSeen = inPoint = coordinatesSeen = false;
        }
    };
    static bool collects(Kind kind)
    {
        switch (kind) {
        case Kind::Name: case Kind::Coordinates: case Kind::Value: case Kind::StyleUrl: case Kind::DocumentName:
        case Kind::FolderName: case Kind::Href: case Kind::PairKey: case Kind::PairStyleUrl:
            return true;
        default:
            return false;
        }
    }
    // The texts that go to the layers.
    static bool layerText(Kind kind) { return kind >= Kind::DocumentName && collects(kind); }

    // A byte order mark decides; else a declared encoding of the ANSI code
    // page's kind, UTF-8, or any other that Qt (with ICU) can decode
    // (windows-1250, ISO-8859-2, KOI8-R, Shift_JIS, ...); without one,
    // UTF-8, XML's own default.
    XmlEncoding encodingOf(const std::optional<QByteArray> &declared) const
    {
        if (!declared || *declared == "utf-8" || *declared == "utf8")
            return {};
        if (isAnsiEncoding(*declared))
            return {XmlEncoding::Ansi, {}};
        if (QStringDecoder(declared->constData()).isValid())
            return {XmlEncoding::Named, *declared};
        throw QuillmereError(msg::notReadableXml(
            fileName_, Quillmere::tr("the encoding \"%1\" is not supported").arg(QString::fromLatin1(*declared)), 1, 1));
    }

    // Decides the encoding from the first bytes, creates the parser and
    // feeds it what was held back.
    void start()
    {
        QByteArray head = std::move(head_);
        head_.clear();
        skipped_ = feed_.start(head, [this](const std::optional<QByteArray> &declared) {
            return encodingOf(declared);
        });
        // The parser is told UTF-8 whatever the declaration says: the text
        // it gets is decoded here.
        parser_ = XML_ParserCreate("UTF-8");
        if (!parser_)
            throw QuillmereError(msg::cannotReadOutOfMemory(fileName_));
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &Parser::onStart, &Parser::onEnd);
        XML_SetEntityDeclHandler(parser_, &Parser::onEntityDecl);
        XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
        feedDecoded(QByteArrayView(head).sliced(skipped_), false);
    }

    void feedDecoded(QByteArrayView bytes, bool last) { parse(feed_.convert(bytes), last); }

    void parse(QByteArrayView utf8, bool last)
    {
        if (split_.stopped())
            return;
        checkStatus(XML_Parse(parser_, utf8.data(), int(utf8.size()), last ? XML_TRUE : XML_FALSE));
    }

    void checkStatus(XML_Status status)
    {
        if (status == XML_STATUS_OK || split_.stopped())
            return;
        throw XmlFailure{failure_.isEmpty() ? QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser_))) : failure_,
                         qint64(XML_GetCurrentLineNumber(parser_)), qint64(XML_GetCurrentColumnNumber(parser_))};
    }

    void count(qsizetype got)
    {
        read_ += got;
        if (read_ > kMaxKmlSize)
            throw QuillmereError(msg::fileTooLarge(fileName_, kMaxKmlSize));
    }

    void stop(const QString &reason)
    {
        if (failure_.isEmpty())
            failure_ = reason;
        XML_StopParser(parser_, XML_FALSE);
    }

    static void onStart(void *self, const XML_Char *name, const XML_Char **attributes)
    {
        auto *p = static_cast<Parser *>(self);
        if (p->trackNames_ && !p->atSplit(name))
            return;
        p->startElement(localName(name), attributes);
    }
    static void onEnd(void *self, const XML_Char *)
    {
        auto *p = static_cast<Parser *>(self);
        if (p->trackNames_)
            --p->depth_;
        p->endElement();
    }

    // Keeps the names of the open elements while the split is undecided;
    // false when the parser stopped at the split point.
    bool atSplit(const XML_Char *name)
    {
        if (split_.due(parser_)) {
            trackNames_ = false;
            // Not inside a style or a name: what those hold is read whole.
            return !split_.decide(parser_, localName(name) == "Placemark" && openPlacemarks_ == 0
                                               && failure_.isEmpty() && context_ == openTags() && collecting_ == 0
                                               && !layers_.inStyle() && !layers_.inStyleMap());
        }
        if (names_.size() <= depth_)
            names_.resize(depth_ + 1);
        names_[depth_].assign(name);
        if (!contextKnown_ && localName(name) == "Placemark") {
            context_ = openTags();
            contextKnown_ = true;
        }
        ++depth_;
        return true;
    }
    // The start tags, without attributes, of the elements open now.
    QByteArray openTags() const
    {
        QByteArray tags;
        for (std::size_t i = 0; i < depth_; ++i)
            tags += '<' + QByteArray::fromStdString(names_[i]) + '>';
        return tags;
    }
    static void onText(void *self, const XML_Char *text, int length)
    {
        static_cast<Parser *>(self)->text(std::string_view(text, std::size_t(length)));
    }
    static void onEntityDecl(void *self, const XML_Char *, int, const XML_Char *, int, const XML_Char *,
                             const XML_Char *, const XML_Char *, const XML_Char *)
    {
        static_cast<Parser *>(self)->stop(Quillmere::tr("entity declarations are not allowed"));
    }

    static std::string_view idOf(const XML_Char **attributes)
    {
        for (const XML_Char **a = attributes; a[0]; a += 2)
            if (localName(a[0]) == "id")
                return a[1];
        return {};
    }

    // An element outside placemarks: the document, its folders and styles.
    Kind structure(std::string_view name, Kind parent, const XML_Char **attributes)
    {
        if (name == "Folder") {
            layers_.folderStarts(started_ <= copiedTags_);
            return Kind::Folder;
        }
        if (name == "Document")
            return layers_.documentStarts(started_ <= copiedTags_) ? Kind::Document : Kind::Other;
        if (name == "name") {
            if (parent == Kind::Document)
                return Kind::DocumentName;
            return parent == Kind::Folder && layers_.folderDepth() == 1 ? Kind::FolderName : Kind::Other;
        }
        if (name == "Style" && !layers_.inStyle()) {
            layers_.styleStarts(idOf(attributes));
            return Kind::Style;
        }
        if (name == "StyleMap" && !layers_.inStyleMap()) {
            layers_.styleMapStarts(idOf(attributes));
            return Kind::StyleMap;
        }
        switch (parent) {
        case Kind::Style: return name == "IconStyle" ? Kind::IconStyle : Kind::Other;
        case Kind::IconStyle: return name == "Icon" ? Kind::Icon : Kind::Other;
        case Kind::Icon: return name == "href" ? Kind::Href : Kind::Other;
        case Kind::StyleMap:
            if (name != "Pair")
                return Kind::Other;
            layers_.pairStarts();
            return Kind::Pair;
        case Kind::Pair:
            return name == "key" ? Kind::PairKey : name == "styleUrl" ? Kind::PairStyleUrl : Kind::Other;
        default: return Kind::Other;
        }
    }

    static bool isIdData(const XML_Char **attributes)
    {
        for (const XML_Char **a = attributes; a[0]; a += 2)
            if (localName(a[0]) == "name")
                return std::strcmp(a[1], "id") == 0;
        return false;
    }

    void startElement(std::string_view name, const XML_Char **attributes)
    {
        if (!failure_.isEmpty())
            return;
        if (open_.size() >= std::size_t(kMaxKmlDepth)) {
            stop(Quillmere::tr("elements are nested deeper than %1 levels").arg(kMaxKmlDepth));
            return;
        }
        const Kind parent = open_.empty() ? Kind::Other : open_.back();
        Kind kind = Kind::Other;
        ++started_;
        if (name == "Placemark") {
            openPlacemark();
            kind = Kind::Placemark;
        } else if (openPlacemarks_ > 0) {
            Placemark &p = placemark();
            if (parent == Kind::Placemark && name == "name" && !p.nameSeen) {
                kind = Kind::Name;
            } else if (parent == Kind::Placemark && name == "ExtendedData") {
                kind = Kind::ExtendedData;
            } else if (parent == Kind::Placemark && name == "styleUrl" && p.styleUrl.empty()) {
                kind = Kind::StyleUrl;
            } else if (name == "Point" && !p.inPoint) {
                p.inPoint = true;
                p.coordinatesSeen = false;
                p.coordinates.clear();
                ++p.points;
                kind = Kind::Point;
            } else if (parent == Kind::Point && name == "coordinates" && !p.coordinatesSeen) {
                kind = Kind::Coordinates;
            } else if (parent == Kind::ExtendedData && name == "Data" && !p.idSeen && isIdData(attributes)) {
                kind = Kind::DataId;
            } else if (parent == Kind::DataId && name == "value" && !p.idSeen) {
                kind = Kind::Value;
            }
        } else {
            kind = structure(name, parent, attributes);
            if (layerText(kind))
                layers_.text().clear();
        }
        open_.push_back(kind);
        if (collects(kind) && collecting_++ == 0)
            XML_SetCharacterDataHandler(parser_, &Parser::onText);
    }

    void endElement()
    {
        if (!failure_.isEmpty())
            return;
        const Kind kind = open_.back();
        open_.pop_back();
        if (collects(kind) && --collecting_ == 0)
            XML_SetCharacterDataHandler(parser_, nullptr);
        switch (kind) {
        case Kind::Name: placemark().nameSeen = true; break;
        case Kind::Coordinates: placemark().coordinatesSeen = true; break;
        case Kind::Value: placemark().idSeen = true; break;
        case Kind::Point: endPoint(); break;
        case Kind::Placemark: endPlacemark(); break;
        case Kind::Folder: layers_.folderEnds(); break;
        case Kind::DocumentName: layers_.setDocumentName(layers_.text()); break;
        case Kind::FolderName: layers_.setLayerName(layers_.text()); break;
        case Kind::Style: layers_.styleEnds(); break;
        case Kind::Href: layers_.iconHref(layers_.text()); break;
        case Kind::StyleMap: layers_.styleMapEnds(); break;
        case Kind::Pair: layers_.pairEnds(); break;
        case Kind::PairKey: layers_.pairKey(layers_.text()); break;
        case Kind::PairStyleUrl: layers_.pairStyleUrl(layers_.text()); break;
        default: break;
        }
    }

    void text(std::string_view s)
    {
        if (!failure_.isEmpty() || open_.empty())
            return;
        std::string *target = nullptr;
        switch (open_.back()) {
        case Kind::Name: target = &placemark().name; break;
        case Kind::Coordinates: target = &placemark().coordinates; break;
        case Kind::Value: target = &placemark().id; break;
        case Kind::StyleUrl: target = &placemark().styleUrl; break;
        default:
            if (!layerText(open_.back()))
                return;
            target = &layers_.text();
            break;
        }
        if (target->size() + s.size() > kMaxText) {
            stop(Quillmere::tr("a text is longer than %1").arg(msg::sizeText(qsizetype(kMaxText))));
            return;
        }
        target->append(s);
    }

    // Placemarks open now (one inside another is well-formed, if odd): their
    // slots are reused, so a million placemarks allocate no string each.
    void openPlacemark()
    {
        if (openPlacemarks_ == placemarkSlots_.size())
            placemarkSlots_.emplace_back();
        else
            placemarkSlots_[openPlacemarks_].reset();
        ++openPlacemarks_;
    }
    Placemark &placemark() { return placemarkSlots_[openPlacemarks_ - 1]; }

    void endPoint()
    {
        Placemark &p = placemark();
        p.inPoint = false;
        double lon = 0, lat = 0;
        if (p.coordinatesSeen && readCoordinates(p.coordinates, lon, lat))
            p.positions.emplace_back(lon, lat);
        else
            ++p.unusable;
    }

    // Every usable point is a POI with the placemark's name, the ID on the
    // first only; a placemark without any point, and each point without
    // usable coordinates, is counted as skipped.
    void endPlacemark()
    {
        const Placemark &p = placemark();
        const auto closed = qScopeGuard([this] { --openPlacemarks_; });
        result_.skippedWithoutCoordinates += p.points == 0 ? 1 : p.unusable;
        const QByteArrayView name = trimmedUtf8Blanks(QByteArrayView(p.name.data(), qsizetype(p.name.size())));
        QByteArrayView id = trimmedUtf8Blanks(QByteArrayView(p.id.data(), qsizetype(p.id.size())));
        const auto first = std::size_t(result_.records.count());
        for (const auto &[lon, lat] : p.positions) {
            appendUtf8Poi(result_.rows, result_.records, name, id, poi::fromDegrees(lon), poi::fromDegrees(lat));
            id = {};
        }
        layers_.placemarkEnds(first, p.positions.size(), p.styleUrl);
    }

    const QString fileName_;
    XmlTextFeed feed_;
    QByteArray head_;
    QByteArray scratch_; // a chunk read before the parser can take it
    XML_Parser parser_ = nullptr; // made once the encoding is known
    QString failure_;
    std::vector<Kind> open_;
    std::vector<Placemark> placemarkSlots_;
    std::size_t openPlacemarks_ = 0;
    int collecting_ = 0; // open elements whose text is kept
    LoadResult result_;
    KmlLayers layers_;
    // Start tags met, and of them copied in front of a second half.
    qsizetype started_ = 0;
    qsizetype copiedTags_ = 0;
    qsizetype skipped_ = 0;
    qint64 read_ = 0; // bytes read by parseFrom
    // Splitting.
    bool trackNames_ = false;
    std::vector<std::string> names_;
    std::size_t depth_ = 0;
    bool contextKnown_ = false;
    QByteArray context_;
    XmlSplitPoint split_;
};

KmlStream::KmlStream(const QString &fileNameForErrors)
    : fileName_(fileNameForErrors), parser_(std::make_unique<Parser>(fileNameForErrors))
{
}
KmlStream::~KmlStream() = default;

void KmlStream::feed(QByteArrayView bytes)
{
    try {
        parser_->feed(bytes);
    } catch (const XmlFailure &f) {
        throwXmlFailure(fileName_, f);
    }
}

LoadResult KmlStream::finish()
{
    try {
        parser_->finish();
    } catch (const XmlFailure &f) {
        throwXmlFailure(fileName_, f);
    }
    return parser_->takeResult(nullptr);
}

LoadResult readKml(QByteArrayView data, const QString &fileNameForErrors)
{
    KmlStream stream(fileNameForErrors);
    stream.feed(data);
    return stream.finish();
}

LoadResult readKml(QIODevice &in, const QString &fileName)
{
    // Beyond the size limit one parser reads up to it and refuses the file.
    const XmlReader reader{"Placemark", [fileName] { return std::make_unique<KmlStream::Parser>(fileName); },
                           in.size() <= kMaxKmlSize};
    return readXmlInHalves(in, fileName, reader);
}

} // namespace quillmere
