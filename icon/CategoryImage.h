#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace quillmere {

// A category icon made from any picture: scaled to fit 22x22 pixels with its
// proportions kept, centred on a transparent square, and encoded as the
// device's bitmap (encodeCategoryBitmap). Needs Qt Gui, so the core and the
// CLI built without the window do without it.
QByteArray categoryIconFromImage(const QImage &image);

// The same from a file: PNG, JPEG, BMP or anything else Qt reads, and SVG
// (.svg, drawn straight at the icon's size, so lines stay sharp). Throws
// QuillmereError naming the file when it cannot be read as a picture.
QByteArray categoryIconFromFile(const QString &fileName);

} // namespace quillmere
