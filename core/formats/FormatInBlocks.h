#pragma once

#include "core/io/AtomicWrite.h"

#include <QByteArrayView>

#include <algorithm>
#include <string>

namespace quillmere {

namespace blocks {
inline QByteArrayView viewOf(const std::string &s) { return QByteArrayView(s.data(), qsizetype(s.size())); }
template <class Buffer>
QByteArrayView viewOf(const Buffer &b)
{
    return b.view();
}
} // namespace blocks

// Formats `count` records a block of `blockRecords` at a time into `out`
// and hands each block to `flush`, so memory stays one block whatever the
// list's size. (Formatting every other block on a second thread was
// measured: its gain was within the machine's run-to-run spread, and the
// writers meet their goals without it; see docs/performance.md.)
//
// `format(begin, end, buffer)` appends the records [begin, end) to `buffer`
// (a std::string or an OutputBuffer). What `out` holds already (a header)
// goes out with the first block; afterwards `out` is empty but for that
// header when there were no records, and the caller adds its end and
// flushes it. False as soon as `flush` fails.
template <class Buffer, class Format>
bool formatInBlocks(qsizetype count, qsizetype blockRecords, Buffer &out, Format &&format, const ChunkSink &flush)
{
    blockRecords = std::max<qsizetype>(blockRecords, 1);
    for (qsizetype begin = 0; begin < count; begin += blockRecords) {
        format(begin, std::min(count, begin + blockRecords), out);
        const bool ok = flush(blocks::viewOf(out));
        out.clear();
        if (!ok)
            return false;
    }
    return true;
}

} // namespace quillmere
