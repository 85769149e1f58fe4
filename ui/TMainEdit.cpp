// The commands that change the right list: delete, clear, sorting, the
// single-POI edit and the batch name change.
#include "TMain.h"

#include "AnsiCodec.h"
#include "ListCommands.h"
#include "PoiText.h"
#include "TBusyCursor.h"
#include "TChangeName.h"
#include "TDialogs.h"
#include "TEditPOI.h"
#include "TNumberBox.h"
#include "TPathLabel.h"
#include "TRowModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

void TMain::bDeleteClick()
{
    guarded([this] {
        if (!dialogs_->question(this, Getressource(QStringLiteral("rsDeletePOIs"))))
            return;
        if (POIs) {
            TBusyCursor busy;
            DeleteChecked(POIRows, *POIs);
        }
        setCounter(false);
    });
}

void TMain::bClearPOIClick()
{
    guarded([this] {
        if (!dialogs_->question(this, Getressource(QStringLiteral("rsClearPOIs"))))
            return;
        {
            TRowUpdate update(POIRows);
            POIRows.clear();
            POIs.reset();
            POIModel->setList(nullptr);
        }
        lPOI->setText(QString());
        setCounter(false);
        POILoaded = false;
        UpdateButtons();
    });
}

void TMain::Sort(QListView *TheList)
{
    const TRowList &rows = TheList == lvJson ? JsonRows : POIRows;
    if (rows.Tag != 0)
        SortByName(TheList);
    else
        SortByAppearance(TheList);
}

void TMain::SortByName(QListView *TheList)
{
    const bool left = TheList == lvJson;
    const TPOIList *list = left ? Dump.get() : POIs.get();
    if (!list)
        return; // no list, no rows
    TBusyCursor busy;
    ::SortByName(left ? JsonRows : POIRows, *list);
}

void TMain::SortByAppearance(QListView *TheList)
{
    TBusyCursor busy;
    ::SortByAppearance(TheList == lvJson ? JsonRows : POIRows);
}

void TMain::bSortJSONOrderClick()
{
    setSortButtons(true, false);
    guarded([this] { SortByAppearance(lvJson); });
}

void TMain::bSortJSONNameClick()
{
    setSortButtons(true, true);
    guarded([this] { SortByName(lvJson); });
}

void TMain::lSortPOIOrderClick()
{
    setSortButtons(false, false);
    guarded([this] { SortByAppearance(lvPOI); });
}

void TMain::lSortPOINameClick()
{
    setSortButtons(false, true);
    guarded([this] { SortByName(lvPOI); });
}

void TMain::bEditPOIClick()
{
    guarded([this] {
        if (!POIs)
            return;
        const qsizetype checked = POIRows.checkedCount();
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
    const qsizetype pos = POIRows.firstChecked();
    if (pos < 0 || !POIs)
        return;
    const qsizetype tag = POIRows.tag(pos);
    if (!EditPOI)
        EditPOI = new TEditPOI(this);
    const TPOIData &r = POIs->at(tag);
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
    TBusyCursor busy;
    EditRecord(POIRows, *POIs, tag, EditPOI->eName->text(), EditPOI->eLong->value(), EditPOI->eLat->value(),
               EditPOI->eID->text());
}
