// Layers of a file: the top-level folders of a KML or KMZ document (a Google
// My Maps export has one per layer) with the icon their placemarks use most,
// the values of a CSV column or GeoJSON property naming a category, and the
// device categories a per-layer send makes of them.
#include "core/device/CategoryName.h"
#include "core/formats/CsvFile.h"
#include "core/formats/GeoJsonFile.h"
#include "core/formats/KmlFile.h"
#include "core/formats/PoiLayers.h"
#include "core/formats/XmlSplit.h"
#include "tests/support/FormatCases.h"

#include <QBuffer>
#include <QTest>

using namespace testsupport;
using namespace quillmere;

namespace {

QString joined(const QList<quint32> &records)
{
    QStringList out;
    for (const quint32 r : records)
        out.append(QString::number(r));
    return out.join(u',');
}

// "name|records|icon href", and "|picture" when the layer has one.
QStringList describeLayers(const QList<PoiLayer> &layers)
{
    QStringList out;
    for (const PoiLayer &layer : layers)
        out.append(layer.name + u'|' + joined(layer.records) + u'|' + layer.iconHref +
                   (layer.iconPicture.isEmpty() ? QString() : u"|picture"_qs));
    return out;
}

QByteArray kmlDocument(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">" + body +
           "</kml>\n";
}

QByteArray placemark(const QByteArray &name, const QByteArray &style = {})
{
    const QByteArray styleUrl = style.isEmpty() ? QByteArray() : "<styleUrl>" + style + "</styleUrl>";
    return "<Placemark><name>" + name + "</name>" + styleUrl + "<Point><coordinates>1,2</coordinates></Point></Placemark>\n";
}

QByteArray iconStyle(const QByteArray &id, const QByteArray &href)
{
    return "<Style id=\"" + id + "\"><IconStyle><Icon><href>" + href + "</href></Icon></IconStyle></Style>\n";
}

QByteArray folder(const QByteArray &name, const QByteArray &body)
{
    return "<Folder><name>" + name + "</name>" + body + "</Folder>\n";
}

} // namespace

class TestLayers : public QObject {
    Q_OBJECT

private slots:
    // A My Maps export: one folder per layer, placemarks styled through
    // StyleMaps, the icons' pictures inside the archive.
    void myMapsKmz()
    {
        const LoadResult read = loadPath(dataFile(u"layers/mymaps.kmz"_qs));
        QCOMPARE(read.records.count(), 5);
        QCOMPARE(describeLayers(read.layers),
                 QStringList({u"Viewpoints|0,1,2|images/icon-1.png|picture"_qs,
                              u"Cafés|3,4|images/icon-2.png|picture"_qs}));
        for (const PoiLayer &layer : read.layers)
            QVERIFY(layer.iconPicture.startsWith("\x89PNG\r\n\x1a\n"));
        QVERIFY(read.layers[0].iconPicture != read.layers[1].iconPicture);
    }

    void kmlLayers_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QStringList>("layers");
        QTest::addColumn<qsizetype>("skipped");
        QTest::newRow("no folders") << readFile(dataFile(u"layers/no-folders.kml"_qs)) << QStringList() << qsizetype(0);
        // Outside folders: the Document's layer (its name trimmed), in the
        // order the layers begin; a nested folder belongs to its top-level
        // one; an empty folder is no layer; a style may come after its use,
        // and a StyleMap leads to its normal style.
        QTest::newRow("placemarks outside folders, nested folders")
            << readFile(dataFile(u"layers/loose-and-nested.kml"_qs))
            << QStringList({u"Road trip|0,4|https://example.org/icons/house.png"_qs,
                            u"Day 1|1,2,3|https://example.org/icons/camp.png"_qs, u"Day 2|5,6|"_qs})
            << qsizetype(1);
        QTest::newRow("a Document without a name")
            << kmlDocument("<Document>" + placemark("Loose") + folder("A", placemark("In A")) + "</Document>")
            << QStringList({u"|0|"_qs, u"A|1|"_qs}) << qsizetype(0);
        QTest::newRow("folders without a Document")
            << kmlDocument(folder("Top", placemark("One") + folder("Inner", placemark("Two"))))
            << QStringList({u"Top|0,1|"_qs}) << qsizetype(0);
        QTest::newRow("only empty folders")
            << kmlDocument("<Document>" + placemark("One") + folder("Empty", {}) + "</Document>") << QStringList()
            << qsizetype(0);
        QTest::newRow("a folder's first name counts, a nested folder's none")
            << kmlDocument("<Document><Folder><Folder><name>Inner</name>" + placemark("One") +
                           "</Folder><name>Outer</name><name>Later</name></Folder></Document>")
            << QStringList({u"Outer|0|"_qs}) << qsizetype(0);
        // Of icons used equally often the first; two styles of one picture
        // add up; a styleUrl into another file or to no style gives none.
        QTest::newRow("the icon used most")
            << kmlDocument("<Document>" + iconStyle("a", "a.png") + iconStyle("b", "b.png") + iconStyle("b2", "b.png") +
                           folder("Tie", placemark("1", "#a") + placemark("2", "#b")) +
                           folder("Two styles", placemark("3", "#a") + placemark("4", "#b") + placemark("5", "#b2")) +
                           folder("Elsewhere", placemark("6", "other.kml#a") + placemark("7", "#missing")) +
                           "</Document>")
            << QStringList({u"Tie|0,1|a.png"_qs, u"Two styles|2,3,4|b.png"_qs, u"Elsewhere|5,6|"_qs}) << qsizetype(0);
        QTest::newRow("a StyleMap leading to a StyleMap")
            << kmlDocument("<Document><StyleMap id=\"outer\"><Pair><key>normal</key><styleUrl>#inner</styleUrl></Pair>"
                           "</StyleMap><StyleMap id=\"inner\"><Pair><key>normal</key><styleUrl>#s</styleUrl></Pair>"
                           "</StyleMap>" +
                           iconStyle("s", "s.png") + folder("F", placemark("1", "#outer")) + "</Document>")
            << QStringList({u"F|0|s.png"_qs}) << qsizetype(0);
    }

    void kmlLayers()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, layers);
        QFETCH(qsizetype, skipped);
        const LoadResult read = readKml(document, u"t.kml"_qs);
        QCOMPARE(describeLayers(read.layers), layers);
        QCOMPARE(read.skippedWithoutCoordinates, skipped);
        // Streamed a byte at a time, the layers are the same.
        KmlStream stream(u"t.kml"_qs);
        for (const char c : document)
            stream.feed(QByteArrayView(&c, 1));
        QCOMPARE(describeLayers(stream.finish().layers), layers);
    }

    // A large document is read in two halves at once, the second inside
    // copies of the start tags around the first placemark: wherever it
    // starts (in a folder, or among placemarks outside folders), the layers
    // are those of one parser, their names and icons included.
    void layersReadInTwoHalves_data()
    {
        QTest::addColumn<bool>("looseFirst");
        QTest::newRow("first placemark outside folders") << true;
        QTest::newRow("first placemark in a folder") << false;
    }

    void layersReadInTwoHalves()
    {
        QFETCH(bool, looseFirst);
        QByteArray body = "<Document><name>Trip</name>" + iconStyle("a", "a.png");
        if (looseFirst)
            body += placemark("Loose 1", "#a");
        for (int f = 0; f < 4; ++f) {
            QByteArray placemarks;
            for (int p = 0; p < 5; ++p)
                placemarks += placemark("P" + QByteArray::number(f * 10 + p), p % 2 ? "#a" : "#b");
            if (f == 2)
                placemarks += folder("Nested", placemark("Deep"));
            body += folder("Folder " + QByteArray::number(f), placemarks) + placemark("Loose", "#b");
        }
        QByteArray text = kmlDocument(body + iconStyle("b", "b.png") + "</Document>");
        const QStringList whole = describeLayers(readKml(text, u"t.kml"_qs).layers);
        QCOMPARE(whole.size(), 5);
        if (looseFirst) {
            QCOMPARE(whole.first(), u"Trip|0,6,12,19,25|b.png"_qs);
            QCOMPARE(whole.at(3), u"Folder 2|13,14,15,16,17,18|b.png"_qs);
        } else {
            QCOMPARE(whole.first(), u"Folder 0|0,1,2,3,4|b.png"_qs);
            QCOMPARE(whole.at(1), u"Trip|5,11,18,24|b.png"_qs);
        }
        int splits = 0;
        for (qsizetype at = text.indexOf("<Placemark"); at >= 0; at = text.indexOf("<Placemark", at + 1), ++splits) {
            QBuffer first(&text);
            QBuffer second(&text);
            QVERIFY(first.open(QIODevice::ReadOnly));
            QVERIFY(second.open(QIODevice::ReadOnly));
            const XmlSplitForTests halves(first, &second, at, 64);
            QCOMPARE(describeLayers(readKml(first, u"t.kml"_qs).layers), whole);
        }
        QCOMPARE(splits, looseFirst ? 26 : 25);
    }

    // A CSV column or a GeoJSON property names each POI's layer. Grouped in
    // order of first appearance, values trimmed; an empty value is a layer
    // too; POIs without a position are in none.
    void valueLayers_data()
    {
        QTest::addColumn<bool>("csv");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("layers");
        QTest::newRow("CSV: a category column") << true << readFile(dataFile(u"layers/category.csv"_qs))
                                                << QStringList({u"Food|0,2|"_qs, u"Culture|1,4|"_qs, u"|3|"_qs});
        QTest::newRow("CSV: category before layer, folder and group, any letter case")
            << true
            << QByteArray("GROUP,Folder,lat,lon,LAYER,name,category\n"
                          "g,f,1,2,l,One,c1\n"
                          "g,f,1,2,l,Two,c2\n")
            << QStringList({u"c1|0|"_qs, u"c2|1|"_qs});
        QTest::newRow("CSV: layer before folder and group")
            << true << QByteArray("group;folder;layer;lat;lon\ng;f;L;1;2\n") << QStringList({u"L|0|"_qs});
        QTest::newRow("CSV: of two layer columns the first")
            << true << QByteArray("lat,lon,Group,group\n1,2,first,second\n") << QStringList({u"first|0|"_qs});
        QTest::newRow("CSV: only empty values")
            << true << QByteArray("lat,lon,folder\n1,2,\n3,4, \n") << QStringList({u"|0,1|"_qs});
        QTest::newRow("CSV: a short row has an empty value")
            << true << QByteArray("lat,lon,name,layer\n1,2,a,X\n3,4\n5,6,c,X\n")
            << QStringList({u"X|0,2|"_qs, u"|1|"_qs});
        QTest::newRow("CSV: one value in the ANSI code page, one in UTF-8")
            << true << QByteArray("lat,lon,layer\n1,2,Caf\xE9\n3,4,Caf\xC3\xA9\n") << QStringList({u"Café|0,1|"_qs});
        QTest::newRow("CSV: no such column") << true << QByteArray("lat,lon,name,type\n1,2,a,b\n") << QStringList();
        QTest::newRow("CSV: no header") << true << QByteArray("2,1,Alpha\n4,3,Beta\n") << QStringList();
        // Before the first feature that names a layer, features are in the
        // empty name's layer; a MultiPoint's points in their feature's;
        // `layer` before `group`; a number as its text; a line is no POI.
        QTest::newRow("GeoJSON: a layer property")
            << false << readFile(dataFile(u"layers/layer-property.geojson"_qs))
            << QStringList({u"|0|"_qs, u"Hotels|1,4|"_qs, u"Sights|2,3,5|"_qs, u"3|6|"_qs});
        QTest::newRow("GeoJSON: a single feature")
            << false
            << QByteArray(R"({"type":"Feature","properties":{"Category":"Parks"},)"
                          R"("geometry":{"type":"Point","coordinates":[1,2]}})")
            << QStringList({u"Parks|0|"_qs});
        QTest::newRow("GeoJSON: no such property")
            << false
            << QByteArray(R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"name":"a"},)"
                          R"("geometry":{"type":"Point","coordinates":[1,2]}}]})")
            << QStringList();
        QTest::newRow("GeoJSON: a value that is no text or number")
            << false
            << QByteArray(R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"layer":[1]},)"
                          R"("geometry":{"type":"Point","coordinates":[1,2]}}]})")
            << QStringList();
    }

    void valueLayers()
    {
        QFETCH(bool, csv);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, layers);
        const LoadResult read = csv ? readCsv(text, u"t.csv"_qs) : readGeoJson(text, u"t.geojson"_qs);
        QCOMPARE(describeLayers(read.layers), layers);
    }

    // Layer names become category names the device takes: mended, never
    // refused, and no two alike on a card that ignores letter case.
    void categoryNames_data()
    {
        QTest::addColumn<QStringList>("layers");
        QTest::addColumn<QStringList>("categories");
        const QString longest(kMaxCategoryName, u'x');
        QTest::newRow("ASCII-safe") << QStringList({u"Cafés"_qs, u"Bäckerei / Konditorei"_qs, u"Tours: "_qs})
                                    << QStringList({u"Cafes"_qs, u"Baeckerei Konditorei"_qs, u"Tours"_qs});
        QTest::newRow("nothing usable left")
            << QStringList({u"東京"_qs, u"Museums"_qs, u""_qs, u"..."_qs})
            << QStringList({u"Layer 1"_qs, u"Museums"_qs, u"Layer 2"_qs, u"Layer 3"_qs});
        QTest::newRow("a layer called Layer 1") << QStringList({u"日本"_qs, u"layer 1"_qs})
                                                << QStringList({u"Layer 2"_qs, u"layer 1"_qs});
        QTest::newRow("device names") << QStringList({u"CON"_qs, u"com1.txt"_qs, u"Nul"_qs, u"Console"_qs})
                                      << QStringList({u"CON_"_qs, u"com1_.txt"_qs, u"Nul_"_qs, u"Console"_qs});
        QTest::newRow("duplicates differing in case")
            << QStringList({u"Food"_qs, u"FOOD"_qs, u"food"_qs, u"Café"_qs, u"Cafe"_qs})
            << QStringList({u"Food"_qs, u"FOOD 2"_qs, u"food 3"_qs, u"Cafe"_qs, u"Cafe 2"_qs});
        QTest::newRow("a number taken by a later layer") << QStringList({u"A"_qs, u"a"_qs, u"A 2"_qs})
                                                         << QStringList({u"A"_qs, u"a 3"_qs, u"A 2"_qs});
        QTest::newRow("too long") << QStringList({longest + u"yyy"_qs, longest})
                                  << QStringList({longest, longest.left(kMaxCategoryName - 2) + u" 2"_qs});
        QTest::newRow("cut before a blank") << QStringList({QString(kMaxCategoryName - 1, u'a') + u" b"_qs})
                                            << QStringList({QString(kMaxCategoryName - 1, u'a')});
    }

    void categoryNames()
    {
        QFETCH(QStringList, layers);
        QFETCH(QStringList, categories);
        QList<PoiLayer> in;
        for (const QString &name : layers)
            in.append(PoiLayer{name, {quint32(in.size())}, {}, {}});
        QStringList names;
        for (const LayerCategory &category : layerCategories(in, in.size(), u"Favourites"_qs)) {
            QCOMPARE(categoryNameProblem(category.name), QString());
            names.append(category.name);
        }
        QCOMPARE(names, categories);
    }

    // A layer without a record in the list is no category and takes no name;
    // the others keep their records and icons.
    void categoriesOfLayersWithRecords()
    {
        const QList<PoiLayer> layers{{u"Gone"_qs, {7, 9}, u"g.png"_qs, "G"},
                                     {u"Mixed"_qs, {0, 8, 2}, u"m.png"_qs, "M"},
                                     {u"Empty"_qs, {}, {}, {}},
                                     {u"Gone"_qs, {1}, {}, {}}};
        const QList<LayerCategory> categories = layerCategories(layers, 5, u"Favourites"_qs);
        QCOMPARE(categories.size(), 2);
        QCOMPARE(categories[0].name, u"Mixed"_qs);
        QCOMPARE(categories[0].records, QList<quint32>({0, 2}));
        QCOMPARE(categories[0].iconHref, u"m.png"_qs);
        QCOMPARE(categories[0].iconPicture, QByteArray("M"));
        QCOMPARE(categories[1].name, u"Gone"_qs);
        QCOMPARE(categories[1].records, QList<quint32>({1}));
    }

    // A file without layers is one category of all its POIs, named as the
    // caller says (mended like a layer's name); an empty one is none.
    void categoriesWithoutLayers()
    {
        const QList<LayerCategory> one = layerCategories({}, 3, u"Tankstellen Süd"_qs);
        QCOMPARE(one.size(), 1);
        QCOMPARE(one[0].name, u"Tankstellen Sued"_qs);
        QCOMPARE(one[0].records, QList<quint32>({0, 1, 2}));
        QVERIFY(one[0].iconHref.isEmpty() && one[0].iconPicture.isEmpty());
        QVERIFY(layerCategories({}, 0, u"Favourites"_qs).isEmpty());
    }

    // The My Maps export end to end: one category per layer with its picture.
    void myMapsCategories()
    {
        const LoadResult read = loadPath(dataFile(u"layers/mymaps.kmz"_qs));
        const QList<LayerCategory> categories = layerCategories(read.layers, read.records.count(), u"mymaps"_qs);
        QCOMPARE(categories.size(), 2);
        QCOMPARE(categories[0].name, u"Viewpoints"_qs);
        QCOMPARE(categories[1].name, u"Cafes"_qs);
        QCOMPARE(categories[1].records, QList<quint32>({3, 4}));
        QCOMPARE(categories[1].iconPicture, read.layers[1].iconPicture);
    }
};

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_core_layers.moc"
