#pragma once

#include <QStyledItemDelegate>

namespace quillmere {

// Draws a row of a check-list: the check box, the name, and the ID on a
// smaller second line. A click anywhere on a row or Space on the current
// row toggles its check mark, which is all a row does: the lists have no
// other per-row action, and a click on the name must not feel dead.
class RowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // A row whose name or ID is cut short shows both whole as a tool tip.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    static QFont detailFont(const QFont &base);
    // Where the name and the ID are drawn in a row's rectangle.
    static QRect textRect(const QStyleOptionViewItem &option);
};

} // namespace quillmere
