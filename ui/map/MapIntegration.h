#pragma once

#include "ui/map/MapView.h"

#include <QObject>
#include <QPointer>

#include <array>

class QAction;
class QMainWindow;
class QMenu;
class QModelIndex;

namespace quillmere {

class ListSession;
class MapWindow;
class SidePanel;

// Puts the map into the main window through its public face: a "View" menu
// with "Map" (Ctrl+M) before the "About" menu, "Show on map" in each list's
// context menu, and a double-click on a row centres the map on it. A click
// on a point of the map scrolls its row into view and flashes it. The map
// window is made on first use, as a window of its own owned by the main
// window. The main window installs it once it has built its panels.
class MapIntegration : public QObject {
    Q_OBJECT

public:
    // The "View" menu goes into `window`'s menu bar before `before`.
    MapIntegration(QMainWindow &window, ListSession &session, std::array<SidePanel *, 2> panels, QAction *before);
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
    void hookList(SidePanel &panel);

    QMainWindow &window_;
    ListSession &session_;
    std::array<SidePanel *, 2> panels_;
    QMenu *viewMenu_;
    QAction *mapAction_;
    QPointer<MapWindow> map_;
};

// The map installed into `window` (see MapIntegration), which owns it;
// nullptr when none was.
MapIntegration *installMap(QMainWindow &window);

} // namespace quillmere
