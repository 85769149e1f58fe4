// What the map stands on, without a window: Web-Mercator and tile
// arithmetic, the point grid's hit-testing and culling, the rule of nearby
// places, and the side's observers (the map watches a side beside the
// list's model).
#include "core/geo/NearbyPlaces.h"
#include "core/PoiSide.h"
#include "core/geo/PointGrid.h"
#include "tests/support/PoiTestSupport.h"
#include "core/geo/WebMercator.h"

#include <QTest>

#include <cmath>

using namespace quillmere;
using namespace testsupport;

namespace {

using Places = QList<QPair<double, double>>; // longitude, latitude

// Coordinates become whole units of 0.00001°, so 47.0002 is stored as 4700020. Rounding matters
// because the product may land just under the whole number, and a plain cast would lose a unit.
// Order is kept, so the indices the tests expect are positions in the braces.
PoiList listOf(const Places &lonLat)
{
    PoiList list;
    for (const auto &[lon, lat] : lonLat)
        list.append("p", "", qint32(std::lround(lon * 100000)), qint32(std::lround(lat * 100000)));
    return list;
}

// Turns the result into the type of the fetched column, as QCOMPARE needs the same type on both
// sides.
QList<qint32> toList(const std::vector<qint32> &v) { return QList<qint32>(v.begin(), v.end()); }

// Notes what one of several observers hears.
class Listener : public RowObserver {
public:
    // One log for all callbacks, so a comparison checks their order and number as well as their
    // kind.
    QStringList heard;
    void rowsAboutToReset() override { heard << u"about"_qs; }
    void rowsReset() override { heard << u"reset"_qs; }
    void rowDataChanged() override { heard << u"data"_qs; }
    void rowChecked(qsizetype tag) override { heard << u"checked "_qs + QString::number(tag); }
    void rowsGone() override { heard << u"gone"_qs; }
};

} // namespace

// Qt Test runs each slot as a test. Where a slot with the suffix _data exists, it fills a table
// first and the test then runs once per row. QFETCH finds a column by its name and type, so both
// must match the addColumn call.
class TestCoreMap : public QObject {
    Q_OBJECT

private slots:
    // Tile numbers as every OpenStreetMap tile server counts them, and the
    // tile's north-west corner back.
    void tiles_data()
    {
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("lat");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("world at zoom 0") << 13.4 << 52.5 << 0 << 0 << 0;
        // The x fraction of the world is (13.405 + 180) / 360 = 0.537236, times 1024 columns gives
        // 550.1, hence 550. The y fraction 0.327955 gives 335.8, hence 335.
        QTest::newRow("Berlin z10") << 13.4050 << 52.5200 << 10 << 550 << 335;
        QTest::newRow("Berlin z16") << 13.4050 << 52.5200 << 16 << 35208 << 21492;
        QTest::newRow("Paris z12") << 2.3522 << 48.8566 << 12 << 2074 << 1409;
        QTest::newRow("Sydney z8") << 151.2093 << -33.8688 << 8 << 235 << 153;
        // A point on a tile edge belongs to the tile east and south of it: 0.5 * 2 = 1 on both
        // axes. The next row moves one unit north-west and lands in tile 0/0.
        QTest::newRow("null island z1") << 0.0 << 0.0 << 1 << 1 << 1;
        QTest::newRow("just west of 0 z1") << -0.00001 << 0.00001 << 1 << 0 << 0;
        // 180 would compute to column 8 of 0 to 7. It is held in the last column and not wrapped
        // to 0, while longitudes past 180 do wrap: 190 is -170 and falls in column 0.
        QTest::newRow("antimeridian east z3") << 180.0 << 0.0 << 3 << 7 << 4;
        QTest::newRow("antimeridian west z3") << -180.0 << 0.0 << 3 << 0 << 4;
        QTest::newRow("beyond 180 wraps z3") << 190.0 << 0.0 << 3 << 0 << 4;
        QTest::newRow("beyond -180 wraps z3") << -190.0 << 0.0 << 3 << 7 << 4;
        QTest::newRow("north limit z5") << 85.0511 << 85.0511 << 5 << 23 << 0;
        QTest::newRow("south limit z5") << -85.0511 << -85.0511 << 5 << 8 << 31;
        // Mercator has no finite y at the poles, so the latitude is clamped to the limit and lands
        // in the first or last row.
        QTest::newRow("pole clamps z5") << 0.0 << 90.0 << 5 << 16 << 0;
        QTest::newRow("south pole clamps z18") << 0.0 << -90.0 << 18 << 131072 << 262143;
    }
    void tiles()
    {
        QFETCH(double, lon);
        QFETCH(double, lat);
        QFETCH(int, zoom);
        QFETCH(int, x);
        QFETCH(int, y);
        QCOMPARE(mercator::tileX(lon, zoom), x);
        QCOMPARE(mercator::tileY(lat, zoom), y);
        // The corner of the tile is at or north-west of the point, the
        // next tile's corner south-east of it.
        const double wrapped = lon > 180 ? lon - 360 : lon < -180 ? lon + 360 : lon;
        // The same wrapping and clamping the tile functions are expected to do, repeated here so
        // that the corners are compared with the point actually looked up.
        const double clampedLat = std::clamp(lat, -mercator::kMaxLatitude, mercator::kMaxLatitude);
        QVERIFY(mercator::tileLongitude(x, zoom) <= wrapped);
        QVERIFY(mercator::tileLatitude(y, zoom) >= clampedLat);
        // The last column and row have no next tile. For longitude 180 in column 7 at zoom 3, the
        // next corner would be 180 itself and the strict comparison would fail.
        if (x + 1 < (1 << zoom))
            QVERIFY(mercator::tileLongitude(x + 1, zoom) > wrapped);
        if (y + 1 < (1 << zoom))
            QVERIFY(mercator::tileLatitude(y + 1, zoom) < clampedLat);
    }

    void projectionRoundTrip_data()
    {
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // Projected coordinates fill a unit square with its origin in the north-west; y grows
        // southwards.
        QTest::newRow("origin") << 0.0 << 0.0 << 0.5 << 0.5;
        QTest::newRow("north-west corner") << -180.0 << mercator::kMaxLatitude << 0.0 << 0.0;
        QTest::newRow("south-east corner") << 180.0 << -mercator::kMaxLatitude << 1.0 << 1.0;
        // 85.0511 lies just short of the limit, so y is small but not 0. The tolerance of 1e-7 is
        // tight enough to tell the two apart.
        QTest::newRow("85.0511 N") << 90.0 << 85.0511 << 0.75 << 9.267033e-7;
        QTest::newRow("Berlin") << 13.405 << 52.52 << 0.53723611 << 0.32795516;
    }
    void projectionRoundTrip()
    {
        QFETCH(double, lon);
        QFETCH(double, lat);
        QFETCH(double, x);
        QFETCH(double, y);
        QVERIFY(std::abs(mercator::xFromLongitude(lon) - x) < 1e-7);
        QVERIFY2(std::abs(mercator::yFromLatitude(lat) - y) < 1e-7, qPrintable(QString::number(mercator::yFromLatitude(lat), 'g', 12)));
        // The x column has only eight decimals, an error of up to 5e-9 that grows by 360 to about
        // 2e-6 degrees, hence the looser tolerance. The latitude goes back through the computed y
        // instead and can be held to 1e-9.
        QVERIFY(std::abs(mercator::longitudeFromX(x) - lon) < 1e-5);
        QVERIFY(std::abs(mercator::latitudeFromY(mercator::yFromLatitude(lat)) - lat) < 1e-9);
    }

    void wrapTileX_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("wrapped");
        QTest::newRow("inside") << 3 << 2 << 3;
        QTest::newRow("one east") << 4 << 2 << 0;
        QTest::newRow("one west") << -1 << 2 << 3;
        // More than one world away: adding the four columns of zoom 2 once would give -5, and the
        // C++ remainder of -9 by 4 is -1. The result must still be 3.
        QTest::newRow("far west") << -9 << 2 << 3;
        QTest::newRow("zoom 0") << 5 << 0 << 0;
    }
    void wrapTileX()
    {
        QFETCH(int, x);
        QFETCH(int, zoom);
        QFETCH(int, wrapped);
        QCOMPARE(mercator::wrapTileX(x, zoom), wrapped);
    }

    // Hit-testing: the nearest point within the radius, ties to the lower
    // index, nothing beyond the radius; with grids both fine and coarse.
    void nearest_data()
    {
        QTest::addColumn<double>("pointsPerCell");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("radiusDeg");
        QTest::addColumn<int>("found");
        // Every query is repeated for each cell size with the same answer, since the grid may
        // change the speed but not the result. The suffix keeps the row names distinct.
        for (double perCell : {0.5, 2.0, 100.0}) {
            const QByteArray g = "/" + QByteArray::number(perCell);
            QTest::addRow("on a point%s", g.data()) << perCell << 10.0 << 50.0 << 0.001 << 1;
            // Both neighbours are within 0.01°: index 1 is 0.006° away and index 2 is 0.004°, so
            // the nearer must win, not the first found.
            QTest::addRow("between, nearer the third%s", g.data()) << perCell << 10.006 << 50.0 << 0.01 << 2;
            QTest::addRow("out of reach%s", g.data()) << perCell << 11.0 << 50.0 << 0.1 << -1;
            QTest::addRow("twin points: the first%s", g.data()) << perCell << -5.0 << 40.0 << 0.001 << 3;
            // The point is off by 0.2° of longitude and 0.1° of latitude. Mercator doubles the
            // latter at 60°, so the distance is about 0.28°, inside the radius of 0.5°.
            QTest::addRow("far corner%s", g.data()) << perCell << 170.0 << -60.0 << 0.5 << 5;
            QTest::addRow("outside the bounds%s", g.data()) << perCell << 179.0 << 70.0 << 0.5 << -1;
        }
    }
    void nearest()
    {
        QFETCH(double, pointsPerCell);
        QFETCH(double, lon);
        QFETCH(double, lat);
        QFETCH(double, radiusDeg);
        QFETCH(int, found);
        const PoiList list =
            listOf({{9.99, 50.0}, {10.0, 50.0}, {10.01, 50.0}, {-5.0, 40.0}, {-5.0, 40.0}, {170.2, -60.1}});
        const PointGrid grid(list, pointsPerCell);
        const PointGrid::Point at{mercator::xFromLongitude(lon), mercator::yFromLatitude(lat)};
        // Distances are measured in the unit square, where 360° of longitude is 1. The radius is
        // therefore in degrees of longitude at any latitude.
        QCOMPARE(grid.nearest(at, radiusDeg / 360.0), qsizetype(found));
    }

    // Culling: a rectangle finds exactly the points inside it, whatever the
    // grid's fineness.
    void pointsInRect_data()
    {
        QTest::addColumn<double>("pointsPerCell");
        QTest::newRow("fine") << 0.25;
        QTest::newRow("even") << 2.0;
        QTest::newRow("one cell") << 1e9;
    }
    void pointsInRect()
    {
        QFETCH(double, pointsPerCell);
        PoiList list;
        // Longitudes run from 0 to 9.5 and latitudes from 45 to 54.5, in steps of half a degree.
        for (int i = 0; i < 400; ++i) // a 20 x 20 lattice over central Europe
            list.append("p", "", (i % 20) * 50000, 4500000 + (i / 20) * 50000);
        const PointGrid grid(list, pointsPerCell);
        // The northern edge comes first because y grows southwards. The edges at 4.0 and 47.0 run
        // through lattice points, which must count as inside.
        const PointGrid::Rect r{mercator::xFromLongitude(2.25), mercator::yFromLatitude(49.75),
                                mercator::xFromLongitude(4.0), mercator::yFromLatitude(47.0)};
        QList<qsizetype> found;
        grid.forEachPoint(r, [&](qsizetype i) { found << i; });
        // Only the set of visited points matters, not the order of the cells. A point reported
        // twice would still show in the comparison.
        std::sort(found.begin(), found.end());
        QList<qsizetype> expected;
        for (qsizetype i = 0; i < list.count(); ++i) {
            const double lon = list.at(i).lon / 1e5, lat = list.at(i).lat / 1e5;
            if (lon >= 2.25 && lon <= 4.0 && lat >= 47.0 && lat <= 49.75)
                expected << i;
        }
        // Guards the expectation itself: longitudes 2.5 to 4.0 give four columns, latitudes 47.0
        // to 49.5 six rows.
        QCOMPARE(expected.size(), 4 * 6);
        QCOMPARE(found, expected);
        qsizetype total = 0;
        for (qsizetype c = 0; c < grid.cellCount(); ++c)
            total += grid.cellPoints(c);
        QCOMPARE(total, list.count());
    }

    void emptyGrid()
    {
        // The braces are needed: with parentheses this would declare a function.
        const PointGrid grid{PoiList()};
        QVERIFY(grid.isEmpty());
        // The radius spans the whole world, so -1 can only come from the lack of points.
        QCOMPARE(grid.nearest({0.5, 0.5}, 1.0), qsizetype(-1));
        int visited = 0;
        grid.forEachPoint({0, 0, 1, 1}, [&](qsizetype) { ++visited; });
        QCOMPARE(visited, 0);
    }

    void greatCircle_data()
    {
        QTest::addColumn<double>("lat1");
        QTest::addColumn<double>("lon1");
        QTest::addColumn<double>("lat2");
        QTest::addColumn<double>("lon2");
        QTest::addColumn<double>("metres");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("same place") << 48.0 << 11.0 << 48.0 << 11.0 << 0.0 << 1e-9;
        QTest::newRow("one unit north") << 0.0 << 0.0 << 0.00001 << 0.0 << 1.11195 << 1e-4;
        QTest::newRow("Paris-London") << 48.8566 << 2.3522 << 51.5074 << -0.1278 << 343556.0 << 50.0;
        // The longitudes differ by 359.9998° as numbers but by 0.0002° on the globe.
        QTest::newRow("across the antimeridian") << 0.0 << 179.9999 << 0.0 << -179.9999 << 22.239 << 0.01;
        QTest::newRow("antipodes") << 0.0 << 0.0 << 0.0 << 180.0 << 20015115.0 << 1.0;
    }
    void greatCircle()
    {
        QFETCH(double, lat1);
        QFETCH(double, lon1);
        QFETCH(double, lat2);
        QFETCH(double, lon2);
        QFETCH(double, metres);
        QFETCH(double, tolerance);
        // Latitude comes first in greatCircleMetres, the reverse of the pairs listOf takes.
        auto u = [](double d) { return qint32(std::lround(d * 100000)); };
        const double d = greatCircleMetres(u(lat1), u(lon1), u(lat2), u(lon2));
        // A NaN fails here as well, since comparing it is false; that matters for antipodes, where
        // rounding can push an inverse sine out of its range.
        QVERIFY2(std::abs(d - metres) <= tolerance, qPrintable(QString::number(d, 'f', 4)));
    }

    // The rule: a place counts when another lies no farther than N metres.
    void nearbyPlaces_data()
    {
        QTest::addColumn<Places>("lonLat");
        QTest::addColumn<double>("metres");
        QTest::addColumn<QList<qint32>>("found");
        // 0.0002° of latitude is 22.24 m.
        QTest::newRow("pair within 25 m, one far")
            << Places{{8.0, 47.0}, {8.0, 47.0002}, {8.1, 47.0}} << 25.0 << QList<qint32>{0, 1};
        QTest::newRow("pair just beyond 22 m")
            << Places{{8.0, 47.0}, {8.0, 47.0002}} << 22.0 << QList<qint32>{};
        // The limit is computed by the same function, so both sides are the same double and the
        // test is of equality, not of rounding.
        QTest::newRow("exactly on the limit counts")
            << Places{{0.0, 0.0}, {0.0, 0.00001}} << greatCircleMetres(0, 0, 1, 0) << QList<qint32>{0, 1};
        // Index 1 is absent: a place is not its own neighbour, even at distance 0.
        QTest::newRow("identical places at 0 m")
            << Places{{5.0, 5.0}, {6.0, 6.0}, {5.0, 5.0}} << 0.0 << QList<qint32>{0, 2};
        // The steps are 22 m, 22 m and 33 m. Indices 0 and 2 are 44 m apart but each has index 1
        // close by; index 3 has nobody.
        QTest::newRow("a chain: every link counts")
            << Places{{8.0, 47.0}, {8.0, 47.0002}, {8.0, 47.0004}, {8.0, 47.0007}} << 25.0
            << QList<qint32>{0, 1, 2};
        QTest::newRow("across the antimeridian")
            << Places{{179.9999, -17.0}, {-179.9999, -17.0}, {0.0, -17.0}} << 25.0
            << QList<qint32>{0, 1};
        // At 78.2° N, 0.001° of longitude is about 22.7 m, though Mercator draws it nearly five
        // times as wide. A search radius not scaled for latitude would miss the pair.
        QTest::newRow("far north, where Mercator stretches")
            << Places{{15.0, 78.2}, {15.001, 78.2}, {15.0, 78.3}} << 25.0 << QList<qint32>{0, 1};
        QTest::newRow("spread over the world, none near")
            << Places{{-120.0, 40.0}, {0.0, 0.0}, {140.0, -35.0}, {0.0, 0.001}} << 100.0
            << QList<qint32>{};
        QTest::newRow("one place alone") << Places{{1.0, 1.0}} << 25.0 << QList<qint32>{};
        // 0.9° of latitude is about 100.1 km and within the limit, the next gap of 1.1° about 122
        // km.
        QTest::newRow("kilometres") << Places{{10.0, 50.0}, {10.0, 50.9}, {10.0, 52.0}}
                                    << 101000.0 << QList<qint32>{0, 1};
    }
    void nearbyPlaces()
    {
        // The alias is needed because the comma inside the pair type would split the macro's
        // arguments.
        QFETCH(Places, lonLat);
        QFETCH(double, metres);
        QFETCH(QList<qint32>, found);
        QCOMPARE(toList(placesCloserThan(listOf(lonLat), metres)), found);
    }

    // The map and the list's model watch the same side: both hear every
    // batch update and check change, a single check mark, and the end.
    void severalObservers()
    {
        Listener model, map;
        auto side = std::make_unique<PoiSide>();
        side->addObserver(&model);
        side->addObserver(&map);
        side->addObserver(&map); // once only
        side->replace(resultOf({{u"A"_qs, {}, 1, 2}, {u"B"_qs, {}, 3, 4}}));
        // Changing the mark is silent; observers hear of it through the separate notify call, so
        // "checked 1" appears once in the logs.
        side->rows().setChecked(1, false);
        side->rows().notifyRowChecked(1);
        side->rows().notifyDataChanged();
        side->removeObserver(&model);
        side->rows().notifyRowChecked(0);
        // Destroying the side sends "gone" to those still registered. The listeners outlive it, so
        // their logs can be read afterwards.
        side.reset();
        // After its removal the first listener hears neither "checked 0" nor "gone".
        QCOMPARE(model.heard, QStringList({u"about"_qs, u"reset"_qs, u"checked 1"_qs, u"data"_qs}));
        QCOMPARE(map.heard,
                 QStringList({u"about"_qs, u"reset"_qs, u"checked 1"_qs, u"data"_qs, u"checked 0"_qs, u"gone"_qs}));
    }
};

// Runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(TestCoreMap)
#include "tst_core_map.moc"
