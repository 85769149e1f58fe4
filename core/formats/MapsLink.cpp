/*
 * Gets a latitude and longitude out of a link by trying four spellings in turn on the
 * percent-decoded text; the first that parses wins. Marker data is tried before the view's centre,
 * so a link with both gives the marker. The outputs may hold leftovers of a failed attempt and
 * count only when the result is true.
 */
#include "core/formats/MapsLink.h"

#include "core/CoordinateText.h"

#include <QByteArray>

#include <string>

namespace quillmere {

namespace {

// Links are short; a longer text is no link and costs no decoding.
constexpr std::size_t kMaxLinkSize = 8192;

std::string percentDecoded(std::string_view link)
{
    QByteArray bytes(link.data(), qsizetype(link.size()));
    bytes.replace('+', ' '); // before decoding: an encoded "+" (%2B) stays a sign
    bytes = QByteArray::fromPercentEncoding(bytes);
    return bytes.toStdString();
}

// "LAT,LON" exactly, blanks around either number allowed.
bool latLon(std::string_view text, double &lon, double &lat)
{
    const std::size_t comma = text.find(',');
    return comma != std::string_view::npos && parseDegrees(text.substr(0, comma), false, lat) &&
           parseDegrees(text.substr(comma + 1), false, lon) && usableCoordinates(lon, lat);
}

// The text from `from` up to the first of `stops`, or to the end.
std::string_view upTo(std::string_view text, std::size_t from, std::string_view stops)
{
    const std::size_t end = text.find_first_of(stops, from);
    return text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
}

bool fromQuery(std::string_view link, double &lon, double &lat)
{
    const std::size_t query = link.find('?');
    if (query == std::string_view::npos)
        return false;
    // at stands on the separator before a parameter, so q= matches only as a whole parameter name.
    for (std::size_t at = query; at != std::string_view::npos && at < link.size(); at = link.find('&', at + 1)) {
        if (link.substr(at + 1, 2) == "q=")
            return latLon(upTo(link, at + 3, "&#"), lon, lat);
    }
    return false;
}

bool fromPathPart(std::string_view link, std::string_view prefix, bool restAllowed, double &lon, double &lat)
{
    // Cutting at the query or fragment keeps a prefix found there from matching.
    const std::size_t end = link.find_first_of("?#");
    const std::string_view path = link.substr(0, end);
    for (std::size_t at = path.find(prefix); at != std::string_view::npos; at = path.find(prefix, at + 1)) {
        std::string_view part = upTo(path, at + prefix.size(), "/");
        if (restAllowed) {
            // "@48.85,2.29,17z": the two numbers before what follows.
            const std::size_t second = part.find(',');
            // second is the first comma's position; the cut falls at the comma after it, so
            // 48.85,2.29,17z becomes 48.85,2.29. Without another comma, find gives npos and the
            // part stays whole.
            if (second != std::string_view::npos)
                part = part.substr(0, part.find(',', second + 1));
        }
        if (latLon(part, lon, lat))
            return true;
    }
    return false;
}

bool fromMarkerData(std::string_view link, double &lon, double &lat)
{
    for (std::size_t at = link.find("!3d"); at != std::string_view::npos; at = link.find("!3d", at + 1)) {
        const std::string_view latText = upTo(link, at + 3, "!?#&/");
        const std::size_t next = at + 3 + latText.size();
        // The longitude must follow directly: in !3d48.85!4d2.29 the latitude takes 5 characters
        // after the 3 of its tag, so next is 8, where !4d starts. Otherwise the search moves on to
        // the next !3d.
        if (link.substr(next, 3) != "!4d")
            continue;
        const std::string_view lonText = upTo(link, next + 3, "!?#&/");
        if (parseDegrees(latText, false, lat) && parseDegrees(lonText, false, lon) && usableCoordinates(lon, lat))
            return true;
    }
    return false;
}

} // namespace

bool positionOfMapsLink(std::string_view link, double &lon, double &lat)
{
    if (link.size() > kMaxLinkSize)
        return false;
    const std::string decoded = percentDecoded(link);
    const std::string_view text(decoded);
    return fromQuery(text, lon, lat) || fromPathPart(text, "/search/", false, lon, lat) ||
           fromMarkerData(text, lon, lat) || fromPathPart(text, "/@", true, lon, lat);
}

} // namespace quillmere
