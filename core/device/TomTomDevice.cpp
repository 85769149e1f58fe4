/*
 * Recognises a mounted device by what its root folder holds, then works out which map folders to
 * save into. findDevices feeds candidate paths to deviceAt, which looks up marker files without
 * regard to case, parses the current map's name out of ttgo.bif or currentmap.dat and matches it
 * to a real folder. When neither name leads to one, it falls back to scanning for .pna files.
 * Failures along the way travel as empty strings, so one source that cannot be read simply hands
 * over to the next.
 */
#include "core/device/TomTomDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QtEndian>

namespace quillmere {

namespace {

// Files read here are a few hundred bytes; a larger one is no device file.
constexpr qint64 kMostBytes = 64 * 1024;

// Gives empty bytes for a file that does not open, which the parsers below read as "no map named".
// A longer file is cut at kMostBytes, not refused.
QByteArray readSmallFile(const QString &fileName)
{
    if (fileName.isEmpty())
        return {};
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(kMostBytes);
}

// The entry of `dir` named `name` without regard to case (device cards are
// FAT, where case does not count, but they are often mounted case-keeping),
// or empty.
QString entryIgnoringCase(const QDir &dir, const QString &name, QDir::Filters filters)
{
    if (name.isEmpty())
        return {};
    // Leaving out "." and ".." matters because `name` may come from a file on the card: a path
    // ending in ".." must not match and lead out of the root.
    const QStringList names = dir.entryList(filters | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : names)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

// The last part of a path such as "/mnt/sdcard/Europe/" or "Europe", with
// either kind of slash.
QString lastPathPart(QString path)
{
    path.replace(u'\\', u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.last().trimmed();
}

// CurrentMap= in ttgo.bif, a text of Key=Value lines.
QString currentMapFromBif(const QByteArray &bif)
{
    for (QByteArray line : bif.split('\n')) {
        line = line.trimmed();
        const qsizetype eq = line.indexOf('=');
        // The first CurrentMap line decides, even when its value is empty.
        // "CurrentMap=/mnt/sdcard/Europe/" gives "Europe".
        if (eq > 0 && line.left(eq).trimmed().compare("CurrentMap", Qt::CaseInsensitive) == 0)
            return lastPathPart(QString::fromLocal8Bit(line.mid(eq + 1)));
    }
    return {};
}

// currentmap.dat: a 32-bit little-endian length that counts the final zero
// byte, then the path and that zero byte.
QString currentMapFromDat(const QByteArray &dat)
{
    if (dat.size() < 5)
        return {};
    const quint32 length = qFromLittleEndian<quint32>(dat.constData());
    // The stored length is capped by the bytes present: a length of 1000 in a 20-byte file takes
    // 16. The size check above keeps the subtraction from wrapping.
    QByteArray path = dat.mid(4, qsizetype(std::min<quint32>(length, quint32(dat.size() - 4))));
    const qsizetype zero = path.indexOf('\0');
    if (zero >= 0)
        path.truncate(zero);
    return lastPathPart(QString::fromLocal8Bit(path));
}

bool holdsPna(const QString &folder)
{
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &f : files)
        if (f.endsWith(u".pna"_qs, Qt::CaseInsensitive))
            return true;
    return false;
}

// A lone "/" stays as it is, since it is the root itself.
QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

QStringList deviceSearchPlaces()
{
    const QString roots = qEnvironmentVariable("QUILLMERE_DEVICE_ROOTS");
    // Tests whether the variable is set, not its text: set but empty, it gives no places at all.
    if (qEnvironmentVariableIsSet("QUILLMERE_DEVICE_ROOTS"))
        return roots.split(u':', Qt::SkipEmptyParts);
    const QString user = qEnvironmentVariable("USER");
    QStringList places;
    if (!user.isEmpty())
        places << u"/media/"_qs + user << u"/run/media/"_qs + user;
    places << u"/media"_qs << u"/mnt"_qs;
    return places;
}

QStringList mountedVolumeRoots()
{
    if (qEnvironmentVariableIsSet("QUILLMERE_DEVICE_ROOTS"))
        return {};
    QStringList roots;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &volume : volumes) {
        // A pseudo file system has no device file behind it ("proc",
        // "tmpfs", "overlay"); Qt leaves out some of them already.
        if (volume.isValid() && volume.isReady() && volume.device().startsWith('/'))
            roots << volume.rootPath();
    }
    return roots;
}

std::optional<TomTomDevice> deviceAt(const QString &root)
{
    const QDir dir(root);
    if (!QFileInfo(root).isDir())
        return std::nullopt;
    const QString bif = entryIgnoringCase(dir, u"ttgo.bif"_qs, QDir::Files);
    if (bif.isEmpty() && entryIgnoringCase(dir, u"ttsystem"_qs, QDir::Files | QDir::Dirs).isEmpty())
        return std::nullopt;

    TomTomDevice device;
    device.root = withoutTrailingSlash(QFileInfo(root).absoluteFilePath());
    const QDir rootDir(device.root);
    const QDir::Filters folders = QDir::Dirs;
    // ttgo.bif's map is tried first. A name with no matching folder on the card falls through to
    // currentmap.dat's, and then to the scan below.
    for (const QString &named : {bif.isEmpty() ? QString() : currentMapFromBif(readSmallFile(bif)),
                                 currentMapFromDat(readSmallFile(entryIgnoringCase(rootDir, u"currentmap.dat"_qs,
                                                                                   QDir::Files)))}) {
        const QString folder = entryIgnoringCase(rootDir, named, folders);
        if (!folder.isEmpty()) {
            device.mapFolders = {folder};
            device.currentMapKnown = true;
            return device;
        }
    }
    // Hidden folders are not scanned here, though a map named by the device is found even when
    // hidden. With no .pna anywhere the device is still returned, its mapFolders empty.
    const QStringList entries = rootDir.entryList(folders | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &entry : entries)
        if (holdsPna(rootDir.filePath(entry)))
            device.mapFolders << rootDir.filePath(entry);
    return device;
}

QList<TomTomDevice> findDevices(const QStringList &places, const QStringList &volumeRoots)
{
    QList<TomTomDevice> found;
    QSet<QString> seen;
    const auto consider = [&](const QString &path) {
        // The canonical path resolves links, so a card reached by two paths counts once, under the
        // path tried first; a path that does not exist gives an empty one.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (canonical.isEmpty() || seen.contains(canonical))
            return;
        // Marked before the test, so a folder that is no device is not examined again either.
        seen.insert(canonical);
        if (std::optional<TomTomDevice> device = deviceAt(path))
            found << *device;
    };
    for (const QString &place : places) {
        consider(place);
        const QDir dir(place);
        const QStringList entries = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &entry : entries)
            consider(dir.filePath(entry));
    }
    for (const QString &root : volumeRoots)
        consider(root);
    std::sort(found.begin(), found.end(),
              [](const TomTomDevice &a, const TomTomDevice &b) { return a.root < b.root; });
    return found;
}

} // namespace quillmere
