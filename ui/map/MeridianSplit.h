#pragma once

#include <QPointF>

#include <vector>

namespace quillmere {

// The base map's lines cut at the 180th meridian, in Web-Mercator units.
// The land of the source data (Natural Earth, merged into one topology)
// has rings that cross the meridian (Chukotka, Fiji) and rings around the
// south pole (Antarctica): drawn point to point they run the long way
// round the world, as lines and bands across every ocean. Here a ring is
// made continuous, closed over the pole when it goes round it, and cut
// into pieces that each lie within the map's square; coasts and borders
// lose only the steps that jump across the meridian or run along the
// square's edges.
class MeridianSplit {
public:
    using Points = std::vector<QPointF>;

    // A land ring in degrees (x longitude, y latitude) as polygons to
    // fill, each within 0 <= x <= 1.
    static std::vector<Points> fills(const Points &ringDegrees);
    // A coast (a land ring, `closed`) or a border in degrees as the lines
    // to stroke.
    static std::vector<Points> strokes(const Points &lineDegrees, bool closed);
};

} // namespace quillmere
