// Interoperability with GPSBabel, the usual converter between GPX and OV2:
// files we write must read in it, and files it writes must read in ours.
#include "core/AnsiCodec.h"
#include "core/formats/GpxFile.h"
#include "core/formats/Ov2File.h"
#include "core/PoiBounds.h"
#include "tests/support/PoiTestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace quillmere;

using namespace testsupport;
using quillmere::LoadResult;

namespace {

// Names in the ANSI code page with the characters that need escaping in
// XML, and coordinates in all four quadrants.
PoiList sampleList(bool withIds)
{
    PoiList list;
    list.append({"Brandenburger Tor", withIds ? "1234-abcd" : "", 1337770, 5251627});
    list.append({"Caf\xE9 & <Bar>", {}, 1157549, 4813743});
    list.append({"M\xFCller's \"Laden\" \x80", withIds ? "k-7" : "", -4321049, -2295192});
    list.append({"Sydney", {}, 15121530, -3385678});
    list.append({"Near zero", {}, -12574, 1});
    return list;
}

} // namespace

class TestGpsbabel : public QObject {
    Q_OBJECT

    QString gpsbabel_;

    void run(const QStringList &arguments)
    {
        QProcess process;
        process.start(gpsbabel_, arguments);
        QVERIFY2(process.waitForFinished(60000), "gpsbabel did not finish");
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 qPrintable(QString::fromLocal8Bit(process.readAllStandardError())));
    }

    // Both lists hold the same names in the same order, and coordinates that
    // differ by at most `tolerance` units.
    static void compareLists(const PoiList &got, const PoiList &expected, int tolerance)
    {
        QCOMPARE(got.count(), expected.count());
        for (qsizetype i = 0; i < got.count(); ++i) {
            const PoiRef g = got.at(i);
            const PoiRef e = expected.at(i);
            QCOMPARE(ansi::toUnicode(g.name), ansi::toUnicode(e.name));
            QVERIFY2(qAbs(g.lon - e.lon) <= tolerance && qAbs(g.lat - e.lat) <= tolerance,
                     qPrintable(describe(g) + u" vs "_qs + describe(e)));
        }
    }

private slots:
    void initTestCase()
    {
        gpsbabel_ = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
        if (gpsbabel_.isEmpty())
            QSKIP("gpsbabel is not on PATH: install the Debian package gpsbabel to run the interoperability tests");
    }

    // GPSBabel names an OV2 POI after a waypoint's comment when it has one,
    // so this list carries no IDs: the names must come through unchanged.
    void ourGpxConvertsToOv2()
    {
        QTemporaryDir dir;
        const PoiList list = sampleList(false);
        const QString gpx = dir.filePath("ours.gpx");
        const QString ov2 = dir.filePath("out.ov2");
        SaveGPX(gpx, list, poiBounds(list), writeTime());
        run({"-i", "gpx", "-f", gpx, "-o", "tomtom", "-F", ov2});

        const LoadResult converted = loadPath(ov2);
        QVERIFY(!converted.damaged);
        // The GPX text holds 6 significant digits; what GPSBabel makes of it
        // must agree with what our reader makes of the same text.
        compareLists(converted.records, loadPath(gpx).records, 1);
        // 6 significant digits of up to 3 before the point: 0.0005 degree.
        compareLists(converted.records, list, 50);
    }

    void gpsbabelOv2ReadsInOurs()
    {
        QTemporaryDir dir;
        const QString ov2 = dir.filePath("peer.ov2");
        run({"-i", "gpx", "-f", QUILLMERE_TEST_DATA "/gpx/peer-waypoints.gpx", "-o", "tomtom", "-F", ov2});

        const LoadResult read = loadPath(ov2);
        QVERIFY(!read.damaged);
        // GPSBabel's degrees-to-units conversion may be one unit off the
        // rounded value (-33.85678 becomes -3385677).
        PoiList expected;
        expected.append({"Brandenburger Tor", {}, 1337770, 5251627});
        expected.append({"Caf\xE9 & Bar", {}, 1157549, 4813743});
        expected.append({"Sydney <Opera>", {}, 15121530, -3385678});
        expected.append({"M\xFCller's \"Laden\"", {}, -4321049, -2295192});
        expected.append({"Near zero", {}, -12574, 1});
        compareLists(read.records, expected, 1);
    }

    // Extended records included: GPSBabel drops their IDs but keeps the POIs.
    void ourOv2ConvertsToGpx()
    {
        QTemporaryDir dir;
        const PoiList list = sampleList(true);
        const QString ov2 = dir.filePath("ours.ov2");
        const QString gpx = dir.filePath("out.gpx");
        SaveOV2(ov2, list, poiBounds(list), false);
        run({"-i", "tomtom", "-f", ov2, "-o", "gpx", "-F", gpx});

        const PoiList converted = loadPath(gpx).records;
        compareLists(converted, list, 0);
        for (const PoiRef p : converted)
            QVERIFY(p.id.isEmpty()); // a foreign document: its comments are no IDs
    }

    // GPSBabel reads our CSV (as unicsv) and KML: written back in its own
    // CSV (6 decimals), the points are ours exactly, names beyond the code
    // page included.
    void gpsbabelReadsOurFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::newRow("csv") << "ours.csv" << "unicsv";
        QTest::newRow("kml") << "ours.kml" << "kml";
    }
    void gpsbabelReadsOurFiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, format);
        QTemporaryDir dir;
        const QList<Poi> pois{{u"Brandenburger Tor"_qs, u"1234-abcd"_qs, 1337770, 5251627},
                              {u"Café, \"Bar\" & <more>"_qs, {}, 1157549, 4813743},
                              {u"Москва"_qs, u"ru-1"_qs, 3761756, 5575583},
                              {u"Sydney"_qs, {}, 15121530, -3385678},
                              {u"Near zero"_qs, {}, -12574, 1}};
        const QString ours = dir.filePath(name);
        const QString back = dir.filePath(u"back.csv"_qs);
        writePois(ours, pois);
        run({"-i", format, "-f", ours, "-o", "unicsv", "-F", back});

        const LoadResult read = loadPath(back);
        const LoadResult expected = resultOf(pois);
        QCOMPARE(rowTexts(read), rowTexts(expected));
        compareLists(read.records, expected.records, 0);
    }

    // What GPSBabel writes as unicsv and as KML reads in ours with the
    // peer's waypoints, to the unit.
    void gpsbabelFilesReadInOurs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::newRow("unicsv") << "peer.csv" << "unicsv";
        QTest::newRow("kml") << "peer.kml" << "kml";
    }
    void gpsbabelFilesReadInOurs()
    {
        QFETCH(QString, name);
        QFETCH(QString, format);
        QTemporaryDir dir;
        const QString peer = dir.filePath(name);
        run({"-i", "gpx", "-f", QUILLMERE_TEST_DATA "/gpx/peer-waypoints.gpx", "-o", format, "-F", peer});

        const LoadResult read = loadPath(peer);
        QCOMPARE(read.skippedWithoutCoordinates, qsizetype(0));
        PoiList expected;
        expected.append({"Brandenburger Tor", {}, 1337770, 5251627});
        expected.append({"Caf\xE9 & Bar", {}, 1157549, 4813743});
        expected.append({"Sydney <Opera>", {}, 15121530, -3385678});
        expected.append({"M\xFCller's \"Laden\"", {}, -4321049, -2295192});
        expected.append({"Near zero", {}, -12574, 1});
        compareLists(read.records, expected, 0);
    }
};

QTEST_GUILESS_MAIN(TestGpsbabel)
#include "tst_core_gpsbabel.moc"
