// The MyDrive dump reader on arbitrary bytes. Input that starts like gzip or
// zlib data goes through InflateDump first, as a .gz file would, with a small
// inflate limit so that bombs are cut off quickly.
#include "DumpReader.h"
#include "FuzzSupport.h"
#include "QuillmereError.h"

#include <cstddef>
#include <cstdint>

namespace {

bool looksCompressed(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return false;
    if (data[0] == 0x1F && data[1] == 0x8B)
        return true;
    // zlib: deflate method, and the header check bits.
    return (data[0] & 0x0F) == 8 && ((data[0] << 8) | data[1]) % 31 == 0;
}

constexpr qsizetype kInflateLimit = qsizetype(1) << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString name = QStringLiteral("fuzz.json");
    if (looksCompressed(data, size)) {
        try {
            json = InflateDump(json, name, kInflateLimit);
        } catch (const QuillmereError &e) {
            fuzz::check(!e.message().isEmpty(), "inflate error without a message");
            return 0;
        }
        fuzz::check(json.size() <= kInflateLimit, "inflated beyond the limit");
    }
    TRowList rows;
    TPOIList list;
    bool parsed = false;
    try {
        parsed = ParseDump(rows, list, json, name);
    } catch (const QuillmereError &e) {
        // Top-level value not an object, or a limit: no entries were added.
        fuzz::check(list.isEmpty(), "dump error after entries were added");
        fuzz::check(!e.message().isEmpty(), "dump error without a message");
        return 0;
    }
    fuzz::checkLoaded(rows, list);
    if (!parsed)
        fuzz::check(list.isEmpty(), "entries from a dump that held no JSON");
    return 0;
}
