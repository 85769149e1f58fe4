#include "core/formats/GeoJsonFile.h"

#include "core/CoordinateText.h"
#include "core/formats/dump/DumpReader.h"
#include "core/Messages.h"
#include "core/PoiAppend.h"
#include "core/PoiText.h"
#include "core/QuillmereError.h"

#include <simdjson.h>

#include <charconv>
#include <cstring>
#include <string_view>

// simdjson's DOM, as for backups: strict, and its depth limit (1024 levels)
// keeps deep nesting from exhausting the stack.

namespace quillmere {

namespace {

using msg::tr;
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

// "FeatureCollection", "Feature" or empty: what the top-level value is.
std::string_view topLevelType(Element root)
{
    std::string_view type;
    if (!stringMember(root, "type", type))
        return {};
    return type == "FeatureCollection" || type == "Feature" ? type : std::string_view();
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
std::string_view featureId(Element properties, char (&buffer)[32])
{
    Element id;
    if (!member(properties, "id", id))
        return {};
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

// A Point's [lon, lat, ...]; false for any other geometry.
bool pointOf(Element feature, double &lon, double &lat)
{
    Element geometry, coordinates;
    std::string_view type;
    if (!member(feature, "geometry", geometry) || !stringMember(geometry, "type", type) || type != "Point" ||
        !member(geometry, "coordinates", coordinates))
        return false;
    simdjson::dom::array array;
    if (coordinates.get_array().get(array) || array.size() < 2)
        return false;
    return array.at(0).is_number() && array.at(1).is_number() && !array.at(0).get_double().get(lon) &&
           !array.at(1).get_double().get(lat) && usableCoordinates(lon, lat);
}

void readFeature(Element feature, LoadResult &result)
{
    double lon = 0, lat = 0;
    if (!pointOf(feature, lon, lat)) {
        ++result.skippedWithoutCoordinates;
        return;
    }
    Element properties;
    std::string_view name, id;
    char idBuffer[32];
    if (member(feature, "properties", properties)) {
        name = featureName(properties);
        id = featureId(properties, idBuffer);
    }
    appendUtf8Poi(result.rows, result.records, QByteArrayView(name.data(), qsizetype(name.size())),
                  QByteArrayView(id.data(), qsizetype(id.size())), poi::fromDegrees(lon), poi::fromDegrees(lat));
}

LoadResult readFeatures(Element root, std::string_view type)
{
    LoadResult result;
    if (type == "Feature") {
        readFeature(root, result);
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

void parse(const QByteArray &json, const QString &fileName, Parsed &out)
{
    const qsizetype skip = json.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    out.error = out.parser.parse(paddedText(json, skip, out.copy)).get(out.root);
    if (out.error == simdjson::MEMALLOC)
        throw QuillmereError(msg::cannotReadOutOfMemory(fileName));
}

} // namespace

LoadResult readGeoJson(const QByteArray &json, const QString &fileNameForErrors)
{
    Parsed parsed;
    parse(json, fileNameForErrors, parsed);
    if (parsed.error)
        throw QuillmereError(
            msg::notReadableGeoJson(fileNameForErrors, QString::fromUtf8(simdjson::error_message(parsed.error))));
    const std::string_view type = topLevelType(parsed.root);
    if (type.empty())
        throw QuillmereError(msg::notReadableGeoJson(
            fileNameForErrors, tr("its top-level value is not a FeatureCollection or a Feature")));
    return readFeatures(parsed.root, type);
}

std::optional<LoadResult> readGeoJsonIfFeatures(const QByteArray &json, const QString &fileNameForErrors)
{
    // Only a text that says "Feature... can be GeoJSON: a backup needs no
    // second parse.
    if (!QByteArrayView(json).contains("\"Feature"))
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
