// The window's files: opening a file on a side (its Open button, a dropped
// file, a recent file), saving the POI list, the question before closing
// with unsaved POIs, each side's recent files (a right-click on its Open
// button) and the folder its file dialogs start in, kept between runs.
// What a reader or writer throws is caught at the handler and shown by
// showError.
#include "ui/TMain.h"

#include "core/ListCommands.h"
#include "core/device/TomTomDevice.h"
#include "core/formats/PoiFormats.h"
#include "ui/Dialogs.h"
#include "ui/FileDrop.h"
#include "ui/LongWork.h"
#include "ui/widgets/AnchorPanel.h"
#include "ui/widgets/BusyCursor.h"
#include "ui/widgets/FilteredListView.h"
#include "ui/widgets/PathLabel.h"
#include "ui/widgets/WorkProgressBar.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QSettings>

#include <optional>

using namespace quillmere;

namespace {

// File dialog titles and filters are shown as they are, in every language.
// The formats added later follow the original filters, from the format table.

FileDialogSetup dumpOpenSpec()
{
    return {QStringLiteral("Please select your mydrive backup file"),
            QStringLiteral("TomTom Dump (.txt, .gz, .json)|*.txt;*.json;*.gz|TomTom POI (.ov2)|*.ov2|"
                           "Garmin POI (.gpx)|*.gpx") +
                moreOpenFilters(ListSide::Favourites),
            QStringLiteral("txt"), {}, {}};
}

FileDialogSetup poiOpenSpec()
{
    return {QStringLiteral("Please select your poi file"),
            QStringLiteral("TomTom POI (.ov2)|*.ov2|Garmin POI (.gpx)| *.gpx") + moreOpenFilters(ListSide::Pois),
            QStringLiteral("ov2"), {}, {}};
}

FileDialogSetup poiSaveSpec(const QString &preset)
{
    // Qt's save dialog asks before overwriting and refuses missing folders.
    return {QStringLiteral("Please select a filename to save the POIs"),
            QStringLiteral("TomTom POI (.ov2)|*.ov2|Garmin POI (.gpx)|*.gpx") + moreSaveFilters(),
            QStringLiteral("ov2"), {}, preset};
}

// Whether `fileName` stands in a map folder of a TomTom device, where its
// categories are: a device reads an indexed .ov2 faster, and every reader
// steps over the index.
bool inDeviceMapFolder(const QString &fileName)
{
    const QFileInfo folder(QFileInfo(fileName).absolutePath());
    const std::optional<TomTomDevice> device = deviceAt(folder.absolutePath());
    if (!device)
        return false;
    const QString canonical = folder.canonicalFilePath();
    for (const QString &map : device->mapFolders)
        if (QFileInfo(map).canonicalFilePath() == canonical)
            return true;
    return false;
}

// What each side's Open shows, and the question (a key of the language
// table) it asks before it replaces an open list: none on the left.
const PerSide<FileDialogSetup (*)()> kOpenDialogs(&dumpOpenSpec, &poiOpenSpec);
const PerSide<const char *> kReplaceQuestions(nullptr, "rsOpenPOI");

} // namespace

void TMain::setupFiles()
{
    for (SidePanel *p : {panels_[0].get(), panels_[1].get()}) {
        PoiSide *side = &session_.side(p->side());
        auto *drop = new FileDrop([this, side](const QStringList &paths) { filesDropped(*side, paths); }, this);
        drop->watch(p->panel());
        drop->watch(p->list->viewport());
    }
    // A click on Open runs the specified command; the recent files are a
    // right-click away, so the button and the layout stay as designed.
    for (SidePanel *p : {panels_[0].get(), panels_[1].get()}) {
        QPushButton *button = p->open;
        PoiSide *side = &session_.side(p->side());
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this, [this, button, side](const QPoint &at) {
            std::unique_ptr<QMenu> menu(recentMenu(*side, this));
            menu->exec(button->mapToGlobal(at));
        });
    }
}

void TMain::bOpenClick()
{
    guarded([this] { openSide(dumpSide()); });
}

void TMain::bPOIClick()
{
    guarded([this] { openSide(poiSide()); });
}

bool TMain::mayReplace(const PoiSide &side)
{
    const char *question = kReplaceQuestions[session_.sideOf(side)];
    return !question || !side.list() || dialogs_->question(this, Getressource(QLatin1StringView(question)));
}

void TMain::openSide(PoiSide &side)
{
    if (!mayReplace(side))
        return;
    FileDialogSetup setup = kOpenDialogs[session_.sideOf(side)]();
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
    const ListSide which = session_.sideOf(side);
    rememberFolder(side, chosen);
    const PoiFormat *format = formatForReading(chosen, which);
    std::optional<LongWork> work;
    bool damaged = false;
    qsizetype skipped = 0;
    const auto read = [&]() -> std::optional<LoadResult> {
        // The window shows again what the file dialog covered (the side now
        // empty, its new path) before the read holds the thread.
        repaint();
        if (!format) {
            dialogs_->warning(this, Getressource(QStringLiteral("rsUnknwonExtLoad")));
            return std::nullopt;
        }
        work.emplace(*workProgress_, tr("Opening… %p%"));
        LoadResult result;
        {
            BusyCursor busy;
            result = loadFile(*format, chosen);
        }
        damaged = result.damaged;
        skipped = result.skippedWithoutCoordinates;
        rememberFile(side, chosen);
        return result;
    };
    // The compare after the open still reports to the open's progress bar.
    session_.openList(which, chosen, read, [&] {
        sideReplaced(side);
        work.reset();
    });
    if (damaged)
        dialogs_->warning(this, Getressource(QStringLiteral("rsDamaged")));
    if (skipped > 0)
        dialogs_->warning(this, tr("Entries skipped for lack of usable coordinates: %1.").arg(skipped));
}

void TMain::sideReplaced(PoiSide &side)
{
    CompareLists();
    UpdateButtons();
    session_.setSortButtons(session_.sideOf(side), false);
}

void TMain::bSaveClick()
{
    guarded([this] {
        if (!POIs() || POIs()->isEmpty()) {
            dialogs_->information(this, Getressource(QStringLiteral("rsNoPOISave")));
            return;
        }
        noticeHiddenSaved();
        const QString chosen =
            dialogs_->saveFile(this, poiSaveSpec(lPOI->text().isEmpty() ? startFolder(poiSide()) : lPOI->text()));
        if (chosen.isEmpty())
            return;
        session_.setFileName(ListSide::Pois, chosen);
        const PoiFormat *format = formatForWriting(chosen);
        if (!format) {
            dialogs_->warning(this, Getressource(QStringLiteral("rsUnknownExt")));
            return;
        }
        {
            BusyCursor busy;
            LongWork work(*workProgress_, tr("Saving…"));
            saveList(*format, chosen, *POIs(), &poiRows(), Options,
                     format->indexable && inDeviceMapFolder(chosen));
        }
        session_.markPoisSaved();
        rememberFile(poiSide(), chosen);
    });
}

void TMain::saveCheckedClick()
{
    guarded([this] {
        if (!POIs() || poiRows().checkedCount() == 0) {
            dialogs_->information(this, Getressource(QStringLiteral("rsNoPOISave")));
            return;
        }
        noticeHiddenChecked(poiSide());
        // The list's folder and no file name, so that one Enter never
        // overwrites the list's own file.
        const QString folder =
            lPOI->text().isEmpty() ? startFolder(poiSide()) : QFileInfo(lPOI->text()).absolutePath() + u'/';
        const QString chosen = dialogs_->saveFile(this, poiSaveSpec(folder));
        if (chosen.isEmpty())
            return;
        const PoiFormat *format = formatForWriting(chosen);
        if (!format) {
            dialogs_->warning(this, Getressource(QStringLiteral("rsUnknownExt")));
            return;
        }
        BusyCursor busy;
        LongWork work(*workProgress_, tr("Saving…"));
        saveChecked(*format, chosen, poiRows(), *POIs(), Options);
        rememberFolder(poiSide(), chosen);
    });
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

void TMain::filesDropped(PoiSide &side, const QStringList &paths)
{
    if (paths.size() > 1) {
        dialogs_->warning(this, tr("Each list opens one file: please drop a single file."));
        return;
    }
    const QFileInfo info(paths.constFirst());
    if (info.isDir()) {
        dialogs_->warning(this, tr("\"%1\" is a folder: please drop a file.")
                                    .arg(QDir::toNativeSeparators(info.filePath())));
        return;
    }
    // A backup is no POI file: said at once, before the question that
    // would replace the right list.
    const ListSide which = session_.sideOf(side);
    if (!formatForReading(info.filePath(), which) && formatForReading(info.filePath(), otherSide(which))) {
        dialogs_->warning(this, tr("A MyDrive backup opens on the left side: please drop it on the left list."));
        return;
    }
    openFile(side, info.filePath());
}

void TMain::useSettings(const QString &file)
{
    if (file.isEmpty())
        settings_ = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                QStringLiteral("Quillmere"), QStringLiteral("Quillmere"));
    else
        settings_ = std::make_unique<QSettings>(file, QSettings::IniFormat);
    // A damaged or unreadable file reads as empty: the defaults.
    recent_ = RecentFiles();
    if (settings_->status() == QSettings::NoError)
        recent_.load(*settings_);
}

void TMain::rememberFile(const PoiSide &side, const QString &path)
{
    recent_.add(session_.sideOf(side), path);
    if (settings_)
        recent_.save(*settings_);
}

void TMain::rememberFolder(const PoiSide &side, const QString &path)
{
    recent_.setFolder(session_.sideOf(side), QFileInfo(path).absolutePath());
    if (settings_)
        recent_.save(*settings_);
}

QString TMain::startFolder(const PoiSide &side) const
{
    const QString folder = recent_.folder(session_.sideOf(side));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QMenu *TMain::recentMenu(PoiSide &side, QWidget *parent)
{
    const ListSide which = session_.sideOf(side);
    auto *menu = new QMenu(tr("Recent files"), parent);
    const QStringList files = recent_.files(which);
    for (const QString &path : files) {
        QAction *a = menu->addAction(QDir::toNativeSeparators(path));
        a->setData(path);
        // A file that is gone stays in view, greyed, until it is chosen or
        // cleared; it is never opened (which would empty the list).
        a->setEnabled(QFileInfo::exists(path));
        connect(a, &QAction::triggered, this, [this, &side, which, path] {
            if (QFileInfo::exists(path)) {
                openFile(side, path);
                return;
            }
            recent_.remove(which, path);
            if (settings_)
                recent_.save(*settings_);
            dialogs_->warning(this, tr("\"%1\" no longer exists; it was removed from the recent files.")
                                        .arg(QDir::toNativeSeparators(path)));
        });
    }
    if (files.isEmpty()) {
        menu->addAction(tr("No recent files"))->setEnabled(false);
        return menu;
    }
    menu->addSeparator();
    connect(menu->addAction(tr("Clear recent files")), &QAction::triggered, this, [this, which] {
        recent_.clear(which);
        if (settings_)
            recent_.save(*settings_);
    });
    return menu;
}
