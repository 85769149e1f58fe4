/*
 * Paints two-line rows with a check box, sizes them, toggles their marks and shows tool tips for
 * texts that were cut. The delegate keeps no state of its own: name, detail and mark are read from
 * the model through the index, and a toggle goes back through setData(). Painting and tool tips
 * share textRect() and detailFont(), so the test for a cut text uses the same insets and the same
 * small font rule as the drawing.
 */
#include "ui/widgets/RowDelegate.h"

#include "ui/RowModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace quillmere {

namespace {
constexpr int kMargin = 4;  // around the two lines
constexpr int kGap = 6;     // between check box and text
} // namespace

// Scales to five sixths in whichever unit the font was set, as pixelSize() is -1 for a font given
// in points. A 12-pixel font gives 10; a 9-pixel one would give 7 and is held at 8.
QFont RowDelegate::detailFont(const QFont &base)
{
    QFont f = base;
    if (f.pixelSize() > 0)
        f.setPixelSize(std::max(8, f.pixelSize() * 5 / 6));
    else
        f.setPointSizeF(std::max(6.0, f.pointSizeF() * 5 / 6));
    return f;
}

void RowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();

    // Background: alternating colours and, in lvJson, the selection.
    opt.text.clear();
    // The box is drawn further down at a place of its own, so the style is told of none here.
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    const QRect r = opt.rect;
    QStyleOptionViewItem check = opt;
    const int cw = style->pixelMetric(QStyle::PM_IndicatorWidth, &opt, widget);
    const int ch = style->pixelMetric(QStyle::PM_IndicatorHeight, &opt, widget);
    // Centred over both lines: in a row 40 high a box of 16 starts 12 below the top.
    check.rect = QRect(r.left() + kMargin, r.top() + (r.height() - ch) / 2, cw, ch);
    check.state &= ~QStyle::State_HasFocus;
    check.state |= index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked ? QStyle::State_On
                                                                                          : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);

    const QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    const bool selected = opt.state & QStyle::State_Selected;
    QColor textColor = opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    QColor detailColor = textColor;
    detailColor.setAlphaF(0.65f);

    const QRect textRect = RowDelegate::textRect(opt);
    const QFontMetrics fm(opt.font);
    const QFont small = detailFont(opt.font);
    const QFontMetrics sfm(small);

    // The view uses the same painter for the rows that follow, so clip, font and pen must be put
    // back.
    painter->save();
    painter->setClipRect(r);
    painter->setFont(opt.font);
    painter->setPen(textColor);
    const QRect nameRect(textRect.left(), textRect.top(), textRect.width(), fm.height());
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      fm.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, nameRect.width()));
    painter->setFont(small);
    painter->setPen(detailColor);
    const QRect detailRect(textRect.left(), nameRect.bottom() + 1, textRect.width(), sfm.height());
    painter->drawText(detailRect, Qt::AlignLeft | Qt::AlignVCenter,
                      sfm.elidedText(index.data(RowModel::DetailRole).toString(), Qt::ElideRight,
                                     detailRect.width()));
    painter->restore();

    // NoSelection draws no highlight; the focus frame shows which row Space toggles.
    if ((opt.state & QStyle::State_HasFocus) && widget && widget->hasFocus()) {
        QStyleOptionFocusRect focus;
        // Copies just the part common to all style options, such as state and palette; rectangle
        // and background follow.
        focus.QStyleOption::operator=(opt);
        focus.rect = r.adjusted(1, 1, -1, -1);
        focus.backgroundColor = opt.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

// With a box 16 wide the text starts 4 + 16 + 6 = 26 from the left, so a row of 200 leaves 170 for
// it.
QRect RowDelegate::textRect(const QStyleOptionViewItem &option)
{
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const int cw = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget);
    return option.rect.adjusted(kMargin + cw + kGap, kMargin, -kMargin, -kMargin);
}

bool RowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const int width = textRect(option).width();
    const QString name = index.data(Qt::DisplayRole).toString();
    const QString detail = index.data(RowModel::DetailRole).toString();
    const bool cut = QFontMetrics(option.font).horizontalAdvance(name) > width ||
                     QFontMetrics(detailFont(option.font)).horizontalAdvance(detail) > width;
    if (!cut) {
        QToolTip::hideText();
        return true; // nothing hidden, nothing to tell
    }
    // The tip is rich text, so a name such as "a<b" must be escaped to show as written.
    QString tip = name.toHtmlEscaped();
    if (!detail.isEmpty())
        tip += u"<br><small>"_qs + detail.toHtmlEscaped() + u"</small>"_qs;
    // Given the row's rectangle, the tip goes away once the pointer leaves the row.
    QToolTip::showText(event->globalPos(), u"<qt>"_qs + tip + u"</qt>"_qs, view, option.rect);
    return true;
}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The same for every row: the views use uniform item sizes.
    const QFontMetrics fm(option.font);
    const QFontMetrics sfm(detailFont(option.font));
    // Lines of 16 and 14 make 4 + 16 + 1 + 14 + 4 = 39; the width of 200 does not depend on the
    // texts.
    return QSize(200, kMargin + fm.height() + 1 + sfm.height() + kMargin);
}

bool RowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    // False leaves the event to the view, here and for the other buttons and keys below.
    if (!(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton || !option.rect.contains(me->position().toPoint()))
            return false;
        break;
    }
    case QEvent::MouseButtonDblClick:
        // A double click shows the row on the map. Its first click has
        // toggled the mark and its release is no click of the view's: the
        // double click toggles the mark back, so every mark stays as it was.
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        break;
    }
    default:
        return false;
    }
    // A partly checked mark counts as not checked and so becomes checked.
    const bool checked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

} // namespace quillmere
