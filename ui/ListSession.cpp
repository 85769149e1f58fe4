#include "ui/ListSession.h"

#include "core/ListCommands.h"
#include "core/QuillmereError.h"
#include "ui/undo/KeptRecords.h"
#include "ui/undo/ListStep.h"
#include "ui/undo/SideContent.h"
#include "ui/undo/UndoTexts.h"
#include "ui/widgets/BusyCursor.h"

#include <QCoreApplication>

#include <new>
#include <optional>

namespace quillmere {

namespace {

// Removes the records from `count` on, and their rows: the copies that a
// copy appended.
void dropRecordsFrom(PoiSide &side, qsizetype count)
{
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

void ListSession::setFileName(ListSide which, const QString &fileName)
{
    side(which).fileName = fileName;
    listNames_.insert(listOf_[sideIndex(which)], fileName);
    emit sideShown(which);
}

void ListSession::beginList(ListSide which) { listOf_[sideIndex(which)] = nextList_++; }


void ListSession::setSortButtons(ListSide which, bool byName)
{
    side(which).setSortMode(byName ? 1 : 0);
    pressed_[sideIndex(which)] = byName ? SortButtons::Name : SortButtons::Appearance;
    emit sideShown(which);
}

void ListSession::sortRows(ListSide which)
{
    BusyCursor busy;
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
    StepEnds before = stepStart(true, true);
    if (create) {
        to.createEmpty();
        emit listsChanged();
    }
    const qsizetype had = to.records().count();
    const auto copy = [this] {
        BusyCursor busy;
        // Before any dump is open the left list is empty: nothing to copy.
        return quillmere::copyChecked(dumpSide().rows(), dumpSide().records(), poiSide().rows(), poiSide().records());
    };
    const qsizetype copied = copy();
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
            copy();
        },
        true);
    return copied;
}

void ListSession::deleteChecked()
{
    PoiSide &s = poiSide();
    if (s.list() && s.rows().checkedCount() > 0) {
        BusyCursor busy;
        // The step keeps the deleted records and their places only.
        StepEnds before = stepStart(false, true);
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
    StepEnds before = stepStart(false, true);
    // The cleared list is kept whole, to come back on undo.
    auto cleared = std::make_shared<SideContent>();
    cleared->swapWith(poiSide());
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
    BusyCursor busy;
    StepEnds before = stepStart(false, true);
    auto old = std::make_shared<const KeptRecords>(KeptRecords::of(s, {qint32(tag)}));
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
        StepEnds before = stepStart(false, true);
        PoiSide &s = poiSide();
        auto old = std::make_shared<const KeptRecords>(KeptRecords::of(s, KeptRecords::checkedTags(s.rows())));
        const auto rename = [this, templ] {
            const auto work = longWork(QCoreApplication::translate("TMain", "Renaming… %p%"));
            quillmere::renameChecked(poiSide().rows(), poiSide().records(), templ);
        };
        rename();
        pushStep(UndoTexts::rename(old->count(), locale()), std::move(before),
                 [this, old] { old->putBack(poiSide()); }, rename, true);
    });
}

void ListSession::recordOpen(ListSide which, const QString &fileName, StepEnds before,
                             std::shared_ptr<SideContent> replaced)
{
    const auto swap = [this, replaced, which] { replaced->swapWith(side(which)); };
    const bool pois = which == ListSide::Pois;
    pushStep(UndoTexts::open(fileName), std::move(before), swap, swap, pois);
    if (pois)
        markPoisSaved();
}

SideView ListSession::viewOf(ListSide which)
{
    const PoiSide &s = side(which);
    SideView view;
    auto &last = lastOrder_[sideIndex(which)];
    view.takeRows(s.rows(), last);
    if (view.order)
        last = view.order;
    view.sortMode = s.sortMode();
    view.byAppearancePressed = sortButtons(which) == SortButtons::Appearance;
    view.byNamePressed = sortButtons(which) == SortButtons::Name;
    view.list = listOf_[sideIndex(which)];
    view.loaded = s.isLoaded();
    return view;
}

void ListSession::putView(ListSide which, const SideView &view)
{
    PoiSide &s = side(which);
    view.putRows(s.rows());
    s.setSortMode(view.sortMode);
    s.setLoaded(view.loaded);
    listOf_[sideIndex(which)] = view.list;
    s.fileName = listNames_.value(view.list);
    pressed_[sideIndex(which)] = view.byNamePressed         ? SortButtons::Name
                                 : view.byAppearancePressed ? SortButtons::Appearance
                                                            : SortButtons::None;
    emit sideShown(which);
}

ListSession::StepEnds ListSession::stepStart(bool left, bool right)
{
    StepEnds ends;
    ends.left = left;
    ends.right = right;
    if (left)
        ends.views[0] = viewOf(ListSide::Favourites);
    if (right)
        ends.views[1] = viewOf(ListSide::Pois);
    ends.generation = poiGeneration_;
    return ends;
}

void ListSession::putEnds(const StepEnds &ends)
{
    if (ends.left)
        putView(ListSide::Favourites, ends.views[0]);
    if (ends.right) {
        putView(ListSide::Pois, ends.views[1]);
        poiGeneration_ = ends.generation;
    }
}

void ListSession::takeStep(const StepEnds &from, const StepEnds &to, const std::function<void()> &move)
{
    // One model reset per side, however much changes.
    std::optional<RowUpdate> left, right;
    if (from.left)
        left.emplace(dumpSide().rows());
    if (from.right)
        right.emplace(poiSide().rows());
    putEnds(from);
    move();
    putEnds(to);
    emit listsChanged();
}

void ListSession::pushStep(const QString &text, StepEnds before, std::function<void()> back,
                           std::function<void()> forth, bool changesPois)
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

bool ListSession::poisModified() const
{
    if (!poiSide().hasList())
        return false;
    const auto saved = savedGeneration_.constFind(poiSide().fileName);
    return saved == savedGeneration_.constEnd() || *saved != poiGeneration_;
}

} // namespace quillmere
