// The GPX writer's exact text (layout, escaping, coordinates, time) and the
// GPX reader: encodings, case-insensitive names, the own-document mark,
// coordinate attributes, malformed and hostile documents.
#include "core/formats/GpxFile.h"
#include "core/PoiBounds.h"
#include "core/formats/PoiFormats.h"
#include "tests/support/FormatCases.h"
#include "core/QuillmereConfig.h"
#include "core/QuillmereError.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;
using namespace quillmere;

namespace {

// One fixed instant stands in for the clock, so the writer's output can be compared byte for byte.
// formatsTime expects it to print as 2024-05-01T12:34:56.789Z.
const QDateTime kWritten = writtenAt();

// Reads a document and renders each POI as "name|id|lon|lat", the form the expected lists use.
// QVERIFY can't be used in a function that returns a value, so a wrong row order comes back as a
// sentence that matches no expected list and fails the caller's QCOMPARE.
QStringList parse(const QByteArray &xml)
{
    const LoadResult r = readGpx(xml, QStringLiteral("test.gpx"));
    if (!inFileOrder(r))
        return {QStringLiteral("rows not one per record in file order")};
    return describe(r);
}

// The reader on bytes named "test.gpx", the writer's bytes at kWritten.
FormatUnderTest gpx()
{
    // The RowList parameter stays unnamed because the GPX text is built from the records alone.
    // Bounds are computed from the same records, and the time is pinned to kWritten so that two
    // runs give the same bytes.
    return {.extension = u".gpx"_qs,
            .read = [](const QByteArray &bytes) { return readGpx(bytes, u"test.gpx"_qs); },
            .format = [](const QString &fileName, const PoiList &records, const RowList *) {
                return formatGpx(fileName, records, poiBounds(records), kWritten);
            }};
}

// Goes through the format lookup and the file loader instead of calling readGpx, so that errors
// name the real path. The lookup result is dereferenced at once, so the path must be one that has
// a POI reader.
LoadResult loadGpx(const QString &path) { return loadFile(*formatForReading(path, ListSide::Pois), path); }

// The <wpt> elements of a written document.
QByteArray waypointsOf(const QByteArray &doc)
{
    // Cuts from the indentation of the first waypoint up to the closing root tag, keeping the CRLF
    // line ends. The document needs at least one waypoint, as indexOf would otherwise return -1. A
    // name can't be taken for the closing tag, because its "<" is written as an entity.
    return doc.mid(doc.indexOf("  <wpt"), doc.lastIndexOf("</gpx>") - doc.indexOf("  <wpt"));
}

} // namespace

// Qt Test calls a slot such as reads() once for each row that reads_data() adds. The slots that
// hand over to a shared check must declare their columns with the matching helper, and the values
// streamed into a row must follow the column order and types.
class TestGpx : public QObject {
    Q_OBJECT

private slots:
    // The example byte for byte, also over an existing, longer file.
    void writes_data()
    {
        addWriteColumns();
        QByteArray expected = readFile(dataFile(u"gpx/favourites.gpx"_qs));
        // Makes sure the fixture still starts with a UTF-8 byte order mark, which an editor could
        // strip unnoticed. Without it the comparison would no longer show that the writer emits
        // one.
        QVERIFY(expected.startsWith("\xEF\xBB\xBF<?xml"));
        // The host in the written link comes from the build configuration, while the fixture holds
        // a fixed one. Swapping it keeps the test valid for builds with another host. The macro
        // must expand to a string literal, as it is joined to its neighbours.
        expected.replace("https://www.quillmere.org/", "https://" QUILLMERE_WEB_HOST "/");
        QTest::newRow("the example") << resultOf(examplePois().first(2)) << false << expected;
    }
    void writes() { checkWrite(gpx()); }

    void formatsCoordinates_data()
    {
        // One unit is 1/100000 degree, and the text keeps six significant digits without trailing
        // zeros. So 5251627 is 52.51627 and becomes 52.5163, while 15120732 is 151.20732 and
        // becomes 151.207.
        QTest::addColumn<qint32>("units");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("52.5163") << 5251627 << QByteArray("52.5163");
        QTest::newRow("13.3777") << 1337770 << QByteArray("13.3777");
        QTest::newRow("48.1374") << 4813743 << QByteArray("48.1374");
        QTest::newRow("151.207") << 15120732 << QByteArray("151.207");
        // -33.86785 has seven digits, and the one to drop is exactly half. The digit before it, 8,
        // is even, so it stays: -33.8678.
        QTest::newRow("half to even") << -3386785 << QByteArray("-33.8678");
        QTest::newRow("rounds up") << 4813746 << QByteArray("48.1375");
        // A half that the floating-point scaling rounds up, not to even.
        QTest::newRow("half of the nearest double") << 12345650 << QByteArray("123.457");
        // 99.99996 rounds to 100.000, so the carry adds a digit before the point and the zeros
        // after it go, together with the point.
        QTest::newRow("rounds up into a seventh digit") << 9999996 << QByteArray("100");
        // -999.99950 is a tie after 999.999. The last kept digit is odd, so it rounds up and the
        // carry runs through to -1000.
        QTest::newRow("a half into a seventh digit") << -99999950 << QByteArray("-1000");
        QTest::newRow("six digits, none dropped") << 999999 << QByteArray("9.99999");
        QTest::newRow("no leading zero") << -12574 << QByteArray("-.12574");
        QTest::newRow(".5") << 50000 << QByteArray(".5");
        QTest::newRow(".01234") << 1234 << QByteArray(".01234");
        // The exponent form starts with the second zero after the point: 1234 units are 0.01234
        // and stay ".01234", but 123 units are 0.00123 and become "1.23E-3".
        QTest::newRow("1.23E-3") << 123 << QByteArray("1.23E-3");
        QTest::newRow("1E-5") << 1 << QByteArray("1E-5");
        QTest::newRow("0") << 0 << QByteArray("0");
        QTest::newRow("180") << 18000000 << QByteArray("180");
        QTest::newRow("rounds up to 180") << -17999999 << QByteArray("-180");
        QTest::newRow("largest") << 2147483647 << QByteArray("21474.8");
        // Written as a subtraction because 2147483648 doesn't fit an int. Negating that literal
        // would give a value of another type than the qint32 column expects.
        QTest::newRow("smallest") << -2147483647 - 1 << QByteArray("-21474.8");
    }
    void formatsCoordinates()
    {
        QFETCH(qint32, units);
        QFETCH(QByteArray, text);
        QCOMPARE(formatGpxCoordinate(units), text);
    }

    void formatsTime_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("with milliseconds") << kWritten << QByteArray("2024-05-01T12:34:56.789Z");
        QTest::newRow("midnight: date only") << QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::UTC)
                                             << QByteArray("2024-05-01");
        // A single millisecond is enough to bring back the full time, so the short form depends on
        // the whole time of day being zero, not just hours, minutes and seconds.
        QTest::newRow("one ms after midnight") << QDateTime(QDate(2024, 5, 1), QTime(0, 0, 0, 1), Qt::UTC)
                                               << QByteArray("2024-05-01T00:00:00.001Z");
        // The offset is in seconds, so this is 01:30 at UTC+2. In UTC that is 23:30 on the day
        // before, so the date changes too, and zero milliseconds are still written out.
        QTest::newRow("converted to UTC")
            << QDateTime(QDate(2024, 5, 1), QTime(1, 30), Qt::OffsetFromUTC, 2 * 3600)
            << QByteArray("2024-04-30T23:30:00.000Z");
    }
    void formatsTime()
    {
        QFETCH(QDateTime, time);
        QFETCH(QByteArray, text);
        QCOMPARE(formatGpxTime(time), text);
    }

    void writeTimeFollowsSourceDateEpoch()
    {
        // qgetenv gives an empty array both for an unset variable and for an empty one. The
        // separate flag lets the end of the test restore the right one of the two.
        const QByteArray saved = qgetenv("SOURCE_DATE_EPOCH");
        const bool wasSet = qEnvironmentVariableIsSet("SOURCE_DATE_EPOCH");
        qputenv("SOURCE_DATE_EPOCH", "1714566896");
        QCOMPARE(writeTime(), QDateTime(QDate(2024, 5, 1), QTime(12, 34, 56), Qt::UTC));
        // A value that isn't a whole non-negative number, "12x" included, is ignored in favour of
        // the current time. The 60 seconds leave room for a slow machine, and the message of a
        // failure is the value that caused it.
        for (const char *invalid : {"soon", "-5", "", "12x"}) {
            qputenv("SOURCE_DATE_EPOCH", invalid);
            QVERIFY2(qAbs(writeTime().secsTo(QDateTime::currentDateTimeUtc())) < 60, invalid);
        }
        if (wasSet)
            qputenv("SOURCE_DATE_EPOCH", saved);
        else
            qunsetenv("SOURCE_DATE_EPOCH");
    }

    // Whether a comment element is written depends on the ID before its control characters are
    // dropped. No ID gives no element, but the ID "\x02" loses its one character and still gives
    // an empty <cmt/>.
    void writesWaypoints_data()
    {
        QTest::addColumn<TPOIData>("poi");
        QTest::addColumn<QByteArray>("wpt");
        // The record holds longitude before latitude, while the element prints latitude first:
        // 100000 and -200000 become lon 1 and lat -2. An empty name still gets its element, unlike
        // an empty ID.
        QTest::newRow("empty name, no ID") << TPOIData{{}, {}, 100000, -200000}
                                           << QByteArray("  <wpt lat=\"-2\" lon=\"1\">\r\n    <name/>\r\n  </wpt>\r\n");
        // The ID is the literal text "&amp;", not an entity. Its ampersand has to be escaped
        // again, or a reader would give back a bare "&".
        QTest::newRow("all five escaped") << TPOIData{"a&b<c>d'e\"f", "&amp;", 0, 0}
                                          << QByteArray("  <wpt lat=\"0\" lon=\"0\">\r\n"
                                                        "    <name>a&amp;b&lt;c&gt;d&apos;e&quot;f</name>\r\n"
                                                        "    <cmt>&amp;amp;</cmt>\r\n  </wpt>\r\n");
        QTest::newRow("ANSI to UTF-8") << TPOIData{"\x80 \xE9\xFC", {}, 0, 0}
                                       << QByteArray("  <wpt lat=\"0\" lon=\"0\">\r\n"
                                                     "    <name>\xE2\x82\xAC \xC3\xA9\xC3\xBC</name>\r\n  </wpt>\r\n");
        // A raw CR would read back as LF.
        QTest::newRow("carriage return as reference") << TPOIData{"a\r\nb", {}, 0, 0}
                                                      << QByteArray("  <wpt lat=\"0\" lon=\"0\">\r\n"
                                                                    "    <name>a&#13;\nb</name>\r\n  </wpt>\r\n");
        // Control characters that XML forbids are left out; tab stays.
        QTest::newRow("forbidden controls dropped") << TPOIData{"a\x01\x1F\tb", "\x02", 0, 0}
                                                    << QByteArray("  <wpt lat=\"0\" lon=\"0\">\r\n"
                                                                  "    <name>a\tb</name>\r\n    <cmt/>\r\n  </wpt>\r\n");
    }
    void writesWaypoints()
    {
        QFETCH(TPOIData, poi);
        QFETCH(QByteArray, wpt);
        PoiList list;
        list.append(poi);
        const QByteArray doc = formatGpx(QStringLiteral("x.gpx"), list, poiBounds(list), kWritten);
        QCOMPARE(waypointsOf(doc), wpt);
        parse(doc); // our own reader accepts whatever we write
    }

    void fileNameIsEscaped()
    {
        // A full path goes in, but just its last part may appear in the document. The empty list
        // and default bounds also show the smallest document: all-zero bounds followed directly by
        // the closing tag.
        const QByteArray doc = formatGpx(QStringLiteral("/tmp/Caf\u00E9 & <Bar>.gpx"), {}, {}, kWritten);
        QVERIFY(doc.contains("\r\n  <name>Caf\xC3\xA9 &amp; &lt;Bar&gt;.gpx</name>\r\n"));
        QVERIFY(doc.endsWith("  <bounds minlat=\"0\" minlon=\"0\" maxlat=\"0\" maxlon=\"0\"/>\r\n</gpx>\r\n"));
    }

    // Coordinates come back to 6 significant digits; names and IDs trimmed.
    void roundTrip_data()
    {
        addRoundTripColumns();
        // Coordinates change where they have more than six digits: 5251627 returns as 5251630,
        // -3386785 is a tie and returns as -3386780, and -17999999 returns as -18000000. -12574
        // has five and is unchanged. In " padded\x01 " the writer drops the control character and
        // the blanks are trimmed. The CR survives because it is written as a character reference.
        addRoundTripRow("markup, code page, controls, blanks, coordinates at the limits",
                        resultOfRecords({{"Caf\xE9 & <Bar> \xFC\xF6\xE4", "id&<1>", 5251627, -12574},
                                         {{}, {}, 123, -3386785},
                                         {" padded\x01 ", " x ", -17999999, 9000000},
                                         {"Tr\xE4ger \x80\r\nx", {}, 1, 0}}),
                        {u"Caf\u00E9 & <Bar> \u00FC\u00F6\u00E4|id&<1>|5251630|-12574"_qs, u"||123|-3386780"_qs,
                         u"padded|x|-18000000|9000000"_qs, u"Tr\u00E4ger \u20AC\r\nx||1|0"_qs},
                        {u"Caf\u00E9 & <Bar> \u00FC\u00F6\u00E4"_qs, {}, u"padded"_qs, u"Tr\u00E4ger \u20AC\r\nx"_qs});
    }
    void roundTrip() { checkRoundTrip(gpx()); }

    // Waypoints only, with names and IDs as our own documents hold them.
    void reads_data()
    {
        addReadColumns();
        QTest::newRow("foreign cmt ignored")
            << QByteArray("<gpx><author>Other</author><wpt lat='1' lon='2'><name>A</name><cmt>c</cmt></wpt></gpx>")
            << QStringList{"A||200000|100000"} << 0;
        QTest::newRow("no author, cmt ignored")
            << QByteArray("<gpx><wpt lat='1' lon='2'><name>A</name><cmt>c</cmt></wpt></gpx>")
            << QStringList{"A||200000|100000"} << 0;
        // The author matches in any case, so this counts as one of our own documents and its
        // comments become IDs. Of two comments in a waypoint the first wins, so the second POI has
        // the ID "d".
        QTest::newRow("names in capitals")
            << QByteArray("<GPX><AUTHOR>QUILLMERE</AUTHOR><WPT LAT='1' LON='2'><NAME> A </NAME><CMT> c </CMT></WPT>"
                          "<Wpt Lat='-3' lON='4'><cmt>d</cmt><cmt>e</cmt></Wpt></GPX>")
            << QStringList{"A|c|200000|100000", "|d|400000|-300000"} << 0;
        // A waypoint counts as such when it is a direct child of the root, and a name when it is a
        // direct child of the waypoint. That is why "Deep" and "inner" must not show up, even
        // though "inner" comes before the real name.
        QTest::newRow("only direct waypoints")
            << QByteArray("<gpx><rte><rtept lat='1' lon='1'><name>R</name></rtept></rte>"
                          "<trk><trkseg><trkpt lat='1' lon='1'><name>T</name></trkpt></trkseg></trk>"
                          "<extensions><wpt lat='1' lon='1'><name>Deep</name></wpt></extensions>"
                          "<wpt lat='1' lon='1'><x><name>inner</name></x><name>W</name></wpt></gpx>")
            << QStringList{"W||100000|100000"} << 0;
        QTest::newRow("tracks only") << QByteArray("<gpx><trk><trkseg><trkpt lat='1' lon='1'/></trkseg></trk></gpx>")
                                     << QStringList{} << 0;
        // The own-document mark is an author element directly under the root. Here the same name
        // sits in metadata/author/name, so the document is foreign and its comment is not taken as
        // an ID.
        QTest::newRow("GPX 1.1") << QByteArray("<?xml version=\"1.0\"?>\n"
                                               "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\">"
                                               "<metadata><author><name>Quillmere</name></author></metadata>"
                                               "<wpt lat=\"48.1\" lon=\"-11.5\"><name>P</name><cmt>c</cmt></wpt>"
                                               "</gpx>")
                                 << QStringList{"P||-1150000|4810000"} << 0;
        QTest::newRow("positions at the limits")
            << QByteArray("<gpx><wpt lat='90' lon='-180'/><wpt lat='-90' lon='180'/></gpx>")
            << QStringList{"||-18000000|9000000", "||18000000|-9000000"} << 0;
        QTest::newRow("any root name") << QByteArray("<!-- x --><foo><wpt lat='0' lon='0'><name>A</name></wpt></foo>")
                                       << QStringList{"A||0|0"} << 0;
        // Text on both sides of a comment and inside CDATA joins into one name with nothing added
        // between, hence "onetwo three". The line ends and blanks at the outer edges are trimmed.
        QTest::newRow("entities, CDATA, comments")
            << QByteArray("<gpx><wpt lat='0' lon='0'><name>a &amp; &lt;b&gt; &apos;&quot; &#233;&#x20AC;</name></wpt>"
                          "<wpt lat='0' lon='0'><name><![CDATA[x & <y>]]></name></wpt>"
                          "<wpt lat='0' lon='0'><name>\n  one<!-- c -->two<![CDATA[ three]]>\n</name></wpt></gpx>")
            << QStringList{u"a & <b> '\" \u00E9\u20AC||0|0"_qs, "x & <y>||0|0", "onetwo three||0|0"} << 0;
        // Letters the code page lacks turn into their nearest plain letter, so the first and last
        // letters lose their marks while the o keeps its accent. The literal is split before "d"
        // because d is a hex digit and would otherwise be read as part of the escape.
        QTest::newRow("Unicode outside the code page") << QByteArray("\xEF\xBB\xBF<gpx><wpt lat='0' lon='0'><name>\xC5\x81\xC3\xB3" "d\xC5\xBA</name></wpt></gpx>")
                                                       << QStringList{u"L\u00F3dz||0|0"_qs} << 0;
    }
    void reads() { checkRead(gpx()); }

    void readsCoordinateAttributes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint32>("units");
        QTest::newRow("plain") << "52.5" << 5250000;
        QTest::newRow("comma") << "52,5" << 5250000;
        // 13.000025 degrees are 1300002.5 units, exactly between two values, and the even one is
        // taken.
        QTest::newRow("ties to even") << "13.000025" << 1300002;
        QTest::newRow("leading blanks") << "  -1.5" << -150000;
        QTest::newRow("plus and exponent") << "+1.5e1" << 1500000;
        QTest::newRow("negative exponent") << "1.23E-3" << 123;
        QTest::newRow("no digits before the point") << "-.12574" << -12574;
        QTest::newRow("no digits after the point") << "5." << 500000;
        QTest::newRow("blanks around") << " 48.5 " << 4850000;
        QTest::newRow("trailing blank") << "52.5 " << 5250000;
        // Character references are needed here: an XML parser turns a raw tab or line end in an
        // attribute into a space, so the number parser would not see the real characters.
        QTest::newRow("tab and line end around (character references)") << "&#9;52.5&#13;&#10;" << 5250000;
        // The value has 74 characters, four plus 70 zeros, so a reader that cut it or rejected it
        // by length would fail here.
        QTest::newRow("longer than 64 characters") << "52.5" + QString(70, u'0') << 5250000;
    }
    void readsCoordinateAttributes()
    {
        QFETCH(QString, value);
        QFETCH(qint32, units);
        // The same text serves as latitude and longitude, so values in the rows must stay within
        // 90 degrees, the tighter of the two limits.
        const QByteArray xml = "<gpx><wpt lat=\"" + value.toUtf8() + "\" lon=\"" + value.toUtf8() + "\"/></gpx>";
        QCOMPARE(parse(xml), QStringList{QStringLiteral("||%1|%1").arg(units)});
    }

    // A waypoint without a usable position is skipped and counted; the
    // next one still reads.
    void skipsWaypointsWithoutPosition_data()
    {
        QTest::addColumn<QByteArray>("attributes");
        QTest::newRow("words, not numbers") << QByteArray(R"(lat="inicio" lon="fim")");
        QTest::newRow("no lat") << QByteArray(R"(lon="2")");
        QTest::newRow("no lon") << QByteArray(R"(lat="1")");
        QTest::newRow("no attributes") << QByteArray();
        QTest::newRow("empty") << QByteArray(R"(lat="" lon="2")");
        QTest::newRow("blanks only") << QByteArray(R"(lat="1" lon="  ")");
        QTest::newRow("no digits at all") << QByteArray(R"(lat="." lon=".")");
        QTest::newRow("exponent without digits") << QByteArray(R"(lat="1e" lon="1")");
        QTest::newRow("two signs") << QByteArray(R"(lat="--1" lon="1")");
        QTest::newRow("two points") << QByteArray(R"(lat="1.2.3" lon="1")");
        QTest::newRow("hexadecimal") << QByteArray(R"(lat="0x10" lon="1")");
        QTest::newRow("infinity") << QByteArray(R"(lat="inf" lon="1")");
        QTest::newRow("beyond double") << QByteArray(R"(lat="1e400" lon="1")");
        QTest::newRow("beyond the pole") << QByteArray(R"(lat="91" lon="1")");
        // One unit past the limit: -90 itself is accepted in reads(), and -9000001 units are not.
        QTest::newRow("south of the pole") << QByteArray(R"(lat="-90.00001" lon="1")");
        // The comma is read as a decimal point, so this is 180.5 and fails on its range, not on
        // its spelling.
        QTest::newRow("beyond the antimeridian") << QByteArray(R"(lat="1" lon="180,5")");
        QTest::newRow("both out of range") << QByteArray(R"(lat="91" lon="200")");
        // 1e10 degrees would be 1e15 units, which a qint32 can't hold. The range has to be checked
        // before the conversion, or the value could turn into a plausible position.
        QTest::newRow("far beyond 32 bits") << QByteArray(R"(lat="1e10" lon="1")");
    }
    void skipsWaypointsWithoutPosition()
    {
        QFETCH(QByteArray, attributes);
        // The bad waypoint carries a name and a comment, so the test also shows that neither leaks
        // into the waypoint after it.
        const LoadResult r = readGpx("<gpx><wpt " + attributes + "><name>Gone</name><cmt>c</cmt></wpt>"
                                     "<wpt lat='1' lon='2'><name>Kept</name></wpt></gpx>",
                                     u"test.gpx"_qs);
        QCOMPARE(describe(r), QStringList{u"Kept||200000|100000"_qs});
        // The count goes by waypoint, not by attribute: with both coordinates out of range it is
        // still 1.
        QCOMPARE(r.skippedWithoutCoordinates, qsizetype(1));
        QVERIFY(inFileOrder(r));
    }

    // A file another program wrote, with words where the position belongs.
    void fixtures_data()
    {
        addFixtureColumns();
        QTest::newRow("waypoints without a position")
            << u"gpx/waypoints-without-position.gpx"_qs
            << QStringList{u"Início da trilha"_qs, u"Cachoeira"_qs, u"Mirante"_qs, u"Fim da trilha"_qs}
            << QStringList{u"Início da trilha||-4321049|-2295192"_qs, u"Cachoeira||-4320117|-2294410"_qs,
                           u"Mirante||-4318876|-2293877"_qs, u"Fim da trilha||-4317540|-2292630"_qs}
            << 5;
    }
    void fixtures() { checkFixture(); }

    void decodes_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("name");
        const QString cafe = u"Caf\u00E9 \u20AC"_qs;
        const QString body = "<gpx><wpt lat='0' lon='0'><name>" + cafe + "</name></wpt></gpx>";
        // The same name as in the UTF-16 and UTF-8 rows, but as single bytes of the ANSI code
        // page, where \x80 is the euro sign.
        const QByteArray ansiBody = "<gpx><wpt lat='0' lon='0'><name>Caf\xE9 \x80</name></wpt></gpx>";
        QTest::newRow("ANSI without declaration") << ansiBody << cafe;
        QTest::newRow("ANSI, declaration without encoding") << "<?xml version=\"1.0\"?>" + ansiBody << cafe;
        // In true ISO-8859-1 the byte 0x80 is a control character. Expecting the euro sign means
        // that a Latin-1 declaration is read as the ANSI code page.
        QTest::newRow("ANSI, declared Latin-1") << "<?xml version='1.0' encoding='ISO-8859-1'?>" + ansiBody << cafe;
        QTest::newRow("declared utf-8") << "<?xml version='1.0' encoding = 'utf-8' ?>" + body.toUtf8() << cafe;
        // There is no XML declaration here, so the byte order mark alone has to select UTF-8.
        QTest::newRow("UTF-8 byte order mark") << "\xEF\xBB\xBF" + body.toUtf8() << cafe;
        const QString declared16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n" + body;
        // An encoder writes its byte order mark at the start of its output, so each one is used
        // for a single document.
        QStringEncoder le(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        QStringEncoder be(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
        QTest::newRow("UTF-16 LE") << QByteArray(le.encode(declared16)) << cafe;
        QTest::newRow("UTF-16 BE") << QByteArray(be.encode(declared16)) << cafe;
    }
    void decodes()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, name);
        QCOMPARE(parse(data), QStringList{name + "||0|0"});
    }

    void malformedXmlThrows_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("where");
        // Positions count from 1. The third line is "</gpx>", and column 3 is the first letter of
        // the name that doesn't match the open element.
        QTest::newRow("mismatched end tag") << QByteArray("<gpx>\n<wpt>\n</gpx>\n") << "line 3, column 3";
        QTest::newRow("empty file") << QByteArray() << "line 1, column 1";
        // Both lines end with a line feed, so the input runs out at the start of a third line, and
        // that is the place reported.
        QTest::newRow("no root element") << QByteArray("<?xml version=\"1.0\"?>\n<!-- nothing -->\n")
                                         << "line 3, column 1";
        QTest::newRow("bad attribute") << QByteArray("<gpx>\n\n<wpt lat=1/></gpx>") << "line 3, column 10";
        // "<!DOCTYPE a [" is 13 characters long, so column 14 is the first of the 100000 "<!["
        // openings. The error has to point there, not to the end of the 300000 bytes that follow.
        QTest::newRow("unclosed DOCTYPE") << "<!DOCTYPE a [" + QByteArray(100000, '<').replace("<", "<![")
                                          << "line 1, column 14";
    }
    void malformedXmlThrows()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, where);
        QTemporaryDir dir;
        const QString path = dir.filePath("bad.gpx");
        // The bytes go through a real file because the message must name the path the user opened,
        // which a direct call of the parser could not show.
        QVERIFY(writeFile(path, xml));
        try {
            loadGpx(path);
            QFAIL("no error");
        } catch (const QuillmereError &e) {
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
            // The parentheses belong to the match: without them "column 1" would also be found in
            // "column 14".
            QVERIFY2(e.message().contains(u'(' + where + u')'), qPrintable(e.message()));
        }
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because a class with Q_OBJECT is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestGpx)
#include "tst_core_gpx.moc"
