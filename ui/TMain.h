#pragma once

#include "core/TOptions.h"
#include "ui/KeyedTexts.h"
#include "lang/TLang.h"
#include "ui/ListSession.h"
#include "ui/RecentFiles.h"
#include "ui/SidePanel.h"
#include "ui/widgets/CheckListView.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QSettings;
class QPushButton;
class TEditPOI;
namespace quillmere {
class AnchorPanel;
class Dialogs;
class PathLabel;
class RowModel;
class SliderPanel;
class WorkProgressBar;
} // namespace quillmere

// The main window: the favourites of a MyDrive dump in the left check-list
// (lvJson over the side Dump), the POI file being edited in the right one
// (lvPOI over the side POIs), and the commands on both. Controls are public
// fields as in the window's design, so start-up and tests reach them by
// name; the state lives in the two sides.
//
// Every command handler catches what readers and writers throw and shows it
// through showError: no exception crosses the Qt event loop.
class TMain : public QMainWindow, public quillmere::KeyedTexts {
    Q_OBJECT

public:
    // `dialogs` answers message boxes and file dialogs; nullptr uses the
    // real Qt dialogs. The window does not own it.
    explicit TMain(quillmere::Dialogs *dialogs = nullptr, QWidget *parent = nullptr);
    ~TMain() override;
    TMain(const TMain &) = delete;
    TMain &operator=(const TMain &) = delete;

    TLang &MyLang() { return myLang_; }
    QString Getressource(const QString &key) const override { return myLang_.Getressource(key); }
    quillmere::Dialogs &dialogs() const { return *dialogs_; }

    // The menu captions from the language table (keys, not control texts).
    void setMenuCaptions();
    // Adds a menu to the menu bar before "About", which stays the last.
    void insertMenu(QMenu *menu);
    // The general error handler: an error box with the message.
    void showError(const QString &message);

    QString VersionString;
    TOptions Options;

    // The lists without the window: the sides, the undo stack, the commands.
    quillmere::ListSession &session() { return session_; }
    // The panel of a side: its controls and its list's model.
    quillmere::SidePanel &panel(quillmere::ListSide side) const { return *panels_[quillmere::sideIndex(side)]; }
    quillmere::SidePanel &panel(const quillmere::PoiSide &side) const { return panel(session_.sideOf(side)); }

    // The two sides, and the window's names for their parts. A list may be
    // absent (nullptr); a side's rows' Tag is its sort mode.
    quillmere::PoiSide &dumpSide() { return session_.dumpSide(); }
    quillmere::PoiSide &poiSide() { return session_.poiSide(); }
    quillmere::PoiList *Dump() { return dumpSide().list(); }
    quillmere::PoiList *POIs() { return poiSide().list(); }
    quillmere::RowList &jsonRows() { return dumpSide().rows(); }
    quillmere::RowList &poiRows() { return poiSide().rows(); }
    bool DumpLoaded() const { return session_.side(quillmere::ListSide::Favourites).isLoaded(); }
    bool POILoaded() const { return session_.poiSide().isLoaded(); }
    quillmere::RowModel *jsonModel() const { return panel(quillmere::ListSide::Favourites).model(); }
    quillmere::RowModel *poiModel() const { return panel(quillmere::ListSide::Pois).model(); }

    // Created by the start-up after the window; created on first use when
    // nobody did (tests). Owned by the window as its Qt child.
    TEditPOI *EditPOI = nullptr;

    // The Edit menu (undo and redo) stands before the About menu.
    QMenu *mEdit;
    QAction *mUndo;
    QAction *mRedo;
    QMenu *mAbout;
    // Device: "Save to device…" writes the POI list onto a TomTom device as
    // a category with its icon (or one per layer of its file); "Categories
    // on the device…" lists them to open, re-index, rename, give another
    // icon or remove.
    QMenu *mDevice = nullptr;
    QAction *mSaveToDevice = nullptr;
    QAction *mDeviceCategories = nullptr;
    QAction *mInfo;
    QAction *mHelp;
    QAction *mNewVersion;

    quillmere::SliderPanel *pSlider;
    quillmere::AnchorPanel *pDump;
    quillmere::AnchorPanel *pPOI;

    // The design's names of the panels' controls.
    QPushButton *bOpen;
    quillmere::PathLabel *lOpen;
    QLabel *lSortJSON;
    QPushButton *bSortJSONOrder;
    QPushButton *bSortJSONName;
    QLabel *lcJSON;
    quillmere::CheckListView *lvJson;
    QPushButton *bAllJSON;
    QPushButton *bNoneJSON;
    QPushButton *bCompare;
    QPushButton *bCopy;

    QPushButton *bPOI;
    quillmere::PathLabel *lPOI;
    QLabel *lSortPOI;
    QPushButton *lSortPOIOrder;
    QPushButton *lSortPOIName;
    QLabel *lcPOI;
    quillmere::CheckListView *lvPOI;
    QPushButton *bAllPOI;
    QPushButton *bNonePOI;
    QPushButton *bClearPOI;
    QPushButton *bDelete;
    QPushButton *bSave;
    QPushButton *bEditPOI;

    void UpdateButtons();
    // Compares the lists (by ID, then name, then, when the user set a
    // distance, by position) and puts what each step found into the left
    // counter's tool tip.
    void CompareLists();
    // "Also treat places within N m as present": asks for N (0 = off), keeps
    // it until the window closes and compares again.
    void askCompareDistance();
    int compareMetres() const { return compareMetres_; }
    // "Save checked POIs as…": writes the checked POIs alone, in list order,
    // to a file the user names; the list, its file name, its undo steps and
    // its saved state stay as they are.
    void saveCheckedClick();

    // Opens `path` on a side as its open command would, without the file
    // dialog: the same question first, the same errors (a dropped file, a
    // recent file, a file named at start-up).
    void openFile(quillmere::PoiSide &side, const QString &path);

    // Keeps the recent files and last folders in `file` (an INI file), or
    // with an empty name in the platform's standard place. Without a call
    // nothing is kept between runs.
    void useSettings(const QString &file = QString());
    const quillmere::RecentFiles &recent() const { return recent_; }
    // A new menu of a side's recent files (right-click on its Open button);
    // picking one opens it on that side. The caller owns the menu.
    QMenu *recentMenu(quillmere::PoiSide &side, QWidget *parent);

    // The find field of a side's list and the label beside it ("12 of
    // 3,400 shown" while it filters).
    QLineEdit *findField(const quillmere::PoiSide &side) const { return panel(side).findField(); }
    QLabel *shownLabel(const quillmere::PoiSide &side) const { return panel(side).shownLabel(); }
    // A new context menu of a side's list: check or uncheck the rows shown,
    // and the recent files. The caller owns the menu.
    QMenu *listMenu(quillmere::PoiSide &side, QWidget *parent);
    void checkShown(quillmere::PoiSide &side, bool on) { panel(side).checkShown(on); }

    // Every change of a list is one step here: copy, edit, batch rename,
    // delete, clear and the opening of a file that replaced a list.
    QUndoStack &undoStack() { return session_.undoStack(); }
    // Whether the POI list differs from the file it was read from or last
    // saved to (closing then asks to save it).
    bool poisModified() const { return session_.poisModified(); }
    // The batch name change's OK: renames the checked POIs, one step.
    void renameCheckedPois(const QString &templ);
    // The bar that shows how far a long command has come.
    quillmere::WorkProgressBar &progressBar() const { return *workProgress_; }

public slots:
    void bOpenClick();
    void bPOIClick();
    void bCompareClick();
    void bCopyClick();
    void bSaveClick();
    void bDeleteClick();
    void bClearPOIClick();
    void bEditPOIClick();
    void bAllJSONClick();
    void bNoneJSONClick();
    void bAllPOIClick();
    void bNonePOIClick();
    void bSortJSONOrderClick();
    void bSortJSONNameClick();
    void lSortPOIOrderClick();
    void lSortPOINameClick();
    void mInfoClick();
    void mHelpClick();
    void mNewVersionClick();
    void mSaveToDeviceClick();
    void mDeviceCategoriesClick();

signals:
    void infoRequested();
    void helpRequested();
    void newVersionRequested();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The window (TMain.cpp): panels, menus, texts, keys.
    void buildDumpPanel();
    void buildPOIPanel();
    void setupMenus();
    void setupLists();
    void retranslateUi();
    void retranslateUndo();
    void retranslateDevice();
    // What an empty list says belongs in it, while its side holds no list.
    void updateEmptyHints();
    void lvJsonKeyDown(int key, const QString &text);
    void lvPOIKeyDown(int key, const QString &text);
    QLocale langLocale() const;
    // Runs a command; what it throws reaches the general error handler.
    void guarded(const std::function<void()> &command);

    // Files (TMainFiles.cpp): open, save, drops, recent files and folders.
    void setupFiles();
    // Opens a file the user picks on one side (bOpenClick / bPOIClick). The
    // readers (readOv2, readGpx, readDump, ...) are the entries of the
    // format table; a side takes a reader's result whole.
    void openSide(quillmere::PoiSide &side);
    // The question a side asks before its open list is replaced (the right
    // side, while a POI list exists); true when it may go on.
    bool mayReplace(const quillmere::PoiSide &side);
    // Opening a chosen file, after the question and the file dialog.
    void openPath(quillmere::PoiSide &side, const QString &path);
    // After a side's list was replaced: compare, buttons, sort mode, counter.
    void sideReplaced(quillmere::PoiSide &side);
    void filesDropped(quillmere::PoiSide &side, const QStringList &paths);
    // A file opened or saved on a side, and the folder a file was chosen
    // in; kept when settings are in use.
    void rememberFile(const quillmere::PoiSide &side, const QString &path);
    void rememberFolder(const quillmere::PoiSide &side, const QString &path);
    // The preset of a side's file dialogs: its last folder, as "folder/".
    QString startFolder(const quillmere::PoiSide &side) const;

    // The list commands (TMainLists.cpp): the questions around the
    // session's commands.
    void EditCheckedPOIs();
    void sortClicked(quillmere::ListSide side, bool byName);
    // Before a command on checked rows: says how many of them the filter
    // hides (they take part all the same). Save says how many rows it hides.
    void noticeHiddenChecked(const quillmere::PoiSide &side);
    void noticeHiddenSaved();

    // The sides outlive the models that observe them: the session comes
    // before the panels.
    quillmere::ListSession session_;
    std::unique_ptr<quillmere::SidePanel> panels_[2];

    TLang myLang_;
    std::unique_ptr<quillmere::Dialogs> ownDialogs_;
    quillmere::Dialogs *dialogs_;
    bool centred_ = false;
    std::unique_ptr<QSettings> settings_;
    quillmere::RecentFiles recent_;
    quillmere::WorkProgressBar *workProgress_ = nullptr;
    // Not remembered: every start compares by ID and name only.
    int compareMetres_ = 0;
    QAction *mCompareWithin_ = nullptr;
};
