/*
 * Turns a picture into the bitmap of a category icon. Both public functions end in encode(), which
 * expects a square of kCategoryIconSize pixels a side. A file ending in .svg is checked as XML and
 * then rendered straight onto a transparent square. Other files are decoded by QImageReader and go
 * through categoryIconFromImage(), which scales and centres them. Failures to read a file are
 * thrown as QuillmereError before anything is encoded.
 */
#include "icon/CategoryImage.h"

#include "core/device/CategoryIcon.h"
#include "core/Messages.h"
#include "core/QuillmereError.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <span>

namespace quillmere {

namespace {

QImage transparentSquare()
{
    QImage square(kCategoryIconSize, kCategoryIconSize, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so without the fill the margins around a picture
    // would be garbage.
    square.fill(Qt::transparent);
    return square;
}

QByteArray encode(const QImage &square)
{
    // The loop below reads each pixel as one quint32 with unmultiplied alpha, so the format must
    // be exactly ARGB32, whatever the caller painted on.
    const QImage argb = square.convertToFormat(QImage::Format_ARGB32);
    std::vector<quint32> pixels;
    pixels.reserve(std::size_t(kCategoryIconSize * kCategoryIconSize));
    for (int y = 0; y < kCategoryIconSize; ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(argb.constScanLine(y));
        pixels.insert(pixels.end(), line, line + kCategoryIconSize);
    }
    return encodeCategoryBitmap(kCategoryIconSize, kCategoryIconSize, pixels);
}

// A well-formed XML file whose root is <svg>.
bool isSvgDocument(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    bool root = true;
    // Reads on to the end even after the root is accepted, so that a fault late in the file is
    // found too.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && root) {
            if (xml.name() != u"svg")
                return false;
            root = false;
        }
    }
    // An untouched root flag means that no element was seen at all.
    return !xml.hasError() && !root;
}

QRectF fitted(QSizeF size)
{
    // A 100x50 picture becomes 22x11 at (0, 5.5); a smaller one is enlarged.
    size.scale(kCategoryIconSize, kCategoryIconSize, Qt::KeepAspectRatio);
    return {(kCategoryIconSize - size.width()) / 2, (kCategoryIconSize - size.height()) / 2, size.width(),
            size.height()};
}

} // namespace

QByteArray categoryIconFromImage(const QImage &image)
{
    // A null image skips the drawing and gives a fully transparent icon, not an error.
    QImage square = transparentSquare();
    if (!image.isNull()) {
        // Smooth scaling in one step: drawImage with SmoothPixmapTransform
        // would sample bilinearly only, which loses thin lines of a large
        // picture.
        const QRectF target = fitted(image.size());
        // 1000x10 fits as 22x0.22, which rounds to a height of 0; expandedTo keeps one row, as
        // scaling to an empty size gives a null image.
        const QImage scaled = image.scaled(target.size().toSize().expandedTo({1, 1}), Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation);
        QPainter painter(&square);
        // Whole-pixel positions avoid a second resampling: the offset 5.5 becomes 6.
        painter.drawImage(QPointF(std::round(target.x()), std::round(target.y())), scaled);
    }
    return encode(square);
}

QByteArray categoryIconFromFile(const QString &fileName)
{
    // Only the ending decides, in either case: "A.SVG" takes the SVG path.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"svg") {
        // Checked as XML first: the renderer logs its complaints about a
        // broken file as warnings instead of only failing.
        if (!isSvgDocument(fileName))
            throw QuillmereError(Quillmere::tr("Cannot read \"%1\" as a picture: %2")
                                     .arg(fileName, Quillmere::tr("not a valid SVG file")));
        QSvgRenderer svg(fileName);
        if (!svg.isValid())
            throw QuillmereError(Quillmere::tr("Cannot read \"%1\" as a picture: %2")
                                     .arg(fileName, Quillmere::tr("not a valid SVG file")));
        QImage square = transparentSquare();
        QPainter painter(&square);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without this the renderer would stretch the drawing to fill the square.
        svg.setAspectRatioMode(Qt::KeepAspectRatio);
        svg.render(&painter, QRectF(0, 0, kCategoryIconSize, kCategoryIconSize));
        // Painting must be finished before encode() reads the pixels.
        painter.end();
        return encode(square);
    }
    QImageReader reader(fileName);
    // Applies the orientation stored in the picture, as in photos from a camera, before its size
    // is used for fitting.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        throw QuillmereError(Quillmere::tr("Cannot read \"%1\" as a picture: %2").arg(fileName, reader.errorString()));
    return categoryIconFromImage(image);
}

} // namespace quillmere
