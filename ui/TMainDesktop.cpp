// What the window offers beyond its design: files dropped on a side open
// there as the side's open command would; each side's recent files (a
// right-click on its Open button) and the folder its file dialogs start in,
// kept between runs.
#include "ui/TMain.h"

#include "ui/widgets/AnchorPanel.h"
#include "ui/Dialogs.h"
#include "ui/FileDrop.h"
#include "ui/widgets/FilteredListView.h"
#include "ui/RowModel.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QShortcut>
#include <QMenu>
#include <QPushButton>
#include <QSettings>

using namespace quillmere;

// Connects what the window offers beyond its widgets and keeps each side's recent files and
// folder. setupDesktop leaves lambdas behind that lead to filesDropped, recentMenu, listMenu and
// the row model's filter. A single dropped file and a chosen recent entry both end in openFile.
// The side passed along decides which list, model and recent entries are meant. recent_ holds the
// remembered paths in memory and is written to settings_ after a change, once useSettings has
// created that store.
void TMain::setupDesktop()
{
    auto *left = new FileDrop([this](const QStringList &paths) { filesDropped(dumpSide_, paths); }, this);
    // Over the rows the cursor is on the list's viewport, not on the bare panel, so both are
    // watched.
    left->watch(pDump);
    left->watch(lvJson->viewport());
    auto *right = new FileDrop([this](const QStringList &paths) { filesDropped(poiSide_, paths); }, this);
    right->watch(pPOI);
    right->watch(lvPOI->viewport());

    // A click on Open runs the specified command; the recent files are a
    // right-click away, so the button and the layout stay as designed.
    for (auto [button, side] : {std::pair{bOpen, &dumpSide_}, std::pair{bPOI, &poiSide_}}) {
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this, [this, button, side](const QPoint &at) {
            // exec returns only when the menu has closed, and the chosen action runs before that,
            // so the menu can be deleted right after. With the window as its only owner, each
            // right-click would leave a menu behind until the window goes.
            std::unique_ptr<QMenu> menu(recentMenu(*side, this));
            menu->exec(button->mapToGlobal(at));
        });
    }

    // Find in a list: each keystroke filters the rows shown.
    for (PoiSide *side : {&dumpSide_, &poiSide_}) {
        QLineEdit *find = findField(*side);
        connect(find, &QLineEdit::textChanged, this, [this, side](const QString &text) {
            model(*side)->setFilterText(text);
        });
        // The window sees the field's events before the field itself does.
        find->installEventFilter(this);
        connect(model(*side), &QAbstractItemModel::modelReset, this, [this, side] { updateShown(*side); });
        CheckListView *view = isFavourites(*side) ? lvJson : lvPOI;
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, side, view](const QPoint &at) {
            std::unique_ptr<QMenu> menu(listMenu(*side, this));
            menu->exec(view->mapToGlobal(at));
        });
    }
    // Ctrl+F: the find field of the side that has the focus (the left one
    // when neither has).
    auto *findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] {
        QWidget *focus = focusWidget();
        QLineEdit *find = focus && pPOI->isAncestorOf(focus) ? findField(poiSide_) : findField(dumpSide_);
        find->setFocus(Qt::ShortcutFocusReason);
        // The old filter text is selected, so the next key typed replaces it.
        find->selectAll();
    });
}

QLineEdit *TMain::findField(const PoiSide &side) const
{
    // The cast is unchecked: both lists must really be FilteredListView objects.
    return static_cast<FilteredListView *>(isFavourites(side) ? lvJson : lvPOI)->findField();
}

QLabel *TMain::shownLabel(const PoiSide &side) const
{
    return static_cast<FilteredListView *>(isFavourites(side) ? lvJson : lvPOI)->shownLabel();
}

// With 12 of 340 rows passing the filter, the label reads "12 of 340 shown", the numbers written
// the way of the chosen language. Without a filter the text stays empty, which clears the label.
void TMain::updateShown(const PoiSide &side)
{
    const RowModel *m = model(side);
    QString text;
    if (m->isFiltered()) {
        const QLocale locale(myLang_.Lang());
        text = tr("%1 of %2 shown").arg(locale.toString(m->rowCount()), locale.toString(side.rows().count()));
    }
    shownLabel(side)->setText(text);
}

// A row of the model counts only what the filter shows, so position() turns it into the place in
// the side's full list. If the filter shows only the eighth record, row 0 stands for position 7;
// using the row itself would check a hidden record.
void TMain::checkShown(PoiSide &side, bool on)
{
    const RowModel *m = model(side);
    for (int row = 0; row < m->rowCount(); ++row)
        side.rows().setChecked(m->position(row), on);
    side.rows().notifyDataChanged();
}

// The caller owns the menu. Its actions hold the side by reference, so the side must outlive it.
QMenu *TMain::listMenu(PoiSide &side, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    const bool usable = isFavourites(side) ? DumpLoaded() : POILoaded();
    QAction *check = menu->addAction(tr("Check shown"), this, [this, &side] { checkShown(side, true); });
    QAction *uncheck = menu->addAction(tr("Uncheck shown"), this, [this, &side] { checkShown(side, false); });
    check->setEnabled(usable);
    uncheck->setEnabled(usable);
    menu->addSeparator();
    // addMenu takes no ownership, so the submenu gets the menu as its parent and is deleted with
    // it.
    QMenu *recent = recentMenu(side, menu);
    menu->addMenu(recent);
    return menu;
}

// Counts the checked rows in view and takes them from all checked ones: 5 checked with 2 in view
// reports 3. It only informs; the caller's command goes on afterwards.
void TMain::noticeHiddenChecked(const PoiSide &side)
{
    const RowModel *m = model(side);
    if (!m->isFiltered())
        return;
    qsizetype shownChecked = 0;
    for (int row = 0; row < m->rowCount(); ++row)
        shownChecked += side.rows().checked(m->position(row));
    const qsizetype hidden = side.rows().checkedCount() - shownChecked;
    if (hidden > 0)
        dialogs_->information(this, tr("Checked rows hidden by the filter take part as well: %1.")
                                        .arg(QLocale(myLang_.Lang()).toString(hidden)));
}

void TMain::noticeHiddenSaved()
{
    const qsizetype hidden = poiSide_.rows().count() - poiModel_->rowCount();
    if (poiModel_->isFiltered() && hidden > 0)
        dialogs_->information(this, tr("Rows hidden by the filter are saved as well: %1.")
                                        .arg(QLocale(myLang_.Lang()).toString(hidden)));
}

// Expects at least one path, since constFirst needs an element.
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
    openFile(side, info.filePath());
}

// Until this has run, settings_ is null and remembered paths live in memory only. An empty name
// selects the user's native store, any other name an INI file.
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
    recent_.add(recentSide(side), path);
    if (settings_)
        recent_.save(*settings_);
}

// Takes the path of a file, not of a folder: "/maps/home.ov2" is remembered as "/maps".
void TMain::rememberFolder(const PoiSide &side, const QString &path)
{
    recent_.setFolder(recentSide(side), QFileInfo(path).absolutePath());
    if (settings_)
        recent_.save(*settings_);
}

// Gives an empty string when no folder is remembered or it no longer exists. Otherwise the result
// ends in a slash, which marks it as a folder with no file name; a root "/" gets no second one.
QString TMain::startFolder(const PoiSide &side) const
{
    const QString folder = recent_.folder(recentSide(side));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QMenu *TMain::recentMenu(PoiSide &side, QWidget *parent)
{
    auto *menu = new QMenu(tr("Recent files"), parent);
    const QStringList files = recent_.files(recentSide(side));
    for (const QString &path : files) {
        QAction *a = menu->addAction(QDir::toNativeSeparators(path));
        a->setData(path);
        // The path is captured by value because the list it comes from is gone when the action
        // fires.
        connect(a, &QAction::triggered, this, [this, &side, path] { openFile(side, path); });
    }
    if (files.isEmpty()) {
        menu->addAction(tr("No recent files"))->setEnabled(false);
        return menu;
    }
    menu->addSeparator();
    connect(menu->addAction(tr("Clear recent files")), &QAction::triggered, this, [this, &side] {
        recent_.clear(recentSide(side));
        if (settings_)
            recent_.save(*settings_);
    });
    return menu;
}
