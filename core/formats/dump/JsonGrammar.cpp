#include "core/formats/dump/JsonGrammar.h"

#include <simdjson.h>

#include <array>
#include <charconv>
#include <cstring>
#include <cstdint>
#include <limits>
#include <system_error>

using namespace quillmere;

namespace quillmere::json {

namespace {

bool isWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The value of four hexadecimal digits at `s`, or -1.
int hex4(std::string_view s)
{
    if (s.size() < 4)
        return -1;
    int value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const int digit = hexValue(s[i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// The grammar of RFC 8259, one token at a time, on text already known to
// be valid UTF-8. peek() gives '\0' at the end, which starts no token.
class Checker {
public:
    explicit Checker(std::string_view text) : s_(text) {}

    std::size_t position() const { return p_; }
    char peek() const { return p_ < s_.size() ? s_[p_] : '\0'; }
    void advance() { ++p_; }
    void whitespace()
    {
        while (p_ < s_.size() && isWhitespace(s_[p_]))
            ++p_;
    }

    // At the opening quote.
    bool string()
    {
        ++p_;
        for (;;) {
            if (p_ >= s_.size())
                return false;
            const auto c = static_cast<unsigned char>(s_[p_]);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c != '\\') {
                ++p_;
                continue;
            }
            if (++p_ >= s_.size())
                return false;
            switch (s_[p_]) {
            case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
                ++p_;
                break;
            case 'u': // any four hexadecimal digits: the grammar allows lone surrogates
                if (hex4(s_.substr(p_ + 1)) < 0)
                    return false;
                p_ += 5;
                break;
            default:
                return false;
            }
        }
    }

    // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
    bool number()
    {
        if (peek() == '-')
            ++p_;
        if (peek() == '0') {
            ++p_;
        } else if (isDigit(peek())) {
            digits();
        } else {
            return false;
        }
        if (peek() == '.') {
            ++p_;
            if (!isDigit(peek()))
                return false;
            digits();
        }
        if (peek() == 'e' || peek() == 'E') {
            ++p_;
            if (peek() == '+' || peek() == '-')
                ++p_;
            if (!isDigit(peek()))
                return false;
            digits();
        }
        return true;
    }

    bool literal(std::string_view word)
    {
        if (s_.substr(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    // A member's name, the colon and the whitespace up to its value.
    bool memberName()
    {
        if (peek() != '"' || !string())
            return false;
        whitespace();
        if (peek() != ':')
            return false;
        ++p_;
        whitespace();
        return true;
    }

private:
    void digits()
    {
        while (isDigit(peek()))
            ++p_;
    }

    std::string_view s_;
    std::size_t p_ = 0;
};

// The power of ten of the leading digit of a JSON number that is not zero
// (1234.5 -> 3, 0.00123 -> -3, 5e-7 -> -7); exponents saturate far beyond
// any double, so that they cannot overflow.
std::int64_t decimalMagnitude(std::string_view s)
{
    std::size_t i = s.front() == '-' ? 1 : 0;
    const std::size_t intStart = i;
    while (i < s.size() && isDigit(s[i]))
        ++i;
    std::int64_t magnitude = std::int64_t(i - intStart) - 1;
    if (s[intStart] == '0') { // then the integer part is just "0"
        magnitude = 0;
        if (i < s.size() && s[i] == '.') {
            ++i;
            while (i < s.size() && s[i] == '0') {
                ++i;
                --magnitude;
            }
            --magnitude;
        }
    }
    while (i < s.size() && s[i] != 'e' && s[i] != 'E')
        ++i;
    if (i == s.size())
        return magnitude;
    ++i;
    const bool negative = s[i] == '-';
    if (s[i] == '+' || s[i] == '-')
        ++i;
    std::int64_t exponent = 0;
    for (; i < s.size(); ++i) {
        if (exponent < (std::int64_t(1) << 40))
            exponent = exponent * 10 + (s[i] - '0');
    }
    return magnitude + (negative ? -exponent : exponent);
}

// The bytes that matter when skipping an array or object.
constexpr auto kStructural = [] {
    std::array<bool, 256> table{};
    for (const unsigned char c : {'"', '{', '}', '[', ']'})
        table[c] = true;
    return table;
}();

void appendUtf8(std::string &out, std::uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The offset of the first byte that does not belong to a well-formed UTF-8
// sequence (RFC 3629: no overlong forms, no surrogates, nothing beyond
// U+10FFFF); the size of the text when there is none.
std::size_t invalidUtf8At(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        const int length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        if (length == 0 || i + std::size_t(length) > text.size())
            return i;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        const unsigned char low = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
        if (second < low || second > high)
            return i;
        for (int k = 2; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + std::size_t(k)]) & 0xC0) != 0x80)
                return i;
        i += std::size_t(length);
    }
    return i;
}

} // namespace

std::size_t syntaxErrorAt(std::string_view text)
{
    if (!simdjson::validate_utf8(text.data(), text.size()))
        return invalidUtf8At(text);
    constexpr std::size_t kJson = std::string_view::npos;
    Checker c(text);
    // Only the open non-empty arrays and objects count, as in simdjson.
    bool inObject[kMaxNesting];
    std::size_t depth = 0;
    c.whitespace();
    for (;;) {
        // A value.
        const char first = c.peek();
        if (first == '{' || first == '[') {
            const bool object = first == '{';
            c.advance();
            c.whitespace();
            if (c.peek() == (object ? '}' : ']')) {
                c.advance(); // empty: a value like any other
            } else {
                if (depth + 1 >= kMaxNesting)
                    return c.position();
                inObject[depth++] = object;
                if (object && !c.memberName())
                    return c.position();
                continue; // to its first value
            }
        } else if (first == '"') {
            if (!c.string())
                return c.position();
        } else if (first == 't' || first == 'f' || first == 'n') {
            if (!c.literal(first == 't' ? "true" : first == 'f' ? "false" : "null"))
                return c.position();
        } else if (!c.number()) {
            return c.position();
        }
        // After a value: the end of the text, the end of arrays and objects,
        // or a comma and the next value.
        for (;;) {
            c.whitespace();
            if (depth == 0)
                return c.position() == text.size() ? kJson : c.position();
            const char next = c.peek();
            if (next == (inObject[depth - 1] ? '}' : ']')) {
                c.advance();
                --depth;
                continue;
            }
            if (next != ',')
                return c.position();
            c.advance();
            c.whitespace();
            if (inObject[depth - 1] && !c.memberName())
                return c.position();
            break;
        }
    }
}

bool isJsonText(std::string_view text) { return syntaxErrorAt(text) == std::string_view::npos; }

bool isNumber(std::string_view s)
{
    Checker c(s);
    return c.number() && c.position() == s.size();
}

double numberValue(std::string_view s)
{
    double value = 0;
    const std::from_chars_result r = std::from_chars(s.data(), s.data() + s.size(), value);
    if (r.ec == std::errc())
        return value;
    // Out of range: too large, or too small for the smallest double.
    const bool negative = s.front() == '-';
    if (decimalMagnitude(s) > 0)
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return negative ? -0.0 : 0.0;
}

std::size_t skipWhitespace(std::string_view text, std::size_t at)
{
    while (at < text.size() && isWhitespace(text[at]))
        ++at;
    return at;
}

std::size_t stringEnd(std::string_view text, std::size_t at)
{
    std::size_t p = at + 1;
    while (p < text.size()) {
        const auto *quote = static_cast<const char *>(std::memchr(text.data() + p, '"', text.size() - p));
        if (!quote)
            break;
        const auto q = std::size_t(quote - text.data());
        // The quote ends the string unless an odd number of backslashes
        // escapes it.
        std::size_t backslashes = 0;
        while (q - backslashes > p && text[q - backslashes - 1] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            return q + 1;
        p = q + 1;
    }
    return text.size();
}

std::size_t valueEnd(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return text.size();
    const char first = text[at];
    if (first == '"')
        return stringEnd(text, at);
    std::size_t p = at;
    if (first == '{' || first == '[') {
        std::size_t depth = 0;
        while (p < text.size()) {
            const char c = text[p];
            if (!kStructural[static_cast<unsigned char>(c)]) {
                ++p;
                continue;
            }
            if (c == '"') {
                p = stringEnd(text, p);
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
            } else if (--depth == 0) {
                return p + 1;
            }
            ++p;
        }
        return text.size();
    }
    // A number or a literal: up to the next delimiter.
    while (p < text.size() && !isWhitespace(text[p]) && text[p] != ',' && text[p] != ']' && text[p] != '}')
        ++p;
    return p > at ? p : at + 1;
}

std::string_view unescape(std::string_view body, std::string &buffer)
{
    std::size_t i = body.find('\\');
    if (i == std::string_view::npos)
        return body;
    buffer.assign(body.substr(0, i));
    while (i < body.size()) {
        const char c = body[i];
        if (c != '\\') {
            buffer += c;
            ++i;
            continue;
        }
        if (i + 1 >= body.size()) { // not in a valid text
            buffer += '?';
            break;
        }
        const char e = body[i + 1];
        i += 2;
        switch (e) {
        case 'b': buffer += '\b'; continue;
        case 'f': buffer += '\f'; continue;
        case 'n': buffer += '\n'; continue;
        case 'r': buffer += '\r'; continue;
        case 't': buffer += '\t'; continue;
        case 'u': break;
        default: buffer += e; continue; // '"', '\\' and '/' stand for themselves
        }
        const int unit = hex4(body.substr(i));
        if (unit < 0) { // not in a valid text
            buffer += '?';
            continue;
        }
        i += 4;
        std::uint32_t code = std::uint32_t(unit);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate counts only with a low one right behind it.
            const int low = body.substr(i, 2) == "\\u" ? hex4(body.substr(i + 2)) : -1;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + std::uint32_t(low - 0xDC00);
                i += 6;
            } else {
                code = '?';
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            code = '?';
        }
        appendUtf8(buffer, code);
    }
    return buffer;
}

} // namespace quillmere::json
