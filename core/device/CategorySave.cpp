/*
 * Looks up a category's files in a folder and saves a category as a pair of files. Lookups share
 * one search that ignores letter case, and a save reuses the path it finds, so a file keeps its
 * spelling on the card. saveCategory prepares both files through AtomicFile before it lets either
 * replace its target.
 */
#include "core/device/CategorySave.h"

#include "core/device/CategoryName.h"
#include "core/formats/Ov2File.h"
#include "core/io/AtomicFile.h"
#include "core/io/AtomicWrite.h"
#include "core/Messages.h"
#include "core/QuillmereError.h"

#include <QDir>

#include <optional>

namespace quillmere {

namespace {

// Compares against a listing, so the answer does not depend on how the file system treats letter
// case. If several names differ only in case, the first one listed wins.
QString fileIgnoringCase(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &f : files)
        if (f.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    return {};
}

// The file of the category in the folder: the existing one in its own
// letter case, or a new one.
QString categoryFile(const QString &folder, const QString &fileName)
{
    const QString existing = fileIgnoringCase(folder, fileName);
    return existing.isEmpty() ? QDir(folder).filePath(fileName) : existing;
}

} // namespace

QString existingCategoryFile(const QString &mapFolder, const QString &name)
{
    return fileIgnoringCase(mapFolder, name + u".ov2"_qs);
}

QString existingCategoryIcon(const QString &mapFolder, const QString &name)
{
    return fileIgnoringCase(mapFolder, name + u".bmp"_qs);
}

QString existingCategory(const QString &mapFolder, const QString &name)
{
    const QString ov2 = existingCategoryFile(mapFolder, name);
    return ov2.isEmpty() ? existingCategoryIcon(mapFolder, name) : ov2;
}

CategorySaved saveCategory(const PoiList &list, const CategorySave &save)
{
    if (const QString problem = categoryNameProblem(save.name); !problem.isEmpty())
        throw QuillmereError(problem);
    CategorySaved saved;
    // Comes after the name check, so a refused name touches nothing, but before the check for an
    // existing category, so a save refused there has still cleaned up.
    saved.leftovers = removeTemporaryFilesLeftIn(save.mapFolder);
    // An icon without its .ov2 counts as an existing category too.
    if (const QString existing = existingCategory(save.mapFolder, save.name); !existing.isEmpty() && !save.replace)
        throw QuillmereError(Quillmere::tr("The category \"%1\" exists already: \"%2\".").arg(save.name, existing));
    const QString ov2 = categoryFile(save.mapFolder, save.name + u".ov2"_qs);

    AtomicFile pois(ov2);
    writeInto(pois, [&](const ChunkSink &sink) { return formatOv2IndexedInto(ov2, list, save.noExtEntries, sink); });
    // Stays empty without an icon; the steps below test it to know whether one takes part.
    std::optional<AtomicFile> icon;
    if (!save.icon.isEmpty()) {
        icon.emplace(categoryFile(save.mapFolder, save.name + u".bmp"_qs));
        icon->write(save.icon);
        icon->finish();
    }
    // Both files are complete on the disk; now the renames. The icon goes
    // first: an icon beside the old POIs is the lesser harm.
    if (icon) {
        // Neither file has been replaced if this fails, which is what the added sentence tells the
        // user.
        try {
            icon->replaceTarget();
        } catch (const QuillmereError &e) {
            throw QuillmereError(Quillmere::tr("%1 Nothing on the device was changed.").arg(e.message()));
        }
    }
    try {
        pois.replaceTarget();
    } catch (const QuillmereError &e) {
        // Without an icon nothing was replaced and the error can pass as it is. With one, its
        // rename has already succeeded, so the message must name both files.
        if (!icon)
            throw;
        throw QuillmereError(Quillmere::tr("%1 Only the icon \"%2\" was written; \"%3\" was not.")
                                 .arg(e.message(), icon->fileName(), ov2));
    }
    saved.written << ov2;
    if (icon)
        saved.written << icon->fileName();
    // One folder holds both, so one sync makes both renames last.
    pois.syncFolder();
    return saved;
}

} // namespace quillmere
