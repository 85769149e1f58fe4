#pragma once

#include "core/PoiList.h"

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace quillmere {

// A uniform grid over the points of one POI list in the Web-Mercator unit
// square (WebMercator.h): finds the points in a rectangle, the point
// nearest to a place, and lets a painter visit whole cells instead of
// points when a cell is smaller than a pixel. The grid covers the points'
// bounding box and stores only the cells that hold points, row by row, so
// cells may be as fine as the search needs (25 m over a continent) at a
// cost that follows the points, not the area. Built in O(n log n) at worst
// (a sort of the occupied cells), O(n) in the usual case.
//
// A point is named by its record index (the row's Tag), so check marks and
// rows need no mapping. A cell is named by its number among the occupied
// cells, 0 .. cellCount() - 1.
class PointGrid {
public:
    struct Point {
        double x = 0;
        double y = 0;
    };
    struct Rect {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0; // x0 <= x1, y0 <= y1, inclusive
    };

    PointGrid() = default;
    // Cells of about `pointsPerCell` points on average over the bounding box.
    explicit PointGrid(const PoiList &list, double pointsPerCell = 2.0);
    // Square cells of side `cellSize` (unit-square units), coarser only if
    // the box would need more than 2^24 rows or columns.
    static PointGrid withCellSize(const PoiList &list, double cellSize);

    qsizetype count() const { return qsizetype(points_.size()); }
    bool isEmpty() const { return points_.empty(); }
    const Point &point(qsizetype index) const { return points_[std::size_t(index)]; }
    // The points' bounding box; meaningless while empty.
    Rect bounds() const { return bounds_; }

    double cellSize() const { return cell_; }
    // Occupied cells.
    qsizetype cellCount() const { return qsizetype(cellCol_.size()); }
    qsizetype cellOf(qsizetype index) const { return cellOfPoint_[std::size_t(index)]; }
    // The points of a cell (record indexes).
    const qint32 *cellBegin(qsizetype cell) const { return items_.data() + start_[std::size_t(cell)]; }
    const qint32 *cellEnd(qsizetype cell) const { return items_.data() + start_[std::size_t(cell) + 1]; }
    qsizetype cellPoints(qsizetype cell) const { return start_[std::size_t(cell) + 1] - start_[std::size_t(cell)]; }
    Point cellCentre(qsizetype cell) const;

    // The grid's rows for a painter that walks them itself: the cells of row
    // r are rowBegin(r) .. rowEnd(r) - 1, their columns cellColumn(cell),
    // ascending; cell (column c, row r) spans bounds().x0 + c * cellSize()
    // and bounds().y0 + r * cellSize(). False when `r` misses the points.
    bool cellRange(const Rect &r, int &c0, int &c1, int &r0, int &r1) const;
    qsizetype rowBegin(int row) const { return rowStart_[std::size_t(row)]; }
    qsizetype rowEnd(int row) const { return rowStart_[std::size_t(row) + 1]; }
    int cellColumn(qsizetype cell) const { return cellCol_[std::size_t(cell)]; }
    // The first occupied cell of row `row` at column `col` or right of it.
    qsizetype firstCellFrom(int row, int col) const
    {
        const auto first = cellCol_.begin() + rowStart_[std::size_t(row)];
        const auto last = cellCol_.begin() + rowStart_[std::size_t(row) + 1];
        return qsizetype((col <= 0 ? first : std::lower_bound(first, last, col)) - cellCol_.begin());
    }
    // The points of a cell in the order of cellBegin(), as coordinates: a
    // painter reads them in sequence.
    const Point *cellPointsBegin(qsizetype cell) const { return sorted_.data() + start_[std::size_t(cell)]; }

    // Calls f(cell) for every occupied cell that overlaps `r`, row by row.
    template <typename F>
    void forEachCell(const Rect &r, F &&f) const
    {
        int c0, c1, r0, r1;
        if (!cellRange(r, c0, c1, r0, r1))
            return;
        for (int row = r0; row <= r1; ++row)
            for (qsizetype cell = firstCellFrom(row, c0), end = rowEnd(row);
                 cell < end && cellCol_[std::size_t(cell)] <= c1; ++cell)
                f(cell);
    }
    // Calls f(index) for every point inside `r`.
    template <typename F>
    void forEachPoint(const Rect &r, F &&f) const
    {
        forEachCell(r, [&](qsizetype cell) {
            const Point *pt = cellPointsBegin(cell);
            for (const qint32 *p = cellBegin(cell), *e = cellEnd(cell); p != e; ++p, ++pt)
                if (pt->x >= r.x0 && pt->x <= r.x1 && pt->y >= r.y0 && pt->y <= r.y1)
                    f(qsizetype(*p));
        });
    }
    // The point nearest to `at` no farther than `radius`, -1 if none; of
    // points equally near, the one of the lowest index.
    qsizetype nearest(Point at, double radius) const;

private:
    // The points in the unit square and their bounds.
    void project(const PoiList &list);
    // Sorts the points into cells of `cellSize` or coarser.
    void sortIntoCells(double cellSize);

    std::vector<Point> points_;        // by record index
    std::vector<qint32> cellOfPoint_;  // by record index
    std::vector<quint32> rowStart_;    // per row, into the cell lists; one more at the end
    std::vector<qint32> cellCol_;      // per occupied cell, row by row, ascending within a row
    std::vector<qint32> cellRow_;      // per occupied cell
    std::vector<quint32> start_;       // per occupied cell, into items_; one more at the end
    std::vector<qint32> items_;        // record indexes, grouped by cell
    std::vector<Point> sorted_;        // their points, in the same order
    Rect bounds_;
    double cell_ = 1;
    int cols_ = 0;
    int rows_ = 0;
};

} // namespace quillmere
