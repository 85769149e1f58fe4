#pragma once

#include "core/ListSide.h"

#include <QObject>
#include <QRect>

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QLocale;
class QMenu;
class QModelIndex;
class QPushButton;
class QWidget;

namespace quillmere {

class AnchorPanel;
class FilteredListView;
class ListSession;
class PathLabel;
class RowModel;

// One side of the main window on its panel: the Open button, the path
// label, the sort buttons and the counter, the check-list with its find
// field, and the check-all and check-none buttons, over the side's rows in
// the session. What the two sides do alike is here, once; the buttons only
// one side has (Compare and Copy on the left, Clear, Delete, Save and Edit
// on the right) the window adds with addButton.
class SidePanel : public QObject {
    Q_OBJECT

public:
    // Where a side's controls stand in the panel's design (the two sides
    // differ by a pixel or eight) and their object names.
    struct Design {
        int margin;     // left edge of the Open and check buttons
        int sortLabelX; // the "Sort by:" label
        int sortX;      // the first sort button; the second is 88 pixels on
        const char *names[9]; // open, path, sort label, appearance, name, counter, list, all, none
    };
    static constexpr QSize DesignSize{345, 480};

    SidePanel(ListSession &session, ListSide side, const Design &design, QObject *parent = nullptr);
    ~SidePanel() override;

    ListSide side() const { return side_; }
    AnchorPanel *panel() const { return panel_; }
    RowModel *model() const { return model_.get(); }

    QPushButton *open;
    PathLabel *path;
    QLabel *sortLabel;
    QPushButton *byAppearance;
    QPushButton *byName;
    QLabel *counter;
    FilteredListView *list;
    QPushButton *checkAll;
    QPushButton *checkNone;
    QLineEdit *findField() const;
    QLabel *shownLabel() const;

    // A button of this side only; `icon` is a ButtonList icon, a design
    // width of 0 a text button of the standard size. With `needsList` it is
    // enabled while the side holds a loaded list.
    QPushButton *addButton(int icon, const QRect &design, int anchors, const char *name, bool needsList);
    // Enables the controls that need a loaded list.
    void enableFor(bool loaded);

    // Shows the side's path, counter and sort buttons as the session has them.
    void showSide();
    // "12 of 3,400 shown" while the find field filters, in `locale`'s digits.
    void updateShown(const QLocale &locale);
    // Checks or unchecks every row, or the rows the filter shows.
    void checkAllRows(bool on);
    void checkShown(bool on);
    // The checked rows the filter hides; the rows it hides.
    qsizetype hiddenChecked() const;
    qsizetype hiddenRows() const;
    // The side's record shown in a model row of the list.
    qsizetype tagAt(int modelRow) const;

signals:
    // A context menu of the list is about to open at `index` (invalid over
    // no row): anyone may add entries to it.
    void menuOpening(QMenu *menu, const QModelIndex &index);

private:
    // Filters the list by the find field's text.
    void filter(const QString &text);

    ListSession &session_;
    ListSide side_;
    AnchorPanel *panel_;
    std::unique_ptr<RowModel> model_;
    std::vector<QWidget *> needList_;
    qsizetype findCurrent_ = -1; // display position of the current row while Find filters
};

} // namespace quillmere
