// What the window offers beyond its design: files dropped on a side open
// there as the side's open command would; each side's recent files (a
// right-click on its Open button) and the folder its file dialogs start in,
// kept between runs.
#include "TMain.h"

#include "TAnchorPanel.h"
#include "TDialogs.h"
#include "TFileDrop.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QSettings>

using namespace quillmere;

void TMain::setupDesktop()
{
    auto *left = new TFileDrop([this](const QStringList &paths) { filesDropped(dumpSide_, paths); }, this);
    left->watch(pDump);
    left->watch(lvJson->viewport());
    auto *right = new TFileDrop([this](const QStringList &paths) { filesDropped(poiSide_, paths); }, this);
    right->watch(pPOI);
    right->watch(lvPOI->viewport());

    // A click on Open runs the specified command; the recent files are a
    // right-click away, so the button and the layout stay as designed.
    for (auto [button, side] : {std::pair{bOpen, &dumpSide_}, std::pair{bPOI, &poiSide_}}) {
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this, [this, button, side](const QPoint &at) {
            std::unique_ptr<QMenu> menu(RecentMenu(*side, this));
            menu->exec(button->mapToGlobal(at));
        });
    }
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
    recent_ = TRecentFiles();
    if (settings_->status() == QSettings::NoError)
        recent_.load(*settings_);
}

void TMain::rememberFile(const PoiSide &side, const QString &path)
{
    recent_.add(recentSide(side), path);
    if (settings_)
        recent_.save(*settings_);
}

void TMain::rememberFolder(const PoiSide &side, const QString &path)
{
    recent_.setFolder(recentSide(side), QFileInfo(path).absolutePath());
    if (settings_)
        recent_.save(*settings_);
}

QString TMain::startFolder(const PoiSide &side) const
{
    const QString folder = recent_.folder(recentSide(side));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QMenu *TMain::RecentMenu(PoiSide &side, QWidget *parent)
{
    auto *menu = new QMenu(tr("Recent files"), parent);
    const QStringList files = recent_.files(recentSide(side));
    for (const QString &path : files) {
        QAction *a = menu->addAction(QDir::toNativeSeparators(path));
        a->setData(path);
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
