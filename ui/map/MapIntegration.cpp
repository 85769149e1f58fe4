#include "ui/map/MapIntegration.h"

#include "ui/map/MapWindow.h"
#include "ui/TMain.h"
#include "ui/RowModel.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include <memory>

namespace quillmere {

namespace {
constexpr int kFlashMs = 900;
} // namespace

MapIntegration::MapIntegration(TMain &window) : QObject(&window), window_(window)
{
    viewMenu_ = new QMenu(&window);
    viewMenu_->setObjectName(QStringLiteral("mView"));
    mapAction_ = viewMenu_->addAction(QString(), this, [this] { showMap(); });
    mapAction_->setObjectName(QStringLiteral("mMap"));
    mapAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    mapAction_->setShortcutContext(Qt::WindowShortcut);
    // Before "About", which stays the last menu.
    window.menuBar()->insertMenu(window.mAbout->menuAction(), viewMenu_);
    hookList(MapView::Favourites);
    hookList(MapView::PoiFile);
    window.installEventFilter(this);
    retranslate();
}

MapIntegration::~MapIntegration() = default;

QListView *MapIntegration::list(MapView::Side side) const
{
    return side == MapView::Favourites ? static_cast<QListView *>(window_.lvJson) : window_.lvPOI;
}

qsizetype MapIntegration::tagAt(MapView::Side side, int modelRow) const
{
    const RowModel *model = side == MapView::Favourites ? window_.jsonModel() : window_.poiModel();
    const PoiSide &s = side == MapView::Favourites ? window_.dumpSide() : window_.poiSide();
    return s.rows().tag(model->position(modelRow));
}

void MapIntegration::hookList(MapView::Side side)
{
    QListView *view = list(side);
    PoiSide *poiSide = side == MapView::Favourites ? &window_.dumpSide() : &window_.poiSide();
    // The window's own context menu, with "Show on map" in front.
    QObject::disconnect(view, &QWidget::customContextMenuRequested, &window_, nullptr);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view, poiSide, side](const QPoint &at) {
        std::unique_ptr<QMenu> menu(window_.listMenu(*poiSide, &window_));
        const QModelIndex index = view->indexAt(at);
        auto *show = new QAction(tr("Show on map"), menu.get());
        show->setEnabled(index.isValid());
        connect(show, &QAction::triggered, this, [this, side, index] {
            showMap()->view()->centreOn(side, tagAt(side, index.row()));
        });
        QAction *first = menu->actions().value(0);
        menu->insertAction(first, show);
        menu->insertSeparator(first);
        menu->exec(view->mapToGlobal(at));
    });
    connect(view, &QAbstractItemView::doubleClicked, this, [this, side](const QModelIndex &index) {
        if (index.isValid())
            showMap()->view()->centreOn(side, tagAt(side, index.row()));
    });
}

MapWindow *MapIntegration::showMap()
{
    if (!map_) {
        map_ = new MapWindow(window_.dumpSide(), window_.poiSide(), &window_);
        connect(map_, &MapWindow::rowRequested, this,
                [this](int side, qsizetype tag) { showRow(MapView::Side(side), tag); });
    }
    map_->show();
    map_->raise();
    map_->activateWindow();
    return map_;
}

bool MapIntegration::showRow(MapView::Side side, qsizetype tag)
{
    const PoiSide &s = side == MapView::Favourites ? window_.dumpSide() : window_.poiSide();
    const RowModel *model = side == MapView::Favourites ? window_.jsonModel() : window_.poiModel();
    const RowList &rows = s.rows();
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
    QListView *view = list(side);
    const QModelIndex index = model->index(row);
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

MapWindow *MapIntegration::mapWindow() const { return map_; }

MapIntegration *installMap(TMain &window)
{
    if (auto *installed = window.findChild<MapIntegration *>(QString(), Qt::FindDirectChildrenOnly))
        return installed;
    return new MapIntegration(window);
}

} // namespace quillmere
