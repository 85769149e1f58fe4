// The format table: which file names each side reads and which the save
// command writes, the lists of extensions the messages name, and loadFile,
// which opens a file and hands it to the format's reader.
#include "core/PoiBounds.h"
#include "core/formats/PoiFormats.h"
#include "tests/support/PoiTestSupport.h"
#include "core/QuillmereError.h"

#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;
using namespace quillmere;

namespace {

// "ov2", "gpx", "dump", or "-" for no format.
QString kindOf(const PoiFormat *format)
{
    // A null pointer means that no format takes the name. Giving it a text of its own lets a table
    // row state a refusal in the same column as a format.
    if (!format)
        return QStringLiteral("-");
    // The switch has no default label, so a compiler that warns about unhandled enumerators can
    // point here when FormatKind grows.
    switch (format->kind) {
    case FormatKind::Ov2:
        return QStringLiteral("ov2");
    case FormatKind::Gpx:
        return QStringLiteral("gpx");
    case FormatKind::Dump:
        return QStringLiteral("dump");
    case FormatKind::Csv:
        return QStringLiteral("csv");
    case FormatKind::Kml:
        return QStringLiteral("kml");
    case FormatKind::Kmz:
        return QStringLiteral("kmz");
    case FormatKind::GeoJson:
        return QStringLiteral("geojson");
    }
    // Reached only by a value that no case lists. No row expects "?", so such a format fails its
    // comparison instead of passing for another one.
    return QStringLiteral("?");
}

// The macro has to expand to a plain string literal, because QStringLiteral works on literals
// only. The rows append paths that start with a slash.
const QString kData = QStringLiteral(QUILLMERE_TEST_DATA);

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with _data adds, and a
// failed check ends only the current row. The checks go from picking a format by name, through
// reading with it, to writing and reading back.
class TestFormats : public QObject {
    Q_OBJECT

private slots:
    // The three result columns hold kindOf's texts. They differ where a format serves one side
    // only: a backup is "dump" on the left and "-" elsewhere, and a .kmz can be read on both sides
    // but not written.
    void chosenByFileName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("favourites"); // read on the left
        QTest::addColumn<QString>("pois");       // read on the right
        QTest::addColumn<QString>("written");    // by the save command
        QTest::newRow("ov2") << "/a/b.ov2" << "ov2" << "ov2" << "ov2";
        QTest::newRow("OV2 in capitals") << "/a/b.OV2" << "ov2" << "ov2" << "ov2";
        QTest::newRow("gpx, mixed case") << "b.Gpx" << "gpx" << "gpx" << "gpx";
        QTest::newRow("json") << "/a/b.JSON" << "dump" << "-" << "-";
        QTest::newRow("tar.gz: the last extension counts") << "/a/b.tar.gz" << "dump" << "-" << "-";
        QTest::newRow("gz in capitals") << "backup.json.GZ" << "dump" << "-" << "-";
        QTest::newRow("txt: a backup, left only") << "backup.txt" << "dump" << "-" << "-";
        QTest::newRow("TXT in capitals") << "C:\\Users\\me\\BACKUP.TXT" << "dump" << "-" << "-";
        QTest::newRow("csv") << "b.csv" << "csv" << "csv" << "csv";
        QTest::newRow("CSV in capitals") << "/a/B.CSV" << "csv" << "csv" << "csv";
        QTest::newRow("kml") << "b.kml" << "kml" << "kml" << "kml";
        QTest::newRow("kmz: read, not written") << "b.Kmz" << "kmz" << "kmz" << "-";
        QTest::newRow("geojson") << "b.geojson" << "geojson" << "geojson" << "geojson";
        QTest::newRow("GeoJSON in mixed case") << "b.GeoJSON" << "geojson" << "geojson" << "geojson";
        QTest::newRow("xls unknown") << "b.xls" << "-" << "-" << "-";
        QTest::newRow("xml unknown") << "b.xml" << "-" << "-" << "-";
        // The last dot stands before the last slash, so it belongs to the folder and the file "b"
        // has no extension. The next row asks the same of a backslash, which therefore counts as a
        // separator whatever system the test runs on.
        QTest::newRow("dot in a folder name") << "/a.ov2/b" << "-" << "-" << "-";
        QTest::newRow("dot in a Windows folder name") << "C:\\a.gpx\\b" << "-" << "-" << "-";
        QTest::newRow("a known extension not last") << "b.ov2.bak" << "-" << "-" << "-";
        QTest::newRow("name ends in a dot") << "b." << "-" << "-" << "-";
        QTest::newRow("no extension") << "ov2" << "-" << "-" << "-";
        QTest::newRow("empty") << "" << "-" << "-" << "-";
    }
    void chosenByFileName()
    {
        QFETCH(QString, file);
        // QTEST compares with the current row's value in the named column, which is why only the
        // file name is fetched above.
        QTEST(kindOf(formatForReading(file, ListSide::Favourites)), "favourites");
        QTEST(kindOf(formatForReading(file, ListSide::Pois)), "pois");
        QTEST(kindOf(formatForWriting(file)), "written");
    }

    void fileExtension_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("extension");
        // The extension comes back with its dot and in the case it was written in, so whoever
        // looks it up in the table has to ignore case.
        QTest::newRow("kept as written") << "/a/b.Ov2" << ".Ov2";
        QTest::newRow("last one") << "b.tar.gz" << ".gz";
        QTest::newRow("not from a folder") << "/a.b/c" << "";
        QTest::newRow("not from a Windows folder") << "a.b\\c" << "";
    }
    void fileExtension()
    {
        QFETCH(QString, file);
        // The qualification is needed: inside the class, the plain name finds this slot, which
        // hides the function under test.
        QTEST(quillmere::fileExtension(file), "extension");
    }

    // The texts the messages show for "which files can I open / save".
    void extensionLists()
    {
        // The texts are compared whole, so the order, the commas and the final "or" count too. A
        // format added to the table changes these strings. The left side has .txt, .json and .gz
        // in addition to the right side's list.
        QCOMPARE(readableExtensions(ListSide::Favourites),
                 u".ov2, .gpx, .txt, .json, .gz, .csv, .kml, .kmz or .geojson"_qs);
        QCOMPARE(readableExtensions(ListSide::Pois), u".ov2, .gpx, .csv, .kml, .kmz or .geojson"_qs);
        QCOMPARE(writableExtensions(), u".ov2, .gpx, .csv, .kml or .geojson"_qs);
    }

    // Each format's reader is the one for its files: the fixtures read
    // through the table give their POIs (a .gz backup inflated on the way).
    void loadFileReadsWithTheFormat_data()
    {
        // Each expected POI reads name, ID, longitude, latitude, parted by bars. Positions are
        // whole numbers of 0.00001 degrees, so 1337770 stands for 13.3777 degrees east.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("pois");
        QTest::newRow("ov2") << kData + u"/ov2/favourites.ov2"_qs
                             << QStringList{u"Brandenburger Tor|1234-abcd|1337770|5251627"_qs,
                                            u"Café & Bar||1157549|4813743"_qs};
        QTest::newRow("gpx") << kData + u"/gpx/favourites.gpx"_qs
                             << QStringList{u"Brandenburger Tor|1234-abcd|1337770|5251630"_qs,
                                            u"Café & Bar||1157550|4813740"_qs};
        QTest::newRow("gzip backup") << kData + u"/dump/favourites.json.gz"_qs
                                     << QStringList{u"Würzburg Hbf|f1|993580|4980170"_qs,
                                                    u"Place Kléber|f2|774570|4858340"_qs};
        QTest::newRow("csv, ANSI with semicolons") << kData + u"/csv/semicolons-ansi.csv"_qs
                                                   << QStringList{u"Café \"Zentral\"|c-1|1637000|4821000"_qs,
                                                                  u"Müller||1340000|5250000"_qs};
        QTest::newRow("kmz") << kData + u"/kml/places.kmz"_qs
                             << QStringList{u"Brandenburger Tor|k-1|1337770|5251627"_qs,
                                            u"Café & Bar||1157549|4813743"_qs};
        // These are the records' texts, in which each letter the code page lacks has become one
        // question mark: two words of seven Cyrillic letters give seven marks, a blank and seven
        // marks.
        QTest::newRow("Takeout's saved places as a .json backup")
            << kData + u"/geojson/takeout-saved-places.json"_qs
            << QStringList{u"Brandenburger Tor||1337770|5251627"_qs, u"??????? ???????||3761756|5575583"_qs};
        QTest::newRow("older Takeout places as a .json backup")
            << kData + u"/geojson/takeout-old.json"_qs
            << QStringList{u"Marienplatz||1157549|4813743"_qs, u"Tour Eiffel||229448|4885837"_qs};
        QTest::newRow("geojson") << kData + u"/geojson/favourites.geojson"_qs
                                 << QStringList{u"Brandenburger Tor|1234-abcd|1337770|5251627"_qs,
                                                u"Café & Bar||1157549|4813743"_qs, u"??????|ru-1|3761756|5575583"_qs,
                                                u"Say \"hi\", then leave||-12574|-3386785"_qs};
    }
    void loadFileReadsWithTheFormat()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, pois);
        // The left side is asked because it alone reads the .json and .gz backups among the
        // fixtures.
        const PoiFormat *format = formatForReading(file, ListSide::Favourites);
        QVERIFY(format);
        const LoadResult r = loadFile(*format, file);
        QVERIFY(r.usable);
        QCOMPARE(describe(r), pois);
        QVERIFY(inFileOrder(r));
    }

    void loadFileOfAMissingFileNamesIt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("ov2") << "missing.ov2";
        QTest::newRow("gpx") << "missing.gpx";
        QTest::newRow("backup") << "no-such-backup.json";
        QTest::newRow("gzip backup") << "no-such-backup.json.gz";
        QTest::newRow("csv") << "missing.csv";
        QTest::newRow("kml") << "missing.kml";
        QTest::newRow("kmz") << "missing.kmz";
        QTest::newRow("geojson") << "missing.geojson";
    }
    void loadFileOfAMissingFileNamesIt()
    {
        QFETCH(QString, name);
        // The directory is new and empty for each row, so the named file cannot exist there. The
        // object removes it when the slot returns.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(name);
        const PoiFormat *format = formatForReading(path, ListSide::Favourites);
        QVERIFY(format);
        try {
            loadFile(*format, path);
            // Reached only if loadFile returns without throwing. QFAIL records the failure and
            // leaves the slot, so the handler below is not involved.
            QFAIL("no error");
        } catch (const QuillmereError &e) {
            // The full path has to appear between double quotes; the rest of the wording is left
            // open.
            QVERIFY2(e.message().contains(u'"' + path + u'"'), qPrintable(e.message()));
        }
    }

    // What a writable format writes, the same format reads back.
    void writeThenReadThroughTheTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("ov2") << "round.ov2";
        QTest::newRow("gpx") << "round.GPX";
        QTest::newRow("csv") << "round.csv";
        QTest::newRow("kml") << "round.KML";
        QTest::newRow("geojson") << "round.geojson";
    }
    void writeThenReadThroughTheTable()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(name);
        // The second POI has no ID and lies 0.00005 degrees from the meridian, so an empty text
        // and a very small number make the trip as well.
        const PoiList list = resultOf({{u"Müller"_qs, u"id-1"_qs, 1000000, -2000000}, {u"Zoo"_qs, {}, 5, 0}}).records;
        const PoiFormat *format = formatForWriting(path);
        QVERIFY(format && format->writable());
        // The time is a constant and not the clock's, so what is written does not depend on when
        // the test runs. The bounds are computed from the same list that is written.
        format->write(path, list, {poiBounds(list), false, QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC)});
        // This compares pointers: reading and writing have to arrive at the very same table entry,
        // not merely at two entries of one kind.
        QCOMPARE(formatForReading(path, ListSide::Pois), format);
        QCOMPARE(describe(loadFile(*format, path)), describe(list));
    }

    // A name with characters the code page lacks: the UTF-8 formats write
    // the row's own texts and read them back as the row's texts; OV2 and
    // GPX hold the record's substitutes. The records are the same either way.
    void textsBeyondTheCodePage_data()
    {
        // Narrow literals streamed into a row become QStrings decoded from UTF-8, so "Юг" can
        // stand beside the u"" texts.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");   // the row's, after reading back
        QTest::addColumn<QString>("detail"); // the same
        const QString moscow = u"Москва, 東京 & Łódź"_qs;
        // Letters with a near relative keep it, the others turn into question marks one for one:
        // "Łódź" becomes "Lódz" with its ó intact, "Москва" six marks and "東京" two.
        const QString substitute = u"??????, ?? & Lódz"_qs;
        QTest::newRow("csv") << "t.csv" << moscow << "Юг";
        QTest::newRow("kml") << "t.kml" << moscow << "Юг";
        QTest::newRow("geojson") << "t.geojson" << moscow << "Юг";
        QTest::newRow("ov2") << "t.ov2" << substitute << "??";
        QTest::newRow("gpx") << "t.gpx" << substitute << "??";
    }
    void textsBeyondTheCodePage()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, detail);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(name);
        writePois(path, {{u"Москва, 東京 & Łódź"_qs, u"Юг"_qs, 3761750, 5575580}}); // within GPX's 6 digits
        const LoadResult r = loadPath(path);
        // The record is the same for all five formats, so this expectation is no column. Only the
        // row's texts, checked below, depend on whether the file could hold the original
        // characters.
        QCOMPARE(describe(r), QStringList{u"??????, ?? & Lódz|??|3761750|5575580"_qs});
        QCOMPARE(rowTexts(r), QStringList{text});
        QCOMPARE(r.rows.detail(0, r.records), detail);
    }
};

// This main creates a QCoreApplication, so no display is needed. The .moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFormats)
#include "tst_core_formats.moc"
