// Compare beyond IDs and names: places within a distance count as present,
// names that the code page cannot hold are compared as written, and the
// checked POIs alone are saved.
#include "core/CompareLists.h"
#include "core/ListCommands.h"
#include "core/QuillmereError.h"
#include "core/formats/GpxFile.h"
#include "core/formats/Ov2File.h"
#include "core/formats/PoiFormats.h"
#include "core/geo/NearbyPlaces.h"
#include "core/geo/NearestPlace.h"

#include "support/PoiTestSupport.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include <array>
#include <cmath>

using namespace quillmere;
using namespace testsupport;

Q_DECLARE_METATYPE(QList<testsupport::Poi>)

class TestCompare : public QObject {
    Q_OBJECT

private slots:
    // The dump side first, then the POI side; distances in the comments
    // are great-circle metres on the mean Earth sphere.
    void distanceStep_data()
    {
        QTest::addColumn<QList<Poi>>("favourites");
        QTest::addColumn<QList<Poi>>("pois");
        QTest::addColumn<int>("metres");
        QTest::addColumn<QString>("favouriteChecks");
        QTest::addColumn<QString>("poiChecks");
        QTest::addColumn<QList<qsizetype>>("found"); // by ID, by name, by distance

        using L = QList<Poi>;
        using C = QList<qsizetype>;
        // 3 and 25 units north and east of 0°, 0°: 27.998 m.
        QTest::newRow("just inside") << L{{"a", "", 0, 0}} << L{{"b", "", 25, 3}} << 28 << "-" << "-" << C{0, 0, 1};
        QTest::newRow("just outside") << L{{"a", "", 0, 0}} << L{{"b", "", 25, 3}} << 27 << "x" << "x" << C{0, 0, 0};
        // 9 units along the equator: 10.0076 m.
        QTest::newRow("outside by millimetres") << L{{"a", "", 0, 0}} << L{{"b", "", 9, 0}} << 10 << "x" << "x"
                                                << C{0, 0, 0};
        QTest::newRow("off by default") << L{{"a", "", 0, 0}} << L{{"b", "", 0, 0}} << 0 << "x" << "x" << C{0, 0, 0};
        // 179.9999° E and 179.99995° W: 16.68 m across the 180° meridian.
        QTest::newRow("across the 180° meridian") << L{{"a", "", 17999990, 0}} << L{{"b", "", -17999995, 0}} << 17
                                                  << "-" << "-" << C{0, 0, 1};
        QTest::newRow("across the 180° meridian, too far") << L{{"a", "", 17999990, 0}}
                                                           << L{{"b", "", -17999995, 0}} << 16 << "x" << "x"
                                                           << C{0, 0, 0};
        // 89.9999° N on opposite meridians: 22.24 m over the pole.
        QTest::newRow("over the north pole") << L{{"a", "", 0, 8999990}} << L{{"b", "", 18000000, 8999990}} << 23
                                             << "-" << "-" << C{0, 0, 1};
        QTest::newRow("over the north pole, too far") << L{{"a", "", 4500000, 8999990}}
                                                      << L{{"b", "", -13500000, 8999990}} << 22 << "x" << "x"
                                                      << C{0, 0, 0};
        // The pole itself, written with two longitudes: the same place.
        QTest::newRow("at the south pole") << L{{"a", "", 0, -9000000}} << L{{"b", "", 9000000, -9000000}} << 1
                                           << "-" << "-" << C{0, 0, 1};
        QTest::newRow("near the south pole, 90° apart") << L{{"a", "", 0, -8999995}}
                                                        << L{{"b", "", 9000000, -8999995}} << 8 << "-" << "-"
                                                        << C{0, 0, 1};
        // The POI at the favourite's spot has another ID and name; the far
        // one has its ID: the favourite is found by ID, the near POI by
        // distance in its own pass.
        QTest::newRow("ID beats distance") << L{{"a", "1", 0, 0}} << L{{"p", "", 0, 0}, {"q", "1", 1000000, 1000000}}
                                           << 50 << "-" << "--" << C{1, 0, 0};
        QTest::newRow("name beats distance") << L{{"a", "", 0, 0}} << L{{"p", "", 0, 0}, {"a", "", 1000000, 1000000}}
                                             << 50 << "-" << "--" << C{0, 1, 0};
        // Each step counts what it found; a far place stays missing.
        QTest::newRow("counts by step") << L{{"a", "1", 0, 0}, {"b", "", 0, 0}, {"c", "", 500, 500}, {"d", "", 9000, 0}}
                                        << L{{"x", "1", 10, 10}, {"b", "", 20, 20}, {"y", "", 520, 500}} << 50
                                        << "---x" << "---" << C{1, 1, 1};
        QTest::newRow("the largest distance") << L{{"a", "", 0, 0}} << L{{"b", "", 0, 89000}} << 100000 << "-" << "-"
                                              << C{0, 0, 1};
    }
    void distanceStep()
    {
        QFETCH(QList<Poi>, favourites);
        QFETCH(QList<Poi>, pois);
        QFETCH(int, metres);
        QFETCH(QList<qsizetype>, found);
        LoadResult dump = resultOf(favourites);
        LoadResult poi = resultOf(pois);
        const CompareCounts counts = CompareLists(dump.rows, &dump.records, poi.rows, &poi.records, metres);
        QTEST(checkMarks(dump.rows), "favouriteChecks");
        QTEST(checkMarks(poi.rows), "poiChecks");
        QCOMPARE((QList<qsizetype>{counts.byId, counts.byName, counts.byDistance}), found);

        // Either side's point of view gives the same marks.
        LoadResult dump2 = resultOf(favourites);
        LoadResult poi2 = resultOf(pois);
        CompareLists(poi2.rows, &poi2.records, dump2.rows, &dump2.records, metres);
        QTEST(checkMarks(dump2.rows), "favouriteChecks");
        QTEST(checkMarks(poi2.rows), "poiChecks");
    }

    // The partner of the distance step: the nearest place, the first of
    // equally near ones, none beyond the distance.
    void nearestPlace_data()
    {
        QTest::addColumn<QList<Poi>>("places");
        QTest::addColumn<int>("lon");
        QTest::addColumn<int>("lat");
        QTest::addColumn<int>("metres");
        QTest::addColumn<int>("nearest");
        using L = QList<Poi>;
        QTest::newRow("the nearer of two") << L{{"far", "", 30, 0}, {"near", "", -10, 0}} << 0 << 0 << 50 << 1;
        QTest::newRow("equally near: the first") << L{{"x", "", 500, 0}, {"e", "", 10, 0}, {"w", "", -10, 0}} << 0 << 0
                                                 << 50 << 1;
        QTest::newRow("the same spot twice") << L{{"x", "", 7, 7}, {"y", "", 7, 7}} << 7 << 7 << 1 << 0;
        QTest::newRow("none within") << L{{"x", "", 100, 0}} << 0 << 0 << 50 << -1;
        QTest::newRow("empty list") << L{} << 0 << 0 << 50 << -1;
        QTest::newRow("nearer across the meridian") << L{{"e", "", 17999900, 0}, {"w", "", -17999990, 0}} << 17999995
                                                    << 0 << 1000 << 1;
        QTest::newRow("nearer over the pole") << L{{"same side", "", 0, 8999500}, {"over", "", 18000000, 8999980}}
                                              << 0 << 8999980 << 1000 << 1;
    }
    void nearestPlace()
    {
        QFETCH(QList<Poi>, places);
        QFETCH(int, lon);
        QFETCH(int, lat);
        QFETCH(int, metres);
        const LoadResult list = resultOf(places);
        const NearestPlace finder(list.records, metres);
        QTEST(int(finder.find(lat, lon)), "nearest");
    }

    // Against a search through every record: the partner of each place of
    // one side (find) and the marks of a compare by distance alone
    // (findEach), on two sides of scattered places where the second is
    // partly the first moved a little, some places written twice.
    void distanceStepMatchesSearchThroughAll_data()
    {
        QTest::addColumn<int>("lon0");
        QTest::addColumn<int>("lon1");
        QTest::addColumn<int>("lat0");
        QTest::addColumn<int>("lat1");
        QTest::addColumn<int>("spread"); // how far the moved places go, units
        QTest::addColumn<int>("metres");
        QTest::newRow("over a country") << -100000 << 100000 << 4800000 << 4900000 << 60 << 50;
        QTest::newRow("on the 180° meridian, written beyond it") << 17998000 << 18002000 << -2000 << 2000 << 40 << 30;
        QTest::newRow("around the north pole") << -18000000 << 18000000 << 8999900 << 9000000 << 30 << 20;
        QTest::newRow("over the south pole, the largest distance") << -18000000 << 18000000 << -9000000 << -8600000
                                                                   << 100000 << 100000;
        QTest::newRow("latitudes written beyond the pole") << -3000 << 3000 << 8999000 << 9001000 << 400 << 500;
        QTest::newRow("one metre: the same spot, written twice") << 0 << 300 << 0 << 300 << 1 << 1;
        QTest::newRow("the largest distance over a continent") << -1000000 << 3000000 << 3500000 << 7000000
                                                               << 120000 << 100000;
    }
    void distanceStepMatchesSearchThroughAll()
    {
        QFETCH(int, lon0);
        QFETCH(int, lon1);
        QFETCH(int, lat0);
        QFETCH(int, lat1);
        QFETCH(int, spread);
        QFETCH(int, metres);
        QRandomGenerator random(quint32(lon0 ^ lat1 ^ metres));
        QList<Poi> favourites, pois;
        for (int i = 0; i < 300; ++i) {
            if (i % 10 == 9) { // the same place twice
                favourites << Poi{u"a%1"_qs.arg(i), {}, favourites[i / 2].lon, favourites[i / 2].lat};
                continue;
            }
            favourites << Poi{u"a%1"_qs.arg(i), {}, random.bounded(lon0, lon1), random.bounded(lat0, lat1)};
        }
        for (int i = 0; i < 300; ++i) {
            const Poi &f = favourites[random.bounded(int(favourites.size()))];
            if (i % 3 == 2)
                pois << Poi{u"b%1"_qs.arg(i), {}, random.bounded(lon0, lon1), random.bounded(lat0, lat1)};
            else
                pois << Poi{u"b%1"_qs.arg(i), {}, f.lon + random.bounded(-spread, spread + 1),
                            f.lat + random.bounded(-spread, spread + 1)};
        }
        LoadResult dump = resultOf(favourites);
        LoadResult poi = resultOf(pois);

        // The nearest within the distance by the chord on the unit sphere
        // (the distance's order, without the haversine's rounding), of
        // equally near ones the first.
        auto unit = [](qint32 lat, qint32 lon) {
            const double phi = qDegreesToRadians(lat / 100000.0), lambda = qDegreesToRadians(lon / 100000.0);
            return std::array{std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
        };
        auto nearestOf = [&](const PoiList &in, PoiRef at) {
            const auto a = unit(at.lat, at.lon);
            qsizetype best = -1;
            double bestChord = 0;
            for (qsizetype j = 0; j < in.count(); ++j) {
                const PoiRef r = in.at(j);
                if (greatCircleMetres(at.lat, at.lon, r.lat, r.lon) > metres)
                    continue;
                const auto u = unit(r.lat, r.lon);
                const double c2 = (u[0] - a[0]) * (u[0] - a[0]) + (u[1] - a[1]) * (u[1] - a[1]) +
                                  (u[2] - a[2]) * (u[2] - a[2]);
                if (best < 0 || c2 < bestChord)
                    best = j, bestChord = c2;
            }
            return best;
        };
        QString favouriteChecks(favourites.size(), u'x'), poiChecks(pois.size(), u'x');
        qsizetype found = 0; // by the second pass, as compare counts
        auto pass = [&](const PoiList &from, QString &fromChecks, const PoiList &to, QString &toChecks) {
            found = 0;
            const NearestPlace finder(to, metres);
            for (qsizetype i = 0; i < from.count(); ++i) {
                const qsizetype partner = nearestOf(to, from.at(i));
                QCOMPARE(finder.find(from.at(i).lat, from.at(i).lon), partner);
                if (partner >= 0)
                    fromChecks[i] = toChecks[partner] = u'-', ++found;
            }
        };
        pass(poi.records, poiChecks, dump.records, favouriteChecks);
        if (QTest::currentTestFailed())
            return;
        pass(dump.records, favouriteChecks, poi.records, poiChecks);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(found > 0);

        const CompareCounts counts = CompareLists(dump.rows, &dump.records, poi.rows, &poi.records, metres);
        QCOMPARE(checkMarks(dump.rows), favouriteChecks);
        QCOMPARE(checkMarks(poi.rows), poiChecks);
        QCOMPARE(counts.byDistance, found);
    }

    // The ID and name steps against a search through all pairs: lists with
    // repeated names and IDs, records without ID, names and IDs that the
    // code page lacks (several of them stored as the same bytes), the
    // smaller list on either side.
    void keyStepsMatchSearchThroughAll_data()
    {
        QTest::addColumn<int>("favourites");
        QTest::addColumn<int>("pois");
        QTest::newRow("more POIs") << 300 << 1100;
        QTest::newRow("more favourites") << 1100 << 300;
        QTest::newRow("as many") << 700 << 700;
        QTest::newRow("one favourite") << 1 << 400;
        QTest::newRow("one POI") << 400 << 1;
        QTest::newRow("empty POI list") << 50 << 0;
    }
    void keyStepsMatchSearchThroughAll()
    {
        QFETCH(int, favourites);
        QFETCH(int, pois);
        QRandomGenerator random(quint32(favourites * 7919 + pois));
        // "дом 3" and "сад 3" are both stored as "??? 3"; "Köln" is a
        // byte of the code page.
        const QStringList words{u"Home"_qs, u"Köln"_qs, u"дом"_qs, u"сад"_qs, u"Work"_qs, u"東京"_qs};
        auto key = [&](int kinds) {
            return words[random.bounded(int(words.size()))] + u' ' + QString::number(random.bounded(kinds));
        };
        auto make = [&](int count) {
            QList<Poi> list;
            for (int i = 0; i < count; ++i)
                list << Poi{key(40), random.bounded(3) == 0 ? QString() : key(60)};
            return list;
        };
        LoadResult dump = resultOf(make(favourites));
        LoadResult poi = resultOf(make(pois));

        // Equal as the rows' own texts where both keep one, else as bytes;
        // a record without ID has no partner by ID.
        auto related = [](const LoadResult &a, qsizetype i, const LoadResult &b, qsizetype j, bool byId) {
            const QByteArrayView ka = byId ? a.records.at(i).id : a.records.at(i).name;
            const QByteArrayView kb = byId ? b.records.at(j).id : b.records.at(j).name;
            if (byId && (ka.isEmpty() || kb.isEmpty()))
                return false;
            const bool ownA = byId ? a.rows.hasOwnDetail(i) : a.rows.hasOwnText(i);
            const bool ownB = byId ? b.rows.hasOwnDetail(j) : b.rows.hasOwnText(j);
            if (ownA && ownB)
                return byId ? a.rows.detailOfRecord(i, a.records) == b.rows.detailOfRecord(j, b.records)
                            : a.rows.textOfRecord(i, a.records) == b.rows.textOfRecord(j, b.records);
            return ka == kb;
        };
        // Check marks as compare leaves them; `counts` gets the finds by ID
        // and by name.
        auto expected = [&](const LoadResult &from, const LoadResult &to, QList<qsizetype> *counts) {
            QString marks;
            for (qsizetype i = 0; i < from.records.count(); ++i) {
                bool byId = false, byName = false;
                for (qsizetype j = 0; j < to.records.count() && !byId; ++j)
                    byId = related(from, i, to, j, true);
                for (qsizetype j = 0; j < to.records.count() && !byId && !byName; ++j)
                    byName = related(from, i, to, j, false);
                marks += byId || byName ? u'-' : u'x';
                if (counts)
                    (*counts)[byId ? 0 : 1] += byId || byName ? 1 : 0;
            }
            return marks;
        };
        QList<qsizetype> found{0, 0};
        const QString favouriteChecks = expected(dump, poi, &found);
        const QString poiChecks = expected(poi, dump, nullptr);
        QVERIFY(std::min(favourites, pois) < 50 || found[0] > 0); // the random lists do share IDs

        const CompareCounts counts = CompareLists(dump.rows, &dump.records, poi.rows, &poi.records);
        QCOMPARE(checkMarks(dump.rows), favouriteChecks);
        QCOMPARE(checkMarks(poi.rows), poiChecks);
        QCOMPARE((QList<qsizetype>{counts.byId, counts.byName}), found);
    }

    // Names and IDs with characters the code page lacks are compared as
    // written where both rows keep them; else as the stored bytes.
    void ownTexts_data()
    {
        QTest::addColumn<QList<Poi>>("favourites");
        QTest::addColumn<QList<Poi>>("pois");
        QTest::addColumn<QString>("favouriteChecks");
        QTest::addColumn<QString>("poiChecks");
        using L = QList<Poi>;
        QTest::newRow("different names, both as written") << L{{"дом"}, {"東京"}} << L{{"сад"}, {"大阪"}} << "xx"
                                                           << "xx";
        QTest::newRow("equal names as written") << L{{"дом"}, {"東京"}} << L{{"東京"}, {"дом"}} << "--" << "--";
        QTest::newRow("written against stored bytes") << L{{"дом"}} << L{{"???"}} << "-" << "-";
        QTest::newRow("stored bytes against written") << L{{"???"}} << L{{"сад"}} << "-" << "-";
        QTest::newRow("different IDs as written, same name") << L{{"A", "ключ"}} << L{{"A", "замок"}} << "-" << "-";
        QTest::newRow("equal IDs as written") << L{{"A", "ключ"}} << L{{"B", "ключ"}} << "-" << "-";
        QTest::newRow("different IDs and names as written") << L{{"дом", "ключ"}} << L{{"сад", "замок"}} << "x" << "x";
        QTest::newRow("Latin names stay bytes") << L{{"Köln"}, {"home"}} << L{{"Köln"}, {"Home"}} << "-x" << "-x";
        QTest::newRow("a written name finds the first of its kind")
            << L{{"дом"}} << L{{"сад"}, {"???"}, {"дом"}} << "-" << "x--";
    }
    void ownTexts()
    {
        QFETCH(QList<Poi>, favourites);
        QFETCH(QList<Poi>, pois);
        LoadResult dump = resultOf(favourites);
        LoadResult poi = resultOf(pois);
        CompareLists(dump.rows, &dump.records, poi.rows, &poi.records);
        QTEST(checkMarks(dump.rows), "favouriteChecks");
        QTEST(checkMarks(poi.rows), "poiChecks");
    }

    // An earlier save wrote "дом" into the device's OV2 file as "???": the
    // favourite finds it there and is not offered again, while "сад" in a
    // CSV file (which keeps its text) is no match.
    void writtenNameFindsItsOv2Bytes()
    {
        QTemporaryDir dir;
        const QString ov2 = dir.filePath(u"device.ov2"_qs), csv = dir.filePath(u"device.csv"_qs);
        writePois(ov2, {{u"дом"_qs, {}, 100, 200}});
        writePois(csv, {{u"сад"_qs, {}, 100, 200}});
        LoadResult fromOv2 = loadPath(ov2);
        QCOMPARE(recordNames(fromOv2.records), QStringList{u"???"_qs});
        for (const QString &file : {ov2, csv}) {
            LoadResult dump = resultOf({{u"дом"_qs}});
            LoadResult poi = loadPath(file);
            CompareLists(dump.rows, &dump.records, poi.rows, &poi.records);
            QCOMPARE(checkMarks(dump.rows), file == ov2 ? u"-"_qs : u"x"_qs);
        }
    }

    // Save checked POIs: the checked rows' records in list order, with
    // their own texts, through the format's writer; the list stays as it
    // was.
    void saveCheckedWritesCheckedRowsInListOrder_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::newRow("ov2") << ".ov2";
        QTest::newRow("gpx") << ".gpx";
        QTest::newRow("csv") << ".csv";
        QTest::newRow("geojson") << ".geojson";
    }
    void saveCheckedWritesCheckedRowsInListOrder()
    {
        QFETCH(QString, extension);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"part"_qs + extension);
        LoadResult list = resultOf({{u"d"_qs, u"4"_qs, 400, 40}, {u"Łódź"_qs, u"1"_qs, 100, 10},
                                    {u"c"_qs, u"3"_qs, 300, 30}, {u"東京"_qs, u"2"_qs, 200, 20}});
        SortByName(list.rows, list.records);
        // Display order now: c, d, Łódź, 東京; uncheck "c".
        list.rows.setRecordChecked(2, false);
        const QStringList before = describe(list.records);
        const QString marksBefore = checkMarks(list.rows);

        const qsizetype written =
            saveChecked(*formatForWriting(file), file, list.rows, list.records, TOptions{});
        QCOMPARE(written, qsizetype(3));
        const LoadResult back = loadPath(file);
        QCOMPARE(back.records.count(), qsizetype(3));
        const bool keepsText = extension == u".csv" || extension == u".geojson";
        const QStringList expected{u"d"_qs, keepsText ? u"Łódź"_qs : u"Lódz"_qs, keepsText ? u"東京"_qs : u"??"_qs};
        QCOMPARE(rowTexts(back), expected);
        QCOMPARE(back.records.at(2).lon, 200);
        QCOMPARE(describe(list.records), before);
        QCOMPARE(checkMarks(list.rows), marksBefore);
    }

    void saveCheckedWithNothingCheckedWritesNothing()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"part.ov2"_qs);
        LoadResult list = resultOf({{u"a"_qs}, {u"b"_qs}});
        list.rows.setAllChecked(false);
        QCOMPARE(saveChecked(*formatForWriting(file), file, list.rows, list.records, TOptions{}), qsizetype(0));
        QVERIFY(!QFile::exists(file));
    }

    // The bounds in the file are those of what is written, not of the
    // whole list.
    void saveCheckedBoundsCoverTheCheckedOnly()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"part.ov2"_qs);
        LoadResult list = resultOf({{u"far"_qs, {}, -5000000, -4000000}, {u"a"_qs, {}, 100, 200}, {u"b"_qs, {}, 300, 400}});
        list.rows.setRecordChecked(0, false);
        saveChecked(*formatForWriting(file), file, list.rows, list.records, TOptions{});
        LoadResult whole = resultOf({{u"a"_qs, {}, 100, 200}, {u"b"_qs, {}, 300, 400}});
        const QString expected = dir.filePath(u"expected.ov2"_qs);
        SaveOV2(expected, whole.records, poiBounds(whole.records), false);
        QCOMPARE(readFile(file), readFile(expected));
    }
};

QTEST_GUILESS_MAIN(TestCompare)
#include "tst_core_compare.moc"
