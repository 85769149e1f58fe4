#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

namespace quillmere {

// A panel whose children keep their design positions and follow its edges
// by anchors: a child anchored left and right stretches with the panel, one
// anchored right only moves with the right edge, and the same vertically.
// The window is laid out in fixed design coordinates, so this is all the
// layout it needs.
class AnchorPanel : public QWidget {
    Q_OBJECT

public:
    enum Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15, FitText = 16 };

    AnchorPanel(QSize designSize, QWidget *parent = nullptr);

    // Adds `child` at `design` (in the design size's coordinates). With
    // FitText a child whose text needs more than its design width (a longer
    // translation, a large counter) widens to its size hint, away from the
    // edge it is anchored to, instead of cutting the text off.
    void place(QWidget *child, const QRect &design, int anchors = Left | Top);
    // Places every child again (after texts changed).
    void relayout();
    QSize designSize() const { return design_; }

    QSize sizeHint() const override { return design_; }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    bool event(QEvent *event) override;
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

} // namespace quillmere
