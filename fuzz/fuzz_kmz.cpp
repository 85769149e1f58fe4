// The KMZ reader on arbitrary bytes: damaged, encrypted or bombing zip
// archives may only end in a QuillmereError. A small expansion cap keeps
// bombs quick; whatever is read obeys the reader invariants.
#include "fuzz/FuzzSupport.h"
#include "core/formats/KmlFile.h"
#include "core/QuillmereError.h"

#include <cstddef>
#include <cstdint>

using namespace quillmere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const quillmere::LoadResult read = quillmere::readKmz(bytes, QStringLiteral("fuzz.kmz"), qsizetype(1) << 20);
        fuzz::checkLoaded(read.rows, read.records);
        fuzz::checkLayers(read.layers, read.records.count());
    } catch (const QuillmereError &e) {
        fuzz::check(!e.message().isEmpty(), "KMZ error without a message");
    }
    return 0;
}
