#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <span>

namespace quillmere {

// A category's icon on the device, NAME.bmp beside NAME.ov2: 22x22 pixels,
// a 24-bit uncompressed Windows bitmap (rows bottom-up, each padded to 4
// bytes) in which magenta FF00FF is transparent.
constexpr int kCategoryIconSize = 22;

// The bitmap of `width` x `height` pixels given as ARGB (0xAARRGGBB, not
// premultiplied), rows top-down. A pixel under half opacity becomes FF00FF;
// an opaque FF00FF one FE00FE, so it stays visible.
QByteArray encodeCategoryBitmap(int width, int height, std::span<const quint32> argb);

// The icons that come with the program ("star", "heart", ...), in the order
// they are offered.
QStringList builtinIconNames();
// A built-in icon's bitmap, empty when there is no icon of that name.
QByteArray builtinIcon(const QString &name);

} // namespace quillmere
