#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include "core/WorkProgress.h"

#include <memory>

// Large XML files (GPX, KML) are parsed in two halves at once: a second
// parser starts at an element tag near the middle, inside copies of the
// start tags that enclose it, while the first parser reads up to there and
// checks that the tag really lies where the copies say (and not in a
// comment or a CDATA section). When it does not, the first parser reads on
// and the second half is dropped, so the outcome is always one parser's.
namespace quillmere {

// Files from this size on are split.
constexpr qint64 kSplitBytes = qint64(32) << 20;

// Where a parser found its text malformed, in its own coordinates.
struct XmlFailure {
    QString reason;
    qint64 line = 0;
    qint64 column = 0; // 0-based, as expat counts
};

// The failure of the second parser as the first would have placed it: the
// second parser's first line began with `prefixSize` characters of copied
// tags (one line, ASCII) in place of the text before the split point, which
// the first parser saw at `splitLine` and `splitColumn`.
XmlFailure failureAtSplit(XmlFailure failure, qint64 splitLine, qint64 splitColumn, qsizetype prefixSize);

// Where the second half may start: the first tag "<`name`" (followed by a
// blank, '>' or '/') at or after byte `from` of `second`, within a megabyte;
// -1 if there is none. Leaves `second` positioned there.
qint64 findSplitTag(QIODevice &second, qint64 from, QByteArrayView name);

// Another reader over the bytes of `in` when it is a file large enough to
// split and the machine has a second core; nullptr otherwise.
std::unique_ptr<QIODevice> secondReader(QIODevice &in);

// While the first parser reads up to `split` of `total` bytes, the second
// reads the rest at about the same pace: while this lives, the first's
// reports of bytes read (by the file it reads) stand for both halves.
class BothHalvesProgress {
public:
    BothHalvesProgress(qint64 split, qint64 total);

private:
    WorkProgress progress_;
};

// Whether copied tags can stand in for the text before the split point
// without moving any line or column: printable ASCII (and tabs) only.
bool isPlainPrefix(QByteArrayView tags);

} // namespace quillmere
