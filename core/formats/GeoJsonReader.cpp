#include "core/formats/GeoJsonFile.h"

#include "core/CoordinateText.h"
#include "core/formats/LayerGroups.h"
#include "core/formats/MapsLink.h"
#include "core/formats/dump/DumpReader.h"
#include "core/formats/dump/JsonGrammar.h"
#include "core/Messages.h"
#include "core/PoiAppend.h"
#include "core/PoiText.h"
#include "core/QuillmereError.h"
#include "core/Utf8PoiText.h"

#include <simdjson.h>

#include <charconv>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

// simdjson's DOM, as for backups: strict, and its depth limit (1024 levels)
// keeps deep nesting from exhausting the stack.

namespace quillmere {

namespace {

using Element = simdjson::dom::element;
using Type = simdjson::dom::element_type;

// The text behind `skip` bytes as simdjson wants it: read in place when the
// array has spare capacity behind its end, else copied.
simdjson::padded_string_view paddedText(const QByteArray &bytes, qsizetype skip, simdjson::padded_string &copy)
{
    const char *data = bytes.constData() + skip;
    const auto size = std::size_t(bytes.size() - skip);
    if (bytes.capacity() - bytes.size() >= qsizetype(simdjson::SIMDJSON_PADDING))
        return simdjson::padded_string_view(data, size, size + std::size_t(bytes.capacity() - bytes.size()));
    copy = simdjson::padded_string(data, size);
    return simdjson::padded_string_view(copy.data(), size, size + simdjson::SIMDJSON_PADDING);
}

// The member `key` of `v`, when `v` is an object that has one.
bool member(Element v, std::string_view key, Element &out)
{
    simdjson::dom::object object;
    return !v.get_object().get(object) && !object.at_key(key).get(out);
}

bool stringMember(Element v, std::string_view key, std::string_view &out)
{
    Element m;
    return member(v, key, m) && !m.get_string().get(out);
}

bool isLineOrArea(std::string_view type)
{
    return type == "LineString" || type == "MultiLineString" || type == "Polygon" || type == "MultiPolygon";
}

bool isGeometry(std::string_view type)
{
    return type == "Point" || type == "MultiPoint" || type == "GeometryCollection" || isLineOrArea(type);
}

// "FeatureCollection", "Feature", a geometry's type or empty: what the
// top-level value is. A bare geometry reads like a collection of one
// feature without properties.
std::string_view topLevelType(Element root)
{
    std::string_view type;
    if (!stringMember(root, "type", type))
        return {};
    return type == "FeatureCollection" || type == "Feature" || isGeometry(type) ? type : std::string_view();
}

// Whether `key` is `alias` (lower case) but for ASCII letter case.
bool sameKey(std::string_view key, std::string_view alias)
{
    if (key.size() != alias.size())
        return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != alias[i])
            return false;
    }
    return true;
}

// The value of the first of `aliases` (lower case) that the object `v`
// holds with a value `takes` accepts, keys matched without regard to letter
// case, as a CSV file's header is. Of one alias in several spellings
// ("name", "Name"), the lower-case one counts, else the first.
bool aliasMember(Element v, std::initializer_list<std::string_view> aliases, bool (*takes)(Element), Element &out)
{
    simdjson::dom::object object;
    if (v.get_object().get(object))
        return false;
    std::size_t best = aliases.size();
    bool lowerCase = false;
    for (const simdjson::dom::key_value_pair field : object) {
        std::size_t i = 0;
        for (const std::string_view alias : aliases) {
            if (i > best)
                break;
            if (sameKey(field.key, alias)) {
                const bool lower = field.key == alias;
                if ((i < best || (lower && !lowerCase)) && takes(field.value)) {
                    best = i;
                    lowerCase = lower;
                    out = field.value;
                }
                break;
            }
            ++i;
        }
    }
    return best < aliases.size();
}

bool isText(Element v) { return v.type() == Type::STRING; }
bool isTextOrNumber(Element v) { return v.type() == Type::STRING || v.is_number(); }

// The name: the first of the CSV reader's name columns that the properties
// hold as text, else the location's name of either Takeout form.
std::string_view featureName(Element properties)
{
    std::string_view name;
    Element value;
    if (aliasMember(properties, {"name", "title", "label", "business name"}, &isText, value))
        return value.get_string().value_unsafe();
    Element location;
    if (member(properties, "location", location) && stringMember(location, "name", name))
        return name;
    if (member(properties, "Location", location) && stringMember(location, "Business Name", name))
        return name;
    return {};
}

// The ID: text as it is, a number in decimal (the shortest form that reads
// back to the same double for a fraction).
std::string_view idText(Element id, char (&buffer)[32])
{
    std::string_view text;
    switch (id.type()) {
    case Type::STRING:
        return id.get_string().get(text) ? std::string_view() : text;
    case Type::INT64: {
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::int64_t(id.get_int64().value_unsafe()));
        return std::string_view(buffer, std::size_t(r.ptr - buffer));
    }
    case Type::UINT64: {
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::uint64_t(id.get_uint64().value_unsafe()));
        return std::string_view(buffer, std::size_t(r.ptr - buffer));
    }
    case Type::DOUBLE: {
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, id.get_double().value_unsafe());
        return std::string_view(buffer, std::size_t(r.ptr - buffer));
    }
    default:
        return {};
    }
}

// The first of `aliases` that the properties hold as text or a number, else
// the feature's own `id` (RFC 7946 puts it there).
std::string_view featureId(Element feature, const Element *properties,
                           std::initializer_list<std::string_view> aliases, char (&buffer)[32])
{
    Element id;
    if ((properties && aliasMember(*properties, aliases, &isTextOrNumber, id)) || member(feature, "id", id))
        return idText(id, buffer);
    return {};
}

// A position [lon, lat, ...] with usable coordinates.
bool position(Element coordinates, double &lon, double &lat)
{
    simdjson::dom::array array;
    if (coordinates.get_array().get(array) || array.size() < 2)
        return false;
    return array.at(0).is_number() && array.at(1).is_number() && !array.at(0).get_double().get(lon) &&
           !array.at(1).get_double().get(lat) && usableCoordinates(lon, lat);
}

struct Point {
    double lon = 0, lat = 0;
};

// A file's POIs, and what its geometries were: a file whose geometries are
// lines and areas, and no point, is refused.
struct Reading {
    LoadResult result;
    LayerGroups layers;
    bool anyPoint = false;      // a Point or MultiPoint, usable or not, or a Takeout place
    bool anyLineOrArea = false; // a LineString, Polygon or their Multi forms
};

// Adds the usable positions of a Point, a MultiPoint or the Points and
// MultiPoints of a GeometryCollection (nested ones too) to `points`, and
// counts what is not usable: each unusable position, and each geometry of
// another kind, without coordinates or without any member.
void collectPoints(Element geometry, Reading &reading, std::vector<Point> &points)
{
    qsizetype &unusable = reading.result.skippedWithoutCoordinates;
    std::string_view type;
    if (!stringMember(geometry, "type", type)) {
        ++unusable;
        return;
    }
    if (type == "GeometryCollection") {
        Element geometries;
        simdjson::dom::array array;
        if (!member(geometry, "geometries", geometries) || geometries.get_array().get(array) || array.size() == 0) {
            ++unusable;
            return;
        }
        for (Element g : array)
            collectPoints(g, reading, points);
        return;
    }
    reading.anyPoint = reading.anyPoint || type == "Point" || type == "MultiPoint";
    reading.anyLineOrArea = reading.anyLineOrArea || isLineOrArea(type);
    Element coordinates;
    if (!member(geometry, "coordinates", coordinates)) {
        ++unusable;
        return;
    }
    Point p;
    if (type == "Point") {
        if (position(coordinates, p.lon, p.lat))
            points.push_back(p);
        else
            ++unusable;
        return;
    }
    simdjson::dom::array array;
    if (type != "MultiPoint" || coordinates.get_array().get(array) || array.size() == 0) {
        ++unusable;
        return;
    }
    for (Element c : array) {
        if (position(c, p.lon, p.lat))
            points.push_back(p);
        else
            ++unusable;
    }
}

// ---- Google Takeout's saved places. A feature is Takeout's when its
// properties have `google_maps_url` (2020 on) or "Google Maps URL" (before,
// with "Title" and "Location"). Google writes a place it has no position
// for at [0, 0]; the position then comes from the older form's "Geo
// Coordinates" (unless they are 0, 0 too) or from the link, else the place
// is skipped.

bool degreesMember(Element object, std::string_view key, double &out)
{
    Element value;
    if (!member(object, key, value))
        return false;
    std::string_view text;
    if (!value.get_string().get(text))
        return parseDegrees(text, false, out);
    return value.is_number() && !value.get_double().get(out);
}

bool takeoutPosition(Element feature, Element properties, std::string_view link, double &lon, double &lat)
{
    Element geometry, coordinates;
    std::string_view type;
    if (member(feature, "geometry", geometry) && stringMember(geometry, "type", type) && type == "Point" &&
        member(geometry, "coordinates", coordinates) && position(coordinates, lon, lat) && (lon != 0 || lat != 0))
        return true;
    Element location, geo;
    if (member(properties, "Location", location) && member(location, "Geo Coordinates", geo) &&
        degreesMember(geo, "Latitude", lat) && degreesMember(geo, "Longitude", lon) && usableCoordinates(lon, lat) &&
        (lon != 0 || lat != 0))
        return true;
    return positionOfMapsLink(link, lon, lat);
}

// The name the user saw in the list: the newer form's location name; the
// older form's "Title", else its "Business Name"; else the address. Empty
// when there is none of them.
std::string_view takeoutName(Element properties)
{
    std::string_view name;
    Element location, oldLocation;
    const bool hasLocation = member(properties, "location", location);
    const bool hasOldLocation = member(properties, "Location", oldLocation);
    if ((hasLocation && stringMember(location, "name", name)) || stringMember(properties, "Title", name) ||
        (hasOldLocation && stringMember(oldLocation, "Business Name", name)) ||
        (hasLocation && stringMember(location, "address", name)) ||
        (hasOldLocation && stringMember(oldLocation, "Address", name)))
        return name;
    return {};
}

void append(LoadResult &result, std::string_view name, std::string_view id, const Point &p)
{
    appendUtf8Poi(result.rows, result.records,
                  trimmedUtf8Blanks(QByteArrayView(name.data(), qsizetype(name.size()))),
                  trimmedUtf8Blanks(QByteArrayView(id.data(), qsizetype(id.size()))), poi::fromDegrees(p.lon),
                  poi::fromDegrees(p.lat));
}

// The records from `firstRecord` on are the feature's: the property that
// names a layer puts them into one (text or a number, as an ID). When a
// feature names one, features that do not, before it (LayerGroups adds
// those) or after it, are in the layer of the empty name.
void groupFeature(Element feature, qsizetype firstRecord, Reading &reading)
{
    const qsizetype records = reading.result.records.count() - firstRecord;
    Element properties, layer;
    char buffer[32];
    std::string_view value;
    if (records <= 0)
        return;
    if (member(feature, "properties", properties) &&
        aliasMember(properties, {"category", "layer", "folder", "group"}, &isTextOrNumber, layer))
        value = idText(layer, buffer);
    else if (!reading.layers.started())
        return;
    reading.layers.add(quint32(firstRecord), quint32(records),
                       trimmedUtf8Blanks(QByteArrayView(value.data(), qsizetype(value.size()))));
}

void readFeaturePoints(Element feature, Reading &reading)
{
    LoadResult &result = reading.result;
    Element properties;
    const bool hasProperties = member(feature, "properties", properties);
    char idBuffer[32];
    std::string_view link;
    if (hasProperties &&
        (stringMember(properties, "google_maps_url", link) || stringMember(properties, "Google Maps URL", link))) {
        // Takeout's "Comment" is Google's note on the place, not an ID.
        const std::string_view id = featureId(feature, &properties, {"id"}, idBuffer);
        reading.anyPoint = true;
        Point p;
        if (takeoutPosition(feature, properties, link, p.lon, p.lat))
            append(result, takeoutName(properties), id, p);
        else
            ++result.skippedWithoutCoordinates;
        return;
    }
    // The CSV reader's ID columns.
    const std::string_view id = featureId(feature, hasProperties ? &properties : nullptr,
                                          {"id", "key", "identifier", "cmt", "comment"}, idBuffer);
    Element geometry;
    std::vector<Point> points;
    if (member(feature, "geometry", geometry))
        collectPoints(geometry, reading, points);
    else
        ++result.skippedWithoutCoordinates;
    const std::string_view name = hasProperties ? featureName(properties) : std::string_view();
    // Every point of a MultiPoint or GeometryCollection is a POI with the
    // feature's name; the ID goes with the first only, as IDs name one POI.
    for (std::size_t i = 0; i < points.size(); ++i)
        append(result, name, i == 0 ? id : std::string_view(), points[i]);
}

void readFeature(Element feature, Reading &reading)
{
    const qsizetype firstRecord = reading.result.records.count();
    readFeaturePoints(feature, reading);
    groupFeature(feature, firstRecord, reading);
}

// Throws when the file's geometries are lines and areas without any point.
LoadResult readFeatures(Element root, std::string_view type, const QString &fileName)
{
    Reading reading;
    LoadResult &result = reading.result;
    if (type == "Feature") {
        readFeature(root, reading);
    } else if (type != "FeatureCollection") {
        std::vector<Point> points;
        collectPoints(root, reading, points);
        for (const Point &p : points)
            append(result, {}, {}, p);
    } else {
        Element features;
        simdjson::dom::array array;
        if (member(root, "features", features) && !features.get_array().get(array)) {
            result.records.reserve(qsizetype(array.size()));
            result.rows.reserve(qsizetype(array.size()));
            for (Element feature : array)
                readFeature(feature, reading);
        } // else a collection without features holds none
    }
    if (!reading.anyPoint && reading.anyLineOrArea)
        throw QuillmereError(msg::geoJsonWithoutPoints(fileName));
    result.layers = reading.layers.take();
    return std::move(result);
}

struct Parsed {
    simdjson::dom::parser parser;
    simdjson::padded_string copy;
    Element root;
    simdjson::error_code error = simdjson::SUCCESS;
};

qsizetype byteOrderMark(const QByteArray &json) { return json.startsWith("\xEF\xBB\xBF") ? 3 : 0; }

void parse(const QByteArray &json, const QString &fileName, Parsed &out)
{
    const qsizetype skip = byteOrderMark(json);
    out.error = out.parser.parse(paddedText(json, skip, out.copy)).get(out.root);
    if (out.error == simdjson::MEMALLOC)
        throw QuillmereError(msg::cannotReadOutOfMemory(fileName));
}

// The message for a text the parser refused: simdjson's reason (without its
// full stop) and, where the text breaks the JSON grammar, the line and
// column as the other readers give them (lines end at LF, CR LF or CR;
// columns count characters, not bytes).
QString syntaxError(const QByteArray &json, simdjson::error_code error, const QString &fileName)
{
    QString reason = QString::fromUtf8(simdjson::error_message(error));
    while (reason.endsWith(u'.'))
        reason.chop(1);
    const std::string_view text(json.constData() + byteOrderMark(json), std::size_t(json.size() - byteOrderMark(json)));
    const std::size_t at = json::syntaxErrorAt(text);
    if (at == std::string_view::npos) // JSON that simdjson cannot hold (a number beyond 64 bits)
        return msg::notReadableGeoJson(fileName, reason);
    qsizetype line = 1, column = 1;
    for (std::size_t i = 0; i < at; ++i) {
        const char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++line;
            column = 1;
        } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return msg::notReadableGeoJsonAt(fileName, reason, line, column);
}

} // namespace

LoadResult readGeoJson(const QByteArray &json, const QString &fileNameForErrors)
{
    Parsed parsed;
    parse(json, fileNameForErrors, parsed);
    if (parsed.error)
        throw QuillmereError(syntaxError(json, parsed.error, fileNameForErrors));
    const std::string_view type = topLevelType(parsed.root);
    if (type.empty())
        throw QuillmereError(msg::notReadableGeoJson(
            fileNameForErrors, Quillmere::tr("its top-level value is not a FeatureCollection or a Feature")));
    return readFeatures(parsed.root, type, fileNameForErrors);
}

std::optional<LoadResult> readGeoJsonIfFeatures(const QByteArray &json, const QString &fileNameForErrors)
{
    // Only a text that names a feature or a geometry can be GeoJSON: a
    // backup needs no second parse.
    const QByteArrayView text(json);
    if (!text.contains("\"Feature") && !text.contains("Point\"") && !text.contains("LineString\"") &&
        !text.contains("Polygon\"") && !text.contains("GeometryCollection\""))
        return std::nullopt;
    Parsed parsed;
    parse(json, fileNameForErrors, parsed);
    if (parsed.error)
        return std::nullopt;
    const std::string_view type = topLevelType(parsed.root);
    if (type.empty())
        return std::nullopt;
    return readFeatures(parsed.root, type, fileNameForErrors);
}

LoadResult readGeoJson(QIODevice &in, const QString &fileName)
{
    return readGeoJson(readDumpBytes(in, fileName, DumpPacking::Plain), fileName);
}

LoadResult readBackupOrGeoJson(QIODevice &in, const QString &fileName, DumpPacking packing)
{
    const QByteArray bytes = readDumpBytes(in, fileName, packing);
    if (std::optional<LoadResult> features = readGeoJsonIfFeatures(bytes, fileName))
        return std::move(*features);
    return readDump(bytes, fileName);
}

} // namespace quillmere
