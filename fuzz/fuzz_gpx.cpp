// The GPX reader on arbitrary bytes: malformed XML may only end in a
// QuillmereError; nothing may crash, hang, expand entities or read files.
//
// The reader parses a document a run of the root's children at a time and
// falls back to parsing it whole when anything looks unusual. Both ways must
// give the same outcome, so each input is read three times: as the program
// reads it, in batches of one child each, and whole (a zero byte appended,
// where the parser would stop anyway, makes the reader take the
// whole-document path).
#include "FuzzSupport.h"
#include "GpxFile.h"
#include "QuillmereError.h"

#include <cstddef>
#include <cstdint>

namespace {

struct Outcome {
    bool rejected = false;
    TRowList rows;
    TPOIList list;
};

template <class Parse>
Outcome read(Parse &&parse)
{
    Outcome out;
    try {
        quillmere::LoadResult result = parse();
        out.rows = std::move(result.rows);
        out.list = std::move(result.records);
    } catch (const QuillmereError &e) {
        fuzz::check(!e.message().isEmpty(), "GPX error without a message");
        out.rejected = true;
        return out;
    }
    fuzz::checkLoaded(out.rows, out.list);
    return out;
}

void checkSame(const Outcome &a, const Outcome &b, const char *what)
{
    bool same = a.rejected == b.rejected && a.list.count() == b.list.count();
    for (qsizetype i = 0; same && i < a.list.count(); ++i)
        same = a.list.at(i) == b.list.at(i) && a.rows.text(i, a.list) == b.rows.text(i, b.list) &&
               a.rows.detail(i, a.list) == b.rows.detail(i, b.list);
    fuzz::check(same, what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString name = QStringLiteral("fuzz.gpx");
    const Outcome usual = read([&] { return quillmere::readGpx(bytes, name); });
    const Outcome tiny = read([&] { return quillmere::readGpxInBatches(bytes, name, 1); });
    checkSame(usual, tiny, "GPX read in batches of one child differs from the usual read");
    // With a zero byte in the input the reader takes the whole-document path
    // anyway, and one more would change where the parser stops.
    if (!bytes.contains('\0')) {
        const Outcome whole = read([&] { return quillmere::readGpx(bytes + QByteArray(1, '\0'), name); });
        checkSame(usual, whole, "GPX read in batches differs from the whole-document read");
    }
    return 0;
}
