// Merging in the window: a favourite with a place nearby counts as present
// once the user sets a distance, and the checked POIs alone can be saved
// without touching the list.
#include "tests/support/WindowTestSupport.h"
#include "ui/TMain.h"
#include "ui/widgets/MetresDialog.h"
#include "ui/widgets/PathLabel.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace quillmere;
using namespace testsupport;

namespace {

// A favourite 20 m north of the POI "Cafe Nord" (0.00018 degree of
// latitude), under another name and without an ID.
const QList<Poi> kFavourites = {{u"Café Nord"_qs, {}, 1000000, 5000018}, {u"Far away"_qs, {}, 2000000, 4000000}};
const QList<Poi> kPois = {{u"Cafe Nord"_qs, {}, 1000000, 5000000}};

QStringList checkedNames(const PoiSide &side)
{
    QStringList names;
    for (qsizetype pos = 0; pos < side.rows().count(); ++pos)
        if (side.rows().checked(pos))
            names << side.rows().text(pos, side.records());
    return names;
}

QStringList names(const LoadResult &result)
{
    QStringList list;
    for (qsizetype pos = 0; pos < result.rows.count(); ++pos)
        list << result.rows.text(pos, result.records);
    return list;
}

} // namespace

class TestMerging : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("SOURCE_DATE_EPOCH", "1714566896"); }

    // Off by default: the specified compare finds neither favourite. With
    // 50 m the near one counts as present, the far one stays checked, and
    // the left counter tells which step found what; 0 turns it off again.
    void distanceCompare()
    {
        Window w;
        w.openLeft(w.pois(u"favourites.ov2"_qs, kFavourites));
        w.openRight(w.pois(u"device.ov2"_qs, kPois));
        QCOMPARE(w.main.compareMetres(), 0);
        QCOMPARE(checkedNames(w.left()), (QStringList{u"Café Nord"_qs, u"Far away"_qs}));

        w.dialogs.answerDialog([](QDialog &dialog) {
            static_cast<MetresDialog &>(dialog).setMetres(50);
            return int(QDialog::Accepted);
        });
        w.main.askCompareDistance();
        QCOMPARE(w.main.compareMetres(), 50);
        QCOMPARE(checkedNames(w.left()), QStringList{u"Far away"_qs});
        QVERIFY2(w.main.lcJSON->toolTip().contains(u"by distance: 1"_qs), qPrintable(w.main.lcJSON->toolTip()));

        w.dialogs.answerDialog([](QDialog &dialog) {
            static_cast<MetresDialog &>(dialog).setMetres(0);
            return int(QDialog::Accepted);
        });
        w.main.askCompareDistance();
        QCOMPARE(checkedNames(w.left()), (QStringList{u"Café Nord"_qs, u"Far away"_qs}));
        QCOMPARE(w.dialogs.unanswered, 0);
    }

    // The entry is in the View menu and in the left list's context menu;
    // the right list's context menu offers saving the checked POIs.
    void menuEntries()
    {
        Window w;
        const QString within = u"Also treat places within N m as present"_qs;
        QMenu *view = w.main.findChild<QMenu *>(u"mView"_qs);
        QVERIFY(view);
        QStringList viewTexts;
        for (QAction *action : view->actions())
            viewTexts << action->text();
        QVERIFY2(viewTexts.contains(within), qPrintable(viewTexts.join(u'|')));

        auto texts = [&](PoiSide &side) {
            std::unique_ptr<QMenu> menu(w.main.listMenu(side, &w.main));
            QStringList list;
            for (QAction *action : menu->actions())
                list << action->text();
            return list;
        };
        QVERIFY(texts(w.left()).contains(within));
        QVERIFY(!texts(w.left()).contains(u"Save checked POIs as…"_qs));
        QVERIFY(texts(w.right()).contains(u"Save checked POIs as…"_qs));
    }

    // Only the checked POIs, in list order, whatever the display order; the
    // dialog starts in the list's folder with no file name; the list, its
    // file name, its undo steps and its saved state stay as they were.
    void saveCheckedOnly()
    {
        Window w;
        w.openPois(QStringList{u"C"_qs, u"A"_qs, u"B"_qs});
        w.main.lSortPOINameClick();
        w.checkOnly({u"B"_qs, u"C"_qs});
        const int steps = w.main.undoStack().count();
        const QString listName = w.main.lPOI->text();
        const QString out = w.path(u"part.csv"_qs);
        const std::size_t dialogsBefore = w.dialogs.fileSpecs.size();
        w.dialogs.answerFile(out);
        w.main.saveCheckedClick();

        QCOMPARE(w.dialogs.fileSpecs.size(), dialogsBefore + 1);
        QCOMPARE(w.dialogs.fileSpecs.back().fileName, QFileInfo(listName).absolutePath() + u'/');
        QCOMPARE(names(loadPath(out)), (QStringList{u"C"_qs, u"B"_qs}));
        QCOMPARE(w.main.undoStack().count(), steps);
        QCOMPARE(w.main.lPOI->text(), listName);
        QCOMPARE(w.right().fileName, listName);
        QVERIFY(!w.main.poisModified());
        QCOMPARE(w.right().records().count(), 3);
        QCOMPARE(w.dialogs.unanswered, 0);
    }

    // With no row checked: the message that there is nothing to save, and
    // no file dialog.
    void saveCheckedNothingChecked()
    {
        Window w;
        w.openPois(QStringList{u"A"_qs, u"B"_qs});
        w.checkOnly({});
        const std::size_t dialogsBefore = w.dialogs.fileSpecs.size();
        w.main.saveCheckedClick();
        QCOMPARE(w.dialogs.takeLog(), QStringList{w.msg("information", "rsNoPOISave")});
        QCOMPARE(w.dialogs.fileSpecs.size(), dialogsBefore);
    }
};

QTEST_MAIN(TestMerging)
#include "tst_ui_merging.moc"
