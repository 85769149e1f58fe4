/*
 * Positions each child from its stored design rectangle and the panel's current size, never from
 * its last geometry, so repeated resizing loses nothing.
 */
#include "TAnchorPanel.h"

TAnchorPanel::TAnchorPanel(QSize designSize, QWidget *parent) : QWidget(parent), design_(designSize)
{
    resize(design_);
}

void TAnchorPanel::place(QWidget *child, const QRect &design, int anchors)
{
    child->setParent(this);
    items_.push_back({child, design, anchors});
    child->setGeometry(geometryFor(items_.back()));
}

QRect TAnchorPanel::geometryFor(const Item &item) const
{
    // With the panel 40 wider, a 100-wide child anchored left and right becomes 140; one anchored
    // right only moves by 40.
    const int dx = width() - design_.width();
    const int dy = height() - design_.height();
    QRect r = item.design;
    if ((item.anchors & Left) && (item.anchors & Right))
        r.setWidth(r.width() + dx);
    else if (item.anchors & Right)
        r.translate(dx, 0);
    if ((item.anchors & Top) && (item.anchors & Bottom))
        r.setHeight(r.height() + dy);
    else if (item.anchors & Bottom)
        r.translate(0, dy);
    if (r.width() < 0)
        r.setWidth(0);
    if (r.height() < 0)
        r.setHeight(0);
    return r;
}

void TAnchorPanel::resizeEvent(QResizeEvent *)
{
    // A child deleted elsewhere leaves its QPointer null and is skipped.
    for (const Item &item : items_)
        if (item.widget)
            item.widget->setGeometry(geometryFor(item));
}
