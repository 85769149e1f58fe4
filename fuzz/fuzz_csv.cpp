// The CSV reader on arbitrary bytes: it may only end in a QuillmereError,
// and what it reads, written by the CSV writer (with the rows' own texts),
// reads back the same: every quoting, delimiter and encoding the reader
// accepts comes out of our writer in a form it reads again.
#include "core/formats/CsvFile.h"
#include "fuzz/FuzzSupport.h"
#include "core/QuillmereError.h"

#include <cstddef>
#include <cstdint>

using namespace quillmere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    quillmere::LoadResult read;
    try {
        read = quillmere::readCsv(bytes, QStringLiteral("fuzz.csv"));
    } catch (const QuillmereError &e) {
        fuzz::check(!e.message().isEmpty(), "CSV error without a message");
        return 0;
    }
    fuzz::checkLoaded(read.rows, read.records);
    fuzz::checkLayers(read.layers, read.records.count());

    const QByteArray written = quillmere::formatCsv(read.records, &read.rows);
    const quillmere::LoadResult back = quillmere::readCsv(written, QStringLiteral("fuzz.csv"));
    fuzz::check(back.skippedWithoutCoordinates == 0, "a written CSV row has no usable coordinates");
    fuzz::check(fuzz::sameReading(read.rows, read.records, back.rows, back.records),
                "CSV written and read again differs");
    return 0;
}
