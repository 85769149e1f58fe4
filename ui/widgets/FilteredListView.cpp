#include "ui/widgets/FilteredListView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

namespace quillmere {

FilteredListView::FilteredListView(QWidget *parent) : CheckListView(parent)
{
    bar_ = new QWidget(this);
    bar_->setAutoFillBackground(true);
    find_ = new QLineEdit(bar_);
    find_->setObjectName(QStringLiteral("find"));
    find_->setClearButtonEnabled(true);
    find_->setFrame(false);
    shown_ = new QLabel(bar_);
    shown_->setObjectName(QStringLiteral("shown"));
    shown_->setForegroundRole(QPalette::PlaceholderText);
    auto *layout = new QHBoxLayout(bar_);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->setSpacing(6);
    layout->addWidget(find_, 1);
    layout->addWidget(shown_);
    setViewportMargins(0, bar_->sizeHint().height(), 0, 0);
    // The vertical scroll bar begins below the strip: it ran up beside the
    // rows' margin and covered the end of the counter ("840 of 300,000
    // sho"). A blank as high as the strip stands above it, under the strip.
    scrollBarGap_ = new QWidget;
    scrollBarGap_->setFixedHeight(bar_->sizeHint().height());
    addScrollBarWidget(scrollBarGap_, Qt::AlignTop);
    bar_->raise();

    // Escape empties the field and returns to the rows.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), find_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        find_->clear();
        setFocus();
    });
}

void FilteredListView::resizeEvent(QResizeEvent *event)
{
    CheckListView::resizeEvent(event);
    const int f = frameWidth();
    bar_->setGeometry(f, f, width() - 2 * f, bar_->sizeHint().height());
    scrollBarGap_->setFixedHeight(bar_->height());
    bar_->raise();
}

} // namespace quillmere
