// The MyDrive dump reader on arbitrary bytes, through both of its walks,
// which must agree. Input that starts like gzip or zlib data goes through
// inflateDump first, as a .gz file would, with a small inflate limit so that
// bombs are cut off quickly.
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

enum class Result { NoJson, Read, Error };

struct Outcome {
    Result result = Result::Error;
    TRowList rows;
    TPOIList list;
    qsizetype skipped = 0;
};

Outcome parse(const QByteArray &json, const QString &name, quillmere::DumpWalk walk)
{
    Outcome out;
    try {
        quillmere::LoadResult read = quillmere::readDump(json, name, walk);
        out.result = read.usable ? Result::Read : Result::NoJson;
        out.rows = std::move(read.rows);
        out.list = std::move(read.records);
        out.skipped = read.skippedEntries;
    } catch (const QuillmereError &e) {
        fuzz::check(!e.message().isEmpty(), "dump error without a message");
        return out;
    }
    fuzz::checkLoaded(out.rows, out.list);
    if (out.result == Result::NoJson)
        fuzz::check(out.list.isEmpty(), "entries from a dump that held no JSON");
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString name = QStringLiteral("fuzz.json");
    if (looksCompressed(data, size)) {
        try {
            json = quillmere::inflateDump(json, name, kInflateLimit);
        } catch (const QuillmereError &e) {
            fuzz::check(!e.message().isEmpty(), "inflate error without a message");
            return 0;
        }
        fuzz::check(json.size() <= kInflateLimit, "inflated beyond the limit");
    }
    // Both ways of walking the parsed text must agree in every detail.
    const Outcome document = parse(json, name, quillmere::DumpWalk::Document);
    const Outcome source = parse(json, name, quillmere::DumpWalk::Source);
    fuzz::check(document.result == source.result, "the two dump walks disagree on the result");
    fuzz::check(document.skipped == source.skipped, "the two dump walks disagree on the removed entries");
    fuzz::check(document.list.count() == source.list.count(), "the two dump walks disagree on the entries");
    for (qsizetype i = 0; i < document.list.count(); ++i) {
        fuzz::check(document.list.at(i) == source.list.at(i), "the two dump walks made different records");
        fuzz::check(document.rows.text(i, document.list) == source.rows.text(i, source.list) &&
                        document.rows.detail(i, document.list) == source.rows.detail(i, source.list),
                    "the two dump walks made different rows");
    }
    return 0;
}
