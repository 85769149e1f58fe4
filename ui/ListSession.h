#pragma once

#include "core/ListSide.h"
#include "core/PoiSide.h"
#include "ui/undo/SideView.h"

#include <QHash>
#include <QLocale>
#include <QObject>
#include <QUndoStack>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

namespace quillmere {

// The window's lists without the window: the two sides, the undo stack
// with the steps the list commands record, and which content of the POI
// list each file holds (the close question). The window, the batch rename
// dialog and the map talk to it; it shows nothing itself. After a change it
// says which side to show anew (sideShown) and that the lists changed as a
// whole (listsChanged: the buttons' enabled state).
//
// Sorting, check marks and the sort buttons are no steps of their own: a
// step keeps, for each side it changes, the side's view at both ends (order,
// check marks, sort mode and buttons, path, "loaded" flag) and two moves of
// the records: back, and forth again. Going back runs `back` and puts the
// view of the start on; going forth puts the start's view on first, so the
// command's own core function meets exactly the rows it met the first time,
// runs it, and puts the view of the end on.
class ListSession : public QObject {
    Q_OBJECT

public:
    // Which sort button of a side is pressed: none before its first list.
    enum class SortButtons { None, Appearance, Name };

    explicit ListSession(QObject *parent = nullptr);
    ~ListSession() override;

    PoiSide &side(ListSide which) { return sides_[which]; }
    const PoiSide &side(ListSide which) const { return sides_[which]; }
    ListSide sideOf(const PoiSide &side) const;
    PoiSide &dumpSide() { return side(ListSide::Favourites); }
    PoiSide &poiSide() { return side(ListSide::Pois); }
    const PoiSide &poiSide() const { return side(ListSide::Pois); }
    // The POI list, or nullptr while there is none.
    PoiList *pois() { return poiSide().list(); }

    QUndoStack &undoStack() { return undoStack_; }

    // The numbers in the steps' texts follow the window's language.
    void setLocale(std::function<QLocale()> locale) { locale_ = std::move(locale); }
    QLocale locale() const { return locale_ ? locale_() : QLocale(); }
    // What shows a long command's progress while the returned object lives
    // (the window's progress bar); none without it.
    using LongWork = std::function<std::shared_ptr<void>(const QString &format)>;
    void setLongWork(LongWork work) { longWork_ = std::move(work); }
    // What shows that a command holds the thread while the returned object
    // lives (the window's wait cursor); nothing without it.
    using Busy = std::function<std::shared_ptr<void>()>;
    void setBusy(Busy busy) { busy_ = std::move(busy); }
    // Runs a command; what it throws is reported through failed() and goes
    // no further.
    void guarded(const std::function<void()> &command);

    // A side's path: the file its list was read from or saved to. Undo and
    // redo keep it with the list: a save's name stays through the steps made
    // before it; undoing an open brings back the previous list's name.
    void setFileName(ListSide which, const QString &fileName);
    // The side's list is another from now on (an open, a clear), with no
    // file name yet.
    void beginList(ListSide which);
    // A side's sort mode together with its pressed sort button.
    SortButtons sortButtons(ListSide which) const { return pressed_[which]; }
    void setSortButtons(ListSide which, bool byName);
    // Sorts the rows by the side's sort mode (moves rows only).
    void sortRows(ListSide which);

    // The list commands, one step each (none when they change nothing).
    // Copies the checked favourites into the POI list, creating it first
    // when `create`; returns how many were copied.
    qsizetype copyChecked(bool create);
    void deleteChecked();
    void clearPois();
    // Edits the record `tag` of the POI list; OK without a change is no step.
    void editRecord(qsizetype tag, const QString &name, double lon, double lat, const QString &id);
    // Renames the checked POIs by a template ("*" is the old name); what
    // fails is reported through failed().
    void renameChecked(const QString &templ);

    // An open of `fileName` on `which`, one step over both sides (it
    // compares anew): the side's list goes, kept whole for undo, and the side
    // shows empty under its new path; `read` gives the new list (nothing: the
    // side stays empty and not loaded); `settle` runs once the side holds it,
    // or stays empty after `read` threw (what it threw goes on).
    void openList(ListSide which, const QString &fileName, const std::function<std::optional<LoadResult>()> &read,
                  const std::function<void()> &settle);

    // Whether the POI list differs from the file it was read from or last
    // saved to (closing then asks to save it).
    bool poisModified() const;
    // The POI list now matches the file it was saved to.
    void markPoisSaved() { savedGeneration_.insert(poiSide().fileName, poiGeneration_); }
    // Whether the POI list holds exactly the records its file gave when it
    // was opened (nothing changed since, or every change undone), so that
    // the file's layers still name its records.
    bool poisAsOpened() const;

signals:
    // A side's path, counter or sort buttons may show something else.
    void sideShown(quillmere::ListSide which);
    // Which lists exist or are loaded may have changed.
    void listsChanged();
    // What a guarded command threw, as the user reads it.
    void failed(const QString &message);

private:
    // The views of the sides a step changes, at one of its ends.
    struct StepEnds {
        PerSide<std::optional<SideView>> views;
        quint64 generation = 0; // of the POI list's content
    };
    StepEnds stepStart(std::initializer_list<ListSide> sides);
    StepEnds endOf(const StepEnds &start);
    std::shared_ptr<void> busy() const { return busy_ ? busy_() : nullptr; }

    // Records the change made since `before` as a step: `back` undoes the
    // change of the records, `forth` makes it again from the records and
    // rows as they were before; the views are put back around them.
    void pushStep(const QString &text, StepEnds before, std::function<void()> back, std::function<void()> forth,
                  bool changesPois);
    void putEnds(const StepEnds &ends);
    void takeStep(const StepEnds &from, const StepEnds &to, const std::function<void()> &move);
    SideView viewOf(ListSide which);
    void putView(ListSide which, const SideView &view);
    std::shared_ptr<void> longWork(const QString &format) const;

    // The sides outlive the models that observe them.
    PerSide<PoiSide> sides_;
    PerSide<SortButtons> pressed_{SortButtons::None, SortButtons::None};
    // Each side's list identity, and each list's file name.
    PerSide<quint64> listOf_{0, 0};
    quint64 nextList_ = 1;
    QHash<quint64, QString> listNames_;
    QUndoStack undoStack_;
    std::function<QLocale()> locale_;
    LongWork longWork_;
    Busy busy_;
    // The last order taken of each side, shared by the views that have it.
    PerSide<std::shared_ptr<const std::vector<qint32>>> lastOrder_;
    // The POI list's content: a new generation for each change; the file
    // each path holds, as a generation.
    quint64 poiGeneration_ = 0;
    quint64 nextGeneration_ = 1;
    QHash<QString, quint64> savedGeneration_;
    // The generation each list opened from a file had then.
    QHash<quint64, quint64> openedGeneration_;
};

} // namespace quillmere
