// The main window's layout, texts, enabled rules, check-all buttons, menu
// and keyboard hook. The commands are in TMainCommands.cpp and
// TMainEdit.cpp.
#include "ui/TMain.h"

#include "core/formats/PoiFormats.h"
#include "ui/map/MapIntegration.h"

#include "ui/widgets/AnchorPanel.h"
#include "ui/widgets/ButtonList.h"
#include "ui/TEditPOI.h"
#include "ui/widgets/FilteredListView.h"
#include "ui/widgets/CheckListView.h"
#include "ui/widgets/PathLabel.h"
#include "ui/QtDialogs.h"
#include "ui/widgets/RowDelegate.h"
#include "ui/RowModel.h"
#include "ui/widgets/SliderPanel.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>

using namespace quillmere;

namespace {

constexpr QSize kPanelDesign(345, 480);
constexpr int kButtonW = 80;
constexpr int kButtonH = 22;

CheckListView *makeList(AnchorPanel *panel, RowModel *model, const char *name)
{
    auto *view = new FilteredListView;
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    view->setItemDelegate(new RowDelegate(view));
    // A million rows scroll smoothly only when Qt need not measure each one.
    view->setUniformItemSizes(true);
    view->setAlternatingRowColors(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setTextElideMode(Qt::ElideRight);
    panel->place(view, QRect(8, 71, kPanelDesign.width() - 16, kPanelDesign.height() - 142), AnchorPanel::All);
    return view;
}

QLabel *makeLabel(AnchorPanel *panel, const QRect &design, Qt::Alignment align, int anchors, const char *name)
{
    auto *label = new QLabel;
    label->setObjectName(QLatin1String(name));
    label->setAlignment(align | Qt::AlignVCenter);
    panel->place(label, design, anchors);
    return label;
}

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

    jsonModel_ = std::make_unique<RowModel>(dumpSide_);
    poiModel_ = std::make_unique<RowModel>(poiSide_);

    pDump = new AnchorPanel(kPanelDesign);
    pDump->setObjectName(QStringLiteral("pDump"));
    pPOI = new AnchorPanel(kPanelDesign);
    pPOI->setObjectName(QStringLiteral("pPOI"));
    buildDumpPanel();
    buildPOIPanel();
    pSlider = new SliderPanel(pDump, pPOI, kPanelDesign.width());
    pSlider->setObjectName(QStringLiteral("pSlider"));
    setCentralWidget(pSlider);

    // Client area 698 x 480 below the menu; never smaller than 640 x 320.
    resize(2 * kPanelDesign.width() + SliderPanel::BarWidth, kPanelDesign.height() + menuBar()->sizeHint().height());
    setMinimumSize(640, 320);

    setupDesktop();
    setupUndo();
    retranslateUi();
    setMenuCaptions();
    installMap(*this);
}

TMain::~TMain() = default;

QPushButton *TMain::makeButton(AnchorPanel *panel, int icon, const QRect &design, int anchors)
{
    auto *b = new QPushButton;
    b->setIcon(ButtonList::icon(icon));
    b->setIconSize(QSize(ButtonList::Size, ButtonList::Size));
    QRect r = design;
    if (r.width() == 0) {
        r.setSize(QSize(kButtonW, kButtonH));
        anchors |= AnchorPanel::FitText; // a button with text
    }
    panel->place(b, r, anchors);
    return b;
}

void TMain::buildDumpPanel()
{
    using A = AnchorPanel;
    AnchorPanel *p = pDump;
    bOpen = makeButton(p, ButtonList::Open, QRect(8, 8, 0, 0), A::Left | A::Top);
    lOpen = new PathLabel;
    p->place(lOpen, QRect(96, 8, 241, 17), A::Left | A::Top | A::Right);
    lSortJSON = makeLabel(p, QRect(8, 43, 73, 17), Qt::AlignRight, A::Left | A::Top, "lSortJSON");
    bSortJSONOrder = makeButton(p, ButtonList::Appearance, QRect(88, 40, 0, 0), A::Left | A::Top);
    bSortJSONName = makeButton(p, ButtonList::SortByName, QRect(176, 40, 0, 0), A::Left | A::Top);
    lcJSON = makeLabel(p, QRect(288, 40, 48, 25), Qt::AlignRight, A::Top | A::Right | A::FitText, "lcJSON");
    lvJson = makeList(p, jsonModel_.get(), "lvJson");
    bAllJSON = makeButton(p, ButtonList::CheckAll, QRect(8, 416, 22, 22), A::Left | A::Bottom);
    bNoneJSON = makeButton(p, ButtonList::CheckNone, QRect(36, 416, 22, 22), A::Left | A::Bottom);
    bCompare = makeButton(p, ButtonList::Compare, QRect(257, 416, 0, 0), A::Right | A::Bottom);
    bCopy = makeButton(p, ButtonList::Send, QRect(8, 448, 0, 0), A::Left | A::Bottom);

    const std::pair<QWidget *, const char *> names[] = {
        {bOpen, "bOpen"},           {lOpen, "lOpen"},       {bSortJSONOrder, "bSortJSONOrder"},
        {bSortJSONName, "bSortJSONName"}, {bAllJSON, "bAllJSON"}, {bNoneJSON, "bNoneJSON"},
        {bCompare, "bCompare"},     {bCopy, "bCopy"}};
    for (const auto &[w, name] : names)
        w->setObjectName(QLatin1String(name));
    bSortJSONOrder->setCheckable(true);
    bSortJSONName->setCheckable(true);
    lcJSON->setText(QStringLiteral("0"));
    for (QWidget *w : {static_cast<QWidget *>(bSortJSONOrder), static_cast<QWidget *>(bSortJSONName),
                       static_cast<QWidget *>(bAllJSON), static_cast<QWidget *>(bNoneJSON),
                       static_cast<QWidget *>(bCompare), static_cast<QWidget *>(bCopy)})
        w->setEnabled(false);

    connect(bOpen, &QPushButton::clicked, this, &TMain::bOpenClick);
    connect(bSortJSONOrder, &QPushButton::clicked, this, &TMain::bSortJSONOrderClick);
    connect(bSortJSONName, &QPushButton::clicked, this, &TMain::bSortJSONNameClick);
    connect(bAllJSON, &QPushButton::clicked, this, &TMain::bAllJSONClick);
    connect(bNoneJSON, &QPushButton::clicked, this, &TMain::bNoneJSONClick);
    connect(bCompare, &QPushButton::clicked, this, &TMain::bCompareClick);
    connect(bCopy, &QPushButton::clicked, this, &TMain::bCopyClick);
    lvJson->installEventFilter(this);
}

void TMain::buildPOIPanel()
{
    using A = AnchorPanel;
    AnchorPanel *p = pPOI;
    bPOI = makeButton(p, ButtonList::Open, QRect(9, 8, 0, 0), A::Left | A::Top);
    lPOI = new PathLabel;
    p->place(lPOI, QRect(96, 8, 241, 17), A::Left | A::Top | A::Right);
    lSortPOI = makeLabel(p, QRect(16, 43, 73, 17), Qt::AlignRight, A::Left | A::Top, "lSortPOI");
    lSortPOIOrder = makeButton(p, ButtonList::Appearance, QRect(96, 40, 0, 0), A::Left | A::Top);
    lSortPOIName = makeButton(p, ButtonList::SortByName, QRect(184, 40, 0, 0), A::Left | A::Top);
    lcPOI = makeLabel(p, QRect(288, 40, 48, 25), Qt::AlignRight, A::Top | A::Right | A::FitText, "lcPOI");
    lvPOI = makeList(p, poiModel_.get(), "lvPOI");
    // The right list only carries check marks: no row is ever selected.
    lvPOI->setSelectionMode(QAbstractItemView::NoSelection);
    bAllPOI = makeButton(p, ButtonList::CheckAll, QRect(9, 416, 22, 22), A::Left | A::Bottom);
    bNonePOI = makeButton(p, ButtonList::CheckNone, QRect(37, 416, 22, 22), A::Left | A::Bottom);
    bClearPOI = makeButton(p, ButtonList::Clear, QRect(97, 416, 0, 0), A::Left | A::Bottom);
    bDelete = makeButton(p, ButtonList::Delete, QRect(257, 416, 0, 0), A::Right | A::Bottom);
    bSave = makeButton(p, ButtonList::Save, QRect(9, 448, 0, 0), A::Left | A::Bottom);
    bEditPOI = makeButton(p, ButtonList::Edit, QRect(257, 448, 0, 0), A::Right | A::Bottom);

    const std::pair<QWidget *, const char *> names[] = {
        {bPOI, "bPOI"},         {lPOI, "lPOI"},         {lSortPOIOrder, "lSortPOIOrder"},
        {lSortPOIName, "lSortPOIName"}, {bAllPOI, "bAllPOI"}, {bNonePOI, "bNonePOI"},
        {bClearPOI, "bClearPOI"}, {bDelete, "bDelete"}, {bSave, "bSave"},
        {bEditPOI, "bEditPOI"}};
    for (const auto &[w, name] : names)
        w->setObjectName(QLatin1String(name));
    lSortPOIOrder->setCheckable(true);
    lSortPOIName->setCheckable(true);
    lcPOI->setText(QStringLiteral("0"));
    for (QPushButton *b : {lSortPOIOrder, lSortPOIName, bAllPOI, bNonePOI, bClearPOI, bDelete, bSave, bEditPOI})
        b->setEnabled(false);

    connect(bPOI, &QPushButton::clicked, this, &TMain::bPOIClick);
    connect(lSortPOIOrder, &QPushButton::clicked, this, &TMain::lSortPOIOrderClick);
    connect(lSortPOIName, &QPushButton::clicked, this, &TMain::lSortPOINameClick);
    connect(bAllPOI, &QPushButton::clicked, this, &TMain::bAllPOIClick);
    connect(bNonePOI, &QPushButton::clicked, this, &TMain::bNonePOIClick);
    connect(bClearPOI, &QPushButton::clicked, this, &TMain::bClearPOIClick);
    connect(bDelete, &QPushButton::clicked, this, &TMain::bDeleteClick);
    connect(bSave, &QPushButton::clicked, this, &TMain::bSaveClick);
    connect(bEditPOI, &QPushButton::clicked, this, &TMain::bEditPOIClick);
    lvPOI->installEventFilter(this);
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
    // The icon-only buttons need a name for tool tips and screen readers.
    for (QPushButton *b : {bAllJSON, bAllPOI}) {
        b->setToolTip(tr("Check All"));
        b->setAccessibleName(b->toolTip());
    }
    for (QPushButton *b : {bOpen, bPOI})
        b->setToolTip(tr("Right-click for recent files"));
    for (const quillmere::PoiSide *side : {&dumpSide_, &poiSide_}) {
        findField(*side)->setPlaceholderText(tr("Find"));
        updateShown(*side);
    }
    for (QPushButton *b : {bNoneJSON, bNonePOI}) {
        b->setToolTip(tr("Check None"));
        b->setAccessibleName(b->toolTip());
    }
    pDump->relayout();
    pPOI->relayout();
    updateEmptyHints();
    retranslateUndo();
}

void TMain::updateEmptyHints()
{
    // The extensions from the format table: each side names all it opens.
    QStringList backups, poiFiles;
    for (const PoiFormat &format : poiFormats())
        for (const char *extension : format.extensions)
            (format.readableOn(ListSide::Pois) ? poiFiles : backups) << QLatin1StringView(extension);
    const QString pois = poiFiles.join(QStringLiteral(", "));
    lvJson->setEmptyHint(DumpLoaded() ? QString()
                                      : tr("Open your MyDrive backup (%1) or a POI file (%2)")
                                            .arg(backups.join(QStringLiteral(", ")), pois));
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
    for (QWidget *w : {static_cast<QWidget *>(bSortJSONOrder), static_cast<QWidget *>(bSortJSONName),
                       static_cast<QWidget *>(bAllJSON), static_cast<QWidget *>(bNoneJSON),
                       static_cast<QWidget *>(bCopy), static_cast<QWidget *>(lvJson)})
        w->setEnabled(DumpLoaded());
    bCompare->setEnabled(DumpLoaded() && poiSide_.hasList());
    for (QWidget *w : {static_cast<QWidget *>(lSortPOIOrder), static_cast<QWidget *>(lSortPOIName),
                       static_cast<QWidget *>(bAllPOI), static_cast<QWidget *>(bNonePOI),
                       static_cast<QWidget *>(bDelete), static_cast<QWidget *>(bSave),
                       static_cast<QWidget *>(bClearPOI), static_cast<QWidget *>(bEditPOI),
                       static_cast<QWidget *>(lvPOI)})
        w->setEnabled(POILoaded());
    updateEmptyHints();
}

namespace {
void checkAll(RowList &rows, bool on)
{
    rows.setAllChecked(on);
    rows.notifyDataChanged();
}
} // namespace

void TMain::bAllJSONClick() { checkAll(jsonRows(), true); }

void TMain::bNoneJSONClick() { checkAll(jsonRows(), false); }

void TMain::bAllPOIClick() { checkAll(poiRows(), true); }

void TMain::bNonePOIClick() { checkAll(poiRows(), false); }

TMain::SideControls TMain::controls(const quillmere::PoiSide &side) const
{
    if (isFavourites(side))
        return {lOpen, lcJSON, bSortJSONOrder, bSortJSONName};
    return {lPOI, lcPOI, lSortPOIOrder, lSortPOIName};
}

void TMain::mInfoClick() { emit infoRequested(); }

void TMain::mHelpClick() { emit helpRequested(); }

void TMain::mNewVersionClick() { emit newVersionRequested(); }

void TMain::showError(const QString &message) { dialogs_->error(this, message); }

bool TMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        for (quillmere::PoiSide *side : {&dumpSide_, &poiSide_})
            if (watched == findField(*side))
                model(*side)->prepareFilter();
    }
    if (event->type() == QEvent::KeyPress && (watched == lvJson || watched == lvPOI)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Letters count by the character typed, so Shift or Caps Lock (an
        // upper-case letter) does nothing; with Ctrl, Alt or Meta a letter
        // is a shortcut of its own, not the typed character.
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const QString text = plain ? key->text() : QString();
        if (watched == lvJson)
            lvJsonKeyDown(key->key(), text);
        else
            lvPOIKeyDown(key->key(), text);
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
