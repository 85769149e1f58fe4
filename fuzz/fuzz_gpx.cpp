// The GPX reader on arbitrary bytes: malformed XML may only end in a
// QuillmereError; nothing may crash, hang, expand entities or read files.
//
// The reader hands the parser the file a chunk at a time, and where the
// chunks end must not matter: each input is read as the program reads it
// (1 MiB chunks, so whole) and a byte at a time, and both must give the same
// outcome, records and rows. Large files are parsed in two halves at once:
// split near the middle, the outcome must be the same again, down to the
// line and column of an error.
#include "fuzz/FuzzSupport.h"
#include "core/formats/GpxFile.h"
#include "core/QuillmereError.h"
#include "core/formats/XmlSplit.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

using namespace quillmere;

namespace {

struct Outcome {
    bool rejected = false;
    QString error;
    RowList rows;
    PoiList list;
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
        out.error = e.message();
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
    const Outcome tiny = read([&] {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        const quillmere::XmlSplitForTests byteByByte(buffer, nullptr, 0, 1);
        return quillmere::readGpx(buffer, name);
    });
    checkSame(usual, tiny, "GPX read a byte at a time differs from the usual read");
    // The same chunks, one parser and two: expat's choice among several
    // faults of a malformed text may depend on the chunks, not on the split.
    const auto chunked = [&](bool twoHalves) {
        return read([&] {
            QByteArray copy = bytes;
            QBuffer first(&copy);
            QBuffer second(&copy);
            first.open(QIODevice::ReadOnly);
            second.open(QIODevice::ReadOnly);
            const quillmere::XmlSplitForTests halves(first, twoHalves ? &second : nullptr,
                                                     twoHalves ? copy.size() / 2 : 0, 64);
            return quillmere::readGpx(first, name);
        });
    };
    const Outcome single = chunked(false);
    const Outcome split = chunked(true);
    checkSame(usual, split, "GPX read in two halves differs from the usual read");
    fuzz::check(single.error == split.error, "GPX read in two halves fails elsewhere than one parser");
    return 0;
}
