#pragma once

#include "core/LoadResult.h"
#include "core/formats/PoiFormats.h"
#include "core/PoiList.h"
#include "core/RowList.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

namespace quillmere {

// Reads GeoJSON (RFC 7946): a FeatureCollection, or a single Feature, of
// Point features, in order. The name is `properties.name`, else
// `properties.title` or `Title`, else Google Takeout's
// `properties.location.name` or `properties.Location."Business Name"`; the
// ID is `properties.id` when it is text or a number. Features that are not
// points with usable coordinates are skipped and counted. The file is read
// with the backup reader's limits (DumpReader.h). Throws QuillmereError when
// the text is not JSON or not a FeatureCollection or Feature.
LoadResult readGeoJson(QIODevice &in, const QString &fileName);
// The same on a file's text (spare capacity behind its end saves a copy).
LoadResult readGeoJson(const QByteArray &json, const QString &fileNameForErrors);

// The text read as GeoJSON when its top-level value is a FeatureCollection
// or a Feature; nothing when it is anything else (a MyDrive backup, or no
// JSON at all).
std::optional<LoadResult> readGeoJsonIfFeatures(const QByteArray &json, const QString &fileNameForErrors);

// The reader of the backup extensions (.txt, .json, .gz): a GeoJSON
// FeatureCollection or Feature is read as GeoJSON, anything else as a
// MyDrive backup.
LoadResult readBackupOrGeoJson(QIODevice &in, const QString &fileName);

// Writes a FeatureCollection (UTF-8, RFC 7946) with one Point feature per
// POI in list order: coordinates [lon, lat] with 5 decimals, properties
// `name` and, when the POI has one, `id`. Replaces the file atomically;
// throws QuillmereError on failure.
void writeGeoJson(const QString &fileName, const PoiList &list, const WriteOptions &options);
QByteArray formatGeoJson(const PoiList &list, const RowList *rows = nullptr);

} // namespace quillmere
