// What an undo step keeps, on a side without a window: the records it takes
// out or overwrites (KeptRecords), a whole list it replaces (SideContent) and
// the view of a side (SideView).
#include "ui/undo/KeptRecords.h"
#include "core/ListCommands.h"
#include "tests/support/PoiTestSupport.h"
#include "ui/undo/SideContent.h"
#include "ui/undo/SideView.h"

#include <QTest>

using namespace quillmere;

using namespace testsupport;
using quillmere::KeptRecords;
using quillmere::PoiSide;

namespace {

// Five POIs; "Łódź" and "Gdańsk" keep texts of their own (the code page
// lacks Ł, ź and ń).
void fill(PoiSide &side)
{
    side.replace(resultOf({{u"Łódź"_qs, u"pl-1"_qs, 1945000, 5175900},
                           {u"Bremen"_qs, {}, 880000, 5307000},
                           {u"Gdańsk"_qs, u"pl-2"_qs, 1865000, 5435000},
                           {u"Aachen"_qs, u"de-1"_qs, 608000, 5077000},
                           {u"Dresden"_qs, {}, 1373000, 5105000}}));
}

// The side as a whole: records, and the rows by tag with their texts.
QStringList whole(const PoiSide &side)
{
    QStringList out = describe(side.records());
    for (qsizetype tag = 0; tag < side.rows().count(); ++tag)
        out << QStringLiteral("%1 %2 | %3 %4")
                   .arg(tag)
                   .arg(side.rows().textOfRecord(tag, side.records()), side.rows().detailOfRecord(tag, side.records()))
                   .arg(side.rows().hasOwnTexts(tag));
    return out;
}

} // namespace

class TestUndoSteps : public QObject {
    Q_OBJECT

private slots:
    void insertBack_data()
    {
        QTest::addColumn<QString>("deleted"); // 'x' per deleted record
        QTest::newRow("the first") << "x....";
        QTest::newRow("the last") << "....x";
        QTest::newRow("scattered, own texts among them") << "x.x.x";
        QTest::newRow("between own texts") << ".x.x.";
        QTest::newRow("all") << "xxxxx";
        QTest::newRow("none") << ".....";
    }
    // A delete taken back: the records in their places, each row with its
    // own text where it had one, bound to its record.
    void insertBack()
    {
        QFETCH(QString, deleted);
        PoiSide side;
        fill(side);
        QVERIFY(side.rows().hasOwnTexts(0) && side.rows().hasOwnTexts(2));
        const QStringList before = whole(side);
        for (qsizetype tag = 0; tag < deleted.size(); ++tag)
            side.rows().setRecordChecked(tag, deleted[tag] == u'x');
        const KeptRecords kept = KeptRecords::of(side, KeptRecords::checkedTags(side.rows()));
        QCOMPARE(kept.count(), qsizetype(deleted.count(u'x')));
        deleteChecked(side.rows(), side.records());
        QCOMPARE(side.records().count(), 5 - kept.count());
        kept.insertBack(side);
        QCOMPARE(whole(side), before);
        QVERIFY(rowsBound(side));
    }

    // A rename taken back: the old names, and the rows' own texts again.
    void putBack()
    {
        PoiSide side;
        fill(side);
        const QStringList before = whole(side);
        side.rows().setAllChecked(false);
        for (qint32 tag : {0, 1, 3})
            side.rows().setRecordChecked(tag, true);
        const KeptRecords kept = KeptRecords::of(side, KeptRecords::checkedTags(side.rows()));
        renameChecked(side.rows(), side.records(), u"Ost * Ł"_qs);
        QCOMPARE(side.rows().textOfRecord(1, side.records()), u"Ost Bremen Ł"_qs);
        QVERIFY(side.rows().hasOwnTexts(1));
        editRecord(side.rows(), side.records(), 0, u"Lodz"_qs, 1.0, 2.0, u"x"_qs);
        kept.putBack(side);
        QCOMPARE(whole(side), before);
    }

    // The list a clear or an open replaced comes back whole, and goes again.
    void swapContent()
    {
        PoiSide side;
        fill(side);
        side.rows().setRecordChecked(1, false);
        const QStringList before = whole(side);
        const QString marks = checkMarks(side);
        quillmere::SideContent content;
        content.swapWith(side);
        QVERIFY(!side.hasList() && !side.isLoaded());
        QCOMPARE(side.rows().count(), 0);
        content.swapWith(side);
        QVERIFY(side.hasList() && side.isLoaded());
        QCOMPARE(whole(side), before);
        QCOMPARE(checkMarks(side), marks);
        content.swapWith(side);
        QVERIFY(!side.hasList());
    }

    // A view keeps the order only when it is not the order of appearance,
    // and shares one taken before when it is the same.
    void viewOrder()
    {
        PoiSide side;
        fill(side);
        quillmere::SideView appearance;
        appearance.takeRows(side.rows(), nullptr);
        QVERIFY(!appearance.order);
        QCOMPARE(appearance.checks, std::vector<bool>(5, true));

        SortByName(side.rows(), side.records());
        side.rows().setRecordChecked(3, false);
        quillmere::SideView byName, again;
        byName.takeRows(side.rows(), nullptr);
        QVERIFY(byName.order);
        again.takeRows(side.rows(), byName.order);
        QCOMPARE(again.order.get(), byName.order.get());
        const QStringList shown = rowTexts(side);

        // Put back on rows made anew (as a reader makes them: in file order,
        // every one checked, only counted).
        fill(side);
        byName.putRows(side.rows());
        QCOMPARE(rowTexts(side), shown);
        QCOMPARE(checkMarks(side), u"-xxxx"_qs); // Aachen first, unchecked
        appearance.putRows(side.rows());
        QCOMPARE(rowTexts(side).first(), u"Łódź"_qs);
        QCOMPARE(checkMarks(side), u"xxxxx"_qs);
    }
};

QTEST_MAIN(TestUndoSteps)
#include "tst_ui_undosteps.moc"
