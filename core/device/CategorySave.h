#pragma once

#include "core/PoiList.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quillmere {

// What to put onto the device: the list as the category `name` (NAME.ov2,
// indexed) in `mapFolder`, with `icon` (a ready bitmap, see CategoryIcon.h)
// as NAME.bmp beside it unless it is empty.
struct CategorySave {
    QString mapFolder = {};
    QString name = {};
    QByteArray icon = {};
    bool replace = false;     // an existing category file may be replaced
    bool noExtEntries = false; // OV2: simple records only, no IDs
};

// The category file NAME.ov2 in the folder, letter case ignored, or empty
// when there is none.
QString existingCategoryFile(const QString &mapFolder, const QString &name);

// Removes what an interrupted save of ours left in the folder (the
// temporary files that a category file and its icon are written through,
// "NAME.ov2.XXXXXX" and "NAME.bmp.XXXXXX"); returns their paths. A device
// pulled out mid-write keeps them, and no one else would remove them.
QStringList removeLeftoverTemporaryFiles(const QString &mapFolder);

// Writes the category, each file atomically, after removing leftovers as
// above. An existing category file is replaced under its own name (the
// card does not tell letter case apart) and only with `replace`. Returns
// the paths written, the .ov2 first. Throws QuillmereError, naming the file
// or the name, when the name is not allowed, the category exists without
// `replace`, or writing fails; a failed write leaves the old file whole.
QStringList saveCategory(const PoiList &list, const CategorySave &save);

} // namespace quillmere
