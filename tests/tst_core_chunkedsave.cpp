// Saving formats a large list a chunk at a time straight into the file: the
// file must hold exactly the bytes the whole-buffer formatters produce,
// across chunk boundaries and with a record larger than a chunk.
#include "core/formats/FormatInBlocks.h"
#include "core/formats/GpxFile.h"
#include "core/io/OutputBuffer.h"
#include "core/formats/Ov2File.h"
#include "tests/support/PoiTestSupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>
#include <string>

using namespace quillmere;

using testsupport::readFile;

namespace {

// About 5 MB as GPX, with a name of 3 MB in the middle and zero bytes,
// which the OV2 writer leaves out.
PoiList largeList()
{
    PoiList list;
    for (int i = 0; i < 60000; ++i) {
        QByteArray name = "Point " + QByteArray::number(i) + " & <caf\xE9>";
        if (i % 1000 == 7)
            name.insert(3, '\0');
        list.append({name, i % 2 ? QByteArray("id-" + QByteArray::number(i)) : QByteArray(), i * 7, -i * 3});
        if (i == 30000)
            list.append({QByteArray(3 << 20, 'x'), "big", 1, 2});
    }
    return list;
}

} // namespace

class TestChunkedSave : public QObject {
    Q_OBJECT

private slots:
    // Blocks reach the file in order, one flush each,
    // whatever the number of records.
    void blocksInOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("three blocks and a bit") << 3 * 100 + 1;
        QTest::newRow("many blocks, the last partial") << 257 * 100 + 42;
        QTest::newRow("many blocks, an even number") << 300 * 100;
    }
    void blocksInOrder()
    {
        QFETCH(int, count);
        std::string out = "head\n";
        QByteArray written;
        int flushes = 0;
        const bool ok = formatInBlocks(
            qsizetype(count), 100, out,
            [](qsizetype begin, qsizetype end, std::string &into) {
                for (qsizetype i = begin; i < end; ++i)
                    into += std::to_string(i) + '\n';
            },
            [&](QByteArrayView chunk) {
                written.append(chunk);
                ++flushes;
                return true;
            });
        QVERIFY(ok);
        written.append(out.data(), qsizetype(out.size())); // what stays is the caller's to write
        QByteArray expected = "head\n";
        for (int i = 0; i < count; ++i)
            expected += QByteArray::number(i) + '\n';
        QCOMPARE(written, expected);
        QCOMPARE(flushes, (count + 99) / 100);
    }

    // A failed write stops the formatting; an error while formatting
    // reaches the caller.
    void failuresStop_data()
    {
        QTest::addColumn<int>("failingFlush");
        QTest::addColumn<int>("throwingBlock");
        QTest::newRow("the first write fails") << 0 << -1;
        QTest::newRow("a later block's write fails") << 5 << -1;
        QTest::newRow("an even block throws") << -1 << 8;
        QTest::newRow("an odd block throws") << -1 << 9;
    }
    void failuresStop()
    {
        QFETCH(int, failingFlush);
        QFETCH(int, throwingBlock);
        OutputBuffer out;
        int flushes = 0;
        const auto run = [&] {
            return formatInBlocks(
                qsizetype(100 * 100), 100, out,
                [&](qsizetype begin, qsizetype, OutputBuffer &into) {
                    if (begin / 100 == throwingBlock)
                        throw std::runtime_error("no room");
                    into.put("x");
                },
                [&](QByteArrayView) { return flushes++ != failingFlush; });
        };
        if (throwingBlock >= 0) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, run());
            QVERIFY(flushes <= throwingBlock); // nothing after the failed block
        } else {
            QVERIFY(!run());
            QCOMPARE(flushes, failingFlush + 1);
        }
    }

    void savedFilesEqualTheFormattedText()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const PoiList list = largeList();
        const PoiBounds bounds = poiBounds(list);
        const QDateTime time(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);

        const QString gpx = dir.filePath(QStringLiteral("large.gpx"));
        SaveGPX(gpx, list, bounds, time);
        QCOMPARE(readFile(gpx), formatGpx(gpx, list, bounds, time));

        for (const bool noExt : {false, true}) {
            const QString ov2 = dir.filePath(QStringLiteral("large.ov2"));
            SaveOV2(ov2, list, bounds, noExt);
            const QByteArray whole = formatOv2(list, bounds, noExt);
            QVERIFY(whole.size() > 4 << 20);
            QCOMPARE(readFile(ov2), whole);
        }
    }
};

QTEST_GUILESS_MAIN(TestChunkedSave)
#include "tst_core_chunkedsave.moc"
