// GeoJSON files: point features as web maps and Google Takeout write them,
// a FeatureCollection given a backup's extension, errors, the written file
// to the byte, and write-then-read.
#include "core/formats/GeoJsonFile.h"
#include "core/formats/PoiFormats.h"
#include "tests/support/FormatCases.h"
#include "core/QuillmereError.h"

#include <QBuffer>
#include <QTest>

#include <zlib.h>

using namespace testsupport;
using namespace quillmere;

namespace {

QByteArray feature(const QByteArray &coordinates, const QByteArray &properties)
{
    return R"({"type":"Feature","geometry":{"type":"Point","coordinates":)" + coordinates + R"(},"properties":)" +
           properties + "}";
}

QByteArray collection(const QByteArrayList &features)
{
    return R"({"type":"FeatureCollection","features":[)" + features.join(',') + "]}";
}

LoadResult readBytes(const QByteArray &bytes, const QString &fileName)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return formatForReading(fileName, ListSide::Favourites)->read(buffer, fileName);
}

// The reader on bytes named "t.geojson", the same bytes read under a
// backup's name; the writer's bytes.
FormatUnderTest geoJson()
{
    return {.extension = u".geojson"_qs,
            .read = [](const QByteArray &bytes) { return readGeoJson(bytes, u"t.geojson"_qs); },
            .sameReads = {{u"with a backup's extension"_qs,
                           [](const QByteArray &bytes) { return readBytes(bytes, u"t.json"_qs); }}},
            .format = [](const QString &, const PoiList &records, const RowList *rows) {
                return formatGeoJson(records, rows);
            }};
}

// The message of the error reading `text` raises; "no error" when it reads.
QString errorOf(const QByteArray &text) { return readError(geoJson().read, text); }

QByteArray gzipped(const QByteArray &data)
{
    z_stream s{};
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY); // 15 + 16: gzip
    QByteArray out(qsizetype(deflateBound(&s, uLong(data.size()))) + 32, '\0');
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(qsizetype(s.total_out));
    deflateEnd(&s);
    return out;
}

} // namespace

class TestGeoJson : public QObject {
    Q_OBJECT

private slots:
    void reads_data()
    {
        addReadColumns();

        QTest::newRow("a FeatureCollection, [lon, lat]")
            << collection({feature("[13.3777,52.51627]", R"({"name":"Tor","id":"k-1"})"),
                           feature("[-0.12574,-33.86785,120.5]", R"({"name":" Padded "})")})
            << QStringList{u"Tor|k-1|1337770|5251627"_qs, u"Padded||-12574|-3386785"_qs} << 0;
        QTest::newRow("a single Feature") << feature("[1,2]", R"({"name":"One"})")
                                          << QStringList{u"One||100000|200000"_qs} << 0;
        QTest::newRow("name before title before Title before the locations")
            << collection({feature("[1,2]", R"({"Title":"T","title":"t","name":"n"})"),
                           feature("[1,2]", R"({"location":{"name":"l"},"Title":"T","title":"t"})"),
                           feature("[1,2]", R"({"Location":{"Business Name":"B"},"location":{"name":"l"},"Title":"T"})"),
                           feature("[1,2]", R"({"Location":{"Business Name":"B"},"location":{"name":"l"}})"),
                           feature("[1,2]", R"({"Location":{"Business Name":"B"}})"),
                           feature("[1,2]", R"({"name":7,"title":"a number is no name"})")})
            << QStringList{u"n||100000|200000"_qs, u"t||100000|200000"_qs, u"T||100000|200000"_qs,
                           u"l||100000|200000"_qs, u"B||100000|200000"_qs, u"a number is no name||100000|200000"_qs}
            << 0;
        QTest::newRow("IDs: text, integers, a fraction; anything else none")
            << collection({feature("[1,2]", R"({"id":"x-1"})"), feature("[1,2]", R"({"id":-42})"),
                           feature("[1,2]", R"({"id":18446744073709551615})"), feature("[1,2]", R"({"id":1.5})"),
                           feature("[1,2]", R"({"id":true})"), feature("[1,2]", R"({"id":{"a":1}})"),
                           feature("[1,2]", "null")})
            << QStringList{u"|x-1|100000|200000"_qs, u"|-42|100000|200000"_qs,
                           u"|18446744073709551615|100000|200000"_qs, u"|1.5|100000|200000"_qs,
                           u"||100000|200000"_qs, u"||100000|200000"_qs, u"||100000|200000"_qs}
            << 0;
        QTest::newRow("features that are no usable points are skipped and counted")
            << collection({R"({"type":"Feature","geometry":{"type":"LineString","coordinates":[[1,2],[3,4]]},)"
                           R"("properties":{"name":"line"}})",
                           R"({"type":"Feature","geometry":null,"properties":{"name":"nowhere"}})",
                           feature(R"(["1","2"])", R"({"name":"strings"})"), feature("[1]", R"({"name":"short"})"),
                           feature("[180.5,0]", R"({"name":"off the map"})"), R"("not a feature")",
                           feature("[-180,90]", R"({"name":"corner"})")})
            << QStringList{u"corner||-18000000|9000000"_qs} << 6;
        QTest::newRow("rounding ties to even") << feature("[13.000025,10.000015]", "{}")
                                               << QStringList{u"||1300002|1000002"_qs} << 0;
        QTest::newRow("a byte order mark") << "\xEF\xBB\xBF" + feature("[1,2]", R"({"name":"M\u00fcller"})")
                                           << QStringList{u"Müller||100000|200000"_qs} << 0;
        QTest::newRow("the Feature's own id when the properties have none")
            << collection({R"({"type":"Feature","id":"way/1","geometry":{"type":"Point","coordinates":[1,2]},)"
                           R"("properties":{"name":"A"}})",
                           R"({"type":"Feature","id":42,"geometry":{"type":"Point","coordinates":[1,2]},)"
                           R"("properties":null})",
                           R"({"type":"Feature","id":"not this","geometry":{"type":"Point","coordinates":[1,2]},)"
                           R"("properties":{"id":"p-1"}})",
                           R"({"type":"Feature","id":7,"geometry":{"type":"Point","coordinates":[1,2]}})"})
            << QStringList{u"A|way/1|100000|200000"_qs, u"|42|100000|200000"_qs, u"|p-1|100000|200000"_qs,
                           u"|7|100000|200000"_qs}
            << 0;
        QTest::newRow("a top-level Point") << QByteArray(R"({"type":"Point","coordinates":[1,2]})")
                                           << QStringList{u"||100000|200000"_qs} << 0;
        QTest::newRow("a top-level MultiPoint: every usable position")
            << QByteArray(R"({"type":"MultiPoint","coordinates":[[1,2],[200,0],[3,4]]})")
            << QStringList{u"||100000|200000"_qs, u"||300000|400000"_qs} << 1;
        QTest::newRow("a MultiPoint feature: each point named, the ID on the first only")
            << collection({R"({"type":"Feature","geometry":{"type":"MultiPoint","coordinates":[[1,2],[3,4]]},)"
                           R"("properties":{"name":"Buoy","id":"b-1"}})",
                           R"({"type":"Feature","geometry":{"type":"MultiPoint","coordinates":[]},)"
                           R"("properties":{"name":"none"}})"})
            << QStringList{u"Buoy|b-1|100000|200000"_qs, u"Buoy||300000|400000"_qs} << 1;
        QTest::newRow("Unicode blanks around names and IDs are trimmed")
            << feature("[1,2]", R"({"name":" Café　","id":" x "})")
            << QStringList{u"Café|x|100000|200000"_qs} << 0;
        QTest::newRow("a collection without features") << QByteArray(R"({"type":"FeatureCollection"})")
                                                       << QStringList{} << 0;
    }
    void reads() { checkRead(geoJson()); }

    // Google Takeout's saved places, from 2020 on and before, by one rule:
    // the geometry unless it is [0, 0], else the older form's Geo
    // Coordinates, else the position the link spells out, else skipped;
    // the name is the location's, else the title, else the address.
    // A Feature that stands alone, as web maps export one place, too.
    void fixtures_data()
    {
        addFixtureColumns();
        QTest::newRow("saved places") << u"geojson/takeout-saved-places.json"_qs
                                      << QStringList{u"Brandenburger Tor"_qs, u"Красная площадь"_qs}
                                      << QStringList{u"Brandenburger Tor||1337770|5251627"_qs,
                                                     u"??????? ???????||3761756|5575583"_qs}
                                      << 1;
        QTest::newRow("saved places of 2025: places without a location")
            << u"geojson/takeout-2025-saved-places.json"_qs
            << QStringList{u"Brandenburger Tor"_qs, {}, u"Piazza del Colosseo, 1, 00184 Roma RM, Italy"_qs}
            << QStringList{u"Brandenburger Tor||1337770|5251627"_qs, u"||229448|4885837"_qs,
                           u"Piazza del Colosseo, 1, 00184 Roma RM, Italy||1249223|4189021"_qs}
            << 2;
        QTest::newRow("older form") << u"geojson/takeout-old.json"_qs
                                    << QStringList{u"Café am Marienplatz"_qs, u"Tour Eiffel"_qs}
                                    << QStringList{u"Café am Marienplatz||1157549|4813743"_qs,
                                                   u"Tour Eiffel||229448|4885837"_qs}
                                    << 0;
        QTest::newRow("older form at [0, 0]: Geo Coordinates, then the link")
            << u"geojson/takeout-2019-saved-places.json"_qs << QStringList{u"Café am Marienplatz"_qs, u"Statue of Liberty"_qs}
            << QStringList{u"Café am Marienplatz||1157549|4813743"_qs, u"Statue of Liberty||-7404450|4068925"_qs}
            << 1;
        QTest::newRow("a bare Feature") << u"geojson/bare-feature.geojson"_qs << QStringList{u"Tour Eiffel"_qs}
                                        << QStringList{u"Tour Eiffel|way/2374901|229448|4885837"_qs} << 0;
    }
    void fixtures() { checkFixture(); }

    // The positions a Google Maps link spells out, and the links that name
    // a place without one.
    void mapsLinks_data()
    {
        QTest::addColumn<QByteArray>("link");
        QTest::addColumn<QString>("pois");
        QTest::newRow("q, the whole value") << QByteArray("http://maps.google.com/?q=48.85837,2.29448") << "229448|4885837";
        QTest::newRow("q, encoded comma and blank")
            << QByteArray("https://maps.google.com/maps?hl=fr&q=48.85837%2C+2.29448") << "229448|4885837";
        QTest::newRow("q holding a name") << QByteArray("https://www.google.com/maps/search/?q=Urfa+Durum&hl=de") << "";
        QTest::newRow("q with a name after the numbers") << QByteArray("http://maps.google.com/?q=48.8,2.2+Paris")
                                                         << "";
        QTest::newRow("/search/ path part") << QByteArray("https://www.google.com/maps/search/-33.85678,151.21529?hl=en")
                                            << "15121529|-3385678";
        QTest::newRow("@ path part with zoom") << QByteArray("https://www.google.com/maps/@-33.85678,151.21529,17z")
                                               << "15121529|-3385678";
        QTest::newRow("marker data before the view")
            << QByteArray("https://www.google.com/maps/place/X/@1,1,17z/data=!3m1!4b1!4m5!3m4!8m2!3d-33.85678!4d151.21529")
            << "15121529|-3385678";
        QTest::newRow("out of range") << QByteArray("http://maps.google.com/?q=91,2") << "";
        QTest::newRow("place ID only") << QByteArray("http://maps.google.com/?cid=1234567890") << "";
    }
    void mapsLinks()
    {
        QFETCH(QByteArray, link);
        QFETCH(QString, pois);
        const QByteArray text = feature("[0,0]", R"({"google_maps_url":")" + link + R"("})");
        const LoadResult r = readGeoJson(text, u"t.geojson"_qs);
        QCOMPARE(describe(r).join(u'\n'), pois.isEmpty() ? QString() : u"||"_qs + pois);
        QCOMPARE(r.skippedWithoutCoordinates, qsizetype(pois.isEmpty() ? 1 : 0));
    }

    // With a backup's extension, only a FeatureCollection or a Feature is
    // GeoJSON; a backup that merely mentions features is a backup.
    void backupExtensions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("pois");
        const QByteArray geo = collection({feature("[1,2]", R"({"name":"Geo"})")});
        QTest::newRow("geojson as .json") << "a.json" << geo << QStringList{u"Geo||100000|200000"_qs};
        QTest::newRow("geojson as .txt") << "a.txt" << geo << QStringList{u"Geo||100000|200000"_qs};
        QTest::newRow("geojson as .json.gz") << "a.json.gz" << gzipped(geo) << QStringList{u"Geo||100000|200000"_qs};
        QTest::newRow("a backup that mentions features")
            << "a.json" << QByteArray(R"({"places":[{"id":"p1","mapLocation":{"locationInfo":)"
                                      R"({"customName":"Features shop"},"pointLatLon":[2,1]}}]})")
            << QStringList{u"Features shop|p1|100000|200000"_qs};
        QTest::newRow("a backup whose type member is no GeoJSON type")
            << "a.json" << QByteArray(R"({"type":"Features","places":[]})") << QStringList{};
    }
    void backupExtensions()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, pois);
        const LoadResult r = readBytes(bytes, name);
        QVERIFY(r.usable);
        QCOMPARE(describe(r), pois);
    }

    void errors_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("not JSON") << QByteArray("{\"type\": \"FeatureCollection\",")
                                  << u"\"t.geojson\" is not a readable GeoJSON file: "_qs;
        QTest::newRow("an array") << QByteArray("[1,2]")
                                  << u"\"t.geojson\" is not a readable GeoJSON file: its top-level value is not a "
                                     "FeatureCollection or a Feature."_qs;
        QTest::newRow("a geometry that is no point") << QByteArray(R"({"type":"LineString","coordinates":[[1,2]]})")
                                                << u"\"t.geojson\" is not a readable GeoJSON file: its top-level "
                                                   "value is not a FeatureCollection or a Feature."_qs;
        QTest::newRow("nested too deep") << QByteArray(2000, '[') + QByteArray(2000, ']')
                                         << u"\"t.geojson\" is not a readable GeoJSON file: "_qs;
    }
    void errors()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        const QString error = errorOf(text);
        QVERIFY2(error.startsWith(message), qPrintable(error));
    }

    // A text that is not JSON is refused with the line and column where it
    // stops being JSON, counted as the CSV, KML and GPX readers count them.
    void syntaxErrorsNameLineAndColumn_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("where");
        QTest::newRow("a missing comma")
            << QByteArray("{\n  \"type\": \"FeatureCollection\",\n  \"features\": [\n"
                          "    {\"type\": \"Feature\" \"geometry\": null}\n  ]\n}\n")
            << "(line 4, column 24).";
        QTest::newRow("the text ends early") << QByteArray("{\"type\": \"FeatureCollection\",")
                                             << "(line 1, column 30).";
        QTest::newRow("characters, not bytes; after a byte order mark")
            << QByteArray("\xEF\xBB\xBF{\"a\":\"M\xC3\xBCller\",]") << "(line 1, column 15).";
        QTest::newRow("CR LF is one line end") << QByteArray("{\r\n\"a\":\r\n}") << "(line 3, column 1).";
        QTest::newRow("bytes that are not UTF-8") << QByteArray("{\"a\":\n\"\xFF\"}") << "(line 2, column 2).";
    }
    void syntaxErrorsNameLineAndColumn()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, where);
        const QString error = errorOf(text);
        QVERIFY2(error.startsWith(u"\"t.geojson\" is not a readable GeoJSON file: "_qs), qPrintable(error));
        QVERIFY2(error.endsWith(where), qPrintable(error));
        QVERIFY2(!error.contains(u".."_qs), qPrintable(error));
    }

    void writes_data()
    {
        addWriteColumns();
        QTest::newRow("the golden file") << resultOf(examplePois()) << true
                                         << readFile(dataFile(u"geojson/favourites.geojson"_qs));
    }
    void writes() { checkWrite(geoJson()); }

    void roundTrip_data()
    {
        addRoundTripColumns();
        addRoundTripRow("quotes, backslash, slash, controls, Japanese, no name",
                        resultOf({{u"\"Quotes\" \\ backslash / slash"_qs, u"\t"_qs, 18000000, 9000000},
                                  {u"Line\r\nbreak\x01"_qs, u"\x7f"_qs, -18000000, -9000000},
                                  {u"東京"_qs, u"jp"_qs, 0, 0},
                                  {{}, u"only an id"_qs, 1, -1}}));
    }
    void roundTrip() { checkRoundTrip(geoJson()); }
};

QTEST_GUILESS_MAIN(TestGeoJson)
#include "tst_core_geojson.moc"
