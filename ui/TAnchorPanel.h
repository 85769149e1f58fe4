#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

// A panel whose children keep their design positions and follow its edges
// by anchors: a child anchored left and right stretches with the panel, one
// anchored right only moves with the right edge, and the same vertically.
// The window is laid out in fixed design coordinates, so this is all the
// layout it needs.
class TAnchorPanel : public QWidget {
    Q_OBJECT

public:
    enum Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15 };

    TAnchorPanel(QSize designSize, QWidget *parent = nullptr);

    // Adds `child` at `design` (in the design size's coordinates).
    void place(QWidget *child, const QRect &design, int anchors = Left | Top);
    QSize designSize() const { return design_; }

    QSize sizeHint() const override { return design_; }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Item {
        QPointer<QWidget> widget;
        QRect design;
        int anchors;
    };
    QRect geometryFor(const Item &item) const;

    QSize design_;
    std::vector<Item> items_;
};
