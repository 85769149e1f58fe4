#include "core/formats/dump/DumpJson.h"

#include "core/formats/dump/DumpCleanup.h"
#include "core/formats/dump/JsonGrammar.h"
#include "core/Messages.h"
#include "core/QuillmereError.h"

#include <simdjson.h>

#include <optional>

namespace quillmere {

static_assert(kJsonReadAhead >= qsizetype(simdjson::SIMDJSON_PADDING));

namespace {

// Spare space behind a QByteArray's end is allocated memory, so the parser
// may read it; otherwise the text is copied into a padded buffer. The space
// at the end is the capacity less the size less any space left free at the
// start (which capacity() counts too).
simdjson::padded_string_view paddedView(const QByteArray &bytes, qsizetype skip, simdjson::padded_string &copy)
{
    const char *data = bytes.constData() + skip;
    const auto size = std::size_t(bytes.size() - skip);
    if (readableInPlace(bytes)) {
        const qsizetype spare = const_cast<QByteArray &>(bytes).data_ptr().freeSpaceAtEnd();
        return simdjson::padded_string_view(data, size, size + std::size_t(spare));
    }
    copy = simdjson::padded_string(data, size);
    return simdjson::padded_string_view(copy.data(), size, size + simdjson::SIMDJSON_PADDING);
}

// How simdjson 3.0.1 refuses what RFC 8259 allows: NUMBER_ERROR for an
// integer beyond 64 bits and for a number beyond the double range
// (1e400, -1e400; 1e-400 it reads as 0), STRING_ERROR for an escaped
// surrogate without its partner, in a value or a member name.
// NUMBER_OUT_OF_RANGE stands for the same values in its accessors. Other
// errors (structure, UTF-8, control characters, depth) mean no JSON.
bool mayBeJsonAfterAll(simdjson::error_code error)
{
    return error == simdjson::NUMBER_ERROR || error == simdjson::STRING_ERROR ||
           error == simdjson::NUMBER_OUT_OF_RANGE;
}

} // namespace

bool readableInPlace(const QByteArray &bytes)
{
    // data_ptr() only reads here; QByteArray offers no const access to it.
    return const_cast<QByteArray &>(bytes).data_ptr().freeSpaceAtEnd() >= kJsonReadAhead;
}

struct DumpJson::State {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    simdjson::padded_string copy; // only for bytes without spare space
    QByteArray cleaned;
    std::string_view text;
    bool isJson = false;
    bool cleanedUp = false;
    bool hasDocument = false;

    bool parse(const QByteArray &bytes, qsizetype skip, const QString &fileName)
    {
        const simdjson::padded_string_view view = paddedView(bytes, skip, copy);
        text = std::string_view(view.data(), view.size());
        const simdjson::error_code error = parser.parse(view).get(root);
        if (error == simdjson::SUCCESS) {
            hasDocument = true;
            return true;
        }
        if (error == simdjson::MEMALLOC)
            throw QuillmereError(msg::cannotReadOutOfMemory(fileName));
        if (!mayBeJsonAfterAll(error))
            return false;
        parser = simdjson::dom::parser(); // its buffers are of no more use
        return json::isJsonText(text);
    }
};

DumpJson::DumpJson(const QByteArray &bytes, const QString &fileNameForErrors) : d(std::make_unique<State>())
{
    const qsizetype skip = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0; // UTF-8 byte-order mark
    if (d->parse(bytes, skip, fileNameForErrors)) {
        d->isJson = true;
        return;
    }
    // Only a dump that is not JSON is cleaned up: the clean-ups could change
    // the text of a valid one.
    std::optional<QByteArray> repaired = cleanUpOldDump(QByteArrayView(bytes).sliced(skip));
    if (!repaired)
        return;
    d->cleaned = std::move(*repaired);
    d->copy = simdjson::padded_string();
    d->isJson = d->cleanedUp = d->parse(d->cleaned, 0, fileNameForErrors);
}

DumpJson::~DumpJson() = default;

bool DumpJson::isJson() const { return d->isJson; }

bool DumpJson::cleanedUp() const { return d->cleanedUp; }

bool DumpJson::topIsObject() const
{
    if (d->hasDocument)
        return d->root.is_object();
    const std::size_t at = json::skipWhitespace(d->text, 0);
    return d->isJson && at < d->text.size() && d->text[at] == '{';
}

std::string_view DumpJson::text() const { return d->text; }

const simdjson::dom::element *DumpJson::document() const { return d->hasDocument ? &d->root : nullptr; }

} // namespace quillmere
