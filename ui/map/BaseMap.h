#pragma once

#include "ui/map/MapViewport.h"

#include <QPointF>
#include <QRectF>
#include <QRgb>

#include <array>
#include <vector>

class QPainter;

namespace quillmere {

class BaseMapData;

// The offline base map (resources/map/basemap.bin, Natural Earth via
// world-atlas): land filled, coasts and country borders drawn, in
// Web-Mercator, cut at the 180th meridian (MeridianSplit). Each line is
// kept at a few levels of detail (points closer than about a pixel at that
// zoom dropped) with its bounding box, so a world view draws a few
// thousand points and a city view only the lines that cross it.
class BaseMap {
public:
    // Reads the compiled-in resource.
    BaseMap();
    explicit BaseMap(const BaseMapData &data);

    bool isEmpty() const { return levels_[0].land.empty(); }
    void paint(QPainter &painter, const MapViewport &view) const;

    static constexpr QRgb kSea = 0xffd4e4ef;
    static constexpr QRgb kLand = 0xfff4f1e8;
    static constexpr QRgb kCoast = 0xff96a0aa;
    static constexpr QRgb kBorder = 0xffaa96a0;

private:
    struct Line {
        QRectF bounds; // unit square
        std::vector<QPointF> points;
    };
    struct Level {
        std::vector<Line> land; // filled, each within the square
        std::vector<Line> coasts;
        std::vector<Line> borders;
    };
    void load(const BaseMapData &data);

    // Level i drops what is under a pixel at zoom 2 * i; the last keeps all.
    std::array<Level, 5> levels_;
};

} // namespace quillmere
