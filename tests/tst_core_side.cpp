// A side of the window (PoiSide): it takes a reader's result whole, in one
// reset its observer sees; it can hold no list at all, or an empty one; and
// a reader that throws never reaches it.
#include "core/formats/dump/DumpReader.h"
#include "core/formats/GpxFile.h"
#include "core/formats/PoiFormats.h"
#include "core/PoiSide.h"
#include "tests/support/PoiTestSupport.h"
#include "core/QuillmereError.h"

#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;
using namespace quillmere;

namespace {

// Writes down what an observer of the rows sees, with the number of rows
// the side holds at that moment: a model must find the old rows when told
// "about to reset" and the new ones when told "reset".
class Recorder : public RowObserver {
public:
    // Registers with the side on construction and leaves it on destruction, so the side must
    // outlive the recorder. Each test declares the side first and the recorder after it; locals
    // are destroyed in reverse order.
    explicit Recorder(PoiSide &side) : side_(side) { side_.addObserver(this); }
    ~Recorder() override { side_.removeObserver(this); }
    // A copy would take itself off the side in its destructor without ever having been added, so
    // copying is ruled out.
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    // The calls in the order they came. Tests compare the whole list, so an extra, missing or
    // swapped call fails as well as a wrong count.
    QStringList events;

    void rowsAboutToReset() override { events << u"about to reset: "_qs + QString::number(side_.rows().count()); }
    void rowsReset() override { events << u"reset: "_qs + QString::number(side_.rows().count()); }
    // None of the expected lists holds this entry: a replace, drop or createEmpty that reported a
    // change of data beside its reset would fail the comparison.
    void rowDataChanged() override { events << u"data changed"_qs; }

private:
    PoiSide &side_;
};

// The names are out of alphabetical order on purpose of the checks: sorted they would be Alpha,
// Bravo, Łódź, so rows in file order can be told from sorted ones. The second entry has an empty
// second field and a name beyond ASCII.
const QList<Poi> kThree = {{u"Alpha"_qs, u"1"_qs, 1, 2}, {u"Łódź"_qs, {}, 3, 4}, {u"Bravo"_qs, u"b"_qs, 5, 6}};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table first, and the
// slot of the same name then runs once for each row of it, with a fresh side every time.
class TestSide : public QObject {
    Q_OBJECT

private slots:
    void startsAbsent()
    {
        const PoiSide side;
        QVERIFY(!side.hasList());
        QVERIFY(!side.list());
        QVERIFY(!side.isLoaded());
        QCOMPARE(side.rows().count(), 0);
    }

    void replaceTakesTheResultInOneReset_data()
    {
        QTest::addColumn<bool>("holdingAList"); // before the replace
        QTest::addColumn<bool>("usable");
        QTest::newRow("absent, usable result") << false << true;
        QTest::newRow("absent, unusable result") << false << false;
        QTest::newRow("holding a list, usable result") << true << true;
        QTest::newRow("holding a list, unusable result") << true << false;
    }
    // Sets up the state before, attaches the recorder, replaces once, and then compares the events
    // and the state after with what the two flags call for.
    void replaceTakesTheResultInOneReset()
    {
        QFETCH(bool, holdingAList);
        QFETCH(bool, usable);
        PoiSide side;
        // Two old rows against three or no new ones: the counts 2, 3 and 0 differ, so the events
        // show whether old or new rows were in place at each call.
        if (holdingAList)
            side.replace(resultOf({{u"Old"_qs}, {u"Older"_qs}}));
        // Set after the first replace and before the one under test, so the last check shows that
        // this replace left the mode alone.
        side.setSortMode(1);
        // Attached only now, so that the replace of the set-up leaves no events in the list.
        Recorder recorder(side);

        // The flag is set by hand in both cases, so the test does not depend on what resultOf() or
        // a default LoadResult puts there.
        LoadResult result = usable ? resultOf(kThree) : LoadResult();
        result.usable = usable;
        side.replace(std::move(result));

        // With a list held and a usable result the events must be "about to reset: 2" and "reset:
        // 3". With no list and an unusable result both counts are 0, yet both events are still
        // expected.
        const qsizetype before = holdingAList ? 2 : 0;
        const qsizetype after = usable ? 3 : 0;
        QCOMPARE(recorder.events, (QStringList{u"about to reset: "_qs + QString::number(before),
                                               u"reset: "_qs + QString::number(after)}));
        // The reset must be closed again when replace() returns, or the rows would stay in an
        // update.
        QVERIFY(!side.rows().inUpdate());
        // An unusable result still leaves a list, an empty one, not loaded.
        QVERIFY(side.hasList() && side.list() == &side.records());
        QCOMPARE(side.isLoaded(), usable);
        // The expected text comes from a new resultOf(kThree), since the first result was moved
        // into the side.
        QCOMPARE(describe(side.records()), usable ? describe(resultOf(kThree)) : QStringList());
        QCOMPARE(rowTexts(side), usable ? (QStringList{u"Alpha"_qs, u"Łódź"_qs, u"Bravo"_qs}) : QStringList());
        QVERIFY(inFileOrder(side.rows(), side.records()));
        QVERIFY(rowsBound(side));
        // The rows come in file order; the sort mode is the caller's.
        QCOMPARE(side.sortMode(), 1);
    }

    void dropLeavesNoList()
    {
        PoiSide side;
        side.replace(resultOf(kThree));
        // Created after the replace, so the two events below come from drop() alone.
        Recorder recorder(side);
        side.drop();
        QCOMPARE(recorder.events, (QStringList{u"about to reset: 3"_qs, u"reset: 0"_qs}));
        QVERIFY(!side.hasList());
        QVERIFY(!side.list());
        QVERIFY(!side.isLoaded());
        QCOMPARE(side.records().count(), 0);
        QCOMPARE(side.rows().count(), 0);
        QVERIFY(!side.rows().inUpdate());
    }

    void createEmptyMakesAnEmptyLoadedList_data()
    {
        QTest::addColumn<bool>("holdingAList");
        QTest::newRow("absent before") << false;
        QTest::newRow("holding a list before") << true;
    }
    // An empty list made this way counts as loaded, unlike the empty one that an unusable result
    // leaves, and list() is not null, unlike after drop().
    void createEmptyMakesAnEmptyLoadedList()
    {
        QFETCH(bool, holdingAList);
        PoiSide side;
        if (holdingAList)
            side.replace(resultOf(kThree));
        Recorder recorder(side);
        side.createEmpty();
        QCOMPARE(recorder.events, (QStringList{u"about to reset: "_qs + QString::number(holdingAList ? 3 : 0),
                                               u"reset: 0"_qs}));
        // QVERIFY returns from the test when it fails, so the next line never dereferences a null
        // list.
        QVERIFY(side.list());
        QVERIFY(side.list()->isEmpty());
        QVERIFY(side.isLoaded());
        QCOMPARE(side.rows().count(), 0);
        QVERIFY(!side.rows().inUpdate());
    }

    // side.replace(read(...)): when the reader throws, the side is never
    // replaced, whatever it held; its observer hears nothing.
    void aReaderThatThrowsLeavesTheSideAsItWas_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<bool>("holdingAList");
        // Four ways to fail, each with and without a list held: eight rows.
        for (const char *reader : {"missing file", "malformed GPX", "backup not an object", "broken gzip"}) {
            QTest::addRow("%s, side absent", reader) << QString::fromLatin1(reader) << false;
            QTest::addRow("%s, side holding a list", reader) << QString::fromLatin1(reader) << true;
        }
    }
    void aReaderThatThrowsLeavesTheSideAsItWas()
    {
        QFETCH(QString, reader);
        QFETCH(bool, holdingAList);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        PoiSide side;
        if (holdingAList)
            side.replace(resultOf(kThree));
        // Set after the replace of the set-up, so the check at the end sees any change the failed
        // read would make to it.
        side.fileName = u"before.ov2"_qs;
        Recorder recorder(side);

        // Picks the failing read by the row's name; the broken gzip file is what remains after the
        // three tests. The lambda is called inside the argument of replace(), so its exception
        // leaves before replace() is entered.
        const auto read = [&]() -> LoadResult {
            if (reader == u"missing file")
                return loadPath(dir.filePath(u"missing.ov2"_qs));
            if (reader == u"malformed GPX")
                return readGpx(QByteArray("<gpx><wpt>"), u"bad.gpx"_qs);
            if (reader == u"backup not an object")
                return readDump(QByteArray("[]"), u"bad.json"_qs);
            const QString gz = dir.filePath(u"broken.gz"_qs);
            // If the file cannot be written, an empty result is returned without an exception, and
            // the test fails at the check for one instead of passing for the wrong reason.
            if (!writeFile(gz, "not gzip at all"))
                return {};
            return loadPath(gz);
        };
        QVERIFY_THROWS_EXCEPTION(QuillmereError, side.replace(read()));

        // Not even "about to reset" may have been sent: an observer told of a reset that does not
        // follow would be left waiting for its end.
        QVERIFY(recorder.events.isEmpty());
        QCOMPARE(side.hasList(), holdingAList);
        QCOMPARE(side.isLoaded(), holdingAList);
        QCOMPARE(rowTexts(side), holdingAList ? (QStringList{u"Alpha"_qs, u"Łódź"_qs, u"Bravo"_qs}) : QStringList());
        QCOMPARE(side.records().count(), holdingAList ? 3 : 0);
        QCOMPARE(side.fileName, u"before.ov2"_qs);
        QVERIFY(!side.rows().inUpdate());
    }
};

// Runs the tests under a QCoreApplication, without a window system. The .moc file is included
// below because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestSide)
#include "tst_core_side.moc"
