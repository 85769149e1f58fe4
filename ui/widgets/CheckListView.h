#pragma once

#include <QListView>

namespace quillmere {

// A check-list view that says what belongs in it while it is empty.
class CheckListView : public QListView {
    Q_OBJECT

public:
    using QListView::QListView;

    // Shown centred while the view has no rows; empty shows nothing.
    void setEmptyHint(const QString &hint);
    QString emptyHint() const { return emptyHint_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString emptyHint_;
};

} // namespace quillmere
