// The GPX reader parses the root's children a run at a time: the scanner
// that finds where the runs end must agree with a parse of the whole
// document on every construct that may hide a tag, and malformed text
// anywhere must fail the whole read, naming its line, whatever the runs.
#include "GpxFile.h"
#include "PoiTestSupport.h"
#include "QuillmereError.h"

#include <QTest>

using namespace testsupport;
using namespace quillmere;

namespace {

QByteArray gpx(const QByteArray &children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.0\">\n" + children + "</gpx>\n";
}

// Waypoint i stands on a line of its own at latitude i, which for 300 waypoints runs far past 90.
// Rows that count lines rely on the newline ending each waypoint.
QByteArray manyWaypoints(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += "<wpt lat=\"" + QByteArray::number(i) + "\" lon=\"1\"><name>P" + QByteArray::number(i) +
               "</name><cmt>c</cmt></wpt>\n";
    return out;
}

// A batch of 1 gives the shortest runs, while the last size is larger than any document tested
// here.
const std::size_t kBatchSizes[] = {1, 7, 64, std::size_t(1) << 20};

} // namespace

class TestGpxBatches : public QObject {
    Q_OBJECT

private slots:
    void tagsHiddenInOtherConstructs_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("expected");
        // An expected text reads name, ID, longitude and latitude, the last two in units of
        // 1/100000 degree: lat 1 and lon 2 give 200000|100000.
        const QStringList a{QStringLiteral("A||200000|100000")};
        const QByteArray wptA = "<wpt lat=\"1\" lon=\"2\"><name>A</name></wpt>";
        // The second waypoint closes itself and has no name, yet must still give a record, with
        // both text fields empty.
        QTest::newRow("'>' and '/' in attribute values")
            << gpx("<wpt lat=\"1\" lon=\"2\" note=\"a>b/\"><name>A</name></wpt><wpt lat='1' lon='2' x='/>'/>") << QStringList{a[0], QStringLiteral("||200000|100000")};
        QTest::newRow("comment holding a waypoint")
            << gpx("<!-- <wpt lat=\"9\"><name>X</name></wpt> -->" + wptA) << a;
        QTest::newRow("CDATA holding a waypoint")
            << gpx("<![CDATA[<wpt lat=\"9\"><name>X</name></wpt>]]>" + wptA) << a;
        QTest::newRow("PI holding a waypoint") << gpx("<?pi <wpt lat=\"9\"><name>X</name></wpt> ?>" + wptA) << a;
        QTest::newRow("end tag in a name's CDATA")
            << gpx("<wpt lat=\"1\" lon=\"2\"><name><![CDATA[A</wpt></gpx>]]></name></wpt>")
            << QStringList{QStringLiteral("A</wpt></gpx>||200000|100000")};
        QTest::newRow("waypoint inside a track is ignored")
            << gpx("<trk><trkseg><wpt lat=\"9\"><name>X</name></wpt></trkseg></trk>" + wptA) << a;
        // The comment and the processing instruction both contain "]>", and the entity value and
        // the comment both contain "<gpx>". A scanner that stopped at the first of either would
        // look for the children inside the DOCTYPE.
        QTest::newRow("DOCTYPE with an internal subset")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE gpx [ <!ENTITY e \"<gpx>\"> <!-- ]> <gpx> --> "
                          "<?p ]>?> <![IGNORE[ <!ELEMENT x ANY> ]]> ]><gpx>" +
                          wptA + "</gpx>")
            << a;
        QTest::newRow("self-closing root") << QByteArray("<gpx/>") << QStringList();
        // The mark comes after the waypoint, so with small batches it may fall in a later run, and
        // the comment must still become the ID. The copy is needed because replace() changes the
        // array it is called on.
        QTest::newRow("mark after the waypoints")
            << gpx(QByteArray(wptA).replace("</name>", "</name><cmt>id-1</cmt>") + "<AUTHOR>Quillmere</AUTHOR>")
            << QStringList{QStringLiteral("A|id-1|200000|100000")};
        // The waypoint behind the root's end tag must give neither a record nor an error.
        QTest::newRow("elements after the root") << gpx(wptA) + "<wpt lat=\"9\"/>" << a;
    }
    void tagsHiddenInOtherConstructs()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QStringList, expected);
        for (const std::size_t batch : kBatchSizes) {
            // Cleared for each size, so that a true left by the size before cannot satisfy the
            // check below.
            bool batched = false;
            const LoadResult r = readGpxInBatches(xml, QStringLiteral("t.gpx"), batch, &batched);
            QCOMPARE(describe(r), expected);
            QVERIFY(inFileOrder(r));
            // Only a self-closing root, which has no children to batch, is read whole.
            QCOMPARE(batched, !xml.startsWith("<gpx/>"));
        }
    }

    void waypointsAcrossBatchBoundaries()
    {
        const QByteArray xml = gpx("<author>quillmere</author>\n" + manyWaypoints(300));
        bool batched = false;
        const LoadResult whole = readGpxInBatches(xml, QStringLiteral("t.gpx"), std::size_t(1) << 30, &batched);
        QVERIFY(batched);
        QCOMPARE(whole.records.count(), 300);
        // The last of the 300 has i = 299 and lon 1, hence 29900000 and 100000. Its comment "c"
        // counts as an ID because the author element is there.
        QCOMPARE(describe(whole).at(299), QStringLiteral("P299|c|100000|29900000"));
        for (const std::size_t batch : {std::size_t(1), std::size_t(50), std::size_t(1000), std::size_t(4096)}) {
            batched = false;
            const LoadResult r = readGpxInBatches(xml, QStringLiteral("t.gpx"), batch, &batched);
            QVERIFY(batched);
            QCOMPARE(describe(r), describe(whole));
            QVERIFY(inFileOrder(r));
        }
    }

    void malformedTextAnywhereThrows_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("line");
        const QByteArray many = manyWaypoints(200); // one waypoint a line, from line 3
        QTest::newRow("unclosed root") << QByteArray("<gpx>\n" + many) << 201;
        QTest::newRow("mismatched end tag mid-file")
            << gpx(many.left(many.indexOf("<wpt lat=\"100\"")) + "<wpt><name>x</nam></wpt>\n" +
                   many.mid(many.indexOf("<wpt lat=\"100\""))) << 103;
        QTest::newRow("root's end tag misnamed") << QByteArray("<gpx>\n" + many + "</gpz>") << 202;
        QTest::newRow("stray end tag after the root") << gpx(many) + "</x>" << 204;
        QTest::newRow("DOCTYPE inside the root") << gpx(many + "<!DOCTYPE x>") << 203;
        QTest::newRow("broken attribute of the root") << "<gpx a=\"1>\n" + many + "</gpx>" << 1;
        QTest::newRow("unclosed comment") << gpx(many + "<!-- ") << 203;
    }
    void malformedTextAnywhereThrows()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, line);
        for (const std::size_t batch : kBatchSizes) {
            try {
                readGpxInBatches(xml, QStringLiteral("broken.gpx"), batch);
                // Reached only when the read returns normally, which is itself the failure.
                QFAIL("no error");
            } catch (const QuillmereError &e) {
                QVERIFY2(e.message().contains(QStringLiteral("\"broken.gpx\"")), qPrintable(e.message()));
                QVERIFY2(e.message().contains(QStringLiteral("(line %1)").arg(line)), qPrintable(e.message()));
            }
        }
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestGpxBatches)
#include "tst_core_gpxbatches.moc"
