// The main window: its two side panels, the menus, the texts, which
// controls are enabled, and the lists' keys. The commands are in
// TMainFiles.cpp (open, save, drops, recent files) and TMainLists.cpp (the
// list commands); the lists themselves are in the session.
#include "ui/TMain.h"

#include "ui/QtDialogs.h"
#include "ui/RowModel.h"
#include "core/formats/PoiFormats.h"
#include "ui/device/DeviceCategoriesDialog.h"
#include "ui/device/DeviceSaveDialog.h"
#include "ui/map/MapIntegration.h"
#include "ui/undo/UndoTexts.h"
#include "ui/widgets/AnchorPanel.h"
#include "ui/widgets/ButtonList.h"
#include "ui/widgets/FilteredListView.h"
#include "ui/widgets/PathLabel.h"
#include "ui/widgets/SliderPanel.h"
#include "ui/widgets/WorkProgressBar.h"
#include "ui/LongWork.h"
#include "ui/widgets/BusyCursor.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>

using namespace quillmere;

namespace {

const SidePanel::Design kDumpDesign{
    8, 8, 88, {"bOpen", "lOpen", "lSortJSON", "bSortJSONOrder", "bSortJSONName", "lcJSON", "lvJson", "bAllJSON",
               "bNoneJSON"}};
const SidePanel::Design kPOIDesign{
    9, 16, 96, {"bPOI", "lPOI", "lSortPOI", "lSortPOIOrder", "lSortPOIName", "lcPOI", "lvPOI", "bAllPOI",
                "bNonePOI"}};

} // namespace

TMain::TMain(Dialogs *dialogs, QWidget *parent) : QMainWindow(parent)
{
    if (!dialogs) {
        ownDialogs_ = std::make_unique<QtDialogs>();
        dialogs = ownDialogs_.get();
    }
    dialogs_ = dialogs;
    myLang_.installTranslator();

    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Quillmere")); // the program's name, the same in every language
    // System menu and minimize; no maximize button, the border still resizes.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    mAbout = menuBar()->addMenu(QStringLiteral("About"));
    mAbout->setObjectName(QStringLiteral("mAbout"));
    mInfo = mAbout->addAction(ButtonList::icon(ButtonList::Info), QStringLiteral("Info"), this, &TMain::mInfoClick);
    mHelp = mAbout->addAction(ButtonList::icon(ButtonList::Help), QStringLiteral("Help"), this, &TMain::mHelpClick);
    mNewVersion = mAbout->addAction(ButtonList::icon(ButtonList::NewVersion), QStringLiteral("Check for New Version"),
                                    this, &TMain::mNewVersionClick);
    mInfo->setObjectName(QStringLiteral("mInfo"));
    mHelp->setObjectName(QStringLiteral("mHelp"));
    mNewVersion->setObjectName(QStringLiteral("mNewVersion"));

    panels_[0] = std::make_unique<SidePanel>(session_, ListSide::Favourites, kDumpDesign);
    panels_[1] = std::make_unique<SidePanel>(session_, ListSide::Pois, kPOIDesign);
    pDump = panels_[0]->panel();
    pDump->setObjectName(QStringLiteral("pDump"));
    pPOI = panels_[1]->panel();
    pPOI->setObjectName(QStringLiteral("pPOI"));
    buildDumpPanel();
    buildPOIPanel();
    // What only one side does: its keys and its context menu's entries.
    panels_[0]->keyDown = [this](int key, const QString &text) { lvJsonKeyDown(key, text); };
    panels_[1]->keyDown = [this](int key, const QString &text) { lvPOIKeyDown(key, text); };
    panels_[0]->addOwnEntries = [this](QMenu *menu, bool) {
        menu->addAction(tr("Also treat places within N m as present"), this, &TMain::askCompareDistance);
    };
    panels_[1]->addOwnEntries = [this](QMenu *menu, bool usable) {
        menu->addAction(tr("Save checked POIs as…"), this, &TMain::saveCheckedClick)->setEnabled(usable);
    };
    pSlider = new SliderPanel(pDump, pPOI, SidePanel::DesignSize.width());
    pSlider->setObjectName(QStringLiteral("pSlider"));
    setCentralWidget(pSlider);

    // Client area 698 x 480 below the menu; never smaller than 640 x 320.
    resize(2 * SidePanel::DesignSize.width() + SliderPanel::BarWidth,
           SidePanel::DesignSize.height() + menuBar()->sizeHint().height());
    setMinimumSize(640, 320);

    setupFiles();
    setupLists();
    setupMenus();
    retranslateUi();
    setMenuCaptions();
    auto *map = new MapIntegration(*this, session_, {panels_[0].get(), panels_[1].get()}, mAbout->menuAction());
    mCompareWithin_ = map->viewMenu()->addAction(QString(), this, &TMain::askCompareDistance);
    mCompareWithin_->setObjectName(QStringLiteral("mCompareWithin"));
    mCompareWithin_->setText(tr("Also treat places within N m as present"));

    // The Device menu stands before About, after the View menu.
    mDevice = new QMenu(this);
    mDevice->setObjectName(QStringLiteral("mDevice"));
    mSaveToDevice = mDevice->addAction(QString(), this, &TMain::mSaveToDeviceClick);
    mSaveToDevice->setObjectName(QStringLiteral("mSaveToDevice"));
    // Not Ctrl+D: on X11 that deletes a character in text fields.
    mSaveToDevice->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    mSaveToDevice->setShortcutContext(Qt::WindowShortcut);
    mDeviceCategories = mDevice->addAction(QString(), this, &TMain::mDeviceCategoriesClick);
    mDeviceCategories->setObjectName(QStringLiteral("mDeviceCategories"));
    insertMenu(mDevice);
    retranslateDevice();
}

void TMain::retranslateDevice()
{
    if (!mDevice)
        return;
    mDevice->setTitle(tr("&Device"));
    mSaveToDevice->setText(tr("Save to device…"));
    mDeviceCategories->setText(tr("Categories on the device…"));
}

void TMain::mSaveToDeviceClick()
{
    guarded([this] {
        const PoiList *list = POIs();
        if (!POILoaded() || !list || list->isEmpty()) {
            dialogs_->information(this, tr("The POI list is empty."));
            return;
        }
        // The layers of the list's file name its records as read: they are
        // offered only while the list is as it was opened.
        DeviceSaveDialog::run(*list, poiSide().fileName, *dialogs_, this, poiSide().layers(),
                              !session_.poisAsOpened());
    });
}

void TMain::mDeviceCategoriesClick()
{
    guarded([this] {
        DeviceCategoriesDialog dialog(*dialogs_, {poiSide().fileName, poisModified()}, this);
        // The POI list read from a category that is renamed now belongs to
        // the new name: Save writes there, and an unchanged list stays saved.
        connect(&dialog, &DeviceCategoriesDialog::renamed, this, [this](const QString &from, const QString &to) {
            if (poiSide().fileName != from)
                return;
            const bool modified = poisModified();
            session_.setFileName(ListSide::Pois, to);
            if (!modified)
                session_.markPoisSaved();
        });
        dialogs_->execDialog(dialog);
        activateWindow();
        if (!dialog.toOpen().isEmpty())
            openFile(poiSide(), dialog.toOpen());
    });
}

TMain::~TMain() = default;

void TMain::buildDumpPanel()
{
    using A = AnchorPanel;
    SidePanel &p = *panels_[0];
    bOpen = p.open;
    lOpen = p.path;
    lSortJSON = p.sortLabel;
    bSortJSONOrder = p.byAppearance;
    bSortJSONName = p.byName;
    lcJSON = p.counter;
    lvJson = p.list;
    bAllJSON = p.checkAll;
    bNoneJSON = p.checkNone;
    // Compare needs both lists: UpdateButtons enables it.
    bCompare = p.addButton(ButtonList::Compare, QRect(257, 416, 0, 0), A::Right | A::Bottom, "bCompare", false);
    bCompare->setEnabled(false);
    bCopy = p.addButton(ButtonList::Send, QRect(8, 448, 0, 0), A::Left | A::Bottom, "bCopy", true);

    connect(bOpen, &QPushButton::clicked, this, &TMain::bOpenClick);
    connect(bSortJSONOrder, &QPushButton::clicked, this, &TMain::bSortJSONOrderClick);
    connect(bSortJSONName, &QPushButton::clicked, this, &TMain::bSortJSONNameClick);
    connect(bCompare, &QPushButton::clicked, this, &TMain::bCompareClick);
    connect(bCopy, &QPushButton::clicked, this, &TMain::bCopyClick);
}

void TMain::buildPOIPanel()
{
    using A = AnchorPanel;
    SidePanel &p = *panels_[1];
    bPOI = p.open;
    lPOI = p.path;
    lSortPOI = p.sortLabel;
    lSortPOIOrder = p.byAppearance;
    lSortPOIName = p.byName;
    lcPOI = p.counter;
    lvPOI = p.list;
    // The right list only carries check marks: no row is ever selected.
    lvPOI->setSelectionMode(QAbstractItemView::NoSelection);
    bAllPOI = p.checkAll;
    bNonePOI = p.checkNone;
    bClearPOI = p.addButton(ButtonList::Clear, QRect(97, 416, 0, 0), A::Left | A::Bottom, "bClearPOI", true);
    bDelete = p.addButton(ButtonList::Delete, QRect(257, 416, 0, 0), A::Right | A::Bottom, "bDelete", true);
    bSave = p.addButton(ButtonList::Save, QRect(9, 448, 0, 0), A::Left | A::Bottom, "bSave", true);
    bEditPOI = p.addButton(ButtonList::Edit, QRect(257, 448, 0, 0), A::Right | A::Bottom, "bEditPOI", true);

    connect(bPOI, &QPushButton::clicked, this, &TMain::bPOIClick);
    connect(lSortPOIOrder, &QPushButton::clicked, this, &TMain::lSortPOIOrderClick);
    connect(lSortPOIName, &QPushButton::clicked, this, &TMain::lSortPOINameClick);
    connect(bClearPOI, &QPushButton::clicked, this, &TMain::bClearPOIClick);
    connect(bDelete, &QPushButton::clicked, this, &TMain::bDeleteClick);
    connect(bSave, &QPushButton::clicked, this, &TMain::bSaveClick);
    connect(bEditPOI, &QPushButton::clicked, this, &TMain::bEditPOIClick);
}

void TMain::setupMenus()
{
    mEdit = new QMenu(this);
    mEdit->setObjectName(QStringLiteral("mEdit"));
    insertMenu(mEdit);
    QUndoStack &undo = session_.undoStack();
    mUndo = mEdit->addAction(QString(), this, [this] { guarded([this] { session_.undoStack().undo(); }); });
    mRedo = mEdit->addAction(QString(), this, [this] { guarded([this] { session_.undoStack().redo(); }); });
    mUndo->setObjectName(QStringLiteral("mUndo"));
    mRedo->setObjectName(QStringLiteral("mRedo"));
    mUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    mUndo->setEnabled(false);
    mRedo->setEnabled(false);
    connect(&undo, &QUndoStack::canUndoChanged, mUndo, &QAction::setEnabled);
    connect(&undo, &QUndoStack::canRedoChanged, mRedo, &QAction::setEnabled);
    connect(&undo, &QUndoStack::indexChanged, this, &TMain::retranslateUndo);

    // Over the free right end of the menu bar, not in its layout: the menu
    // bar and the client area keep their sizes.
    workProgress_ = new WorkProgressBar(menuBar());
    workProgress_->hide();
    session_.setLongWork([this](const QString &format) { return std::make_shared<LongWork>(*workProgress_, format); });
    session_.setBusy([] { return std::make_shared<BusyCursor>(); });
    session_.setLocale([this] { return langLocale(); });
    connect(&session_, &ListSession::failed, this, &TMain::showError);
    connect(&session_, &ListSession::listsChanged, this, &TMain::UpdateButtons);
}

void TMain::insertMenu(QMenu *menu) { menuBar()->insertMenu(mAbout->menuAction(), menu); }

void TMain::setupLists()
{
    for (SidePanel *p : {panels_[0].get(), panels_[1].get()}) {
        // Find in a list: each keystroke filters the rows shown (the panel
        // does); the first focus prepares the filter.
        p->findField()->installEventFilter(this);
        connect(p->model(), &QAbstractItemModel::modelReset, this, [this, p] { p->updateShown(langLocale()); });
        // The context menu: the window's entries, then whatever others add.
        CheckListView *view = p->list;
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, p, view](const QPoint &at) {
            std::unique_ptr<QMenu> menu(listMenu(session_.side(p->side()), this));
            emit p->menuOpening(menu.get(), view->indexAt(at));
            menu->exec(view->mapToGlobal(at));
        });
        view->installEventFilter(this);
    }
    // Ctrl+F: the find field of the side that has the focus (the left one
    // when neither has).
    auto *findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] {
        QWidget *focus = focusWidget();
        QLineEdit *find = panel(ListSide::Favourites).findField();
        for (ListSide s : kListSides)
            if (focus && panel(s).panel()->isAncestorOf(focus))
                find = panel(s).findField();
        find->setFocus(Qt::ShortcutFocusReason);
        find->selectAll();
    });
}

QMenu *TMain::listMenu(PoiSide &side, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    const bool usable = side.isLoaded();
    SidePanel *p = &panel(side);
    QAction *check = menu->addAction(tr("Check shown"), this, [p] { p->checkShown(true); });
    QAction *uncheck = menu->addAction(tr("Uncheck shown"), this, [p] { p->checkShown(false); });
    check->setEnabled(usable);
    uncheck->setEnabled(usable);
    menu->addSeparator();
    if (p->addOwnEntries)
        p->addOwnEntries(menu, usable);
    menu->addSeparator();
    QMenu *recent = recentMenu(side, menu);
    menu->addMenu(recent);
    return menu;
}

void TMain::retranslateUi()
{
    // Design texts: the installed control-text translator gives each its
    // text in the current language.
    bOpen->setText(tr("Open &Dump"));
    lSortJSON->setText(tr("Sort by:"));
    bSortJSONOrder->setText(tr("Appearance"));
    bSortJSONName->setText(tr("Name"));
    bCompare->setText(tr("Compare"));
    bCopy->setText(tr("&Copy to POI"));
    bPOI->setText(tr("Open &POI File"));
    lSortPOI->setText(tr("Sort by:"));
    lSortPOIOrder->setText(tr("Appearance"));
    lSortPOIName->setText(tr("Name"));
    bClearPOI->setText(tr("Clear POIs"));
    bDelete->setText(tr("Delete POIs"));
    bSave->setText(tr("Save POIs"));
    bEditPOI->setText(tr("Edit POIs"));
    for (SidePanel *p : {panels_[0].get(), panels_[1].get()}) {
        // The icon-only buttons need a name for tool tips and screen readers.
        p->checkAll->setToolTip(tr("Check All"));
        p->checkAll->setAccessibleName(p->checkAll->toolTip());
        p->open->setToolTip(tr("Right-click for recent files"));
        p->findField()->setPlaceholderText(tr("Find"));
        p->updateShown(langLocale());
    }
    for (SidePanel *p : {panels_[0].get(), panels_[1].get()}) {
        p->checkNone->setToolTip(tr("Check None"));
        p->checkNone->setAccessibleName(p->checkNone->toolTip());
    }
    if (mCompareWithin_)
        mCompareWithin_->setText(tr("Also treat places within N m as present"));
    retranslateDevice();
    pDump->relayout();
    pPOI->relayout();
    updateEmptyHints();
    retranslateUndo();
}

void TMain::retranslateUndo()
{
    mEdit->setTitle(UndoTexts::menu());
    mUndo->setText(UndoTexts::undo(session_.undoStack().undoText()));
    mRedo->setText(UndoTexts::redo(session_.undoStack().redoText()));
}

QLocale TMain::langLocale() const { return QLocale(myLang_.Lang()); }

void TMain::updateEmptyHints()
{
    // The extensions from the format table: each side names all it opens,
    // the left one the backups (the files only it opens) apart.
    const auto extensions = [](bool poiFiles) {
        QStringList out;
        for (const PoiFormat &format : poiFormats())
            if (format.readableOn(ListSide::Pois) == poiFiles)
                for (const char *extension : format.extensions)
                    out << QLatin1StringView(extension);
        return out.join(QStringLiteral(", "));
    };
    const QString pois = extensions(true);
    lvJson->setEmptyHint(DumpLoaded() ? QString()
                                      : tr("Open your MyDrive backup (%1) or a POI file (%2)")
                                            .arg(extensions(false), pois));
    lvPOI->setEmptyHint(POILoaded() ? QString()
                                    : tr("Open the POI file of your device (%1), or copy favourites "
                                         "into a new list")
                                          .arg(pois));
}

void TMain::setMenuCaptions()
{
    mAbout->setTitle(Getressource(QStringLiteral("mAbout")));
    mInfo->setText(Getressource(QStringLiteral("mInfo")));
    mHelp->setText(Getressource(QStringLiteral("mHelp")));
    mNewVersion->setText(Getressource(QStringLiteral("mCheck")));
}

void TMain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QMainWindow::changeEvent(event);
}

void TMain::showEvent(QShowEvent *event)
{
    if (!centred_) {
        centred_ = true;
        if (QScreen *s = screen())
            move(s->availableGeometry().center() - frameGeometry().center() + pos());
    }
    QMainWindow::showEvent(event);
}

void TMain::UpdateButtons()
{
    panel(ListSide::Favourites).enableFor(DumpLoaded());
    bCompare->setEnabled(DumpLoaded() && poiSide().hasList());
    panel(ListSide::Pois).enableFor(POILoaded());
    updateEmptyHints();
}

void TMain::bAllJSONClick() { panel(ListSide::Favourites).checkAllRows(true); }

void TMain::bNoneJSONClick() { panel(ListSide::Favourites).checkAllRows(false); }

void TMain::bAllPOIClick() { panel(ListSide::Pois).checkAllRows(true); }

void TMain::bNonePOIClick() { panel(ListSide::Pois).checkAllRows(false); }

void TMain::mInfoClick() { emit infoRequested(); }

void TMain::mHelpClick() { emit helpRequested(); }

void TMain::mNewVersionClick() { emit newVersionRequested(); }

void TMain::showError(const QString &message) { dialogs_->error(this, message); }

void TMain::guarded(const std::function<void()> &command)
{
    // While long work repaints its progress, no key or click arrives, but a
    // timer may fire (a dropped file opens from one): no second command
    // starts in the middle of the first.
    if (workProgress_->isRepainting())
        return;
    session_.guarded(command);
}

bool TMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        for (SidePanel *p : {panels_[0].get(), panels_[1].get()})
            if (watched == p->findField())
                p->model()->prepareFilter();
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Letters count by the character typed, so Shift or Caps Lock (an
        // upper-case letter) does nothing; with Ctrl, Alt or Meta a letter
        // is a shortcut of its own, not the typed character.
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        for (SidePanel *p : {panels_[0].get(), panels_[1].get()})
            if (watched == p->list && p->keyDown)
                p->keyDown(key->key(), plain ? key->text() : QString());
    }
    // The list still handles the key (arrows, Space, type-ahead).
    return QMainWindow::eventFilter(watched, event);
}

void TMain::lvJsonKeyDown(int key, const QString &text)
{
    if (key == Qt::Key_F5 || text == u"c")
        bCopyClick();
    else if (text == u"o")
        bOpenClick();
}

void TMain::lvPOIKeyDown(int key, const QString &text)
{
    if (key == Qt::Key_Delete)
        bDeleteClick();
    else if (text == u"o")
        bPOIClick();
    else if (text == u"s")
        bSaveClick();
}
