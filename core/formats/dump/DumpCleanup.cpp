#include "core/formats/dump/DumpCleanup.h"

#include "core/formats/dump/DumpJson.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <simdjson.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace quillmere {

namespace {

using quillmere::kJsonReadAhead;

// Leaves kJsonReadAhead zero bytes allocated behind the end.
void reserveReadAhead(QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    bytes.resize(size + kJsonReadAhead, '\0');
    bytes.resize(size); // keeps the capacity
}

// Malformed UTF-8 becomes U+FFFD, one for each maximal ill-formed subpart
// (the Unicode recommendation that most decoders follow). Working on the
// bytes keeps a large dump from tripling in memory through UTF-16.
QByteArray repairUtf8(QByteArrayView in)
{
    if (simdjson::validate_utf8(in.data(), std::size_t(in.size())))
        return in.toByteArray();
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    QByteArray out;
    out.reserve(in.size() + in.size() / 2 + 4);
    const auto *s = reinterpret_cast<const unsigned char *>(in.data());
    const qsizetype n = in.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            out += char(b);
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0; // overlong
            else if (b == 0xED)
                high = 0x9F; // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90; // overlong
            else if (b == 0xF4)
                high = 0x8F; // beyond U+10FFFF
        }
        int good = 1;
        while (good < length && i + good < n) {
            const unsigned char c = s[i + good];
            const bool ok = good == 1 ? (c >= low && c <= high) : (c >= 0x80 && c <= 0xBF);
            if (!ok)
                break;
            ++good;
        }
        if (length != 0 && good == length)
            out.append(reinterpret_cast<const char *>(s + i), length);
        else
            out.append(kReplacement, 3);
        i += good;
    }
    return out;
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; }

// Every occurrence of `find` (ASCII) with letter case ignored, left to
// right, without overlaps. The patterns are ASCII, so comparing bytes is
// exact on UTF-8: no byte of a multi-byte character is below 0x80.
QByteArray replaceIgnoringCase(QByteArray text, std::string_view find, std::string_view by)
{
    const qsizetype n = text.size(), m = qsizetype(find.size());
    const char *s = text.constData();
    QByteArray out;
    qsizetype copied = 0; // text[0, copied) is already in out
    const char first = asciiLower(find[0]);
    const bool firstIsLetter = first >= 'a' && first <= 'z';
    for (qsizetype i = 0; i + m <= n;) {
        // Skip quickly to the next byte that can start a match.
        if (firstIsLetter) {
            while (i + m <= n && char(s[i] | 0x20) != first) // a letter in either case
                ++i;
        } else {
            const void *hit = std::memchr(s + i, first, std::size_t(n - m + 1 - i));
            i = hit ? static_cast<const char *>(hit) - s : n;
        }
        if (i + m > n)
            break;
        qsizetype k = 1;
        while (k < m && asciiLower(s[i + k]) == asciiLower(find[std::size_t(k)]))
            ++k;
        if (k < m) {
            ++i;
            continue;
        }
        if (out.isNull())
            out.reserve(n + n / 16);
        out.append(s + copied, i - copied);
        out.append(by.data(), qsizetype(by.size()));
        i += m;
        copied = i;
    }
    if (out.isNull())
        return text; // nothing found: no copy
    out.append(s + copied, n - copied);
    return out;
}

struct CodeDeleter {
    void operator()(pcre2_code *p) const { pcre2_code_free(p); }
};
struct CompileContextDeleter {
    void operator()(pcre2_compile_context *p) const { pcre2_compile_context_free(p); }
};
struct MatchContextDeleter {
    void operator()(pcre2_match_context *p) const { pcre2_match_context_free(p); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data *p) const { pcre2_match_data_free(p); }
};

// Replaces every `prefix.*?,` by `by`, where `prefix` is a regular
// expression, `.` stops at any line break (CR, LF, VT, FF, NEL, LS, PS) and
// the replacement is literal. Matches do not overlap.
//
// Searching `prefix.*?,` directly costs quadratic time on a line that holds
// many prefixes and no comma after them: each start position scans to the
// line's end again. So the expression also matches a prefix without a comma
// after it, through to the line's end, and only a match in which the comma
// group took part is replaced. No match can start inside the line's rest,
// as it too would need a comma there, so the search goes on at the line
// break and every byte is scanned a bounded number of times.
std::optional<QByteArray> replaceUpToComma(const QByteArray &text, std::string_view prefix, std::string_view by)
{
    const std::string pattern = std::string(prefix) + "(?:(.*?,)|.*+)";
    std::unique_ptr<pcre2_compile_context, CompileContextDeleter> compileContext(pcre2_compile_context_create(nullptr));
    if (!compileContext)
        return std::nullopt;
    pcre2_set_newline(compileContext.get(), PCRE2_NEWLINE_ANY);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    std::unique_ptr<pcre2_code, CodeDeleter> code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()),
                                                                pattern.size(), PCRE2_UTF, &errorCode, &errorOffset,
                                                                compileContext.get()));
    if (!code)
        return std::nullopt;
    pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE); // optional: the interpreter serves where JIT is missing
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> match(
        pcre2_match_data_create_from_pattern(code.get(), nullptr));
    std::unique_ptr<pcre2_match_context, MatchContextDeleter> matchContext(pcre2_match_context_create(nullptr));
    if (!match || !matchContext)
        return std::nullopt;
    // The expression cannot backtrack explosively; a long line must not hit
    // the default limit and make a readable dump unreadable.
    pcre2_set_match_limit(matchContext.get(), UINT32_MAX);

    const auto *subject = reinterpret_cast<PCRE2_SPTR>(text.constData());
    const auto length = PCRE2_SIZE(text.size());
    QByteArray out;
    PCRE2_SIZE offset = 0, copied = 0;
    // The text is valid UTF-8 (repairUtf8): check it once, not on every call.
    uint32_t options = 0;
    while (offset < length) {
        const int rc = pcre2_match(code.get(), subject, length, offset, options, match.get(), matchContext.get());
        options = PCRE2_NO_UTF_CHECK;
        if (rc == PCRE2_ERROR_NOMATCH)
            break;
        if (rc < 0)
            return std::nullopt;
        const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(match.get());
        const bool withComma = rc > 1 && ovector[2] != PCRE2_UNSET;
        if (withComma) {
            if (out.isNull())
                out.reserve(text.size() + text.size() / 16);
            out.append(text.constData() + copied, qsizetype(ovector[0] - copied));
            out.append(by.data(), qsizetype(by.size()));
            copied = ovector[1];
        }
        offset = ovector[1]; // > ovector[0]: the prefix is never empty
    }
    if (out.isNull())
        return text;
    out.append(text.constData() + copied, qsizetype(length - copied));
    return out;
}

} // namespace

std::optional<QByteArray> cleanUpOldDump(QByteArrayView bytes)
{
    QByteArray text = repairUtf8(bytes);
    text = replaceIgnoringCase(std::move(text), R"({, "itineraries":)", R"({"itineraries":)");
    std::optional<QByteArray> step =
        replaceUpToComma(text, R"(\sorg\.jboss\.resteasy\.specimpl\.BuiltResponse@)",
                         R"( "org.jboss.resteasy.specimpl.BuiltResponse",)");
    if (!step)
        return std::nullopt;
    step = replaceUpToComma(*step, R"(\scom\.tomtom\.gor\.services)",
                            R"( "com.tomtom.gor.services.jaxrs.v1.domain.ActiveItineraryDTO",)");
    if (!step)
        return std::nullopt;
    text = std::move(*step);
    text = replaceIgnoringCase(std::move(text), "itineraries:", R"("itineraries":)");
    text = replaceIgnoringCase(std::move(text), "activeItinerary:", R"("activeItinerary":)");
    text = replaceIgnoringCase(std::move(text), "activeItineraryHistory:", R"("activeItineraryHistory":)");
    reserveReadAhead(text);
    return text;
}

} // namespace quillmere
