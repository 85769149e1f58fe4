#include "core/formats/PoiFormats.h"

#include "core/formats/CsvFile.h"
#include "core/formats/dump/DumpReader.h"
#include "core/formats/GeoJsonFile.h"
#include "core/formats/GpxFile.h"
#include "core/formats/KmlFile.h"
#include "core/Messages.h"
#include "core/formats/Ov2File.h"
#include "core/io/ProgressFile.h"
#include "core/QuillmereError.h"

#include <QFile>

#include <array>

namespace quillmere {

namespace {

void writeOv2(const QString &fileName, const PoiList &list, const WriteOptions &options)
{
    if (options.ov2Index)
        SaveOV2Indexed(fileName, list, options.noExtEntries);
    else
        SaveOV2(fileName, list, options.bounds, options.noExtEntries);
}

void writeGpx(const QString &fileName, const PoiList &list, const WriteOptions &options)
{
    SaveGPX(fileName, list, options.bounds, options.time);
}

constexpr std::array<const char *, 1> kOv2Extensions{".ov2"};
constexpr std::array<const char *, 1> kGpxExtensions{".gpx"};
constexpr std::array<const char *, 3> kDumpExtensions{".txt", ".json", ".gz"};
constexpr std::array<const char *, 1> kCsvExtensions{".csv"};
constexpr std::array<const char *, 1> kKmlExtensions{".kml"};
constexpr std::array<const char *, 1> kKmzExtensions{".kmz"};
constexpr std::array<const char *, 1> kGeoJsonExtensions{".geojson"};

// A MyDrive backup opens on the left only (and a GeoJSON FeatureCollection
// given a backup's extension reads as GeoJSON); POI files open on both
// sides. KMZ is read, not written.
const std::array<PoiFormat, 7> kFormats{{
    {FormatKind::Ov2, "TomTom POI", kOv2Extensions, true, true, &readOv2, &writeOv2},
    {FormatKind::Gpx, "GPX", kGpxExtensions, true, true, &readGpx, &writeGpx},
    {FormatKind::Dump, "TomTom MyDrive backup", kDumpExtensions, true, false, &readBackupOrGeoJson, nullptr},
    {FormatKind::Csv, "CSV", kCsvExtensions, true, true, &readCsv, &writeCsv},
    {FormatKind::Kml, "KML", kKmlExtensions, true, true, &readKml, &writeKml},
    {FormatKind::Kmz, "KMZ", kKmzExtensions, true, true, &readKmz, nullptr},
    {FormatKind::GeoJson, "GeoJSON", kGeoJsonExtensions, true, true, &readGeoJson, &writeGeoJson},
}};

bool hasExtension(const PoiFormat &format, const QString &ext)
{
    for (const char *e : format.extensions)
        if (ext.compare(QLatin1StringView(e), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString listOf(const QStringList &items)
{
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(u", ") + u" or "_qs + items.last();
}

} // namespace

std::span<const PoiFormat> poiFormats() { return kFormats; }

QString fileExtension(const QString &fileName)
{
    const qsizetype slash = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || dot < slash)
        return {};
    return fileName.mid(dot);
}

const PoiFormat *formatForReading(const QString &fileName, ListSide side)
{
    const QString ext = fileExtension(fileName);
    for (const PoiFormat &format : kFormats)
        if (format.readableOn(side) && hasExtension(format, ext))
            return &format;
    return nullptr;
}

const PoiFormat *formatForWriting(const QString &fileName)
{
    const QString ext = fileExtension(fileName);
    for (const PoiFormat &format : kFormats)
        if (format.writable() && hasExtension(format, ext))
            return &format;
    return nullptr;
}

QString readableExtensions(ListSide side)
{
    QStringList out;
    for (const PoiFormat &format : kFormats)
        if (format.readableOn(side))
            for (const char *e : format.extensions)
                out << QLatin1StringView(e);
    return listOf(out);
}

QString writableExtensions()
{
    QStringList out;
    for (const PoiFormat &format : kFormats)
        if (format.writable())
            for (const char *e : format.extensions)
                out << QLatin1StringView(e);
    return listOf(out);
}

LoadResult loadFile(const PoiFormat &format, const QString &fileName)
{
    // Reports the bytes read, for a window's progress bar.
    ProgressFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw QuillmereError(msg::cannotOpen(fileName, file.errorString()));
    return format.read(file, fileName);
}

} // namespace quillmere
