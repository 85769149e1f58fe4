/*
 * Shows the points of both sides on a map that can be panned and zoomed, and turns mouse and key
 * input into view changes, clicks and check marks. The state that matters is view_, a centre in
 * the unit square plus a scale in pixels per unit; input handlers change it and call update(). The
 * repaint then runs render(), which stacks the base map, tiles, points, grid labels and legends in
 * buffer_. The base map is kept as a larger cached picture, so most of the work of a small pan is
 * copying pixels.
 */
#include "ui/map/MapView.h"

#include "ui/map/TileLoader.h"
#include "core/geo/WebMercator.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {
constexpr double kMinZoom = 0;
constexpr double kMaxZoom = 19;
constexpr double kHitRadiusPx = 6;
// What the OpenStreetMap tiles ask to be credited with, in every language.
const QString kAttribution = QStringLiteral("\u00A9 OpenStreetMap contributors");
// Street level, for centring on one point.
constexpr double kStreetZoom = 15;

} // namespace

MapView::MapView(MapLayer &favourites, MapLayer &pois, QWidget *parent)
    : QWidget(parent), layers_(&favourites, &pois)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Qt then skips clearing the background, which works because paintEvent() covers the whole
    // widget with buffer_.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (ListSide s : kListSides) {
        MapLayer *l = layers_[s];
        connect(l, &MapLayer::pointsChanged, this, qOverload<>(&QWidget::update));
        connect(l, &MapLayer::checksChanged, this, qOverload<>(&QWidget::update));
    }
    view_.size = size();
    baseTimer_.setSingleShot(true);
    baseTimer_.setInterval(kBaseRestMs);
    connect(&baseTimer_, &QTimer::timeout, this, [this] {
        renderBase();
        update();
    });
}

MapView::~MapView() = default;

QString MapView::gridLabel(double value, double step, bool latitude)
{
    // As many decimals as the step needs: 0.5 gives 1, 0.05 gives ceil(1.301) = 2. The 1e-9 keeps
    // a rounding error in log10 from turning the exact 2 of step 0.01 into 3.
    const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
    QString text = QLocale().toString(std::abs(value), 'f', decimals) + QChar(0x00B0);
    // Repeated adding of the step can leave a tiny remainder instead of 0; anything within a tenth
    // of a step counts as zero and gets no compass letter.
    if (std::abs(value) > step / 10) {
        if (latitude)
            text += value > 0 ? tr("N") : tr("S");
        else
            text += value > 0 ? tr("E") : tr("W");
    }
    return text;
}

QColor MapView::colour(Side side)
{
    static const PerSide<QColor> colours(QColor(0xE3, 0x6C, 0x09), QColor(0x1F, 0x5F, 0xC8));
    return colours[side];
}

void MapView::setView(double centreX, double centreY, double zoom)
{
    // Every view set through here ends the automatic fit, so fitAll() and fitChecked() set fit_
    // again after their call.
    fit_ = Fit::None;
    view_.centreX = centreX;
    view_.centreY = centreY;
    // The scale is the width of the whole world in pixels: 256 at zoom 0, 2048 at zoom 3.
    view_.scale = 256.0 * std::pow(2.0, std::clamp(zoom, kMinZoom, kMaxZoom));
    clampView();
    update();
    emit viewChanged();
}

void MapView::clampView()
{
    view_.centreX = std::clamp(view_.centreX, 0.0, 1.0);
    view_.centreY = std::clamp(view_.centreY, 0.0, 1.0);
}

void MapView::fitUnitRect(double x0, double y0, double x1, double y1)
{
    // A single point has no extent; the minimum avoids a division by zero, and the zoom is then
    // held at kStreetZoom.
    const double w = std::max(x1 - x0, 1e-7), h = std::max(y1 - y0, 1e-7);
    // Room for the legend at the bottom and the scale bar.
    const double left = 40, right = 40, top = 40, bottom = 40 + legendHeight();
    // The bottom margin is larger than the top one, so the free box sits above the widget's
    // middle. With height 600 and a legend of 60, boxH is 460 and its centre is at 270, so the
    // view's centre moves 30 pixels south of the rectangle's and the rectangle appears 30 pixels
    // higher.
    const double boxW = std::max(10.0, width() - left - right), boxH = std::max(10.0, height() - top - bottom);
    const double zoom = std::clamp(std::min(std::log2(std::min(boxW / w, boxH / h) / 256.0), kStreetZoom), kMinZoom, kMaxZoom);
    const double scale = 256.0 * std::pow(2.0, zoom);
    // The rectangle's centre at the centre of the free box.
    setView((x0 + x1) / 2 - (left + boxW / 2 - width() / 2.0) / scale,
            (y0 + y1) / 2 - (top + boxH / 2 - height() / 2.0) / scale, zoom);
}

// Two side rows and the note, with the same line height as paintLegend(); change both together, as
// fitUnitRect() also reserves this space.
int MapView::legendHeight() const { return 3 * (fontMetrics().height() + 4) + 10; }

void MapView::fitAll()
{
    // The starting bounds are inverted and outside the unit square, so x1 < x0 still holds
    // afterwards when neither side has points.
    double x0 = 2, y0 = 2, x1 = -1, y1 = -1;
    for (ListSide s : kListSides) {
        const PointGrid &g = layer(s).grid();
        if (g.isEmpty())
            continue;
        const PointGrid::Rect b = g.bounds();
        x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0), x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
    }
    // Without points the world is centred and fills the shorter side of the widget: 1024 pixels
    // give log2(4), zoom 2.
    if (x1 < x0)
        setView(0.5, 0.5, std::log2(std::max(1.0, std::min(width(), height()) / 256.0)));
    else
        fitUnitRect(x0, y0, x1, y1);
    // Set last, because setView() has just reset it; resizeEvent() relies on it to fit again.
    fit_ = Fit::All;
}

void MapView::fitChecked()
{
    double x0 = 2, y0 = 2, x1 = -1, y1 = -1;
    for (ListSide s : kListSides) {
        const MapLayer &l = layer(s);
        for (qsizetype i = 0; i < l.grid().count(); ++i)
            if (l.isChecked(i)) {
                const PointGrid::Point &p = l.grid().point(i);
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
    }
    // With nothing checked, both the view and the current fit mode stay as they were.
    if (x1 >= x0) {
        fitUnitRect(x0, y0, x1, y1);
        fit_ = Fit::Checked;
    }
}

void MapView::centreOn(Side side, qsizetype tag)
{
    const PointGrid &g = layer(side).grid();
    // Also covers a layer whose grid is empty during a batch update or after its side has gone. A
    // view already closer than street level keeps its zoom.
    if (tag < 0 || tag >= g.count())
        return;
    setView(g.point(tag).x, g.point(tag).y, std::max(view_.zoom(), kStreetZoom));
}

MapView::Hit MapView::pointAt(QPointF pixel) const
{
    const PointGrid::Point at = view_.toUnit(pixel);
    // The hit radius is fixed in pixels, so it shrinks in map units as the view zooms in.
    const double radius = kHitRadiusPx / view_.scale;
    Hit best;
    double bestD = 0;
    // The POI file is drawn on top: on a tie it wins.
    for (ListSide s : {PoiFile, Favourites}) {
        const PointGrid &g = layer(s).grid();
        const qsizetype i = g.nearest(at, radius);
        if (i < 0)
            continue;
        const double d = std::hypot(g.point(i).x - at.x, g.point(i).y - at.y);
        // The strict comparison lets the side tested first keep a tie.
        if (!best.side || d < bestD)
            best = {s, i}, bestD = d;
    }
    return best;
}

// Checks the points of bandSide_ inside a pixel rectangle, whichever way its corners lie. The
// result counts the points found, including those that were checked before. The notification
// follows the loop, so a band over thousands of points asks for one recount here.
qsizetype MapView::checkInRect(const QRectF &pixels)
{
    MapLayer &l = layer(bandSide_);
    if (!l.side())
        return 0;
    const PointGrid::Point a = view_.toUnit(pixels.topLeft()), b = view_.toUnit(pixels.bottomRight());
    RowList &rows = l.side()->rows();
    qsizetype n = 0;
    l.grid().forEachPoint({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)},
                          [&](qsizetype tag) {
                              rows.setRecordChecked(tag, true);
                              ++n;
                          });
    if (n > 0)
        rows.notifyDataChanged(); // the list's model and this layer hear it
    return n;
}

const QImage &MapView::render()
{
    view_.size = size();
    if (buffer_.size() != size())
        buffer_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    {
        // The base map comes from a picture a margin larger than the view,
        // made again when a pan leaves the margin. Right after a zoom the
        // old picture is shown scaled, and the new one is made once the
        // wheel rests (a notch costs no more than a pan).
        QPainter p(&buffer_);
        // The buffer still holds the last frame, or undefined pixels when new, so the base picture
        // must replace them instead of blending with them.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // renderBase() stores the scale it used, so an unchanged zoom divides to exactly 1. With
        // no picture yet, f is 0 and the last branch makes one.
        const double f = base_.isNull() ? 0 : view_.scale / baseScale_;
        // How far the cached picture's centre lies from the view's centre, in pixels of the
        // current scale: after a drag of 30 pixels to the right, dx is 30.
        const double dx = (baseCentreX_ - view_.centreX) * view_.scale, dy = (baseCentreY_ - view_.centreY) * view_.scale;
        const bool sameSize = base_.size() == size() + QSize(2, 2) * kBaseMargin;
        if (sameSize && f == 1 && std::abs(dx) <= kBaseMargin && std::abs(dy) <= kBaseMargin) {
            // At dx = 0 the picture starts one margin outside the view. The branch's limit of one
            // margin each way is what keeps the view covered.
            p.drawImage(QPoint(int(std::lround(dx)) - kBaseMargin, int(std::lround(dy)) - kBaseMargin), base_);
        } else if (sameSize && f >= 0.25 && f <= 4 && f != 1) {
            // A picture scaled down, or one scaled around a place far from its centre, may not
            // reach the view's edges; the sea colour fills what it leaves.
            p.fillRect(rect(), QColor::fromRgb(BaseMap::kSea));
            p.translate(dx + width() / 2.0 - base_.width() / 2.0 * f, dy + height() / 2.0 - base_.height() / 2.0 * f);
            p.scale(f, f);
            p.drawImage(0, 0, base_);
            // Each frame drawn this way restarts the single-shot timer, so renderBase() runs only
            // after kBaseRestMs without another one.
            baseTimer_.start();
        } else {
            renderBase();
            p.drawImage(-kBaseMargin, -kBaseMargin, base_);
        }
    }
    if (tiles_) {
        QPainter p(&buffer_);
        paintTiles(p);
    }
    // Drawn after the tiles, which would otherwise cover the points. The grid lines are part of
    // the base picture and do vanish under tiles, while their labels are painted above everything
    // so far.
    points_.paint(buffer_, view_, {layers_[Favourites], layers_[PoiFile]},
                  {{colour(Favourites)}, {colour(PoiFile)}});
    QPainter p(&buffer_);
    paintGrid(p, view_, false);
    paintScaleBar(p);
    paintLegend(p);
    paintAttribution(p);
    if (banding_) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
        p.setBrush(QColor(0, 120, 215, 40));
        p.drawRect(band_.normalized());
    }
    return buffer_;
}

// Draws the base map for the view's centre and scale on a canvas one margin larger on each side,
// and records both so that render() can tell how far the view has moved since.
void MapView::renderBase()
{
    baseTimer_.stop();
    base_ = QImage(size() + QSize(2, 2) * kBaseMargin, QImage::Format_ARGB32_Premultiplied);
    base_.fill(BaseMap::kSea);
    MapViewport v = view_;
    v.size = base_.size();
    QPainter p(&base_);
    baseMap_.paint(p, v);
    paintGrid(p, v, true);
    baseScale_ = view_.scale;
    baseCentreX_ = view_.centreX;
    baseCentreY_ = view_.centreY;
}

void MapView::paintEvent(QPaintEvent *)
{
    render();
    QPainter p(this);
    p.drawImage(0, 0, buffer_);
}

void MapView::resizeEvent(QResizeEvent *event)
{
    view_.size = size();
    QWidget::resizeEvent(event);
    // Only a view that still shows a fit follows the new size; one the user has moved keeps its
    // centre and scale.
    if (fit_ == Fit::All)
        fitAll();
    else if (fit_ == Fit::Checked)
        fitChecked();
}

void MapView::paintGrid(QPainter &p, const MapViewport &v, bool lines) const
{
    // Lines about 100 pixels apart or more, at round degrees.
    static constexpr double kSteps[] = {0.0005, 0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5,
                                        1,      2,     5,     10,    15,   30,   45,   90};
    // The degrees of longitude that 100 pixels span. At scale 2048 that is about 17.6, so the step
    // is 30 and the lines lie some 171 pixels apart. At zoom 0 it is about 141, more than the
    // table holds, and the step stays 90.
    const double wanted = 100 * 360.0 / v.scale;
    double step = 90;
    for (double s : kSteps)
        if (s >= wanted) {
            step = s;
            break;
        }
    const PointGrid::Rect r = v.visible();
    const int w = v.size.width(), h = v.size.height();
    p.save();
    p.setPen(lines ? QPen(QColor(90, 110, 130, 70), 1) : QPen(QColor(60, 80, 100, 160)));
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 0.8);
    p.setFont(f);
    const double lon0 = std::max(-180.0, mercator::longitudeFromX(r.x0)), lon1 = std::min(180.0, mercator::longitudeFromX(r.x1));
    // Starts at the first multiple of the step inside the view: from -47 with step 30, ceil(-1.57)
    // is -1 and the first line is at -30.
    for (double lon = std::ceil(lon0 / step) * step; lon <= lon1; lon += step) {
        const double x = v.toPixel(mercator::xFromLongitude(lon), 0).x();
        if (lines)
            p.drawLine(QPointF(x, 0), QPointF(x, h));
        else
            p.drawText(QPointF(x + 3, h - 4), gridLabel(lon, step, false));
    }
    // y grows southwards, so the lower edge gives the smallest latitude. The edges are held to 0
    // and 1 because the view may reach past the world.
    const double lat0 = mercator::latitudeFromY(std::min(1.0, r.y1)), lat1 = mercator::latitudeFromY(std::max(0.0, r.y0));
    for (double lat = std::ceil(lat0 / step) * step; lat <= lat1; lat += step) {
        const double y = v.toPixel(0, mercator::yFromLatitude(lat)).y();
        if (lines)
            p.drawLine(QPointF(0, y), QPointF(w, y));
        else
            p.drawText(QPointF(3, y - 3), gridLabel(lat, step, true));
    }
    p.restore();
}

void MapView::setTileLoader(TileLoader *loader)
{
    // Cuts only the old loader's signals to this view. A null loader is allowed and leaves the
    // base map alone on screen.
    if (tiles_)
        tiles_->disconnect(this);
    tiles_ = loader;
    tilesShown_ = false;
    if (tiles_)
        connect(tiles_, &TileLoader::tileArrived, this, qOverload<>(&QWidget::update));
    update();
}

void MapView::paintTiles(QPainter &p)
{
    // The tiles of the zoom level nearest the view's, those on screen only,
    // the ones nearest the centre asked for first.
    const int z = std::clamp(int(std::lround(view_.zoom())), 0, int(kMaxZoom));
    const int n = 1 << z;
    const PointGrid::Rect v = view_.visible();
    // At z = 3 there are 8 tiles across; a view from 0.30 to 0.55 needs columns floor(2.4) = 2 to
    // floor(4.4) = 4. The limits drop columns outside the world, such as column 8 for an edge at
    // exactly 1.
    const int x0 = std::max(0, int(std::floor(v.x0 * n))), x1 = std::min(n - 1, int(std::floor(v.x1 * n)));
    const int y0 = std::max(0, int(std::floor(v.y0 * n))), y1 = std::min(n - 1, int(std::floor(v.y1 * n)));
    QList<TileLoader::Tile> wanted;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            wanted.append({z, x, y});
    const double cx = view_.centreX * n, cy = view_.centreY * n;
    std::sort(wanted.begin(), wanted.end(), [&](const TileLoader::Tile &a, const TileLoader::Tile &b) {
        return std::hypot(a.x + 0.5 - cx, a.y + 0.5 - cy) < std::hypot(b.x + 0.5 - cx, b.y + 0.5 - cy);
    });
    // Tiles are stretched when the zoom lies between levels: zoom 3.4 uses level 3 at about 1.32
    // times its size. At a whole level the pixels match and smoothing is left out.
    p.setRenderHint(QPainter::SmoothPixmapTransform, std::abs(view_.zoom() - z) > 0.01);
    // Settled anew in each frame, before the legend and the credit are painted, since
    // attributionRect() reads it for both.
    tilesShown_ = false;
    for (const TileLoader::Tile &t : std::as_const(wanted)) {
        const QImage image = tiles_->tile(t);
        if (image.isNull())
            continue; // the base map shows here until the tile comes
        tilesShown_ = true;
        const QPointF a = view_.toPixel(double(t.x) / n, double(t.y) / n);
        const QPointF b = view_.toPixel(double(t.x + 1) / n, double(t.y + 1) / n);
        p.drawImage(QRectF(a, b), image);
    }
    // Passes the full list, drawn tiles included, in order of distance from the centre.
    tiles_->want(wanted);
}

QRect MapView::attributionRect() const
{
    // Only over tiles: the base map alone needs no credit.
    if (!tiles_ || !tilesShown_)
        return {};
    const QFontMetrics fm(font());
    const int w = fm.horizontalAdvance(kAttribution) + 10, h = fm.height() + 4;
    return {width() - w, height() - h, w, h};
}

void MapView::paintAttribution(QPainter &p) const
{
    // The tile usage policy asks for it whenever tiles show.
    const QRect r = attributionRect();
    if (r.isEmpty())
        return;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 215));
    p.drawRect(r);
    p.setPen(QColor(20, 20, 20));
    p.drawText(r, Qt::AlignCenter, kAttribution);
    p.restore();
}

QString MapView::scaleText(double metres)
{
    const QLocale locale;
    return metres >= 1000 ? locale.toString(metres / 1000, 'g', 6) + QStringLiteral(" km")
                          : locale.toString(metres, 'g', 6) + QStringLiteral(" m");
}

void MapView::paintScaleBar(QPainter &p) const
{
    // Mercator stretches distances away from the equator, so the bar is right for the latitude at
    // the view's centre only.
    const double lat = mercator::latitudeFromY(view_.centreY);
    const double metresPerPixel = mercator::metresPerUnit(lat) / view_.scale;
    // The longest of 1, 2, 5 x 10^k metres that fits in 120 pixels.
    double metres = std::pow(10.0, std::floor(std::log10(120 * metresPerPixel)));
    // At 30 metres per pixel, 120 pixels are 3600 m and the power of ten is 1000. 5000 m would
    // need 167 pixels, 2000 m need 67, so the bar shows 2 km.
    for (double f : {5.0, 2.0, 1.0})
        if (f * metres / metresPerPixel <= 120) {
            metres *= f;
            break;
        }
    const double px = metres / metresPerPixel;
    const QString label = scaleText(metres);
    const QPointF origin(12, height() - 22);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(origin, origin + QPointF(px, 0));
    p.drawLine(origin, origin + QPointF(0, -6));
    p.drawLine(origin + QPointF(px, 0), origin + QPointF(px, -6));
    p.drawText(origin + QPointF(4, -5), label);
    p.restore();
}

void MapView::paintLegend(QPainter &p) const
{
    const PerSide<QString> names(tr("Favourites (backup)"), tr("POI file"));
    const QString note = tr("Larger, with a dark rim: checked");
    const QFontMetrics fm(font());
    const int line = fm.height() + 4;
    int w = fm.horizontalAdvance(note);
    for (ListSide s : kListSides)
        w = std::max(w, fm.horizontalAdvance(names[s]) + 22);
    // Sits above the credit line; when no tiles show, that rectangle is empty, its height is 0 and
    // the legend moves down.
    const QRect box(width() - w - 24, height() - legendHeight() - 8 - attributionRect().height(), w + 16,
                    legendHeight());
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QColor(120, 120, 120));
    p.setBrush(QColor(255, 255, 255, 225));
    p.drawRoundedRect(box, 4, 4);
    for (ListSide s : kListSides) {
        const int y = box.top() + 6 + sideIndex(s) * line;
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.setBrush(colour(s));
        p.drawEllipse(QPointF(box.left() + 14, y + line / 2.0 - 1), 5, 5);
        p.setPen(Qt::black);
        p.drawText(QRect(box.left() + 26, y, w, line), Qt::AlignVCenter, names[s]);
    }
    p.setPen(QColor(60, 60, 60));
    p.drawText(QRect(box.left() + 8, box.top() + 6 + 2 * line, w, line), Qt::AlignVCenter, note);
    p.restore();
}

void MapView::zoomAround(QPointF pixel, double factor)
{
    fit_ = Fit::None;
    const PointGrid::Point before = view_.toUnit(pixel);
    // The limited scale, not the requested factor, goes into the new centre below, so zooming at
    // either end of the range leaves the view in place. Near the world's edge clampView() may
    // still shift the point under the cursor.
    view_.scale = std::clamp(view_.scale * factor, 256.0 * std::pow(2.0, kMinZoom), 256.0 * std::pow(2.0, kMaxZoom));
    // Keep the place under the cursor where it was.
    view_.centreX = before.x - (pixel.x() - width() / 2.0) / view_.scale;
    view_.centreY = before.y - (pixel.y() - height() / 2.0) / view_.scale;
    clampView();
    update();
    emit viewChanged();
}

void MapView::wheelEvent(QWheelEvent *event)
{
    // Wheel angles come in eighths of a degree, 120 for a usual notch. Each notch zooms by the
    // square root of 2, so two notches double the scale.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        zoomAround(event->position(), std::pow(2.0, notches / 2));
    event->accept();
}

void MapView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pressAt_ = lastMouse_ = event->position();
    moved_ = false;
    // Shift decides at the press whether this is a selection band or a pan; letting go of the key
    // later does not switch.
    banding_ = event->modifiers() & Qt::ShiftModifier;
    dragging_ = !banding_;
    band_ = QRectF(pressAt_, pressAt_);
    if (dragging_)
        setCursor(Qt::ClosedHandCursor);
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // A hand that trembles by up to 3 pixels still clicks. Once set, moved_ stays until the next
    // press, so dragging back to the start is no click.
    if ((at - pressAt_).manhattanLength() > 3)
        moved_ = true;
    if (dragging_) {
        fit_ = Fit::None;
        // The centre moves against the cursor, so the map follows the hand: 10 pixels to the right
        // move the centre 10 / scale to the left.
        view_.centreX -= (at.x() - lastMouse_.x()) / view_.scale;
        view_.centreY -= (at.y() - lastMouse_.y()) / view_.scale;
        clampView();
        update();
        emit viewChanged();
    } else if (banding_) {
        band_ = QRectF(pressAt_, at);
        update();
    }
    lastMouse_ = at;
}

void MapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    if (banding_) {
        banding_ = false;
        checkInRect(QRectF(pressAt_, event->position()).normalized());
        update();
    } else if (dragging_) {
        dragging_ = false;
        unsetCursor();
        // A pan must not select anything, so only a press without movement looks for a point.
        if (!moved_)
            if (const Hit hit = pointAt(event->position()); hit.side)
                emit pointClicked(*hit.side, hit.tag);
    }
}

void MapView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler is not called, as it would pass this on as another press; the release that
    // follows then finds no drag and reports no second click.
    if (event->button() == Qt::LeftButton)
        zoomAround(event->position(), 2);
}

void MapView::keyPressEvent(QKeyEvent *event)
{
    const QPointF centre(width() / 2.0, height() / 2.0);
    switch (event->key()) {
    case Qt::Key_Home:
        fitAll();
        break;
    case Qt::Key_Plus:
        zoomAround(centre, 2);
        break;
    case Qt::Key_Minus:
        zoomAround(centre, 0.5);
        break;
    default:
        // Other keys go to the base class, which ignores them so that a parent can use them.
        QWidget::keyPressEvent(event);
    }
}

void MapView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        update(); // the legend
    QWidget::changeEvent(event);
}

bool MapView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const Hit hit = pointAt(help->pos());
        // Null both when no point is near the cursor and when the side has gone; either way an
        // open tooltip is hidden.
        const PoiSide *side = hit.side ? layer(*hit.side).side() : nullptr;
        if (!side) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        const QString name = side->rows().textOfRecord(hit.tag, side->records());
        const QString id = side->rows().detailOfRecord(hit.tag, side->records());
        // The second line appears only for records with a detail text.
        QToolTip::showText(help->globalPos(), id.isEmpty() ? name : name + u'\n' + id, this);
        return true;
    }
    return QWidget::event(event);
}

} // namespace quillmere
