#include "ui/map/MapPointPainter.h"

#include <QPainter>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace quillmere {

namespace {

// A round stamp: the pixels of a disc of radius r, with the outer ring in
// the rim colour when `rim` is set.
struct Stamp {
    struct Dot {
        int dx, dy;
        QRgb argb;
    };
    std::vector<Dot> dots;
};

Stamp disc(double radius, QRgb fill, QRgb rim, bool withRim)
{
    Stamp s;
    const int r = int(std::ceil(radius));
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const double d = std::sqrt(double(dx * dx + dy * dy));
            if (d > radius + 0.3)
                continue;
            s.dots.push_back({dx, dy, withRim && d > radius - 1.0 ? rim : fill});
        }
    return s;
}

// Stamps every pixel of `cells` whose value has `bit` set.
void stampAll(QImage &image, const std::vector<quint8> &cells, quint8 bit, const Stamp &stamp)
{
    const int w = image.width(), h = image.height();
    const qsizetype stride = image.bytesPerLine() / 4;
    QRgb *bits = reinterpret_cast<QRgb *>(image.bits());
    const quint64 any = 0x0101010101010101ULL * bit;
    for (int y = 0; y < h; ++y) {
        const quint8 *line = cells.data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x) {
            // Most of a view is empty: skip eight pixels at a time.
            quint64 word;
            if (x % 8 == 0 && x + 8 <= w && (std::memcpy(&word, line + x, 8), (word & any) == 0)) {
                x += 7;
                continue;
            }
            if (!(line[x] & bit))
                continue;
            for (const Stamp::Dot &d : stamp.dots) {
                const int px = x + d.dx, py = y + d.dy;
                if (unsigned(px) < unsigned(w) && unsigned(py) < unsigned(h))
                    bits[py * stride + px] = d.argb;
            }
        }
    }
}

qsizetype marksIn(const std::vector<quint8> &cells)
{
    // Each byte holds two bits at most: count them eight bytes at a time.
    qsizetype n = 0;
    std::size_t i = 0;
    for (; i + 8 <= cells.size(); i += 8) {
        quint64 word;
        std::memcpy(&word, cells.data() + i, 8);
        if (word)
            n += std::popcount(word);
    }
    for (; i < cells.size(); ++i)
        n += std::popcount(cells[i]);
    return n;
}

} // namespace

QColor paleColour(const QColor &colour)
{
    return QColor((colour.red() + 2 * 255) / 3, (colour.green() + 2 * 255) / 3, (colour.blue() + 2 * 255) / 3);
}

void MapPointPainter::rasterise(const MapViewport &view, const MapLayer &layer, std::vector<quint8> &cells)
{
    const PointGrid &grid = layer.grid();
    int c0, c1, r0, r1;
    if (!grid.cellRange(view.visible(), c0, c1, r0, r1))
        return;
    const int w = view.size.width(), h = view.size.height();
    const quint8 *cellMarks = layer.cellMarks();
    const double cellPx = grid.cellSize() * view.scale;
    if (cellPx < 1.0) {
        // Cells smaller than a pixel: one mark per cell, at its centre, row
        // by row with the row's pixel line worked out once.
        const double ox = (grid.bounds().x0 - view.centreX) * view.scale + w / 2.0 + cellPx / 2;
        const double oy = (grid.bounds().y0 - view.centreY) * view.scale + h / 2.0 + cellPx / 2;
        for (int row = r0; row <= r1; ++row) {
            const double py = oy + row * cellPx;
            if (py < 0 || py >= h)
                continue;
            quint8 *line = cells.data() + std::size_t(py) * std::size_t(w);
            for (qsizetype cell = grid.firstCellFrom(row, c0), end = grid.rowEnd(row); cell < end; ++cell) {
                const int col = grid.cellColumn(cell);
                if (col > c1)
                    break;
                const double px = ox + col * cellPx;
                if (px >= 0 && px < w)
                    line[int(px)] |= cellMarks[cell];
            }
        }
        return;
    }
    const double ox = -view.centreX * view.scale + w / 2.0, oy = -view.centreY * view.scale + h / 2.0;
    for (int row = r0; row <= r1; ++row)
        for (qsizetype cell = grid.firstCellFrom(row, c0), end = grid.rowEnd(row); cell < end; ++cell) {
            if (grid.cellColumn(cell) > c1)
                break;
            // A cell of one kind needs no look at each point's check mark.
            const quint8 same = cellMarks[cell] == 3 ? 0 : cellMarks[cell];
            const PointGrid::Point *p = grid.cellPointsBegin(cell);
            for (const qint32 *tag = grid.cellBegin(cell), *e = grid.cellEnd(cell); tag != e; ++tag, ++p) {
                const double px = ox + p->x * view.scale, py = oy + p->y * view.scale;
                if (px >= 0 && py >= 0 && px < w && py < h)
                    cells[std::size_t(py) * std::size_t(w) + std::size_t(px)] |=
                        same ? same : quint8(layer.isChecked(*tag) ? 2 : 1);
            }
        }
}

void MapPointPainter::paintFew(QImage &image, std::size_t layers, const std::vector<Style> &styles)
{
    // Few marks: round, smooth markers. Unchecked ones pale with a rim in
    // the side's colour, checked ones larger, in full colour, dark rim.
    const int w = image.width();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const bool checked : {false, true}) {
        const quint8 bit = checked ? 2 : 1;
        const double r = checked ? 5.5 : 3.5;
        for (std::size_t l = 0; l < layers; ++l) {
            p.setPen(QPen(checked ? QColor(40, 40, 40) : styles[l].colour, checked ? 1.0 : 1.3));
            p.setBrush(checked ? styles[l].colour : paleColour(styles[l].colour));
            const std::vector<quint8> &cells = buffers_[l];
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (cells[i] & bit)
                    p.drawEllipse(QPointF(double(i % std::size_t(w)) + 0.5, double(i / std::size_t(w)) + 0.5), r, r);
        }
    }
}

void MapPointPainter::paint(QImage &image, const MapViewport &view, const std::vector<const MapLayer *> &layers,
                            const std::vector<Style> &styles)
{
    const std::size_t pixels = std::size_t(view.size.width()) * std::size_t(view.size.height());
    buffers_.resize(layers.size());
    qsizetype marks = 0;
    for (std::size_t l = 0; l < layers.size(); ++l) {
        buffers_[l].assign(pixels, 0);
        rasterise(view, *layers[l], buffers_[l]);
        marks += marksIn(buffers_[l]);
    }
    lastMarks_ = marks;
    if (marks < kFewMarks) {
        paintFew(image, layers.size(), styles);
        return;
    }
    // Crowded views get small stamps: the shape of the crowd is what shows.
    const double radius = marks < 50000 ? 3 : marks < 200000 ? 1.6 : 1.0;
    const QRgb rim = qRgb(40, 40, 40);
    for (std::size_t l = 0; l < layers.size(); ++l)
        stampAll(image, buffers_[l], 1, disc(radius - 1, paleColour(styles[l].colour).rgb(), rim, false));
    for (std::size_t l = 0; l < layers.size(); ++l)
        stampAll(image, buffers_[l], 2, disc(radius + 0.5, styles[l].colour.rgb(), rim, radius >= 3));
}

} // namespace quillmere
