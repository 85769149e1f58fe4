// The record store: names and IDs in one byte store, records as offsets.
// Edits, deletes and copies must keep every other record's bytes exactly,
// whatever garbage they leave and however often the store is compacted.
#include "tests/support/PoiTestSupport.h"
#include "core/PoiList.h"

#include <QTest>

using namespace quillmere;

using testsupport::describe;

namespace {

// A list of `n` records "name<i>|id<i>" (every third without ID); `pad`
// bytes more per name make the store large enough to be compacted.
PoiList numbered(int n, int pad = 0)
{
    PoiList list;
    for (int i = 0; i < n; ++i)
        list.append(QByteArray("name") + QByteArray::number(i) + QByteArray(pad, '.'),
                    i % 3 ? QByteArray("id") + QByteArray::number(i) : "", i, -i);
    return list;
}

// The same records as owning copies, the reference the store is held to.
std::vector<TPOIData> copies(const PoiList &list)
{
    std::vector<TPOIData> out;
    for (const PoiRef p : list)
        out.push_back(p.toData());
    return out;
}

bool sameAs(const PoiList &list, const std::vector<TPOIData> &expected)
{
    if (list.count() != qsizetype(expected.size()))
        return false;
    for (qsizetype i = 0; i < list.count(); ++i)
        if (!(list.at(i) == expected[std::size_t(i)]))
            return false;
    return true;
}

} // namespace

class TestRecords : public QObject {
    Q_OBJECT

private slots:
    void appendAndRead()
    {
        PoiList list;
        QCOMPARE(list.append("Caf\xE9", "", 1, 2), 0);
        QCOMPARE(list.append("", "x", -3, 4), 1);
        QCOMPARE(list.append(TPOIData{"Zoo", "z-1", 5, 6}), 2);
        QCOMPARE(describe(list), (QStringList{u"Caf\u00E9||1|2"_qs, u"|x|-3|4"_qs, u"Zoo|z-1|5|6"_qs}));
        QVERIFY(list.at(0).id.isEmpty());
        QCOMPARE(list.at(2).toData(), (TPOIData{"Zoo", "z-1", 5, 6}));
    }

    // Every kind of change, many times over, so that the store is compacted
    // along the way: the records always equal an independent copy.
    void changesKeepTheOtherRecords_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("rename") << "rename";
        QTest::newRow("set") << "set";
        QTest::newRow("clear ids") << "clear ids";
        QTest::newRow("delete every third") << "delete";
    }
    void changesKeepTheOtherRecords()
    {
        QFETCH(QString, change);
        PoiList list = numbered(20000, 100);
        std::vector<TPOIData> expected = copies(list);
        const qsizetype before = list.storeBytes();
        for (int round = 0; round < 6; ++round) {
            if (change == u"rename") {
                for (qsizetype i = round; i < list.count(); i += 2) {
                    const QByteArray name = list.at(i).name.toByteArray() + "+";
                    list.setName(i, name);
                    expected[std::size_t(i)].name = name;
                }
            } else if (change == u"set") {
                for (qsizetype i = 0; i < list.count(); i += 3) {
                    // The new name is a view into the store itself.
                    const PoiRef other = list.at((i + 1) % list.count());
                    const QByteArray name = other.name.toByteArray();
                    list.set(i, other.name, "new", 7, 8);
                    expected[std::size_t(i)] = {name, "new", 7, 8};
                }
            } else if (change == u"clear ids") {
                list.clearIds();
                for (TPOIData &p : expected)
                    p.id.clear();
            } else {
                std::vector<bool> keep(std::size_t(list.count()), true);
                std::vector<TPOIData> kept;
                for (std::size_t i = 0; i < keep.size(); ++i) {
                    keep[i] = i % 3 != 0;
                    if (keep[i])
                        kept.push_back(expected[i]);
                }
                list.retain(keep);
                expected = kept;
            }
            QVERIFY2(sameAs(list, expected), qPrintable(change + u" round "_qs + QString::number(round)));
        }
        // Garbage does not pile up: repeated changes compact the store.
        QVERIFY2(list.storeBytes() <= 3 * before + (qsizetype(1) << 20), qPrintable(QString::number(list.storeBytes())));
    }

    void appendFromTheSameList()
    {
        PoiList list = numbered(1);
        for (int i = 0; i < 12; ++i) { // the store grows under the views
            const PoiRef first = list.at(0);
            list.append(first.name, first.id, first.lon, first.lat);
        }
        for (const PoiRef p : list)
            QCOMPARE(describe(p), u"name0||0|0"_qs);
    }

    // Joining lists, as a reader does with the halves of a large file:
    // small lists and lists large enough to live in pages of their own.
    void appendList_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("small + small") << 10 << 20;
        QTest::newRow("empty + large") << 0 << 60000;
        QTest::newRow("large + empty") << 60000 << 0;
        QTest::newRow("small + large") << 100 << 60000;
        QTest::newRow("large + large") << 60000 << 50000;
    }
    void appendList()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        PoiList a = numbered(first, 100);
        PoiList b = numbered(second, 60);
        std::vector<TPOIData> expected = copies(a);
        const std::vector<TPOIData> later = copies(b);
        expected.insert(expected.end(), later.begin(), later.end());

        a.appendList(std::move(b));
        QVERIFY(b.isEmpty());
        QVERIFY(sameAs(a, expected));

        // The joined list still copies, changes and compacts like any other.
        const PoiList copy = a;
        std::vector<bool> keep(std::size_t(a.count()));
        std::vector<TPOIData> kept;
        for (std::size_t i = 0; i < keep.size(); ++i) {
            keep[i] = i % 4 == 0;
            if (keep[i])
                kept.push_back(expected[i]);
        }
        a.retain(keep);
        QVERIFY(sameAs(a, kept));
        QVERIFY(sameAs(copy, expected));
        if (!kept.empty()) {
            a.setName(0, "renamed");
            QCOMPARE(a.at(0).name, QByteArrayView("renamed"));
        }
        a.clear();
        QVERIFY(a.isEmpty());
        a.append("again", "", 1, 2);
        QCOMPARE(describe(a.at(0)), u"again||1|2"_qs);
    }

    void copyIsIndependent()
    {
        PoiList list = numbered(3);
        PoiList copy = list;
        list.setName(0, "changed");
        QCOMPARE(describe(copy.at(0)), u"name0||0|0"_qs);
        QCOMPARE(describe(list.at(0)), u"changed||0|0"_qs);
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_core_records.moc"
