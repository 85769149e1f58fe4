#include "core/formats/PoiFormats.h"

#include "core/formats/CsvFile.h"
#include "core/formats/GeoJsonFile.h"
#include "core/formats/GpxFile.h"
#include "core/formats/KmlFile.h"
#include "core/Messages.h"
#include "core/formats/Ov2File.h"
#include "core/io/ProgressFile.h"
#include "core/QuillmereError.h"

#include <QFile>

#include <algorithm>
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
constexpr std::array<const char *, 1> kDumpCompressed{".gz"};
constexpr std::array<const char *, 1> kCsvExtensions{".csv"};
constexpr std::array<const char *, 1> kKmlExtensions{".kml"};
constexpr std::array<const char *, 1> kKmzExtensions{".kmz"};
constexpr std::array<const char *, 1> kGeoJsonExtensions{".geojson"};

LoadResult readBackup(QIODevice &in, const QString &fileName);

// A MyDrive backup opens on the left only (and a GeoJSON FeatureCollection
// given a backup's extension reads as GeoJSON); POI files open on both
// sides. KMZ is read, not written; KML and KMZ are told apart by their
// first bytes.
const std::array<PoiFormat, 7> kFormats{{
    {.displayName = "TomTom POI",
     .extensions = kOv2Extensions,
     .compressedExtensions = {},
     .readOnFavourites = true,
     .readOnPois = true,
     .read = &readOv2,
     .write = &writeOv2,
     .indexable = true,
     .inOriginalFilters = true,
     .mimeType = "application/x-tomtom-ov2",
     .help = "TomTom POI file; read and written"},
    {.displayName = "GPX",
     .extensions = kGpxExtensions,
     .compressedExtensions = {},
     .readOnFavourites = true,
     .readOnPois = true,
     .read = &readGpx,
     .write = &writeGpx,
     .indexable = false,
     .inOriginalFilters = true,
     .mimeType = "application/gpx+xml",
     .help = "GPX file (waypoints); read and written"},
    {.displayName = "TomTom MyDrive backup",
     .extensions = kDumpExtensions,
     .compressedExtensions = kDumpCompressed,
     .readOnFavourites = true,
     .readOnPois = false,
     .read = &readBackup,
     .write = nullptr,
     .indexable = false,
     .inOriginalFilters = true,
     .mimeType = nullptr,
     .help = "MyDrive backup (JSON, plain or gzip-compressed); read\n"
             "(a GeoJSON FeatureCollection there is read as GeoJSON)"},
    {.displayName = "CSV",
     .extensions = kCsvExtensions,
     .compressedExtensions = {},
     .readOnFavourites = true,
     .readOnPois = true,
     .read = &readCsv,
     .write = &writeCsv,
     .indexable = false,
     .inOriginalFilters = false,
     .mimeType = "text/csv",
     .help = "CSV: a header with name, latitude, longitude and id\n"
             "columns (or their usual other names, or Google's saved\n"
             "lists with Title and URL), or TomTom's\n"
             "longitude,latitude,name; comma, semicolon, tab or |; read\n"
             "(UTF-8, Windows-1252 or UTF-16) and written (UTF-8)"},
    {.displayName = "KML",
     .extensions = kKmlExtensions,
     .compressedExtensions = {},
     .readOnFavourites = true,
     .readOnPois = true,
     .read = &readKmlFile,
     .write = &writeKml,
     .indexable = false,
     .inOriginalFilters = false,
     .mimeType = "application/vnd.google-earth.kml+xml",
     .help = "KML placemarks with a point; read and written"},
    {.displayName = "KML",
     .extensions = kKmzExtensions,
     .compressedExtensions = {},
     .readOnFavourites = true,
     .readOnPois = true,
     .read = &readKmzFile,
     .write = nullptr,
     .indexable = false,
     .inOriginalFilters = false,
     .mimeType = "application/vnd.google-earth.kmz",
     .help = "KML zipped; read (a .kml or .kmz file is read as\n"
             "what its first bytes show)"},
    {.displayName = "GeoJSON",
     .extensions = kGeoJsonExtensions,
     .compressedExtensions = {},
     .readOnFavourites = true,
     .readOnPois = true,
     .read = &readGeoJson,
     .write = &writeGeoJson,
     .indexable = false,
     .inOriginalFilters = false,
     .mimeType = "application/geo+json",
     .help = "GeoJSON point and multipoint features (also Google\n"
             "Takeout's saved places); read and written"},
}};

bool hasExtension(std::span<const char *const> extensions, const QString &ext)
{
    for (const char *e : extensions)
        if (ext.compare(QLatin1StringView(e), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool hasExtension(const PoiFormat &format, const QString &ext) { return hasExtension(format.extensions, ext); }

LoadResult readBackup(QIODevice &in, const QString &fileName)
{
    return readBackupOrGeoJson(in, fileName, backupPacking(fileName));
}

// "|Name (.a, .b)|*.a;*.b" for each run of formats of one display name.
QString filterEntries(bool (*offered)(const PoiFormat &, ListSide), ListSide side)
{
    QString out;
    for (std::size_t i = 0; i < kFormats.size();) {
        const char *name = kFormats[i].displayName;
        QStringList extensions;
        for (; i < kFormats.size() && qstrcmp(kFormats[i].displayName, name) == 0; ++i)
            if (!kFormats[i].inOriginalFilters && offered(kFormats[i], side))
                for (const char *e : kFormats[i].extensions)
                    extensions << QLatin1StringView(e);
        if (extensions.isEmpty())
            continue;
        QStringList patterns;
        for (const QString &e : std::as_const(extensions))
            patterns << u'*' + e;
        out += u'|' + QLatin1StringView(name) + u" ("_qs + extensions.join(u", ") + u")|"_qs + patterns.join(u';');
    }
    return out;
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

DumpPacking backupPacking(const QString &fileName)
{
    const QString ext = fileExtension(fileName);
    for (const PoiFormat &format : kFormats)
        if (hasExtension(format.compressedExtensions, ext))
            return DumpPacking::Compressed;
    return DumpPacking::Plain;
}

QString packedExtensions(const QString &fileName)
{
    const QString outer = fileExtension(fileName);
    const auto compressed = [](const QString &ext) {
        return std::ranges::any_of(kFormats, [&](const PoiFormat &f) { return hasExtension(f.compressedExtensions, ext); });
    };
    if (outer.isEmpty() || !compressed(outer))
        return {};
    const QString inner = fileExtension(fileName.chopped(outer.size()));
    const bool known = std::ranges::any_of(kFormats, [&](const PoiFormat &f) { return hasExtension(f, inner); });
    return !inner.isEmpty() && known && !compressed(inner) ? inner + outer : QString();
}

QString moreOpenFilters(ListSide side)
{
    return filterEntries([](const PoiFormat &f, ListSide s) { return f.readableOn(s); }, side);
}

QString moreSaveFilters()
{
    return filterEntries([](const PoiFormat &f, ListSide) { return f.writable(); }, ListSide::Pois);
}

QStringList mimeTypes()
{
    QStringList out;
    for (const PoiFormat &format : kFormats)
        if (format.mimeType)
            out << QLatin1StringView(format.mimeType);
    return out;
}

QString formatHelp()
{
    // The extensions take the first 17 columns after the indent; a longer
    // list keeps one blank before the text.
    constexpr qsizetype kColumn = 17;
    QString out;
    for (const bool backups : {true, false}) {
        for (const PoiFormat &format : kFormats) {
            if (format.readOnPois == backups)
                continue;
            QStringList extensions;
            for (const char *e : format.extensions)
                extensions << QLatin1StringView(e);
            QString first = extensions.join(u' ');
            first = first.size() < kColumn ? first.leftJustified(kColumn) : first + u' ';
            const QStringList lines = QString::fromLatin1(format.help).split(u'\n');
            for (qsizetype i = 0; i < lines.size(); ++i)
                out += u"  "_qs + (i == 0 ? first : QString(kColumn, u' ')) + lines.at(i) + u'\n';
        }
    }
    return out;
}

LoadResult loadFile(const PoiFormat &format, const QString &fileName)
{
    // Reports the bytes read, for a window's progress bar.
    ProgressFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw QuillmereError(msg::cannotOpen(fileName, file.errorString()));
    return format.read(file, fileName);
}

void saveList(const PoiFormat &format, const QString &fileName, const PoiList &list, const RowList *rows,
              const TOptions &options, bool ov2Index)
{
    // One clock rule for the window and quillmere-cli: both write identical files.
    format.write(fileName, list, {poiBounds(list), options.NoExtEntries, writeTime(), rows, ov2Index});
}

} // namespace quillmere
