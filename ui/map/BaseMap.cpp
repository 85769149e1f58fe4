/*
 * Prepares land, coasts and borders once, at construction, as five sets of thinned lines, then
 * draws the set that suits a viewport's zoom. load() cuts the lines at the meridian, thins each
 * piece per level and stores it with its bounding box. paint() picks a level, and pathOf() skips
 * lines outside the view before the land is filled and the coasts and borders are stroked over it.
 * Coordinates stay in the unit square until pathOf() maps them to pixels.
 */
#include "ui/map/BaseMap.h"

#include "core/geo/BaseMapData.h"
#include "ui/map/MeridianSplit.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

// Drops points nearer than `tolerance` to the last one kept; keeps the ends.
std::vector<QPointF> thinned(const std::vector<QPointF> &points, double tolerance)
{
    if (tolerance <= 0 || points.size() < 3)
        return points;
    std::vector<QPointF> out{points.front()};
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        if (std::abs(points[i].x() - out.back().x()) + std::abs(points[i].y() - out.back().y()) >= tolerance)
            out.push_back(points[i]);
    // The end is kept even when it lies nearer than the tolerance, so a tiny ring shrinks to two
    // points and load() can drop it from the land.
    out.push_back(points.back());
    return out;
}

QRectF boundsOf(const std::vector<QPointF> &points)
{
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const QPointF &p : points)
        x0 = std::min(x0, p.x()), x1 = std::max(x1, p.x()), y0 = std::min(y0, p.y()), y1 = std::max(y1, p.y());
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// The lines of `lines` that cross the view, as one path in pixels.
template <typename Lines>
QPainterPath pathOf(const Lines &lines, const MapViewport &view, bool closed)
{
    const PointGrid::Rect v = view.visible(2);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const auto &line : lines) {
        // Comparing the edges keeps a line whose box has no width or height, such as a border
        // along a meridian; QRectF::intersects() would report no overlap for it.
        if (line.bounds.right() < v.x0 || line.bounds.left() > v.x1 || line.bounds.bottom() < v.y0
            || line.bounds.top() > v.y1)
            continue;
        path.moveTo(view.toPixel(line.points[0].x(), line.points[0].y()));
        for (std::size_t i = 1; i < line.points.size(); ++i)
            path.lineTo(view.toPixel(line.points[i].x(), line.points[i].y()));
        if (closed)
            path.closeSubpath();
    }
    return path;
}

} // namespace

BaseMap::BaseMap()
{
    // When the resource does not open or decode, the levels stay empty: isEmpty() returns true and
    // paint() draws no lines.
    QFile file(QStringLiteral(":/map/basemap.bin"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    if (const std::optional<BaseMapData> data = BaseMapData::decode(file.readAll()))
        load(*data);
}

BaseMap::BaseMap(const BaseMapData &data) { load(data); }

void BaseMap::load(const BaseMapData &data)
{
    // Cut at the 180th meridian once, in full detail; each level thins that.
    std::vector<std::vector<QPointF>> fills, coasts, borders;
    for (const BaseMapData::Line &ring : data.land) {
        for (auto &piece : MeridianSplit::fills(ring))
            fills.push_back(std::move(piece));
        for (auto &piece : MeridianSplit::strokes(ring, true))
            coasts.push_back(std::move(piece));
    }
    for (const BaseMapData::Line &line : data.borders)
        for (auto &piece : MeridianSplit::strokes(line, false))
            borders.push_back(std::move(piece));

    for (std::size_t level = 0; level < levels_.size(); ++level) {
        const bool last = level + 1 == levels_.size();
        // The side of a pixel at zoom 2 * level, with the world 256 pixels wide at zoom 0: 1/256
        // for level 0, 1/1024 for level 1, 1/16384 for level 3. The last level gets 0, which
        // thinned() takes as keep all.
        const double tolerance = last ? 0 : 1.0 / (256.0 * std::pow(2.0, 2.0 * double(level)));
        auto add = [&](const std::vector<std::vector<QPointF>> &from, std::vector<Line> &to, std::size_t minPoints) {
            for (const std::vector<QPointF> &l : from) {
                std::vector<QPointF> points = thinned(l, tolerance);
                if (points.size() < minPoints)
                    continue;
                const QRectF bounds = boundsOf(points);
                if (!last && bounds.width() + bounds.height() < tolerance * 2)
                    continue; // an island smaller than a pixel
                to.push_back({bounds, std::move(points)});
            }
        };
        add(fills, levels_[level].land, 3);
        add(coasts, levels_[level].coasts, 2);
        add(borders, levels_[level].borders, 2);
    }
}

void BaseMap::paint(QPainter &painter, const MapViewport &view) const
{
    // Two zoom steps share a level: zoom 5.9 gives 2.95 and so level 2, and from zoom 8 on the
    // last level is used. A negative zoom is raised to 0 because it would not convert to an
    // unsigned index.
    const std::size_t level = std::min<std::size_t>(levels_.size() - 1, std::size_t(std::max(0.0, view.zoom()) / 2));
    const Level &l = levels_[level];
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The land is filled without an outline: the cuts at the meridian are
    // no coast. The coasts are drawn on their own.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(kLand));
    painter.drawPath(pathOf(l.land, view, true));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgb(kCoast), 0.8));
    // Left open: closing a coast piece that was cut would draw a line between its two ends.
    painter.drawPath(pathOf(l.coasts, view, false));
    painter.setPen(QPen(QColor::fromRgb(kBorder), 0.8, Qt::DashLine));
    painter.drawPath(pathOf(l.borders, view, false));
    painter.restore();
}

} // namespace quillmere
