/*
 * Reads a device to its end into one growing array, giving up once it holds more than the limit.
 */
#include "core/io/CappedRead.h"

#include "core/Messages.h"
#include "core/QuillmereError.h"

namespace quillmere {

qsizetype readChunk(QIODevice &in, const QString &fileName, char *buffer, qsizetype size)
{
    const qint64 got = in.read(buffer, size);
    if (got < 0)
        throw QuillmereError(msg::cannotRead(fileName, in.errorString()));
    return qsizetype(got);
}

QByteArray readAllCapped(QIODevice &in, const QString &fileName, qsizetype limit)
{
    QByteArray data;
    qsizetype used = 0;
    // One byte more than the limit proves that the file exceeds it.
    qsizetype capacity = in.isSequential() ? 65536 : qsizetype(qMin<qint64>(in.size() - in.pos(), limit)) + 1;
    // A position past the reported size would give zero or less, and doubling zero never grows the
    // buffer.
    capacity = qMax<qsizetype>(capacity, 1);
    data.resize(capacity);
    for (;;) {
        if (used == capacity) {
            if (capacity > limit)
                throw QuillmereError(msg::fileTooLarge(fileName, limit));
            // With a limit of 100000, a sequential device gets 65536, then 100001 bytes; filling
            // those throws.
            capacity = qMin(capacity * 2, limit + 1);
            data.resize(capacity);
        }
        const qsizetype got = readChunk(in, fileName, data.data() + used, capacity - used);
        // Short reads are normal; only 0 ends the loop.
        if (got == 0)
            break;
        used += got;
    }
    data.resize(used);
    return data;
}

} // namespace quillmere
