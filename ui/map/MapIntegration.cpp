/*
 * Links the main window's two lists and the map in both directions. From a list, the context menu
 * or a double-click opens the map and centres it on the row's record; from the map, rowRequested
 * leads to showRow(), which scrolls to that record's row and marks it for a moment. Records pass
 * between the two as a side and a tag, and showRow() translates the tag back to a row. The first
 * showMap() creates the map window and later calls reuse it.
 */
#include "ui/map/MapIntegration.h"

#include "ui/ListSession.h"
#include "ui/RowModel.h"
#include "ui/SidePanel.h"
#include "ui/map/MapWindow.h"
#include "ui/widgets/FilteredListView.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include <memory>

namespace quillmere {

namespace {
constexpr int kFlashMs = 900;
} // namespace

MapIntegration::MapIntegration(QMainWindow &window, ListSession &session, std::array<SidePanel *, 2> panels,
                               QAction *before)
    : QObject(&window), window_(window), session_(session), panels_(panels)
{
    viewMenu_ = new QMenu(&window);
    viewMenu_->setObjectName(QStringLiteral("mView"));
    mapAction_ = viewMenu_->addAction(QString(), this, [this] { showMap(); });
    mapAction_->setObjectName(QStringLiteral("mMap"));
    mapAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    mapAction_->setShortcutContext(Qt::WindowShortcut);
    window.menuBar()->insertMenu(before, viewMenu_);
    for (SidePanel *panel : panels_)
        hookList(*panel);
    window.installEventFilter(this);
    // The menu and its action were made without text, so this call gives them their first titles.
    retranslate();
}

MapIntegration::~MapIntegration() = default;

void MapIntegration::hookList(SidePanel &panel)
{
    SidePanel *p = &panel;
    // "Show on map" in front of the list's context menu.
    connect(p, &SidePanel::menuOpening, this, [this, p](QMenu *menu, const QModelIndex &index) {
        auto *show = new QAction(tr("Show on map"), menu);
        show->setEnabled(index.isValid());
        connect(show, &QAction::triggered, this,
                [this, p, index] { showMap()->view()->centreOn(p->side(), p->tagAt(index.row())); });
        // In an empty menu this is nullptr, and both inserts then append. Otherwise the order
        // becomes the new action, a separator, then the old entries.
        QAction *first = menu->actions().value(0);
        menu->insertAction(first, show);
        menu->insertSeparator(first);
    });
    connect(p->list, &QAbstractItemView::doubleClicked, this, [this, p](const QModelIndex &index) {
        if (index.isValid())
            showMap()->view()->centreOn(p->side(), p->tagAt(index.row()));
    });
}

MapWindow *MapIntegration::showMap()
{
    // The QPointer turns null if the window is destroyed, so the next call builds a new one.
    // Connecting only on creation keeps one click from reaching showRow() twice.
    if (!map_) {
        map_ = new MapWindow(session_.dumpSide(), session_.poiSide(), &window_);
        connect(map_, &MapWindow::rowRequested, this, &MapIntegration::showRow);
    }
    map_->show();
    map_->raise();
    map_->activateWindow();
    return map_;
}

// Goes from the tag to a position in the RowList, then from the position to a row of the model.
// Without a filter the two are equal; if a filter hides only position 0, position 2 is row 1.
bool MapIntegration::showRow(MapView::Side side, qsizetype tag)
{
    SidePanel &panel = *panels_[std::size_t(sideIndex(side))];
    const RowModel *model = panel.model();
    const RowList &rows = session_.side(side).rows();
    qsizetype pos = -1;
    for (qsizetype p = 0; p < rows.count() && pos < 0; ++p)
        if (rows.tag(p) == tag)
            pos = p;
    int row = -1;
    if (pos >= 0 && !model->isFiltered())
        row = int(pos);
    else if (pos >= 0)
        for (int r = 0; r < model->rowCount() && row < 0; ++r)
            if (model->position(r) == pos)
                row = r;
    if (row < 0) {
        if (map_)
            map_->statusBar()->showMessage(tr("The list's filter hides this row."), 5000);
        return false;
    }
    QListView *view = panel.list;
    const QModelIndex index = model->index(row);
    // Scrolling comes first because visualRect() below gives the row's place in the viewport as it
    // is scrolled at that moment.
    view->scrollTo(index, QAbstractItemView::PositionAtCenter);
    // Rows cannot be selected: a short-lived highlight over the row.
    auto *flash = new QFrame(view->viewport());
    flash->setObjectName(QStringLiteral("mapRowFlash"));
    flash->setAttribute(Qt::WA_TransparentForMouseEvents);
    flash->setStyleSheet(QStringLiteral("background: rgba(255, 200, 0, 110); border: 2px solid rgb(230, 150, 0);"));
    flash->setGeometry(view->visualRect(index));
    flash->show();
    QTimer::singleShot(kFlashMs, flash, &QObject::deleteLater);
    return true;
}

bool MapIntegration::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &window_ && event->type() == QEvent::LanguageChange)
        retranslate();
    return QObject::eventFilter(watched, event);
}

void MapIntegration::retranslate()
{
    viewMenu_->setTitle(tr("&View"));
    mapAction_->setText(tr("&Map"));
}

// Null until showMap() has made the window. Defined here because the header only forward-declares
// MapWindow, and QPointer needs the complete type to hand out the pointer.
MapWindow *MapIntegration::mapWindow() const { return map_; }

MapIntegration *installMap(QMainWindow &window)
{
    return window.findChild<MapIntegration *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace quillmere
