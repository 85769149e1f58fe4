/*
 * Turns decimal text into doubles in stages: parseDegrees trims and limits the length,
 * parseDecimal tries the cheap shortDecimal first, and only what that refuses is rewritten for
 * from_chars. The parsers set `out` only when they return true, so a caller's value survives a
 * failure. None of them checks a geographic range; usableCoordinates does that separately.
 */
#include "core/CoordinateText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace quillmere {

bool shortDecimal(std::string_view text, bool commaDecimal, double &out)
{
    const char *p = text.data();
    const char *const end = p + text.size();
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // Digits before and after the mark, in one integer. It may wrap for a
    // long text, which the count then refuses.
    std::uint64_t digits = 0;
    const auto readDigits = [&] {
        const char *const from = p;
        // A byte below '0' wraps to a huge unsigned value, so the one comparison with 10 refuses
        // bytes on both sides of the digits.
        for (unsigned digit; p < end && (digit = unsigned(static_cast<unsigned char>(*p)) - unsigned('0')) < 10; ++p)
            digits = digits * 10 + digit;
        return int(p - from);
    };
    const int whole = readDigits();
    int fraction = 0;
    if (p < end && (*p == '.' || (commaDecimal && *p == ','))) {
        ++p;
        fraction = readDigits();
    }
    // Leading zeros count towards the 15. The limit keeps `digits` below 2^53, where a double is
    // exact, and `fraction` inside the table; a count of 0 refuses "", "-" and ".".
    if (p != end || whole + fraction == 0 || whole + fraction > 15)
        return false;
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // "-52.37" gives digits 5237 and fraction 2: 5237 / 100 = 52.37, negated below.
    const double value = double(digits) / kPowersOfTen[fraction];
    out = negative ? -value : value;
    return true;
}

bool parseDecimal(std::string_view text, bool commaDecimal, double &out)
{
    // The sign test further down reads text[0] without a bounds check.
    if (text.empty())
        return false;
    if (shortDecimal(text, commaDecimal, out))
        return true;
    // from_chars wants "." as the mark and no "+": the number is copied
    // as it wants it, on the stack unless it is unusually long.
    char local[64];
    std::string heap;
    char *buf = local;
    // The copy never outgrows the text: each character is copied or replaced one for one, and a
    // leading "+" is dropped.
    if (text.size() > sizeof local) {
        heap.resize(text.size());
        buf = heap.data();
    }
    std::size_t n = 0, i = 0;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (text[i] == '+' || text[i] == '-') {
        if (text[i] == '-')
            buf[n++] = '-';
        ++i;
    }
    bool digits = false;
    for (; i < text.size() && isDigit(text[i]); ++i, digits = true)
        buf[n++] = text[i];
    if (i < text.size() && (text[i] == '.' || (commaDecimal && text[i] == ','))) {
        buf[n++] = '.';
        for (++i; i < text.size() && isDigit(text[i]); ++i, digits = true)
            buf[n++] = text[i];
    }
    // Requiring a digit here also keeps out "inf" and "nan", which from_chars would accept.
    if (!digits)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        buf[n++] = 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            buf[n++] = text[i++];
        const std::size_t exponent = i;
        for (; i < text.size() && isDigit(text[i]); ++i)
            buf[n++] = text[i];
        if (i == exponent)
            return false;
    }
    if (i != text.size())
        return false;
    double value = 0;
    const auto [end, error] = std::from_chars(buf, buf + n, value); // locale-independent
    // "1e999" has valid syntax but ends here, as out of range.
    if (error != std::errc() || end != buf + n || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool parseDegrees(std::string_view text, bool commaDecimal, double &out)
{
    std::size_t b = 0, e = text.size();
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 text
    // would be trimmed as blanks.
    while (b < e && static_cast<unsigned char>(text[b]) <= 0x20)
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20)
        --e;
    text = text.substr(b, e - b);
    // Real coordinates are short: longer text is no coordinate.
    if (text.size() > 64)
        return false;
    return parseDecimal(text, commaDecimal, out);
}

bool usableCoordinates(double lonDegrees, double latDegrees)
{
    // Both limits are included, and NaN fails because its comparisons are false.
    return std::fabs(lonDegrees) <= 180.0 && std::fabs(latDegrees) <= 90.0;
}

} // namespace quillmere
