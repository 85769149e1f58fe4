/*
 * Keeps child widgets at design positions and shifts or stretches them as the panel's size departs
 * from the design size. place() stores each child's rectangle and anchors, and relayout()
 * recomputes them after a resize or a layout request.
 */
#include "ui/widgets/AnchorPanel.h"

#include <QEvent>

namespace quillmere {

AnchorPanel::AnchorPanel(QSize designSize, QWidget *parent) : QWidget(parent), design_(designSize)
{
    resize(design_);
}

void AnchorPanel::place(QWidget *child, const QRect &design, int anchors)
{
    child->setParent(this);
    items_.push_back({child, design, anchors});
    child->setGeometry(geometryFor(items_.back()));
}

QRect AnchorPanel::geometryFor(const Item &item) const
{
    const int dx = width() - design_.width();
    const int dy = height() - design_.height();
    // Starting from the design rectangle each time keeps repeated resizes from adding up.
    QRect r = item.design;
    if ((item.anchors & Left) && (item.anchors & Right))
        r.setWidth(r.width() + dx);
    else if (item.anchors & Right)
        r.translate(dx, 0);
    if ((item.anchors & Top) && (item.anchors & Bottom))
        r.setHeight(r.height() + dy);
    else if (item.anchors & Bottom)
        r.translate(0, dy);
    if ((item.anchors & FitText) && item.widget) {
        const int wanted = item.widget->sizeHint().width();
        if (wanted > r.width()) {
            // The right edge stays put: left 100 and width 50 with 80 wanted gives left 70.
            if ((item.anchors & Right) && !(item.anchors & Left))
                r.setLeft(r.right() + 1 - wanted);
            else
                r.setWidth(wanted);
        }
    }
    // A panel much smaller than its design can push a stretched size below zero.
    if (r.width() < 0)
        r.setWidth(0);
    if (r.height() < 0)
        r.setHeight(0);
    return r;
}

void AnchorPanel::relayout()
{
    for (const Item &item : items_)
        if (item.widget)
            item.widget->setGeometry(geometryFor(item));
}

bool AnchorPanel::event(QEvent *event)
{
    // A child's size hint changed (a new text): fit it again.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

void AnchorPanel::resizeEvent(QResizeEvent *) { relayout(); }

} // namespace quillmere
