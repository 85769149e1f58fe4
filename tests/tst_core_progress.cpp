// Progress reports of long work: reading a file (whatever the reader), the
// compare, the batch rename and writing, and listeners that nest.
#include "core/io/AtomicWrite.h"
#include "core/CompareLists.h"
#include "core/formats/GpxFile.h"
#include "core/formats/XmlSplit.h"
#include "core/formats/KmlFile.h"
#include "core/ListCommands.h"
#include "core/formats/PoiFormats.h"
#include "tests/support/PoiTestSupport.h"
#include "core/io/ProgressFile.h"
#include "core/WorkProgress.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <utility>
#include <vector>

using namespace quillmere;

using namespace testsupport;
using quillmere::WorkPhase;
using quillmere::WorkProgress;

namespace {

using Reports = std::vector<std::pair<qint64, qint64>>;

// Listens while it lives and keeps every report.
struct Recorder {
    Reports reports;
    WorkProgress listening{[this](qint64 done, qint64 total) { reports.emplace_back(done, total); }};
};

bool rising(const Reports &reports)
{
    for (std::size_t i = 1; i < reports.size(); ++i)
        if (reports[i].first < reports[i - 1].first || reports[i].second != reports[0].second)
            return false;
    return true;
}

QList<Poi> manyPois(int n)
{
    QList<Poi> pois;
    for (int i = 0; i < n; ++i)
        pois.push_back({QStringLiteral("A rather long name for point number %1").arg(i), QStringLiteral("id-%1").arg(i),
                        i * 10, -i * 10});
    return pois;
}

PoiList recordsNamed(int n, const QString &prefix)
{
    PoiList list;
    for (int i = 0; i < n; ++i)
        list.append(QStringLiteral("%1 %2").arg(prefix).arg(i).toLatin1(), QByteArray(), i, i);
    return list;
}

} // namespace

class TestProgress : public QObject {
    Q_OBJECT

private slots:
    void reading_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"pois.ov2", "pois.gpx", "pois.csv", "pois.kml", "pois.geojson"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // Every reader reports the bytes read of the file's size, at least once
    // a MiB, up to the whole file; and reads the same as without a listener.
    // The CSV reader takes the bytes in first and parses them after: its
    // reports are the share of both (per mille), up to the whole.
    void reading()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        writePois(file, manyPois(40000));
        const qint64 size = QFileInfo(file).size();
        QVERIFY2(size > 2 << 20, qPrintable(QString::number(size)));
        const QStringList unheard = describe(loadPath(file).records);

        Recorder recorder;
        const quillmere::PoiFormat *format = quillmere::formatForReading(file, quillmere::ListSide::Favourites);
        QVERIFY(format);
        const QStringList heard = describe(quillmere::loadFile(*format, file).records);
        QCOMPARE(heard, unheard);
        QCOMPARE(heard.size(), 40000);
        const Reports &r = recorder.reports;
        QVERIFY(qint64(r.size()) >= size >> 20);
        QVERIFY(rising(r));
        const qint64 whole = name.endsWith(u".csv") ? WorkPhase::Whole : size;
        QCOMPARE(r.back(), std::make_pair(whole, whole));
    }

    // A large GPX or KML file is read in two halves at once; the first
    // half's bytes stand for both, so the bar still runs up to the end.
    void readingInTwoHalves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("GPX") << QStringLiteral("pois.gpx");
        QTest::newRow("KML") << QStringLiteral("pois.kml");
    }
    void readingInTwoHalves()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        writePois(file, manyPois(40000));
        const qint64 size = QFileInfo(file).size();
        const QStringList unheard = describe(loadPath(file).records);

        Recorder recorder;
        ProgressFile first(file);
        QFile second(file);
        QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
        const qsizetype chunk = qsizetype(64) << 10;
        const XmlSplitForTests halves(first, &second, size / 2, chunk);
        const LoadResult read = name.endsWith(u".gpx") ? readGpx(first, file) : readKml(first, file);
        QCOMPARE(describe(read.records), unheard);
        const Reports &r = recorder.reports;
        QVERIFY(r.size() >= 10);
        QVERIFY(rising(r));
        QCOMPARE(r.back(), std::make_pair(size, size));
    }

    // Compare reports the indexing of both lists and its two passes as one
    // piece of work, per mille.
    void compare()
    {
        const PoiList left = recordsNamed(150000, u"L"_qs);
        const PoiList right = recordsNamed(100000, u"L"_qs);
        quillmere::LoadResult l = resultOf({}), r = resultOf({});
        for (qsizetype i = 0; i < left.count(); ++i)
            l.rows.appendPlainRow(i, true);
        for (qsizetype i = 0; i < right.count(); ++i)
            r.rows.appendPlainRow(i, true);
        Recorder recorder;
        CompareLists(l.rows, &left, r.rows, &right);
        const Reports &reports = recorder.reports;
        QVERIFY(rising(reports));
        QCOMPARE(reports.front(), std::make_pair(qint64(0), WorkPhase::Whole));
        QVERIFY(reports.size() >= 250000 / WorkProgress::RecordsPerReport);
        QVERIFY(reports.back().first < WorkPhase::Whole);
        QCOMPARE(l.rows.checkedCount(), 50000); // the work itself is unchanged
    }

    void rename()
    {
        PoiList list = recordsNamed(140000, u"N"_qs);
        RowList rows;
        for (qsizetype i = 0; i < list.count(); ++i)
            rows.appendPlainRow(i, true);
        Recorder recorder;
        renameChecked(rows, list, u"* x"_qs);
        QVERIFY(rising(recorder.reports));
        QCOMPARE(recorder.reports.size(), std::size_t(3)); // rows 0, 65536, 131072
        QCOMPARE(recorder.reports.back(), std::make_pair(2 * WorkProgress::RecordsPerReport, qint64(140000)));
        QCOMPARE(list.at(139999).name, QByteArrayView("N 139999 x"));
    }

    // A file's size is not known before it is written: bytes of an unknown
    // total, up to the file's size.
    void writing()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"out.bin"_qs);
        Recorder recorder;
        writeFileAtomically(file, [](const ChunkSink &sink) {
            const QByteArray chunk(1000, 'x');
            for (int i = 0; i < 5; ++i)
                if (!sink(chunk))
                    return false;
            return true;
        });
        QCOMPARE(recorder.reports, (Reports{{1000, 0}, {2000, 0}, {3000, 0}, {4000, 0}, {5000, 0}}));
        QCOMPARE(QFileInfo(file).size(), 5000);
    }

    // The innermost listener hears; when it goes, the one around it again;
    // with none, reports go nowhere.
    void listenersNest()
    {
        WorkProgress::report(1, 1);
        Reports outer, inner;
        {
            WorkProgress listening([&](qint64 d, qint64 t) { outer.emplace_back(d, t); });
            WorkProgress::report(1, 10);
            {
                WorkProgress inside([&](qint64 d, qint64 t) { inner.emplace_back(d, t); });
                WorkProgress::report(2, 10);
            }
            WorkProgress::report(3, 10);
        }
        WorkProgress::report(4, 10);
        QCOMPARE(outer, (Reports{{1, 10}, {3, 10}}));
        QCOMPARE(inner, (Reports{{2, 10}}));
    }

    // A phase's reports reach the listener as its share of the whole, per
    // mille, through phases inside phases; a phase of unknown length stays
    // at its start.
    void phasesShareTheWhole()
    {
        Recorder recorder;
        {
            const WorkPhase reading(0, 400);
            WorkProgress::report(0, 10);
            WorkProgress::report(5, 10);
            WorkProgress::report(20, 10);
            WorkProgress::report(7, 0);
        }
        {
            const WorkPhase building(400, 1000);
            const WorkPhase secondHalf(500, 1000);
            WorkProgress::report(1, 2);
        }
        WorkProgress::report(3, 4);
        QCOMPARE(recorder.reports, (Reports{{0, 1000}, {200, 1000}, {400, 1000}, {0, 1000}, {850, 1000}, {3, 4}}));
    }
};

QTEST_GUILESS_MAIN(TestProgress)
#include "tst_core_progress.moc"
