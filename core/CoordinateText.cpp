#include "CoordinateText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace quillmere {

bool parseDegrees(std::string_view text, bool commaDecimal, double &out)
{
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 0x20)
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20)
        --e;
    text = text.substr(b, e - b);
    // Real coordinates are short: longer text is no coordinate.
    if (text.empty() || text.size() > 64)
        return false;
    char buf[64];
    std::size_t n = 0, i = 0;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (text[i] == '+' || text[i] == '-') {
        if (text[i] == '-')
            buf[n++] = '-'; // from_chars takes a "-" but no "+"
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
    if (error != std::errc() || end != buf + n || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool usableCoordinates(double lonDegrees, double latDegrees)
{
    return std::fabs(lonDegrees) <= 180.0 && std::fabs(latDegrees) <= 90.0;
}

} // namespace quillmere
