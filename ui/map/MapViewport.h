#pragma once

#include "core/geo/PointGrid.h"

#include <QPointF>
#include <QSize>

#include <cmath>

namespace quillmere {

// What part of the Web-Mercator unit square a map widget shows: the centre
// and the scale in pixels per unit (256 * 2^zoom, as tile servers count).
struct MapViewport {
    double centreX = 0.5;
    double centreY = 0.5;
    double scale = 256;
    QSize size;

    QPointF toPixel(double x, double y) const
    {
        return {(x - centreX) * scale + size.width() / 2.0, (y - centreY) * scale + size.height() / 2.0};
    }
    PointGrid::Point toUnit(QPointF pixel) const
    {
        return {centreX + (pixel.x() - size.width() / 2.0) / scale, centreY + (pixel.y() - size.height() / 2.0) / scale};
    }
    // The unit-square rectangle on screen, widened by `marginPx` pixels.
    PointGrid::Rect visible(double marginPx = 0) const
    {
        const double hw = (size.width() / 2.0 + marginPx) / scale, hh = (size.height() / 2.0 + marginPx) / scale;
        return {centreX - hw, centreY - hh, centreX + hw, centreY + hh};
    }
    double zoom() const { return std::log2(scale / 256.0); }
};

} // namespace quillmere
