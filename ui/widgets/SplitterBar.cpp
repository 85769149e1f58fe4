/*
 * Turns mouse moves with the left button held into signals and leaves its own position alone.
 */
#include "ui/widgets/SplitterBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace quillmere {

SplitterBar::SplitterBar(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
    setAccessibleName(QStringLiteral("Splitter1"));
}

void SplitterBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Global coordinates, because the bar moves under the pointer while it is dragged and local
    // ones would shift with it.
    startX_ = event->globalPosition().x();
    emit dragStarted();
}

void SplitterBar::mouseMoveEvent(QMouseEvent *event)
{
    // button() names no button during a move; buttons() holds those still pressed.
    if (event->buttons() & Qt::LeftButton)
        emit dragged(int(event->globalPosition().x() - startX_));
}

void SplitterBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOption opt;
    opt.initFrom(this);
    opt.state |= QStyle::State_Horizontal;
    style()->drawControl(QStyle::CE_Splitter, &opt, &p, this);
}

} // namespace quillmere
