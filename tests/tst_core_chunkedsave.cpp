// Saving formats a large list a chunk at a time straight into the file: the
// file must hold exactly the bytes the whole-buffer formatters produce,
// across chunk boundaries and with a record larger than a chunk.
#include "GpxFile.h"
#include "Ov2File.h"
#include "PoiTestSupport.h"

#include <QTemporaryDir>
#include <QTest>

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
