// Renaming, removing and changing the icon of a category on the device: the
// pair NAME.ov2 and NAME.bmp handled together.
#include "core/device/CategoryName.h"
#include "core/device/CategorySave.h"
#include "core/device/DeviceCategories.h"
#include "core/io/AtomicWrite.h"
#include "core/io/SystemCallFaults.h"
#include "core/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quillmere {

namespace {

QString reasonFor(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// 0, or the errno of the failed rename.
int renameFile(const QString &from, const QString &to)
{
    if (const int injected = injectedFault(SystemCall::Rename))
        return injected;
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
}

// 0, or the errno of the failed removal.
int removeFile(const QString &fileName)
{
    return std::remove(QFile::encodeName(fileName).constData()) == 0 ? 0 : errno;
}

QString nothingChanged(const QString &message) { return Quillmere::tr("%1 Nothing on the device was changed.").arg(message); }

// The category's .ov2 in the folder, or an error naming the category.
QString categoryFileOf(const QString &mapFolder, const QString &name)
{
    const QString ov2 = existingCategoryFile(mapFolder, name);
    if (ov2.isEmpty())
        throw QuillmereError(Quillmere::tr("There is no category \"%1\" in \"%2\".").arg(name, mapFolder));
    return ov2;
}

QString existsAlready(const QString &name, const QString &file)
{
    return Quillmere::tr("The category \"%1\" exists already: \"%2\".").arg(name, file);
}

// A file on its way to its new name; a change of letter case alone goes
// through a name in between, since FAT takes the new name for the old one.
struct Move {
    QString from;
    QString to;
    QString between; // empty when it moves in one step
};

// Renames the files in turn. When one fails, those already renamed are
// renamed back; the message says exactly where each file is then.
void moveAll(const QList<Move> &moves)
{
    struct Step {
        QString from;
        QString to;
        qsizetype move;
    };
    QList<Step> steps;
    for (qsizetype m = 0; m < moves.size(); ++m) {
        const Move &move = moves[m];
        if (move.between.isEmpty()) {
            steps.append({move.from, move.to, m});
        } else {
            steps.append({move.from, move.between, m});
            steps.append({move.between, move.to, m});
        }
    }
    for (qsizetype s = 0; s < steps.size(); ++s) {
        const int error = renameFile(steps[s].from, steps[s].to);
        if (error == 0)
            continue;
        const QString failed = Quillmere::tr("Cannot rename \"%1\" to \"%2\": %3")
                                   .arg(steps[s].from, steps[s].to, reasonFor(error));
        // Back, newest first, as far as that goes.
        qsizetype done = s;
        while (done > 0 && renameFile(steps[done - 1].to, steps[done - 1].from) == 0)
            --done;
        if (done == 0)
            throw QuillmereError(nothingChanged(failed));
        QList<QString> where;
        for (const Move &move : moves)
            where << move.from;
        for (qsizetype d = 0; d < done; ++d)
            where[steps[d].move] = steps[d].to;
        QStringList state;
        for (qsizetype m = 0; m < moves.size(); ++m)
            state << (where[m] == moves[m].from
                          ? Quillmere::tr("\"%1\" was not renamed.").arg(moves[m].from)
                          : Quillmere::tr("\"%1\" is now \"%2\".").arg(moves[m].from, where[m]));
        throw QuillmereError(failed + u' ' + state.join(u' '));
    }
}

// The file's name with its base name replaced, its extension kept as it is
// on the card.
QString renamed(const QString &path, const QString &newName)
{
    const QFileInfo info(path);
    return info.dir().filePath(newName + info.fileName().right(4));
}

} // namespace

QStringList renameCategory(const QString &mapFolder, const QString &name, const QString &newName)
{
    if (const QString problem = categoryNameProblem(newName); !problem.isEmpty())
        throw QuillmereError(problem);
    const QString ov2 = categoryFileOf(mapFolder, name);
    const QString bmp = existingCategoryIcon(mapFolder, name);
    const QString onCard = QFileInfo(ov2).fileName().chopped(4);
    const bool caseOnly = newName.compare(onCard, Qt::CaseInsensitive) == 0;
    if (!caseOnly) {
        if (const QString existing = existingCategory(mapFolder, newName); !existing.isEmpty())
            throw QuillmereError(existsAlready(newName, existing));
    }
    // On a card that tells letter case apart, a file of the new name may
    // stand beside the old one: the listing shows it under its own name.
    const QStringList listed = QDir(mapFolder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QList<Move> moves;
    for (const QString &file : {ov2, bmp}) {
        if (file.isEmpty())
            continue;
        const QString to = renamed(file, newName);
        if (to == file)
            continue;
        if (listed.contains(QFileInfo(to).fileName()))
            throw QuillmereError(existsAlready(newName, to));
        QString between;
        if (caseOnly) {
            between = file + u".renaming"_qs;
            if (QFileInfo::exists(between))
                throw QuillmereError(nothingChanged(
                    Quillmere::tr("Cannot rename \"%1\": \"%2\" is in the way.").arg(file, between)));
        }
        moves.append({file, to, between});
    }
    moveAll(moves);
    QStringList paths{renamed(ov2, newName)};
    if (!bmp.isEmpty())
        paths << renamed(bmp, newName);
    return paths;
}

QStringList removeCategory(const QString &mapFolder, const QString &name)
{
    const QString ov2 = categoryFileOf(mapFolder, name);
    const QString bmp = existingCategoryIcon(mapFolder, name);
    if (const int error = removeFile(ov2))
        throw QuillmereError(
            nothingChanged(Quillmere::tr("Cannot remove \"%1\": %2").arg(ov2, reasonFor(error))));
    if (bmp.isEmpty())
        return {ov2};
    if (const int error = removeFile(bmp))
        throw QuillmereError(Quillmere::tr("Cannot remove \"%1\": %2").arg(bmp, reasonFor(error)) + u' '
                             + Quillmere::tr("\"%1\" was removed.").arg(ov2));
    return {ov2, bmp};
}

QString setCategoryIcon(const QString &mapFolder, const QString &name, const QByteArray &bmp)
{
    const QString ov2 = categoryFileOf(mapFolder, name);
    const QString existing = existingCategoryIcon(mapFolder, name);
    if (bmp.isEmpty()) {
        if (existing.isEmpty())
            return {};
        if (const int error = removeFile(existing))
            throw QuillmereError(Quillmere::tr("Cannot remove \"%1\": %2").arg(existing, reasonFor(error)));
        return existing;
    }
    // A new icon takes the letter case of the category's name on the card.
    const QString target =
        existing.isEmpty() ? QFileInfo(ov2).dir().filePath(QFileInfo(ov2).fileName().chopped(4) + u".bmp"_qs)
                           : existing;
    writeFileAtomically(target, bmp);
    return target;
}

} // namespace quillmere
