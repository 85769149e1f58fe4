#pragma once

#include "core/ListSide.h"

#include <QString>
#include <QStringList>

class QSettings;

namespace quillmere {

// The files last opened or saved on each side, newest first, and the
// folder each side's file dialogs start in. The only settings the program
// keeps between runs: the window itself starts as designed every time.
class RecentFiles {
public:
    using Side = ListSide;
    static constexpr Side Favourites = ListSide::Favourites;
    static constexpr Side Pois = ListSide::Pois;
    static constexpr int Max = 8;

    const QStringList &files(Side side) const { return files_[side]; }
    const QString &folder(Side side) const { return folders_[side]; }

    // Puts `path` first (once), drops the oldest beyond Max, and makes its
    // folder the side's folder.
    void add(Side side, const QString &path);
    void setFolder(Side side, const QString &folder) { folders_[side] = folder; }
    void clear(Side side) { files_[side].clear(); }
    void remove(Side side, const QString &path) { files_[side].removeAll(path); }

    // Reads what `settings` holds; anything missing, of the wrong kind or
    // unreadable counts as not there.
    void load(const QSettings &settings);
    void save(QSettings &settings) const;

private:
    PerSide<QStringList> files_;
    PerSide<QString> folders_;
};

} // namespace quillmere
