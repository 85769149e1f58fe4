#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringDecoder>

#include <functional>
#include <optional>

// The text of an XML document (GPX, KML) as expat is given it: always
// UTF-8, and expat is told so whatever the declaration names, so nothing is
// decoded twice. A byte order mark decides the encoding; without one, each
// format has its own rule for what its declaration names.
namespace quillmere {

// The encoding named by the XML declaration at the start of `head`, in
// lower case; none when `head` does not begin with a whole declaration or
// the declaration names no encoding.
std::optional<QByteArray> declaredXmlEncoding(QByteArrayView head);

// How a document without a byte order mark is decoded.
struct XmlEncoding {
    enum Kind { Utf8, Ansi, Named } kind = Utf8;
    QByteArray name; // for Named: an encoding QStringDecoder knows
};
// A format's rule: the encoding from what the declaration names (none
// without one). It may throw for an encoding the format refuses.
using XmlEncodingRule = std::function<XmlEncoding(const std::optional<QByteArray> &declared)>;

// Turns a document's bytes into UTF-8, a chunk at a time.
class XmlTextFeed {
public:
    // Decides on the document's first bytes, enough of them to hold a byte
    // order mark and the declaration whole; returns how many bytes of
    // `head` are the mark, which is not text.
    qsizetype start(QByteArrayView head, const XmlEncodingRule &rule);

    // Whether the bytes are UTF-8 already and go to the parser as they are.
    bool passesThrough() const { return !decoder_ && !ansi_; }

    // The UTF-8 text of `bytes`; points into `bytes` when it passes
    // through, else is valid until the next call. A character cut between
    // two chunks is joined.
    QByteArrayView convert(QByteArrayView bytes);

private:
    std::optional<QStringDecoder> decoder_;
    bool ansi_ = false;
    QByteArray converted_;
};

} // namespace quillmere
