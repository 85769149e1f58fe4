#include "core/formats/XmlSplit.h"

#include "core/AsyncTask.h"
#include "core/Messages.h"
#include "core/QuillmereError.h"
#include "core/WorkProgress.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace quillmere {

namespace {

thread_local XmlSplitForTests *testSplit = nullptr;

// The failure of the second parser as the first would have placed it: the
// second parser's first line began with `prefixSize` characters of copied
// tags (one line, ASCII) in place of the text before the split point, which
// the first parser saw at `splitLine` and `splitColumn`.
XmlFailure failureAtSplit(XmlFailure failure, qint64 splitLine, qint64 splitColumn, qsizetype prefixSize)
{
    if (failure.line == 1)
        failure.column += splitColumn - prefixSize;
    failure.line += splitLine - 1;
    return failure;
}

// Where the second half may start: the first tag "<`name`" (followed by a
// blank, '>' or '/') at or after byte `from` of `second`, within a megabyte;
// -1 if there is none. Leaves `second` positioned there.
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

// Another reader over the bytes of `in` when it is a file large enough to
// split and the machine has a second core; nullptr otherwise.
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

// While the first parser reads up to `split` of `total` bytes, the second
// reads the rest at about the same pace: while this lives, the first's
// reports of bytes read (by the file it reads) stand for both halves.
class BothHalvesProgress {
public:
    BothHalvesProgress(qint64 split, qint64 total)
        : progress_([this, split, total](qint64 done, qint64) {
              progress_.passOn(split > 0 ? std::min(total, done * total / split) : done, total);
          })
    {
    }

private:
    WorkProgress progress_;
};

// While this lives, every report says the work is still at `at` (in the
// units of the listener outside): work that ends a phase keeps the window
// painting without moving the bar.
class HeldProgress {
public:
    explicit HeldProgress(qint64 at) : progress_([this, at](qint64, qint64) { progress_.passOn(at, 0); }) {}

private:
    WorkProgress progress_;
};

// The part from the split point on, read by a parser of its own on a
// thread of its own, after the copied tags. Its outcome waits for the
// first parser: a failure as it found it, or another error to pass on.
class SecondHalf {
public:
    SecondHalf(std::unique_ptr<XmlParse> parse, QByteArray context, QIODevice &in, qsizetype step)
        : parse_(std::move(parse)), context_(std::move(context)), task_([this, &in, step] { parseAll(in, step); })
    {
    }
    // The task waits for its job as it goes.
    ~SecondHalf() { cancel(); }
    SecondHalf(const SecondHalf &) = delete;
    SecondHalf &operator=(const SecondHalf &) = delete;

    // The first parser passed the split point without stopping: what the
    // second reads is not needed.
    void cancel() { cancelled_ = true; }
    // Waits for the end of the second half, reporting `done` now and then,
    // so that the window keeps painting meanwhile; passes on an error that
    // is not a malformed text.
    void wait(qint64 done)
    {
        while (!task_.waitFor(std::chrono::milliseconds(50)))
            WorkProgress::report(done, 0);
        task_.wait();
    }
    // After wait(): the parse, or the failure it threw.
    XmlParse &parse() const { return *parse_; }
    const std::optional<XmlFailure> &failure() const { return failure_; }
    qsizetype contextSize() const { return context_.size(); }

private:
    void parseAll(QIODevice &in, qsizetype step)
    {
        try {
            parse_->parseText(context_);
            for (;;) {
                if (cancelled_.load(std::memory_order_relaxed))
                    return;
                if (parse_->parseFrom(in, step) == 0)
                    break;
            }
            parse_->finish();
        } catch (const XmlFailure &f) {
            failure_ = f;
        }
    }

    std::unique_ptr<XmlParse> parse_;
    const QByteArray context_;
    std::optional<XmlFailure> failure_;
    std::atomic<bool> cancelled_ = false;
    AsyncTask task_; // last: it starts once the rest is there, and ends first
};

} // namespace

[[noreturn]] void throwXmlFailure(const QString &fileName, const XmlFailure &failure)
{
    throw QuillmereError(
        msg::notReadableXml(fileName, failure.reason, qsizetype(failure.line), qsizetype(failure.column) + 1));
}

bool XmlSplitPoint::decide(XML_Parser parser, bool fits)
{
    decided_ = true;
    if (XML_GetCurrentByteIndex(parser) != at_ || !fits)
        return false;
    stopped_ = true;
    line_ = qint64(XML_GetCurrentLineNumber(parser));
    column_ = qint64(XML_GetCurrentColumnNumber(parser));
    XML_StopParser(parser, XML_FALSE);
    return true;
}

XmlSplitForTests::XmlSplitForTests(QIODevice &first, QIODevice *second, qint64 splitAt, qsizetype chunkBytes)
    : first(first), second(second), splitAt(splitAt), chunkBytes(chunkBytes), outer_(testSplit)
{
    testSplit = this;
}

XmlSplitForTests::~XmlSplitForTests() { testSplit = outer_; }

LoadResult readXmlInHalves(QIODevice &in, const QString &fileName, const XmlReader &reader)
{
    // How to read: as a test asks, or by the size of the file.
    std::unique_ptr<QIODevice> ownSecond;
    QIODevice *second = nullptr;
    qint64 splitAt = 0;
    qsizetype step = std::max<qsizetype>(reader.chunkBytes, 1);
    if (testSplit && &testSplit->first == &in) {
        second = testSplit->second;
        splitAt = testSplit->splitAt;
        step = std::max<qsizetype>(testSplit->chunkBytes, 1);
    } else if (reader.mayHalve) {
        ownSecond = secondReader(in);
        second = ownSecond.get();
        splitAt = second ? in.size() / 2 : 0;
    }
    if (!reader.mayHalve || splitAt <= 0)
        second = nullptr;

    const std::unique_ptr<XmlParse> first = reader.makeParse();
    XmlSplitPoint &point = first->splitPoint();
    std::optional<BothHalvesProgress> halves;
    std::optional<SecondHalf> half;
    if (second)
        first->lookForSplit();
    // The second half starts as soon as the first parser knows the elements
    // around a record, and only once.
    bool splitTried = second == nullptr;
    qint64 parsed = 0;
    try {
        for (;;) {
            const qsizetype got = first->parseFrom(in, step);
            if (got == 0 || point.stopped())
                break;
            parsed += got;
            if (!splitTried) {
                if (const std::optional<QByteArray> context = first->splitContext()) {
                    splitTried = true;
                    const qint64 split = isPlainPrefix(*context)
                                             ? findSplitTag(*second, std::max(splitAt, parsed), reader.recordTag)
                                             : -1;
                    if (split >= 0) {
                        halves.emplace(split, second->size());
                        point.placeAt(split - first->skippedBytes());
                        half.emplace(reader.makeParse(), *context, *second, step);
                    }
                }
            }
            if (half && point.decided() && !point.stopped())
                half->cancel();
        }
        if (!point.stopped()) {
            first->finish();
            return first->takeResult(nullptr);
        }
    } catch (const XmlFailure &f) {
        throwXmlFailure(fileName, f);
    }

    // The first half is read: its end stands for the whole file.
    half->wait(in.size());
    if (const std::optional<XmlFailure> &f = half->failure())
        throwXmlFailure(fileName, failureAtSplit(*f, point.line(), point.column(), half->contextSize()));
    // Joining the halves: the read stays at its end, the window painting
    // meanwhile.
    const HeldProgress joining(in.size());
    return first->takeResult(&half->parse());
}

bool isPlainPrefix(QByteArrayView tags)
{
    return std::all_of(tags.begin(), tags.end(),
                       [](char c) { return (uchar(c) >= 0x20 && uchar(c) < 0x7F) || c == '\t'; });
}

} // namespace quillmere
