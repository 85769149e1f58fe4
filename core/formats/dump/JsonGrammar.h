#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// JSON as RFC 8259 defines it, checked and read by a small pass of our own.
// The dump reader's parser, simdjson, refuses three things the RFC allows:
// integers beyond 64 bits, numbers beyond the double range, and escaped
// surrogates without their partner. When simdjson refuses a text over a
// number or a string, isJsonText decides whether it is JSON after all, and
// the source walk of the dump reader reads it with the helpers below.
namespace quillmere::json {

// Nesting: simdjson's default limit, counted the way simdjson counts it, so
// that both agree on every text: at most 1023 non-empty arrays and objects
// inside one another (an empty [] or {} is a value and adds no level).
constexpr std::size_t kMaxNesting = 1024;

// Whether `text` is one JSON text: a value with nothing but JSON whitespace
// (space, tab, LF, CR) around it, in valid UTF-8, nested within the limit.
// Strict: no comments, trailing commas, bare keys, single quotes, leading
// zeros, unescaped control characters or unknown escapes. Iterative, so
// deep nesting costs no stack.
bool isJsonText(std::string_view text);

// Where `text` stops being JSON in that sense: the offset of the first byte
// that no JSON text can hold there (the size of the text when it ends too
// early), or npos when it is JSON. For the line and column of an error.
std::size_t syntaxErrorAt(std::string_view text);

// Whether `s` is exactly one JSON number, with nothing before or after it.
bool isNumber(std::string_view s);

// The double nearest to the JSON number `s` (one that isNumber accepts). A
// value beyond the double range gives an infinity of its sign, a value
// too small for the smallest double a zero of its sign.
double numberValue(std::string_view s);

// ---- Reading a text known to be JSON (isJsonText or simdjson accepted it).
// Positions are offsets into the text; no helper reads beyond its end, and
// each returns a position behind `at`, whatever the text holds.

// The first position from `at` on that holds no JSON whitespace.
std::size_t skipWhitespace(std::string_view text, std::size_t at);

// The position just behind the value (string, number, literal, array or
// object) that begins at `at`.
std::size_t valueEnd(std::string_view text, std::size_t at);

// The position just behind the string whose opening quote is at `at`.
std::size_t stringEnd(std::string_view text, std::size_t at);

// The characters of a string's body (the text between its quotes) in
// UTF-8: escapes decoded, and an escaped surrogate without its partner
// as "?". Returns `body` itself when it holds no escape, else a view of
// `buffer`, which it overwrites.
std::string_view unescape(std::string_view body, std::string &buffer);

} // namespace quillmere::json
