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

// KML and KMZ are told apart by their first bytes, not their extension
// alone: a zip archive begins with a local file header (PK 3 4) or, empty,
// with the end of its directory (PK 5 6); a KML document with "<", after a
// byte order mark and blanks, or with a UTF-16 byte order mark.
bool isZipArchive(QIODevice &in)
{
    const QByteArray head = in.peek(4);
    return head == QByteArrayView("PK\x03\x04") || head == QByteArrayView("PK\x05\x06");
}

bool isXmlText(QIODevice &in)
{
    const QByteArray first = in.peek(256);
    QByteArrayView head(first);
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return true;
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.sliced(3);
    while (!head.isEmpty() && (head.front() == ' ' || head.front() == '\t' || head.front() == '\r' ||
                               head.front() == '\n'))
        head = head.sliced(1);
    return head.startsWith("<");
}

// A .kml file that is really a KMZ archive reads as KMZ; anything else as KML.
LoadResult readKmlFile(QIODevice &in, const QString &fileName)
{
    return isZipArchive(in) ? readKmz(in, fileName) : readKml(in, fileName);
}

// A .kmz file that is really a KML document reads as KML; anything else as
// KMZ, whose reader says when it is no zip archive.
LoadResult readKmzFile(QIODevice &in, const QString &fileName)
{
    return isXmlText(in) ? readKml(in, fileName) : readKmz(in, fileName);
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
// sides. KMZ is read, not written; KML and KMZ are told apart by their
// first bytes.
const std::array<PoiFormat, 7> kFormats{{
    {FormatKind::Ov2, "TomTom POI", kOv2Extensions, true, true, &readOv2, &writeOv2},
    {FormatKind::Gpx, "GPX", kGpxExtensions, true, true, &readGpx, &writeGpx},
    {FormatKind::Dump, "TomTom MyDrive backup", kDumpExtensions, true, false, &readBackupOrGeoJson, nullptr},
    {FormatKind::Csv, "CSV", kCsvExtensions, true, true, &readCsv, &writeCsv},
    {FormatKind::Kml, "KML", kKmlExtensions, true, true, &readKmlFile, &writeKml},
    {FormatKind::Kmz, "KMZ", kKmzExtensions, true, true, &readKmzFile, nullptr},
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
