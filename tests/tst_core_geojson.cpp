// GeoJSON files: point features as web maps and Google Takeout write them,
// a FeatureCollection given a backup's extension, errors, the written file
// to the byte, and write-then-read.
#include "core/formats/GeoJsonFile.h"
#include "tests/support/FormatCases.h"
#include "core/QuillmereError.h"

#include <QBuffer>
#include <QTest>

#include <zlib.h>

using namespace testsupport;
using namespace quillmere;

namespace {

// Both arguments are pasted in as raw JSON, without quoting or checking. A row can therefore pass
// "null" as the properties or an array of strings as the coordinates to build a feature that is
// malformed on purpose.
QByteArray feature(const QByteArray &coordinates, const QByteArray &properties)
{
    return R"({"type":"Feature","geometry":{"type":"Point","coordinates":)" + coordinates + R"(},"properties":)" +
           properties + "}";
}

// The elements are joined unchecked, so a row may slip in something that is no Feature. An empty
// list gives an empty "features" array.
QByteArray collection(const QByteArrayList &features)
{
    return R"({"type":"FeatureCollection","features":[)" + features.join(',') + "]}";
}

// Reads through a QIODevice and lets the name choose the reader: .geojson goes straight to the
// GeoJSON reader, every other name to the one that first has to tell a backup from GeoJSON. The
// test on the name is case-sensitive, so rows must spell .geojson in lower case.
LoadResult readBytes(const QByteArray &bytes, const QString &fileName)
{
    QBuffer buffer;
    // The data has to be set before the buffer is opened, since QBuffer ignores setData while it
    // is open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return fileName.endsWith(u".geojson"_qs) ? readGeoJson(buffer, fileName) : readBackupOrGeoJson(buffer, fileName);
}

// The reader on bytes named "t.geojson", the same bytes read under a
// backup's name; the writer's bytes.
FormatUnderTest geoJson()
{
    // The main read uses the overload that takes bytes, while the read under "t.json" goes through
    // a device and the backup detection. Rows checked with this therefore cover both ways in. The
    // name in .read is also the one that the expected error messages quote.
    return {.extension = u".geojson"_qs,
            .read = [](const QByteArray &bytes) { return readGeoJson(bytes, u"t.geojson"_qs); },
            .sameReads = {{u"with a backup's extension"_qs,
                           [](const QByteArray &bytes) { return readBytes(bytes, u"t.json"_qs); }}},
            .format = [](const QString &, const PoiList &records, const RowList *rows) {
                // formatGeoJson takes no file name, so the lambda's first parameter stays unnamed.
                return formatGeoJson(records, rows);
            }};
}

// The message of the error reading `text` raises; "no error" when it reads.
QString errorOf(const QByteArray &text) { return readError(geoJson().read, text); }

// Compresses in a single deflate call, which needs an output buffer large enough for the whole
// result from the start.
QByteArray gzipped(const QByteArray &data)
{
    // Zeroing the struct sets the allocator members to null, which zlib requires before
    // deflateInit2 and takes as a wish for its default allocator.
    z_stream s{};
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY); // 15 + 16: gzip
    // deflateBound is asked after deflateInit2 because its answer depends on the stream's
    // settings, the gzip wrapper among them.
    QByteArray out(qsizetype(deflateBound(&s, uLong(data.size()))) + 32, '\0');
    // zlib declares next_in without const by default, hence the cast; deflate only reads the
    // input.
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    // The buffer was sized for the worst case, so it is cut to the bytes really produced. Left at
    // full length, the file would end in zero bytes after the gzip stream.
    out.resize(qsizetype(s.total_out));
    deflateEnd(&s);
    return out;
}

} // namespace

// Each format test feeds the functions from geoJson() to shared checks such as checkRead and
// checkWrite. Only what is particular to GeoJSON, such as map links, backup names and error texts,
// is checked in slots written out here.
class TestGeoJson : public QObject {
    Q_OBJECT

private slots:
    void reads_data()
    {
        // A row gives the file's bytes, the expected POIs as name|ID|longitude|latitude, and how
        // many features or positions are skipped.
        addReadColumns();

        // Longitude comes first in GeoJSON and in the expected text. -0.12574 becomes -12574 in
        // units of 0.00001 degrees. The third number of a position is ignored, and the blanks
        // around the name go.
        QTest::newRow("a FeatureCollection, [lon, lat]")
            << collection({feature("[13.3777,52.51627]", R"({"name":"Tor","id":"k-1"})"),
                           feature("[-0.12574,-33.86785,120.5]", R"({"name":" Padded "})")})
            << QStringList{u"Tor|k-1|1337770|5251627"_qs, u"Padded||-12574|-3386785"_qs} << 0;
        QTest::newRow("a single Feature") << feature("[1,2]", R"({"name":"One"})")
                                          << QStringList{u"One||100000|200000"_qs} << 0;
        // Each feature drops the best name of the one before it, so the results n, t, T, l, B
        // spell out the order of preference. In the last one "name" is a number, which does not
        // count as a name, and the title takes over.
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
        // 18446744073709551615 is the largest unsigned 64-bit integer. It does not fit a signed
        // one, and a double would round it to ...616, so the expected digits show that the ID
        // passes through neither. A boolean, an object or null properties leave the ID empty, but
        // the POI stays.
        QTest::newRow("IDs: text, integers, a fraction; anything else none")
            << collection({feature("[1,2]", R"({"id":"x-1"})"), feature("[1,2]", R"({"id":-42})"),
                           feature("[1,2]", R"({"id":18446744073709551615})"), feature("[1,2]", R"({"id":1.5})"),
                           feature("[1,2]", R"({"id":true})"), feature("[1,2]", R"({"id":{"a":1}})"),
                           feature("[1,2]", "null")})
            << QStringList{u"|x-1|100000|200000"_qs, u"|-42|100000|200000"_qs,
                           u"|18446744073709551615|100000|200000"_qs, u"|1.5|100000|200000"_qs,
                           u"||100000|200000"_qs, u"||100000|200000"_qs, u"||100000|200000"_qs}
            << 0;
        // Six of the seven are skipped: a line, a null geometry, coordinates given as strings, a
        // position with one number, a longitude beyond 180, and an element that is no object. The
        // corner at [-180, 90] is kept, so the limits themselves are valid.
        QTest::newRow("features that are no usable points are skipped and counted")
            << collection({R"({"type":"Feature","geometry":{"type":"LineString","coordinates":[[1,2],[3,4]]},)"
                           R"("properties":{"name":"line"}})",
                           R"({"type":"Feature","geometry":null,"properties":{"name":"nowhere"}})",
                           feature(R"(["1","2"])", R"({"name":"strings"})"), feature("[1]", R"({"name":"short"})"),
                           feature("[180.5,0]", R"({"name":"off the map"})"), R"("not a feature")",
                           feature("[-180,90]", R"({"name":"corner"})")})
            << QStringList{u"corner||-18000000|9000000"_qs} << 6;
        // Both values end in an exact half: 1300002.5 goes down to the even 1300002 and 1000001.5
        // up to the even 1000002. Rounding halves upwards would give 1300003 for the first.
        QTest::newRow("rounding ties to even") << feature("[13.000025,10.000015]", "{}")
                                               << QStringList{u"||1300002|1000002"_qs} << 0;
        QTest::newRow("a byte order mark") << "\xEF\xBB\xBF" + feature("[1,2]", R"({"name":"M\u00fcller"})")
                                           << QStringList{u"Müller||100000|200000"_qs} << 0;
        // The third feature has an ID in both places, and the one in the properties wins. The
        // fourth has no "properties" member at all, which is accepted just as null is.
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
        // Positions are judged one by one: [200,0] is off the map and adds one to the skipped
        // count, while its neighbours still become POIs.
        QTest::newRow("a top-level MultiPoint: every usable position")
            << QByteArray(R"({"type":"MultiPoint","coordinates":[[1,2],[200,0],[3,4]]})")
            << QStringList{u"||100000|200000"_qs, u"||300000|400000"_qs} << 1;
        // The second feature has an empty list of positions. It gives no POI and counts as one
        // skipped feature.
        QTest::newRow("a MultiPoint feature: each point named, the ID on the first only")
            << collection({R"({"type":"Feature","geometry":{"type":"MultiPoint","coordinates":[[1,2],[3,4]]},)"
                           R"("properties":{"name":"Buoy","id":"b-1"}})",
                           R"({"type":"Feature","geometry":{"type":"MultiPoint","coordinates":[]},)"
                           R"("properties":{"name":"none"}})"})
            << QStringList{u"Buoy|b-1|100000|200000"_qs, u"Buoy||300000|400000"_qs} << 1;
        // The name ends in a blank from outside ASCII, which trimming ASCII blanks alone would
        // leave in place.
        QTest::newRow("Unicode blanks around names and IDs are trimmed")
            << feature("[1,2]", R"({"name":" Café　","id":" x "})")
            << QStringList{u"Café|x|100000|200000"_qs} << 0;
        // A missing "features" member is read as an empty list: no POIs, nothing skipped and no
        // error.
        QTest::newRow("a collection without features") << QByteArray(R"({"type":"FeatureCollection"})")
                                                       << QStringList{} << 0;
        // Letter case is ignored, but the order of the aliases still decides. The second feature
        // prefers Title to Label, the fourth Label to the business name. For the ID, the third
        // takes CMT before Comment and the fourth Key before Identifier.
        QTest::newRow("property names without letter case, the CSV reader's aliases in their order")
            << collection({feature("[1,2]", R"({"NAME":"A","ID":"x"})"),
                           feature("[1,2]", R"({"Label":"B","Title":"T","KEY":7})"),
                           feature("[1,2]", R"({"Business Name":"C","Comment":"c","CMT":"m"})"),
                           feature("[1,2]", R"({"LABEL":"D","business NAME":"d","Identifier":"i","Key":"k"})")})
            << QStringList{u"A|x|100000|200000"_qs, u"T|7|100000|200000"_qs, u"C|m|100000|200000"_qs,
                           u"D|k|100000|200000"_qs}
            << 0;
        // The first two features hold the same spellings in opposite order and both give the
        // lower-case value, so position does not matter there. In the third no key is all lower
        // case, and the one that comes first in the file wins.
        QTest::newRow("of two spellings the lower-case one, else the first")
            << collection({feature("[1,2]", R"({"Name":"upper","name":"lower","Id":"I","id":"i"})"),
                           feature("[1,2]", R"({"name":"lower","NAME":"upper","id":"i","ID":"I"})"),
                           feature("[1,2]", R"({"NAME":"first","Name":"second","ID":"1","Id":"2"})")})
            << QStringList{u"lower|i|100000|200000"_qs, u"lower|i|100000|200000"_qs, u"first|1|100000|200000"_qs}
            << 0;
        // Null, an array and false are passed over as if the property were absent. The search goes
        // on to the next alias and, for the ID, ends at the Feature's own "id".
        QTest::newRow("a value of the wrong kind gives way to the next alias")
            << collection({feature("[1,2]", R"({"Name":null,"TITLE":"t","ID":[1],"Key":"k"})"),
                           R"({"type":"Feature","id":"own","geometry":{"type":"Point","coordinates":[1,2]},)"
                           R"("properties":{"ID":false}})"})
            << QStringList{u"t|k|100000|200000"_qs, u"|own|100000|200000"_qs} << 0;
        // The three skips are the polygon, the position [300,0] in the nested collection, and the
        // second feature, whose collection is empty. The ID goes to the first usable point in
        // document order, counted across the nesting.
        QTest::newRow("a GeometryCollection: Points and MultiPoints, nested ones too, the ID on the first")
            << collection({R"({"type":"Feature","geometry":{"type":"GeometryCollection","geometries":[)"
                           R"({"type":"Polygon","coordinates":[[[0,0],[1,0],[1,1],[0,0]]]},)"
                           R"({"type":"Point","coordinates":[1,2]},)"
                           R"({"type":"GeometryCollection","geometries":[{"type":"MultiPoint","coordinates":[[3,4],[300,0]]}]}]},)"
                           R"("properties":{"name":"G","id":"g-1"}})",
                           R"({"type":"Feature","geometry":{"type":"GeometryCollection","geometries":[]},)"
                           R"("properties":{"name":"empty"}})"})
            << QStringList{u"G|g-1|100000|200000"_qs, u"G||300000|400000"_qs} << 3;
        QTest::newRow("a top-level GeometryCollection")
            << QByteArray(R"({"type":"GeometryCollection","geometries":[{"type":"LineString","coordinates":[[1,2],[3,4]]},)"
                          R"({"type":"Point","coordinates":[5,6]}]})")
            << QStringList{u"||500000|600000"_qs} << 1;
        // The second feature is a Point, though off the map, and that is enough to keep the file
        // from being refused. Without it the file would hold lines only, the case withoutPoints
        // covers.
        QTest::newRow("lines beside points whose positions are not usable: no POI, nothing refused")
            << collection({R"({"type":"Feature","geometry":{"type":"LineString","coordinates":[[1,2],[3,4]]},)"
                           R"("properties":{"name":"line"}})",
                           feature("[200,0]", R"({"name":"off the map"})")})
            << QStringList{} << 2;
    }
    void reads() { checkRead(geoJson()); }

    // Google Takeout's saved places, from 2020 on and before, by one rule:
    // the geometry unless it is [0, 0], else the older form's Geo
    // Coordinates, else the position the link spells out, else skipped;
    // the name is the location's, else the title, else the address.
    // A Feature that stands alone, as web maps export one place, too.
    void fixtures_data()
    {
        // A row lists the file, the texts the rows show, the records, and the number skipped.
        // Texts and records are given apart because they can differ: a row keeps "Красная площадь"
        // where its record holds question marks.
        addFixtureColumns();
        QTest::newRow("saved places") << u"geojson/takeout-saved-places.json"_qs
                                      << QStringList{u"Brandenburger Tor"_qs, u"Красная площадь"_qs}
                                      << QStringList{u"Brandenburger Tor||1337770|5251627"_qs,
                                                     u"??????? ???????||3761756|5575583"_qs}
                                      << 1;
        // The second place ends up with an empty name and is still loaded: a position is enough.
        // The third is known by its address only.
        QTest::newRow("saved places of 2025: places without a location")
            << u"geojson/takeout-2025-saved-places.json"_qs
            << QStringList{u"Brandenburger Tor"_qs, {}, u"Piazza del Colosseo, 1, 00184 Roma RM, Italy"_qs}
            << QStringList{u"Brandenburger Tor||1337770|5251627"_qs, u"||229448|4885837"_qs,
                           u"Piazza del Colosseo, 1, 00184 Roma RM, Italy||1249223|4189021"_qs}
            << 2;
        QTest::newRow("older form: the title, else the business name")
            << u"geojson/takeout-old.json"_qs << QStringList{u"Marienplatz"_qs, u"Tour Eiffel"_qs}
            << QStringList{u"Marienplatz||1157549|4813743"_qs, u"Tour Eiffel||229448|4885837"_qs} << 0;
        QTest::newRow("older form: the title the list showed, not the business's short name")
            << u"geojson/takeout-2018-saved-places.json"_qs
            << QStringList{u"Shake Shack - Morningside Heights"_qs, u"Levain Bakery"_qs,
                           u"W 110th St, New York, NY 10025, United States"_qs}
            << QStringList{u"Shake Shack - Morningside Heights||-7396381|4080771"_qs,
                           u"Levain Bakery||-7398010|4077990"_qs,
                           u"W 110th St, New York, NY 10025, United States||-7395920|4080010"_qs}
            << 0;
        // Three sources of a position meet in this file, tried in a fixed order. A place for which
        // all of them fail is the one skipped.
        QTest::newRow("older form at [0, 0]: Geo Coordinates, then the link")
            << u"geojson/takeout-2019-saved-places.json"_qs << QStringList{u"Marienplatz"_qs, u"Statue of Liberty"_qs}
            << QStringList{u"Marienplatz||1157549|4813743"_qs, u"Statue of Liberty||-7404450|4068925"_qs}
            << 1;
        QTest::newRow("a bare Feature") << u"geojson/bare-feature.geojson"_qs << QStringList{u"Tour Eiffel"_qs}
                                        << QStringList{u"Tour Eiffel|way/2374901|229448|4885837"_qs} << 0;
        QTest::newRow("property names in capitals, as a GIS exports them")
            << u"geojson/capital-property-names.geojson"_qs
            << QStringList{u"Kärlingerhaus"_qs, u"Wasseralm"_qs, u"Stöhrhaus"_qs}
            << QStringList{u"Kärlingerhaus|101|1293658|4753014"_qs, u"Wasseralm|102|1296031|4750478"_qs,
                           u"Stöhrhaus|103|1296472|4765611"_qs}
            << 0;
        QTest::newRow("property names capitalised, a lower-case spelling beside one")
            << u"geojson/title-case-properties.geojson"_qs
            << QStringList{u"Puerta del Sol"_qs, u"Prado"_qs, u"Parque del Retiro"_qs}
            << QStringList{u"Puerta del Sol|mad-01|-370379|4041678"_qs, u"Prado|mad-02|-369231|4041529"_qs,
                           u"Parque del Retiro||-368444|4041528"_qs}
            << 0;
        // Both points of the first feature carry its name, but only the first has the ID
        // "stage-3".
        QTest::newRow("a GeometryCollection's points; its line skipped")
            << u"geojson/geometry-collection.geojson"_qs
            << QStringList{u"Etappe 3: Bingen - Bacharach"_qs, u"Etappe 3: Bingen - Bacharach"_qs,
                           u"Burg Rheinstein"_qs}
            << QStringList{u"Etappe 3: Bingen - Bacharach|stage-3|789502|4996692"_qs,
                           u"Etappe 3: Bingen - Bacharach||776744|5005925"_qs, u"Burg Rheinstein||786194|5000861"_qs}
            << 1;
    }
    void fixtures() { checkFixture(); }

    // The positions a Google Maps link spells out, and the links that name
    // a place without one.
    void mapsLinks_data()
    {
        // An empty "pois" means that the link gives no position and the feature is skipped.
        // Otherwise the column holds longitude|latitude, the reverse of the order in the link.
        QTest::addColumn<QByteArray>("link");
        QTest::addColumn<QString>("pois");
        QTest::newRow("q, the whole value") << QByteArray("http://maps.google.com/?q=48.85837,2.29448") << "229448|4885837";
        // The value has to be decoded before it is split: %2C is the comma and + a blank, which is
        // allowed before the second number.
        QTest::newRow("q, encoded comma and blank")
            << QByteArray("https://maps.google.com/maps?hl=fr&q=48.85837%2C+2.29448") << "229448|4885837";
        QTest::newRow("q holding a name") << QByteArray("https://www.google.com/maps/search/?q=Urfa+Durum&hl=de") << "";
        // The numbers must make up the whole value. Text after them means a search for a name, and
        // the feature is skipped instead of being placed at 48.8, 2.2.
        QTest::newRow("q with a name after the numbers") << QByteArray("http://maps.google.com/?q=48.8,2.2+Paris")
                                                         << "";
        QTest::newRow("/search/ path part") << QByteArray("https://www.google.com/maps/search/-33.85678,151.21529?hl=en")
                                            << "15121529|-3385678";
        QTest::newRow("@ path part with zoom") << QByteArray("https://www.google.com/maps/@-33.85678,151.21529,17z")
                                               << "15121529|-3385678";
        // The view after the @ is only where the map was centred, here 1,1. The numbers after !3d
        // and !4d are the marker's latitude and longitude, and they win although they come later
        // in the link.
        QTest::newRow("marker data before the view")
            << QByteArray("https://www.google.com/maps/place/X/@1,1,17z/data=!3m1!4b1!4m5!3m4!8m2!3d-33.85678!4d151.21529")
            << "15121529|-3385678";
        // Latitude ends at 90, so 91 is refused even though the value has the right form.
        QTest::newRow("out of range") << QByteArray("http://maps.google.com/?q=91,2") << "";
        QTest::newRow("place ID only") << QByteArray("http://maps.google.com/?cid=1234567890") << "";
    }
    void mapsLinks()
    {
        QFETCH(QByteArray, link);
        QFETCH(QString, pois);
        // The geometry is [0,0] on purpose: next to a Maps link the reader takes it as no position
        // and turns to the link. The link goes into the JSON unescaped, so a row must not contain
        // quotes or backslashes.
        const QByteArray text = feature("[0,0]", R"({"google_maps_url":")" + link + R"("})");
        const LoadResult r = readGeoJson(text, u"t.geojson"_qs);
        // The link supplies a position only, never a name or an ID, so both fields before the
        // numbers stay empty, even for the link with a place part in its path.
        QCOMPARE(describe(r).join(u'\n'), pois.isEmpty() ? QString() : u"||"_qs + pois);
        // The text holds one feature, so it is either loaded or counted as skipped, never both or
        // neither.
        QCOMPARE(r.skippedWithoutCoordinates, qsizetype(pois.isEmpty() ? 1 : 0));
    }

    // With a backup's extension, only a FeatureCollection or a Feature is
    // GeoJSON; a backup that merely mentions features is a backup.
    void backupExtensions_data()
    {
        // The same GeoJSON bytes are read under three names a backup could have, once compressed.
        // The last two rows are the opposite case: backups that look a little like GeoJSON.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("pois");
        const QByteArray geo = collection({feature("[1,2]", R"({"name":"Geo"})")});
        QTest::newRow("geojson as .json") << "a.json" << geo << QStringList{u"Geo||100000|200000"_qs};
        QTest::newRow("geojson as .txt") << "a.txt" << geo << QStringList{u"Geo||100000|200000"_qs};
        QTest::newRow("geojson as .json.gz") << "a.json.gz" << gzipped(geo) << QStringList{u"Geo||100000|200000"_qs};
        // The word "Features" is in a place's name and not in a top-level type. A backup's
        // pointLatLon gives latitude first, so [2,1] is longitude 1 and latitude 2, the same
        // position that [1,2] means in GeoJSON.
        QTest::newRow("a backup that mentions features")
            << "a.json" << QByteArray(R"({"places":[{"id":"p1","mapLocation":{"locationInfo":)"
                                      R"({"customName":"Features shop"},"pointLatLon":[2,1]}}]})")
            << QStringList{u"Features shop|p1|100000|200000"_qs};
        // "Features" is close to a GeoJSON type but is none, so the text is read as a backup. Its
        // list of places is empty, and the result still has to be usable.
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
        // The message column is the start of the expected error. Where it ends at the colon, the
        // reason that follows is left open.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("not JSON") << QByteArray("{\"type\": \"FeatureCollection\",")
                                  << u"\"t.geojson\" is not a readable GeoJSON file: "_qs;
        QTest::newRow("an array") << QByteArray("[1,2]")
                                  << u"\"t.geojson\" is not a readable GeoJSON file: its top-level value is not a "
                                     "FeatureCollection or a Feature."_qs;
        // This is valid JSON with a "type" member, so only the list of known types refuses it,
        // with the same message an array gets.
        QTest::newRow("a type GeoJSON does not know") << QByteArray(R"({"type":"Circle","coordinates":[1,2]})")
                                                     << u"\"t.geojson\" is not a readable GeoJSON file: its "
                                                        "top-level value is not a FeatureCollection or a Feature."_qs;
        // The brackets balance, so the text has no syntax error. The row asks for an ordinary
        // error despite 2000 levels, and does not fix which reason the message gives.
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

    // A file whose geometries are lines and areas, without any point, is
    // refused with one message that says so, under a backup's name too.
    void withoutPoints_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("a bare LineString") << QByteArray(R"({"type":"LineString","coordinates":[[1,2],[3,4]]})");
        QTest::newRow("a bare Polygon") << QByteArray(R"({"type":"Polygon","coordinates":[[[0,0],[1,0],[1,1],[0,0]]]})");
        // The list of coordinates is empty. The file is refused for the kind of its geometry, not
        // for what the geometry contains.
        QTest::newRow("a bare MultiLineString") << QByteArray(R"({"type":"MultiLineString","coordinates":[]})");
        QTest::newRow("a MultiPolygon Feature")
            << QByteArray(R"({"type":"Feature","geometry":{"type":"MultiPolygon","coordinates":[]},"properties":{}})");
        // A feature with a null geometry is no point either, so its presence beside the line does
        // not prevent the refusal.
        QTest::newRow("a collection of lines and a feature without geometry")
            << collection({R"({"type":"Feature","geometry":{"type":"LineString","coordinates":[[1,2],[3,4]]},)"
                           R"("properties":{"name":"line"}})",
                           R"({"type":"Feature","geometry":null,"properties":{"name":"nowhere"}})"});
        QTest::newRow("a GeometryCollection of a line and an area")
            << QByteArray(R"({"type":"GeometryCollection","geometries":[)"
                          R"({"type":"LineString","coordinates":[[1,2],[3,4]]},)"
                          R"({"type":"Polygon","coordinates":[[[0,0],[1,0],[1,1],[0,0]]]}]})");
        QTest::newRow("trails and a park, as an OpenStreetMap query exports them")
            << readFile(dataFile(u"geojson/trails-without-points.geojson"_qs));
    }
    void withoutPoints()
    {
        QFETCH(QByteArray, text);
        // The two names take different readers in readBytes, and the message may differ only in
        // the file name it quotes.
        for (const QString &name : {u"t.geojson"_qs, u"t.json"_qs}) {
            const QString error = readError([&](const QByteArray &bytes) { return readBytes(bytes, name); }, text);
            QCOMPARE(error, u'"' + name + u"\" holds no points: its features are lines or areas, and only points "
                                          "become POIs."_qs);
        }
    }

    // A text that is not JSON is refused with the line and column where it
    // stops being JSON, counted as the CSV, KML and GPX readers count them.
    void syntaxErrorsNameLineAndColumn_data()
    {
        // The expected text is the end of the message, its full stop included. Lines and columns
        // count from 1.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("where");
        // Column 24 is the opening quote of "geometry", where the parser needed a comma, not the
        // end of "Feature" in column 22.
        QTest::newRow("a missing comma")
            << QByteArray("{\n  \"type\": \"FeatureCollection\",\n  \"features\": [\n"
                          "    {\"type\": \"Feature\" \"geometry\": null}\n  ]\n}\n")
            << "(line 4, column 24).";
        // The text has 29 characters, so the error is placed one past the last of them.
        QTest::newRow("the text ends early") << QByteArray("{\"type\": \"FeatureCollection\",")
                                             << "(line 1, column 30).";
        // The stray bracket is the 15th character. Counting bytes would give 16 for the two-byte
        // ü, and 19 with the byte order mark's three.
        QTest::newRow("characters, not bytes; after a byte order mark")
            << QByteArray("\xEF\xBB\xBF{\"a\":\"M\xC3\xBCller\",]") << "(line 1, column 15).";
        QTest::newRow("CR LF is one line end") << QByteArray("{\r\n\"a\":\r\n}") << "(line 3, column 1).";
        // The error is placed at the bad byte itself, just after the opening quote on the second
        // line.
        QTest::newRow("bytes that are not UTF-8") << QByteArray("{\"a\":\n\"\xFF\"}") << "(line 2, column 2).";
    }
    void syntaxErrorsNameLineAndColumn()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, where);
        const QString error = errorOf(text);
        QVERIFY2(error.startsWith(u"\"t.geojson\" is not a readable GeoJSON file: "_qs), qPrintable(error));
        QVERIFY2(error.endsWith(where), qPrintable(error));
        // The position is put behind the parser's reason, so a reason that brings its own full
        // stop must not end up with two.
        QVERIFY2(!error.contains(u".."_qs), qPrintable(error));
    }

    void writes_data()
    {
        addWriteColumns();
        // The comparison is with a stored file, so a change to the writer's spacing, member order
        // or number format fails here until that file is changed with it. The loadFile test in
        // TestFormats reads the same fixture, so its expectations depend on it too.
        QTest::newRow("the golden file") << resultOf(examplePois()) << true
                                         << readFile(dataFile(u"geojson/favourites.geojson"_qs));
    }
    void writes() { checkWrite(geoJson()); }

    void roundTrip_data()
    {
        addRoundTripColumns();
        // The first two records sit on opposite corners of the allowed range, 180 and 90 degrees,
        // and the last is one unit of 0.00001 degrees from zero each way. The third lies at [0,
        // 0], which counts as no position beside a Maps link but is a real one here. The last
        // record has an ID and no name.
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
