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

// Reads GeoJSON (RFC 7946): a FeatureCollection, or a single Feature,
// Point or MultiPoint (read as a collection of one feature), in order. Each
// position of a Point or MultiPoint feature is a POI with the feature's
// name; the ID goes with its first. The name is `properties.name`, else
// `properties.title` or `Title`, else `properties.location.name` or
// `properties.Location."Business Name"`; the ID is `properties.id`, else the
// Feature's own `id`, when it is text or a number. Google Takeout's saved
// places (properties with `google_maps_url` or "Google Maps URL") follow
// Takeout's rule: the point unless it is [0, 0], else "Geo Coordinates",
// else the position of the Google Maps link (MapsLink.h); the name is the
// location's, else "Title", else the address. Names and IDs lose the blanks
// around them, Unicode ones too. Positions that are not usable are skipped
// and counted. The file is read with the backup reader's limits
// (DumpReader.h). Throws QuillmereError when the text is not JSON (naming
// line and column) or not one of the types above.
LoadResult readGeoJson(QIODevice &in, const QString &fileName);
// The same on a file's text (spare capacity behind its end saves a copy).
LoadResult readGeoJson(const QByteArray &json, const QString &fileNameForErrors);

// The text read as GeoJSON when its top-level value is a FeatureCollection,
// a Feature, a Point or a MultiPoint; nothing when it is anything else (a MyDrive backup, or no
// JSON at all).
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
