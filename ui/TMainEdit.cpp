// The commands that change the right list: delete, clear, sorting, the
// single-POI edit and the batch name change.
#include "ui/TMain.h"

#include "core/AnsiCodec.h"
#include "ui/undo/KeptRecords.h"
#include "core/ListCommands.h"
#include "core/PoiText.h"
#include "ui/undo/SideContent.h"
#include "ui/widgets/BusyCursor.h"
#include "ui/TChangeName.h"
#include "ui/Dialogs.h"
#include "ui/TEditPOI.h"
#include "ui/widgets/NumberBox.h"
#include "ui/widgets/PathLabel.h"
#include "ui/RowModel.h"
#include "ui/undo/UndoTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include <memory>

using namespace quillmere;

// Carries out the list commands and makes delete, clear and the single edit undoable. Those three
// follow one order: stepStart before the change, then keeping what undo needs, then the change
// itself, then pushStep with one closure to take it back and one to repeat it. The sort commands
// serve both sides and push no step here. Shared pointers keep the saved records alive for as long
// as the closures exist.
void TMain::bDeleteClick()
{
    guarded([this] {
        noticeHiddenChecked(poiSide_);
        if (!dialogs_->question(this, Getressource(QStringLiteral("rsDeletePOIs"))))
            return;
        if (POIs() && poiRows().checkedCount() > 0) {
            BusyCursor busy;
            // The step keeps the deleted records and their places only.
            StepEnds before = stepStart(false, true);
            using quillmere::KeptRecords;
            // Taken before the deletion, while the checked rows and their records are still there
            // to copy.
            auto removed =
                std::make_shared<const KeptRecords>(KeptRecords::of(poiSide_, KeptRecords::checkedTags(poiRows())));
            deleteChecked(poiRows(), *POIs());
            // The deletion has already run here; the second closure is for redo. It goes by the
            // check marks again, so the same rows must be checked then.
            pushStep(
                quillmere::UndoTexts::remove(removed->count(), langLocale()), std::move(before),
                [this, removed] { removed->insertBack(poiSide_); },
                [this] { deleteChecked(poiRows(), *POIs()); }, true);
        }
        setCounter(poiSide_);
    });
}

void TMain::bClearPOIClick()
{
    guarded([this] {
        if (!dialogs_->question(this, Getressource(QStringLiteral("rsClearPOIs"))))
            return;
        // Asked before the swap, which moves the list out of the side. Without a list there is
        // nothing to undo.
        const bool hadList = POIs() != nullptr;
        StepEnds before = stepStart(false, true);
        // The cleared list is kept whole, to come back on undo.
        auto cleared = std::make_shared<quillmere::SideContent>();
        // The new content is empty, so swapping clears the side and leaves the old list in it. The
        // same swap therefore serves as undo and as redo, in turn.
        cleared->swapWith(poiSide_);
        lPOI->setText(QString());
        poiSide_.fileName.clear();
        setCounter(poiSide_);
        UpdateButtons();
        if (hadList) {
            const auto swap = [this, cleared] { cleared->swapWith(poiSide_); };
            pushStep(quillmere::UndoTexts::clear(), std::move(before), swap, swap, true);
        }
    });
}

// The leading :: calls the free function; the bare name would find this member again.
void TMain::SortByName(quillmere::PoiSide &side)
{
    BusyCursor busy;
    ::SortByName(side.rows(), side.records());
}

void TMain::SortByAppearance(quillmere::PoiSide &side)
{
    BusyCursor busy;
    ::SortByAppearance(side.rows());
}

void TMain::bSortJSONOrderClick()
{
    // The flag is true for sorting by name and false for the order of appearance.
    setSortButtons(dumpSide_, false);
    guarded([this] { SortByAppearance(dumpSide_); });
}

void TMain::bSortJSONNameClick()
{
    setSortButtons(dumpSide_, true);
    guarded([this] { SortByName(dumpSide_); });
}

void TMain::lSortPOIOrderClick()
{
    setSortButtons(poiSide_, false);
    guarded([this] { SortByAppearance(poiSide_); });
}

void TMain::lSortPOINameClick()
{
    setSortButtons(poiSide_, true);
    guarded([this] { SortByName(poiSide_); });
}

// No checked row does nothing, one opens the single edit, two or more the batch name change.
void TMain::bEditPOIClick()
{
    guarded([this] {
        if (!POIs())
            return;
        const qsizetype checked = poiRows().checkedCount();
        if (checked >= 1)
            noticeHiddenChecked(poiSide_);
        if (checked == 1) {
            EditCheckedPOIs();
        } else if (checked >= 2) {
            // A new dialog each time, so its template starts as "*"; its
            // result does not matter, its OK has done the work.
            std::unique_ptr<TChangeName> dialog(new TChangeName(this));
            dialogs_->execDialog(*dialog);
        }
    });
}

void TMain::EditCheckedPOIs()
{
    const qsizetype pos = poiRows().firstChecked();
    if (pos < 0 || !POIs())
        return;
    // pos is a place in the row list, tag the record's index in POIs(); the two need not agree, so
    // records are reached by tag.
    const qsizetype tag = poiRows().tag(pos);
    // Created once and reused, so each field is filled anew below.
    if (!EditPOI)
        EditPOI = new TEditPOI(this);
    const PoiRef r = POIs()->at(tag);
    EditPOI->eName->setText(poi::trimmed(ansi::toUnicode(r.name)).toString());
    EditPOI->eLong->setValue(poi::toDegrees(r.lon));
    EditPOI->eLat->setValue(poi::toDegrees(r.lat));
    EditPOI->eID->setText(poi::trimmed(ansi::toUnicode(r.id)).toString());
    // The beginning of a long ID in view, the name ready to be overwritten.
    EditPOI->eID->home(false);
    EditPOI->eName->selectAll();
    EditPOI->eName->setFocus();
    if (dialogs_->execDialog(*EditPOI) != QDialog::Accepted)
        return;
    BusyCursor busy;
    // The step's start, the old record and the row's texts are all taken before edit() overwrites
    // them.
    StepEnds before = stepStart(false, true);
    auto old = std::make_shared<const quillmere::KeptRecords>(quillmere::KeptRecords::of(poiSide_, {qint32(tag)}));
    const TPOIData was = POIs()->at(tag).toData();
    const QString wasText = poiRows().textOfRecord(tag, *POIs());
    const QString wasDetail = poiRows().detailOfRecord(tag, *POIs());
    // The entered values are copied into the closure: the dialog is reused, and a later redo must
    // not pick up what was typed for another record.
    const auto edit = [this, tag, name = EditPOI->eName->text(), lon = EditPOI->eLong->value(),
                       lat = EditPOI->eLat->value(), id = EditPOI->eID->text()] {
        editRecord(poiRows(), *POIs(), tag, name, lon, lat, id);
    };
    edit();
    // OK without a change is no step.
    if (POIs()->at(tag) == was && poiRows().textOfRecord(tag, *POIs()) == wasText &&
        poiRows().detailOfRecord(tag, *POIs()) == wasDetail)
        return;
    pushStep(quillmere::UndoTexts::edit(), std::move(before), [this, old] { old->putBack(poiSide_); }, edit, true);
}
