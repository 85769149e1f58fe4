#pragma once

// The two ways of walking a parsed dump, for the entry tables of
// DumpEntries.cpp. Both answer the same questions the same way:
//   text, boolean, int32, degrees: whether a value has that kind (the
//     kinds are listed in DumpEntries.cpp), and its value;
//   members(v, names, visit): visit(i, m) for the first member m named names[i];
//   elements(v, visit): visit(e) for each element; false if `v` is no array;
//   keyedMembers(v, visit): visit(name, m) for each member;
//   top(): the top-level value, known to be an object;
//   needsSource(): the walk stopped, as it cannot answer a question: the
//     entries must be read again from the source text.
//
// The document walk reads simdjson's DOM: its navigation is cheap however
// large the parts between the entries are. But the DOM keeps a number's
// value only, and two rules need its text as written: a name or ID given as
// a number is shown as written (1.50 stays "1.50", -0 stays "-0"), and an
// integer is a number written without fraction or exponent (-0 is one, -0.0
// is not). An integer value other than 0 settles both without the text. At
// the first number whose text it cannot know, the document walk stops.
//
// The source walk reads the text itself, which is known to be JSON: exact,
// and able to read what simdjson refuses (see JsonGrammar.h), but slower,
// as it steps over every value it does not read byte by byte.
#include "core/formats/dump/JsonGrammar.h"

#include <QString>

#include <simdjson.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace quillmere::dumpwalk {

template <std::size_t N>
using Names = std::string_view[N];

// A coordinate given as a string ("52.37"): the string must be exactly one
// JSON number, without spaces.
inline bool numberInString(std::string_view s, double &out)
{
    if (!json::isNumber(s))
        return false;
    out = json::numberValue(s);
    return true;
}

// An optional minus and at most ten digits within the 32-bit range: the
// text of an integer as the reader takes it (valid JSON has no leading
// zeros, so more than ten digits is out of range).
inline bool int32FromText(std::string_view t, qint32 &out)
{
    const bool negative = !t.empty() && t.front() == '-';
    if (negative)
        t.remove_prefix(1);
    if (t.empty() || t.size() > 10)
        return false;
    std::int64_t value = 0;
    for (const char c : t) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return false;
    out = qint32(value);
    return true;
}

class DocumentWalk {
public:
    using Value = simdjson::dom::element;
    using Type = simdjson::dom::element_type;

    explicit DocumentWalk(Value root) : root_(root) {}

    bool needsSource() const { return needsSource_; }

    // Text: a string; a number, true or false as written; null as empty text.
    bool text(Value v, QString &out)
    {
        switch (v.type()) {
        case Type::STRING: {
            const std::string_view s = v.get_string().value_unsafe();
            out = QString::fromUtf8(s.data(), qsizetype(s.size()));
            return true;
        }
        case Type::INT64: { // integers have one JSON spelling, but for -0
            const std::int64_t i = v.get_int64().value_unsafe();
            if (i == 0)
                return stop();
            out = QString::number(qint64(i));
            return true;
        }
        case Type::UINT64:
            out = QString::number(quint64(v.get_uint64().value_unsafe()));
            return true;
        case Type::DOUBLE:
            return stop();
        case Type::BOOL:
            out = v.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
            return true;
        case Type::NULL_VALUE:
            out.clear();
            return true;
        default:
            return false;
        }
    }

    bool boolean(Value v, bool &out) { return !v.get_bool().get(out); }

    bool int32(Value v, qint32 &out)
    {
        if (v.type() == Type::DOUBLE) {
            // simdjson 3.0.1 reads -0 as the integer 0 and every double has
            // a fraction or an exponent; a version that read -0 as a double
            // would leave -0 and -0.0 apart only in the text.
            const double d = v.get_double().value_unsafe();
            return d == 0 && std::signbit(d) ? stop() : false;
        }
        std::int64_t i = 0;
        if (v.type() != Type::INT64 || v.get_int64().get(i))
            return false;
        if (i < std::numeric_limits<qint32>::min() || i > std::numeric_limits<qint32>::max())
            return false;
        out = qint32(i);
        return true;
    }

    bool degrees(Value v, double &out)
    {
        if (v.is_number())
            return !v.get_double().get(out);
        std::string_view s;
        return v.type() == Type::STRING && !v.get_string().get(s) && numberInString(s, out);
    }

    template <std::size_t N, class Visit>
    void members(Value v, const Names<N> &names, Visit &&visit)
    {
        simdjson::dom::object object;
        if (v.get_object().get(object))
            return;
        for (std::size_t i = 0; i < N && !needsSource_; ++i) {
            Value m;
            if (!object.at_key(names[i]).get(m)) // the first member of the name
                visit(i, m);
        }
    }

    template <class Visit>
    bool elements(Value v, Visit &&visit)
    {
        simdjson::dom::array array;
        if (v.get_array().get(array))
            return false;
        for (Value e : array) {
            if (needsSource_)
                break;
            visit(e);
        }
        return true;
    }

    template <class Visit>
    void keyedMembers(Value v, Visit &&visit)
    {
        simdjson::dom::object object;
        if (v.get_object().get(object))
            return;
        for (const simdjson::dom::key_value_pair member : object) {
            if (needsSource_)
                break;
            visit(QString::fromUtf8(member.key.data(), qsizetype(member.key.size())), member.value);
        }
    }

    Value top() const { return root_; }

private:
    bool stop()
    {
        needsSource_ = true;
        return false;
    }

    Value root_;
    bool needsSource_ = false;
};

class SourceWalk {
public:
    using Value = std::size_t; // where the value begins in the text

    // `text` must be JSON: isJsonText or simdjson accepted it.
    explicit SourceWalk(std::string_view text) : text_(text) {}

    static constexpr bool needsSource() { return false; }

    bool text(Value v, QString &out)
    {
        switch (at(v)) {
        case '"': {
            const std::string_view s = string(v, buffer_);
            out = QString::fromUtf8(s.data(), qsizetype(s.size()));
            return true;
        }
        case 't':
        case 'f':
        case '-':
        case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9': {
            const std::string_view t = token(v);
            out = QString::fromLatin1(t.data(), qsizetype(t.size()));
            return true;
        }
        case 'n':
            out.clear();
            return true;
        default:
            return false;
        }
    }

    bool boolean(Value v, bool &out)
    {
        if (at(v) != 't' && at(v) != 'f')
            return false;
        out = at(v) == 't';
        return true;
    }

    // An optional minus and digits, within 32 bits; decided on the text.
    bool int32(Value v, qint32 &out) { return isNumber(v) && int32FromText(token(v), out); }

    bool degrees(Value v, double &out)
    {
        if (isNumber(v)) {
            out = json::numberValue(token(v));
            return true;
        }
        return at(v) == '"' && numberInString(string(v, buffer_), out);
    }

    // Members are met in text order, so the first of a name is the one
    // visited; the walk ends once every name has been met.
    template <std::size_t N, class Visit>
    void members(Value v, const Names<N> &names, Visit &&visit)
    {
        bool seen[N] = {};
        std::size_t left = N;
        eachMember(v, [&](std::string_view key, Value m) {
            for (std::size_t i = 0; i < N; ++i) {
                if (!seen[i] && key == names[i]) {
                    seen[i] = true;
                    visit(i, m);
                    return --left > 0;
                }
            }
            return true;
        });
    }

    template <class Visit>
    bool elements(Value v, Visit &&visit)
    {
        if (at(v) != '[')
            return false;
        std::size_t p = json::skipWhitespace(text_, v + 1);
        if (at(p) == ']')
            return true;
        for (;;) {
            visit(Value(p));
            p = json::skipWhitespace(text_, json::valueEnd(text_, p));
            if (at(p) != ',')
                return true;
            p = json::skipWhitespace(text_, p + 1);
        }
    }

    template <class Visit>
    void keyedMembers(Value v, Visit &&visit)
    {
        eachMember(v, [&](std::string_view key, Value m) {
            visit(QString::fromUtf8(key.data(), qsizetype(key.size())), m);
            return true;
        });
    }

    Value top() const { return json::skipWhitespace(text_, 0); }

private:
    char at(std::size_t p) const { return p < text_.size() ? text_[p] : '\0'; }
    bool isNumber(Value v) const { return at(v) == '-' || (at(v) >= '0' && at(v) <= '9'); }

    // A number or literal as written.
    std::string_view token(Value v) const { return text_.substr(v, json::valueEnd(text_, v) - v); }

    // The characters of the string at `v`, in `buffer` where it has
    // escapes; `end` is set to the position behind the string.
    std::string_view string(Value v, std::string &buffer, std::size_t &end) const
    {
        end = json::stringEnd(text_, v);
        const std::size_t length = end - v >= 2 ? end - v - 2 : 0;
        return json::unescape(text_.substr(v + 1, length), buffer);
    }
    std::string_view string(Value v, std::string &buffer) const
    {
        std::size_t end = 0;
        return string(v, buffer, end);
    }

    // visit(key, value) for each member of the object at `v`, until it
    // returns false. The key's view lasts until the next key.
    template <class Visit>
    void eachMember(Value v, Visit &&visit)
    {
        if (at(v) != '{')
            return;
        std::size_t p = json::skipWhitespace(text_, v + 1);
        while (at(p) == '"') {
            std::string keyBuffer;
            std::size_t keyEnd = 0;
            const std::string_view key = string(p, keyBuffer, keyEnd);
            p = json::skipWhitespace(text_, keyEnd); // at the colon
            p = json::skipWhitespace(text_, p + 1);
            if (!visit(key, Value(p)))
                return;
            p = json::skipWhitespace(text_, json::valueEnd(text_, p));
            if (at(p) != ',')
                return;
            p = json::skipWhitespace(text_, p + 1);
        }
    }

    std::string_view text_;
    std::string buffer_; // unescaped strings
};

} // namespace quillmere::dumpwalk
