#include "TButtonList.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

const char *const kNames[TButtonList::Count] = {
    "check_box_outline_blank", "check_box", "compare_arrows", "clear_all", "delete",
    "file_copy",               "save",      "send",           "folder_open", "edit",
    "update",                  "sort_by_alpha", "help",       "info",        "fiber_new",
};

QPixmap render(QSvgRenderer &svg, int size, qreal ratio)
{
    QPixmap pm(int(size * ratio), int(size * ratio));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    svg.render(&p);
    p.end();
    pm.setDevicePixelRatio(ratio);
    return pm;
}

} // namespace

QIcon TButtonList::icon(int index)
{
    // Rendered on each call: a window asks for a few icons once, and a static
    // cache of pixmaps would outlive the application object.
    if (index < 0 || index >= Count)
        return {};
    QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(kNames[index])));
    QIcon icon;
    icon.addPixmap(render(svg, Size, 1.0));
    icon.addPixmap(render(svg, Size, 2.0));
    return icon;
}
