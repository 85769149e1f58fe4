#include "DumpReader.h"

#include "AnsiCodec.h"
#include "Messages.h"
#include "DumpCleanup.h"
#include "PoiAppend.h"
#include "PoiFormats.h"
#include "PoiText.h"
#include "QuillmereError.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QScopeGuard>

#include <simdjson.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

// The JSON parser is simdjson's DOM: strict (RFC 8259: no bare keys,
// comments, trailing commas, malformed UTF-8 or lone surrogates), and its
// nesting limit of 1024 levels and its loop without recursion keep deep
// input from exhausting the stack. Numbers beyond the 64-bit integer or the
// double range are outside its limits: such a dump counts as no JSON.

namespace {

namespace od = simdjson::ondemand;
using od::json_type;

using quillmere::msg::sizeText;
using quillmere::msg::tr;

// Leaves kJsonReadAhead zero bytes allocated behind `used` bytes of `data`,
// so that the parser can read the text in place.
void finishBuffer(QByteArray &data, qsizetype used)
{
    std::memset(data.data() + used, 0, std::size_t(kJsonReadAhead));
    data.resize(used); // shrinking keeps the capacity
}

QByteArray readDumpFile(QIODevice &file, const QString &fileName, qsizetype limit)
{
    QByteArray data;
    qsizetype used = 0;
    // One byte more than the size, so that the end of the file shows.
    qsizetype capacity = file.isSequential() ? 65536 : qsizetype(qMin<qint64>(file.size(), limit)) + 1;
    data.resize(capacity + kJsonReadAhead);
    for (;;) {
        if (used == capacity) {
            if (capacity > limit)
                throw QuillmereError(
                    tr("Cannot read \"%1\": the file is larger than %2.").arg(fileName, sizeText(limit)));
            capacity = qMin(capacity * 2, limit + 1);
            data.resize(capacity + kJsonReadAhead);
        }
        const qint64 got = file.read(data.data() + used, capacity - used);
        if (got < 0)
            throw QuillmereError(quillmere::msg::cannotRead(fileName, file.errorString()));
        if (got == 0)
            break;
        used += qsizetype(got);
    }
    finishBuffer(data, used);
    return data;
}

// Spare capacity behind a QByteArray's end is allocated memory, so the
// parser may read it; otherwise the text is copied into a padded buffer.
simdjson::padded_string_view paddedView(const QByteArray &bytes, qsizetype skip, simdjson::padded_string &copy)
{
    const char *data = bytes.constData() + skip;
    const auto size = std::size_t(bytes.size() - skip);
    const qsizetype spare = bytes.capacity() - bytes.size();
    if (spare >= kJsonReadAhead)
        return simdjson::padded_string_view(data, size, size + std::size_t(spare));
    copy = simdjson::padded_string(data, size);
    return simdjson::padded_string_view(copy.data(), size, size + simdjson::SIMDJSON_PADDING);
}

// ---- Reading the document.
//
// The strict parse is simdjson's DOM, and the entries are read from it: its
// navigation is cheap however large the parts between the entries are. But
// the DOM keeps a number's value only, and two rules need its text as
// written: a name or ID given as a number is shown as written (1.50 stays
// "1.50"), and an integer is a number written without fraction or exponent
// (-0 is one, -0.0 is not). An integer value settles both without the text,
// except for a negative zero. So reading from the DOM raises NeedsSource at
// the first number whose text it cannot know, and the entries are read again
// from the source with simdjson's On-Demand API. It is exact, but slower,
// as it walks the whole text for each of the five forms.
//
// Both readers give the same answers to the same questions (the kinds
// below); the entry tables further down are written once for both.

struct NeedsSource {};

// A coordinate given as a string ("52.37"): the string must be exactly one
// JSON number, without spaces, and is read by the parser's number rules.
class NumberInString {
public:
    bool read(std::string_view s, double &out)
    {
        if (s.empty() || s.find_first_not_of("0123456789+-.eE") != std::string_view::npos)
            return false;
        simdjson::dom::element e;
        return !parser_.parse(s.data(), s.size()).get(e) && e.is_number() && !e.get_double().get(out);
    }

private:
    simdjson::dom::parser parser_;
};

// The interface of both readers, for the entry tables below:
//   text, boolean, int32, degrees: whether a value has that kind, and its value;
//   members(v, names, visit): visit(i, m) for the first member m named names[i];
//   elements(v, visit): visit(e) for each element; false if `v` is no array;
//   keyedMembers(v, visit): visit(name, m) for each member;
//   top(): the top-level object, known to be one.
template <std::size_t N>
using Names = std::string_view[N];

class DomJson {
public:
    using Value = simdjson::dom::element;
    using Type = simdjson::dom::element_type;

    explicit DomJson(Value root) : root_(root) {}

    // Text: a string; a number, true or false as written; null as empty text.
    bool text(Value v, QString &out)
    {
        switch (v.type()) {
        case Type::STRING: {
            const std::string_view s = v.get_string().value_unsafe();
            out = QString::fromUtf8(s.data(), qsizetype(s.size()));
            return true;
        }
        case Type::INT64: // integers have one JSON spelling, but for -0
            out = QString::number(qint64(v.get_int64().value_unsafe()));
            return true;
        case Type::UINT64:
            out = QString::number(quint64(v.get_uint64().value_unsafe()));
            return true;
        case Type::DOUBLE:
            throw NeedsSource{};
        case Type::BOOL:
            out = v.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
            return true;
        case Type::NULL_VALUE:
            out.clear();
            return true;
        default:
            return false;
        }
    }

    bool boolean(Value v, bool &out) { return !v.get_bool().get(out); }

    bool int32(Value v, qint32 &out)
    {
        if (v.type() == Type::DOUBLE) {
            const double d = v.get_double().value_unsafe();
            if (d == 0 && std::signbit(d))
                throw NeedsSource{}; // -0, or -0.0?
            return false;
        }
        std::int64_t i = 0;
        if (v.type() != Type::INT64 || v.get_int64().get(i))
            return false;
        if (i < std::numeric_limits<qint32>::min() || i > std::numeric_limits<qint32>::max())
            return false;
        out = qint32(i);
        return true;
    }

    bool degrees(Value v, double &out)
    {
        if (v.is_number())
            return !v.get_double().get(out);
        std::string_view s;
        return v.type() == Type::STRING && !v.get_string().get(s) && numbers_.read(s, out);
    }

    template <std::size_t N, class Visit>
    void members(Value v, const Names<N> &names, Visit &&visit)
    {
        simdjson::dom::object object;
        if (v.get_object().get(object))
            return;
        for (std::size_t i = 0; i < N; ++i) {
            Value m;
            if (!object.at_key(names[i]).get(m)) // the first member of the name
                visit(i, m);
        }
    }

    // Returns false when `v` is not an array.
    template <class Visit>
    bool elements(Value v, Visit &&visit)
    {
        simdjson::dom::array array;
        if (v.get_array().get(array))
            return false;
        for (Value e : array)
            visit(e);
        return true;
    }

    template <class Visit>
    void keyedMembers(Value v, Visit &&visit)
    {
        simdjson::dom::object object;
        if (v.get_object().get(object))
            return;
        for (const simdjson::dom::key_value_pair member : object)
            visit(QString::fromUtf8(member.key.data(), qsizetype(member.key.size())), member.value);
    }

    Value top() { return root_; }

private:
    Value root_;
    NumberInString numbers_;
};

class SourceJson {
public:
    using Value = od::value;

    explicit SourceJson(od::document &doc) : doc_(doc) {}

    bool text(Value v, QString &out)
    {
        json_type type;
        if (v.type().get(type))
            return false;
        switch (type) {
        case json_type::string: {
            std::string_view s;
            if (v.get_string().get(s))
                return false;
            out = QString::fromUtf8(s.data(), qsizetype(s.size()));
            return true;
        }
        case json_type::number:
        case json_type::boolean: {
            const std::string_view t = token(v);
            out = QString::fromLatin1(t.data(), qsizetype(t.size()));
            return true;
        }
        case json_type::null:
            out.clear();
            return true;
        default:
            return false;
        }
    }

    bool boolean(Value v, bool &out)
    {
        json_type type;
        return !v.type().get(type) && type == json_type::boolean && !v.get_bool().get(out);
    }

    // An optional minus and digits, within 32 bits; decided on the text.
    bool int32(Value v, qint32 &out)
    {
        json_type type;
        if (v.type().get(type) || type != json_type::number)
            return false;
        std::string_view t = token(v);
        const bool negative = !t.empty() && t.front() == '-';
        if (negative)
            t.remove_prefix(1);
        // Valid JSON has no leading zeros, so more than 10 digits is out of range.
        if (t.empty() || t.size() > 10)
            return false;
        qint64 value = 0;
        for (const char c : t) {
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
        }
        if (negative)
            value = -value;
        if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
            return false;
        out = qint32(value);
        return true;
    }

    bool degrees(Value v, double &out)
    {
        json_type type;
        if (v.type().get(type))
            return false;
        if (type == json_type::number)
            return !v.get_double().get(out);
        std::string_view s;
        return type == json_type::string && !v.get_string().get(s) && numbers_.read(s, out);
    }

    // Members are met in file order, so the first of a name is the one visited.
    template <std::size_t N, class Visit>
    void members(Value v, const Names<N> &names, Visit &&visit)
    {
        od::object object;
        if (v.get_object().get(object))
            return;
        bool seen[N] = {};
        for (auto member : object) {
            std::string_view key;
            if (member.unescaped_key().get(key))
                return;
            for (std::size_t i = 0; i < N; ++i) {
                if (!seen[i] && key == names[i]) {
                    seen[i] = true;
                    Value m;
                    if (member.value().get(m))
                        return;
                    visit(i, m);
                    break;
                }
            }
        }
    }

    template <class Visit>
    bool elements(Value v, Visit &&visit)
    {
        od::array array;
        if (v.get_array().get(array))
            return false;
        for (auto item : array) {
            Value e;
            if (item.get(e))
                break;
            visit(e);
        }
        return true;
    }

    template <class Visit>
    void keyedMembers(Value v, Visit &&visit)
    {
        od::object object;
        if (v.get_object().get(object))
            return;
        for (auto member : object) {
            std::string_view key;
            Value e;
            if (member.unescaped_key().get(key))
                return;
            // Taken before the value is read: the view points into the parser's string buffer.
            const QString name = QString::fromUtf8(key.data(), qsizetype(key.size()));
            if (member.value().get(e))
                return;
            visit(name, e);
        }
    }

    // Each form starts again from the top: they are read in a fixed order,
    // whatever their order in the file.
    Value top()
    {
        doc_.rewind();
        Value v;
        return doc_.get_value().get(v) ? Value() : v;
    }

private:
    // A token as written; raw_json_token() includes the whitespace after it.
    static std::string_view token(Value &v)
    {
        std::string_view t = v.raw_json_token();
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n' || t.back() == '\r'))
            t.remove_suffix(1);
        return t;
    }

    od::document &doc_;
    NumberInString numbers_;
};

// ---- The entry tables, for either reader.

struct Target {
    TRowList &view;
    TPOIList &list;
    qsizetype &skipped; // entries marked as removed
};

// Coordinates in millionths of a degree, both required.
struct Millionths {
    qint32 lon = 0, lat = 0;
    bool hasLon = false, hasLat = false;

    template <class Json>
    void read(Json &json, typename Json::Value v)
    {
        json.members(v, {"longitude", "latitude"}, [&](std::size_t i, typename Json::Value x) {
            if (i == 0)
                hasLon = json.int32(x, lon);
            else
                hasLat = json.int32(x, lat);
        });
    }
    bool complete() const { return hasLon && hasLat; }
};

// "removed", when it is a boolean. Only an explicit false keeps an entry.
template <class Json>
std::optional<bool> readRemoved(Json &json, typename Json::Value v)
{
    bool b = false;
    return json.boolean(v, b) ? std::optional<bool>(b) : std::nullopt;
}

// An element of "favorites.favorites".
template <class Json>
void readFavourite(Json &json, typename Json::Value element, Target &target)
{
    using Value = typename Json::Value;
    std::optional<bool> removed;
    QString name, id;
    bool hasName = false, hasId = false;
    Millionths at;
    json.members(element, {"removed", "favorite"}, [&](std::size_t i, Value v) {
        if (i == 0) {
            removed = readRemoved(json, v);
            return;
        }
        json.members(v, {"name", "id", "location"}, [&](std::size_t j, Value w) {
            if (j == 0)
                hasName = json.text(w, name);
            else if (j == 1)
                hasId = json.text(w, id);
            else
                at.read(json, w);
        });
    });
    if (removed == true)
        ++target.skipped;
    if (removed != false || !hasName || !hasId || !at.complete())
        return;
    appendPoi(target.view, target.list, name, id, poi::fromMillionths(at.lon), poi::fromMillionths(at.lat));
}

// "mapLocation.pointLatLon": [latitude, longitude, ...] in degrees. Anything
// but an array means no coordinates (0, 0); an array must start with two
// numbers.
template <class Json>
bool readLatLon(Json &json, typename Json::Value v, double &lat, double &lon)
{
    int count = 0;
    bool ok = true;
    const bool isArray = json.elements(v, [&](typename Json::Value e) {
        if (count < 2)
            ok = ok && json.degrees(e, count == 0 ? lat : lon);
        ++count;
    });
    return !isArray || (ok && count >= 2);
}

// An element of "places"; it has no "removed".
template <class Json>
void readPlace(Json &json, typename Json::Value element, Target &target)
{
    using Value = typename Json::Value;
    QString name, id;
    bool hasName = false, hasId = false, coordinatesOk = true;
    double lat = 0, lon = 0;
    json.members(element, {"mapLocation", "id"}, [&](std::size_t i, Value v) {
        if (i == 1) {
            hasId = json.text(v, id);
            return;
        }
        json.members(v, {"locationInfo", "pointLatLon"}, [&](std::size_t j, Value w) {
            if (j == 1) {
                coordinatesOk = readLatLon(json, w, lat, lon);
                return;
            }
            json.members(w, {"customName"}, [&](std::size_t, Value x) { hasName = json.text(x, name); });
        });
    });
    if (!hasName || !hasId || !coordinatesOk)
        return;
    appendPoi(target.view, target.list, name, id, poi::fromDegrees(lon), poi::fromDegrees(lat));
}

// A member of a "stores" object: the member's name is the entry's key.
template <class Json>
void readStored(Json &json, const QString &key, typename Json::Value entry, Target &target)
{
    using Value = typename Json::Value;
    std::optional<bool> removed;
    QString name;
    bool hasName = false;
    Millionths at;
    json.members(entry, {"removed", "value"}, [&](std::size_t i, Value v) {
        if (i == 0) {
            removed = readRemoved(json, v);
            return;
        }
        json.members(v, {"metadata", "location"}, [&](std::size_t j, Value w) {
            if (j == 0) {
                json.members(w, {"name"}, [&](std::size_t, Value x) { hasName = json.text(x, name); });
                return;
            }
            json.members(w, {"pointPosition"}, [&](std::size_t, Value x) { at.read(json, x); });
        });
    });
    if (removed == true)
        ++target.skipped;
    if (removed != false || !hasName || !at.complete())
        return;
    // The row shows the key as it is; the record's ID is the key converted,
    // then stripped of the bytes 0x00-0x20.
    const QStringView text = poi::trimmed(name);
    TPOIData record{ansi::fromUnicode(text), poi::trimmed(ansi::fromUnicode(key)).toByteArray(),
                    poi::fromMillionths(at.lon), poi::fromMillionths(at.lat)};
    appendRowAndRecord(target.view, target.list, text.toString(), key, std::move(record));
}

// Visits the value at `first`, or at `first.second`, of the top-level object.
template <class Json, class Visit>
void atPath(Json &json, std::string_view first, std::string_view second, Visit &&visit)
{
    const Names<1> outer = {first}, inner = {second};
    json.members(json.top(), outer, [&](std::size_t, typename Json::Value v) {
        if (second.empty())
            visit(v);
        else
            json.members(v, inner, [&](std::size_t, typename Json::Value w) { visit(w); });
    });
}

template <class Json>
void readForms(Json &json, Target &target)
{
    using Value = typename Json::Value;
    atPath(json, "favorites", "favorites", [&](Value v) {
        json.elements(v, [&](Value e) { readFavourite(json, e, target); });
    });
    atPath(json, "places", {}, [&](Value v) { json.elements(v, [&](Value e) { readPlace(json, e, target); }); });
    for (const std::string_view store : {"nav-favorites-root", "nav-homes-root", "nav-works-root"}) {
        atPath(json, "stores", store, [&](Value v) {
            json.keyedMembers(v, [&](const QString &key, Value e) { readStored(json, key, e, target); });
        });
    }
}

} // namespace

namespace quillmere {

QByteArray inflateDump(const QByteArray &compressed, const QString &fileNameForErrors, qsizetype limit)
{
    const QString &fileName = fileNameForErrors;
    limit = qBound(qsizetype(0), limit, qsizetype(1) << 60); // so that limit + 1 and doubling cannot overflow
    z_stream s{};
    // 15 + 32: a 32 KiB window, gzip or zlib header detected automatically.
    if (inflateInit2(&s, 47) != Z_OK)
        throw QuillmereError(tr("\"%1\" cannot be decompressed: there is not enough memory.").arg(fileName));
    const auto end = qScopeGuard([&s] { inflateEnd(&s); });

    const auto *in = reinterpret_cast<const Bytef *>(compressed.constData());
    qsizetype inLeft = compressed.size();
    constexpr qsizetype chunk = qsizetype(1) << 30; // zlib counts in 32 bits
    // limit + 1: inflating one byte beyond the limit proves it is exceeded.
    qsizetype capacity = qMin(limit + 1, qMax(4 * inLeft, qsizetype(65536)));
    QByteArray out;
    out.resize(capacity + kJsonReadAhead);
    qsizetype used = 0;
    for (;;) {
        if (s.avail_in == 0 && inLeft > 0) {
            const qsizetype n = qMin(inLeft, chunk);
            s.next_in = const_cast<Bytef *>(in);
            s.avail_in = uInt(n);
            in += n;
            inLeft -= n;
        }
        if (used == capacity) {
            capacity = qMin(capacity * 2, limit + 1);
            out.resize(capacity + kJsonReadAhead);
        }
        const qsizetype room = qMin(capacity - used, chunk);
        s.next_out = reinterpret_cast<Bytef *>(out.data() + used);
        s.avail_out = uInt(room);
        const int rc = inflate(&s, Z_NO_FLUSH);
        used += room - qsizetype(s.avail_out);
        if (used > limit)
            throw QuillmereError(tr("\"%1\" cannot be decompressed: its content is larger than %2.")
                                     .arg(fileName, sizeText(limit)));
        if (rc == Z_STREAM_END)
            break; // whatever follows the first stream is not read
        if (rc == Z_OK)
            continue;
        if (rc == Z_BUF_ERROR && s.avail_in == 0 && inLeft == 0)
            throw QuillmereError(
                tr("\"%1\" cannot be decompressed: the compressed data ends too early, the file is truncated.")
                    .arg(fileName));
        if (rc == Z_MEM_ERROR)
            throw QuillmereError(tr("\"%1\" cannot be decompressed: there is not enough memory.").arg(fileName));
        throw QuillmereError(tr("\"%1\" cannot be decompressed: it is not gzip or zlib data, or it is damaged (%2).")
                                 .arg(fileName, QString::fromLatin1(s.msg ? s.msg : "no stream end")));
    }
    finishBuffer(out, used);
    return out;
}

LoadResult readDump(const QByteArray &json, const QString &fileNameForErrors, DumpWalk walk)
{
    const QString &fileName = fileNameForErrors;
    const qsizetype skip = json.startsWith("\xEF\xBB\xBF") ? 3 : 0; // UTF-8 byte-order mark
    simdjson::padded_string copy;
    simdjson::padded_string_view text = paddedView(json, skip, copy);
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    auto parse = [&] {
        const simdjson::error_code error = parser.parse(text).get(root);
        if (error == simdjson::MEMALLOC)
            throw QuillmereError(quillmere::msg::cannotReadOutOfMemory(fileName));
        return error == simdjson::SUCCESS;
    };
    bool parsed = parse();
    QByteArray cleaned;
    if (!parsed) {
        // Only a dump that is not JSON is cleaned up: the clean-ups could
        // change the text of a valid one.
        if (std::optional<QByteArray> repaired = CleanUpOldDump(QByteArrayView(json).sliced(skip))) {
            cleaned = std::move(*repaired);
            copy = simdjson::padded_string();
            text = paddedView(cleaned, 0, copy);
            parsed = parse();
        }
    }

    LoadResult result;
    if (!parsed) {
        result.usable = false;
        return result;
    }
    if (!root.is_object())
        throw QuillmereError(
            tr("\"%1\" is not a MyDrive backup: its top-level JSON value is not an object.").arg(fileName));

    Target target{result.rows, result.records, result.skippedEntries};
    bool fromSource = walk == DumpWalk::Source;
    if (!fromSource) {
        try {
            DomJson dom(root);
            readForms(dom, target);
        } catch (const NeedsSource &) {
            result = LoadResult();
            fromSource = true;
        }
    }
    if (fromSource) {
        od::parser sourceParser;
        od::document doc;
        if (const simdjson::error_code error = sourceParser.iterate(text).get(doc))
            throw QuillmereError(
                quillmere::msg::cannotRead(fileName, QString::fromUtf8(simdjson::error_message(error))));
        SourceJson source(doc);
        readForms(source, target);
    }
    return result;
}

QByteArray readDumpBytes(QIODevice &in, const QString &fileName)
{
    QByteArray bytes = readDumpFile(in, fileName, kMaxDumpSize);
    if (fileExtension(fileName).compare(u".gz", Qt::CaseInsensitive) == 0)
        bytes = inflateDump(bytes, fileName);
    return bytes;
}

LoadResult readDump(QIODevice &in, const QString &fileName) { return readDump(readDumpBytes(in, fileName), fileName); }

} // namespace quillmere
