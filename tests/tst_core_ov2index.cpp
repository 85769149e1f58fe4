// The indexed OV2 file: the records grouped by place under nested skipper
// records. The tree is checked by a walk of its own over the bytes, not by
// the writer's structures; the files read back through our reader and
// through GPSBabel like any OV2 file.
#include "core/AnsiCodec.h"
#include "core/formats/Ov2File.h"
#include "core/formats/Ov2Tree.h"
#include "core/formats/PoiFormats.h"
#include "core/PoiBounds.h"
#include "tests/support/PoiTestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace quillmere;
using namespace testsupport;

Q_DECLARE_METATYPE(quillmere::PoiList)

namespace {

// 0 past the end: a short file then fails the walk's checks instead of
// reading beyond it.
quint32 u32(const QByteArray &b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size())
        return 0;
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
qint32 i32(const QByteArray &b, qsizetype at) { return qint32(u32(b, at)); }

struct Rect {
    qint32 east, north, west, south;
};

// What the walk found, or the first thing wrong with the file.
struct Walk {
    QString fault;
    QStringList pois; // "name|id|lon|lat", as reached
    int skippers = 0;
    int largestLeaf = 0;
    int depth = 0;
};

class TreeWalk {
public:
    explicit TreeWalk(const QByteArray &file) : b_(file) {}

    Walk run()
    {
        if (b_.isEmpty())
            return walk_;
        if (b_.at(0) != 1)
            return fail(u"the file does not begin with a skipper record"_qs);
        const qsizetype end = area(0, b_.size(), {}, 1);
        if (walk_.fault.isEmpty() && end != b_.size())
            fail(u"the first area ends at %1, the file at %2"_qs.arg(end).arg(b_.size()));
        return walk_;
    }

private:
    Walk fail(const QString &why)
    {
        if (walk_.fault.isEmpty())
            walk_.fault = why;
        return walk_;
    }

    // The skipper record at `at` and its area, which must end by `limit`
    // and lie within every enclosing rectangle; returns where it ends.
    qsizetype area(qsizetype at, qsizetype limit, QList<Rect> enclosing, int depth)
    {
        if (at + 21 > limit) {
            fail(u"a skipper record at %1 runs past its area"_qs.arg(at));
            return limit;
        }
        const qsizetype end = at + qsizetype(u32(b_, at + 1));
        if (end > limit || end < at + 21) {
            fail(u"the skipper at %1 covers %2 bytes, beyond its enclosing area"_qs.arg(at).arg(end - at));
            return limit;
        }
        const Rect r{i32(b_, at + 5), i32(b_, at + 9), i32(b_, at + 13), i32(b_, at + 17)};
        if (r.west > r.east || r.south > r.north)
            fail(u"the skipper at %1 has an empty rectangle"_qs.arg(at));
        enclosing << r;
        ++walk_.skippers;
        walk_.depth = std::max(walk_.depth, depth);
        int pois = 0;
        int areas = 0;
        qsizetype pos = at + 21;
        while (pos < end && walk_.fault.isEmpty()) {
            const char type = b_.at(pos);
            if (type == 1) {
                pos = area(pos, end, enclosing, depth + 1);
                ++areas;
            } else if (type == 2 || type == 3) {
                pos = poi(pos, end, enclosing);
                ++pois;
            } else {
                fail(u"record type %1 at %2"_qs.arg(int(type)).arg(pos));
            }
        }
        if (pois > 0 && areas > 0)
            fail(u"the area at %1 mixes POIs and areas"_qs.arg(at));
        walk_.largestLeaf = std::max(walk_.largestLeaf, pois);
        return end;
    }

    qsizetype poi(qsizetype at, qsizetype limit, const QList<Rect> &enclosing)
    {
        const qsizetype length = qsizetype(u32(b_, at + 1));
        const qint32 lon = i32(b_, at + 5);
        const qint32 lat = i32(b_, at + 9);
        qsizetype pos = at + 13;
        const auto string = [&] {
            const qsizetype zero = b_.indexOf('\0', pos);
            const QByteArray s = b_.mid(pos, zero - pos);
            pos = zero + 1;
            return s;
        };
        const QByteArray name = string();
        QByteArray id;
        if (b_.at(at) == 3) {
            id = string();
            if (!string().isEmpty())
                fail(u"the third string at %1 is not empty"_qs.arg(at));
        }
        if (pos - at != length)
            fail(u"the POI at %1 says L=%2 but has %3 bytes"_qs.arg(at).arg(length).arg(pos - at));
        if (pos > limit)
            fail(u"the POI at %1 runs past its area"_qs.arg(at));
        for (const Rect &r : enclosing)
            if (lon < r.west || lon > r.east || lat < r.south || lat > r.north)
                fail(u"the POI at %1 (%2, %3) lies outside an enclosing rectangle"_qs.arg(at).arg(lon).arg(lat));
        walk_.pois << describe(TPOIData{name, id, lon, lat});
        return pos;
    }

    const QByteArray &b_;
    Walk walk_;
};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// `count` POIs spread over the world in a fixed pseudo-random way, with
// clusters of equal coordinates and every few an ID.
PoiList spread(int count, quint32 seed)
{
    PoiList list;
    quint32 x = seed;
    const auto next = [&x] {
        x = x * 1664525u + 1013904223u;
        return x >> 8;
    };
    for (int i = 0; i < count; ++i) {
        qint32 lon = qint32(next() % 36000000) - 18000000;
        qint32 lat = qint32(next() % 18000000) - 9000000;
        if (i % 7 == 3 && i > 0) { // a POI at the same place as the one before
            lon = list.at(i - 1).lon;
            lat = list.at(i - 1).lat;
        }
        list.append("POI " + QByteArray::number(i), i % 3 == 0 ? "id-" + QByteArray::number(i) : QByteArray(), lon,
                    lat);
    }
    return list;
}

PoiList allAtOnePlace(int count)
{
    PoiList list;
    for (int i = 0; i < count; ++i)
        list.append("Same place " + QByteArray::number(i), {}, 1337770, 5251627);
    return list;
}

// Every fifth name and every third ID hold zero bytes, which the writer
// leaves out.
PoiList withZeroBytes(int count)
{
    PoiList list = spread(count, 17);
    for (qsizetype i = 0; i < list.count(); i += 5) {
        const PoiRef poi = list.at(i);
        list.set(i, QByteArray("Zero\0in ", 8) + QByteArray::number(i),
                 i % 3 == 0 ? QByteArray("\0id\0", 4) : QByteArray(), poi.lon, poi.lat);
    }
    return list;
}

// A name of 300 bytes: its L is more than one byte can count.
PoiList longNames(int count)
{
    PoiList list;
    for (int i = 0; i < count; ++i)
        list.append(QByteArray(300 + i, char('a' + i % 26)), i % 2 ? QByteArray(256, 'i') : QByteArray(),
                    i * 1000 - 20000, 4800000 + i * 37);
    return list;
}


// The areas as the plain definition gives them, for comparison: split at
// the median of the wider side (equal coordinates ordered by record index)
// until a leaf's few POIs are left, each area listed before the areas
// inside it. Leaves as the sorted record indexes they hold. Record i is
// taken to be recordBytes(i) long.
quint32 recordBytes(qsizetype i) { return quint32(20 + i % 5); }

struct RefArea {
    PoiBounds bounds;
    quint64 bytes = 0;
    std::vector<quint32> records; // leaves only
    friend bool operator==(const RefArea &, const RefArea &) = default;
};

// Returns the area's size in bytes.
quint64 referenceAreas(const PoiList &list, std::vector<quint32> records, std::vector<RefArea> &out)
{
    PoiBounds b{list.at(records[0]).lon, list.at(records[0]).lon, list.at(records[0]).lat, list.at(records[0]).lat};
    for (const quint32 r : records) {
        b.minLon = std::min(b.minLon, list.at(r).lon);
        b.maxLon = std::max(b.maxLon, list.at(r).lon);
        b.minLat = std::min(b.minLat, list.at(r).lat);
        b.maxLat = std::max(b.maxLat, list.at(r).lat);
    }
    const std::size_t at = out.size();
    out.push_back({b, 21, {}});
    if (records.size() <= std::size_t(kOv2LeafPois)) {
        std::sort(records.begin(), records.end());
        for (const quint32 r : records)
            out[at].bytes += recordBytes(r);
        out[at].records = records;
        return out[at].bytes;
    }
    const bool byLon = qint64(b.maxLon) - b.minLon >= qint64(b.maxLat) - b.minLat;
    std::sort(records.begin(), records.end(), [&](quint32 x, quint32 y) {
        const qint32 cx = byLon ? list.at(x).lon : list.at(x).lat;
        const qint32 cy = byLon ? list.at(y).lon : list.at(y).lat;
        return cx != cy ? cx < cy : x < y;
    });
    const auto half = std::ptrdiff_t(records.size() / 2);
    quint64 bytes = 21;
    bytes += referenceAreas(list, std::vector<quint32>(records.begin(), records.begin() + half), out);
    bytes += referenceAreas(list, std::vector<quint32>(records.begin() + half, records.end()), out);
    out[at].bytes = bytes;
    return bytes;
}

// `count` POIs in a few dense clusters of a handful of places each: many
// equal coordinates, and areas far narrower one way than the other.
PoiList clustered(int count)
{
    PoiList list;
    for (int i = 0; i < count; ++i)
        list.append("C" + QByteArray::number(i), {}, qint32(1000000 * (i % 5) + qint64(i) * 7919 % 13),
                    qint32(4000000 + qint64(i) * 104729 % 3));
    return list;
}

} // namespace

class TestOv2Index : public QObject {
    Q_OBJECT

private slots:
    void treeIsSound_data()
    {
        QTest::addColumn<PoiList>("list");
        QTest::addColumn<bool>("noExtEntries");
        QTest::addColumn<qsizetype>("pieceBytes");
        QTest::newRow("one POI") << spread(1, 1) << false << kOv2PieceBytes;
        QTest::newRow("a full leaf") << spread(int(kOv2LeafPois), 2) << false << kOv2PieceBytes;
        QTest::newRow("one more than a leaf") << spread(int(kOv2LeafPois) + 1, 3) << false << kOv2PieceBytes;
        // The writer asks for records 32 and 64 ahead: a piece that ends
        // where those windows end and one record past them.
        QTest::newRow("48 POIs") << spread(48, 7) << false << kOv2PieceBytes;
        QTest::newRow("49 POIs") << spread(49, 8) << false << kOv2PieceBytes;
        QTest::newRow("64 POIs") << spread(64, 12) << false << kOv2PieceBytes;
        QTest::newRow("65 POIs") << spread(65, 13) << false << kOv2PieceBytes;
        QTest::newRow("a thousand, spread") << spread(1000, 4) << false << kOv2PieceBytes;
        QTest::newRow("a thousand, simple records") << spread(1000, 5) << true << kOv2PieceBytes;
        QTest::newRow("all at one place") << allAtOnePlace(200) << false << kOv2PieceBytes;
        QTest::newRow("names of 256 bytes and more") << longNames(60) << false << kOv2PieceBytes;
        // Pieces of a leaf or two: where the pieces end changes nothing.
        QTest::newRow("small pieces") << spread(3000, 9) << false << qsizetype(64);
        QTest::newRow("zero bytes left out") << withZeroBytes(500) << false << kOv2PieceBytes;
        QTest::newRow("zero bytes left out, simple records") << withZeroBytes(500) << true << kOv2PieceBytes;
        QTest::newRow("zero bytes, small pieces") << withZeroBytes(3000) << false << qsizetype(64);
    }
    // Every L consistent, every POI inside each enclosing rectangle, every
    // record reached exactly once, leaves small.
    void treeIsSound()
    {
        QFETCH(PoiList, list);
        QFETCH(bool, noExtEntries);
        QFETCH(qsizetype, pieceBytes);
        const QByteArray file = formatOv2Indexed(list, noExtEntries, pieceBytes);
        const Walk walk = TreeWalk(file).run();
        QVERIFY2(walk.fault.isEmpty(), qPrintable(walk.fault));
        QStringList expected;
        for (const PoiRef poi : list)
            expected << describe(TPOIData{poi.name.toByteArray().replace('\0', QByteArray()),
                                          noExtEntries ? QByteArray() : poi.id.toByteArray().replace('\0', QByteArray()),
                                          poi.lon, poi.lat});
        QCOMPARE(sorted(walk.pois), sorted(expected));
        QVERIFY(walk.largestLeaf <= kOv2LeafPois);
        if (list.count() > kOv2LeafPois) {
            QVERIFY2(walk.skippers > 1, "a list larger than a leaf must be split");
            // Median splits: the depth grows with the logarithm of the count.
            QVERIFY2(walk.depth <= 2 + std::ceil(std::log2(double(list.count()) / kOv2LeafPois)),
                     qPrintable(QString::number(walk.depth)));
        }
    }

    // The areas are those of splitting at the median of the wider side.
    void areasAreMedianSplits_data()
    {
        QTest::addColumn<PoiList>("list");
        QTest::newRow("a thousand, spread") << spread(1000, 51);
        QTest::newRow("all at one place") << allAtOnePlace(300);
        QTest::newRow("clusters") << clustered(5000);
    }
    void areasAreMedianSplits()
    {
        QFETCH(PoiList, list);
        const Ov2Tree tree = buildOv2Tree(list, recordBytes);
        std::vector<quint32> all(std::size_t(list.count()));
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = quint32(i);
        std::vector<RefArea> expected;
        referenceAreas(list, all, expected);
        QCOMPARE(tree.areas.size(), expected.size());
        for (std::size_t a = 0; a < expected.size(); ++a) {
            const Ov2Area &area = tree.areas[a];
            RefArea got{area.bounds, area.bytes, {}};
            if (area.count > 0) {
                got.records.assign(tree.order.begin() + area.first, tree.order.begin() + area.first + area.count);
                std::sort(got.records.begin(), got.records.end());
            }
            QVERIFY2(got == expected[a], qPrintable(u"area %1"_qs.arg(a)));
        }
    }

    // Each leaf covers a small part of the world, not a strip across it: a
    // device skips most of a spread file.
    void leavesAreSmallAreas()
    {
        const PoiList list = spread(4000, 9);
        const Ov2Tree tree = buildOv2Tree(list, [](qsizetype) { return quint32(20); });
        qint64 leafWidthSum = 0;
        int leaves = 0;
        for (const Ov2Area &a : tree.areas)
            if (a.count > 0) {
                leafWidthSum += qint64(a.bounds.maxLon) - a.bounds.minLon;
                ++leaves;
            }
        QVERIFY(leaves >= 4000 / kOv2LeafPois);
        QVERIFY2(leafWidthSum / leaves < 36000000 / 20, qPrintable(QString::number(leafWidthSum / leaves)));
    }

    void emptyListWritesNothing() { QVERIFY(formatOv2Indexed(PoiList(), false).isEmpty()); }

    // The same list written twice gives the same bytes, ties included, and
    // so does a write handed on in pieces of a leaf or two.
    void deterministic()
    {
        const PoiList list = spread(3000, 11);
        QCOMPARE(formatOv2Indexed(list, false), formatOv2Indexed(list, false));
        QCOMPARE(formatOv2Indexed(list, false, 64), formatOv2Indexed(list, false));
        QCOMPARE(formatOv2Indexed(withZeroBytes(3000), false, 64), formatOv2Indexed(withZeroBytes(3000), false));
        QCOMPARE(formatOv2Indexed(allAtOnePlace(100), false), formatOv2Indexed(allAtOnePlace(100), false));
    }

    // The file on disk is what formatOv2Indexed gives, also when the records
    // straddle the chunks it is handed on in; the plain save is unchanged.
    void savedFileMatchesAndPlainStays()
    {
        QTemporaryDir dir;
        const PoiList list = longNames(5000); // about 2.2 MB: several chunks
        const QString indexed = dir.filePath(u"indexed.ov2"_qs);
        SaveOV2Indexed(indexed, list, false);
        QCOMPARE(readFile(indexed), formatOv2Indexed(list, false));
        const QString plain = dir.filePath(u"plain.ov2"_qs);
        writeFormatFor(plain, list, false);
        QCOMPARE(readFile(plain), formatOv2(list, poiBounds(list), false));
        const QString viaTable = dir.filePath(u"table.ov2"_qs);
        writeFormatFor(viaTable, list, true);
        QCOMPARE(readFile(viaTable), readFile(indexed));
    }

    void readsBackThroughOurReader_data()
    {
        QTest::addColumn<PoiList>("list");
        QTest::newRow("spread") << spread(2500, 21);
        QTest::newRow("long names") << longNames(40);
    }
    void readsBackThroughOurReader()
    {
        QFETCH(PoiList, list);
        const LoadResult back = readOv2(formatOv2Indexed(list, false));
        QVERIFY(!back.damaged);
        QCOMPARE(sorted(describe(back.records)), sorted(describe(list)));
    }

    void readsBackThroughGpsbabel()
    {
        const QString gpsbabel = QStandardPaths::findExecutable(u"gpsbabel"_qs);
        if (gpsbabel.isEmpty())
            QSKIP("gpsbabel is not on PATH (1.9 dropped the OV2 format; Debian 12 has 1.8)");
        QTemporaryDir dir;
        PoiList list = spread(700, 31);
        list.append("Caf\xE9 & Bar", {}, 1157549, 4813743);
        const QString ov2 = dir.filePath(u"indexed.ov2"_qs);
        const QString gpx = dir.filePath(u"back.gpx"_qs);
        SaveOV2Indexed(ov2, list, true);
        QProcess p;
        p.start(gpsbabel, {u"-i"_qs, u"tomtom"_qs, u"-f"_qs, ov2, u"-o"_qs, u"gpx"_qs, u"-F"_qs, gpx});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                 qPrintable(QString::fromLocal8Bit(p.readAllStandardError())));
        const LoadResult back = loadPath(gpx);
        QCOMPARE(back.records.count(), list.count());
        // Same POIs, any order: names match exactly, coordinates within the
        // rounding of GPX's decimal degrees.
        std::map<QString, std::pair<qint32, qint32>> expected;
        for (const PoiRef poi : list)
            expected[ansi::toUnicode(poi.name)] = {poi.lon, poi.lat};
        for (const PoiRef poi : back.records) {
            const auto it = expected.find(ansi::toUnicode(poi.name));
            QVERIFY2(it != expected.end(), qPrintable(ansi::toUnicode(poi.name)));
            QVERIFY(qAbs(it->second.first - poi.lon) <= 1 && qAbs(it->second.second - poi.lat) <= 1);
            expected.erase(it);
        }
        QVERIFY(expected.empty());
    }

private:
    static void writeFormatFor(const QString &fileName, const PoiList &list, bool index)
    {
        WriteOptions options;
        options.bounds = poiBounds(list);
        options.ov2Index = index;
        formatForWriting(fileName)->write(fileName, list, options);
    }
};

QTEST_GUILESS_MAIN(TestOv2Index)
#include "tst_core_ov2index.moc"
