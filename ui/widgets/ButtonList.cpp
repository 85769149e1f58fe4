#include "ui/widgets/ButtonList.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace quillmere {

namespace {

const char *const kNames[ButtonList::Count] = {
    "check_box_outline_blank", "check_box", "compare_arrows", "clear_all", "delete",
    "file_copy",               "save",      "send",           "folder_open", "edit",
    "update",                  "sort_by_alpha", "help",       "info",        "fiber_new",
};

// The icon in black, or for a disabled control as faint as disabled text:
// the style's own greying turns the black artwork only dark grey, which
// makes a disabled button look usable.
QPixmap render(QSvgRenderer &svg, int size, qreal ratio, bool disabled)
{
    QPixmap pm(int(size * ratio), int(size * ratio));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    svg.render(&p);
    if (disabled) {
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(pm.rect(), QColor(0, 0, 0, 70));
    }
    p.end();
    pm.setDevicePixelRatio(ratio);
    return pm;
}

} // namespace

QIcon ButtonList::icon(int index)
{
    // Rendered on each call: a window asks for a few icons once, and a static
    // cache of pixmaps would outlive the application object.
    if (index < 0 || index >= Count)
        return {};
    QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(kNames[index])));
    QIcon icon;
    for (qreal ratio : {1.0, 2.0}) {
        icon.addPixmap(render(svg, Size, ratio, false), QIcon::Normal);
        icon.addPixmap(render(svg, Size, ratio, true), QIcon::Disabled);
    }
    return icon;
}

} // namespace quillmere
