// The window's list commands: compare, copy, delete, clear, sorting, the
// single-POI edit and the batch name change. Each asks its questions here
// and leaves the change and its undo step to the session.
#include "ui/TMain.h"

#include "core/AnsiCodec.h"
#include "core/CompareLists.h"
#include "core/PoiText.h"
#include "ui/CompareDistanceDialog.h"
#include "ui/Dialogs.h"
#include "ui/LongWork.h"
#include "ui/RowModel.h"
#include "ui/TChangeName.h"
#include "ui/TEditPOI.h"
#include "ui/widgets/BusyCursor.h"
#include "ui/widgets/NumberBox.h"
#include "ui/widgets/WorkProgressBar.h"

#include <QLabel>
#include <QLineEdit>

#include <memory>

using namespace quillmere;

// The leading :: reaches the free function of the same name; without it the call would find this
// member. The distance comes from compareMetres_, so a plain Compare uses the one last accepted in
// the distance dialog.
void TMain::CompareLists()
{
    BusyCursor busy;
    LongWork work(*workProgress_, tr("Comparing… %p%"));
    const CompareCounts counts = ::CompareLists(jsonRows(), Dump(), poiRows(), POIs(), compareMetres_);
    // Counts are shown only when both lists are there. Otherwise the null string takes the old
    // tool tip away, so counts of an earlier pair do not stay.
    lcJSON->setToolTip(Dump() && POIs() ? CompareDistanceDialog::foundToolTip(counts) : QString());
}

// Cancel leaves compareMetres_ as it was and starts no comparison. OK stores the new distance
// first, because CompareLists() reads it from there.
void TMain::askCompareDistance()
{
    guarded([this] {
        CompareDistanceDialog dialog(compareMetres_, this);
        if (dialogs_->execDialog(dialog) != QDialog::Accepted)
            return;
        compareMetres_ = dialog.metres();
        CompareLists();
    });
}

void TMain::bCompareClick()
{
    guarded([this] { CompareLists(); });
}

// The notice about hidden rows comes before the question, so the user's yes covers them too. A No
// to either question leaves before the session is called.
void TMain::bCopyClick()
{
    guarded([this] {
        noticeHiddenChecked(dumpSide());
        if (!dialogs_->question(this, Getressource(QStringLiteral("rsCopyPOIs"))))
            return;
        // Without a POI list a second question asks whether to make one. The session therefore
        // gets true only after that has been agreed to, and false when a list exists.
        const bool create = !POIs();
        if (create && !dialogs_->question(this, Getressource(QStringLiteral("rsCreatePOI"))))
            return;
        session_.copyChecked(create);
    });
}

// As with copying, hidden checked rows are announced before the question, since they are deleted
// along with the visible ones.
void TMain::bDeleteClick()
{
    guarded([this] {
        noticeHiddenChecked(poiSide());
        if (!dialogs_->question(this, Getressource(QStringLiteral("rsDeletePOIs"))))
            return;
        session_.deleteChecked();
    });
}

void TMain::bClearPOIClick()
{
    guarded([this] {
        if (!dialogs_->question(this, Getressource(QStringLiteral("rsClearPOIs"))))
            return;
        session_.clearPois();
    });
}

// The buttons are set first because sortRows() is told just the side; byName reaches the session
// through setSortButtons() alone.
void TMain::sortClicked(ListSide side, bool byName)
{
    session_.setSortButtons(side, byName);
    guarded([this, side] { session_.sortRows(side); });
}

void TMain::bSortJSONOrderClick() { sortClicked(ListSide::Favourites, false); }

void TMain::bSortJSONNameClick() { sortClicked(ListSide::Favourites, true); }

void TMain::lSortPOIOrderClick() { sortClicked(ListSide::Pois, false); }

void TMain::lSortPOINameClick() { sortClicked(ListSide::Pois, true); }

// The number of check marks picks the command: none does nothing, one opens the single edit, two
// or more open the batch name change.
void TMain::bEditPOIClick()
{
    guarded([this] {
        if (!POIs())
            return;
        const qsizetype checked = poiRows().checkedCount();
        // Told before either dialog opens, as hidden rows count too: one visible and one hidden
        // check mark make 2 and lead to the batch dialog.
        if (checked >= 1)
            noticeHiddenChecked(poiSide());
        if (checked == 1) {
            EditCheckedPOIs();
        } else if (checked >= 2) {
            // A new dialog each time, so its template starts as "*"; its
            // result does not matter, its OK has done the work.
            std::unique_ptr<TChangeName> dialog(new TChangeName(session_, this));
            dialogs_->execDialog(*dialog);
        }
    });
}

// Edits the first checked record. It checks for a missing row or list itself, so it does not
// depend on the caller having done so.
void TMain::EditCheckedPOIs()
{
    const qsizetype pos = poiRows().firstChecked();
    if (pos < 0 || !POIs())
        return;
    // The position is the row's place in the current order, the tag is the record's index in the
    // list. Reading and writing the record both need the tag; with the position a sorted list
    // would edit the wrong POI.
    const qsizetype tag = poiRows().tag(pos);
    // Made at first use and kept, with the window as its owner. All four fields must be filled on
    // each call, or they would still show the record edited before.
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
    // Cancel ends here, before the session is told anything, so it changes no record.
    if (dialogs_->execDialog(*EditPOI) != QDialog::Accepted)
        return;
    session_.editRecord(tag, EditPOI->eName->text(), EditPOI->eLong->value(), EditPOI->eLat->value(),
                        EditPOI->eID->text());
}

// The template is captured by reference, so this relies on guarded() running the call before it
// returns.
void TMain::renameCheckedPois(const QString &templ)
{
    guarded([&] { session_.renameChecked(templ); });
}

// Informs without offering a way out; the caller goes on afterwards. With nothing hidden it stays
// silent.
void TMain::noticeHiddenChecked(const PoiSide &side)
{
    const qsizetype hidden = panel(side).hiddenChecked();
    if (hidden > 0)
        dialogs_->information(this, tr("Checked rows hidden by the filter take part as well: %1.")
                                        .arg(langLocale().toString(hidden)));
}

// Counts all hidden rows of the POI side, checked or not, because check marks play no part in
// saving.
void TMain::noticeHiddenSaved()
{
    const qsizetype hidden = panel(ListSide::Pois).hiddenRows();
    if (hidden > 0)
        dialogs_->information(this, tr("Rows hidden by the filter are saved as well: %1.")
                                        .arg(langLocale().toString(hidden)));
}
