// What the window tells beyond its controls' texts, through the real TMain
// under the offscreen platform: the hint an empty list shows while its side
// holds no list, the tool tip of a row whose name or ID is cut short, and
// the window's own texts (hints, the check buttons' tool tips) in English,
// German and French.
#include "ui/widgets/AnchorPanel.h"
#include "lang/TLang.h"
#include "ui/TMain.h"
#include "ui/RowModel.h"
#include "lang/WindowTranslators.h"
#include "tests/support/WindowTestSupport.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

using namespace quillmere;

using namespace testsupport;

namespace {

// Each side names every extension it opens.
const QString kDumpHint =
    u"Open your MyDrive backup (.txt, .json, .gz) or a POI file (.ov2, .gpx, .csv, .kml, .kmz, .geojson)"_qs;
const QString kPoiHint = u"Open the POI file of your device (.ov2, .gpx, .csv, .kml, .kmz, .geojson), or copy "
                         "favourites into a new list"_qs;

// Whether the list's viewport shows anything but its background colour: the
// hint while the list is empty.
bool drawsOnEmptyList(CheckListView *view)
{
    const QImage image = view->viewport()->grab().toImage();
    const QRgb background = view->palette().color(view->viewport()->backgroundRole()).rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

// Asks the right list for the tool tip of its row `row`, as the mouse
// resting on the row does, and returns what the tip shows (empty: none).
QString toolTipOfRow(TMain &main, int row)
{
    CheckListView *view = main.lvPOI;
    const QPoint at = view->visualRect(main.poiModel()->index(row)).center();
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Switches the window to `lang`, as "lang=" at start-up does.
void speak(Window &w, WindowTranslators &translators, const QString &lang)
{
    settleLanguage(w.main.MyLang(), {u"lang="_qs + lang}, u"en"_qs);
    translators.install(w.main.MyLang());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

} // namespace

class TestHints : public QObject {
    Q_OBJECT

private slots:
    void hintWhileNoListIsOpen()
    {
        Window w;
        TMain &m = w.main;
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        QCOMPARE(m.lvJson->emptyHint(), kDumpHint);
        QCOMPARE(m.lvPOI->emptyHint(), kPoiHint);
        QVERIFY(drawsOnEmptyList(m.lvJson));
        QVERIFY(drawsOnEmptyList(m.lvPOI));

        // A file that holds no POI: the list is open and says nothing, though
        // it has no row.
        w.openRight(w.pois(u"empty.ov2"_qs, {}));
        QVERIFY(m.POILoaded());
        QCOMPARE(m.poiRows().count(), 0);
        QCOMPARE(m.lvPOI->emptyHint(), QString());
        QVERIFY(!drawsOnEmptyList(m.lvPOI));
        QCOMPARE(m.lvJson->emptyHint(), kDumpHint);

        w.openLeft(w.pois(u"favourites.ov2"_qs));
        QCOMPARE(m.lvJson->emptyHint(), QString());

        // Cleared: no list on the right, the hint is back.
        w.dialogs.answerQuestion(true);
        m.bClearPOIClick();
        QVERIFY(!m.POIs());
        QCOMPARE(m.lvPOI->emptyHint(), kPoiHint);
        QVERIFY(drawsOnEmptyList(m.lvPOI));
        QCOMPARE(m.lvJson->emptyHint(), QString());
    }

    void hintAfterCopyIntoNewList()
    {
        Window w;
        w.openLeft(w.pois(u"favourites.ov2"_qs));
        w.dialogs.answerQuestion(true); // copy?
        w.dialogs.answerQuestion(true); // create an empty list?
        w.main.bCopyClick();
        QCOMPARE(w.main.poiRows().count(), 2);
        QCOMPARE(w.main.lvPOI->emptyHint(), QString());
    }

    void toolTipForCutRows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("tip"); // empty: none
        const QString longName = u"Parkplatz am Nordufer des Stausees, Zufahrt über die alte Landstraße"_qs;
        const QString longId = u"5f0c7e9a-3b41-4d2e-9a77-0c1e2f3a4b5c-6d7e8f90a1b2c3d4e5f60718293a4b5c"_qs;
        QTest::newRow("short name and ID") << "Zoo" << "z-1" << QString();
        QTest::newRow("long name") << longName << "z-1" << "<qt>" + longName + "<br><small>z-1</small></qt>";
        QTest::newRow("long ID") << "Zoo" << longId << "<qt>Zoo<br><small>" + longId + "</small></qt>";
        QTest::newRow("long name, no ID") << longName << QString() << "<qt>" + longName + "</qt>";
        QTest::newRow("markup shown as text") << "<b>" + longName << QString()
                                              << "<qt>&lt;b&gt;" + longName + "</qt>";
    }

    void toolTipForCutRows()
    {
        QFETCH(QString, name);
        QFETCH(QString, id);
        QFETCH(QString, tip);
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        Window w;
        w.openPois(QList<Poi>{{name, id, 1337770, 5251627}});
        w.main.resize(640, 480); // the narrowest window: the right list is about 300 wide
        w.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        QTRY_COMPARE(w.main.pPOI->width(), 320);
        QCOMPARE(toolTipOfRow(w.main, 0), tip);
        QToolTip::hideText();
    }

    void ownTextsInEachLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("dumpHint");
        QTest::addColumn<QString>("poiHint");
        QTest::addColumn<QString>("checkAll");
        QTest::addColumn<QString>("checkNone");
        // English: the hints are the source texts; the check buttons' names
        // come from the language table's entries "Check All" and "Check None".
        QTest::newRow("en") << "en" << kDumpHint << kPoiHint << "All" << "None";
        QTest::newRow("de") << "de"
                            << "Öffnen Sie Ihre MyDrive-Sicherung (.txt, .json, .gz) oder eine POI-Datei (.ov2, .gpx, "
                               ".csv, .kml, .kmz, .geojson)"
                            << "Öffnen Sie die POI-Datei Ihres Geräts (.ov2, .gpx, .csv, .kml, .kmz, .geojson) oder "
                               "kopieren Sie Favoriten "
                               "in eine neue Liste"
                            << "Alle markieren" << "Keine markieren";
        QTest::newRow("fr") << "fr"
                            << "Ouvrez votre sauvegarde MyDrive (.txt, .json, .gz) ou un fichier de POIs (.ov2, .gpx, "
                               ".csv, .kml, .kmz, .geojson)"
                            << "Ouvrez le fichier de POIs de votre appareil (.ov2, .gpx, .csv, .kml, .kmz, .geojson) "
                               "ou copiez des favoris "
                               "dans une nouvelle liste"
                            << "Tout cocher" << "Tout décocher";
    }

    void ownTextsInEachLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, dumpHint);
        QFETCH(QString, poiHint);
        QFETCH(QString, checkAll);
        QFETCH(QString, checkNone);
        WindowTranslators translators; // outlives the window
        Window w;
        speak(w, translators, lang);
        QCOMPARE(w.main.lvJson->emptyHint(), dumpHint);
        QCOMPARE(w.main.lvPOI->emptyHint(), poiHint);
        for (QPushButton *b : {w.main.bAllJSON, w.main.bAllPOI}) {
            QCOMPARE(b->toolTip(), checkAll);
            QCOMPARE(b->accessibleName(), checkAll);
        }
        for (QPushButton *b : {w.main.bNoneJSON, w.main.bNonePOI}) {
            QCOMPARE(b->toolTip(), checkNone);
            QCOMPARE(b->accessibleName(), checkNone);
        }
    }

    // The filter's counter beside the Find field is readable whole at the
    // window's designed size in every language, over a 300,000-row list
    // (the longest numbers a device file holds).
    void filterCounterWhole_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("counter");
        QTest::newRow("en") << "en" << u"840 of 300,000 shown"_qs;
        QTest::newRow("de") << "de" << u"840 von 300.000 angezeigt"_qs;
        QTest::newRow("fr") << "fr" << (u"840 sur "_qs + QLocale(QLocale::French).toString(300000) + u" affichés"_qs);
    }
    void filterCounterWhole()
    {
        QFETCH(QString, lang);
        QFETCH(QString, counter);
        WindowTranslators translators; // outlives the window
        Window w;
        speak(w, translators, lang);
        QList<Poi> many;
        many.reserve(300000);
        for (int i = 0; i < 300000; ++i)
            many.push_back({(i % 357 == 0 && i < 357 * 840 ? u"Match %1"_qs : u"Row %1"_qs).arg(i), {}, 0, 0});
        w.openPois(many);
        w.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        for (const PoiSide *side : {&w.left(), &w.right()}) {
            if (side == &w.left())
                w.openLeft(w.pois(u"left.ov2"_qs, many));
            w.main.findField(*side)->setText(u"Match"_qs);
            QTRY_COMPARE(w.main.shownLabel(*side)->text(), counter);
            QLabel *label = w.main.shownLabel(*side);
            QCoreApplication::processEvents();
            QVERIFY(label->isVisible());
            QVERIFY2(label->width() >= label->sizeHint().width(),
                     qPrintable(u"%1 < %2"_qs.arg(label->width()).arg(label->sizeHint().width())));
            // The list's scroll bar does not run up over it (it covered
            // the counter's end), and it ends within the list's frame.
            const auto *list = static_cast<const QAbstractScrollArea *>(label->parentWidget()->parentWidget());
            const QRect counter(label->mapTo(list, QPoint()), label->size());
            const QScrollBar *bar = list->verticalScrollBar();
            QVERIFY(bar->isVisible());
            QVERIFY(!QRect(bar->mapTo(list, QPoint()), bar->size()).intersects(counter));
            QVERIFY(list->rect().contains(counter));
        }
    }
};

QTEST_MAIN(TestHints)
#include "tst_ui_hints.moc"
