// The main window through the real TMain under the offscreen platform, with
// message boxes and file dialogs answered by the test: layout and enabled
// states, the open commands on both sides (every extension, failing
// readers), compare, copy, save, and toggling check marks.
#include "core/formats/GpxFile.h"
#include "core/formats/Ov2File.h"
#include "core/PoiBounds.h"
#include "core/io/SystemCallFaults.h"
#include "ui/widgets/AnchorPanel.h"
#include "ui/TMain.h"
#include "ui/widgets/PathLabel.h"
#include "ui/RowModel.h"
#include "tests/support/ScriptedDialogs.h"
#include "ui/widgets/SliderPanel.h"
#include "ui/widgets/SplitterBar.h"
#include "tests/support/WindowTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace quillmere;

using namespace testsupport;

namespace {

// Object names, in the form Window::enabled() reports them, that the tests expect once the left
// side is loaded and the right is not. bOpen and bPOI are in neither list, and bCompare is added
// by hand where a test expects it, because it depends on both sides.
const QStringList kLeftControls = {u"bSortJSONOrder"_qs, u"bSortJSONName"_qs, u"bAllJSON"_qs,
                                   u"bNoneJSON"_qs,      u"bCopy"_qs,         u"lvJson"_qs};
// The names that join kLeftControls when a POI list has been read on the right. A control added to
// the right panel that is enabled by loading has to be listed here too, or enabledStates() fails.
const QStringList kRightControls = {u"lSortPOIOrder"_qs, u"lSortPOIName"_qs, u"bAllPOI"_qs, u"bNonePOI"_qs,
                                    u"bClearPOI"_qs,     u"bDelete"_qs,      u"bSave"_qs,   u"bEditPOI"_qs,
                                    u"lvPOI"_qs};

// Lets enabledStates() compare sets of names without depending on the order in which the window's
// controls are found.
QStringList sorted(QStringList l)
{
    // The parameter is a copy, so the constant lists above keep their order.
    l.sort();
    return l;
}

} // namespace

// The test slots build their own Window, so no list, queued answer or log entry passes from one
// test to the next. Qt Test calls a slot ending in _data first and then runs the slot of the same
// name once for each row it added. Answers are queued on w.dialogs before the command that will
// ask for them.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test. The fixed time lets save() build the expected
    // GPX bytes itself: with a running clock, the file and the expectation could be written in
    // different seconds and differ.
    void initTestCase()
    {
        // The GPX writer's clock, as quillmere-cli reads it.
        qputenv("SOURCE_DATE_EPOCH", "1714566896");
    }

    // The state before any command: both counters at 0, both path labels empty, and the two open
    // buttons usable although enabled() does not report them.
    void startState()
    {
        Window w;
        TMain &m = w.main;
        QCOMPARE(m.windowTitle(), u"Quillmere"_qs);
        // Both list views start enabled although nothing is loaded. This differs from the state
        // after the first open, where lvPOI drops out until a POI list is loaded.
        QCOMPARE(w.enabled(), (QStringList{u"lvJson"_qs, u"lvPOI"_qs}));
        QVERIFY(m.bOpen->isEnabled() && m.bPOI->isEnabled());
        QCOMPARE(m.lcJSON->text(), u"0"_qs);
        QCOMPARE(m.lcPOI->text(), u"0"_qs);
        QVERIFY(m.lOpen->text().isEmpty() && m.lPOI->text().isEmpty());
        // The four sort buttons can be checked, but none is until a list is opened; openLeft() and
        // openRight() then expect the order button of their side to be checked.
        for (QPushButton *b : {m.bSortJSONOrder, m.bSortJSONName, m.lSortPOIOrder, m.lSortPOIName})
            QVERIFY(b->isCheckable() && !b->isChecked());
        QCOMPARE(m.lvPOI->selectionMode(), QAbstractItemView::NoSelection);
        QVERIFY(m.lvJson->uniformItemSizes() && m.lvJson->alternatingRowColors());
        // English control texts come from the language table, not the design.
        QCOMPARE(m.bOpen->text(), u"Open"_qs);
        QCOMPARE(m.bSortJSONOrder->text(), u"Date"_qs);
        QCOMPARE(m.bCopy->text(), u"Copy"_qs);
        QCOMPARE(m.mAbout->title(), u"Help"_qs);
        QCOMPARE(m.mNewVersion->text(), u"Check for New version"_qs);
        QVERIFY(!m.bAllJSON->icon().isNull() && !m.mInfo->icon().isNull());
        QCOMPARE(m.bAllJSON->accessibleName(), u"All"_qs);
    }

    // Switches a finished window to German and expects its controls and menus to change in place,
    // without building a new window.
    void germanTexts()
    {
        Window w;
        // The order matters: the language is chosen first, the menu captions are then set from it,
        // and the posted events are delivered last. No event loop runs here, so events that are
        // still queued would not have reached the window when the texts are compared.
        w.main.MyLang().applyLanguage(u"de"_qs);
        w.main.setMenuCaptions();
        // Qt posts LanguageChange to each window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(w.main.bOpen->text(), u"Öffnen"_qs);
        QCOMPARE(w.main.bCompare->text(), u"&Vergleich"_qs);
        QCOMPARE(w.main.lSortPOI->text(), u"Sortierung:"_qs);
        QCOMPARE(w.main.mAbout->title(), u"Hilfe"_qs);
        QCOMPARE(w.main.mHelp->text(), u"Kurzhilfe"_qs);
        QCOMPARE(w.main.mNewVersion->text(), u"Checke auf neue Version"_qs);
    }

    // Follows the two panels and the splitter between them through three widths: the design size,
    // the minimum and a wide window. The panel widths and the 8 pixels of the splitter add up to
    // the window width each time.
    void layoutAndResizeRule()
    {
        Window w;
        TMain &m = w.main;
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        // 698 is 345 for the left panel, 8 for the splitter and 345 for the right panel.
        QCOMPARE(m.centralWidget()->size(), QSize(698, 480));
        QCOMPARE(m.pDump->width(), 345);
        QCOMPARE(m.pPOI->width(), 345);
        // Design place 257, 416, 80 x 22, anchored right: a wider text widens
        // it to the left.
        QCOMPARE(m.bCompare->geometry().bottomRight(), QPoint(257 + 79, 416 + 21));
        // Only a lower bound is tested, because the width the text needs depends on the font in
        // use.
        QVERIFY(m.bCompare->width() >= 80 && m.bCompare->width() >= m.bCompare->sizeHint().width());
        QCOMPARE(m.bAllJSON->geometry(), QRect(8, 416, 22, 22));
        // The list leaves 8 pixels on either side of its panel: 345 - 2 * 8 = 329.
        QCOMPARE(m.lvJson->geometry(), QRect(8, 71, 329, 338));

        // Shrinking to the minimum width brings the right panel back to 320
        // at the left panel's expense.
        m.resize(500, 200);
        // The requested 500 x 200 is below the minimum, so the window settles at 640 x 320.
        // QTRY_COMPARE keeps processing events until the value fits or time runs out, since a
        // resize may take effect only after the call returns.
        QTRY_COMPARE(m.width(), 640);
        QCOMPARE(m.height(), 320);
        QTRY_COMPARE(m.pPOI->width(), 320);
        // This leaves 312 for the left panel, less than the 320 that dragging keeps to. Here the
        // right panel has precedence.
        QCOMPARE(m.pDump->width(), 640 - 8 - 320);
        // Anchors: right-anchored buttons follow the right edge, the list stretches.
        QCOMPARE(m.bDelete->geometry().right(), m.pPOI->width() - 9);
        // Again 8 pixels of margin on either side, so the list is 304 wide in a panel of 320.
        QCOMPARE(m.lvPOI->width(), 320 - 16);

        // Dragging the splitter keeps both panels at least 320 wide.
        m.resize(900, 500);
        // The extra width went to the right panel: the left one is still at 312, which the first
        // drag below starts from.
        QTRY_COMPARE(m.pSlider->width(), 900);
        // The bar's signals are emitted directly, so the resize rule is tested without mouse
        // events. dragStarted comes first, as it would in a real drag.
        emit m.pSlider->bar()->dragStarted();
        emit m.pSlider->bar()->dragged(+100);
        QCOMPARE(m.pDump->width(), 312 + 100);
        // A move of 200 to the left would take the left panel well below 320, so it stops there.
        emit m.pSlider->bar()->dragged(-200);
        QCOMPARE(m.pDump->width(), 320);
        emit m.pSlider->bar()->dragged(+1000);
        QCOMPARE(m.pPOI->width(), 320);
        // At the other end the right panel stops at 320 and the left one gets the rest: 900 - 8 -
        // 320 = 572.
        QCOMPARE(m.pDump->width(), 900 - 8 - 320);
    }

    // Takes one window through four states in a row: left side loaded, right side with a list that
    // does not count as loaded, both loaded, right side cleared. Each step relies on the one
    // before it.
    void enabledStates()
    {
        Window w;
        w.openLeft(w.copy(u"dump.json"_qs, u"dump.json"_qs));
        // From the first UpdateButtons on, lvPOI follows POILoaded.
        QCOMPARE(sorted(w.enabled()), sorted(kLeftControls));

        // A POI file of unknown extension: the list exists, POILoaded is
        // False: Compare is enabled while the right side is not.
        w.openRight(w.copy(u"dump.json"_qs, u"pois.xls"_qs));
        // The two conditions are separate: POIs() tells whether a list exists, POILoaded() whether
        // it was read from a known format. Code that needs a usable list must not test just the
        // pointer.
        QVERIFY(w.main.POIs() && !w.main.POILoaded());
        QCOMPARE(sorted(w.enabled()), sorted(kLeftControls + QStringList{u"bCompare"_qs}));

        w.openRight(w.pois(u"pois.ov2"_qs));
        QCOMPARE(sorted(w.enabled()), sorted(kLeftControls + kRightControls + QStringList{u"bCompare"_qs}));

        // Clearing asks for confirmation, so the answer has to be queued before the click.
        w.dialogs.answerQuestion(true);
        w.main.bClearPOIClick();
        // Clearing the right side also takes bCompare away, because there is no longer a second
        // list to compare with.
        QCOMPARE(sorted(w.enabled()), sorted(kLeftControls));
        QCOMPARE(w.dialogs.unanswered, 0);
    }

    // An empty fixture means that the test writes the default POIs under the given name; otherwise
    // the fixture is copied to that name. The dump rows expect three texts, the POI rows two.
    void openLeft_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("texts");
        const QStringList dump = {u"Brandenburger Tor"_qs, u"Café Müller"_qs, u"Marienplatz"_qs};
        const QStringList pois = {u"Brandenburger Tor"_qs, u"Zoo"_qs};
        // The same dump is opened under several names, so that a difference between these rows can
        // come only from the extension or its letter case.
        QTest::newRow(".json") << "dump.json" << "backup.json" << dump;
        QTest::newRow(".txt") << "dump.json" << "backup.txt" << dump;
        QTest::newRow(".gz") << "dump.json.gz" << "backup.json.gz" << dump;
        QTest::newRow("capitals .JSON") << "dump.json" << "BACKUP.JSON" << dump;
        QTest::newRow(".ov2") << "" << "pois.ov2" << pois;
        QTest::newRow("capitals .OV2") << "" << "POIS.OV2" << pois;
        QTest::newRow(".gpx") << "" << "pois.gpx" << pois;
        QTest::newRow(".csv") << "" << "pois.csv" << pois;
        QTest::newRow(".kml") << "" << "pois.kml" << pois;
        QTest::newRow(".geojson") << "" << "pois.geojson" << pois;
    }

    // Opens one file on the left and checks everything that has to agree afterwards: rows, check
    // marks, path label, counter, item model and sort buttons.
    void openLeft()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, name);
        QFETCH(QStringList, texts);
        Window w;
        const QString file = fixture.isEmpty() ? w.pois(name) : w.copy(fixture, name);
        w.openLeft(file);
        // The whole log is compared, so an unexpected question or warning fails the test as well.
        QCOMPARE(w.dialogs.takeLog(), QStringList{u"open: Please select your mydrive backup file"_qs});
        QCOMPARE(rowTexts(w.left()), texts);
        // One x for each row, for example "xxx" for the dump. With no list on the right there is
        // nothing to match, so the rows stay checked.
        QCOMPARE(checkMarks(w.left()), QString(texts.size(), u'x'));
        QVERIFY(w.main.DumpLoaded());
        QCOMPARE(w.main.lOpen->text(), file);
        QCOMPARE(w.main.lcJSON->text(), QString::number(texts.size()));
        // The cast is needed because QCOMPARE wants both sides to have the same type, and size()
        // returns qsizetype.
        QCOMPARE(w.main.jsonModel()->rowCount(), int(texts.size()));
        QVERIFY(w.main.bSortJSONOrder->isChecked() && !w.main.bSortJSONName->isChecked());
        // The batch update of the rows must be closed again once loading has ended.
        QVERIFY(!w.main.jsonRows().inUpdate());
        // Row 1 exists in each data row, since the shortest list has two entries. In the dump it
        // is Café Müller with the ID fav-2; in the default POIs it is Zoo, which has no ID and so
        // shows an empty detail.
        QCOMPARE(w.main.jsonModel()->index(1).data(RowModel::DetailRole).toString(),
                 fixture.isEmpty() ? QString() : u"fav-2"_qs);
    }

    // The formats for the right side. The dump extensions are left out on purpose:
    // openUnknownExtension_data() lists .json and .txt as unknown on this side.
    void openRight_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow(".ov2") << "pois.ov2";
        QTest::newRow(".gpx") << "pois.gpx";
        QTest::newRow("capitals .GPX") << "POIS.GPX";
        QTest::newRow(".csv") << "pois.csv";
        QTest::newRow(".kml") << "pois.kml";
        QTest::newRow(".geojson") << "pois.GeoJSON";
    }

    // The right-hand counterpart of openLeft(). With no POI list open yet, the command goes
    // straight to the file dialog; openPoiAsksFirst() covers the other case.
    void openRight()
    {
        QFETCH(QString, name);
        Window w;
        w.openRight(w.pois(name));
        QCOMPARE(w.dialogs.takeLog(), QStringList{u"open: Please select your poi file"_qs}); // nothing asked
        QCOMPARE(rowTexts(w.right()), (QStringList{u"Brandenburger Tor"_qs, u"Zoo"_qs}));
        QVERIFY(w.main.POILoaded());
        QCOMPARE(w.main.lcPOI->text(), u"2"_qs);
        QCOMPARE(w.main.lPOI->text(), w.path(name));
        QVERIFY(w.main.lSortPOIOrder->isChecked() && !w.main.lSortPOIName->isChecked());
    }

    // The rows for both sides use the same dump as content, so the name alone decides the outcome.
    // On the left, .json and .txt would be accepted.
    void openUnknownExtension_data()
    {
        QTest::addColumn<bool>("left");
        QTest::addColumn<QString>("name");
        QTest::newRow("left .xls") << true << "pois.xls";
        QTest::newRow("left no extension") << true << "pois";
        QTest::newRow("right .xls") << false << "pois.xls";
        QTest::newRow("right .json (a dump)") << false << "dump.json";
        QTest::newRow("right .txt (a dump)") << false << "dump.txt";
        QTest::newRow("right no extension") << false << "pois";
    }

    // An unknown extension is a warning and not a read error: the old list of that side is
    // replaced by an empty one, which exists but does not count as loaded.
    void openUnknownExtension()
    {
        QFETCH(bool, left);
        QFETCH(QString, name);
        Window w;
        // The same POIs open on both sides, so compare unchecked all of
        // them; the test then sees the side replaced by an empty list.
        w.openLeft(w.pois(u"a.ov2"_qs));
        w.openRight(w.pois(u"b.ov2"_qs));
        QCOMPARE(checkMarks(w.side(!left)), u"--"_qs);
        // Takes the entries of the two opens above out of the log, so that what follows sees just
        // the third open.
        w.dialogs.takeLog();
        const QString file = w.copy(u"dump.json"_qs, name);
        left ? w.openLeft(file) : w.openRight(file);
        // Tested with contains() because the log differs by side: the right side, which already
        // holds a list, asks before it shows the dialog.
        QVERIFY(w.dialogs.takeLog().contains(w.msg("warning", "rsUnknwonExtLoad")));
        QVERIFY(rowTexts(w.side(left)).isEmpty());
        QCOMPARE((left ? w.main.lcJSON : w.main.lcPOI)->text(), u"0"_qs);
        QCOMPARE(w.side(left).isLoaded(), false);
        QVERIFY(w.side(left).list() != nullptr);
        // The label names the chosen file even though nothing was read from it.
        QCOMPARE((left ? w.main.lOpen : w.main.lPOI)->text(), file);
        QVERIFY(!w.side(left).rows().inUpdate());
        // The lists were compared again, on either side: with nothing left
        // to match, every row of the other side is checked.
        QCOMPARE(checkMarks(w.side(!left)), u"xx"_qs);
    }

    // An empty fixture here means that no file is created at all, unlike in openLeft_data(), where
    // it stands for the default POIs. The other rows copy a file that exists but cannot be read as
    // its format.
    void openFailingReader_data()
    {
        QTest::addColumn<bool>("left");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("name");
        QTest::newRow("left: missing file") << true << "" << "missing.json";
        QTest::newRow("left: broken .gz") << true << "broken.gz" << "broken.gz";
        QTest::newRow("left: malformed GPX") << true << "malformed.gpx" << "malformed.gpx";
        QTest::newRow("right: missing file") << false << "" << "missing.ov2";
        QTest::newRow("right: malformed GPX") << false << "malformed.gpx" << "malformed.gpx";
    }

    // A reader that fails halfway must leave its side empty and consistent: rows, model, counter,
    // list and buttons have to agree, and the other side has to be compared again.
    void openFailingReader()
    {
        QFETCH(bool, left);
        QFETCH(QString, fixture);
        QFETCH(QString, name);
        Window w;
        // Both sides hold the same POIs, so compare unchecked everything.
        w.openLeft(w.pois(u"a.ov2"_qs));
        w.openRight(w.pois(u"b.ov2"_qs));
        QCOMPARE(checkMarks(w.side(!left)), u"--"_qs);
        w.dialogs.takeLog();

        // path() is used without writing anything there, which gives the missing-file rows their
        // failing open.
        const QString file = fixture.isEmpty() ? w.path(name) : w.copy(fixture, name);
        left ? w.openLeft(file) : w.openRight(file);
        const QStringList log = w.dialogs.takeLog();
        // On the left there are two entries, the file dialog and the error. On the right the
        // question about replacing the open list comes first, which makes three.
        QCOMPARE(log.size(), left ? 2 : 3); // (question,) open, error
        QVERIFY2(log.last().startsWith(u"error: "_qs) && log.last().contains(name), qPrintable(log.last()));

        // The side is empty, nothing is left bound to the destroyed list,
        // the batch update is over and the event loop goes on normally.
        const RowList &rows = w.side(left).rows();
        QCOMPARE(rows.count(), 0);
        QVERIFY(!rows.inUpdate());
        // The item model is checked as well as the rows, since the view draws from the model and
        // must not show entries of the list that was replaced.
        QCOMPARE((left ? w.main.jsonModel() : w.main.poiModel())->rowCount(), 0);
        QVERIFY(w.side(left).list()->isEmpty());
        QCOMPARE(w.side(left).isLoaded(), false);
        QCOMPARE((left ? w.main.lcJSON : w.main.lcPOI)->text(), u"0"_qs);
        QCOMPARE((left ? w.main.lOpen : w.main.lPOI)->text(), file);
        // overrideCursor() returns null when no override is active. A wait cursor set for the read
        // must be taken back on the failing path too, or the application would keep it.
        QVERIFY(!QGuiApplication::overrideCursor());
        // The other side lost its partners: its rows are checked again.
        QCOMPARE(checkMarks(w.side(!left)), u"xx"_qs);
        QVERIFY(!(left ? w.main.bCopy : w.main.bSave)->isEnabled());
    }

    // Opening over an existing POI list has two places to back out, the question and the file
    // dialog. Both must leave the open list and its label as they were.
    void openPoiAsksFirst()
    {
        Window w;
        w.openRight(w.pois(u"a.ov2"_qs));
        w.dialogs.takeLog();

        // With No, the log holds just the question, so the file dialog was never shown.
        w.dialogs.answerQuestion(false);
        w.main.bPOIClick();
        QCOMPARE(w.dialogs.takeLog(), QStringList{w.msg("question", "rsOpenPOI")});
        QCOMPARE(w.main.lPOI->text(), w.path(u"a.ov2"_qs));

        // Yes, then cancel the dialog: the open list stays.
        w.dialogs.answerQuestion(true);
        // An empty file name stands for a cancelled dialog.
        w.dialogs.answerFile(QString());
        w.main.bPOIClick();
        QCOMPARE(rowTexts(w.right()).size(), 2);
        QVERIFY(w.main.POILoaded());
        // No answer is left over, so the second click did get past the question and reach the file
        // dialog.
        QCOMPARE(w.dialogs.pending(), 0);
    }

    // Damage inside an OV2 file costs just the damaged part: the records before and after it are
    // kept and the list counts as loaded.
    void damagedOv2WarnsOnce()
    {
        Window w;
        w.openRight(w.copy(u"damaged.ov2"_qs, u"damaged.ov2"_qs));
        // Comparing the complete log also proves that the warning comes once and not once per
        // damaged place.
        QCOMPARE(w.dialogs.takeLog(),
                 (QStringList{u"open: Please select your poi file"_qs, w.msg("warning", "rsDamaged")}));
        QCOMPARE(rowTexts(w.right()), (QStringList{u"Before"_qs, u"After"_qs}));
        QVERIFY(w.main.POILoaded());
    }

    // Rows without usable coordinates: one warning with their number, after
    // the rows that could be read are shown.
    void skippedEntriesWarnOnce_data()
    {
        QTest::addColumn<bool>("left");
        QTest::newRow("left") << true;
        QTest::newRow("right") << false;
    }
    void skippedEntriesWarnOnce()
    {
        QFETCH(bool, left);
        Window w;
        const QString file = w.path(u"places.csv"_qs);
        // Two of the four entries cannot be used: "No place" has empty coordinates, and the
        // latitude 95 of "Far away" is beyond 90. That gives the count 2 in the warning and leaves
        // A and B.
        QVERIFY(writeFile(file, "name;lat;lon\nA;1;2\nNo place;;\nB;3;4\nFar away;95;0\n"));
        left ? w.openLeft(file) : w.openRight(file);
        const QStringList log = w.dialogs.takeLog();
        // The file dialog and one warning that sums up both skipped entries.
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.last(), u"warning: Entries skipped for lack of usable coordinates: 2."_qs);
        QCOMPARE(rowTexts(w.side(left)), (QStringList{u"A"_qs, u"B"_qs}));
        QVERIFY(w.side(left).isLoaded());
    }

    // Names with characters the code page lacks are saved as the rows show
    // them in the UTF-8 formats.
    void saveKeepsTextsBeyondTheCodePage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow(".csv") << "out.csv";
        QTest::newRow(".kml") << "out.kml";
        QTest::newRow(".geojson") << "out.geojson";
    }
    void saveKeepsTextsBeyondTheCodePage()
    {
        QFETCH(QString, name);
        Window w;
        // The first name is Cyrillic. It is checked in the rows before saving, so a failure after
        // the save points to the writing or the reading back.
        w.openRight(w.pois(u"in.csv"_qs, {{u"Москва"_qs, u"ru"_qs, 3761756, 5575583}, {u"Zoo"_qs, {}, 1, 2}}));
        QCOMPARE(rowTexts(w.right()), (QStringList{u"Москва"_qs, u"Zoo"_qs}));
        const QString target = w.path(name);
        w.dialogs.answerFile(target);
        w.main.bSaveClick();
        QCOMPARE(w.dialogs.fileSpecs.back().filter,
                 u"TomTom POI (.ov2)|*.ov2|Garmin POI (.gpx)|*.gpx|CSV (.csv)|*.csv|KML (.kml)|*.kml|"
                 "GeoJSON (.geojson)|*.geojson"_qs);
        // The saved file is read back outside the window, so the comparison rests on what is in
        // the file and not on the rows still shown.
        const quillmere::LoadResult back = loadPath(target);
        QCOMPARE(rowTexts(back), (QStringList{u"Москва"_qs, u"Zoo"_qs}));
        QCOMPARE(describe(back), describe(*w.main.POIs()));
    }

    // Matching is not one to one: a single POI on the right can uncheck several rows on the left.
    void compareThreeRecords()
    {
        // A (ID 1, Home) and B (ID 2, Home) against P (no ID, Home): P
        // matches A by name, then A and B each find P by name.
        Window w;
        w.openLeft(w.pois(u"dump.ov2"_qs, {{u"Home"_qs, u"1"_qs}, {u"Home"_qs, u"2"_qs}, {u"Work"_qs, u"3"_qs}}));
        // With no second list the rows stay checked and Compare is disabled. Opening the right
        // side then compares without a click.
        QCOMPARE(checkMarks(w.left()), u"xxx"_qs);
        QVERIFY(!w.main.bCompare->isEnabled());
        w.openRight(w.pois(u"pois.ov2"_qs, {{u"Home"_qs, {}}, {u"home"_qs, {}}}));
        // Both Home rows found a partner and lost their marks; Work has none on the right and
        // keeps its mark.
        QCOMPARE(checkMarks(w.left()), u"--x"_qs);
        QCOMPARE(checkMarks(w.right()), u"-x"_qs); // letter case matters

        // Sets the marks by hand to something a comparison would not give, so that the click on
        // Compare below has a visible effect.
        w.main.bAllJSONClick();
        w.main.bNonePOIClick();
        QCOMPARE(checkMarks(w.left()), u"xxx"_qs);
        QCOMPARE(checkMarks(w.right()), u"--"_qs);
        // Checked before the click because click() does nothing on a disabled button.
        QVERIFY(w.main.bCompare->isEnabled());
        w.main.bCompare->click();
        QCOMPARE(checkMarks(w.left()), u"--x"_qs);
        QCOMPARE(checkMarks(w.right()), u"-x"_qs);
        // The counter shows the rows of the list, not the checked ones: just one mark is left
        // here, but the text is still 3.
        QCOMPARE(w.main.lcJSON->text(), u"3"_qs);
    }

    // Copying with no POI list open takes two confirmations, creates the list, copies the checked
    // rows and compares the sides again.
    void copyCreatesPoiList()
    {
        Window w;
        w.openLeft(w.copy(u"dump.json"_qs, u"dump.json"_qs));
        // Unchecks Café Müller through the model, the same way a view changes a check mark.
        w.main.jsonModel()->setData(w.main.jsonModel()->index(1), Qt::Unchecked, Qt::CheckStateRole);
        w.dialogs.takeLog();
        // The answers are used in the order they were queued: first for the copy, then for
        // creating the list.
        w.dialogs.answerQuestion(true);
        w.dialogs.answerQuestion(true);
        w.main.bCopyClick();
        QCOMPARE(w.dialogs.takeLog(), (QStringList{w.msg("question", "rsCopyPOIs"), w.msg("question", "rsCreatePOI")}));
        QCOMPARE(rowTexts(w.right()), (QStringList{u"Brandenburger Tor"_qs, u"Marienplatz"_qs}));
        // The new comparison finds a partner for both copied POIs and unchecks them. On the left,
        // rows 0 and 2 lose their marks the same way, while row 1 was unchecked by hand.
        QCOMPARE(checkMarks(w.right()), u"--"_qs);
        QCOMPARE(checkMarks(w.left()), u"---"_qs);
        QVERIFY(w.main.POILoaded() && w.main.lvPOI->isEnabled() && w.main.bCompare->isEnabled());
        QCOMPARE(w.main.lcPOI->text(), u"2"_qs);
        QVERIFY(w.main.lSortPOIOrder->isChecked());
        // Positions shift because row 1 was skipped: entry 2 of the dump becomes entry 1 of the
        // POI list.
        QCOMPARE(w.main.POIs()->at(1), w.main.Dump()->at(2));
        // The ID is copied along with the name, so the copy shows the same detail text as its
        // source.
        QCOMPARE(w.main.poiRows().detail(0, *w.main.POIs()), u"fav-1"_qs);
    }

    // The value answers the first question. With true the test reaches the second question, which
    // it always declines.
    void copyDeclined_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::newRow("copy declined") << false;
        QTest::newRow("create declined") << true;
    }

    // Declining either question must leave no trace: no POI list, unchanged marks on the left and
    // nothing to save.
    void copyDeclined()
    {
        QFETCH(bool, copy);
        Window w;
        w.openLeft(w.copy(u"dump.json"_qs, u"dump.json"_qs));
        w.dialogs.answerQuestion(copy);
        w.dialogs.answerQuestion(false);
        w.main.bCopyClick();
        QVERIFY(!w.main.POIs());
        QCOMPARE(checkMarks(w.left()), u"xxx"_qs);
        QCOMPARE(w.main.lcPOI->text(), u"0"_qs);
        QVERIFY(!w.main.bSave->isEnabled());
    }

    // When a POI list is open, the copy goes to its end and the question about creating a list is
    // not asked, so one answer is enough.
    void copyAppendsToOpenList()
    {
        Window w;
        // The file order is Zoo, Alpha. Sorting by name turns it round, which makes it visible
        // below that the copy keeps the rows as they are shown.
        w.openRight(w.pois(u"pois.ov2"_qs, {{u"Zoo"_qs, {}}, {u"Alpha"_qs, {}}}));
        w.main.lSortPOINameClick();
        QCOMPARE(rowTexts(w.right()), (QStringList{u"Alpha"_qs, u"Zoo"_qs}));
        w.openLeft(w.copy(u"dump.json"_qs, u"dump.json"_qs));
        w.dialogs.takeLog();
        w.dialogs.answerQuestion(true);
        w.main.bCopyClick();
        QCOMPARE(w.dialogs.takeLog(), QStringList{w.msg("question", "rsCopyPOIs")});
        // Appended after the rows shown, not re-sorted; the mode is appearance again.
        QCOMPARE(rowTexts(w.right()), (QStringList{u"Alpha"_qs, u"Zoo"_qs, u"Brandenburger Tor"_qs, u"Café Müller"_qs,
                                              u"Marienplatz"_qs}));
        // Mode 0 is the order of appearance, the one that lSortPOIOrder stands for. The appended
        // rows are not in name order, so the name button may not stay checked.
        QCOMPARE(w.right().sortMode(), 0);
        QVERIFY(w.main.lSortPOIOrder->isChecked() && !w.main.lSortPOIName->isChecked());
        // The two POIs already there plus the three copied ones.
        QCOMPARE(w.main.lcPOI->text(), u"5"_qs);
    }

    // The second column tells whether a file is expected. The format follows the extension in any
    // letter case, and an unknown or absent one writes nothing.
    void save_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        QTest::newRow(".ov2") << "out.ov2" << true;
        QTest::newRow(".OV2") << "OUT.OV2" << true;
        QTest::newRow(".gpx") << "out.gpx" << true;
        QTest::newRow(".Gpx") << "out.Gpx" << true;
        QTest::newRow(".txt") << "out.txt" << false;
        QTest::newRow("no extension") << "out" << false;
    }

    // Compares the saved file byte for byte with what the format function returns for the same
    // list, and checks that neither sorting nor check marks change what is saved.
    void save()
    {
        QFETCH(QString, name);
        QFETCH(bool, written);
        Window w;
        // The values are chosen so that each POI supplies two of the four bounds used below: West
        // gives -500000 and 100, East gives 300000 and -7.
        const QString source = w.pois(u"in.ov2"_qs, {{u"West"_qs, u"w"_qs, -500000, 100}, {u"East"_qs, {}, 300000, -7}});
        w.openRight(source);
        w.main.lSortPOINameClick(); // the file keeps list order anyway
        w.main.bNonePOIClick();     // unchecked POIs are saved too
        w.dialogs.takeLog();
        const QString target = w.path(name);
        w.dialogs.answerFile(target);
        w.main.bSaveClick();
        QCOMPARE(w.dialogs.fileSpecs.back().fileName, source); // the dialog offers the open file
        // The label takes the chosen name even when the extension is unknown and no file is
        // written.
        QCOMPARE(w.main.lPOI->text(), target);
        QFile file(target);
        QCOMPARE(file.exists(), written);
        const QStringList log = w.dialogs.takeLog();
        if (!written) {
            QCOMPARE(log.last(), w.msg("warning", "rsUnknownExt"));
            // The remaining checks read the saved file, which does not exist in this case.
            return;
        }
        QCOMPARE(log, QStringList{u"save: Please select a filename to save the POIs"_qs});
        QVERIFY(file.open(QIODevice::ReadOnly));
        const PoiList &list = *w.main.POIs();
        // The lowest and highest first coordinate, then the lowest and highest second one.
        // Comparing them with poiBounds() first makes sure that the expected bytes are built from
        // correct bounds.
        const PoiBounds bounds{-500000, 300000, -7, 100};
        QCOMPARE(poiBounds(list), bounds);
        // Picks the formatter by the end of the name: "OUT.OV2" goes to formatOv2(), "out.Gpx" to
        // formatGpx(). The GPX case depends on the time fixed in initTestCase().
        const QByteArray expected = name.endsWith(u"v2"_qs, Qt::CaseInsensitive)
                                        ? formatOv2(list, bounds, false)
                                        : formatGpx(target, list, bounds, writeTime());
        QCOMPARE(file.readAll(), expected);
    }

    // Goes through both ways of having nothing to save: no list at all, and a list emptied by
    // deleting its checked rows.
    void saveNothing()
    {
        Window w;
        w.main.bSaveClick(); // no list at all
        w.openRight(w.pois(u"a.ov2"_qs));
        // Deleting acts on checked rows, so all of them are checked first, and the Yes for the
        // question is queued before the click.
        w.main.bAllPOIClick();
        w.dialogs.answerQuestion(true);
        w.main.bDeleteClick(); // an empty list
        w.dialogs.takeLog();
        w.main.bSaveClick();
        // The message is the complete log of the second save, so no file dialog was offered for
        // the empty list.
        QCOMPARE(w.dialogs.takeLog(), QStringList{w.msg("information", "rsNoPOISave")});
        QVERIFY(w.dialogs.fileSpecs.size() == 1); // only the open dialog ran
    }

    // A cancelled save leaves the path label alone, whereas a save that fails after a name was
    // chosen has already changed it.
    void saveCancelledAndFailing()
    {
        Window w;
        const QString source = w.pois(u"a.ov2"_qs);
        w.openRight(source);
        w.dialogs.answerFile(QString());
        w.main.bSaveClick();
        QCOMPARE(w.main.lPOI->text(), source);

        // The folder does not exist, so the file cannot be created there and the save ends in an
        // error.
        const QString target = w.path(u"no-such-folder/out.ov2"_qs);
        w.dialogs.answerFile(target);
        w.dialogs.takeLog();
        w.main.bSaveClick();
        const QStringList log = w.dialogs.takeLog();
        QVERIFY2(log.last().startsWith(u"error: "_qs), qPrintable(log.join(u'|')));
        QCOMPARE(w.main.lPOI->text(), target);
        // The cursor must be back to normal after the error, as in openFailingReader().
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // Save and "Save checked POIs as…" when the disk lets them down at one
    // of its system calls: an error naming the file, the old file as it was.
    void saveFailsAtTheDisk_data()
    {
        // The system call and the error number are passed as int, so the enum needs no
        // registration with Qt's meta-type system to serve as a column.
        QTest::addColumn<bool>("checkedOnly");
        QTest::addColumn<int>("call");
        QTest::addColumn<int>("error");
        // Two commands with four failing calls each make eight rows. The calls are the steps of
        // writing a file and renaming it into place, and a failure at any of them has to leave the
        // old file untouched.
        for (const bool checkedOnly : {false, true}) {
            const char *command = checkedOnly ? "Save checked POIs as" : "Save";
            QTest::addRow("%s, write fails: disk full", command) << checkedOnly << int(SystemCall::Write) << ENOSPC;
            QTest::addRow("%s, data sync fails", command) << checkedOnly << int(SystemCall::DataSync) << EIO;
            QTest::addRow("%s, close fails", command) << checkedOnly << int(SystemCall::Close) << EIO;
            QTest::addRow("%s, rename fails", command) << checkedOnly << int(SystemCall::Rename) << EROFS;
        }
    }
    // Runs one save while a chosen system call reports an error, then compares the folder and the
    // old file with their state before the save.
    void saveFailsAtTheDisk()
    {
        QFETCH(bool, checkedOnly);
        QFETCH(int, call);
        QFETCH(int, error);
        Window w;
        w.openPois(QStringList{u"A"_qs, u"B"_qs});
        const QString target = w.path(u"device.gpx"_qs);
        QVERIFY(writeFile(target, "the old file"));
        // Hidden files are included, so a temporary file left behind by the failed save would show
        // up in the second listing.
        const QStringList before = QDir(w.path(QString())).entryList(QDir::Files | QDir::Hidden);
        w.dialogs.answerFile(target);
        w.dialogs.takeLog();
        // The hook sees the call about to be made and returns an error number to make it fail, or
        // 0 to let it go on. Just the call named by the data row is affected.
        setSystemCallFaultHook([call, error](SystemCall c) { return int(c) == call ? error : 0; });
        if (checkedOnly)
            w.main.saveCheckedClick();
        else
            w.main.bSaveClick();
        // Removed before the first check: a failing QVERIFY2 or QCOMPARE returns from the function
        // at once, and the hook would then stay active for the tests that follow.
        setSystemCallFaultHook({});
        const QStringList log = w.dialogs.takeLog();
        QVERIFY2(!log.isEmpty() && log.last().startsWith(u"error: "_qs) && log.last().contains(target),
                 qPrintable(log.join(u'|')));
        QCOMPARE(readFile(target), QByteArray("the old file"));
        // The same names as before, so the failed save neither added a file nor removed one.
        QCOMPARE(QDir(w.path(QString())).entryList(QDir::Files | QDir::Hidden), before);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // Neither dialog has an answer queued, and the test expects both to end as cancelled. What it
    // looks at is the setup each of them was given, in the order of the clicks.
    void dialogSpecs()
    {
        Window w;
        w.main.bOpenClick();
        w.main.bPOIClick();
        QCOMPARE(w.dialogs.fileSpecs.size(), std::size_t(2));
        const FileDialogSetup &dump = w.dialogs.fileSpecs[0];
        // The original filters first, the formats added later after them.
        QCOMPARE(dump.filter, u"TomTom Dump (.txt, .gz, .json)|*.txt;*.json;*.gz|TomTom POI (.ov2)|*.ov2|"
                              "Garmin POI (.gpx)|*.gpx|CSV (.csv)|*.csv|KML (.kml, .kmz)|*.kml;*.kmz|"
                              "GeoJSON (.geojson)|*.geojson"_qs);
        // The default suffix differs by side: txt for the backup, ov2 for the POI file.
        QCOMPARE(dump.defaultSuffix, u"txt"_qs);
        const FileDialogSetup &poi = w.dialogs.fileSpecs[1];
        QCOMPARE(poi.filter, u"TomTom POI (.ov2)|*.ov2|Garmin POI (.gpx)| *.gpx|CSV (.csv)|*.csv|"
                             "KML (.kml, .kmz)|*.kml;*.kmz|GeoJSON (.geojson)|*.geojson"_qs);
        QCOMPARE(poi.defaultSuffix, u"ov2"_qs);
        // Cancelled: nothing changed.
        QVERIFY(!w.main.Dump() && !w.main.POIs() && w.main.lOpen->text().isEmpty());
    }

    // Follows the marks from "xxx" through a click on row 1 ("x-x"), Space on row 2 ("x--") and
    // Space again ("x-x").
    void checkMarksByMouseAndSpace()
    {
        Window w;
        w.openLeft(w.copy(u"dump.json"_qs, u"dump.json"_qs));
        w.main.show();
        // The window must be on screen before visualRect() is asked, so that the rows have been
        // laid out and the click lands on row 1.
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        QListView *view = w.main.lvJson;
        const QRect row1 = view->visualRect(w.main.jsonModel()->index(1));
        // The click goes to the viewport because visualRect() gives viewport coordinates. It hits
        // the middle of the row, so a click away from the check box toggles the mark too.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row1.center());
        QCOMPARE(checkMarks(w.left()), u"x-x"_qs);
        view->setFocus();
        // Space acts on the current row, so row 2 is made current first.
        view->setCurrentIndex(w.main.jsonModel()->index(2));
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(checkMarks(w.left()), u"x--"_qs);
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(checkMarks(w.left()), u"x-x"_qs);

        w.main.bNoneJSONClick();
        QCOMPARE(checkMarks(w.left()), u"---"_qs);
        // Makes sure that the click counts, since click() is ignored on a disabled button.
        w.main.bAllJSON->setEnabled(true);
        w.main.bAllJSON->click();
        QCOMPARE(checkMarks(w.left()), u"xxx"_qs);
        QCOMPARE(w.main.lcJSON->text(), u"3"_qs);
    }

    // Tab goes through a side as the eye reads it: the find field before
    // its list.
    void tabOrderFindBeforeList()
    {
        Window w;
        // The casts give both pointers the common type QListView, which the braced list needs for
        // the loop.
        for (QListView *list : {static_cast<QListView *>(w.main.lvJson), static_cast<QListView *>(w.main.lvPOI)}) {
            QLineEdit *find = w.main.findField(list == w.main.lvJson ? w.left() : w.right());
            QStringList chain;
            QWidget *start = list->parentWidget();
            // Walks the focus chain from the panel until it comes back to the panel, and notes the
            // widgets inside it that Tab can reach. The limit of 40 names stops the walk if it
            // does not come round.
            for (QWidget *f = start->nextInFocusChain(); f != start && chain.size() < 40; f = f->nextInFocusChain())
                if ((f->focusPolicy() & Qt::TabFocus) && start->isAncestorOf(f))
                    chain << f->objectName();
            const qsizetype findAt = chain.indexOf(find->objectName());
            QVERIFY2(findAt >= 0, qPrintable(chain.join(u' ')));
            // value() returns an empty string past the end, so a find field that comes last fails
            // the comparison instead of reading outside the list.
            QCOMPARE(chain.value(findAt + 1), list->objectName());
        }
    }

    // Escape in a find field shows every row again and keeps the current
    // row, scrolled into view.
    void escapeInFindKeepsCurrentRow()
    {
        Window w;
        QList<Poi> pois;
        // Numbers are padded to three digits, giving P000 to P299. The text P250 therefore matches
        // exactly one row.
        for (int i = 0; i < 300; ++i)
            pois.push_back({QStringLiteral("P%1").arg(i, 3, 10, QChar(u'0')), {}, 0, 0});
        w.openPois(pois);
        w.main.show();
        w.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.main));
        QLineEdit *find = w.main.findField(w.right());
        find->setFocus();
        QTest::keyClicks(find, u"P250"_qs);
        QCOMPARE(w.main.poiModel()->rowCount(), 1);
        // Row 0 of the filtered model is entry 250 of the full list, which is where the current
        // row has to be after Escape.
        w.main.lvPOI->setCurrentIndex(w.main.poiModel()->index(0));
        // Puts the focus back in the find field before Escape is sent there.
        find->setFocus();
        QTest::keyClick(find, Qt::Key_Escape);
        QVERIFY(find->text().isEmpty());
        QCOMPARE(w.main.poiModel()->rowCount(), 300);
        QCOMPARE(w.main.lvPOI->currentIndex().row(), 250);
        QCOMPARE(w.main.lvPOI->focusWidget(), w.main.lvPOI);
        // The whole rectangle of the current row must lie inside the viewport, so a row cut off at
        // the edge does not pass.
        QVERIFY(w.main.lvPOI->viewport()->rect().contains(w.main.lvPOI->visualRect(w.main.lvPOI->currentIndex())));
    }

    // The row current when Find began stays current through the filter and
    // after Escape, so that the next Space acts on it and not on the first
    // row.
    void escapeInFindKeepsTheRowCurrentBeforeFind()
    {
        Window w;
        w.openPois(QStringList{u"Alpha"_qs, u"Beta"_qs, u"Gamma"_qs});
        w.main.show();
        w.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.main));
        w.main.lvPOI->setFocus();
        w.main.lvPOI->setCurrentIndex(w.main.poiModel()->index(1));
        const QString before = checkMarks(w.right());
        // Ctrl+F pressed in the list moves the focus to the find field of the same side, as the
        // check on focusWidget() shows.
        QTest::keyClick(w.main.lvPOI, Qt::Key_F, Qt::ControlModifier);
        QLineEdit *find = w.main.findField(w.right());
        QCOMPARE(QApplication::focusWidget(), find);
        // Of the three names, just Beta contains the letter, and it matches although it is typed
        // in lower case.
        QTest::keyClicks(find, u"b"_qs);
        QCOMPARE(w.main.poiModel()->rowCount(), 1);
        // Beta is row 0 while the filter is on and row 1 without it. The entry stays current, and
        // its row number changes.
        QCOMPARE(w.main.lvPOI->currentIndex().row(), 0);
        QTest::keyClick(find, Qt::Key_Escape);
        QCOMPARE(w.main.lvPOI->currentIndex().row(), 1);
        QTest::keyClick(w.main.lvPOI, Qt::Key_Space);
        // The expected marks are built from those before the search by turning over position 1
        // alone, so the test does not depend on how the rows were marked at the start.
        QString after = before;
        after[1] = before[1] == u'x' ? u'-' : u'x';
        QCOMPARE(checkMarks(w.right()), after);
    }

    // The window only announces these menu commands by signals, and the test records them in the
    // order they arrive.
    void menuSignals()
    {
        Window w;
        QStringList seen;
        QObject::connect(&w.main, &TMain::infoRequested, [&] { seen << u"info"_qs; });
        QObject::connect(&w.main, &TMain::helpRequested, [&] { seen << u"help"_qs; });
        QObject::connect(&w.main, &TMain::newVersionRequested, [&] { seen << u"version"_qs; });
        // trigger() activates an action without opening its menu. The three entries expected below
        // also show that each action sends its signal once.
        for (QAction *a : {w.main.mInfo, w.main.mHelp, w.main.mNewVersion})
            a->trigger();
        QCOMPARE(seen, (QStringList{u"info"_qs, u"help"_qs, u"version"_qs}));
    }
};

// Provides main() with a QApplication and runs the slots above. The .moc file has to be included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_ui_main.moc"
