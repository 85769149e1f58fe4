/*
 * Builds a picture window that closes itself. The constructor lays out the version label, starts a
 * one-shot timer and centres the window on its owner; each repaint draws the SVG beneath the
 * label, and the timeout closes the window.
 */
#include "app/TSplash.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>


TSplash::TSplash(QWidget *owner, int closeIntervalMs)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , background_(QStringLiteral(":/splash.svg"))
{
    setWindowTitle(QStringLiteral("Quillmere"));
    setFixedSize(350, 300);

    lVersion = new QLabel(this);
    lVersion->setObjectName(QStringLiteral("lVersion"));
    lVersion->setGeometry(19, 272, 120, 20);
    QFont font = lVersion->font();
    font.setPixelSize(15);
    font.setBold(true);
    lVersion->setFont(font);
    QPalette palette = lVersion->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(0xFFFFB700));
    lVersion->setPalette(palette);
    // Stands in until setVersion supplies the real text.
    lVersion->setText(QStringLiteral("lVersion"));

    MyTimer = new QTimer(this);
    MyTimer->setSingleShot(true);
    MyTimer->setInterval(closeIntervalMs);
    connect(MyTimer, &QTimer::timeout, this, &TSplash::MyTimerTimer);
    MyTimer->start();

    // Must follow setFixedSize, because centreOn halves the current width and height.
    if (owner)
        centreOn(owner);
}

void TSplash::setVersion(const QString &version)
{
    lVersion->setText(version);
    // Refits the label to the new text, which may need more than the initial 120 pixels; its top
    // left corner stays put.
    lVersion->adjustSize();
}

void TSplash::centreOn(const QWidget *owner)
{
    const QRect area = owner->frameGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void TSplash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    background_.render(&painter, QRectF(rect()));
}

void TSplash::MyTimerTimer()
{
    close();
}
