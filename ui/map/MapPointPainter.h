#pragma once

#include "ui/map/MapLayer.h"
#include "ui/map/MapViewport.h"

#include <QColor>
#include <QImage>

#include <vector>

namespace quillmere {

// Draws the points of the map's layers into an image the size of the view.
// Each layer is first reduced to what the screen can show: one mark per
// pixel, and, where a grid cell is smaller than a pixel, one per cell
// instead of one per point (so a zoomed-out view of a million points
// visits the grid's cells, not the points). A few thousand marks are drawn
// as smooth markers; more are stamped straight into the image, smaller the
// more there are. Unchecked points are small and pale, checked ones larger,
// in full colour with a dark rim, on top.
class MapPointPainter {
public:
    struct Style {
        QColor colour; // the side's colour
    };

    // Paints `layers` (each with its style) into `image` (ARGB32
    // premultiplied, the viewport's size), which it does not clear.
    void paint(QImage &image, const MapViewport &view, const std::vector<const MapLayer *> &layers,
               const std::vector<Style> &styles);

    // The marks of the last paint, for figures and tests.
    qsizetype lastMarks() const { return lastMarks_; }

private:
    // Per pixel of one layer: bit 0 an unchecked point, bit 1 a checked one.
    void rasterise(const MapViewport &view, const MapLayer &layer, std::vector<quint8> &cells);
    void paintFew(QImage &image, std::size_t layers, const std::vector<Style> &styles);

    // Below this many marks, smooth markers instead of stamps.
    static constexpr qsizetype kFewMarks = 5000;

    std::vector<std::vector<quint8>> buffers_;
    qsizetype lastMarks_ = 0;
};

// The colour of a side's unchecked points: the side's colour, paler.
QColor paleColour(const QColor &colour);

} // namespace quillmere
