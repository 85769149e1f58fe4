/*
 * Builds a bitmap file in memory and serves ready-made icons from the program's resources. The
 * encoder allocates the whole file zero-filled and moves one pointer through it, so the header
 * fields have to be written in file order.
 */
#include "core/device/CategoryIcon.h"

#include <QFile>
#include <QtEndian>

namespace quillmere {

namespace {

void putU16(char *&p, quint16 v)
{
    // The format is little-endian on every host, and `p` need not be aligned: the header's fields
    // start at offset 2.
    qToLittleEndian(v, p);
    p += 2;
}

void putU32(char *&p, quint32 v)
{
    qToLittleEndian(v, p);
    p += 4;
}

constexpr int kHeaderBytes = 14 + 40; // BITMAPFILEHEADER, BITMAPINFOHEADER
constexpr quint32 kMagenta = 0xFF00FF;

} // namespace

QByteArray encodeCategoryBitmap(int width, int height, std::span<const quint32> argb)
{
    Q_ASSERT(width > 0 && height > 0 && argb.size() == std::size_t(width) * std::size_t(height));
    // Rounds the row up to a multiple of 4: 22 pixels take 66 bytes, so the stride is 68.
    const int stride = (width * 3 + 3) / 4 * 4;
    const quint32 pixelBytes = quint32(stride) * quint32(height);
    QByteArray out(kHeaderBytes + qsizetype(pixelBytes), '\0');
    char *p = out.data();
    *p++ = 'B';
    *p++ = 'M';
    putU32(p, quint32(out.size()));
    putU32(p, 0); // reserved
    putU32(p, kHeaderBytes);
    putU32(p, 40);
    putU32(p, quint32(width));
    putU32(p, quint32(height)); // positive: rows bottom-up
    putU16(p, 1);               // planes
    putU16(p, 24);              // bits per pixel
    putU32(p, 0);               // BI_RGB: uncompressed
    putU32(p, pixelBytes);
    putU32(p, 2835); // 72 dpi
    putU32(p, 2835);
    putU32(p, 0); // colours used
    putU32(p, 0); // important colours
    for (int y = height - 1; y >= 0; --y) {
        char *row = p;
        for (int x = 0; x < width; ++x) {
            const quint32 pixel = argb[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            quint32 rgb = pixel & 0xFFFFFF;
            // Opacity is tested first, so a see-through magenta pixel stays magenta; alpha 127
            // counts as transparent, 128 as visible.
            if ((pixel >> 24) < 128)
                rgb = kMagenta;
            else if (rgb == kMagenta)
                rgb = 0xFE00FE;
            *row++ = char(rgb & 0xFF);
            *row++ = char(rgb >> 8 & 0xFF);
            *row++ = char(rgb >> 16 & 0xFF);
        }
        // Steps over the padding too, which is still zero from the allocation.
        p += stride;
    }
    return out;
}

QStringList builtinIconNames()
{
    return {u"star"_qs, u"heart"_qs, u"home"_qs, u"fuel"_qs, u"food"_qs, u"camera"_qs, u"parking"_qs, u"flag"_qs};
}

QByteArray builtinIcon(const QString &name)
{
    // Only listed names become part of a resource path.
    if (!builtinIconNames().contains(name))
        return {};
    // Ready bitmaps, rendered by scripts/make-device-icons; resources
    // need Qt Core only, so the CLI without the window has them too.
    QFile f(u":/device-icons/"_qs + name + u".bmp"_qs);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace quillmere
