// The GeoJSON reader on arbitrary bytes. What reads as GeoJSON must read
// the same through the backup extensions' reader (which looks for a
// FeatureCollection or Feature before it takes the text for a backup), and
// what was read, written by the GeoJSON writer, reads back the same.
#include "fuzz/FuzzSupport.h"
#include "core/formats/GeoJsonFile.h"
#include "core/QuillmereError.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

using namespace quillmere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    quillmere::LoadResult read;
    try {
        read = quillmere::readGeoJson(bytes, QStringLiteral("fuzz.geojson"));
    } catch (const QuillmereError &e) {
        fuzz::check(!e.message().isEmpty(), "GeoJSON error without a message");
        return 0;
    }
    fuzz::checkLoaded(read.rows, read.records);
    fuzz::checkLayers(read.layers, read.records.count());

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const quillmere::LoadResult asBackup = quillmere::readBackupOrGeoJson(buffer, QStringLiteral("fuzz.json"), quillmere::DumpPacking::Plain);
    fuzz::check(fuzz::sameReading(read.rows, read.records, asBackup.rows, asBackup.records) &&
                    read.skippedWithoutCoordinates == asBackup.skippedWithoutCoordinates &&
                    fuzz::sameLayers(read.layers, asBackup.layers),
                "GeoJSON read as a .json backup differs");

    const QByteArray written = quillmere::formatGeoJson(read.records, &read.rows);
    const quillmere::LoadResult back = quillmere::readGeoJson(written, QStringLiteral("fuzz.geojson"));
    fuzz::check(back.skippedWithoutCoordinates == 0, "a written feature has no usable point");
    fuzz::check(fuzz::sameReading(read.rows, read.records, back.rows, back.records),
                "GeoJSON written and read again differs");
    return 0;
}
