#pragma once

#include <QWidget>

namespace quillmere {

// The bar between the two panels. It only reports how far it is dragged;
// SliderPanel decides where the panels end, so the 320-pixel minimum
// applies to dragging but not to shrinking the window.
class SplitterBar : public QWidget {
    Q_OBJECT

public:
    explicit SplitterBar(QWidget *parent = nullptr);

signals:
    void dragStarted();
    // Horizontal distance from where the drag started, in pixels.
    void dragged(int dx);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    qreal startX_ = 0;
};

} // namespace quillmere
