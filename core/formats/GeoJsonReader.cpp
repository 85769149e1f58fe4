#include "core/formats/GeoJsonFile.h"

#include "core/CoordinateText.h"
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

// "FeatureCollection", "Feature", "Point", "MultiPoint" or empty: what the
// top-level value is. A bare geometry reads like a collection of one
// feature without properties.
std::string_view topLevelType(Element root)
{
    std::string_view type;
    if (!stringMember(root, "type", type))
        return {};
    return type == "FeatureCollection" || type == "Feature" || type == "Point" || type == "MultiPoint"
               ? type
               : std::string_view();
}

// The name: the first of the members that is a string.
std::string_view featureName(Element properties)
{
    std::string_view name;
    if (stringMember(properties, "name", name) || stringMember(properties, "title", name) ||
        stringMember(properties, "Title", name))
        return name;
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

// `properties.id`, else the feature's own `id` (RFC 7946 puts it there).
std::string_view featureId(Element feature, const Element *properties, char (&buffer)[32])
{
    Element id;
    if ((properties && member(*properties, "id", id)) || member(feature, "id", id))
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

// The usable positions of a Point or MultiPoint geometry, and how many of
// its positions are not usable (a geometry of another kind, or none, counts
// as one).
std::vector<Point> pointsOf(Element geometry, qsizetype &unusable)
{
    std::vector<Point> points;
    std::string_view type;
    Element coordinates;
    if (!stringMember(geometry, "type", type) || !member(geometry, "coordinates", coordinates)) {
        ++unusable;
        return points;
    }
    Point p;
    if (type == "Point") {
        if (position(coordinates, p.lon, p.lat))
            points.push_back(p);
        else
            ++unusable;
        return points;
    }
    simdjson::dom::array array;
    if (type != "MultiPoint" || coordinates.get_array().get(array) || array.size() == 0) {
        ++unusable;
        return points;
    }
    for (Element c : array) {
        if (position(c, p.lon, p.lat))
            points.push_back(p);
        else
            ++unusable;
    }
    return points;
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

// The place's name, else its address; empty when there is neither.
std::string_view takeoutName(Element properties)
{
    std::string_view name;
    Element location, oldLocation;
    const bool hasLocation = member(properties, "location", location);
    const bool hasOldLocation = member(properties, "Location", oldLocation);
    if ((hasLocation && stringMember(location, "name", name)) ||
        (hasOldLocation && stringMember(oldLocation, "Business Name", name)) ||
        stringMember(properties, "Title", name) || (hasLocation && stringMember(location, "address", name)) ||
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

void readFeature(Element feature, LoadResult &result)
{
    Element properties;
    const bool hasProperties = member(feature, "properties", properties);
    char idBuffer[32];
    const std::string_view id = featureId(feature, hasProperties ? &properties : nullptr, idBuffer);
    std::string_view link;
    if (hasProperties &&
        (stringMember(properties, "google_maps_url", link) || stringMember(properties, "Google Maps URL", link))) {
        Point p;
        if (takeoutPosition(feature, properties, link, p.lon, p.lat))
            append(result, takeoutName(properties), id, p);
        else
            ++result.skippedWithoutCoordinates;
        return;
    }
    Element geometry;
    std::vector<Point> points;
    if (member(feature, "geometry", geometry))
        points = pointsOf(geometry, result.skippedWithoutCoordinates);
    else
        ++result.skippedWithoutCoordinates;
    const std::string_view name = hasProperties ? featureName(properties) : std::string_view();
    // Every point of a MultiPoint is a POI with the feature's name; the ID
    // goes with the first only, as IDs name one POI.
    for (std::size_t i = 0; i < points.size(); ++i)
        append(result, name, i == 0 ? id : std::string_view(), points[i]);
}

LoadResult readFeatures(Element root, std::string_view type)
{
    LoadResult result;
    if (type == "Feature") {
        readFeature(root, result);
        return result;
    }
    if (type == "Point" || type == "MultiPoint") {
        for (const Point &p : pointsOf(root, result.skippedWithoutCoordinates))
            append(result, {}, {}, p);
        return result;
    }
    Element features;
    simdjson::dom::array array;
    if (!member(root, "features", features) || features.get_array().get(array))
        return result; // a collection without features holds none
    result.records.reserve(qsizetype(array.size()));
    result.rows.reserve(qsizetype(array.size()));
    for (Element feature : array)
        readFeature(feature, result);
    return result;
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
    return readFeatures(parsed.root, type);
}

std::optional<LoadResult> readGeoJsonIfFeatures(const QByteArray &json, const QString &fileNameForErrors)
{
    // Only a text that says "Feature... or ...Point" can be GeoJSON: a
    // backup needs no second parse.
    if (!QByteArrayView(json).contains("\"Feature") && !QByteArrayView(json).contains("Point\""))
        return std::nullopt;
    Parsed parsed;
    parse(json, fileNameForErrors, parsed);
    if (parsed.error)
        return std::nullopt;
    const std::string_view type = topLevelType(parsed.root);
    if (type.empty())
        return std::nullopt;
    return readFeatures(parsed.root, type);
}

LoadResult readGeoJson(QIODevice &in, const QString &fileName)
{
    return readGeoJson(readDumpBytes(in, fileName), fileName);
}

LoadResult readBackupOrGeoJson(QIODevice &in, const QString &fileName)
{
    const QByteArray bytes = readDumpBytes(in, fileName);
    if (std::optional<LoadResult> features = readGeoJsonIfFeatures(bytes, fileName))
        return std::move(*features);
    return readDump(bytes, fileName);
}

} // namespace quillmere
