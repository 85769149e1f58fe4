// The GPX reader on arbitrary bytes: malformed XML may only end in a
// QuillmereError; nothing may crash, hang, expand entities or read files.
#include "FuzzSupport.h"
#include "GpxFile.h"
#include "QuillmereError.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TRowList rows;
    TPOIList list;
    try {
        ParseGPX(rows, list, bytes, QStringLiteral("fuzz.gpx"));
    } catch (const QuillmereError &e) {
        // Rejected before the first POI: the whole file is parsed first.
        fuzz::check(list.isEmpty(), "GPX error after POIs were added");
        fuzz::check(!e.message().isEmpty(), "GPX error without a message");
        return 0;
    }
    fuzz::checkLoaded(rows, list);
    return 0;
}
