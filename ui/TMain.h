#pragma once

#include "core/PoiSide.h"
#include "ui/undo/SideView.h"
#include "ui/widgets/CheckListView.h"
#include "lang/TLang.h"
#include "core/TOptions.h"
#include "ui/RecentFiles.h"

#include <QHash>
#include <QMainWindow>
#include <QUndoStack>

#include <functional>
#include <memory>

class QLabel;
class QLocale;
class QLineEdit;

class QMenu;
class QSettings;
class QPushButton;
namespace quillmere { class AnchorPanel; }
namespace quillmere { class Dialogs; }
class TEditPOI;
namespace quillmere { class PathLabel; }
namespace quillmere { class RowModel; }
namespace quillmere { class SliderPanel; }
namespace quillmere {
class WorkProgressBar;
}

// The main window: the favourites of a MyDrive dump in the left check-list
// (lvJson over the side Dump), the POI file being edited in the right one
// (lvPOI over the side POIs), and the commands on both. Controls are public
// fields as in the window's design, so start-up and tests reach them by
// name; the state lives in the two sides.
//
// Every command handler catches what readers and writers throw and shows it
// through showError: no exception crosses the Qt event loop.
class TMain : public QMainWindow {
    Q_OBJECT

public:
    // `dialogs` answers message boxes and file dialogs; nullptr uses the
    // real Qt dialogs. The window does not own it.
    explicit TMain(quillmere::Dialogs *dialogs = nullptr, QWidget *parent = nullptr);
    ~TMain() override;
    TMain(const TMain &) = delete;
    TMain &operator=(const TMain &) = delete;

    TLang &MyLang() { return myLang_; }
    QString Getressource(const QString &key) const { return myLang_.Getressource(key); }
    quillmere::Dialogs &dialogs() const { return *dialogs_; }

    // The menu captions from the language table (keys, not control texts).
    void setMenuCaptions();
    // The general error handler: an error box with the message.
    void showError(const QString &message);

    QString VersionString;
    TOptions Options;

    // The two sides, and the window's names for their parts. A list may be
    // absent (nullptr); a side's rows' Tag is its sort mode.
    quillmere::PoiSide &dumpSide() { return dumpSide_; }
    quillmere::PoiSide &poiSide() { return poiSide_; }
    quillmere::PoiList *Dump() { return dumpSide_.list(); }
    quillmere::PoiList *POIs() { return poiSide_.list(); }
    quillmere::RowList &jsonRows() { return dumpSide_.rows(); }
    quillmere::RowList &poiRows() { return poiSide_.rows(); }
    bool DumpLoaded() const { return dumpSide_.isLoaded(); }
    bool POILoaded() const { return poiSide_.isLoaded(); }
    quillmere::RowModel *jsonModel() const { return jsonModel_.get(); }
    quillmere::RowModel *poiModel() const { return poiModel_.get(); }

    // Created by the start-up after the window; created on first use when
    // nobody did (tests). Owned by the window as its Qt child.
    TEditPOI *EditPOI = nullptr;

    // The Edit menu (undo and redo) stands before the About menu.
    QMenu *mEdit;
    QAction *mUndo;
    QAction *mRedo;
    QMenu *mAbout;
    QAction *mInfo;
    QAction *mHelp;
    QAction *mNewVersion;

    quillmere::SliderPanel *pSlider;
    quillmere::AnchorPanel *pDump;
    quillmere::AnchorPanel *pPOI;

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
    void CompareLists();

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
    QLineEdit *findField(const quillmere::PoiSide &side) const;
    QLabel *shownLabel(const quillmere::PoiSide &side) const;
    // A new context menu of a side's list: check or uncheck the rows shown,
    // and the recent files. The caller owns the menu.
    QMenu *listMenu(quillmere::PoiSide &side, QWidget *parent);
    void checkShown(quillmere::PoiSide &side, bool on);

    // Every change of a list is one step here: copy, edit, batch rename,
    // delete, clear and the opening of a file that replaced a list.
    QUndoStack &undoStack() { return undoStack_; }
    // Whether the POI list differs from the file it was read from or last
    // saved to (closing then asks to save it).
    bool poisModified() const;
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
    void buildDumpPanel();
    void buildPOIPanel();
    void retranslateUi();
    // What an empty list says belongs in it, while its side holds no list.
    void updateEmptyHints();
    QPushButton *makeButton(quillmere::AnchorPanel *panel, int icon, const QRect &design, int anchors);

    void EditCheckedPOIs();

    // What the window adds to its design: files dropped on a side.
    void setupDesktop();
    void filesDropped(quillmere::PoiSide &side, const QStringList &paths);
    // A file opened or saved on a side, and the folder a file was chosen
    // in; kept when settings are in use.
    void rememberFile(const quillmere::PoiSide &side, const QString &path);
    void rememberFolder(const quillmere::PoiSide &side, const QString &path);
    // The preset of a side's file dialogs: its last folder, as "folder/".
    QString startFolder(const quillmere::PoiSide &side) const;
    quillmere::RowModel *model(const quillmere::PoiSide &side) const
    {
        return isFavourites(side) ? jsonModel_.get() : poiModel_.get();
    }
    void updateShown(const quillmere::PoiSide &side);
    // Before a command on checked rows: says how many of them the filter
    // hides (they take part all the same). Save says how many rows it hides.
    void noticeHiddenChecked(const quillmere::PoiSide &side);
    void noticeHiddenSaved();
    quillmere::RecentFiles::Side recentSide(const quillmere::PoiSide &side) const
    {
        return isFavourites(side) ? quillmere::RecentFiles::Favourites : quillmere::RecentFiles::Pois;
    }
    void lvJsonKeyDown(int key, const QString &text);
    void lvPOIKeyDown(int key, const QString &text);

    // The controls that show one side.
    struct SideControls {
        quillmere::PathLabel *path;
        QLabel *counter;
        QPushButton *byAppearance;
        QPushButton *byName;
    };
    SideControls controls(const quillmere::PoiSide &side) const;
    bool isFavourites(const quillmere::PoiSide &side) const { return &side == &dumpSide_; }

    // Opens a file the user picks on one side (bOpenClick / bPOIClick). The
    // readers (LoadOV2, LoadGPX, LoadDump) are the entries of the format
    // table; a side takes a reader's result whole.
    void openSide(quillmere::PoiSide &side);
    // The question a side asks before its open list is replaced (the right
    // side, while a POI list exists); true when it may go on.
    bool mayReplace(const quillmere::PoiSide &side);
    // Opening a chosen file, after the question and the file dialog.
    void openPath(quillmere::PoiSide &side, const QString &path);
    // After a side's list was replaced: compare, buttons, sort mode, counter.
    void sideReplaced(quillmere::PoiSide &side);
    // Sorting moves rows only; the sort buttons set the mode and sort once.
    void SortByName(quillmere::PoiSide &side);
    void SortByAppearance(quillmere::PoiSide &side);
    void setSortButtons(quillmere::PoiSide &side, bool byName);
    void setCounter(const quillmere::PoiSide &side);
    // Runs a command; what it throws reaches the general error handler.
    void guarded(const std::function<void()> &command);

    // Undo and redo (TMainUndo.cpp). A step keeps the views of the sides it
    // changes at both its ends, and the moves between them; records only
    // where it must.
    struct StepEnds {
        bool left = false;
        bool right = false;
        quillmere::SideView views[2]; // left, right
        quint64 generation = 0;       // of the POI list's content
    };
    void setupUndo();
    void retranslateUndo();
    StepEnds stepStart(bool left, bool right);
    // Records the change made since `before` as a step: `back` undoes the
    // change of the records, `forth` makes it again from the records and
    // rows as they were before; the views are put back around them.
    void pushStep(const QString &text, StepEnds before, std::function<void()> back, std::function<void()> forth,
                  bool changesPois);
    void putEnds(const StepEnds &ends);
    void takeStep(const StepEnds &from, const StepEnds &to, const std::function<void()> &move);
    quillmere::SideView viewOf(const quillmere::PoiSide &side);
    void putView(quillmere::PoiSide &side, const quillmere::SideView &view);
    // The POI list now matches the file it was read from or saved to.
    void markPoisSaved() { savedGeneration_.insert(poiSide_.fileName, poiGeneration_); }
    QLocale langLocale() const;

    // The sides outlive the models that observe them.
    quillmere::PoiSide dumpSide_;
    quillmere::PoiSide poiSide_;
    std::unique_ptr<quillmere::RowModel> jsonModel_;
    std::unique_ptr<quillmere::RowModel> poiModel_;

    TLang myLang_;
    std::unique_ptr<quillmere::Dialogs> ownDialogs_;
    quillmere::Dialogs *dialogs_;
    bool centred_ = false;
    std::unique_ptr<QSettings> settings_;
    quillmere::RecentFiles recent_;

    QUndoStack undoStack_;
    // The last order taken of each side, shared by the views that have it.
    std::shared_ptr<const std::vector<qint32>> lastOrder_[2];
    // The POI list's content: a new generation for each change; the file
    // each path holds, as a generation.
    quint64 poiGeneration_ = 0;
    quint64 nextGeneration_ = 1;
    QHash<QString, quint64> savedGeneration_;
    quillmere::WorkProgressBar *workProgress_ = nullptr;
};
