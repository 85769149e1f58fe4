#pragma once

#include "ui/widgets/CheckListView.h"

class QLabel;
class QLineEdit;

namespace quillmere {

// A check-list view with a find field in a strip along the top of its frame:
// the list keeps its place and size in the window, its rows begin below the
// strip. Beside the field a label tells how many rows are shown.
class FilteredListView : public CheckListView {
    Q_OBJECT

public:
    explicit FilteredListView(QWidget *parent = nullptr);

    QLineEdit *findField() const { return find_; }
    QLabel *shownLabel() const { return shown_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *bar_;
    QLineEdit *find_;
    QLabel *shown_;
    QWidget *scrollBarGap_;
};

} // namespace quillmere
