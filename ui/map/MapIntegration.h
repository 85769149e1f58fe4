#pragma once

#include "ui/map/MapView.h"

#include <QObject>
#include <QPointer>

class QAction;
class QListView;
class QMenu;
class TMain;

namespace quillmere {

class MapWindow;

// Puts the map into the main window through its public face: a "View" menu
// with "Map" (Ctrl+M) before the "About" menu, "Show on map" in each list's
// context menu, and a double-click on a row centres the map on it. A click
// on a point of the map scrolls its row into view and flashes it. The map
// window is made on first use, as a window of its own owned by the main
// window. Call installMap() once the main window has built its lists.
class MapIntegration : public QObject {
    Q_OBJECT

public:
    explicit MapIntegration(TMain &window);
    ~MapIntegration() override;

    QMenu *viewMenu() const { return viewMenu_; }
    QAction *mapAction() const { return mapAction_; }
    // The map window, made and shown on request.
    MapWindow *showMap();
    MapWindow *mapWindow() const;

    // Scrolls the row of record `tag` of a side into view and flashes it;
    // false when the list's filter hides it.
    bool showRow(MapView::Side side, qsizetype tag);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslate();
    void hookList(MapView::Side side);
    QListView *list(MapView::Side side) const;
    qsizetype tagAt(MapView::Side side, int modelRow) const;

    TMain &window_;
    QMenu *viewMenu_;
    QAction *mapAction_;
    QPointer<MapWindow> map_;
};

// Installs the map into `window` (see MapIntegration) once; the window owns
// it. The window installs it itself; later calls return that one.
MapIntegration *installMap(TMain &window);

} // namespace quillmere
