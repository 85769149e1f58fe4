// The OV2 reader on arbitrary bytes: it must never crash, hang or throw, and
// whatever it makes must be well-formed rows and records, and the same
// whether the bytes come whole or a few at a time.
#include "fuzz/FuzzSupport.h"
#include "core/formats/Ov2File.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

using namespace quillmere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const quillmere::LoadResult result = quillmere::readOv2(bytes);
    const PoiList &list = result.records;
    fuzz::checkLoaded(result.rows, list);

    for (const PoiRef poi : list) {
        // Strings end at a zero byte, and records hold them trimmed.
        fuzz::check(!fuzz::hasNul(poi.name) && !fuzz::hasNul(poi.id), "OV2 string holds a zero byte");
        fuzz::check(fuzz::isTrimmed(poi.name) && fuzz::isTrimmed(poi.id), "OV2 string not trimmed");
    }
    // Only records of type 2 or 3 make POIs.
    if (!bytes.contains('\x02') && !bytes.contains('\x03'))
        fuzz::check(list.isEmpty(), "POI without a POI record");
    if (bytes.isEmpty())
        fuzz::check(!result.damaged, "empty file reported as damaged");

    // The same bytes from a device, a few at a time: where the reads end
    // must change nothing.
    QByteArray copy = bytes.toByteArray();
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const quillmere::LoadResult chunked = quillmere::readOv2InChunks(buffer, 1 + qsizetype(size % 7));
    bool same = chunked.damaged == result.damaged && chunked.skippedEntries == result.skippedEntries &&
                chunked.records.count() == list.count();
    for (qsizetype i = 0; same && i < list.count(); ++i)
        same = chunked.records.at(i) == list.at(i);
    fuzz::check(same, "OV2 read in chunks differs from the read of the whole");
    return 0;
}
