// The OV2 reader and writer: the exact bytes of the written file, the
// tolerant reading of deleted, skipper, damaged and cut-off records, and
// round trips through the file system.
#include "core/formats/Ov2File.h"
#include "core/PoiBounds.h"
#include "core/formats/PoiFormats.h"
#include "tests/support/FormatCases.h"

#include <QBuffer>
#include <QTest>

using namespace testsupport;
using namespace quillmere;

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text)); }

QByteArray u32(quint32 v)
{
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char(v >> (8 * i) & 0xFF);
    return out;
}

QByteArray simple(const QByteArray &name, qint32 lon, qint32 lat)
{
    return '\x02' + u32(quint32(14 + name.size())) + u32(quint32(lon)) + u32(quint32(lat)) + name + '\0';
}

QByteArray extended(const QByteArray &name, const QByteArray &id, qint32 lon, qint32 lat,
                    const QByteArray &third = {})
{
    const QByteArray strings = name + '\0' + id + '\0' + third + '\0';
    return '\x03' + u32(quint32(13 + strings.size())) + u32(quint32(lon)) + u32(quint32(lat)) + strings;
}

QByteArray deleted(quint32 length, const QByteArray &payload) { return '\x00' + u32(length) + payload; }

const QByteArray kSkipper = hex("01 57000000 AA691400 2B225000 ADA91100 AF734900");
// The two records of the example: an extended record with ID, a simple one.
const QByteArray kExtendedRecord = hex("03 2A000000 AA691400 2B225000"
                                       "4272616E64656E627572676572 20546F72 00 313233342D61626364 00 00");
const QByteArray kSimpleRecord = hex("02 18000000 ADA91100 AF734900 436166E9202620426172 00");

// The writer's bytes, with IDs.
FormatUnderTest ov2()
{
    return {.extension = u".ov2"_qs,
            .format = [](const QString &, const PoiList &records, const RowList *) {
                return formatOv2(records, poiBounds(records), false);
            }};
}

} // namespace

class TestOv2 : public QObject {
    Q_OBJECT

private slots:
    // The example record by record and as the golden file, also over an
    // existing, longer file; a single record.
    void writes_data()
    {
        addWriteColumns();
        const LoadResult example = resultOf(examplePois().first(2));
        QTest::newRow("the example, record by record") << example << false
                                                       << kSkipper + kExtendedRecord + kSimpleRecord;
        QTest::newRow("the golden file") << example << false << readFile(dataFile(u"ov2/favourites.ov2"_qs));
        QTest::newRow("a single record") << resultOfRecords({{"x", {}, 1, 1}}) << false
                                         << hex("01 24000000 01000000 01000000 01000000 01000000") + simple("x", 1, 1);
    }
    void writes() { checkWrite(ov2()); }

    void writesRecords_data()
    {
        QTest::addColumn<TPOIData>("poi");
        QTest::addColumn<bool>("noExtEntries");
        QTest::addColumn<QByteArray>("record");
        QTest::newRow("empty name") << TPOIData{{}, {}, 1, 2} << false << hex("02 0E000000 01000000 02000000 00");
        QTest::newRow("ID dropped by the option")
            << TPOIData{"A", "7", 1, 2} << true << hex("02 0F000000 01000000 02000000 41 00");
        QTest::newRow("17-byte name, 9-byte ID") << TPOIData{"Brandenburger Tor", "1234-abcd", 1337770, 5251627}
                                                 << false << kExtendedRecord;
        QTest::newRow("west and south") << TPOIData{"W", {}, -12574, -3386785} << false
                                        << hex("02 0F000000 E2CEFFFF 5F52CCFF 57 00");
        // A zero byte would end the name early on reading and make the rest
        // of the record look like damage; it is left out, and L agrees.
        QTest::newRow("zero byte in a name") << TPOIData{QByteArray("a\0b", 3), QByteArray("\0", 1), 0, 0} << false
                                             << hex("03 12000000 00000000 00000000 6162 00 00 00");
        QTest::newRow("bytes written as held") << TPOIData{" x\xFF ", {}, 0, 0} << false
                                               << hex("02 12000000 00000000 00000000 2078FF20 00");
    }
    void writesRecords()
    {
        QFETCH(TPOIData, poi);
        QFETCH(bool, noExtEntries);
        QFETCH(QByteArray, record);
        PoiList list;
        list.append(poi);
        const PoiBounds bounds = poiBounds(list);
        const QByteArray file = formatOv2(list, bounds, noExtEntries);
        // A single POI: the bounds are its own coordinates, and the skipper
        // record covers the whole file.
        const QByteArray skipper = '\x01' + u32(quint32(21 + record.size())) + u32(quint32(poi.lon)) +
                                   u32(quint32(poi.lat)) + u32(quint32(poi.lon)) + u32(quint32(poi.lat));
        QCOMPARE(file.toHex(' '), (skipper + record).toHex(' '));
    }

    void boundsCompareSigned()
    {
        PoiList list;
        list.append({"a", {}, -500, 100});
        list.append({"b", {}, 300, -700});
        const QByteArray file = formatOv2(list, poiBounds(list), false);
        // east, north, west, south
        QCOMPARE(file.mid(5, 16).toHex(' '), (u32(300) + u32(100) + u32(quint32(-500)) + u32(quint32(-700))).toHex(' '));
    }

    void reads_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("pois");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<qsizetype>("skipped"); // deleted records
        const QByteArray a = simple("A", 1, 2);
        const QByteArray c = simple("C", 5, 6);
        const QStringList ac{"A||1|2", "C||5|6"};

        QTest::newRow("empty file") << QByteArray() << QStringList() << false << qsizetype(0);
        QTest::newRow("skipper only") << kSkipper << QStringList() << false << qsizetype(0);
        QTest::newRow("example") << kSkipper + kExtendedRecord + kSimpleRecord
                                 << QStringList{"Brandenburger Tor|1234-abcd|1337770|5251627",
                                                "Caf\u00E9 & Bar||1157549|4813743"}
                                 << false << qsizetype(0);
        QTest::newRow("names and IDs trimmed, third string dropped")
            << extended("  Name \t", " 12 ", 20000000, -9000000, "third") + c
            << QStringList{"Name|12|20000000|-9000000", "C||5|6"} << false << qsizetype(0);
        QTest::newRow("deleted record L=10")
            << a + deleted(10, "\x02\x02\x02\x02\x02") + c << ac << false << qsizetype(1);
        QTest::newRow("two deleted records")
            << a + deleted(6, "x") + deleted(5, {}) + c << ac << false << qsizetype(2);
        QTest::newRow("deleted record past the end")
            << a + deleted(1000, "xyz") << QStringList{"A||1|2"} << false << qsizetype(1);
        // A deleted record that claims less than its own header is damage:
        // reading resumes at the next byte 2.
        QTest::newRow("deleted record L=0") << a + deleted(0, {}) + c << ac << true << qsizetype(0);
        QTest::newRow("deleted record L=4") << a + deleted(4, "\x01\x01") + c << ac << true << qsizetype(0);
        QTest::newRow("deleted record cut in its length") << a + QByteArray("\x00\x05", 2) << QStringList{"A||1|2"}
                                                          << false << qsizetype(0);
        QTest::newRow("L of a POI record ignored")
            << hex("02 63000000 01000000 02000000 41 00") + c << ac << false << qsizetype(0);
        // The extended record inside the damaged stretch is skipped too: only
        // a byte 2 ends the search.
        QTest::newRow("byte 7 between records")
            << a + '\x07' + QByteArray("junk") + extended("B", "9", 0x11111111, 0x11111111) + c << ac << true
            << qsizetype(0);
        QTest::newRow("unknown type up to the end") << a + QByteArray("\x09\x01\x00", 3) << QStringList{"A||1|2"}
                                                    << true << qsizetype(0);
        QTest::newRow("name without terminator")
            << a + simple("Tail", 3, 4).chopped(1) << QStringList{"A||1|2", "Tail||3|4"} << false << qsizetype(0);
        QTest::newRow("ID without terminator") << a + extended("N", "12", 3, 4).chopped(2)
                                               << QStringList{"A||1|2", "N|12|3|4"} << false << qsizetype(0);
        // Cut off before its name: no POI from half a record, and a warning
        // because bytes were lost.
        QTest::newRow("record cut in the middle")
            << a + c.first(7) << QStringList{"A||1|2"} << true << qsizetype(0);
        QTest::newRow("skipper cut off")
            << a + kSkipper.first(9) << QStringList{"A||1|2"} << false << qsizetype(0);
    }
    void reads()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, pois);
        QFETCH(bool, damaged);
        QFETCH(qsizetype, skipped);
        const LoadResult r = readOv2(data);
        QCOMPARE(describe(r), pois);
        QCOMPARE(r.damaged, damaged);
        QCOMPARE(r.skippedEntries, skipped);
        QVERIFY(r.usable);
        QVERIFY(inFileOrder(r));
        for (qsizetype i = 0; i < r.rows.count(); ++i)
            QCOMPARE(r.rows.detail(i, r.records).isEmpty(), r.records.at(i).id.isEmpty());
        // Read from a device a few bytes at a time, where every record and
        // string may be cut between two reads: the same in every respect.
        for (const qsizetype chunk : {1, 2, 5, 13, 64}) {
            QBuffer buffer(&data);
            buffer.open(QIODevice::ReadOnly);
            const LoadResult c = readOv2InChunks(buffer, chunk);
            QCOMPARE(describe(c), pois);
            QCOMPARE(c.damaged, damaged);
            QCOMPARE(c.skippedEntries, skipped);
        }
    }

    // Names and IDs come back trimmed.
    void roundTrip_data()
    {
        addRoundTripColumns();
        addRoundTripRow("markup, code page, no text, blanks, coordinates at the limits",
                        resultOfRecords({{"Caf\xE9 & <Bar> \xFC\xF6\xE4\x80", "id-1", -12574, -3386785},
                                         {{}, {}, 0, 0},
                                         {" padded ", " x ", 18000000, -17999999},
                                         {"Tr\xE4ger", {}, 2147483647, -2147483647 - 1}}),
                        {u"Caf\u00E9 & <Bar> \u00FC\u00F6\u00E4\u20AC|id-1|-12574|-3386785"_qs, u"||0|0"_qs,
                         u"padded|x|18000000|-17999999"_qs, u"Tr\u00E4ger||2147483647|-2147483648"_qs},
                        {u"Caf\u00E9 & <Bar> \u00FC\u00F6\u00E4\u20AC"_qs, {}, u"padded"_qs, u"Tr\u00E4ger"_qs});
    }
    void roundTrip() { checkRoundTrip(ov2()); }
};

QTEST_GUILESS_MAIN(TestOv2)
#include "tst_core_ov2.moc"
