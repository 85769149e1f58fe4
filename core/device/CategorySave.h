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

// The icon NAME.bmp in the folder, letter case ignored, or empty when
// there is none.
QString existingCategoryIcon(const QString &mapFolder, const QString &name);

// What a save put onto the device.
struct CategorySaved {
    QStringList written;  // the paths written, the .ov2 first
    QStringList leftovers; // temporary files of earlier, interrupted saves, removed
};

// The category NAME.ov2 or its icon NAME.bmp in the folder, letter case
// ignored: the first of them that exists, or empty when neither does.
QString existingCategory(const QString &mapFolder, const QString &name);

// Writes the category after removing what interrupted saves of ours left
// in the folder (removeTemporaryFilesLeftIn). The category file and its icon
// are replaced as a pair: both are written whole and onto the disk first,
// then the icon and then the category file take their places, so a failure
// before that changes nothing, and a rename that fails says which of the
// two was replaced. Existing files are replaced under their own names (the
// card does not tell letter case apart) and only with `replace`. Throws
// QuillmereError, naming the file or the name, when the name is not
// allowed, the category exists without `replace`, or writing fails.
CategorySaved saveCategory(const PoiList &list, const CategorySave &save);

} // namespace quillmere
