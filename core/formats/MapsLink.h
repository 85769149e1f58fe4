#pragma once

#include <string_view>

namespace quillmere {

// The position that a Google Maps link spells out, in degrees. Google's
// exports often give a place only as such a link. The link is
// percent-decoded ("+" read as a blank); it holds a position where two
// in-range numbers stand, blanks around them allowed, as
//   - the whole value of its `q` parameter: `?q=48.85,2.29`,
//   - a path part `/search/48.85,2.29`,
//   - the marker's data `!3d48.85!4d2.29`,
//   - a path part `@48.85,2.29` (the view's centre, zoom and more may follow).
// A `q` that holds a name (`?q=Urfa+Durum`) and a link by place ID only
// (`?cid=…`) hold none: false.
bool positionOfMapsLink(std::string_view link, double &lon, double &lat);

} // namespace quillmere
