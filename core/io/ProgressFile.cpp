/*
 * Counts the bytes read from a file and reports the running position after each successful read.
 */
#include "core/io/ProgressFile.h"

#include "core/WorkProgress.h"

#include <algorithm>

namespace quillmere {

namespace {
constexpr qint64 kMaxRead = qint64(1) << 20;
}

bool ProgressFile::seek(qint64 offset)
{
    const bool ok = QFile::seek(offset);
    if (ok)
        offset_ = offset;
    return ok;
}

qint64 ProgressFile::readData(char *data, qint64 maxSize)
{
    const qint64 got = QFile::readData(data, std::min(maxSize, kMaxRead));
    if (got > 0) {
        offset_ += got;
        // A sequential file has no size to measure against, so the total goes out as 0, unknown.
        WorkProgress::report(offset_, isSequential() ? 0 : size());
    }
    return got;
}

} // namespace quillmere
