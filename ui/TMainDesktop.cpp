// What the window offers beyond its design: files dropped on a side open
// there as the side's open command would.
#include "TMain.h"

#include "TAnchorPanel.h"
#include "TDialogs.h"
#include "TFileDrop.h"

#include <QDir>
#include <QFileInfo>

using namespace quillmere;

void TMain::setupDesktop()
{
    auto *left = new TFileDrop([this](const QStringList &paths) { filesDropped(dumpSide_, paths); }, this);
    left->watch(pDump);
    left->watch(lvJson->viewport());
    auto *right = new TFileDrop([this](const QStringList &paths) { filesDropped(poiSide_, paths); }, this);
    right->watch(pPOI);
    right->watch(lvPOI->viewport());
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
