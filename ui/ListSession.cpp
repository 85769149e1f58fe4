/*
 * Carries out the commands on the two lists and records changes to their content as undo steps. A
 * command takes the views of the sides it touches, does its work, then hands pushStep two closures
 * that reverse and repeat it. takeStep runs these between the saved views, so each finds the rows
 * and check marks it expects. List numbers tie a side to its file name, and generation numbers
 * tell whether the POI list equals its saved or opened state.
 */
#include "ui/ListSession.h"

#include "core/ListCommands.h"
#include "core/QuillmereError.h"
#include "ui/undo/KeptRecords.h"
#include "ui/undo/ListStep.h"
#include "ui/undo/SideContent.h"
#include "ui/undo/UndoTexts.h"

#include <QCoreApplication>

#include <new>
#include <optional>

namespace quillmere {

namespace {

constexpr std::initializer_list<ListSide> kBoth{ListSide::Favourites, ListSide::Pois};

// Removes the records from `count` on, and their rows: the copies that a
// copy appended.
void dropRecordsFrom(PoiSide &side, qsizetype count)
{
    // Row tags are record positions, so rows and records must lose the same ones: with 5 records
    // and `count` 3, `remove` marks tags 3 and 4 and `keep` marks 0 to 2.
    const auto n = std::size_t(side.records().count());
    std::vector<bool> remove(n, false);
    std::vector<bool> keep(n, true);
    for (std::size_t tag = std::size_t(count); tag < n; ++tag) {
        remove[tag] = true;
        keep[tag] = false;
    }
    side.rows().removeRecords(remove);
    side.records().retain(keep);
}

} // namespace

ListSession::ListSession(QObject *parent) : QObject(parent) {}

ListSession::~ListSession() = default;

ListSide ListSession::sideOf(const PoiSide &s) const
{
    for (ListSide which : kListSides)
        if (&s == &sides_[which])
            return which;
    Q_UNREACHABLE();
    return ListSide::Favourites;
}

// Reports the exceptions named here through failed() instead of letting them out. bad_alloc must
// be caught before std::exception, its base, or its translated text would never show.
void ListSession::guarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const QuillmereError &e) {
        emit failed(e.message());
    } catch (const std::bad_alloc &) {
        // The window's own text, in the window's translation context.
        emit failed(QCoreApplication::translate("TMain", "There is not enough memory for this operation."));
    } catch (const std::exception &e) {
        emit failed(QString::fromLocal8Bit(e.what()));
    }
}

std::shared_ptr<void> ListSession::longWork(const QString &format) const
{
    return longWork_ ? longWork_(format) : nullptr;
}

// Files the name under the side's current list number, where putView looks it up again. For a new
// list beginList must come first, or the previous list's name would be overwritten.
void ListSession::setFileName(ListSide which, const QString &fileName)
{
    side(which).fileName = fileName;
    listNames_.insert(listOf_[which], fileName);
    emit sideShown(which);
}

void ListSession::beginList(ListSide which) { listOf_[which] = nextList_++; }

void ListSession::setSortButtons(ListSide which, bool byName)
{
    side(which).setSortMode(byName ? 1 : 0);
    pressed_[which] = byName ? SortButtons::Name : SortButtons::Appearance;
    emit sideShown(which);
}

void ListSession::sortRows(ListSide which)
{
    const auto shown = busy();
    PoiSide &s = side(which);
    if (s.sortMode() != 0)
        quillmere::SortByName(s.rows(), s.records());
    else
        quillmere::SortByAppearance(s.rows());
}

qsizetype ListSession::copyChecked(bool create)
{
    PoiSide &to = poiSide();
    // Copy unchecks the left rows it copies: one step over both sides.
    StepEnds before = stepStart(kBoth);
    if (create) {
        to.createEmpty();
        emit listsChanged();
    }
    // Counted after createEmpty, so undo cuts off just what the copy appended: with 3 records
    // before and 2 copied, it drops from position 3 on.
    const qsizetype had = to.records().count();
    const auto copy = [this] {
        const auto shown = busy();
        // Before any dump is open the left list is empty: nothing to copy.
        return quillmere::copyChecked(dumpSide().rows(), dumpSide().records(), poiSide().rows(), poiSide().records());
    };
    const qsizetype copied = copy();
    // Must come before pushStep, which takes the end views with the buttons as they then are.
    setSortButtons(ListSide::Pois, false);
    if (!create && copied == 0)
        return 0;
    pushStep(
        copied == 0 ? UndoTexts::newList() : UndoTexts::copy(copied, locale()), std::move(before),
        [this, had, create] {
            dropRecordsFrom(poiSide(), had);
            if (create)
                poiSide().drop();
        },
        [this, create, copy] {
            if (create)
                poiSide().createEmpty();
            // Redo copies again instead of keeping the copies; takeStep has by then put back the
            // left rows' check marks from before the copy.
            copy();
        },
        true);
    return copied;
}

void ListSession::deleteChecked()
{
    PoiSide &s = poiSide();
    if (s.list() && s.rows().checkedCount() > 0) {
        const auto shown = busy();
        // The step keeps the deleted records and their places only.
        StepEnds before = stepStart({ListSide::Pois});
        // Taken before the delete, while the tags still point at these records. Redo needs no list
        // of tags, since the start view brings the check marks back.
        auto removed = std::make_shared<const KeptRecords>(KeptRecords::of(s, KeptRecords::checkedTags(s.rows())));
        quillmere::deleteChecked(s.rows(), s.records());
        pushStep(
            UndoTexts::remove(removed->count(), locale()), std::move(before),
            [this, removed] { removed->insertBack(poiSide()); },
            [this] { quillmere::deleteChecked(poiSide().rows(), poiSide().records()); }, true);
    }
    emit sideShown(ListSide::Pois);
}

void ListSession::clearPois()
{
    const bool hadList = pois() != nullptr;
    StepEnds before = stepStart({ListSide::Pois});
    // The cleared list is kept whole, to come back on undo.
    auto cleared = std::make_shared<SideContent>();
    cleared->swapWith(poiSide());
    // A new number lets the empty name be filed without touching the cleared list's name, which
    // undo looks up by the old number.
    beginList(ListSide::Pois);
    setFileName(ListSide::Pois, QString());
    emit listsChanged();
    if (hadList) {
        const auto swap = [this, cleared] { cleared->swapWith(poiSide()); };
        pushStep(UndoTexts::clear(), std::move(before), swap, swap, true);
    }
}

void ListSession::editRecord(qsizetype tag, const QString &name, double lon, double lat, const QString &id)
{
    PoiSide &s = poiSide();
    const auto shown = busy();
    StepEnds before = stepStart({ListSide::Pois});
    auto old = std::make_shared<const KeptRecords>(KeptRecords::of(s, {qint32(tag)}));
    // Values from before the edit, to compare with afterwards. The row texts count too, because a
    // row can show letters that the record's code page lacks.
    const TPOIData was = s.records().at(tag).toData();
    const QString wasText = s.rows().textOfRecord(tag, s.records());
    const QString wasDetail = s.rows().detailOfRecord(tag, s.records());
    const auto edit = [this, tag, name, lon, lat, id] {
        quillmere::editRecord(poiSide().rows(), poiSide().records(), tag, name, lon, lat, id);
    };
    edit();
    // OK without a change is no step.
    if (s.records().at(tag) == was && s.rows().textOfRecord(tag, s.records()) == wasText &&
        s.rows().detailOfRecord(tag, s.records()) == wasDetail)
        return;
    pushStep(UndoTexts::edit(), std::move(before), [this, old] { old->putBack(poiSide()); }, edit, true);
}

void ListSession::renameChecked(const QString &templ)
{
    guarded([&] {
        if (!pois())
            return;
        StepEnds before = stepStart({ListSide::Pois});
        PoiSide &s = poiSide();
        auto old = std::make_shared<const KeptRecords>(KeptRecords::of(s, KeptRecords::checkedTags(s.rows())));
        const auto rename = [this, templ] {
            const auto work = longWork(QCoreApplication::translate("TMain", "Renaming… %p%"));
            quillmere::renameChecked(poiSide().rows(), poiSide().records(), templ);
        };
        // If this throws, guarded reports it and no step is pushed.
        rename();
        pushStep(UndoTexts::rename(old->count(), locale()), std::move(before),
                 [this, old] { old->putBack(poiSide()); }, rename, true);
    });
}

// Swaps the old list out, reads the new one in and records one step, whether `read` gives a
// result, gives none or throws; in the last two cases the side is left empty. `settle` runs before
// the step is recorded, so the end views include what it changed.
void ListSession::openList(ListSide which, const QString &fileName,
                           const std::function<std::optional<LoadResult>()> &read, const std::function<void()> &settle)
{
    // The views of both sides before the open, taken before the side's
    // content goes into `replaced`; recorded once the side holds the new list.
    StepEnds before = stepStart(kBoth);
    auto replaced = std::make_shared<SideContent>();
    const auto record = [&] {
        const auto swap = [this, replaced, which] { replaced->swapWith(side(which)); };
        // The POI list just read is what its file holds: nothing to save.
        const bool pois = which == ListSide::Pois;
        // pushStep gives the POI list a new generation, so the saved and opened marks can only be
        // set after it.
        pushStep(UndoTexts::open(fileName), std::move(before), swap, swap, pois);
        if (pois) {
            markPoisSaved();
            openedGeneration_.insert(listOf_[ListSide::Pois], poiGeneration_);
        }
    };
    beginList(which);
    setFileName(which, fileName);
    PoiSide &s = side(which);
    LoadResult empty;
    empty.usable = false;
    // The old list goes before anything is said or read, so no warning
    // shows beside a list that is about to go.
    replaced->swapWith(s);
    s.replace(std::move(empty));
    std::optional<LoadResult> result;
    try {
        result = read();
    } catch (...) {
        // The side stays empty: flag False, counter 0, the other side's
        // marks compared against nothing.
        settle();
        record();
        throw;
    }
    if (result)
        s.replace(std::move(*result));
    settle();
    record();
}

SideView ListSession::viewOf(ListSide which)
{
    const PoiSide &s = side(which);
    SideView view;
    auto &last = lastOrder_[which];
    view.takeRows(s.rows(), last);
    // Rows in order of appearance give no `order`; the last one kept then stays, so that a later
    // view with the same sorting can still share it.
    if (view.order)
        last = view.order;
    view.sortMode = s.sortMode();
    view.byAppearancePressed = sortButtons(which) == SortButtons::Appearance;
    view.byNamePressed = sortButtons(which) == SortButtons::Name;
    view.list = listOf_[which];
    view.loaded = s.isLoaded();
    return view;
}

void ListSession::putView(ListSide which, const SideView &view)
{
    PoiSide &s = side(which);
    view.putRows(s.rows());
    s.setSortMode(view.sortMode);
    s.setLoaded(view.loaded);
    listOf_[which] = view.list;
    // The name comes from the list number, not from the view, so a name set since the view was
    // taken shows after undo too.
    s.fileName = listNames_.value(view.list);
    pressed_[which] = view.byNamePressed         ? SortButtons::Name
                                 : view.byAppearancePressed ? SortButtons::Appearance
                                                            : SortButtons::None;
    emit sideShown(which);
}

ListSession::StepEnds ListSession::stepStart(std::initializer_list<ListSide> sides)
{
    StepEnds ends;
    for (ListSide which : sides)
        ends.views[which] = viewOf(which);
    ends.generation = poiGeneration_;
    return ends;
}

ListSession::StepEnds ListSession::endOf(const StepEnds &start)
{
    StepEnds ends;
    for (ListSide which : kListSides)
        if (start.views[which])
            ends.views[which] = viewOf(which);
    ends.generation = poiGeneration_;
    return ends;
}

void ListSession::putEnds(const StepEnds &ends)
{
    for (ListSide which : kListSides)
        if (ends.views[which])
            putView(which, *ends.views[which]);
    // The POI list's content goes with its view.
    if (ends.views[ListSide::Pois])
        poiGeneration_ = ends.generation;
}

// Undo passes the step's end as `from`, redo its start. `move` works on the rows as they stood
// then: a repeated delete removes the checked rows, so their checks must be put back first. `to`
// goes on last, when the records it refers to are in place.
void ListSession::takeStep(const StepEnds &from, const StepEnds &to, const std::function<void()> &move)
{
    // One model reset per side, however much changes.
    PerSide<std::optional<RowUpdate>> updates;
    for (ListSide which : kListSides)
        if (from.views[which])
            updates[which].emplace(side(which).rows());
    putEnds(from);
    move();
    putEnds(to);
    emit listsChanged();
}

// Must be called once the command has done its work, as the end views are taken here from the
// current sides.
void ListSession::pushStep(const QString &text, StepEnds before, std::function<void()> back,
                           std::function<void()> forth, bool changesPois)
{
    // Set before endOf, which stores it. Undo does not wind the counter back: saved at 4 and
    // undone to 3, the next change gets 5 and cannot pass for the saved state.
    if (changesPois)
        poiGeneration_ = nextGeneration_++;
    auto start = std::make_shared<const StepEnds>(std::move(before));
    auto end = std::make_shared<const StepEnds>(endOf(*start));
    undoStack_.push(new ListStep(
        text,
        [this, start, end, back = std::move(back)] {
            // The records go back from the end's rows; the start's view is
            // put on at last.
            takeStep(*end, *start, back);
        },
        [this, start, end, forth = std::move(forth)] { takeStep(*start, *end, forth); }));
}

// Compares numbers, not records: saved at 4 and edited to 5 is modified, and undo back to 4 is
// not. A file name with no saved generation counts as modified.
bool ListSession::poisModified() const
{
    if (!poiSide().hasList())
        return false;
    const auto saved = savedGeneration_.constFind(poiSide().fileName);
    return saved == savedGeneration_.constEnd() || *saved != poiGeneration_;
}

// Keyed by list number rather than file name, so another list under the same name does not match.
bool ListSession::poisAsOpened() const
{
    const auto opened = openedGeneration_.constFind(listOf_[ListSide::Pois]);
    return poiSide().hasList() && opened != openedGeneration_.constEnd() && *opened == poiGeneration_;
}

} // namespace quillmere
