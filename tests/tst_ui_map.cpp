// The map window over the main window's two sides: its place in the menus,
// the two colours and the emphasis of checked points in what it paints,
// following the lists' changes, and the mouse: click to a row, rubber band,
// wheel, the nearby search.
#include "ui/map/BaseMap.h"
#include "ui/map/MapIntegration.h"
#include "ui/map/MapWindow.h"
#include "ui/RowModel.h"
#include "lang/WindowTranslators.h"
#include "core/geo/WebMercator.h"
#include "tests/support/WindowTestSupport.h"

#include <QApplication>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSet>
#include <QTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

using namespace quillmere;
using namespace testsupport;

namespace {

// Favourites in Berlin, Paris and Rome; the POI file has Paris (same ID)
// and Madrid. After a compare the checked favourites are Berlin and Rome,
// the checked POI is Madrid.
const QList<Poi> kFavourites = {{u"Berlin"_qs, u"b1"_qs, 1340500, 5252000},
                                {u"Paris"_qs, u"p1"_qs, 235220, 4885660},
                                {u"Rome"_qs, u"r1"_qs, 1249640, 4190280}};
const QList<Poi> kPois = {{u"Paris POI"_qs, u"p1"_qs, 235300, 4885700}, {u"Madrid"_qs, u"m1"_qs, -370380, 4041680}};

struct MapFixture {
    Window w;
    MapIntegration *map = installMap(w.main);
    MapWindow *window = nullptr;

    MapFixture()
    {
        w.left().replace(resultOf(kFavourites));
        w.right().replace(resultOf(kPois));
        w.main.CompareLists();
        window = map->showMap();
        window->resize(900, 650);
        QCoreApplication::processEvents();
        window->view()->fitAll();
    }
    MapView &view() { return *window->view(); }
    QPoint pixelOf(MapView::Side side, qsizetype tag)
    {
        const PointGrid::Point p = window->layer(side).grid().point(tag);
        return view().viewport().toPixel(p.x, p.y).toPoint();
    }
};

// Pixels of exactly `colour` within 10 pixels of `at`.
int pixelsNear(const QImage &image, QPoint at, const QColor &colour)
{
    const QRgb wanted = colour.rgb();
    int n = 0;
    const QImage img = image.copy(QRect(at - QPoint(10, 10), QSize(21, 21))).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            n += (line[x] | 0xff000000) == (wanted | 0xff000000);
    }
    return n;
}

} // namespace

class TestUiMap : public QObject {
    Q_OBJECT

private:
    // Settings of this test's own, in a folder of its own: tests run side
    // by side.
    QTemporaryDir settingsDir_;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    }
    void init() { QSettings(QSettings::NativeFormat, QSettings::UserScope, u"Quillmere"_qs, u"Quillmere"_qs).clear(); }

    // "View" follows "Edit" and stands before "Device" and "About", which
    // stays last; Ctrl+M opens the map.
    void menuPlacement()
    {
        Window w;
        MapIntegration *map = installMap(w.main);
        const QList<QAction *> menus = w.main.menuBar()->actions();
        QCOMPARE(menus.last(), w.main.mAbout->menuAction());
        const qsizetype view = menus.indexOf(map->viewMenu()->menuAction());
        QCOMPARE(view, menus.indexOf(w.main.mEdit->menuAction()) + 1);
        QCOMPARE(view, menus.indexOf(w.main.mDevice->menuAction()) - 1);
        QCOMPARE(map->mapAction()->shortcut(), QKeySequence(u"Ctrl+M"_qs));
        QCOMPARE(map->viewMenu()->title(), u"&View"_qs);
        QVERIFY(!map->mapWindow());
        map->mapAction()->trigger();
        QVERIFY(map->mapWindow() && map->mapWindow()->isVisible());
    }

    void translated_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("fitAll");
        QTest::newRow("en") << "en" << "&View" << "&Map" << "Fit all";
        QTest::newRow("de") << "de" << "&Ansicht" << "&Karte" << "Alles zeigen";
        QTest::newRow("fr") << "fr" << "&Affichage" << "&Carte" << "Tout afficher";
    }
    // The menu and the map window follow a change of language.
    void translated()
    {
        QFETCH(QString, lang);
        QFETCH(QString, menu);
        QFETCH(QString, item);
        QFETCH(QString, fitAll);
        WindowTranslators translators; // outlives the window
        MapFixture f;
        settleLanguage(f.w.main.MyLang(), {u"lang="_qs + lang}, u"en"_qs);
        translators.install(f.w.main.MyLang());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(f.map->viewMenu()->title(), menu);
        QCOMPARE(f.map->mapAction()->text(), item);
        QCOMPARE(f.window->fitAllAction()->text(), fitAll);
        // About is still last.
        QCOMPARE(f.w.main.menuBar()->actions().last(), f.w.main.mAbout->menuAction());
    }

    // The grid's labels and the scale bar in the language's numbers and
    // compass letters (the program's locale is its language).
    void numbersInLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("step");
        QTest::addColumn<bool>("latitude");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("metres");
        QTest::addColumn<QString>("scale");
        const QString fr2000 = QLocale(QLocale::French).toString(2000.0, 'g', 6) + u" km"_qs;
        QTest::newRow("en west") << "en" << -30.0 << 10.0 << false << u"30°W"_qs << 2e6 << u"2,000 km"_qs;
        QTest::newRow("en north") << "en" << 0.5 << 0.5 << true << u"0.5°N"_qs << 500.0 << u"500 m"_qs;
        QTest::newRow("de east") << "de" << 30.0 << 10.0 << false << u"30°O"_qs << 2e6 << u"2.000 km"_qs;
        QTest::newRow("de west") << "de" << -30.0 << 10.0 << false << u"30°W"_qs << 1e3 << u"1 km"_qs;
        QTest::newRow("de south") << "de" << -0.5 << 0.5 << true << u"0,5°S"_qs << 200.0 << u"200 m"_qs;
        QTest::newRow("fr west") << "fr" << -12.25 << 0.05 << false << u"12,25°O"_qs << 2e6 << fr2000;
        QTest::newRow("fr east") << "fr" << 30.0 << 10.0 << false << u"30°E"_qs << 2e6 << fr2000;
        QTest::newRow("fr equator") << "fr" << 0.0 << 10.0 << true << u"0°"_qs << 2e6 << fr2000;
    }

    void numbersInLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(double, value);
        QFETCH(double, step);
        QFETCH(bool, latitude);
        QFETCH(QString, label);
        QFETCH(double, metres);
        QFETCH(QString, scale);
        WindowTranslators translators;
        Window w;
        settleLanguage(w.main.MyLang(), {u"lang="_qs + lang}, u"en"_qs);
        translators.install(w.main.MyLang());
        const QLocale before;
        QLocale::setDefault(QLocale(lang));
        const QString shownLabel = MapView::gridLabel(value, step, latitude);
        const QString shownScale = MapView::scaleText(metres);
        QLocale::setDefault(before);
        QCOMPARE(shownLabel, label);
        QCOMPARE(shownScale, scale);
    }

    // The base map draws no line or band that is not a coast or a border:
    // open ocean stays sea however the world is shown, while the land that
    // crosses the 180th meridian (Chukotka, Fiji) and Antarctica around the
    // pole are still land.
    void baseMapOceansStayOpen_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("centreLon");
        QTest::newRow("the world, zoom 1") << 1.0 << 0.0;
        QTest::newRow("the world, zoom 2") << 2.0 << 0.0;
        QTest::newRow("the world, zoom 3") << 3.0 << 0.0;
        QTest::newRow("the meridian in the middle, zoom 3") << 3.0 << 180.0;
        QTest::newRow("the meridian in the middle, zoom 5") << 5.0 << 180.0;
    }

    void baseMapOceansStayOpen()
    {
        QFETCH(double, zoom);
        QFETCH(double, centreLon);
        const BaseMap map;
        QVERIFY(!map.isEmpty());
        MapViewport view;
        view.scale = 256 * std::pow(2.0, zoom);
        view.centreX = mercator::xFromLongitude(centreLon);
        view.centreY = 0.5;
        view.size = QSize(std::min(2048, int(view.scale)), std::min(2048, int(view.scale)));
        QImage image(view.size, QImage::Format_ARGB32_Premultiplied);
        image.fill(BaseMap::kSea);
        {
            QPainter painter(&image);
            map.paint(painter, view);
        }
        // The colour around a place (5 x 5 pixels), or nothing off the picture.
        const auto colours = [&](double lon, double lat) {
            QSet<QRgb> seen;
            const QPoint at = view.toPixel(mercator::xFromLongitude(lon), mercator::yFromLatitude(lat)).toPoint();
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (image.rect().contains(at + QPoint(dx, dy)))
                        seen.insert(image.pixel(at + QPoint(dx, dy)) | 0xff000000);
            return seen;
        };
        const QSet<QRgb> sea{BaseMap::kSea | 0xff000000};
        const QList<QPointF> oceans = {{-30, 0},     {-130, -30}, {-100, -16.5}, {0, 68},  {80, -40},
                                       {-30, -16.5}, {-5, 66},    {-35, -60},    {-45, 50}, {170, -30}};
        for (const QPointF &o : oceans) {
            const QSet<QRgb> c = colours(o.x(), o.y());
            QVERIFY2(c.isEmpty() || c == sea, qPrintable(u"%1, %2"_qs.arg(o.x()).arg(o.y())));
        }
        // Along the meridian itself, where the ocean meets no land.
        for (const double lat : {-50.0, -30.0, 0.0, 30.0, 45.0})
            for (const double lon : {180.0, -180.0, 179.99, -179.99}) {
                const QSet<QRgb> c = colours(lon, lat);
                QVERIFY2(c.isEmpty() || c == sea, qPrintable(u"%1, %2"_qs.arg(lon).arg(lat)));
            }
        // Land on either side of the meridian, and round the pole.
        const QList<QPointF> lands = {{170, 66}, {-173, 66}, {0, -80}, {120, -75}, {-40, 72}};
        for (const QPointF &l : lands) {
            const QSet<QRgb> c = colours(l.x(), l.y());
            QVERIFY2(c.isEmpty() || c.contains(BaseMap::kLand | 0xff000000),
                     qPrintable(u"%1, %2"_qs.arg(l.x()).arg(l.y())));
        }
    }

    // At the window's size as it first opens, the tool bar shows every
    // tool in every language: none is hidden behind the extension button.
    void toolBarWhole_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << "en";
        QTest::newRow("de") << "de";
        QTest::newRow("fr") << "fr";
    }
    void toolBarWhole()
    {
        QFETCH(QString, lang);
        WindowTranslators translators; // outlives the window
        Window w;
        settleLanguage(w.main.MyLang(), {u"lang="_qs + lang}, u"en"_qs);
        translators.install(w.main.MyLang());
        MapIntegration *map = installMap(w.main);
        MapWindow *window = map->showMap();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->size(), QSize(900, 650));
        auto *bar = window->findChild<QToolBar *>(u"mapTools"_qs);
        QVERIFY(bar);
        QCoreApplication::processEvents();
        for (QAction *action : bar->actions()) {
            if (action->isSeparator())
                continue;
            const QWidget *shown = bar->widgetForAction(action);
            QVERIFY2(shown && shown->isVisible(), qPrintable(action->text()));
            QVERIFY2(bar->rect().contains(shown->geometry()), qPrintable(action->text()));
        }
        const auto *extension = bar->findChild<QToolButton *>(u"qt_toolbar_ext_button"_qs);
        QVERIFY(!extension || !extension->isVisible());
    }

    // The two colours on screen where the points are (the legend shows
    // them too, so look around each point only): the checked favourites
    // (Berlin, Rome) and the checked POI (Madrid) in full colour; the
    // matched Paris pair pale, the POI drawn over the favourite.
    void twoColours()
    {
        MapFixture f;
        const QColor orange = MapView::colour(MapView::Favourites), blue = MapView::colour(MapView::PoiFile);
        const QImage image = f.view().grab().toImage();
        QVERIFY(pixelsNear(image, f.pixelOf(MapView::Favourites, 0), orange) > 10);
        QVERIFY(pixelsNear(image, f.pixelOf(MapView::Favourites, 2), orange) > 10);
        QVERIFY(pixelsNear(image, f.pixelOf(MapView::PoiFile, 1), blue) > 10);
        QCOMPARE(pixelsNear(image, f.pixelOf(MapView::PoiFile, 1), orange), 0);
        QVERIFY(pixelsNear(image, f.pixelOf(MapView::PoiFile, 0), paleColour(blue)) > 5);
        QCOMPARE(pixelsNear(image, f.pixelOf(MapView::PoiFile, 0), blue), 0);
        // Checked ones are larger than unchecked ones.
        QVERIFY(pixelsNear(image, f.pixelOf(MapView::PoiFile, 1), blue)
                > pixelsNear(image, f.pixelOf(MapView::PoiFile, 0), paleColour(blue)));
    }

    // Every change of a list reaches the map: a check mark set in the
    // list, check all / none, a new list, a dropped list.
    void followsTheLists()
    {
        MapFixture f;
        const QColor orange = MapView::colour(MapView::Favourites), blue = MapView::colour(MapView::PoiFile);
        const QPoint madrid = f.pixelOf(MapView::PoiFile, 1), berlin = f.pixelOf(MapView::Favourites, 0);
        auto shown = [&](QPoint at, const QColor &c) { return pixelsNear(f.view().grab().toImage(), at, c) > 0; };
        QVERIFY(shown(madrid, blue));
        // One row unchecked through the list's model (a click on its box).
        RowModel *pois = f.w.main.poiModel();
        QVERIFY(pois->setData(pois->index(1), Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(!shown(madrid, blue));
        QVERIFY(shown(madrid, paleColour(blue)));
        f.w.main.bAllPOIClick();
        QVERIFY(shown(madrid, blue));
        f.w.main.bNoneJSONClick();
        QVERIFY(!shown(berlin, orange));
        QVERIFY(shown(berlin, paleColour(orange)));
        f.w.left().replace(resultOf({{u"Oslo"_qs, {}, 1075220, 5991390}}));
        QCOMPARE(f.window->layer(MapView::Favourites).grid().count(), 1);
        QVERIFY(!shown(berlin, paleColour(orange)));
        f.w.right().drop();
        QCOMPARE(f.window->layer(MapView::PoiFile).grid().count(), 0);
        QVERIFY(!shown(madrid, blue) && !shown(madrid, paleColour(blue)));
    }

    // Sorting moves rows only: the grid stays. An edit that moves a place
    // makes a new one, with the place where it went.
    void newGridOnlyWhenPlacesChange()
    {
        MapFixture f;
        MapLayer &pois = f.window->layer(MapView::PoiFile);
        const int made = pois.gridsMade();
        f.w.main.lSortPOINameClick();
        f.view().grab();
        QCOMPARE(pois.gridsMade(), made);
        {
            RowUpdate update(f.w.right().rows());
            f.w.right().records().set(1, "Madrid", "m1", 1000000, 5000000);
        }
        f.view().grab();
        QCOMPARE(pois.gridsMade(), made + 1);
        QCOMPARE(pois.grid().point(1).x, mercator::xFromLongitude(10.0));
    }

    // Painted in the middle of a batch update (records half changed), the
    // side shows no points rather than stale ones; afterwards the new ones.
    void paintDuringBatchUpdate()
    {
        MapFixture f;
        const QPoint berlin = f.pixelOf(MapView::Favourites, 0);
        const QColor orange = MapView::colour(MapView::Favourites);
        {
            RowUpdate update(f.w.left().rows());
            f.w.left().records().clear();
            QCOMPARE(pixelsNear(f.view().grab().toImage(), berlin, orange), 0);
            QCOMPARE(f.view().pointAt(berlin).side.has_value(), false);
            f.w.left().records().append("Berlin again", "", 1340500, 5252000);
            f.w.left().rows().clear();
            f.w.left().rows().appendPlainRow(0, true);
        }
        QVERIFY(pixelsNear(f.view().grab().toImage(), berlin, orange) > 10);
    }

    void hitTest_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<int>("hitSide");
        QTest::addColumn<int>("hitTag");
        QTest::newRow("on Berlin") << 0 << 0 << QPoint(0, 0) << 0 << 0;
        QTest::newRow("near Rome") << 0 << 2 << QPoint(3, -3) << 0 << 2;
        QTest::newRow("on Madrid") << 1 << 1 << QPoint(1, 0) << 1 << 1;
        QTest::newRow("beside Madrid") << 1 << 1 << QPoint(30, 0) << -1 << -1;
    }
    void hitTest()
    {
        QFETCH(int, side);
        QFETCH(int, tag);
        QFETCH(QPoint, offset);
        QFETCH(int, hitSide);
        QFETCH(int, hitTag);
        MapFixture f;
        const MapView::Hit hit = f.view().pointAt(f.pixelOf(MapView::Side(side), tag) + offset);
        QCOMPARE(hit.side ? sideIndex(*hit.side) : -1, hitSide);
        QCOMPARE(hit.tag, qsizetype(hitTag));
    }

    // Hovering a point names it: its row's text and ID.
    void toolTip_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("shown");
        QTest::newRow("favourite") << 0 << 2 << u"Rome\nr1"_qs;
        QTest::newRow("POI") << 1 << 1 << u"Madrid\nm1"_qs;
    }
    void toolTip()
    {
        QFETCH(int, side);
        QFETCH(int, tag);
        QFETCH(QString, shown);
        MapFixture f;
        const QPoint at = f.pixelOf(MapView::Side(side), tag);
        QHelpEvent help(QEvent::ToolTip, at, f.view().mapToGlobal(at));
        QCoreApplication::sendEvent(&f.view(), &help);
        QCOMPARE(QToolTip::text(), shown);
        QHelpEvent nothing(QEvent::ToolTip, QPoint(5, 5), f.view().mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(&f.view(), &nothing);
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // The window keeps its size for the next run.
    void geometryKept()
    {
        {
            MapFixture f;
            f.window->resize(640, 480);
            f.window->close();
        }
        Window w;
        QCOMPARE(installMap(w.main)->showMap()->size(), QSize(640, 480));
    }

    // A click on a point scrolls its row into view and flashes it.
    void clickShowsTheRow()
    {
        MapFixture f;
        QSignalSpy clicked(f.window, &MapWindow::rowRequested);
        QTest::mouseClick(&f.view(), Qt::LeftButton, {}, f.pixelOf(MapView::Favourites, 2));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked[0][0].toInt(), int(MapView::Favourites));
        QCOMPARE(clicked[0][1].value<qsizetype>(), qsizetype(2));
        QVERIFY(f.w.main.lvJson->viewport()->findChild<QWidget *>(u"mapRowFlash"_qs));
        // Hidden by the list's filter: a note on the map instead.
        f.w.main.poiModel()->setFilterText(u"Paris"_qs);
        QVERIFY(!f.map->showRow(MapView::PoiFile, 1));
        QVERIFY(!f.window->statusBar()->currentMessage().isEmpty());
        QVERIFY(f.map->showRow(MapView::PoiFile, 0));
    }

    // Shift+drag checks the points inside on the side of the tool bar.
    void rubberBand()
    {
        MapFixture f;
        f.w.main.bNoneJSONClick();
        f.w.main.bNonePOIClick();
        f.window->setChosenSide(MapView::PoiFile);
        // Around Paris: the POI there is checked, the favourite beside it
        // and everything else stays unchecked.
        const QPoint paris = f.pixelOf(MapView::PoiFile, 0);
        QTest::mousePress(&f.view(), Qt::LeftButton, Qt::ShiftModifier, paris - QPoint(20, 20));
        QTest::mouseMove(&f.view(), paris);
        QTest::mouseRelease(&f.view(), Qt::LeftButton, Qt::ShiftModifier, paris + QPoint(20, 20));
        QCOMPARE(checkMarks(f.w.right()), u"x-"_qs);
        QCOMPARE(checkMarks(f.w.left()), u"---"_qs);
        QCOMPARE(f.w.main.poiModel()->index(0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }

    // The wheel zooms around the cursor: the place under it stays there.
    void wheelAroundCursor()
    {
        MapFixture f;
        const QPoint at = f.pixelOf(MapView::Favourites, 0);
        const double zoom = f.view().viewport().zoom();
        QWheelEvent wheel(at, f.view().mapToGlobal(at), {}, {0, 240}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&f.view(), &wheel);
        QCOMPARE(f.view().viewport().zoom(), zoom + 1);
        QVERIFY((f.pixelOf(MapView::Favourites, 0) - at).manhattanLength() <= 1);
        // Home fits all again.
        QTest::keyClick(&f.view(), Qt::Key_Home);
        QCOMPARE(f.view().viewport().zoom(), zoom);
    }

    // Each list's context menu leads with "Show on map", then the window's
    // own entries; choosing it centres the map on the row.
    void contextMenu()
    {
        MapFixture f;
        f.window->view()->setView(0.5, 0.5, 2);
        QStringList items;
        QTimer::singleShot(0, this, [&items] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction *a : menu->actions())
                items << a->text();
            menu->actions().constFirst()->trigger();
            menu->close();
        });
        CheckListView *list = f.w.main.lvPOI;
        emit list->customContextMenuRequested(list->visualRect(f.w.main.poiModel()->index(1)).center());
        QCOMPARE(items.value(0), u"Show on map"_qs);
        QCOMPARE(items.value(2), u"Check shown"_qs);
        const PointGrid::Point madrid = f.window->layer(MapView::PoiFile).grid().point(1);
        QCOMPARE(f.view().viewport().centreX, madrid.x);
        QCOMPARE(f.view().viewport().centreY, madrid.y);
    }

    // A double-click on a row centres the map on it.
    void doubleClickOnRow()
    {
        MapFixture f;
        CheckListView *list = f.w.main.lvJson;
        emit list->doubleClicked(f.w.main.jsonModel()->index(2));
        const PointGrid::Point rome = f.window->layer(MapView::Favourites).grid().point(2);
        QCOMPARE(f.view().viewport().centreX, rome.x);
        QCOMPARE(f.view().viewport().centreY, rome.y);
    }

    void doubleClickKeepsCheckMarks_data()
    {
        QTest::addColumn<bool>("left");
        QTest::addColumn<int>("row");
        QTest::newRow("left, checked row") << true << 0;    // Berlin
        QTest::newRow("left, unchecked row") << true << 1;  // Paris
        QTest::newRow("right, checked row") << false << 1;  // Madrid
        QTest::newRow("right, unchecked row") << false << 0; // Paris POI
    }
    // A double-click on a row shows it on the map and leaves every check
    // mark as it was: Copy and Delete act on them.
    void doubleClickKeepsCheckMarks()
    {
        QFETCH(bool, left);
        QFETCH(int, row);
        MapFixture f;
        f.w.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.w.main));
        QListView *list = left ? static_cast<QListView *>(f.w.main.lvJson) : f.w.main.lvPOI;
        const RowList &rows = f.w.side(left).rows();
        std::vector<bool> before;
        for (qsizetype i = 0; i < rows.count(); ++i)
            before.push_back(rows.checked(i));
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        // What a double click delivers: a click, then the double click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        for (qsizetype i = 0; i < rows.count(); ++i)
            QCOMPARE(rows.checked(i), bool(before[std::size_t(i)]));
        const MapView::Side side = left ? MapView::Favourites : MapView::PoiFile;
        const PointGrid::Point p = f.window->layer(side).grid().point(rows.tag(row));
        QCOMPARE(f.view().viewport().centreX, p.x);
        QCOMPARE(f.view().viewport().centreY, p.y);
    }

    // The nearby search checks exactly the near ones on the chosen side.
    void nearbySearch()
    {
        MapFixture f;
        f.w.right().replace(resultOf({{u"A"_qs, {}, 1000000, 5000000},
                                      {u"B"_qs, {}, 1000000, 5000020},
                                      {u"C"_qs, {}, 1100000, 5000000}}));
        f.window->setChosenSide(MapView::PoiFile);
        QCOMPARE(f.window->findNearby(25), qsizetype(2));
        QCOMPARE(checkMarks(f.w.right()), u"xx-"_qs);
        QCOMPARE(f.window->findNearby(10), qsizetype(0));
        QCOMPARE(checkMarks(f.w.right()), u"---"_qs);
        QCOMPARE(checkMarks(f.w.left()), u"x-x"_qs); // the other side untouched
    }

    // The main window may go while its map is open.
    void windowGoesFirst()
    {
        auto w = std::make_unique<Window>();
        MapIntegration *map = installMap(w->main);
        QPointer<MapWindow> window = map->showMap();
        w->left().replace(resultOf(kFavourites));
        w.reset();
        QVERIFY(!window);
    }
};

QTEST_MAIN(TestUiMap)
#include "tst_ui_map.moc"
