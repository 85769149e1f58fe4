#pragma once

#include <string_view>

// Coordinates written as decimal degrees in text formats (CSV, KML).
namespace quillmere {

// The whole of `text`, without blanks around it (bytes up to 0x20), as a
// decimal number: an optional sign, digits with an optional decimal mark
// and fraction (digits before or after the mark may be missing, not both),
// an optional exponent. The mark is "."; with `commaDecimal` a "," too.
bool parseDegrees(std::string_view text, bool commaDecimal, double &out);

// The same for `text` exactly as it is: no blanks around it, any length.
bool parseDecimal(std::string_view text, bool commaDecimal, double &out);

// The value of `text` when it is a short plain decimal: an optional sign,
// at most 15 digits with at most one decimal mark ("." or, with
// `commaDecimal`, ","), at least one digit, nothing else. It is the double
// from_chars gives: the digits and the power of ten are exact doubles and
// one division rounds once. False for any other text, which then takes the
// general way.
bool shortDecimal(std::string_view text, bool commaDecimal, double &out);

// Longitude within ±180 and latitude within ±90 degrees.
bool usableCoordinates(double lonDegrees, double latDegrees);

} // namespace quillmere
