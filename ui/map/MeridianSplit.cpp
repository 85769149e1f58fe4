#include "ui/map/MeridianSplit.h"

#include "core/geo/WebMercator.h"

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

// A step longer than half the world is one across the meridian.
constexpr double kJumpDegrees = 180;
// Points this close to ±180° lie on the meridian.
constexpr double kOnMeridian = 1e-6;

// The polygon's part with lo <= x (keepAbove) or x <= lo (otherwise)
// (Sutherland-Hodgman against one vertical line).
MeridianSplit::Points clipAt(const MeridianSplit::Points &in, double at, bool keepAbove)
{
    MeridianSplit::Points out;
    if (in.empty())
        return out;
    const auto inside = [&](const QPointF &p) { return keepAbove ? p.x() >= at : p.x() <= at; };
    QPointF previous = in.back();
    for (const QPointF &p : in) {
        const bool pIn = inside(p), prevIn = inside(previous);
        if (pIn != prevIn) {
            const double t = (at - previous.x()) / (p.x() - previous.x());
            out.emplace_back(at, previous.y() + t * (p.y() - previous.y()));
        }
        if (pIn)
            out.push_back(p);
        previous = p;
    }
    return out;
}

double area(const MeridianSplit::Points &polygon)
{
    double twice = 0;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        twice += polygon[j].x() * polygon[i].y() - polygon[i].x() * polygon[j].y();
    return std::abs(twice) / 2;
}

QPointF toUnit(double lonDeg, double latDeg)
{
    return {mercator::xFromLongitude(lonDeg), mercator::yFromLatitude(latDeg)};
}

} // namespace

std::vector<MeridianSplit::Points> MeridianSplit::fills(const Points &ring)
{
    if (ring.size() < 3)
        return {};
    // Continuous longitudes: each step across the meridian shifts the rest
    // of the ring by a whole turn.
    Points unwrapped;
    unwrapped.reserve(ring.size() + 2);
    double shift = 0;
    double latitudes = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        if (i > 0) {
            const double step = ring[i].x() - ring[i - 1].x();
            if (step > kJumpDegrees)
                shift -= 360;
            else if (step < -kJumpDegrees)
                shift += 360;
        }
        latitudes += ring[i].y();
        unwrapped.push_back(toUnit(ring[i].x() + shift, ring[i].y()));
    }
    // A ring that goes once round the world encloses a pole: it is closed
    // along the square's edge on that pole's side.
    if (std::abs(ring.front().x() - (ring.back().x() + shift)) > kJumpDegrees) {
        const double pole = latitudes < 0 ? 1.0 : 0.0;
        const QPointF first = unwrapped.front(), last = unwrapped.back();
        unwrapped.emplace_back(last.x(), pole);
        unwrapped.emplace_back(first.x(), pole);
    }
    double x0 = unwrapped.front().x(), x1 = x0;
    for (const QPointF &p : unwrapped)
        x0 = std::min(x0, p.x()), x1 = std::max(x1, p.x());
    if (x0 >= 0 && x1 <= 1)
        return {unwrapped};
    // One piece for each copy of the square the ring reaches into.
    std::vector<Points> pieces;
    for (double k = std::floor(x0); k < x1; k += 1) {
        Points piece = clipAt(clipAt(unwrapped, k, true), k + 1, false);
        if (piece.size() < 3 || area(piece) <= 0)
            continue;
        for (QPointF &p : piece)
            p.rx() -= k;
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::vector<MeridianSplit::Points> MeridianSplit::strokes(const Points &line, bool closed)
{
    std::vector<Points> out;
    if (line.size() < 2)
        return out;
    const auto onMeridian = [](const QPointF &p) { return std::abs(std::abs(p.x()) - 180) < kOnMeridian; };
    const auto beyondSquare = [](const QPointF &p) { return std::abs(p.y()) >= mercator::kMaxLatitude; };
    const std::size_t steps = closed && line.front() != line.back() ? line.size() : line.size() - 1;
    Points current;
    for (std::size_t i = 0; i < steps; ++i) {
        const QPointF &a = line[i], &b = line[(i + 1) % line.size()];
        const bool drawn = std::abs(b.x() - a.x()) <= kJumpDegrees && !(onMeridian(a) && onMeridian(b))
                           && !(beyondSquare(a) && beyondSquare(b));
        if (!drawn) {
            if (current.size() >= 2)
                out.push_back(std::move(current));
            current.clear();
            continue;
        }
        if (current.empty())
            current.push_back(toUnit(a.x(), a.y()));
        current.push_back(toUnit(b.x(), b.y()));
    }
    if (current.size() >= 2)
        out.push_back(std::move(current));
    return out;
}

} // namespace quillmere
