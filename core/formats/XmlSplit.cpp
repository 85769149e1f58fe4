#include "core/formats/XmlSplit.h"

#include <QFile>

#include <algorithm>
#include <thread>

namespace quillmere {

XmlFailure failureAtSplit(XmlFailure failure, qint64 splitLine, qint64 splitColumn, qsizetype prefixSize)
{
    if (failure.line == 1)
        failure.column += splitColumn - prefixSize;
    failure.line += splitLine - 1;
    return failure;
}

qint64 findSplitTag(QIODevice &second, qint64 from, QByteArrayView name)
{
    constexpr qint64 kSearch = qint64(1) << 20;
    if (!second.seek(from))
        return -1;
    const QByteArray window = second.read(kSearch);
    const QByteArray tag = '<' + name.toByteArray();
    for (qsizetype at = window.indexOf(tag); at >= 0 && at + tag.size() < window.size();
         at = window.indexOf(tag, at + 1)) {
        const char next = window[at + tag.size()];
        if (next == ' ' || next == '\t' || next == '\r' || next == '\n' || next == '>' || next == '/')
            return second.seek(from + at) ? from + at : -1;
    }
    return -1;
}

std::unique_ptr<QIODevice> secondReader(QIODevice &in)
{
    if (in.isSequential() || in.size() < kSplitBytes || std::thread::hardware_concurrency() < 2)
        return nullptr;
    const auto *file = qobject_cast<QFile *>(&in);
    if (!file)
        return nullptr;
    auto other = std::make_unique<QFile>(file->fileName());
    if (!other->open(QIODevice::ReadOnly))
        return nullptr;
    return other;
}

BothHalvesProgress::BothHalvesProgress(qint64 split, qint64 total)
    : progress_([this, split, total](qint64 done, qint64) {
          progress_.passOn(split > 0 ? std::min(total, done * total / split) : done, total);
      })
{
}

bool isPlainPrefix(QByteArrayView tags)
{
    return std::all_of(tags.begin(), tags.end(),
                       [](char c) { return (uchar(c) >= 0x20 && uchar(c) < 0x7F) || c == '\t'; });
}

} // namespace quillmere
