// KML and KMZ files: placemarks as Google Earth, GPSBabel and hand-written
// files hold them, the errors of malformed or hostile documents and
// archives, the written document to the byte, and write-then-read. Large
// files are parsed in two halves at once: where the split falls must
// change nothing.
#include "core/formats/KmlFile.h"
#include "tests/support/FormatCases.h"
#include "core/QuillmereError.h"
#include "core/formats/XmlSplit.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include <minizip/zip.h>

#include <functional>
#include <utility>
#include <vector>

using namespace testsupport;
using namespace quillmere;

namespace {

// A zip archive of the given entries (name, content), deflated, made with
// minizip's writer in a temporary file.
QByteArray zipOf(const std::vector<std::pair<QByteArray, QByteArray>> &entries)
{
    // The directory and the archive in it are deleted when this goes out of scope, so the bytes
    // are read back before the function returns.
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(u"a.zip"_qs).toLocal8Bit();
    zipFile zip = zipOpen64(path.constData(), APPEND_STATUS_CREATE);
    // An empty result stands for failure. An archive without entries is not empty: it still has
    // its end record.
    if (!zip)
        return {};
    for (const auto &[name, content] : entries) {
        zip_fileinfo info{};
        // The last argument, 1, asks for 64-bit size fields, which can lengthen the entry's
        // header. The damaged-archive row of kmzErrors_data() picks its byte with that in mind.
        zipOpenNewFileInZip64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 1);
        zipWriteInFileInZip(zip, content.constData(), unsigned(content.size()));
        zipCloseFileInZip(zip);
    }
    // Closing writes the central directory, without which the file is no readable archive. Reading
    // it back has to wait for this.
    zipClose(zip, nullptr);
    return readFile(dir.filePath(u"a.zip"_qs));
}

// Both texts go in as they are, unescaped, so a row can put entities, markup or the raw bytes of
// another encoding into a name. They end at the first zero byte. Coordinates are longitude first,
// then latitude.
QByteArray placemark(const char *name, const char *coordinates)
{
    return QByteArray("<Placemark><name>") + name + "</name><Point><coordinates>" + coordinates +
           "</coordinates></Point></Placemark>";
}

// The declaration says UTF-8. Tests of other encodings build their own head, apart from the UTF-16
// ones, where the byte order mark overrules it.
QByteArray kml(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>" +
           body + "</Document></kml>\n";
}

// What reading gives: records, row texts and the skipped count, or the
// error message.
QStringList outcome(const std::function<LoadResult()> &read)
{
    // Success and failure both become a string list, so two ways of reading can be compared with
    // one QCOMPARE, whether the document is good or bad. An error's list has the message as its
    // single entry, with the line and column in it.
    try {
        const LoadResult r = read();
        return describe(r) + rowTexts(r) + QStringList{QString::number(r.skippedWithoutCoordinates)};
    } catch (const QuillmereError &e) {
        return {e.message()};
    }
}

// Every seventh placemark, from number 3 on, has no point and adds to the skipped count: 4 of 30,
// 9 of 60. Latitudes reach count - 1 + 0.25 degrees, so up to 90 placemarks stay on the map. Each
// ends its line, which gives errors further down distinct line numbers.
QByteArray manyPlacemarks(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        out += i % 7 == 3 ? "<Placemark><name>no point " + n + "</name></Placemark>\n"
                          : "<Placemark><name>P" + n + "</name><ExtendedData><Data name=\"id\"><value>id" + n +
                                "</value></Data></ExtendedData><Point><coordinates>" + n + ".5," + n +
                                ".25</coordinates></Point></Placemark>\n";
    }
    return out;
}

// The reader on bytes named "t.kml", also streamed a byte at a time; the
// writer's bytes.
FormatUnderTest kmlFormat()
{
    return {.extension = u".kml"_qs,
            .read = [](const QByteArray &bytes) { return readKml(bytes, u"t.kml"_qs); },
            .sameReads = {{u"streamed a byte at a time"_qs,
                           [](const QByteArray &bytes) {
                               // A new stream for each document. Fed this way, every tag, entity
                               // and multi-byte character longer than a byte arrives in pieces and
                               // has to be put together across calls. The view points at the
                               // loop's own copy of the character, so it is valid just for the
                               // duration of feed().
                               KmlStream stream(u"t.kml"_qs);
                               for (const char c : bytes)
                                   stream.feed(QByteArrayView(&c, 1));
                               return stream.finish();
                           }}},
            .format = [](const QString &fileName, const PoiList &records, const RowList *rows) {
                // `rows` may carry the Unicode texts that the records, held in a code page,
                // cannot.
                return formatKml(fileName, records, rows);
            }};
}

// An archive's bytes named "t.kmz", its document capped at 4096 bytes.
FormatUnderTest kmzFormat()
{
    // The cap is low so that a small test document can exceed it. No writer is set, as the tests
    // below only read this format.
    return {.extension = u".kmz"_qs,
            .read = [](const QByteArray &archive) { return readKmz(archive, u"t.kmz"_qs, 4096); }};
}

} // namespace

// Qt Test runs each slot once per row of its _data() partner. The plain reading, error, writing
// and round trip rows go through the shared checks with kmlFormat() or kmzFormat(); splits, layer
// icons and the choice by first bytes need code of their own.
class TestKml : public QObject {
    Q_OBJECT

private slots:
    void reads_data()
    {
        // A row holds the document, the expected records as name|id|longitude|latitude in
        // hundred-thousandths of a degree, and the number of skipped places. The coordinates 1,2
        // thus read as 100000|200000.
        addReadColumns();

        QTest::newRow("placemarks in nested folders, in document order")
            << kml("<Folder><name>A</name><Folder>" + placemark("Deep", "1,2") + "</Folder></Folder>" +
                   placemark("Top", "3,4") + "<Folder>" + placemark("Again", "5,6") + "</Folder>")
            << QStringList{u"Deep||100000|200000"_qs, u"Top||300000|400000"_qs, u"Again||500000|600000"_qs} << 0;
        // Elements are recognised by their local names: with no namespace, with an older one, or
        // behind a prefix, they mean the same.
        QTest::newRow("no namespace, KML 2.1, a prefix")
            << QByteArray("<kml><Placemark><name>A</name><Point><coordinates>1,2</coordinates></Point></Placemark>"
                          "<Placemark xmlns='http://earth.google.com/kml/2.1'><name>B</name><Point><coordinates>3,4"
                          "</coordinates></Point></Placemark><k:Placemark xmlns:k='http://www.opengis.net/kml/2.2'>"
                          "<k:name>C</k:name><k:Point><k:coordinates>5,6</k:coordinates></k:Point></k:Placemark>"
                          "</kml>")
            << QStringList{u"A||100000|200000"_qs, u"B||300000|400000"_qs, u"C||500000|600000"_qs} << 0;
        // The value is taken from the Data element whose name is "id", wherever it stands among
        // the others, and is trimmed. Its displayName must not get into the ID.
        QTest::newRow("ID from ExtendedData Data name=id, other data ignored")
            << kml("<Placemark><name>A</name><ExtendedData><Data name=\"note\"><value>no</value></Data>"
                   "<Data name=\"id\"><displayName>ID</displayName><value> k-1 </value></Data></ExtendedData>"
                   "<Point><coordinates>1,2</coordinates></Point></Placemark>")
            << QStringList{u"A|k-1|100000|200000"_qs} << 0;
        // Blanks may surround the numbers, even after the comma. The altitude 35.5 is dropped and
        // the second tuple, 14,53,0, ignored, so one point gives one record.
        QTest::newRow("altitude, blanks, line breaks and further tuples")
            << kml(placemark("A", "\n   13.3777, 52.51627 ,35.5\n   14,53,0 ") + placemark("B", "-0.12574,-33.86785"))
            << QStringList{u"A||1337770|5251627"_qs, u"B||-12574|-3386785"_qs} << 0;
        // The parser can deliver a name in several pieces, here cut by references, the CDATA
        // section and the comment. They must be joined before trimming, or the blanks between the
        // pieces would be lost.
        QTest::newRow("name with entities, CDATA and a comment; trimmed")
            << kml("<Placemark><name>\n  Caf&#233; &amp; <![CDATA[<Bar>]]><!-- c --> &#x20AC; </name>"
                   "<Point><coordinates>1,2</coordinates></Point></Placemark>")
            << QStringList{u"Café & <Bar> €||100000|200000"_qs} << 0;
        // A name counts when it is a direct child of the placemark. The style's and the point's
        // come earlier here, so taking the first name found would fail.
        QTest::newRow("the placemark's own name, not a style's or a point's")
            << kml("<Placemark><Style><name>style</name></Style><Point><name>pt</name><coordinates>1,2"
                   "</coordinates></Point><name>Own</name></Placemark>")
            << QStringList{u"Own||100000|200000"_qs} << 0;
        // The inner placemark ends first and so comes first. The outer one's text has to be kept
        // aside meanwhile: "Out" before and "er" after join to "Outer".
        QTest::newRow("a placemark inside a name: both read, the outer name whole")
            << kml("<Placemark><name>Out<Placemark><name>In</name><Point><coordinates>3,4</coordinates></Point>"
                   "</Placemark>er</name><Point><coordinates>1,2</coordinates></Point></Placemark>")
            << QStringList{u"In||300000|400000"_qs, u"Outer||100000|200000"_qs} << 0;
        // The line's coordinates are no points and make neither a record nor a skipped one. The
        // three points share the name, but the ID stays with the first: the other two records have
        // none.
        QTest::newRow("every point of a MultiGeometry, the ID on the first")
            << kml("<Placemark><name>Fairway buoys</name><ExtendedData><Data name=\"id\"><value>buoy-17</value>"
                   "</Data></ExtendedData><MultiGeometry><LineString><coordinates>9,9 8,8</coordinates>"
                   "</LineString><Point><coordinates>8.2915,54.75833,0</coordinates></Point>"
                   "<Point><coordinates>8.30417,54.7625,0</coordinates></Point>"
                   "<Point><coordinates>8.31683,54.76667,0</coordinates></Point></MultiGeometry></Placemark>")
            << QStringList{u"Fairway buoys|buoy-17|829150|5475833"_qs, u"Fairway buoys||830417|5476250"_qs,
                           u"Fairway buoys||831683|5476667"_qs}
            << 0;
        // The empty Point and the longitude 200 count one each, although the placemark does give a
        // record. The name follows the geometry, so the good point cannot be completed until the
        // placemark ends.
        QTest::newRow("a MultiGeometry's unusable points are counted")
            << kml("<Placemark><MultiGeometry><Point><coordinates>1,2</coordinates></Point><Point/>"
                   "<Point><coordinates>200,0</coordinates></Point></MultiGeometry><name>M</name></Placemark>")
            << QStringList{u"M||100000|200000"_qs} << 2;
        // The blanks are an ideographic space, no-break spaces and an em space. Trimming has to
        // happen on the Unicode text, as byte-wise trimming would leave them.
        QTest::newRow("Unicode blanks around name and ID")
            << kml("<Placemark><name>\xE3\x80\x80Kiosk\xC2\xA0</name><ExtendedData><Data name=\"id\">"
                   "<value>\xE2\x80\x83k-2\xC2\xA0</value></Data></ExtendedData>"
                   "<Point><coordinates>1,2</coordinates></Point></Placemark>")
            << QStringList{u"Kiosk|k-2|100000|200000"_qs} << 0;
        QTest::newRow("no name") << kml("<Placemark><Point><coordinates>1,2</coordinates></Point></Placemark>")
                                 << QStringList{u"||100000|200000"_qs} << 0;
        // Five are skipped: a line, an empty point, words for numbers, one number alone, and a
        // longitude past 180. The limits themselves, 180 and -90, are still valid.
        QTest::newRow("placemarks without a usable point are skipped and counted")
            << kml("<Placemark><name>Line</name><LineString><coordinates>1,2 3,4</coordinates></LineString>"
                   "</Placemark><Placemark><name>Empty point</name><Point/></Placemark>" +
                   placemark("Text", "east,north") + placemark("One number", "1") +
                   placemark("Off the map", "181,0") + placemark("OK", "180,-90"))
            << QStringList{u"OK||18000000|-9000000"_qs} << 5;
        // 13.000025 degrees is 1300002.5 units and goes down to 1300002, while 10.000015 is
        // 1000001.5 and goes up to 1000002. Rounding halves up would turn the first into 1300003.
        QTest::newRow("rounding ties to even") << kml(placemark("Tie", "13.000025,10.000015"))
                                               << QStringList{u"Tie||1300002|1000002"_qs} << 0;
        QTest::newRow("UTF-8 byte order mark") << "\xEF\xBB\xBF" + kml(placemark("M\xC3\xBCller", "1,2"))
                                               << QStringList{u"Müller||100000|200000"_qs} << 0;
        // 0x80 is the euro sign in Windows-1252 but a control character in ISO-8859-1, so this row
        // tells the two apart.
        QTest::newRow("declared Windows-1252")
            << QByteArray("<?xml version='1.0' encoding='windows-1252'?><kml>") + placemark("M\xFCller \x80", "1,2") +
                   "</kml>"
            << QStringList{u"Müller €||100000|200000"_qs} << 0;
        // A document without placemarks is a valid, empty result and not an error.
        QTest::newRow("an empty document") << kml({}) << QStringList{} << 0;
    }
    void reads() { checkRead(kmlFormat()); }

    void utf16()
    {
        // The text still declares UTF-8 while its bytes are UTF-16. The byte order mark has to win
        // over the declaration.
        const QString text = QString::fromUtf8(kml(placemark("Мир", "1,2")));
        QByteArray le("\xFF\xFE");
        // Low byte first, as the mark FF FE announces.
        for (const QChar c : text)
            le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        const LoadResult r = readKml(le, u"t.kml"_qs);
        QCOMPARE(rowTexts(r), QStringList{u"Мир"_qs});
        // The records' code page has no Cyrillic, so each letter turns into one question mark
        // there. The row text above keeps the real name.
        QCOMPARE(describe(r), QStringList{u"???||100000|200000"_qs});
    }

    // A declared encoding other than UTF-8 and Windows-1252 is decoded; the
    // names keep their own text. Streamed a byte at a time (a Shift_JIS
    // character cut in two), the outcome is the same.
    void declaredEncodings_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("names");
        const auto declared = [](const char *encoding, const QByteArray &name) {
            return QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>\n<kml><Document>" +
                   placemark(name.constData(), "1,2") + "</Document></kml>\n";
        };
        QTest::newRow("windows-1250 file") << readFile(dataFile(u"kml/windows-1250.kml"_qs))
                                           << QStringList{u"Łódź Žižkov"_qs, u"Brno – náměstí Svobody"_qs};
        // The literal is cut in two because a hex escape takes every hex digit that follows:
        // without the cut the "d" would become part of \xF3.
        QTest::newRow("ISO-8859-2") << declared("ISO-8859-2", "\xA3\xF3" "d\xBC \xAEi\xBEkov")
                                    << QStringList{u"Łódź Žižkov"_qs};
        QTest::newRow("windows-1251") << declared("windows-1251", "\xCA\xE8\xBF\xE2") << QStringList{u"Київ"_qs};
        QTest::newRow("KOI8-R") << declared("KOI8-R", "\xED\xCF\xD3\xCB\xD7\xC1") << QStringList{u"Москва"_qs};
        // Each character takes two bytes, so a stream fed single bytes has to hold the first until
        // the second arrives.
        QTest::newRow("Shift_JIS") << declared("Shift_JIS", "\x93\x8C\x8B\x9E") << QStringList{u"東京"_qs};
    }
    void declaredEncodings()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, names);
        const LoadResult r = readKml(text, u"t.kml"_qs);
        // The row texts are compared and not the records, whose code page would turn letters such
        // as the Cyrillic ones into question marks.
        QCOMPARE(rowTexts(r), names);
        QCOMPARE(r.skippedWithoutCoordinates, qsizetype(0));
        KmlStream stream(u"t.kml"_qs);
        for (const char c : text)
            stream.feed(QByteArrayView(&c, 1));
        QCOMPARE(rowTexts(stream.finish()), names);
    }

    void errors_data()
    {
        addErrorColumns();
        // Columns count from 1 and point at the name in the wrong end tag: two tags of 11 and 6
        // characters, the x and "</" fill columns 1 to 20.
        QTest::newRow("mismatched tag") << QByteArray("<kml>\n<Placemark><name>x</Point></kml>")
                                        << u"\"t.kml\" is not a readable XML file: mismatched tag (line 2, column 21)."_qs;
        // The position is the end of the input, one past the 11 characters of the open tag.
        QTest::newRow("cut off") << QByteArray("<kml>\n<Placemark>")
                                 << u"\"t.kml\" is not a readable XML file: no element found (line 2, column 12)."_qs;
        QTest::newRow("entity declaration")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE kml [\n<!ENTITY lol \"lol\">\n]>\n<kml>&lol;</kml>")
            << u"\"t.kml\" is not a readable XML file: entity declarations are not allowed (line 3, column 14)."_qs;
        // Column 54 is the ">" that closes the declaration, so the reader gives up there and does
        // not reach the reference behind it.
        QTest::newRow("external entity, never loaded")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE kml [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                          "<kml>&x;</kml>")
            << u"\"t.kml\" is not a readable XML file: entity declarations are not allowed (line 2, column 54)."_qs;
        QTest::newRow("undeclared entity") << QByteArray("<kml><Placemark><name>&x;</name></Placemark></kml>")
                                           << u"\"t.kml\" is not a readable XML file: undefined entity (line 1, "
                                              "column 23)."_qs;
        QTest::newRow("an encoding no decoder knows")
            << QByteArray("<?xml version=\"1.0\" encoding=\"x-martian-7\"?><kml/>")
            << u"\"t.kml\" is not a readable XML file: the encoding \"x-martian-7\" is not supported (line 1, "
               "column 1)."_qs;
        QByteArray deep;
        // The kml element is the first level, so the 256th Folder would be the 257th and is
        // refused. The column is just past it: 5 + 256 * 8 = 2053 characters, then 2054.
        for (int i = 0; i < kMaxKmlDepth; ++i)
            deep += "<Folder>";
        QTest::newRow("nesting too deep")
            << "<kml>" + deep
            << u"\"t.kml\" is not a readable XML file: elements are nested deeper than 256 levels (line 1, column "
               "2054)."_qs;
    }
    void errors() { checkError(kmlFormat()); }

    void splitAnywhereChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        const QByteArray many = manyPlacemarks(60);
        const QByteArray half = manyPlacemarks(30);
        QTest::newRow("placemarks") << kml(many);
        // A split inside the nested folders leaves the second half with end tags whose start tags
        // lie in the first half.
        QTest::newRow("placemarks in folders")
            << kml("<Folder><name>A</name>" + half + "</Folder>\n<Folder>" + half + "<Folder>" + half +
                   "</Folder></Folder>");
        // The loop in the test looks for the bytes "<Placemark" and so also splits at these two,
        // which are no tags. The result must be the same there too.
        QTest::newRow("placemark tags in a comment and CDATA")
            << kml(half + "<!-- <Placemark> -->\n<![CDATA[<Placemark>]]>\n" + half);
        // A split at an inner placemark falls while the outer one is still open, so the halves
        // cannot be treated as separate lists of complete placemarks.
        QTest::newRow("a placemark in a placemark") << kml(half + "<Placemark>" + half + "</Placemark>\n" + half);
        // The name is Cyrillic, so its record and its row text differ. Joining the halves must
        // keep each text with its own record.
        QTest::newRow("names the code page lacks")
            << kml(half + placemark("\xD0\x9C\xD0\xB8\xD1\x80", "1,2") + "\n" + half);
        QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + kml(many);
        // The declaration stands in the first half, but the second needs its encoding as well, or
        // these letters would read wrongly there.
        QTest::newRow("declared windows-1250")
            << "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<kml><Document>" + half +
                   placemark("\xA3\xF3" "d\x9F", "1,2") + "\n" + half + "</Document></kml>\n";
        QTest::newRow("MultiGeometry placemarks")
            << kml(half + "<Placemark><name>M</name><MultiGeometry><Point><coordinates>1,2</coordinates></Point>"
                          "<Point><coordinates>3,4</coordinates></Point></MultiGeometry></Placemark>\n" + half);
        // The message holds line and column of the whole document, so an error found in the second
        // half has to be reported as if counted from the start.
        QTest::newRow("mismatched tag after the middle") << kml(half + half + "<Placemark><name>x</nam>\n" + half);
        QTest::newRow("undeclared entity after the middle") << kml(half + half + placemark("&x;", "1,2"));
        // A repeated attribute is an XML error. With the split at this very tag the error lies on
        // the second half's first line, where the line number and the column both depend on the
        // split.
        QTest::newRow("error on the split tag's line") << kml(half + "<Placemark a=\"1\" a=\"2\">\n" + half);
        // The closing tags and the last line break take 18 bytes. The other two cut the ">" off
        // the last placemark's end tag, so the input stops inside a tag.
        QTest::newRow("cut off") << kml(many).chopped(20);
        QTest::newRow("text after the root") << kml(many) + "tail";
        QByteArray deep;
        for (int i = 0; i < kMaxKmlDepth; ++i)
            deep += "<Folder>";
        // The kml and Document elements are already open, so the 255th Folder goes too deep. A
        // second half that counted its levels from zero would find all 256 within the limit.
        QTest::newRow("nesting too deep after the middle") << kml(many + deep);
    }
    void splitAnywhereChangesNothing()
    {
        QFETCH(QByteArray, text);
        // The reading in one go is the yardstick, be it records or an error message; no row needs
        // an expected value of its own.
        const QStringList sequential = outcome([&] { return readKml(text, u"t.kml"_qs); });
        const auto split = [&](qint64 at) {
            // Two devices on the same bytes, because each half needs a read position of its own.
            QBuffer first(&text);
            QBuffer second(&text);
            first.open(QIODevice::ReadOnly);
            second.open(QIODevice::ReadOnly);
            // readKml() gets just the first device. The split is set up by this object, which
            // therefore has to be made before the call and live until it returns.
            const XmlSplitForTests halves(first, &second, at, 64);
            return readKml(first, u"t.kml"_qs);
        };
        // Every place where a placemark tag seems to start is tried, from the first, with almost
        // nothing before it, to the last. End tags do not match, since "</" differs from "<P".
        for (qsizetype at = text.indexOf("<Placemark"); at >= 0; at = text.indexOf("<Placemark", at + 1))
            QCOMPARE(outcome([&] { return split(at); }), sequential);
    }

    // The first entry whose name ends in .kml is the document, wherever it
    // stands and whatever else the archive holds.
    void kmzReadsTheFirstKmlEntry()
    {
        // The suffix counts in capitals and inside a folder too. The usual name doc.kml gets no
        // preference, because it comes later in the archive.
        const QByteArray archive = zipOf({{"images/icon.png", "\x89PNG"},
                                          {"files/First.KML", kml(placemark("First", "1,2"))},
                                          {"doc.kml", kml(placemark("Second", "3,4"))}});
        QVERIFY(!archive.isEmpty());
        QBuffer buffer;
        buffer.setData(archive);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // This overload reads from a device and is given no cap, unlike the byte array form in
        // kmzFormat().
        QCOMPARE(describe(readKmz(buffer, u"t.kmz"_qs)), QStringList{u"First||100000|200000"_qs});
    }

    void kmzDecodesTheDeclaredEncoding()
    {
        QBuffer buffer;
        buffer.setData(zipOf({{"doc.kml", readFile(dataFile(u"kml/windows-1250.kml"_qs))}}));
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // The parentheses round the list are needed: the preprocessor does not see braces as
        // grouping, so the comma would split the macro's arguments.
        QCOMPARE(rowTexts(readKmz(buffer, u"t.kmz"_qs)), (QStringList{u"Łódź Žižkov"_qs, u"Brno – náměstí Svobody"_qs}));
    }

    // A layer's icon that names a file of the archive comes with its bytes:
    // relative to the document's folder, else to the archive's root; a link
    // elsewhere, a missing file or one too large keep only the href.
    void kmzLayerIcons_data()
    {
        QTest::addColumn<QByteArray>("documentName");
        QTest::addColumn<QByteArray>("href");
        QTest::addColumn<QByteArray>("pictureName");
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<QByteArray>("expected");
        // A PNG signature with no picture behind it. That is enough, as the bytes are to be handed
        // on unchanged and not decoded.
        const QByteArray png("\x89PNG\r\n\x1a\n icon");
        QTest::newRow("My Maps") << QByteArray("doc.kml") << QByteArray("images/icon-1.png")
                                 << QByteArray("images/icon-1.png") << png << png;
        // The href is resolved from the document's folder: "files/" and "icons/a.png" make the
        // entry's name.
        QTest::newRow("beside a document in a folder")
            << QByteArray("files/doc.kml") << QByteArray("icons/a.png") << QByteArray("files/icons/a.png") << png
            << png;
        // There is no files/icons/a.png, so the second try, from the root, finds the picture. The
        // leading "./" must be dropped for the lookup.
        QTest::newRow("from the root, the document in a folder")
            << QByteArray("files/doc.kml") << QByteArray("./icons/a.png") << QByteArray("icons/a.png") << png << png;
        // The archive does hold an entry of exactly this name. It must still not be taken, as an
        // address is not a path inside the archive.
        QTest::newRow("a link elsewhere") << QByteArray("doc.kml") << QByteArray("https://example.org/a.png")
                                          << QByteArray("https://example.org/a.png") << png << QByteArray();
        QTest::newRow("missing") << QByteArray("doc.kml") << QByteArray("images/b.png")
                                 << QByteArray("images/a.png") << png << QByteArray();
        // One byte above the limit the picture is left out whole and not cut short. The next row
        // shows that the limit itself is still allowed.
        QTest::newRow("too large") << QByteArray("doc.kml") << QByteArray("a.png") << QByteArray("a.png")
                                   << QByteArray(kMaxLayerIconSize + 1, 'x') << QByteArray();
        QTest::newRow("as large as allowed") << QByteArray("doc.kml") << QByteArray("a.png") << QByteArray("a.png")
                                             << QByteArray(kMaxLayerIconSize, 'x')
                                             << QByteArray(kMaxLayerIconSize, 'x');
    }

    void kmzLayerIcons()
    {
        QFETCH(QByteArray, documentName);
        QFETCH(QByteArray, href);
        QFETCH(QByteArray, pictureName);
        QFETCH(QByteArray, picture);
        QFETCH(QByteArray, expected);
        // Two folders use one style, which gives two layers with the same icon. The second layer
        // must get the picture as well, not just the one that met it first.
        const QByteArray document =
            kml("<Style id=\"s\"><IconStyle><Icon><href>" + href + "</href></Icon></IconStyle></Style>" +
                "<Folder><name>One</name><Placemark><styleUrl>#s</styleUrl><Point><coordinates>1,2</coordinates>"
                "</Point></Placemark></Folder><Folder><name>Two</name><Placemark><styleUrl>#s</styleUrl><Point>"
                "<coordinates>3,4</coordinates></Point></Placemark></Folder>");
        const LoadResult read = readKmz(zipOf({{documentName, document}, {pictureName, picture}}), u"t.kmz"_qs);
        QCOMPARE(read.layers.size(), 2);
        for (const PoiLayer &layer : read.layers) {
            // The href stays as the document wrote it, "./" included, also when no picture was
            // found.
            QCOMPARE(layer.iconHref, QString::fromUtf8(href));
            QCOMPARE(layer.iconPicture, expected);
        }
    }

    void kmzErrors_data()
    {
        addErrorColumns();
        // A placemark takes 82 bytes, so 400 make 32,800, well over the cap of 4096. Being
        // repetitive they deflate to very little: the cap has to count inflated bytes and not the
        // entry's size in the archive.
        const QByteArray doc = kml(placemark("A", "1,2").repeated(400));
        QTest::newRow("not a zip") << QByteArray("<kml/>")
                                   << u"\"t.kmz\" is not a readable KMZ file: it is not a zip archive."_qs;
        // An entry is chosen by its name. A KML document called doc.xml does not count, nor does a
        // folder called "kml/".
        QTest::newRow("no .kml entry") << zipOf({{"doc.xml", doc}, {"kml/", {}}})
                                       << u"\"t.kmz\" is not a readable KMZ file: it holds no .kml document."_qs;
        QTest::newRow("expands beyond the cap")
            << zipOf({{"doc.kml", doc}})
            << u"\"t.kmz\" is not a readable KMZ file: its document is larger than 4096 bytes."_qs;
        // 3000 bytes stay below the cap, so the damage is the one thing that can go wrong.
        QByteArray damaged = zipOf({{"doc.kml", doc.first(3000)}});
        // The header takes 30 bytes, the name "doc.kml" 7 and the 64-bit sizes up to 20, so byte
        // 60 lies behind them. The XOR with a nonzero value is sure to change it.
        damaged[60] = char(damaged[60] ^ 0x55); // inside the deflated data
        QTest::newRow("damaged") << damaged << u"\"t.kmz\" is not a readable KMZ file: its document is damaged."_qs;
        // The message names the archive, but line and column are those of the document inside it.
        // It speaks of XML, since the archive itself was fine.
        QTest::newRow("a malformed document inside")
            << zipOf({{"doc.kml", "<kml>\n<Placemark></kml>"}})
            << u"\"t.kmz\" is not a readable XML file: mismatched tag (line 2, column 14)."_qs;
    }
    void kmzErrors() { checkError(kmzFormat()); }

    // A file is read as what its first bytes show, whatever its extension
    // says: a zip archive as KMZ, a document as KML.
    void fixtures_data()
    {
        addFixtureColumns();
        QTest::newRow("a KMZ archive named .kml")
            << u"kml/zipped-named-kml.kml"_qs << QStringList{u"Geirangerfjorden utsiktspunkt"_qs, u"Trollstigen"_qs}
            << QStringList{u"Geirangerfjorden utsiktspunkt||720667|6210083"_qs, u"Trollstigen||766389|6245639"_qs}
            << 0;
        QTest::newRow("a KML document named .kmz")
            << u"kml/plain-named-kmz.kmz"_qs << QStringList{u"Camping Les Pins"_qs, u"Camping du Lac"_qs}
            << QStringList{u"Camping Les Pins|c-017|387701|4352812"_qs, u"Camping du Lac||401530|4361205"_qs} << 1;
    }
    void fixtures() { checkFixture(); }

    // What the first bytes show decides through the format table too when
    // the file cannot be read: the message names what the file is.
    void firstBytesDecide_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected"); // part of the message, or the records
        const QByteArray doc = kml(placemark("A", "1,2"));
        QByteArray utf16("\xFF\xFE");
        // A zero byte after each character is UTF-16, low byte first, as long as the document is
        // pure ASCII, which this one is.
        for (const char c : doc)
            utf16.append(c).append('\0');
        // Without entries the archive starts with its end record and not with an entry's header.
        // It must be known as an archive all the same.
        QTest::newRow(".kml, an empty archive") << "t.kml" << zipOf({}) << "is not a readable KMZ file";
        QTest::newRow(".kml, an archive without a document")
            << "t.kml" << zipOf({{"doc.xml", doc}}) << "is not a readable KMZ file: it holds no .kml document.";
        // It begins with the letters PK, as archives do, but is none. With nothing else to go by,
        // the extension .kmz shapes the message.
        QTest::newRow(".kmz, neither archive nor document")
            << "t.kmz" << QByteArray("PKZIP? no") << "is not a readable KMZ file: it is not a zip archive.";
        QTest::newRow(".kmz, empty") << "t.kmz" << QByteArray()
                                     << "is not a readable KMZ file: it is not a zip archive.";
        // The same bytes inside an archive give the same XML error in kmzErrors_data(). Here they
        // must not be reported as a bad zip file just because of the extension.
        QTest::newRow(".kmz, a malformed document")
            << "t.kmz" << QByteArray("<kml>\n<Placemark></kml>")
            << "is not a readable XML file: mismatched tag (line 2, column 14).";
        QTest::newRow(".kmz, a document after a byte order mark")
            << "t.kmz" << "\xEF\xBB\xBF" + doc << "A||100000|200000";
        // Blanks are allowed before the root when there is no XML declaration, so recognising a
        // document has to look past them.
        QTest::newRow(".kmz, a document without declaration after blanks")
            << "t.kmz" << " \r\n\t<kml>" + placemark("A", "1,2") + "</kml>" << "A||100000|200000";
        QTest::newRow(".kmz, a UTF-16 document") << "t.kmz" << utf16 << "A||100000|200000";
        QTest::newRow(".KML, an archive") << "t.KML" << zipOf({{"doc.kml", doc}}) << "A||100000|200000";
    }
    void firstBytesDecide()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(file);
        QVERIFY(writeFile(path, bytes));
        const QStringList got = outcome([&] { return loadPath(path); });
        // The outcome has several entries on success and one on failure. Joined, both can be
        // searched for the expected part, and the whole text shows up when the check fails.
        QVERIFY2(got.join(u'\n').contains(expected), qPrintable(got.join(u'\n')));
    }

    void writes_data()
    {
        addWriteColumns();
        // The expected bytes come from a stored file, so a deliberate change of the writer's
        // output, even in its blanks, needs that file changed along with it.
        QTest::newRow("the golden file") << resultOf(examplePois()) << true << readFile(dataFile(u"kml/favourites.kml"_qs));
    }
    void writes() { checkWrite(kmlFormat()); }

    void roundTrip_data()
    {
        addRoundTripColumns();
        // The coordinates take in both extremes, 180 and 90 degrees either way, the point 0,0,
        // which is a real place and not a missing one, and the smallest step of one unit. An XML
        // parser turns a plain CR LF into LF, so the carriage return survives only if it is
        // written as a character reference. The Japanese name depends on the row texts, and the
        // last record has an ID without a name.
        addRoundTripRow("markup characters, line breaks, Japanese, no name",
                        resultOf({{u"<&> \"quoted\" 'apostrophe'"_qs, u"<id>"_qs, 18000000, 9000000},
                                  {u"Line\r\nbreak"_qs, {}, -18000000, -9000000},
                                  {u"東京"_qs, u"jp"_qs, 0, 0},
                                  {{}, u"only an id"_qs, 1, -1}}));
    }
    void roundTrip() { checkRoundTrip(kmlFormat()); }
};

QTEST_GUILESS_MAIN(TestKml)
#include "tst_core_kml.moc"
