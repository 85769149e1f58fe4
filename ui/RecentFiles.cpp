/*
 * Holds each side's recent paths and dialog folder in memory and carries them to and from
 * QSettings under per-side keys. load() replaces both and accepts just absolute paths, so a
 * missing or malformed setting reads as empty. Changes reach the settings when save() runs.
 */
#include "ui/RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace quillmere {

namespace {

const PerSide<const char *> kFilesKey("recent/favourites", "recent/pois");
const PerSide<const char *> kFolderKey("folders/favourites", "folders/pois");

// The absolute paths among a list's strings (a single path reads back as a
// string), at most Max; nothing from a value of any other kind.
QStringList pathsIn(const QVariant &value)
{
    const int type = value.typeId();
    if (type != QMetaType::QStringList && type != QMetaType::QString && type != QMetaType::QVariantList)
        return {};
    QStringList out;
    const QVariantList items = type == QMetaType::QString ? QVariantList{value} : value.toList();
    for (const QVariant &item : items) {
        if (item.typeId() != QMetaType::QString)
            continue;
        const QString path = item.toString();
        // The first of equal paths wins and the stored order stays; of ten different absolute
        // paths the first eight are kept.
        if (QDir::isAbsolutePath(path) && !out.contains(path) && out.size() < RecentFiles::Max)
            out << path;
    }
    return out;
}

} // namespace

void RecentFiles::add(Side side, const QString &path)
{
    QStringList &list = files_[side];
    // Taking the path out first moves a known one instead of doubling it: adding B to A, B, C
    // gives B, A, C.
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > Max)
        list.removeLast();
    folders_[side] = QFileInfo(path).absolutePath();
}

void RecentFiles::load(const QSettings &settings)
{
    for (ListSide side : kListSides) {
        files_[side] = pathsIn(settings.value(QLatin1String(kFilesKey[side])));
        const QVariant folder = settings.value(QLatin1String(kFolderKey[side]));
        // A missing key gives an invalid variant, which fails the type test.
        const bool path = folder.typeId() == QMetaType::QString && QDir::isAbsolutePath(folder.toString());
        folders_[side] = path ? folder.toString() : QString();
    }
}

void RecentFiles::save(QSettings &settings) const
{
    for (ListSide side : kListSides) {
        settings.setValue(QLatin1String(kFilesKey[side]), files_[side]);
        settings.setValue(QLatin1String(kFolderKey[side]), folders_[side]);
    }
    settings.sync();
}

} // namespace quillmere
