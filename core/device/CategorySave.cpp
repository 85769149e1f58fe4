#include "core/device/CategorySave.h"

#include "core/device/CategoryName.h"
#include "core/formats/Ov2File.h"
#include "core/io/AtomicWrite.h"
#include "core/QuillmereError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace quillmere {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("Quillmere", text); }

QString fileIgnoringCase(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &f : files)
        if (f.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    return {};
}

} // namespace

QString existingCategoryFile(const QString &mapFolder, const QString &name)
{
    return fileIgnoringCase(mapFolder, name + u".ov2"_qs);
}

QStringList removeLeftoverTemporaryFiles(const QString &mapFolder)
{
    // The atomic writer (QSaveFile) writes through "TARGET.XXXXXX", six
    // random letters of both cases, where the file system offers no unnamed
    // temporary files, as FAT does not. Both cases are required so that a
    // user's "Cams.ov2.backup" is never taken for one; the rare leftover in
    // a single case stays.
    static const QRegularExpression ours(
        QStringLiteral("^.+\\.(?i:ov2|bmp)\\.(?=[a-z]*[A-Z])(?=[A-Z]*[a-z])[A-Za-z]{6}$"));
    QStringList removed;
    const QDir dir(mapFolder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &f : files)
        if (ours.match(f).hasMatch() && QFile::remove(dir.filePath(f)))
            removed << dir.filePath(f);
    return removed;
}

QStringList saveCategory(const PoiList &list, const CategorySave &save)
{
    if (const QString problem = categoryNameProblem(save.name); !problem.isEmpty())
        throw QuillmereError(problem);
    removeLeftoverTemporaryFiles(save.mapFolder);
    QString ov2 = existingCategoryFile(save.mapFolder, save.name);
    if (!ov2.isEmpty() && !save.replace)
        throw QuillmereError(tr("The category \"%1\" exists already: \"%2\".").arg(save.name, ov2));
    if (ov2.isEmpty())
        ov2 = QDir(save.mapFolder).filePath(save.name + u".ov2"_qs);
    QStringList written;
    SaveOV2Indexed(ov2, list, save.noExtEntries);
    written << ov2;
    if (!save.icon.isEmpty()) {
        QString bmp = fileIgnoringCase(save.mapFolder, save.name + u".bmp"_qs);
        if (bmp.isEmpty())
            bmp = QDir(save.mapFolder).filePath(save.name + u".bmp"_qs);
        writeFileAtomically(bmp, save.icon);
        written << bmp;
    }
    return written;
}

} // namespace quillmere
