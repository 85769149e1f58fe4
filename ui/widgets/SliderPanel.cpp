/*
 * Places two panes and the bar between them by hand, without a layout. leftWidth_ sets the split:
 * resizing and dragging adjust it where needed, and layoutPanes() then gives the right pane what
 * is left over.
 */
#include "ui/widgets/SliderPanel.h"

#include "ui/widgets/SplitterBar.h"

#include <algorithm>

namespace quillmere {

SliderPanel::SliderPanel(QWidget *left, QWidget *right, int leftWidth, QWidget *parent)
    : QWidget(parent), left_(left), right_(right), bar_(new SplitterBar(this)), leftWidth_(leftWidth)
{
    left_->setParent(this);
    right_->setParent(this);
    connect(bar_, &SplitterBar::dragStarted, this, [this] { dragStart_ = leftWidth_; });
    connect(bar_, &SplitterBar::dragged, this, &SliderPanel::drag);
    layoutPanes();
}

QSize SliderPanel::sizeHint() const
{
    return {leftWidth_ + BarWidth + right_->sizeHint().width(), left_->sizeHint().height()};
}

void SliderPanel::layoutPanes()
{
    const int h = height();
    left_->setGeometry(0, 0, std::max(0, leftWidth_), h);
    bar_->setGeometry(leftWidth_, 0, BarWidth, h);
    right_->setGeometry(leftWidth_ + BarWidth, 0, std::max(0, width() - leftWidth_ - BarWidth), h);
}

void SliderPanel::resizeEvent(QResizeEvent *)
{
    const int rightWidth = width() - leftWidth_ - BarWidth;
    // At 800 wide with a left pane of 500 the right one gets 292, so the left gives up 28 and ends
    // at 472.
    if (rightWidth < MinPane)
        leftWidth_ = std::max(0, leftWidth_ + rightWidth - MinPane);
    layoutPanes();
}

void SliderPanel::drag(int dx)
{
    const int lo = MinPane;
    // In a panel 600 wide hi is 272 and lies below lo; a left pane of 272 then stays put whichever
    // way it is dragged.
    const int hi = width() - BarWidth - MinPane;
    // dx is measured from the press, so it is added to the width of that moment; added to
    // leftWidth_ it would count earlier moves again.
    int wanted = dragStart_ + dx;
    // Never make a pane narrower than the minimum, nor narrower than it is
    // when the window is too small for both minimums.
    if (wanted < lo)
        wanted = std::min(lo, std::max(wanted, leftWidth_));
    if (wanted > hi)
        wanted = std::max(hi, std::min(wanted, leftWidth_));
    if (wanted != leftWidth_) {
        leftWidth_ = wanted;
        layoutPanes();
    }
}

} // namespace quillmere
