// The commands that move POIs between files and the two lists: open, compare,
// copy and save. Each asks, calls the core and updates the labels; what a
// reader or writer throws is caught at the handler and shown by showError.
#include "ui/TMain.h"

#include "core/CompareLists.h"
#include "core/formats/GpxFile.h"
#include "ui/undo/KeptRecords.h"
#include "core/ListCommands.h"
#include "ui/LongWork.h"
#include "core/PoiBounds.h"
#include "core/formats/PoiFormats.h"
#include "core/QuillmereError.h"
#include "ui/undo/SideContent.h"
#include "ui/widgets/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/widgets/PathLabel.h"
#include "ui/RowModel.h"
#include "ui/undo/UndoTexts.h"
#include "ui/widgets/WorkProgressBar.h"

#include <QLabel>
#include <QPushButton>

#include <new>
#include <optional>

using namespace quillmere;

namespace {

// File dialog titles and filters are shown as they are, in every language.
// The formats added later follow the original filters.
constexpr auto kMoreOpenFilters = "|CSV (.csv)|*.csv|KML (.kml, .kmz)|*.kml;*.kmz|GeoJSON (.geojson)|*.geojson";
constexpr auto kMoreSaveFilters = "|CSV (.csv)|*.csv|KML (.kml)|*.kml|GeoJSON (.geojson)|*.geojson";

FileDialogSetup dumpOpenSpec()
{
    return {QStringLiteral("Please select your mydrive backup file"),
            QStringLiteral("TomTom Dump (.txt, .gz, .json)|*.txt;*.json;*.gz|TomTom POI (.ov2)|*.ov2|"
                           "Garmin POI (.gpx)|*.gpx") +
                QLatin1StringView(kMoreOpenFilters),
            QStringLiteral("txt"), {}, {}};
}

FileDialogSetup poiOpenSpec()
{
    return {QStringLiteral("Please select your poi file"),
            QStringLiteral("TomTom POI (.ov2)|*.ov2|Garmin POI (.gpx)| *.gpx") + QLatin1StringView(kMoreOpenFilters),
            QStringLiteral("ov2"), {}, {}};
}

FileDialogSetup poiSaveSpec(const QString &preset)
{
    // Qt's save dialog asks before overwriting and refuses missing folders.
    return {QStringLiteral("Please select a filename to save the POIs"),
            QStringLiteral("TomTom POI (.ov2)|*.ov2|Garmin POI (.gpx)|*.gpx") + QLatin1StringView(kMoreSaveFilters),
            QStringLiteral("ov2"), {}, preset};
}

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

void TMain::guarded(const std::function<void()> &command)
{
    // While long work repaints its progress, no key or click arrives, but a
    // timer may fire (a dropped file opens from one): no second command
    // starts in the middle of the first.
    if (workProgress_->isRepainting())
        return;
    try {
        command();
    } catch (const QuillmereError &e) {
        showError(e.message());
    } catch (const std::bad_alloc &) {
        showError(tr("There is not enough memory for this operation."));
    } catch (const std::exception &e) {
        showError(QString::fromLocal8Bit(e.what()));
    }
}

void TMain::bOpenClick()
{
    guarded([this] { openSide(dumpSide_); });
}

void TMain::bPOIClick()
{
    guarded([this] { openSide(poiSide_); });
}

bool TMain::mayReplace(const PoiSide &side)
{
    return isFavourites(side) || !POIs() || dialogs_->question(this, Getressource(QStringLiteral("rsOpenPOI")));
}

void TMain::openSide(PoiSide &side)
{
    if (!mayReplace(side))
        return;
    FileDialogSetup setup = isFavourites(side) ? dumpOpenSpec() : poiOpenSpec();
    setup.fileName = startFolder(side);
    const QString chosen = dialogs_->openFile(this, setup);
    if (chosen.isEmpty())
        return;
    openPath(side, chosen);
}

void TMain::openFile(PoiSide &side, const QString &path)
{
    guarded([&] {
        if (mayReplace(side))
            openPath(side, path);
    });
}

void TMain::openPath(PoiSide &side, const QString &chosen)
{
    const bool favourites = isFavourites(side);
    // The open replaces this side's list and compares anew: one step over
    // both sides. The replaced list is kept whole, as it is gone otherwise.
    StepEnds before = stepStart(true, true);
    auto replaced = std::make_shared<SideContent>();
    const auto recordStep = [&] {
        const auto swap = [replaced, &side] { replaced->swapWith(side); };
        pushStep(UndoTexts::open(chosen), std::move(before), swap, swap, !favourites);
        if (!favourites)
            markPoisSaved();
    };

    rememberFolder(side, chosen);
    PathLabel *label = controls(side).path;
    label->setText(chosen);
    side.fileName = label->text();

    const PoiFormat *format =
        formatForReading(side.fileName, favourites ? ListSide::Favourites : ListSide::Pois);
    LoadResult result;
    result.usable = false;
    // The old list goes before anything is said or read, so no warning
    // shows beside a list that is about to go.
    replaced->swapWith(side);
    side.replace(LoadResult(result));
    std::optional<LongWork> work;
    if (!format) {
        dialogs_->warning(this, Getressource(QStringLiteral("rsUnknwonExtLoad")));
    } else {
        work.emplace(*workProgress_, tr("Opening… %p%"));
        try {
            BusyCursor busy;
            result = loadFile(*format, side.fileName);
        } catch (...) {
            // The side stays empty: flag False, counter 0, the other side's
            // marks compared against nothing.
            sideReplaced(side);
            work.reset();
            recordStep();
            throw;
        }
        side.replace(std::move(result));
        rememberFile(side, side.fileName);
    }
    sideReplaced(side);
    work.reset();
    recordStep();
    if (result.damaged)
        dialogs_->warning(this, Getressource(QStringLiteral("rsDamaged")));
    if (result.skippedWithoutCoordinates > 0)
        dialogs_->warning(this, tr("Entries skipped for lack of usable coordinates: %1.")
                                    .arg(result.skippedWithoutCoordinates));
}

void TMain::sideReplaced(PoiSide &side)
{
    CompareLists();
    UpdateButtons();
    setSortButtons(side, false);
    setCounter(side);
}

void TMain::setSortButtons(PoiSide &side, bool byName)
{
    side.setSortMode(byName ? 1 : 0);
    const SideControls c = controls(side);
    c.byAppearance->setChecked(!byName);
    c.byName->setChecked(byName);
}

void TMain::setCounter(const PoiSide &side) { controls(side).counter->setText(QString::number(side.rows().count())); }

void TMain::CompareLists()
{
    BusyCursor busy;
    LongWork work(*workProgress_, tr("Comparing… %p%"));
    ::CompareLists(jsonRows(), Dump(), poiRows(), POIs());
}

void TMain::bCompareClick()
{
    guarded([this] { CompareLists(); });
}

void TMain::bCopyClick()
{
    guarded([this] {
        noticeHiddenChecked(dumpSide_);
        if (!dialogs_->question(this, Getressource(QStringLiteral("rsCopyPOIs"))))
            return;
        const bool create = !POIs();
        if (create && !dialogs_->question(this, Getressource(QStringLiteral("rsCreatePOI"))))
            return;
        // Copy unchecks the left rows it copies: one step over both sides.
        StepEnds before = stepStart(true, true);
        if (create) {
            poiSide_.createEmpty();
            UpdateButtons();
        }
        const qsizetype had = poiSide_.records().count();
        const auto copy = [this] {
            BusyCursor busy;
            // Before any dump is open the left list is empty: nothing to copy.
            return copyChecked(jsonRows(), dumpSide_.records(), poiRows(), poiSide_.records());
        };
        const qsizetype copied = copy();
        setSortButtons(poiSide_, false);
        setCounter(poiSide_);
        if (!create && copied == 0)
            return;
        pushStep(
            copied == 0 ? UndoTexts::newList() : UndoTexts::copy(copied, langLocale()), std::move(before),
            [this, had, create] {
                dropRecordsFrom(poiSide_, had);
                if (create)
                    poiSide_.drop();
            },
            [this, create, copy] {
                if (create)
                    poiSide_.createEmpty();
                copy();
            },
            true);
    });
}

void TMain::bSaveClick()
{
    guarded([this] {
        if (!POIs() || POIs()->isEmpty()) {
            dialogs_->information(this, Getressource(QStringLiteral("rsNoPOISave")));
            return;
        }
        noticeHiddenSaved();
        const QString chosen = dialogs_->saveFile(this, poiSaveSpec(lPOI->text().isEmpty() ? startFolder(poiSide_) : lPOI->text()));
        if (chosen.isEmpty())
            return;
        lPOI->setText(chosen);
        poiSide_.fileName = chosen;
        const PoiFormat *format = formatForWriting(chosen);
        if (!format) {
            dialogs_->warning(this, Getressource(QStringLiteral("rsUnknownExt")));
            return;
        }
        {
            BusyCursor busy;
            LongWork work(*workProgress_, tr("Saving…"));
            // The same clock rule as quillmere-cli: both write identical files.
            format->write(chosen, *POIs(), {poiBounds(*POIs()), Options.NoExtEntries, writeTime(), &poiRows()});
        }
        markPoisSaved();
        rememberFile(poiSide_, chosen);
    });
}
