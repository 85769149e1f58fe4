#pragma once

#include "core/LoadResult.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <expat.h>

#include <functional>
#include <memory>
#include <optional>

// Large XML files (GPX, KML) are parsed in two halves at once: a second
// parser starts at a record's start tag near the middle, inside copies of
// the start tags that enclose it, while the first parser reads up to there
// and checks that the tag really lies where the copies say (and not in a
// comment or a CDATA section). When it does not, the first parser reads on
// and the second half is dropped, so the outcome, errors and their
// positions included, is always one parser's.
//
// readXmlInHalves() is the driver: it owns the second parser's thread, its
// cancelling and joining, and reports every malformed text. A reader
// supplies only what is its own: an XmlParse (its handlers, where a record
// may start) and the name of its record tag.
namespace quillmere {

// Files from this size on are split.
constexpr qint64 kSplitBytes = qint64(32) << 20;
// The bytes a parser reads at a time.
constexpr qsizetype kXmlChunkBytes = qsizetype(1) << 20;

// Where a parser found its text malformed, in its own coordinates. Parsers
// throw it; the driver places it in the file and reports it.
struct XmlFailure {
    QString reason;
    qint64 line = 0;
    qint64 column = 0; // 0-based, as expat counts
};

// The error that reports `failure` in `fileName` (line and column 1-based).
[[noreturn]] void throwXmlFailure(const QString &fileName, const XmlFailure &failure);

// Where the first parser hands over to the second: the first start tag at
// or after `offset` of its text decides. When that tag begins exactly at
// `offset` and the reader finds it fits (a record's start tag inside the
// elements the second parser was given), the parser stops there.
class XmlSplitPoint {
public:
    void placeAt(qint64 offset) { at_ = offset; }
    // Whether the start tag `parser` is at decides: the point is placed,
    // undecided, and reached.
    bool due(XML_Parser parser) const { return at_ >= 0 && !decided_ && XML_GetCurrentByteIndex(parser) >= at_; }
    // Decides at a due start tag; true (and `parser` stopped) when it is the
    // split tag and `fits`.
    bool decide(XML_Parser parser, bool fits);
    bool decided() const { return decided_; }
    bool stopped() const { return stopped_; }
    qint64 line() const { return line_; }
    qint64 column() const { return column_; }

private:
    qint64 at_ = -1;
    bool decided_ = false;
    bool stopped_ = false;
    qint64 line_ = 0;
    qint64 column_ = 0;
};

// One parser's reading of a document, as the driver runs it for the whole
// file or for either half. Each call throws XmlFailure where the text is
// malformed and QuillmereError for anything else.
class XmlParse {
public:
    virtual ~XmlParse() = default;
    // Parses `text`: the copied start tags in front of the second half.
    virtual void parseText(QByteArrayView text) = 0;
    // Reads at most `step` bytes of `in` and parses them; the number read,
    // 0 at the end of the file. Returns normally when the parser stopped
    // at the split point.
    virtual qsizetype parseFrom(QIODevice &in, qsizetype step) = 0;
    // The end of the document.
    virtual void finish() = 0;
    // What was read; `later`, when given, read the part after the split
    // point and its records follow.
    virtual LoadResult takeResult(XmlParse *later) = 0;

    // Of the first parser only. Called before it reads when the file may be
    // split: the parser then finds what splitContext() returns.
    virtual void lookForSplit() = 0;
    // The start tags, without attributes, that a
    // second parser is put inside before the split tag, once the reader knows
    // them; nothing while it does not or when the file cannot be split.
    virtual std::optional<QByteArray> splitContext() const = 0;
    // Bytes of the file before the parser's text (a byte order mark).
    virtual qsizetype skippedBytes() const = 0;
    virtual XmlSplitPoint &splitPoint() = 0;
};

// What the driver needs of a reader.
struct XmlReader {
    // The tag a record starts with: the split falls on one.
    QByteArrayView recordTag;
    std::function<std::unique_ptr<XmlParse>()> makeParse;
    // False when a file must be read by one parser (a size limit it checks).
    bool mayHalve = true;
    qsizetype chunkBytes = kXmlChunkBytes;
};

// Reads `in` with one of `reader`'s parsers, or with two at once when `in`
// is a file of kSplitBytes or more and the machine has a second core.
// `fileName` names the file in messages.
LoadResult readXmlInHalves(QIODevice &in, const QString &fileName, const XmlReader &reader);

// Test hook: while it lives, a read of `first` on this thread (by
// readXmlInHalves, hence readGpx and readKml on a device) hands its parser
// chunks of `chunkBytes` and, when `second` is given (another device over
// the same bytes), starts the second parser at the first record tag at or
// after byte `splitAt`, whatever the size of the file. Tests and fuzzing
// prove with it that the split changes nothing.
class XmlSplitForTests {
public:
    XmlSplitForTests(QIODevice &first, QIODevice *second, qint64 splitAt, qsizetype chunkBytes);
    ~XmlSplitForTests();
    XmlSplitForTests(const XmlSplitForTests &) = delete;
    XmlSplitForTests &operator=(const XmlSplitForTests &) = delete;

    QIODevice &first;
    QIODevice *second;
    qint64 splitAt;
    qsizetype chunkBytes;

private:
    XmlSplitForTests *outer_;
};

// Whether copied tags can stand in for the text before the split point
// without moving any line or column: printable ASCII (and tabs) only.
bool isPlainPrefix(QByteArrayView tags);

} // namespace quillmere
