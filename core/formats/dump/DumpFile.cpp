/*
 * Loads a backup into one contiguous buffer with zeroed read-ahead behind its text. readDumpBytes
 * first reads the whole device, then passes a compressed file to inflateDump, which fills a second
 * buffer. Both loops double their buffer up to limit + 1 bytes, count the filled part in `used`
 * and end in finishBuffer. Failures leave as QuillmereError.
 */
#include "core/formats/dump/DumpFile.h"

#include "core/formats/dump/DumpJson.h"
#include "core/Messages.h"
#include "core/QuillmereError.h"

#include <QScopeGuard>

#include <zlib.h>

#include <cstring>

namespace quillmere {

namespace {

using quillmere::kJsonReadAhead;
using quillmere::msg::sizeText;

// Leaves kJsonReadAhead zero bytes allocated behind `used` bytes of `data`,
// so that the parser can read the text in place.
void finishBuffer(QByteArray &data, qsizetype used)
{
    // This must precede the resize: the buffer still has to hold used + kJsonReadAhead bytes,
    // which both callers ensure by allocating capacity + kJsonReadAhead and keeping used <=
    // capacity.
    std::memset(data.data() + used, 0, std::size_t(kJsonReadAhead));
    data.resize(used); // shrinking keeps the capacity
}

QByteArray readDumpFile(QIODevice &file, const QString &fileName, qsizetype limit)
{
    QByteArray data;
    qsizetype used = 0;
    // One byte more than the size, so that the end of the file shows.
    qsizetype capacity = file.isSequential() ? 65536 : qsizetype(qMin<qint64>(file.size(), limit)) + 1;
    data.resize(capacity + kJsonReadAhead);
    for (;;) {
        // A full buffer does not mean the end of the file; only a read of 0 bytes does. With a
        // limit of 100, a 100-byte file gets capacity 101 and ends at used = 100, while a 101-byte
        // file fills the buffer and is refused.
        if (used == capacity) {
            if (capacity > limit)
                throw QuillmereError(
                    Quillmere::tr("Cannot read \"%1\": the file is larger than %2.").arg(fileName, sizeText(limit)));
            capacity = qMin(capacity * 2, limit + 1);
            data.resize(capacity + kJsonReadAhead);
        }
        const qint64 got = file.read(data.data() + used, capacity - used);
        if (got < 0)
            throw QuillmereError(quillmere::msg::cannotRead(fileName, file.errorString()));
        if (got == 0)
            break;
        used += qsizetype(got);
    }
    finishBuffer(data, used);
    return data;
}

} // namespace

QByteArray inflateDump(const QByteArray &compressed, const QString &fileNameForErrors, qsizetype limit)
{
    const QString &fileName = fileNameForErrors;
    limit = qBound(qsizetype(0), limit, qsizetype(1) << 60); // so that limit + 1 and doubling cannot overflow
    z_stream s{};
    // 15 + 32: a 32 KiB window, gzip or zlib header detected automatically.
    if (inflateInit2(&s, 47) != Z_OK)
        throw QuillmereError(
            Quillmere::tr("\"%1\" cannot be decompressed: there is not enough memory.").arg(fileName));
    // Set up only after a successful init, so that each throw below also releases zlib's state.
    const auto end = qScopeGuard([&s] { inflateEnd(&s); });

    const auto *in = reinterpret_cast<const Bytef *>(compressed.constData());
    qsizetype inLeft = compressed.size();
    constexpr qsizetype chunk = qsizetype(1) << 30; // zlib counts in 32 bits
    // limit + 1: inflating one byte beyond the limit proves it is exceeded.
    qsizetype capacity = qMin(limit + 1, qMax(4 * inLeft, qsizetype(65536)));
    QByteArray out;
    out.resize(capacity + kJsonReadAhead);
    qsizetype used = 0;
    for (;;) {
        // Refilled only once zlib has consumed the previous piece; input beyond 1 GiB goes in as
        // several pieces.
        if (s.avail_in == 0 && inLeft > 0) {
            const qsizetype n = qMin(inLeft, chunk);
            s.next_in = const_cast<Bytef *>(in);
            s.avail_in = uInt(n);
            in += n;
            inLeft -= n;
        }
        if (used == capacity) {
            capacity = qMin(capacity * 2, limit + 1);
            out.resize(capacity + kJsonReadAhead);
        }
        // At least 1, since a full buffer has just grown and used = limit + 1 has already thrown.
        // A Z_BUF_ERROR below therefore cannot come from missing output space.
        const qsizetype room = qMin(capacity - used, chunk);
        s.next_out = reinterpret_cast<Bytef *>(out.data() + used);
        s.avail_out = uInt(room);
        const int rc = inflate(&s, Z_NO_FLUSH);
        used += room - qsizetype(s.avail_out);
        // Tested before rc, so that a stream ending just past the limit is refused too.
        if (used > limit)
            throw QuillmereError(Quillmere::tr("\"%1\" cannot be decompressed: its content is larger than %2.")
                                     .arg(fileName, sizeText(limit)));
        if (rc == Z_STREAM_END)
            break; // whatever follows the first stream is not read
        if (rc == Z_OK)
            continue;
        // Empty input ends here as well: zlib can make no progress and nothing is left to feed it.
        if (rc == Z_BUF_ERROR && s.avail_in == 0 && inLeft == 0)
            throw QuillmereError(Quillmere::tr("\"%1\" cannot be decompressed: the compressed data ends too early, "
                                               "the file is truncated.")
                                     .arg(fileName));
        if (rc == Z_MEM_ERROR)
            throw QuillmereError(
                Quillmere::tr("\"%1\" cannot be decompressed: there is not enough memory.").arg(fileName));
        throw QuillmereError(Quillmere::tr("\"%1\" cannot be decompressed: it is not gzip or zlib data, or it is "
                                           "damaged (%2).")
                                 .arg(fileName, QString::fromLatin1(s.msg ? s.msg : "no stream end")));
    }
    finishBuffer(out, used);
    return out;
}

QByteArray readDumpBytes(QIODevice &in, const QString &fileName, DumpPacking packing)
{
    // The cap applies to the file as stored, then again to the inflated text through inflateDump's
    // default limit.
    QByteArray bytes = readDumpFile(in, fileName, kMaxDumpSize);
    if (packing == DumpPacking::Compressed)
        bytes = inflateDump(bytes, fileName);
    return bytes;
}

} // namespace quillmere
