// Undo and redo of the window's list changes, the question before closing
// with unsaved POIs, and the progress bar of long commands.
//
// A step keeps, for each side it changes, the side's view at both ends
// (order, check marks, sort mode and buttons, path, "loaded" flag) and two
// moves of the records: back, and forth again. Going back runs `back` and
// puts the view of the start on; going forth puts the start's view on first,
// so the command's own core function meets exactly the rows it met the first
// time, runs it, and puts the view of the end on. Check marks and sorting
// are no steps of their own, so whatever they changed since is put right too.
#include "ui/TMain.h"

#include "ui/undo/KeptRecords.h"
#include "core/ListCommands.h"
#include "ui/undo/ListStep.h"
#include "ui/LongWork.h"
#include "ui/Dialogs.h"
#include "ui/widgets/PathLabel.h"
#include "ui/undo/UndoTexts.h"
#include "ui/widgets/WorkProgressBar.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>

#include <optional>

using namespace quillmere;

void TMain::setupUndo()
{
    mEdit = new QMenu(this);
    mEdit->setObjectName(QStringLiteral("mEdit"));
    menuBar()->insertMenu(mAbout->menuAction(), mEdit);
    mUndo = mEdit->addAction(QString(), this, [this] { guarded([this] { undoStack_.undo(); }); });
    mRedo = mEdit->addAction(QString(), this, [this] { guarded([this] { undoStack_.redo(); }); });
    mUndo->setObjectName(QStringLiteral("mUndo"));
    mRedo->setObjectName(QStringLiteral("mRedo"));
    mUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    mUndo->setEnabled(false);
    mRedo->setEnabled(false);
    connect(&undoStack_, &QUndoStack::canUndoChanged, mUndo, &QAction::setEnabled);
    connect(&undoStack_, &QUndoStack::canRedoChanged, mRedo, &QAction::setEnabled);
    connect(&undoStack_, &QUndoStack::indexChanged, this, &TMain::retranslateUndo);

    // Over the free right end of the menu bar, not in its layout: the menu
    // bar and the client area keep their sizes.
    workProgress_ = new WorkProgressBar(menuBar());
    workProgress_->hide();
}

void TMain::retranslateUndo()
{
    mEdit->setTitle(UndoTexts::menu());
    mUndo->setText(UndoTexts::undo(undoStack_.undoText()));
    mRedo->setText(UndoTexts::redo(undoStack_.redoText()));
}

QLocale TMain::langLocale() const { return QLocale(myLang_.Lang()); }

SideView TMain::viewOf(const PoiSide &side)
{
    SideView view;
    auto &last = lastOrder_[isFavourites(side) ? 0 : 1];
    view.takeRows(side.rows(), last);
    if (view.order)
        last = view.order;
    const SideControls c = controls(side);
    view.sortMode = side.sortMode();
    view.byAppearancePressed = c.byAppearance->isChecked();
    view.byNamePressed = c.byName->isChecked();
    view.fileName = side.fileName;
    view.loaded = side.isLoaded();
    return view;
}

void TMain::putView(PoiSide &side, const SideView &view)
{
    view.putRows(side.rows());
    side.setSortMode(view.sortMode);
    side.setLoaded(view.loaded);
    side.fileName = view.fileName;
    const SideControls c = controls(side);
    c.byAppearance->setChecked(view.byAppearancePressed);
    c.byName->setChecked(view.byNamePressed);
    c.path->setText(view.fileName);
    setCounter(side);
}

TMain::StepEnds TMain::stepStart(bool left, bool right)
{
    StepEnds ends;
    ends.left = left;
    ends.right = right;
    if (left)
        ends.views[0] = viewOf(dumpSide_);
    if (right)
        ends.views[1] = viewOf(poiSide_);
    ends.generation = poiGeneration_;
    return ends;
}

void TMain::putEnds(const StepEnds &ends)
{
    if (ends.left)
        putView(dumpSide_, ends.views[0]);
    if (ends.right) {
        putView(poiSide_, ends.views[1]);
        poiGeneration_ = ends.generation;
    }
}

void TMain::takeStep(const StepEnds &from, const StepEnds &to, const std::function<void()> &move)
{
    // One model reset per side, however much changes.
    std::optional<RowUpdate> left, right;
    if (from.left)
        left.emplace(jsonRows());
    if (from.right)
        right.emplace(poiRows());
    putEnds(from);
    move();
    putEnds(to);
    UpdateButtons();
}

void TMain::pushStep(const QString &text, StepEnds before, std::function<void()> back, std::function<void()> forth,
                     bool changesPois)
{
    if (changesPois)
        poiGeneration_ = nextGeneration_++;
    auto start = std::make_shared<const StepEnds>(std::move(before));
    auto end = std::make_shared<const StepEnds>(stepStart(start->left, start->right));
    undoStack_.push(new ListStep(
        text,
        [this, start, end, back = std::move(back)] {
            // The records go back from the end's rows; the start's view is
            // put on at last.
            takeStep(*end, *start, back);
        },
        [this, start, end, forth = std::move(forth)] { takeStep(*start, *end, forth); }));
}

bool TMain::poisModified() const
{
    if (!poiSide_.hasList())
        return false;
    const auto saved = savedGeneration_.constFind(poiSide_.fileName);
    return saved == savedGeneration_.constEnd() || *saved != poiGeneration_;
}

void TMain::closeEvent(QCloseEvent *event)
{
    if (poisModified()) {
        switch (dialogs_->askToSave(this, tr("The POI list has changes that are not saved. Save them?"))) {
        case SaveAnswer::Save:
            bSaveClick();
            // A cancelled or failed save keeps the window open.
            if (poisModified()) {
                event->ignore();
                return;
            }
            break;
        case SaveAnswer::Discard:
            break;
        case SaveAnswer::Cancel:
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

void TMain::renameCheckedPois(const QString &templ)
{
    guarded([&] {
        if (!POIs())
            return;
        StepEnds before = stepStart(false, true);
        auto old = std::make_shared<const KeptRecords>(KeptRecords::of(poiSide_, KeptRecords::checkedTags(poiRows())));
        {
            LongWork work(*workProgress_, tr("Renaming… %p%"));
            renameChecked(poiRows(), *POIs(), templ);
        }
        pushStep(UndoTexts::rename(old->count(), langLocale()), std::move(before),
                 [this, old] { old->putBack(poiSide_); },
                 [this, templ] {
                     LongWork work(*workProgress_, tr("Renaming… %p%"));
                     renameChecked(poiRows(), *POIs(), templ);
                 },
                 true);
    });
}
