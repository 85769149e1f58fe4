// Write, then read back: POIs written as OV2 and as GPX come back from our
// own readers with the same names, IDs and coordinates, modulo what the
// formats document, and our readers never reject a file our writers made.
//
// The POIs come from two places: records built straight from the input
// (any bytes in names and IDs, any coordinates), and what the OV2 reader
// makes of the same input.
//
// Input layout for the built records, repeated until the input runs out:
//   lon (4 bytes LE), lat (4 bytes LE), n (1 byte), n bytes of name,
//   m (1 byte), m bytes of ID
#include "core/AnsiCodec.h"
#include "core/CoordinateText.h"
#include "fuzz/FuzzSupport.h"
#include "core/formats/GpxFile.h"
#include "core/formats/Ov2File.h"
#include "core/PoiBounds.h"
#include "core/PoiText.h"
#include "core/QuillmereError.h"

#include <QDateTime>

#include <cstddef>
#include <cstdint>

using namespace quillmere;

namespace {

qint32 takeI32(const std::uint8_t *p)
{
    return static_cast<qint32>(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
}

PoiList recordsFromBytes(const std::uint8_t *data, std::size_t size)
{
    PoiList list;
    std::size_t pos = 0;
    const auto takeString = [&](QByteArray &out) {
        if (pos >= size)
            return false;
        const std::size_t wanted = data[pos++];
        const std::size_t n = std::min(wanted, size - pos);
        out = QByteArray(reinterpret_cast<const char *>(data + pos), qsizetype(n));
        pos += n;
        return true;
    };
    while (size - pos >= 8) {
        TPOIData poi;
        poi.lon = takeI32(data + pos);
        poi.lat = takeI32(data + pos + 4);
        pos += 8;
        takeString(poi.name);
        takeString(poi.id);
        list.append(std::move(poi));
    }
    return list;
}

// OV2 strings end at a zero byte, so the writer leaves zero bytes out; the
// reader trims what it reads.
QByteArray expectedOv2(QByteArrayView s)
{
    QByteArray noZero = s.toByteArray();
    noZero.replace('\0', QByteArray());
    return poi::trimmed(noZero).toByteArray();
}

// The GPX writer drops the characters that XML 1.0 forbids (of those the
// ANSI code page can yield: U+0000 to U+001F except tab, LF and CR); the
// reader trims and converts back to the code page.
QByteArray expectedGpx(QByteArrayView s)
{
    QString text = ansi::toUnicode(s);
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; });
    return ansi::fromUnicode(poi::trimmed(text));
}

// A coordinate comes back as the reader reads the text the writer printed.
double writtenGpxDegrees(qint32 units)
{
    bool ok = false;
    const double degrees = formatGpxCoordinate(units).toDouble(&ok);
    fuzz::check(ok, "GPX coordinate text is not a number");
    return degrees;
}

void checkOv2(const PoiList &written, bool noExtEntries)
{
    const QByteArray bytes = formatOv2(written, poiBounds(written), noExtEntries);
    const quillmere::LoadResult result = quillmere::readOv2(bytes);
    const PoiList &read = result.records;
    fuzz::checkLoaded(result.rows, read);
    fuzz::check(!result.damaged, "our OV2 reads as damaged");
    fuzz::check(read.count() == written.count(), "OV2 round trip changed the number of POIs");
    for (qsizetype i = 0; i < read.count(); ++i) {
        const PoiRef w = written.at(i);
        const PoiRef r = read.at(i);
        fuzz::check(r.name == expectedOv2(w.name), "OV2 round trip changed a name");
        fuzz::check(r.id == (noExtEntries ? QByteArray() : expectedOv2(w.id)), "OV2 round trip changed an ID");
        fuzz::check(r.lon == w.lon && r.lat == w.lat, "OV2 round trip changed a coordinate");
    }
}

void checkGpx(const PoiList &written)
{
    const QDateTime time(QDate(2024, 5, 1), QTime(12, 34, 56, 789), Qt::UTC);
    const QByteArray bytes = formatGpx(QStringLiteral("fuzz.gpx"), written, poiBounds(written), time);
    quillmere::LoadResult result;
    try {
        result = quillmere::readGpx(bytes, QStringLiteral("fuzz.gpx"));
    } catch (const QuillmereError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        fuzz::fail("our GPX reader rejects what our GPX writer wrote");
    }
    const PoiList &read = result.records;
    fuzz::checkLoaded(result.rows, read);
    // A POI whose position, as written, lies beyond ±90 or ±180 degrees is
    // skipped and counted; the others come back in order.
    qsizetype next = 0, skipped = 0;
    for (qsizetype i = 0; i < written.count(); ++i) {
        const PoiRef w = written.at(i);
        const double lon = writtenGpxDegrees(w.lon), lat = writtenGpxDegrees(w.lat);
        if (!usableCoordinates(lon, lat)) {
            ++skipped;
            continue;
        }
        fuzz::check(next < read.count(), "GPX round trip lost a POI");
        const PoiRef r = read.at(next++);
        fuzz::check(r.name == expectedGpx(w.name), "GPX round trip changed a name");
        fuzz::check(r.id == expectedGpx(w.id), "GPX round trip changed an ID");
        fuzz::check(r.lon == poi::fromDegrees(lon), "GPX round trip changed a longitude");
        fuzz::check(r.lat == poi::fromDegrees(lat), "GPX round trip changed a latitude");
    }
    fuzz::check(next == read.count() && result.skippedWithoutCoordinates == skipped,
                "GPX round trip changed the number of POIs");
}

void roundTrip(const PoiList &list)
{
    checkOv2(list, false);
    checkOv2(list, true);
    checkGpx(list);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    roundTrip(recordsFromBytes(data, size));

    const quillmere::LoadResult fromReader =
        quillmere::readOv2(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    roundTrip(fromReader.records);
    return 0;
}
