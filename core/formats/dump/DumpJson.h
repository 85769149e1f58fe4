#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <string_view>

namespace simdjson::dom {
class element;
}

// Parsing a MyDrive backup's text as JSON: strictly (RFC 8259), with the
// clean-ups of older, not-quite-JSON dumps as the second attempt.
namespace quillmere {

// Free bytes that the JSON parser may read beyond the end of its input.
constexpr qsizetype kJsonReadAhead = 64;

// Whether the JSON parser can read `bytes` where they are, without a
// padded copy: kJsonReadAhead bytes of allocated space follow their end
// (as readDumpBytes, inflateDump and cleanUpOldDump leave it).
bool readableInPlace(const QByteArray &bytes);

// The dump's text parsed. simdjson parses it into a document. Where
// simdjson refuses a number or a string that RFC 8259 allows (an integer
// beyond 64 bits, a number beyond the double range, an escaped surrogate
// without its partner), the grammar pass of JsonGrammar.h decides, and the
// text is JSON without a document: its entries are then read from the
// source text. Only a text that is not JSON is cleaned up (DumpCleanup.h)
// and parsed again the same way.
class DumpJson {
public:
    // `bytes` must outlive this object: the text is read in place. A UTF-8
    // byte-order mark at the start is skipped. Throws QuillmereError when
    // memory runs out.
    DumpJson(const QByteArray &bytes, const QString &fileNameForErrors);
    ~DumpJson();
    DumpJson(const DumpJson &) = delete;
    DumpJson &operator=(const DumpJson &) = delete;

    // False: no JSON, even after the clean-ups (nesting deeper than the
    // limit counts as no JSON).
    bool isJson() const;
    // The first attempt failed, and the clean-ups made the text JSON.
    bool cleanedUp() const;
    // The top-level value is an object (only when isJson()).
    bool topIsObject() const;
    // The JSON text that was parsed: without the byte-order mark, or the
    // cleaned-up text.
    std::string_view text() const;
    // simdjson's document of text(), or null when only the grammar pass
    // accepted the text.
    const simdjson::dom::element *document() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace quillmere
