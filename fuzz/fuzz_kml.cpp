// The KML reader on arbitrary bytes: malformed or hostile XML may only end
// in a QuillmereError; nothing may crash, hang, expand entities or read
// files. The reader streams, so the input is read whole and again in pieces
// whose size the first byte chooses: both must give the same outcome, as
// must a read split in two halves parsed at once (down to the line and
// column of an error, and the layers). What was read, written by the KML writer, reads back
// the same.
#include "fuzz/FuzzSupport.h"
#include "core/formats/KmlFile.h"
#include "core/QuillmereError.h"
#include "core/formats/XmlSplit.h"

#include <QBuffer>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

using namespace quillmere;

namespace {

template <class Read>
std::optional<quillmere::LoadResult> attempt(Read &&read, QString *error = nullptr)
{
    try {
        return read();
    } catch (const QuillmereError &e) {
        fuzz::check(!e.message().isEmpty(), "KML error without a message");
        if (error)
            *error = e.message();
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString name = QStringLiteral("fuzz.kml");
    const auto whole = attempt([&] { return quillmere::readKml(bytes, name); });
    // The same chunks, one parser and two: expat's choice among several
    // faults of a malformed text may depend on the chunks, not on the split.
    const auto chunked = [&](bool twoHalves, QString *error) {
        return attempt(
            [&] {
                QByteArray copy = bytes.toByteArray();
                QBuffer first(&copy);
                QBuffer second(&copy);
                first.open(QIODevice::ReadOnly);
                second.open(QIODevice::ReadOnly);
                const quillmere::XmlSplitForTests halves(first, twoHalves ? &second : nullptr,
                                                         twoHalves ? copy.size() / 2 : 0, 64);
                return quillmere::readKml(first, name);
            },
            error);
    };
    QString singleError;
    QString splitError;
    chunked(false, &singleError);
    const auto split = chunked(true, &splitError);
    fuzz::check(singleError == splitError, "KML read in two halves fails elsewhere than one parser");
    fuzz::check(whole.has_value() == split.has_value(), "KML read in two halves fails where the whole read did not");
    const qsizetype piece = size > 0 ? qsizetype(data[0] % 64) + 1 : 1;
    const auto pieces = attempt([&] {
        quillmere::KmlStream stream(name);
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            stream.feed(bytes.sliced(at, std::min(piece, bytes.size() - at)));
        return stream.finish();
    });
    fuzz::check(whole.has_value() == pieces.has_value(), "KML read in pieces fails where the whole read did not");
    if (!whole)
        return 0;
    fuzz::checkLoaded(whole->rows, whole->records);
    fuzz::checkLayers(whole->layers, whole->records.count());
    fuzz::check(fuzz::sameLayers(whole->layers, pieces->layers), "KML layers read in pieces differ");
    fuzz::check(fuzz::sameLayers(whole->layers, split->layers), "KML layers read in two halves differ");
    fuzz::check(fuzz::sameReading(whole->rows, whole->records, pieces->rows, pieces->records) &&
                    whole->skippedWithoutCoordinates == pieces->skippedWithoutCoordinates,
                "KML read in pieces differs from the whole read");
    fuzz::check(fuzz::sameReading(whole->rows, whole->records, split->rows, split->records) &&
                    whole->skippedWithoutCoordinates == split->skippedWithoutCoordinates,
                "KML read in two halves differs from the whole read");

    const QByteArray written = quillmere::formatKml(name, whole->records, &whole->rows);
    const quillmere::LoadResult back = quillmere::readKml(written, name);
    fuzz::check(back.skippedWithoutCoordinates == 0, "a written placemark has no usable point");
    fuzz::check(fuzz::sameReading(whole->rows, whole->records, back.rows, back.records),
                "KML written and read again differs");
    return 0;
}
