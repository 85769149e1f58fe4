#pragma once

#include <QWidget>

namespace quillmere {

class SplitterBar;

// pSlider: the left panel at its own width, the splitter bar, and the right
// panel filling the rest. Dragging keeps both panels at least MinPane
// wide; shrinking the window brings the right panel back to MinPane at the
// left panel's expense, which may then end narrower (the window's minimum
// width is below two minimum panes).
class SliderPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int MinPane = 320;
    static constexpr int BarWidth = 8;

    SliderPanel(QWidget *left, QWidget *right, int leftWidth, QWidget *parent = nullptr);

    int leftWidth() const { return leftWidth_; }
    SplitterBar *bar() const { return bar_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutPanes();
    void drag(int dx);

    QWidget *left_;
    QWidget *right_;
    SplitterBar *bar_;
    int leftWidth_;
    int dragStart_ = 0;
};

} // namespace quillmere
