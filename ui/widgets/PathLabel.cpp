/*
 * Draws a label's text cut in the middle to the width at hand and leaves text() whole, so the tool
 * tip and other readers get the full string.
 */
#include "ui/widgets/PathLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace quillmere {

// Width 0 lets a layout squeeze the label below the length of its path.
QSize PathLabel::minimumSizeHint() const { return {0, fontMetrics().height()}; }

bool PathLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        if (!text().isEmpty())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void PathLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, r.width());
    style()->drawItemText(&p, r, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), shown, foregroundRole());
}

} // namespace quillmere
