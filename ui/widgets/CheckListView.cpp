/*
 * Draws a hint over an empty list once the base view has painted, and asks for a repaint only when
 * the hint's text really changes.
 */
#include "ui/widgets/CheckListView.h"

#include <QPainter>

namespace quillmere {

void CheckListView::setEmptyHint(const QString &hint)
{
    if (hint == emptyHint_)
        return;
    emptyHint_ = hint;
    viewport()->update();
}

void CheckListView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    // A view that has no model counts as empty and shows the hint too.
    if (emptyHint_.isEmpty() || (model() && model()->rowCount(rootIndex()) > 0))
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Active, QPalette::PlaceholderText));
    const int margin = fontMetrics().averageCharWidth() * 3;
    painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                     Qt::AlignCenter | Qt::TextWordWrap, emptyHint_);
}

} // namespace quillmere
