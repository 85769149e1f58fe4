// The GPX reader hands the file to the XML parser a chunk at a time: where
// the chunks end must change nothing, and text that is not well-formed XML
// anywhere must fail the whole read with the file's name, line and column.
// Large files are parsed in two halves at once, split at a waypoint tag:
// where the split falls must change nothing either, errors included.
#include "core/formats/GpxFile.h"
#include "tests/support/PoiTestSupport.h"
#include "core/QuillmereError.h"
#include "core/formats/XmlSplit.h"

#include <QBuffer>
#include <QTest>

using namespace testsupport;
using namespace quillmere;

namespace {

QByteArray gpx(const QByteArray &children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.0\">\n" + children + "</gpx>\n";
}

// Waypoint i lies at latitude i / 10, within the range for a thousand.
QByteArray manyWaypoints(int count)
{
    QByteArray out;
    // Dividing by 10.0 keeps the fraction: i = 299 is written as 29.9, and i = 100 as plain 10,
    // the text by which other rows find that waypoint.
    for (int i = 0; i < count; ++i)
        out += "<wpt lat=\"" + QByteArray::number(i / 10.0) + "\" lon=\"1\"><name>P" + QByteArray::number(i) +
               "</name><cmt>c</cmt></wpt>\n";
    return out;
}

// Chunks of one byte end inside every tag, name and multi-byte character. The last size takes any
// document here in one piece.
const qsizetype kChunkSizes[] = {1, 7, 64, qsizetype(1) << 20};

// QBuffer keeps a pointer to the array rather than a copy, so the document is taken by value: the
// parameter is a separate, modifiable object that lives until the read is over.
LoadResult readInChunks(QByteArray xml, qsizetype chunk, const QString &name = QStringLiteral("t.gpx"))
{
    QBuffer buffer(&xml);
    buffer.open(QIODevice::ReadOnly);
    return readGpxInChunks(buffer, name, chunk);
}

// The two buffers share the same bytes, but each has its own read position, so two parsers can
// read at different places. The split object is not passed to readGpx, so it has to be a named
// local that stays alive until the read returns.
LoadResult readSplit(QByteArray xml, qint64 splitAt)
{
    QBuffer first(&xml);
    QBuffer second(&xml);
    first.open(QIODevice::ReadOnly);
    second.open(QIODevice::ReadOnly);
    const XmlSplitForTests split(first, &second, splitAt, 4096);
    return readGpx(first, QStringLiteral("t.gpx"));
}

// What a read gives: records and row texts, or the error message.
template <class Read>
QStringList outcome(Read &&read)
{
    // A failed read becomes a list holding just its message. One comparison thus covers both
    // cases: two reads agree if they give the same records and row texts, or fail with the same
    // message, position included.
    try {
        const LoadResult r = read();
        return describe(r) + rowTexts(r);
    } catch (const QuillmereError &e) {
        return {e.message()};
    }
}

// A document whose waypoints begin past the first kilobyte, which the
// reader parses before it splits (the root's start tag must lie in it).
QByteArray padded(const QByteArray &children, const QByteArray &root = "<gpx version=\"1.0\">")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + root + "<!--" + QByteArray(1100, '.') + "-->\n" +
           children + "</gpx>\n";
}

} // namespace

class TestGpxChunks : public QObject {
    Q_OBJECT

private slots:
    void constructsThatHoldTags_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("expected");
        const QStringList a{QStringLiteral("A||200000|100000")};
        const QByteArray wptA = "<wpt lat=\"1\" lon=\"2\"><name>A</name></wpt>";
        QTest::newRow("'>' and '/' in attribute values")
            << gpx("<wpt lat=\"1\" lon=\"2\" note=\"a>b/\"><name>A</name></wpt><wpt lat='1' lon='2' x='/>'/>")
            << QStringList{a[0], QStringLiteral("||200000|100000")};
        QTest::newRow("comment holding a waypoint") << gpx("<!-- <wpt lat=\"9\"><name>X</name></wpt> -->" + wptA)
                                                    << a;
        QTest::newRow("CDATA holding a waypoint") << gpx("<![CDATA[<wpt lat=\"9\"><name>X</name></wpt>]]>" + wptA)
                                                  << a;
        QTest::newRow("PI holding a waypoint") << gpx("<?pi <wpt lat=\"9\"><name>X</name></wpt> ?>" + wptA) << a;
        // The end tags inside the CDATA section are plain text and must come out in the name
        // unchanged, ending neither the waypoint nor the root.
        QTest::newRow("end tag in a name's CDATA")
            << gpx("<wpt lat=\"1\" lon=\"2\"><name><![CDATA[A</wpt></gpx>]]></name></wpt>")
            << QStringList{QStringLiteral("A</wpt></gpx>||200000|100000")};
        // The text between the sections is a single blank. A reader that dropped text made of
        // white space alone would give "ab".
        QTest::newRow("blank between CDATA sections")
            << gpx("<wpt lat=\"1\" lon=\"2\"><name><![CDATA[a]]> <![CDATA[b]]></name></wpt>")
            << QStringList{QStringLiteral("a b||200000|100000")};
        // The blanks before and after the comment both stay, so "a " and " b" join with two
        // blanks. The text of the nested element is left out, while the "c" behind it still
        // belongs to the name.
        QTest::newRow("text around a comment")
            << gpx("<wpt lat=\"1\" lon=\"2\"><name>a <!-- x --> b<sub>no</sub>c</name></wpt>")
            << QStringList{QStringLiteral("a  bc||200000|100000")};
        QTest::newRow("waypoint inside a track is ignored")
            << gpx("<trk><trkseg><wpt lat=\"9\"><name>X</name></wpt></trkseg></trk>" + wptA) << a;
        // The comment and the processing instruction hold "]>" before the real end of the DOCTYPE.
        // No entity is declared here because a declaration makes the read fail, as a row of the
        // malformed documents shows.
        QTest::newRow("DOCTYPE with an internal subset but no entity")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE gpx [ <!ELEMENT x ANY> <!-- ]> <gpx> --> "
                          "<?p ]>?> ]><gpx>" + wptA + "</gpx>")
            << a;
        QTest::newRow("self-closing root") << QByteArray("<gpx/>") << QStringList();
        QTest::newRow("mark after the waypoints")
            << gpx(QByteArray(wptA).replace("</name>", "</name><cmt>id-1</cmt>") + "<AUTHOR>Quillmere</AUTHOR>")
            << QStringList{QStringLiteral("A|id-1|200000|100000")};
        // The same waypoint as in the row above but without the author element: its comment must
        // leave the ID field empty.
        QTest::newRow("no mark: comments are no IDs")
            << gpx(QByteArray(wptA).replace("</name>", "</name><cmt>id-1</cmt>")) << a;
        // Decimal 65 is "A" and hexadecimal 42, which is 66, is "B". The references are also cut
        // apart by the small chunks.
        QTest::newRow("the five entities and character references")
            << gpx("<wpt lat=\"1\" lon=\"2\"><name>&lt;&amp;&gt;&apos;&quot;&#65;&#x42;</name></wpt>")
            << QStringList{QStringLiteral("<&>'\"AB||200000|100000")};
    }
    void constructsThatHoldTags()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QStringList, expected);
        for (const qsizetype chunk : kChunkSizes) {
            const LoadResult r = readInChunks(xml, chunk);
            QCOMPARE(describe(r), expected);
            QVERIFY(inFileOrder(r));
        }
    }

    void waypointsAcrossChunkBoundaries()
    {
        const QByteArray xml = gpx("<author>quillmere</author>\n" + manyWaypoints(300));
        // The reference comes from the overload that takes the bytes directly, so the chunked
        // reads are compared with another way into the reader and not only with each other.
        const LoadResult whole = readGpx(xml, QStringLiteral("t.gpx"));
        QCOMPARE(whole.records.count(), 300);
        // Waypoint 299 lies at latitude 29.9, hence 2990000. The "c" appears as its ID because of
        // the author element.
        QCOMPARE(describe(whole).at(299), QStringLiteral("P299|c|100000|2990000"));
        for (const qsizetype chunk : {qsizetype(1), qsizetype(50), qsizetype(1000), qsizetype(4096)}) {
            const LoadResult r = readInChunks(xml, chunk);
            QCOMPARE(describe(r), describe(whole));
            QVERIFY(inFileOrder(r));
        }
    }

    // Whatever is not well-formed fails the whole file, at the place of the
    // fault: line and column, counted from 1.
    void notWellFormedThrows_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("where");
        const QByteArray many = manyWaypoints(200); // one waypoint a line, from line 3
        const QByteArray wpt = "<wpt lat=\"1\" lon=\"2\"><name>A</name></wpt>\n";
        QTest::newRow("unclosed root") << QByteArray("<gpx>\n" + many) << "line 202, column 1";
        QTest::newRow("mismatched end tag mid-file")
            << gpx(many.left(many.indexOf("<wpt lat=\"10\"")) + "<wpt><name>x</nam></wpt>\n" +
                   many.mid(many.indexOf("<wpt lat=\"10\"")))
            << "line 103, column 15";
        QTest::newRow("root's end tag misnamed") << QByteArray("<gpx>\n" + many + "</gpz>") << "line 202, column 3";
        QTest::newRow("stray end tag after the root") << gpx(many) + "</x>" << "line 204, column 2";
        QTest::newRow("second root element") << gpx(wpt) + "<gpx>" + wpt + "</gpx>" << "line 5, column 1";
        QTest::newRow("text after the root") << gpx(wpt) + "tail" << "line 5, column 1";
        // The ampersand is in column 17, but the fault is reported at the blank behind it, where a
        // name should begin. The undeclared entity in the next row is reported at its ampersand
        // instead.
        QTest::newRow("bare ampersand") << gpx("<wpt><name>Fish & Chips</name></wpt>") << "line 3, column 18";
        QTest::newRow("undeclared entity") << gpx("<wpt><name>&foo;</name></wpt>") << "line 3, column 12";
        // The second "lat" begins in column 14: the fault is placed at the repeated name, not at
        // the start of the tag.
        QTest::newRow("duplicated attribute") << gpx("<wpt lat=\"1\" lat=\"2\"/>") << "line 3, column 14";
        QTest::newRow("'<' in an attribute value") << gpx("<wpt lat=\"<1\"/>") << "line 3, column 11";
        QTest::newRow("control character") << gpx("<wpt><name>a\x01</name></wpt>") << "line 3, column 13";
        // The byte E9 opens a three-byte sequence in UTF-8, but "<" follows it, so the character
        // in column 15 cannot be decoded.
        QTest::newRow("Latin-1 under a UTF-8 declaration") << gpx("<wpt><name>Caf\xE9</name></wpt>")
                                                           << "line 3, column 15";
        // The read fails on the declaration itself, although nothing refers to the entity. Column
        // 12 is the opening quote of its value.
        QTest::newRow("entity declaration")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [\n<!ENTITY e \"x\">\n]>\n<gpx/>")
            << "line 3, column 12";
        QTest::newRow("DOCTYPE inside the root") << gpx(many + "<!DOCTYPE x>") << "line 203, column 3";
        // The comment swallows the root's end tag and runs to the end of the file, yet the
        // position given is where it opens.
        QTest::newRow("unclosed comment") << gpx(many + "<!-- ") << "line 203, column 1";
        QTest::newRow("empty file") << QByteArray() << "line 1, column 1";
    }
    void notWellFormedThrows()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, where);
        for (const qsizetype chunk : kChunkSizes) {
            try {
                readInChunks(xml, chunk, QStringLiteral("broken.gpx"));
                QFAIL("no error");
            } catch (const QuillmereError &e) {
                // The message must begin with the name passed in, which differs from the default
                // name of readInChunks, so a fixed name would show.
                QVERIFY2(e.message().startsWith(QStringLiteral("\"broken.gpx\" is not a readable XML file: ")),
                         qPrintable(e.message()));
                QVERIFY2(e.message().contains(u'(' + where + u')'), qPrintable(e.message()));
            }
        }
    }

    void splitAnywhereChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("xml");
        const QByteArray many = manyWaypoints(60);
        // Two halves in a row repeat the names P0 to P29, so these documents also hold records
        // that are alike.
        const QByteArray half = manyWaypoints(30);
        QTest::newRow("waypoints") << padded(many);
        QTest::newRow("waypoint tags in a comment, CDATA and a track")
            << padded(half + "<!-- <wpt lat=\"9\" lon=\"9\"> -->\n<![CDATA[<wpt lat=\"8\">]]>\n"
                      "<trk><trkseg><wpt lat=\"7\" lon=\"7\"><name>T</name></wpt></trkseg></trk>\n" + half);
        // When the split falls before the mark, waypoints of the first part are parsed without it,
        // yet their comments must still end up as IDs.
        QTest::newRow("the mark after the split") << padded(many + "<author>Quillmere</author>\n");
        QTest::newRow("no mark: comments are no IDs") << padded(many);
        QTest::newRow("the mark before the split") << padded("<author>quillmere</author>\n" + many);
        // The literal is broken before the "d" because that letter is a hexadecimal digit and
        // would otherwise be read as part of the escape in front of it.
        QTest::newRow("names the code page lacks")
            << padded(half + "<wpt lat=\"1\" lon=\"2\"><name>\xC5\x81\xC3\xB3" "d\xC5\xBA</name><cmt>\xE2\x82\xAC</cmt></wpt>\n" + half);
        QTest::newRow("tab and namespaces in the root tag")
            << padded(many, "<gpx\txmlns=\"http://www.topografix.com/GPX/1/0\" xmlns:q=\"urn:q\" version=\"1.0\">");
        QTest::newRow("line break in the root tag: no split")
            << padded(many, "<gpx version=\"1.0\"\n creator=\"x\">");
        QTest::newRow("upper-case waypoint tags") << padded(QByteArray(many).replace("wpt", "WPT"));
        QTest::newRow("mismatched end tag after the middle")
            << padded(half + half + "<wpt><name>x</nam></wpt>\n" + half);
        QTest::newRow("duplicated attribute in a waypoint tag")
            << padded(half + "<wpt lat=\"1\" lat=\"2\"/>\n" + half);
        QTest::newRow("bad byte in a name") << padded(half + half + "<wpt><name>Caf\xE9</name></wpt>\n");
        // The seven bytes cut off are exactly the root's end tag and the newline behind it.
        QTest::newRow("unclosed root") << padded(many).chopped(7);
        QTest::newRow("text after the root") << padded(many) + "tail";
        QTest::newRow("DOCTYPE inside the root") << padded(many + "<!DOCTYPE x>");
        QTest::newRow("entity declared before the root")
            << "<!DOCTYPE gpx [<!ENTITY e \"x\">]>" + padded(many);
    }
    void splitAnywhereChangesNothing()
    {
        QFETCH(QByteArray, xml);
        // Read through a single buffer in one large chunk, this is the outcome that every split
        // below has to reproduce.
        const QStringList sequential = outcome([&] { return readInChunks(xml, qsizetype(1) << 20); });
        int splits = 0;
        // Each "<wpt" is tried, also those inside comments, CDATA sections and tracks, where the
        // second part would begin in the middle of another construct. The first one leaves the
        // first part without a waypoint. Searching on from at + 1 moves past the tag just found.
        for (qsizetype at = xml.indexOf("<wpt"); at >= 0; at = xml.indexOf("<wpt", at + 1)) {
            QCOMPARE(outcome([&] { return readSplit(xml, at); }), sequential);
            ++splits;
        }
        // No waypoint tag begins in the last three bytes of any row, so this asks for a split at a
        // place that has none behind it.
        QCOMPARE(outcome([&] { return readSplit(xml, xml.size() - 3); }), sequential);
        // Guards against a loop that ran zero times and so proved nothing. Only the upper-case row
        // may have no match, since the search is case-sensitive.
        QVERIFY(splits > 0 || xml.contains("WPT"));
    }
};

// The test class is declared in this source file, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestGpxChunks)
#include "tst_core_gpxchunks.moc"
