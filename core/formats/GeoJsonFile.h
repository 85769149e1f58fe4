#pragma once

#include "core/LoadResult.h"
#include "core/formats/dump/DumpFile.h"
#include "core/formats/WriteOptions.h"
#include "core/PoiList.h"
#include "core/RowList.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

namespace quillmere {

// Reads GeoJSON (RFC 7946): a FeatureCollection, or a single Feature or
// geometry (read as a collection of one feature), in order. Each position
// of a Point, a MultiPoint or the Points and MultiPoints of a
// GeometryCollection is a POI with the feature's name; the ID goes with its
// first. Property names are matched as a CSV file's column names are,
// without regard to letter case, the first of the list that the properties
// hold winning (of two spellings of one, the lower-case one): the name is
// `name`, `title`, `label` or `business name` (text), else
// `properties.location.name` or `properties.Location."Business Name"`; the
// ID is `id`, `key`, `identifier`, `cmt` or `comment` (text or a number),
// else the Feature's own `id`. The layer (LoadResult::layers) is named by
// `category`, `layer`, `folder` or `group` (text or a number), as a CSV
// file's column: features grouped by its value in order of first
// appearance; when any feature has it, those without it (before or after)
// or with an empty value form a layer with an empty name. Google Takeout's
// saved places (properties with `google_maps_url` or "Google Maps URL")
// follow Takeout's rule (their
// ID is `id` alone, as their "Comment" is Google's note on the place): the
// point unless it is [0, 0], else "Geo Coordinates", else the position of
// the Google Maps link (MapsLink.h); the name is the newer form's location
// name, else the older form's "Title", else its "Business Name", else the
// address. Names and IDs lose the blanks around them, Unicode ones too.
// Positions that are not usable, and geometries that are no points, are
// skipped and counted. The file is read with the backup reader's limits
// (DumpReader.h). Throws QuillmereError when the text is not JSON (naming
// line and column), not one of the types above, or when its geometries are
// lines or areas without any point.
LoadResult readGeoJson(QIODevice &in, const QString &fileName);
// The same on a file's text (spare capacity behind its end saves a copy).
LoadResult readGeoJson(const QByteArray &json, const QString &fileNameForErrors);

// The text read as GeoJSON when its top-level value is a FeatureCollection,
// a Feature or a geometry; nothing when it is anything else (a MyDrive
// backup, or no JSON at all). Throws, as readGeoJson does, for GeoJSON of
// lines and areas without any point.
std::optional<LoadResult> readGeoJsonIfFeatures(const QByteArray &json, const QString &fileNameForErrors);

// The reader of a backup's files, plain or compressed: GeoJSON as
// readGeoJsonIfFeatures takes it is read as GeoJSON, anything else as a
// MyDrive backup.
LoadResult readBackupOrGeoJson(QIODevice &in, const QString &fileName, DumpPacking packing);

// Writes a FeatureCollection (UTF-8, RFC 7946) with one Point feature per
// POI in list order: coordinates [lon, lat] with 5 decimals, properties
// `name` and, when the POI has one, `id`. Replaces the file atomically;
// throws QuillmereError on failure.
void writeGeoJson(const QString &fileName, const PoiList &list, const WriteOptions &options);
QByteArray formatGeoJson(const PoiList &list, const RowList *rows = nullptr);

} // namespace quillmere
