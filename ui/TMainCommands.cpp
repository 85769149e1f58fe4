// The commands that move POIs between files and the two lists: open, compare,
// copy and save. Each asks, calls the core and updates the labels; what a
// reader or writer throws is caught at the handler and shown by ShowError.
#include "TMain.h"

#include "DumpReader.h"
#include "GpxFile.h"
#include "ListCommands.h"
#include "Ov2File.h"
#include "PoiBounds.h"
#include "PoiFormats.h"
#include "QuillmereError.h"
#include "TBusyCursor.h"
#include "TDialogs.h"
#include "TPathLabel.h"
#include "TRowModel.h"

#include <QLabel>
#include <QPushButton>

#include <new>

namespace {

// File dialog titles and filters are shown as they are, in every language.
TFileDialogSetup dumpOpenSpec()
{
    return {QStringLiteral("Please select your mydrive backup file"),
            QStringLiteral("TomTom Dump (.txt, .gz, .json)|*.txt;*.json;*.gz|TomTom POI (.ov2)|*.ov2|"
                           "Garmin POI (.gpx)|*.gpx"),
            QStringLiteral("txt"), {}, {}};
}

TFileDialogSetup poiOpenSpec()
{
    return {QStringLiteral("Please select your poi file"),
            QStringLiteral("TomTom POI (.ov2)|*.ov2|Garmin POI (.gpx)| *.gpx"), QStringLiteral("ov2"), {}, {}};
}

TFileDialogSetup poiSaveSpec(const QString &preset)
{
    // Qt's save dialog asks before overwriting and refuses missing folders.
    return {QStringLiteral("Please select a filename to save the POIs"),
            QStringLiteral("TomTom POI (.ov2)|*.ov2|Garmin POI (.gpx)|*.gpx"), QStringLiteral("ov2"), {}, preset};
}

} // namespace

void TMain::guarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const QuillmereError &e) {
        ShowError(e.message());
    } catch (const std::bad_alloc &) {
        ShowError(QStringLiteral("There is not enough memory for this operation."));
    } catch (const std::exception &e) {
        ShowError(QString::fromLocal8Bit(e.what()));
    }
}

void TMain::bOpenClick()
{
    guarded([this] { openSide(true); });
}

void TMain::bPOIClick()
{
    guarded([this] { openSide(false); });
}

void TMain::openSide(bool left)
{
    if (!left && POIs && !dialogs_->question(this, Getressource(QStringLiteral("rsOpenPOI"))))
        return;
    const QString chosen = dialogs_->openFile(this, left ? dumpOpenSpec() : poiOpenSpec());
    if (chosen.isEmpty())
        return;
    TPathLabel *label = left ? lOpen : lPOI;
    label->setText(chosen);
    const QString fileName = label->text();

    TRowList &rows = left ? JsonRows : POIRows;
    std::unique_ptr<TPOIList> &list = left ? Dump : POIs;
    TRowModel *model = left ? JsonModel : POIModel;
    // The old rows go together with the old list, so no row ever shows a
    // record of a destroyed list, not even while a warning is up.
    {
        TRowUpdate update(rows);
        rows.clear();
        list = std::make_unique<TPOIList>();
        model->setList(list.get());
    }

    bool result = false;
    TLoadReport report;
    try {
        const TFileKind kind = left ? DumpSideKind(fileName) : PoiSideKind(fileName);
        if (kind == TFileKind::Unknown) {
            dialogs_->warning(this, Getressource(QStringLiteral("rsUnknwonExtLoad")));
            rows.beginUpdate();
            rows.clear();
        } else {
            TBusyCursor busy;
            switch (kind) {
            case TFileKind::Ov2:
                result = LoadOV2(rows, *list, fileName, &report);
                break;
            case TFileKind::Dump:
                result = LoadDump(rows, *list, fileName);
                break;
            case TFileKind::Gpx:
                result = LoadGPX(rows, *list, fileName);
                break;
            case TFileKind::Unknown:
                break;
            }
            if (left)
                CompareLists();
        }
        // The reader began one batch update and left it open; ending all of
        // them shows the new rows in one repaint.
        while (rows.inUpdate())
            rows.endUpdate();
    } catch (...) {
        recoverSide(left);
        throw;
    }

    if (left) {
        DumpLoaded = result;
        UpdateButtons();
        setSortButtons(true, false);
    } else {
        POILoaded = result;
        UpdateButtons();
        setSortButtons(false, false);
        CompareLists();
    }
    setCounter(left);
    if (report.damaged)
        dialogs_->warning(this, Getressource(QStringLiteral("rsDamaged")));
}

void TMain::recoverSide(bool left)
{
    TRowList &rows = left ? JsonRows : POIRows;
    std::unique_ptr<TPOIList> &list = left ? Dump : POIs;
    if (!rows.inUpdate())
        rows.beginUpdate();
    rows.clear();
    if (!list)
        list = std::make_unique<TPOIList>();
    list->clear();
    (left ? JsonModel : POIModel)->setList(list.get());
    while (rows.inUpdate())
        rows.endUpdate();
    (left ? DumpLoaded : POILoaded) = false;
    UpdateButtons();
    // The other side's marks were set against the old list.
    ::CompareLists(JsonRows, Dump.get(), POIRows, POIs.get());
    setCounter(left);
}

void TMain::setSortButtons(bool left, bool byName)
{
    (left ? JsonRows : POIRows).Tag = byName ? 1 : 0;
    (left ? bSortJSONOrder : lSortPOIOrder)->setChecked(!byName);
    (left ? bSortJSONName : lSortPOIName)->setChecked(byName);
}

void TMain::setCounter(bool left)
{
    (left ? lcJSON : lcPOI)->setText(QString::number((left ? JsonRows : POIRows).count()));
}

void TMain::CompareLists()
{
    TBusyCursor busy;
    ::CompareLists(JsonRows, Dump.get(), POIRows, POIs.get());
}

void TMain::bCompareClick()
{
    guarded([this] { CompareLists(); });
}

void TMain::bCopyClick()
{
    guarded([this] {
        if (!dialogs_->question(this, Getressource(QStringLiteral("rsCopyPOIs"))))
            return;
        if (!POIs) {
            if (!dialogs_->question(this, Getressource(QStringLiteral("rsCreatePOI"))))
                return;
            {
                TRowUpdate update(POIRows);
                POIRows.clear();
                POIs = std::make_unique<TPOIList>();
                POIModel->setList(POIs.get());
            }
            POILoaded = true;
            UpdateButtons();
        }
        {
            TBusyCursor busy;
            // Before any dump is open the left list is empty: nothing to copy.
            static const TPOIList noDump;
            CopyChecked(JsonRows, Dump ? *Dump : noDump, POIRows, *POIs);
        }
        setSortButtons(false, false);
        setCounter(false);
    });
}

void TMain::bSaveClick()
{
    guarded([this] {
        if (!POIs || POIs->isEmpty()) {
            dialogs_->information(this, Getressource(QStringLiteral("rsNoPOISave")));
            return;
        }
        const QString chosen = dialogs_->saveFile(this, poiSaveSpec(lPOI->text()));
        if (chosen.isEmpty())
            return;
        lPOI->setText(chosen);
        const TPOIBounds bounds = PoiBounds(*POIs);
        switch (SaveKind(chosen)) {
        case TFileKind::Ov2: {
            TBusyCursor busy;
            SaveOV2(chosen, *POIs, bounds, Options.NoExtEntries);
            break;
        }
        case TFileKind::Gpx: {
            TBusyCursor busy;
            // The same clock rule as quillmere-cli: both write identical files.
            SaveGPX(chosen, *POIs, bounds, WriteTime());
            break;
        }
        default:
            dialogs_->warning(this, Getressource(QStringLiteral("rsUnknownExt")));
            break;
        }
    });
}
