/*
 * Puts a map view between a tool bar and a status bar and turns tool bar choices into calls on the
 * view or on the chosen side's rows. Both layers are made first, since the view takes references
 * to them. The combo box holds the chosen side, and its change signal passes that on to the view.
 * The tile action's checked state drives showTiles(), which lends the view a loader this window
 * owns. Geometry, tile choice and tile URL live in the settings and are read at different moments:
 * the choice on construction, the geometry on first show, the URL when the loader is made.
 */
#include "ui/map/MapWindow.h"

#include "ui/map/NearbyDialog.h"
#include "core/geo/NearbyPlaces.h"
#include "ui/map/TileLoader.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>

#include <memory>

namespace quillmere {

namespace {
std::unique_ptr<QSettings> mapSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quillmere"),
                                       QStringLiteral("Quillmere"));
}
} // namespace

MapWindow::MapWindow(PoiSide &favourites, PoiSide &pois, QWidget *parent)
    : QMainWindow(parent, Qt::Window),
      layers_(std::make_unique<MapLayer>(favourites), std::make_unique<MapLayer>(pois))
{
    setObjectName(QStringLiteral("quillmereMap"));
    view_ = new MapView(layer(MapView::Favourites), layer(MapView::PoiFile));
    setCentralWidget(view_);
    connect(view_, &MapView::pointClicked, this, &MapWindow::rowRequested);

    auto *bar = addToolBar(QString());
    bar->setObjectName(QStringLiteral("mapTools"));
    bar->setMovable(false);
    fitAll_ = bar->addAction(QString(), view_, &MapView::fitAll);
    fitAll_->setShortcut(Qt::Key_Home);
    fitChecked_ = bar->addAction(QString(), view_, &MapView::fitChecked);
    bar->addSeparator();
    sideLabel_ = new QLabel;
    side_ = new QComboBox;
    // One item per side, in the sides' order; its data is the side.
    for (ListSide s : kListSides)
        side_->addItem(QString(), QVariant::fromValue(s));
    bar->addWidget(sideLabel_);
    bar->addWidget(side_);
    connect(side_, &QComboBox::currentIndexChanged, this,
            [this] { view_->setRubberBandSide(chosenSide()); });
    bar->addSeparator();
    nearby_ = bar->addAction(QString(), this, &MapWindow::askNearby);
    bar->addSeparator();
    tilesOn_ = bar->addAction(QString());
    tilesOn_->setCheckable(true);
    connect(tilesOn_, &QAction::toggled, this, &MapWindow::showTiles);
    statusBar();
    // Sets the texts of all actions, the label and the combo box items, so it must run after they
    // exist.
    retranslate();
    resize(900, 650);
    // Comes after the connect, so a stored true runs showTiles() and creates the loader. A stored
    // false changes nothing, emits no signal and creates no loader.
    tilesOn_->setChecked(mapSettings()->value(QStringLiteral("map/osmTiles"), false).toBool());
}

TileLoader *MapWindow::tiles()
{
    if (!tiles_) {
        tiles_ = std::make_unique<TileLoader>();
        tiles_->setUrlTemplate(
            mapSettings()->value(QStringLiteral("map/tileUrl"), QString::fromLatin1(TileLoader::kDefaultUrl)).toString());
        connect(tiles_.get(), &TileLoader::tileFailed, this, [this](const QString &message) {
            statusBar()->showMessage(tr("Some map tiles could not be loaded (%1); the offline map shows there.").arg(message));
        });
    }
    return tiles_.get();
}

void MapWindow::showTiles(bool on)
{
    // Keeps action and view in step when called from code: showTiles(true) on an unchecked action
    // emits toggled, the nested call finds both equal and does the work, and this outer call
    // returns so it isn't done twice.
    if (tilesOn_->isChecked() != on) {
        tilesOn_->setChecked(on); // comes back here through toggled
        return;
    }
    mapSettings()->setValue(QStringLiteral("map/osmTiles"), on);
    if (on)
        tiles()->resetFailures();
    view_->setTileLoader(on ? tiles() : nullptr);
    if (!on)
        statusBar()->clearMessage();
}

MapWindow::~MapWindow()
{
    // Open when the program ends: kept as well.
    if (isVisible())
        keepGeometry();
    // The loader is a member and is destroyed before the base class deletes the child view, so the
    // view must drop its pointer here.
    view_->setTileLoader(nullptr);
}

MapView::Side MapWindow::chosenSide() const { return side_->currentData().value<ListSide>(); }

void MapWindow::setChosenSide(MapView::Side side) { side_->setCurrentIndex(side_->findData(QVariant::fromValue(side))); }

// Without a list it returns 0 and leaves the status bar alone. Both places of a close pair count:
// two places 10 m apart, searched with 25, give 2.
qsizetype MapWindow::findNearby(double metres)
{
    PoiSide *side = layer(chosenSide()).side();
    if (!side || !side->hasList())
        return 0;
    const std::vector<qint32> near = placesCloserThan(side->records(), metres);
    RowList &rows = side->rows();
    // Clearing first drops checks from earlier searches or rubber bands, so only this result stays
    // checked.
    rows.setAllChecked(false);
    for (qint32 tag : near)
        rows.setRecordChecked(tag, true);
    // One notification after the loop covers the whole batch of changes.
    rows.notifyDataChanged();
    const QLocale locale;
    statusBar()->showMessage(
        tr("Places with another within %1 m: %2").arg(locale.toString(metres), locale.toString(qsizetype(near.size()))));
    return qsizetype(near.size());
}

void MapWindow::askNearby()
{
    NearbyDialog dialog(lastMetres_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    lastMetres_ = dialog.metres();
    findNearby(lastMetres_);
}

void MapWindow::retranslate()
{
    setWindowTitle(tr("Map"));
    fitAll_->setText(tr("Fit all"));
    fitAll_->setToolTip(tr("Show all points (Home)"));
    fitChecked_->setText(tr("Fit checked"));
    fitChecked_->setToolTip(tr("Show the checked points"));
    sideLabel_->setText(tr("Shift+drag checks on:") + u' ');
    // Items are addressed by side index, which relies on the constructor adding them in the sides'
    // order.
    side_->setItemText(sideIndex(MapView::Favourites), tr("Favourites"));
    side_->setItemText(sideIndex(MapView::PoiFile), tr("POI file"));
    nearby_->setText(tr("Find places closer than N m..."));
    tilesOn_->setText(tr("Show OpenStreetMap tiles"));
    tilesOn_->setToolTip(tr("Load map tiles from the Internet (OpenStreetMap); off, the map needs no network"));
}

void MapWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QMainWindow::changeEvent(event);
}

void MapWindow::showEvent(QShowEvent *event)
{
    // Only the first show restores and fits; showing the window again keeps the user's current
    // view.
    if (!placed_) {
        placed_ = true;
        const QByteArray geometry = mapSettings()->value(QStringLiteral("map/geometry")).toByteArray();
        if (!geometry.isEmpty())
            restoreGeometry(geometry);
        // Follows the restore so that the fit starts from the restored size.
        view_->fitAll();
    }
    QMainWindow::showEvent(event);
}

void MapWindow::closeEvent(QCloseEvent *event)
{
    keepGeometry();
    QMainWindow::closeEvent(event);
}

void MapWindow::keepGeometry()
{
    mapSettings()->setValue(QStringLiteral("map/geometry"), saveGeometry());
}

} // namespace quillmere
