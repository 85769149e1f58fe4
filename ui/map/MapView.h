#pragma once

#include "core/ListSide.h"
#include "ui/map/BaseMap.h"
#include "ui/map/MapLayer.h"
#include "ui/map/MapPointPainter.h"
#include "ui/map/MapViewport.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <optional>

#include <memory>

namespace quillmere {

// The map: the offline base map, a coordinate grid, the points of the two
// sides (favourites and POI file, two colours, checked ones emphasised), a
// legend, a scale bar. Wheel zooms around the cursor, dragging pans,
// double-click zooms in, Home fits all points; hovering a point names it,
// clicking one reports it; Shift+drag checks the points in the rectangle on
// the side chosen with setRubberBandSide(). The view follows its layers'
// changes (it repaints; it never moves by itself).
class TileLoader;

class MapView : public QWidget {
    Q_OBJECT

public:
    using Side = ListSide;
    static constexpr Side Favourites = ListSide::Favourites;
    static constexpr Side PoiFile = ListSide::Pois;

    MapView(MapLayer &favourites, MapLayer &pois, QWidget *parent = nullptr);
    ~MapView() override;

    static QColor colour(Side side);
    // A label of the coordinate grid for lines `step` degrees apart: the
    // degrees in the locale's digits and the language's compass letter
    // ("30°O" for 30° west in French, for 30° east in German).
    static QString gridLabel(double value, double step, bool latitude);
    // The scale bar's text for a length, in the locale's digits.
    static QString scaleText(double metres);

    const MapViewport &viewport() const { return view_; }
    // Centre in the unit square and zoom (0 = the world in 256 pixels).
    void setView(double centreX, double centreY, double zoom);
    void fitAll();
    void fitChecked();
    // Centres on a record of a side, zooming in to street level if needed.
    void centreOn(Side side, qsizetype tag);

    // OpenStreetMap tiles over the base map while a loader is set (nullptr:
    // the offline base map only). The view does not own the loader.
    void setTileLoader(TileLoader *loader);
    TileLoader *tileLoader() const { return tiles_; }
    // Where the tiles' attribution stands: empty unless the last paint
    // showed at least one tile.
    QRect attributionRect() const;

    void setRubberBandSide(Side side) { bandSide_ = side; }
    Side rubberBandSide() const { return bandSide_; }

    // The point under a pixel (within a few pixels), or no side.
    struct Hit {
        std::optional<Side> side;
        qsizetype tag = -1;
    };
    Hit pointAt(QPointF pixel) const;
    // Checks the points of the rubber band's side inside a pixel rectangle;
    // returns how many.
    qsizetype checkInRect(const QRectF &pixels);

    // Renders into the buffer as paintEvent would (for the benchmark).
    const QImage &render();
    // Makes the base map picture for the current view now, rather than
    // once the wheel rests after a zoom.
    void renderBase();
    qsizetype lastMarks() const { return points_.lastMarks(); }

    QSize sizeHint() const override { return {800, 600}; }

signals:
    void pointClicked(quillmere::ListSide side, qsizetype tag);
    void viewChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    MapLayer &layer(Side side) const { return *layers_[side]; }
    void zoomAround(QPointF pixel, double factor);
    void fitUnitRect(double x0, double y0, double x1, double y1);
    void clampView();
    // The coordinate grid's lines, or its labels, for viewport `v`.
    void paintGrid(QPainter &p, const MapViewport &v, bool lines) const;
    void paintScaleBar(QPainter &p) const;
    void paintLegend(QPainter &p) const;
    void paintTiles(QPainter &p);
    void paintAttribution(QPainter &p) const;
    int legendHeight() const;

    PerSide<MapLayer *> layers_;
    MapViewport view_;
    BaseMap baseMap_;
    MapPointPainter points_;
    QImage buffer_;
    // The base map and grid lines around the view (see render()).
    static constexpr int kBaseMargin = 128;
    static constexpr int kBaseRestMs = 150;
    QTimer baseTimer_;
    QImage base_;
    double baseScale_ = 0;
    double baseCentreX_ = 0;
    double baseCentreY_ = 0;
    Side bandSide_ = Favourites;
    TileLoader *tiles_ = nullptr;
    bool tilesShown_ = false; // the last paint drew a tile

    QPointF pressAt_;
    QPointF lastMouse_;
    bool dragging_ = false;
    bool banding_ = false;
    bool moved_ = false;
    QRectF band_;
    // The view was last set by "fit all" / "fit checked": a new size fits
    // again (the window's layout settles after it was first shown).
    enum class Fit { None, All, Checked } fit_ = Fit::None;
};

} // namespace quillmere
