// The offline base map: scripts/make-basemap turns a TopoJSON topology into
// the compact resource, BaseMapData reads it back. A hand-made topology of
// two countries shows every step (arcs decoded from steps, reversed arcs,
// shared arcs as borders); the committed resource is checked where it
// matters to a user: land is land and sea is sea.
#include "core/geo/BaseMapData.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace quillmere;

namespace {

// The macro is a string literal, joined with "/../.." at compile time. The result climbs two
// levels from the test data, and the tests append paths that start with a slash to reach the
// script and the resource.
const QString kSource = QStringLiteral(QUILLMERE_TEST_DATA "/../..");

// Two countries side by side, A west and B east, sharing arc 0; scale
// 0.5 x 0.25 degrees per step from (10 E, 40 N).
const char kTwoCountries[] = R"({"type":"Topology",
 "transform":{"scale":[0.5,0.25],"translate":[10,40]},
 "objects":{
  "countries":{"type":"GeometryCollection","geometries":[
    {"type":"Polygon","arcs":[[0,1]],"properties":{"name":"A"}},
    {"type":"Polygon","arcs":[[2,-1]],"properties":{"name":"B"}}]},
  "land":{"type":"GeometryCollection","geometries":[
    {"type":"MultiPolygon","arcs":[[[3]]]}]}},
 "arcs":[[[1,0],[0,1]],
         [[1,1],[-1,0],[0,-1],[1,0]],
         [[1,0],[1,0],[0,1],[-1,0]],
         [[0,0],[2,0],[0,1],[-2,0],[0,-1]]]})";

// The same without "land", and unquantised: the countries are the land.
const char kNoLand[] = R"({"type":"Topology",
 "objects":{
  "countries":{"type":"GeometryCollection","geometries":[
    {"type":"MultiPolygon","arcs":[[[0,1]]]},
    {"type":"Polygon","arcs":[[2,-1]]},
    {"type":"Point","coordinates":[0,0]}]}},
 "arcs":[[[10.5,40],[10.5,40.25]],
         [[10.5,40.25],[10,40.25],[10,40],[10.5,40]],
         [[10.5,40],[11,40],[11,40.25],[10.5,40.25]]]})";

using Lines = QList<QList<QPointF>>;

Lines lines(const std::vector<BaseMapData::Line> &in)
{
    Lines out;
    for (const auto &l : in) {
        QList<QPointF> line;
        for (const QPointF &p : l) // the grid of the unquantised case is 0.0001 degree
            line << QPointF(std::round(p.x() * 10000) / 10000, std::round(p.y() * 10000) / 10000);
        out << line;
    }
    return out;
}

// Odd-even rule over all rings, as the map fills them.
bool onLand(const BaseMapData &map, QPointF p)
{
    // One flag runs through all rings, so a point inside a hole is flipped twice and ends as not
    // on land.
    bool inside = false;
    for (const auto &ring : map.land)
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            // j trails i and starts at the last point, which covers the closing edge. An empty
            // ring never enters the loop, so its wrapped size() - 1 is not used.
            const QPointF a = ring[i], b = ring[j];
            // Counts the edges that a ray going east from p crosses. Because one end must lie
            // above p and the other not, a level edge is skipped before the division by its zero
            // height, and a vertex at p's latitude is not counted twice. In the 10 to 11 by 40 to
            // 40.25 rectangle, (10.2, 40.1) crosses only the edge at 11: inside.
            if ((a.y() > p.y()) != (b.y() > p.y())
                && p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
                inside = !inside;
        }
    return inside;
}

} // namespace

class TestCoreBaseMap : public QObject {
    Q_OBJECT

private slots:
    void convert_data()
    {
        QTest::addColumn<QByteArray>("topology");
        QTest::addColumn<Lines>("land");
        QTest::addColumn<Lines>("borders");
        // Arc 0 followed by arc 1, with the point where they meet kept once.
        const QList<QPointF> a{{10.5, 40}, {10.5, 40.25}, {10, 40.25}, {10, 40}, {10.5, 40}};
        // Arc 2 followed by arc 0 backwards: index -1 means arc 0 reversed, as ~0 is -1.
        const QList<QPointF> b{{10.5, 40}, {11, 40}, {11, 40.25}, {10.5, 40.25}, {10.5, 40}};
        // Arc 0 is the only one both countries use, so it is the only border. Quantised, its steps
        // (1,0) and (0,1) add up to (1,0) and (1,1), which scale to (10.5, 40) and (10.5, 40.25).
        const QList<QPointF> shared{{10.5, 40}, {10.5, 40.25}};
        QTest::newRow("land object, quantised")
            << QByteArray(kTwoCountries) << Lines{{{10, 40}, {11, 40}, {11, 40.25}, {10, 40.25}, {10, 40}}}
            << Lines{shared};
        // The Point geometry in this topology must add no ring.
        QTest::newRow("countries as land, unquantised") << QByteArray(kNoLand) << Lines{a, b} << Lines{shared};
    }
    void convert()
    {
        QFETCH(QByteArray, topology);
        QFETCH(Lines, land);
        QFETCH(Lines, borders);
        QTemporaryDir dir;
        QFile in(dir.filePath(u"topology.json"_qs));
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write(topology);
        // Closing flushes the buffered topology to disk before the other process reads it.
        in.close();
        QProcess script;
        script.start(u"python3"_qs, {kSource + u"/scripts/make-basemap"_qs, in.fileName(), dir.filePath(u"map.bin"_qs)});
        // Also false when python3 cannot be started, not only after 30 seconds.
        QVERIFY(script.waitForFinished(30000));
        QVERIFY2(script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0, script.readAllStandardError());
        QFile out(dir.filePath(u"map.bin"_qs));
        QVERIFY(out.open(QIODevice::ReadOnly));
        const std::optional<BaseMapData> map = BaseMapData::decode(out.readAll());
        QVERIFY(map);
        // The comparison is strict about ring order, direction and starting point.
        QCOMPARE(lines(map->land), land);
        QCOMPARE(lines(map->borders), borders);
    }

    void refusesDamage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QFile f(kSource + u"/resources/map/basemap.bin"_qs);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray good = f.readAll();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("other magic") << QByteArray("QMBX").append(good.mid(4));
        // Swaps the single byte at offset 4 and keeps the length, so nothing else differs from the
        // good file.
        QTest::newRow("other version") << QByteArray(good).replace(4, 1, "\x02");
        QTest::newRow("cut short") << good.left(good.size() / 2);
        // The array ends right after these six bytes, so a line count read from them has no lines
        // behind it.
        QTest::newRow("line count beyond the data")
            << QByteArray(good.left(37)).append(QByteArray("\x01\x01\xff\xff\xff\x7f", 6));
    }
    void refusesDamage()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!BaseMapData::decode(bytes));
    }

    // The committed resource, made from world-atlas countries-50m.json.
    void committedResource_data()
    {
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("lat");
        QTest::addColumn<bool>("land");
        QTest::newRow("Berlin") << 13.40 << 52.52 << true;
        QTest::newRow("Paris") << 2.35 << 48.86 << true;
        QTest::newRow("Nairobi") << 36.82 << -1.29 << true;
        QTest::newRow("Buenos Aires") << -58.38 << -34.60 << true;
        QTest::newRow("Fiji, west of 180") << 178.44 << -18.12 << true;
        QTest::newRow("North Sea") << 3.0 << 55.0 << false;
        QTest::newRow("mid-Atlantic") << -30.0 << 30.0 << false;
        QTest::newRow("Caspian Sea (a hole)") << 51.0 << 42.0 << false;
        QTest::newRow("Pacific") << -150.0 << 0.0 << false;
    }
    void committedResource()
    {
        QFETCH(double, lon);
        QFETCH(double, lat);
        QFETCH(bool, land);
        QFile f(kSource + u"/resources/map/basemap.bin"_qs);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const std::optional<BaseMapData> map = BaseMapData::decode(f.readAll());
        QVERIFY(map);
        // onLand looks at the land rings only, so this is the one check here on the resource's
        // borders.
        QVERIFY(map->borders.size() > 300);
        QCOMPARE(onLand(*map, {lon, lat}), land);
    }
};

QTEST_GUILESS_MAIN(TestCoreBaseMap)
#include "tst_core_basemap.moc"
