// Category icons from the user's pictures: any size and format scaled into
// 22x22 with its proportions, transparent around it, as the device's bitmap.
#include "core/device/CategoryIcon.h"
#include "core/QuillmereError.h"
#include "icon/CategoryImage.h"
#include "tests/support/PoiTestSupport.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace quillmere;
using namespace testsupport;

namespace {

// The device bitmap as an image, read by Qt's own BMP reader.
QImage decoded(const QByteArray &bmp)
{
    // The format is named, so data that is not a BMP fails instead of being recognised as
    // something else. A failure gives a null image, which the comparison of sizes then reports.
    QImage image;
    if (!image.loadFromData(bmp, "BMP"))
        return {};
    // One fixed pixel format, whatever the reader chose, so that rgb() reads each bitmap in the
    // same way.
    return image.convertToFormat(QImage::Format_RGB32);
}

// Cuts off the top byte, which is FF in an RGB32 pixel: 0xFFFF00FF becomes 0xFF00FF, and the tests
// can compare plain colour values.
QRgb rgb(const QImage &image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// A picture of `size`: red, with a blue left half, fully opaque.
QImage halves(QSize size)
{
    // The width is halved as an integer: at 11 pixels, 5 columns are blue and 6 red.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 0));
    // The painter is a temporary that ends with this statement, so nothing is painting on the
    // image any more when it is returned.
    QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), QColor(0, 0, 255));
    return image;
}

} // namespace

class TestIconImage : public QObject {
    Q_OBJECT

private slots:
    // The covered areas follow from the longer side becoming 22. 440x220 is divided by 20 to
    // 22x11, and the 11 free rows split into 5 above and 6 below. 100x200 becomes 11x22 with 5
    // free columns on the left.
    void scaledIntoTheSquare_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("covered"); // the pixels the picture fills
        QTest::newRow("large square") << QSize(512, 512) << QRect(0, 0, 22, 22);
        QTest::newRow("small square, scaled up") << QSize(11, 11) << QRect(0, 0, 22, 22);
        QTest::newRow("wide: bands above and below") << QSize(440, 220) << QRect(0, 5, 22, 11);
        QTest::newRow("tall: bands left and right") << QSize(100, 200) << QRect(5, 0, 11, 22);
    }
    void scaledIntoTheSquare()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, covered);
        const QByteArray bmp = categoryIconFromImage(halves(size));
        // A 24-bit BMP: 54 bytes of headers, then 22 rows of 22 * 3 = 66 bytes, each padded to 68
        // because BMP rows end on a multiple of four. That makes 1550 bytes.
        QCOMPARE(bmp.size(), 54 + 22 * 68);
        const QImage image = decoded(bmp);
        QCOMPARE(image.size(), QSize(22, 22));
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 22; ++x) {
                const QRgb c = rgb(image, x, y);
                // The edge of the picture may blend, so one pixel on either side of it is not
                // checked. For the wide picture, rows 5 to 15 are covered: rows 0 to 3 and 17 to
                // 21 must be magenta, rows 6 to 14 must not be, apart from their first and last
                // column.
                if (!covered.adjusted(-1, -1, 1, 1).contains(x, y))
                    QVERIFY2(c == 0xFF00FF, qPrintable(u"(%1, %2) %3"_qs.arg(x).arg(y).arg(c, 6, 16)));
                else if (covered.adjusted(1, 1, -1, -1).contains(x, y))
                    QVERIFY2(c != 0xFF00FF, qPrintable(u"(%1, %2)"_qs.arg(x).arg(y)));
            }
        // The halves keep their sides.
        const QPoint mid = covered.center();
        // One pixel in from the edge, for the same reason. For the wide picture these are columns
        // 1 and 20 of row 10.
        QCOMPARE(rgb(image, covered.left() + 1, mid.y()), QRgb(0x0000FF));
        QCOMPARE(rgb(image, covered.right() - 1, mid.y()), QRgb(0xFF0000));
    }

    // Transparency of the picture decides: under half opacity is magenta,
    // and a magenta that is meant stays visible as FE00FE.
    void transparencyRule()
    {
        // Already 22x22, so each pixel set here can be looked up at the same place in the result.
        QImage image(22, 22, QImage::Format_ARGB32);
        image.fill(QColor(0, 128, 0, 255));
        // An alpha of 100 out of 255 is about 39 percent, under the half; the 200 used below is
        // about 78 percent and counts as visible.
        image.setPixelColor(0, 0, QColor(10, 20, 30, 100));
        image.setPixelColor(1, 0, QColor(255, 0, 255, 255));
        image.setPixelColor(2, 0, QColor(10, 20, 30, 200));
        const QImage out = decoded(categoryIconFromImage(image));
        QCOMPARE(rgb(out, 0, 0), QRgb(0xFF00FF));
        QCOMPARE(rgb(out, 1, 0), QRgb(0xFE00FE));
        // Only that the pixel is not the transparent colour is asked, not which colour it has.
        QVERIFY(rgb(out, 2, 0) != 0xFF00FF);
        QCOMPARE(rgb(out, 10, 10), QRgb(0x008000));
    }

    void fromFiles_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("PNG") << u"icon.png"_qs << QByteArray("PNG");
        QTest::newRow("BMP") << u"icon.bmp"_qs << QByteArray("BMP");
        QTest::newRow("JPEG") << u"icon.jpg"_qs << QByteArray("JPEG");
        // The empty format tells fromFiles() to write the SVG as text instead of saving an image.
        QTest::newRow("SVG") << u"icon.svg"_qs << QByteArray();
    }
    void fromFiles()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, format);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        // The drawing has the same layout as halves({64, 32}): twice as wide as high, blue on the
        // left. One set of checks therefore serves all formats.
        if (format.isEmpty())
            QVERIFY(writeFile(path, "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 40 20'>"
                                    "<rect x='0' y='0' width='20' height='20' fill='#0000ff'/>"
                                    "<rect x='20' y='0' width='20' height='20' fill='#ff0000'/></svg>"));
        else
            QVERIFY(halves({64, 32}).save(path, format.constData(), 100));
        const QImage out = decoded(categoryIconFromFile(path));
        QCOMPARE(out.size(), QSize(22, 22));
        QCOMPARE(rgb(out, 0, 0), QRgb(0xFF00FF)); // band above the wide picture
        // Row 11 lies inside the picture, which fills 11 rows in the middle. Columns 3 and 18 are
        // well within the blue and the red half, away from the seam.
        const QRgb left = rgb(out, 3, 11);
        const QRgb right = rgb(out, 18, 11);
        // Limits instead of exact values, because JPEG does not keep colours exactly even at
        // quality 100.
        QVERIFY2(qBlue(left) > 200 && qRed(left) < 60, qPrintable(QString::number(left, 16)));
        QVERIFY2(qRed(right) > 200 && qBlue(right) < 60, qPrintable(QString::number(right, 16)));
    }

    void unreadableFiles_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text as PNG") << u"notes.png"_qs << QByteArray("not a picture");
        QTest::newRow("broken SVG") << u"broken.svg"_qs << QByteArray("<svg");
        QTest::newRow("missing") << u"missing.png"_qs << QByteArray();
    }
    void unreadableFiles()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        // Empty content stands for a file that is not there: nothing is written, and the path
        // leads nowhere.
        if (!content.isEmpty())
            QVERIFY(writeFile(path, content));
        // Caught by hand because the message is checked too: it must name the file. QFAIL records
        // the failure and returns, it does not throw, so the handler below cannot swallow it.
        try {
            categoryIconFromFile(path);
            QFAIL("no error");
        } catch (const QuillmereError &e) {
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        }
    }
};

// A QCoreApplication is enough here, as the tests work on QImage and open no window.
QTEST_GUILESS_MAIN(TestIconImage)
#include "tst_icon_image.moc"
