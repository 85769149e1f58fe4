/*
 * Draws a splitter bar and reports how far it is dragged sideways, leaving the resizing to whoever
 * receives the signals. A left press notes the start and emits dragStarted; moves with the button
 * held emit the distance.
 */
#include "TSplitterBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

TSplitterBar::TSplitterBar(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
    setAccessibleName(QStringLiteral("Splitter1"));
}

void TSplitterBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    startX_ = event->globalPosition().x();
    emit dragStarted();
}

void TSplitterBar::mouseMoveEvent(QMouseEvent *event)
{
    // The distance counts from the press, not from the last move: pressed at 300, moves to 310 and
    // 325 give 10 and 25. Screen coordinates keep it right while the bar itself moves.
    if (event->buttons() & Qt::LeftButton)
        emit dragged(int(event->globalPosition().x() - startX_));
}

void TSplitterBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOption opt;
    opt.initFrom(this);
    opt.state |= QStyle::State_Horizontal;
    style()->drawControl(QStyle::CE_Splitter, &opt, &p, this);
}
