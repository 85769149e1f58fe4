#pragma once

#include "TListView.h"

class QLabel;
class QLineEdit;

// A check-list view with a find field in a strip along the top of its frame:
// the list keeps its place and size in the window, its rows begin below the
// strip. Beside the field a label tells how many rows are shown.
class TFilteredListView : public TListView {
    Q_OBJECT

public:
    explicit TFilteredListView(QWidget *parent = nullptr);

    QLineEdit *findField() const { return find_; }
    QLabel *shownLabel() const { return shown_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *bar_;
    QLineEdit *find_;
    QLabel *shown_;
};
