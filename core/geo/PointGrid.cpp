/*
 * Projects a POI list into the unit square and sorts its points into a sparse grid of square
 * cells. Both ways of building run project() first, because sortIntoCells() reads the points and
 * bounds it leaves, then derive every cell array from one order: by row, then column, then record
 * index. Searches turn a rectangle into a clamped range of cells through cellRange() and test only
 * the points of the occupied cells in it.
 */
#include "core/geo/PointGrid.h"

#include "core/geo/WebMercator.h"

#include <cmath>
#include <limits>

namespace quillmere {

namespace {
// Rows and columns stay within this, whatever the cell size asked for.
constexpr double kMaxSpan = double(1 << 24);
// Cells never get finer than this (a few centimetres on the ground), so
// that identical points do not ask for an endless grid.
constexpr double kMinCell = 1e-9;
} // namespace

PointGrid::PointGrid(const PoiList &list, double pointsPerCell)
{
    project(list);
    // Square cells over the bounding box, about pointsPerCell points each.
    const double cells = std::max(1.0, double(list.count()) / std::max(pointsPerCell, 0.01));
    // An empty list leaves the bounds inverted, so the widths are held at 0 or more.
    const double w = std::max(bounds_.x1 - bounds_.x0, 0.0), h = std::max(bounds_.y1 - bounds_.y0, 0.0);
    double cell = std::sqrt(w * h / cells);
    // The area is zero here, so the longer side is divided instead; for a single spot that is 0
    // too, and sortIntoCells() raises it to kMinCell.
    if (cell <= 0) // all points on one line or one spot
        cell = std::max(w, h) / cells;
    sortIntoCells(cell);
}

PointGrid PointGrid::withCellSize(const PoiList &list, double cellSize)
{
    PointGrid grid;
    grid.project(list);
    grid.sortIntoCells(cellSize);
    return grid;
}

void PointGrid::project(const PoiList &list)
{
    const std::size_t n = std::size_t(list.count());
    points_.resize(n);
    // Starts inside out, so that the first point sets all four sides.
    bounds_ = {1, 1, 0, 0};
    for (std::size_t i = 0; i < n; ++i) {
        const PoiRef r = list.at(qsizetype(i));
        Point &p = points_[i];
        p.x = mercator::xFromUnits(r.lon);
        p.y = mercator::yFromUnits(r.lat);
        bounds_.x0 = std::min(bounds_.x0, p.x), bounds_.x1 = std::max(bounds_.x1, p.x);
        bounds_.y0 = std::min(bounds_.y0, p.y), bounds_.y1 = std::max(bounds_.y1, p.y);
    }
}

void PointGrid::sortIntoCells(double cellSize)
{
    const std::size_t n = points_.size();
    cellOfPoint_.assign(n, 0);
    if (n == 0) {
        cols_ = rows_ = 0;
        rowStart_.assign(1, 0);
        start_.assign(1, 0);
        cellCol_.clear(), cellRow_.clear(), items_.clear(), sorted_.clear();
        return;
    }
    const double w = bounds_.x1 - bounds_.x0, h = bounds_.y1 - bounds_.y0;
    // Dividing by kMaxSpan - 1 leaves room for the extra row and column added below.
    cell_ = std::max({cellSize, kMinCell, w / (kMaxSpan - 1), h / (kMaxSpan - 1)});
    // The one more holds points on the far edge: a width of 0.5 with cells of 0.25 gives 3
    // columns, and x1 falls in column 2.
    cols_ = int(std::floor(w / cell_)) + 1;
    rows_ = int(std::floor(h / cell_)) + 1;

    // Points by row (counting sort), then within each row by column.
    auto rowOf = [&](const Point &p) { return std::clamp(int((p.y - bounds_.y0) / cell_), 0, rows_ - 1); };
    auto colOf = [&](const Point &p) { return std::clamp(int((p.x - bounds_.x0) / cell_), 0, cols_ - 1); };
    // Counts go one slot late, so the running sum turns them into row starts: rows of 2, 0 and 3
    // points give 0, 2, 0, 3 and then 0, 2, 2, 5.
    std::vector<quint32> pointsInRow(std::size_t(rows_) + 1, 0);
    for (const Point &p : points_)
        ++pointsInRow[std::size_t(rowOf(p)) + 1];
    for (std::size_t r = 1; r < pointsInRow.size(); ++r)
        pointsInRow[r] += pointsInRow[r - 1];
    items_.resize(n);
    {
        // A copy advances as the rows fill, since the loops below still need the starts.
        std::vector<quint32> fill(pointsInRow.begin(), pointsInRow.end() - 1);
        for (std::size_t i = 0; i < n; ++i)
            items_[fill[std::size_t(rowOf(points_[i]))]++] = qint32(i);
    }
    // Within a row, by column; equal columns keep the index order.
    for (int r = 0; r < rows_; ++r) {
        const auto b = items_.begin() + pointsInRow[std::size_t(r)], e = items_.begin() + pointsInRow[std::size_t(r) + 1];
        if (e - b > 1)
            std::stable_sort(b, e, [&](qint32 a, qint32 c) { return colOf(points_[std::size_t(a)]) < colOf(points_[std::size_t(c)]); });
    }
    // The occupied cells in that order.
    rowStart_.assign(std::size_t(rows_) + 1, 0);
    cellCol_.clear(), cellRow_.clear(), start_.clear();
    for (int r = 0; r < rows_; ++r) {
        rowStart_[std::size_t(r)] = quint32(cellCol_.size());
        for (quint32 k = pointsInRow[std::size_t(r)]; k < pointsInRow[std::size_t(r) + 1]; ++k) {
            const qint32 i = items_[k];
            const int c = colOf(points_[std::size_t(i)]);
            // The first test opens a cell for each new row, even when the row before ended in the
            // same column.
            if (cellCol_.size() == rowStart_[std::size_t(r)] || cellCol_.back() != c) {
                cellCol_.push_back(c);
                cellRow_.push_back(r);
                start_.push_back(k);
            }
            cellOfPoint_[std::size_t(i)] = qint32(cellCol_.size() - 1);
        }
    }
    rowStart_[std::size_t(rows_)] = quint32(cellCol_.size());
    start_.push_back(quint32(n));
    sorted_.resize(n);
    for (std::size_t k = 0; k < n; ++k)
        sorted_[k] = points_[std::size_t(items_[k])];
}

PointGrid::Point PointGrid::cellCentre(qsizetype cell) const
{
    // The middle of the cell's square, not of its points; in the last row or column it can lie
    // outside the bounding box.
    return {bounds_.x0 + (double(cellCol_[std::size_t(cell)]) + 0.5) * cell_,
            bounds_.y0 + (double(cellRow_[std::size_t(cell)]) + 0.5) * cell_};
}

bool PointGrid::cellRange(const Rect &r, int &c0, int &c1, int &r0, int &r1) const
{
    // Touching an edge counts as a hit, as rectangles are inclusive.
    if (points_.empty() || r.x1 < bounds_.x0 || r.x0 > bounds_.x1 || r.y1 < bounds_.y0 || r.y0 > bounds_.y1)
        return false;
    // Clamp in double first: a rectangle far outside must not overflow int.
    auto col = [&](double x) { return int(std::clamp((x - bounds_.x0) / cell_, 0.0, double(cols_ - 1))); };
    auto row = [&](double y) { return int(std::clamp((y - bounds_.y0) / cell_, 0.0, double(rows_ - 1))); };
    c0 = col(r.x0), c1 = col(r.x1), r0 = row(r.y0), r1 = row(r.y1);
    return true;
}

qsizetype PointGrid::nearest(Point at, double radius) const
{
    qsizetype best = -1;
    double bestD = std::numeric_limits<double>::infinity();
    forEachPoint({at.x - radius, at.y - radius, at.x + radius, at.y + radius}, [&](qsizetype i) {
        const Point &p = points_[std::size_t(i)];
        const double d = (p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y);
        // The square's corners lie beyond the radius, hence the circle test. Points arrive in cell
        // order, not index order, so ties need the index compared.
        if (d <= radius * radius && (d < bestD || (d == bestD && i < best)))
            best = i, bestD = d;
    });
    return best;
}

} // namespace quillmere
