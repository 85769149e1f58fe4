#pragma once

#include "ui/map/MapLayer.h"
#include "ui/map/MapView.h"

#include <QMainWindow>

class QAction;
class QComboBox;
class QLabel;

#include <memory>

namespace quillmere {

class TileLoader;

// The map window over the two sides: the map, and a tool bar with "fit
// all", "fit checked", the side that a rubber band checks and the search
// for places closer than N metres, and "Show OpenStreetMap tiles" (off
// until the user switches it on). Non-modal. Kept in the settings
// (QSettings "Quillmere"/"Quillmere", group "map"): the geometry, whether
// tiles show ("osmTiles") and the tile server's URL template ("tileUrl",
// {z}/{x}/{y}; the OpenStreetMap standard tiles unless set).
class MapWindow : public QMainWindow {
    Q_OBJECT

public:
    MapWindow(PoiSide &favourites, PoiSide &pois, QWidget *parent = nullptr);
    ~MapWindow() override;

    MapView *view() const { return view_; }
    MapLayer &layer(MapView::Side side) { return *layers_[side]; }

    // The side the rubber band and the nearby search work on.
    MapView::Side chosenSide() const;
    void setChosenSide(MapView::Side side);

    // Checks exactly the places of the chosen side that have another within
    // `metres`; returns how many.
    qsizetype findNearby(double metres);

    QAction *fitAllAction() const { return fitAll_; }
    QAction *fitCheckedAction() const { return fitChecked_; }
    QAction *nearbyAction() const { return nearby_; }
    QAction *tilesAction() const { return tilesOn_; }
    // The tile loader, made on first use with the URL of the settings.
    TileLoader *tiles();
    // Switches the tiles on or off and remembers the choice.
    void showTiles(bool on);

signals:
    // A point was clicked: the window shows its row.
    void rowRequested(quillmere::ListSide side, qsizetype tag);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void retranslate();
    void askNearby();
    void keepGeometry();

    PerSide<std::unique_ptr<MapLayer>> layers_;
    MapView *view_;
    QAction *fitAll_;
    QAction *fitChecked_;
    QAction *nearby_;
    QAction *tilesOn_;
    std::unique_ptr<TileLoader> tiles_;
    QLabel *sideLabel_;
    QComboBox *side_;
    int lastMetres_ = 25;
    bool placed_ = false;
};

} // namespace quillmere
