#pragma once

#include "TLang.h"
#include "TOptions.h"
#include "TPOIList.h"
#include "TRowList.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QLabel;
class QListView;
class QMenu;
class QPushButton;
class TAnchorPanel;
class TDialogs;
class TEditPOI;
class TPathLabel;
class TRowModel;
class TSliderPanel;

// The main window: the favourites of a MyDrive dump in the left check-list
// (lvJson over Dump), the POI file being edited in the right one (lvPOI over
// POIs), and the commands on both. Controls and state are public fields as
// in the window's design, so start-up and tests reach them by name.
//
// Every command handler catches what readers and writers throw and shows it
// through ShowError: no exception crosses the Qt event loop.
class TMain : public QMainWindow {
    Q_OBJECT

public:
    // `dialogs` answers message boxes and file dialogs; nullptr uses the
    // real Qt dialogs. The window does not own it.
    explicit TMain(TDialogs *dialogs = nullptr, QWidget *parent = nullptr);
    ~TMain() override;

    TLang &MyLang() { return myLang_; }
    QString Getressource(const QString &key) const { return myLang_.Getressource(key); }
    TDialogs &Dialogs() const { return *dialogs_; }

    // The menu captions from the language table (keys, not control texts).
    void setMenuCaptions();
    // The general error handler: an error box with the message.
    void ShowError(const QString &message);

    QString VersionString;
    TOptions Options;

    // Records and rows of both sides (Dump / POIs may be absent).
    std::unique_ptr<TPOIList> Dump;
    std::unique_ptr<TPOIList> POIs;
    TRowList JsonRows; // the rows of lvJson; JsonRows.Tag is its sort mode
    TRowList POIRows;  // the rows of lvPOI
    bool DumpLoaded = false;
    bool POILoaded = false;

    // Created by the start-up after the window; created on first use when
    // nobody did (tests). Owned by the window as its Qt child.
    TEditPOI *EditPOI = nullptr;

    QMenu *mAbout;
    QAction *mInfo;
    QAction *mHelp;
    QAction *mNewVersion;

    TSliderPanel *pSlider;
    TAnchorPanel *pDump;
    TAnchorPanel *pPOI;

    QPushButton *bOpen;
    TPathLabel *lOpen;
    QLabel *lSortJSON;
    QPushButton *bSortJSONOrder;
    QPushButton *bSortJSONName;
    QLabel *lcJSON;
    QListView *lvJson;
    QPushButton *bAllJSON;
    QPushButton *bNoneJSON;
    QPushButton *bCompare;
    QPushButton *bCopy;

    QPushButton *bPOI;
    TPathLabel *lPOI;
    QLabel *lSortPOI;
    QPushButton *lSortPOIOrder;
    QPushButton *lSortPOIName;
    QLabel *lcPOI;
    QListView *lvPOI;
    QPushButton *bAllPOI;
    QPushButton *bNonePOI;
    QPushButton *bClearPOI;
    QPushButton *bDelete;
    QPushButton *bSave;
    QPushButton *bEditPOI;

    TRowModel *JsonModel;
    TRowModel *POIModel;

    void UpdateButtons();
    void CompareLists();
    // Re-sorts a list view by its sort mode; SortByName / SortByAppearance
    // sort it once without changing the mode.
    void Sort(QListView *TheList);
    void SortByName(QListView *TheList);
    void SortByAppearance(QListView *TheList);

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
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildDumpPanel();
    void buildPOIPanel();
    void retranslateUi();
    QPushButton *makeButton(TAnchorPanel *panel, int icon, const QRect &design, int anchors);

    void EditCheckedPOIs();
    void lvJsonKeyDown(int key, const QString &text);
    void lvPOIKeyDown(int key, const QString &text);

    // Open one side from a file the user picks (bOpenClick / bPOIClick).
    void openSide(bool left);
    // Empties a side after its reader threw: no open batch update, no row
    // left bound to a record of the destroyed list, flag False, counter 0.
    void recoverSide(bool left);
    void setSortButtons(bool left, bool byName);
    void setCounter(bool left);
    // Runs a command; what it throws reaches the general error handler.
    void guarded(const std::function<void()> &command);

    TLang myLang_;
    std::unique_ptr<TDialogs> ownDialogs_;
    TDialogs *dialogs_;
    bool centred_ = false;
};
