// The MyDrive dump reader on arbitrary bytes. Input that starts like gzip or
// zlib data goes through inflateDump first, as a .gz file would, with a
// small inflate limit so that bombs are cut off quickly. Checked besides
// "no crash, no hang, no leak":
// - simdjson and the grammar pass of our own agree: a text is taken as it is
//   exactly when the grammar pass calls it JSON (whatever simdjson accepts,
//   the grammar pass accepts; whatever the grammar pass accepts is read
//   without the clean-ups), and a text that parsed after the clean-ups is
//   JSON to the grammar pass as well;
// - the two walks, each on its own, make the same entries wherever the
//   document walk can finish;
// - readDump makes the same result, records and rows with either walk.
#include "core/formats/dump/DumpEntries.h"
#include "core/formats/dump/DumpJson.h"
#include "core/formats/dump/DumpReader.h"
#include "fuzz/FuzzSupport.h"
#include "core/formats/dump/JsonGrammar.h"
#include "core/QuillmereError.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace quillmere;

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
    quillmere::LoadResult read;
};

void checkSame(const quillmere::LoadResult &a, const quillmere::LoadResult &b, const char *what)
{
    fuzz::check(a.skippedEntries == b.skippedEntries && a.records.count() == b.records.count(), what);
    for (qsizetype i = 0; i < a.records.count(); ++i) {
        fuzz::check(a.records.at(i) == b.records.at(i), what);
        fuzz::check(a.rows.text(i, a.records) == b.rows.text(i, b.records) &&
                        a.rows.detail(i, a.records) == b.rows.detail(i, b.records),
                    what);
    }
}

Outcome parse(const QByteArray &json, const QString &name, quillmere::DumpWalk walk)
{
    Outcome out;
    try {
        out.read = quillmere::readDump(json, name, walk);
        out.result = out.read.usable ? Result::Read : Result::NoJson;
    } catch (const QuillmereError &e) {
        fuzz::check(!e.message().isEmpty(), "dump error without a message");
        out.read = quillmere::LoadResult();
        return out;
    }
    fuzz::checkLoaded(out.read.rows, out.read.records);
    if (out.result == Result::NoJson)
        fuzz::check(out.read.records.isEmpty(), "entries from a dump that held no JSON");
    return out;
}

// The JSON verdicts, and the two walks forced one after the other.
void checkJsonAndWalks(const QByteArray &json, const QString &name)
{
    const qsizetype skip = json.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const bool grammar =
        quillmere::json::isJsonText(std::string_view(json.constData() + skip, std::size_t(json.size() - skip)));
    try {
        const quillmere::DumpJson parsed(json, name);
        fuzz::check(grammar == (parsed.isJson() && !parsed.cleanedUp()),
                    "simdjson and the grammar pass disagree on whether a text is JSON");
        if (!parsed.isJson())
            return;
        fuzz::check(quillmere::json::isJsonText(parsed.text()), "a text that parsed is not JSON to the grammar pass");
        if (!parsed.topIsObject())
            return;
        quillmere::LoadResult fromSource;
        quillmere::readDumpEntriesFromSource(parsed, fromSource);
        fuzz::checkLoaded(fromSource.rows, fromSource.records);
        if (!parsed.document())
            return;
        quillmere::LoadResult fromDocument;
        if (quillmere::readDumpEntriesFromDocument(parsed, fromDocument) == quillmere::DocumentWalkResult::Read)
            checkSame(fromDocument, fromSource, "the document walk and the source walk read different entries");
    } catch (const QuillmereError &e) {
        fuzz::check(!e.message().isEmpty(), "dump error without a message");
    }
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
    checkJsonAndWalks(json, name);
    // readDump, which falls back to the source walk where the document walk
    // cannot finish, must give the same with either walk in every detail.
    const Outcome document = parse(json, name, quillmere::DumpWalk::Document);
    const Outcome source = parse(json, name, quillmere::DumpWalk::Source);
    fuzz::check(document.result == source.result, "the two dump walks disagree on the result");
    checkSame(document.read, source.read, "the two dump walks made different entries");
    return 0;
}
