// Saving onto a TomTom device: finding it and its map folder on fake device
// trees, category names fit for its FAT card, the category file and icon
// written into the map folder, the icon's bitmap, and a device that fails.
#include "core/device/CategoryIcon.h"
#include "core/device/CategoryName.h"
#include "core/device/CategorySave.h"
#include "core/device/TomTomDevice.h"
#include "core/formats/Ov2File.h"
#include "core/io/AtomicFile.h"
#include "core/io/SystemCallFaults.h"
#include "core/QuillmereError.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/PoiTestSupport.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cerrno>
#include <thread>

#include <unistd.h>

using namespace quillmere;
using namespace testsupport;

namespace {

// Makes the entries under `root`: "folder/" is a folder, "file=text" a file.
void makeTree(const QString &root, const QStringList &entries)
{
    // A QVERIFY that fails in here records the failure but leaves only this helper; the calling
    // test goes on.
    for (const QString &entry : entries) {
        // Only the first "=" separates name and text, so "ttgo.bif=CurrentMap=Europe" writes the
        // text "CurrentMap=Europe".
        const qsizetype eq = entry.indexOf(u'=');
        const QString path = root + u'/' + (eq < 0 ? entry : entry.left(eq));
        // This looks at the end of the whole entry, text included, so the text of a file must not
        // end in "/".
        if (entry.endsWith(u'/')) {
            QVERIFY(QDir().mkpath(path));
            continue;
        }
        // Parent folders are made on the way, so "Europe/Europe.pna" needs no entry of its own for
        // "Europe/".
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(writeFile(path, eq < 0 ? QByteArray() : entry.mid(eq + 1).toUtf8()));
    }
}

// currentmap.dat: length with the final zero, the path, the zero.
QByteArray currentMapDat(const QByteArray &path)
{
    // The length takes the first four bytes, lowest first. "/mnt/sdcard/Europe/" has 19
    // characters, so with the final zero the file starts with 14 00 00 00 in hex.
    QByteArray out(4, '\0');
    qToLittleEndian(quint32(path.size() + 1), out.data());
    return out + path + '\0';
}

QStringList entries(const QString &dir)
{
    // Hidden and system entries are listed too, so that a stray temporary file cannot escape the
    // comparisons. Sorting by name gives the lists a fixed order.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The same count gives the same list, so a test can build it again to work out the bytes it
// expects. Each name has at least 48 characters, which lets the tests for full cards estimate a
// lower bound for the file size.
PoiList somePois(int count)
{
    PoiList list;
    for (int i = 0; i < count; ++i)
        list.append("A POI with a name long enough to fill the card " + QByteArray::number(i),
                    "id-" + QByteArray::number(i), 1337770 + i * 13, 5251627 - i * 7);
    return list;
}

const QByteArray kOldCategory = "the category file already on the device\n";

// Little-endian numbers of a file's bytes; 0 past the end (a short file
// then fails the comparisons instead of reading beyond it).
quint32 u32At(const QByteArray &b, qsizetype at)
{
    // The upper bound is checked before the read. Reading through a plain pointer is fine at
    // offsets that are no multiple of 4, such as 2 or 10, because qFromLittleEndian copes with
    // unaligned data.
    return at >= 0 && at + 4 <= b.size() ? qFromLittleEndian<quint32>(b.constData() + at) : 0;
}
quint16 u16At(const QByteArray &b, qsizetype at)
{
    return at >= 0 && at + 2 <= b.size() ? qFromLittleEndian<quint16>(b.constData() + at) : 0;
}

// The colour at (x, y), counted from the top left, of a 24-bit bitmap.
quint32 pixelAt(const QByteArray &bmp, int x, int y)
{
    const int width = int(u32At(bmp, 18));
    const int height = int(u32At(bmp, 22));
    // Rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes and fill 12, 22 pixels take
    // 66 and fill 68.
    const int stride = (width * 3 + 3) / 4 * 4;
    // Rows are stored bottom-up, so y is turned round. In the 3 x 2 bitmap of
    // bitmapHeaderAndPixels() the pixel (0, 0) lies at 54 + 1 * 12 + 0 = 66.
    const qsizetype at = qsizetype(u32At(bmp, 10)) + qsizetype(height - 1 - y) * stride + x * 3;
    if (at < 0 || at + 3 > bmp.size())
        return 0xFFFFFFFF; // no colour: past the end of the file
    // The bytes are read as unsigned, since a char of 0x80 or more could turn negative and spill
    // into the other colours. They are stored blue, green, red and returned as 0xRRGGBB.
    const auto *p = reinterpret_cast<const unsigned char *>(bmp.constData() + at);
    return quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0];
}

} // namespace

// The tests work on folders made in a temporary directory. The environment variable and the system
// call hook outlast a single test, so the tests that set them put them back.
class TestDevice : public QObject {
    Q_OBJECT

private slots:
    void detection_data()
    {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QByteArray>("dat"); // currentmap.dat, none when empty
        QTest::addColumn<QStringList>("maps");  // expected, relative to the root; "-" for no device
        QTest::addColumn<bool>("current");
        // Music has no .pna file, so it must never appear among the expected map folders.
        const QStringList twoMaps{u"Europe/Europe.pna"_qs, u"USA_Canada/USA_Canada.pna"_qs, u"Music/"_qs};
        QTest::newRow("ttgo.bif with CurrentMap")
            << (QStringList{u"ttgo.bif=[TomTom]\nCurrentMap=USA_Canada\nDeviceName=GO\n"_qs} + twoMaps) << QByteArray()
            << QStringList{u"USA_Canada"_qs} << true;
        // The blanks around "=", the CR and the leading path are all put aside, and the letter
        // case is ignored. The result carries the folder's name as it is on disk, Europe.
        QTest::newRow("CurrentMap as a path in another case")
            << (QStringList{u"ttgo.bif=CurrentMap = /mnt/sdcard/EUROPE/\r\n"_qs} + twoMaps) << QByteArray()
            << QStringList{u"Europe"_qs} << true;
        // currentmap.dat is used here because ttgo.bif is present but names no map.
        QTest::newRow("ttgo.bif without CurrentMap, currentmap.dat")
            << (QStringList{u"ttgo.bif=DeviceName=GO 520\n"_qs} + twoMaps)
            << currentMapDat("/mnt/sdcard/Europe/") << QStringList{u"Europe"_qs} << true;
        // A folder counts as a map by the .pna file in it, in any letter case. As nothing names a
        // current map, currentMapKnown is false even with a single candidate.
        QTest::newRow("only a .pna")
            << QStringList{u"ttgo.bif=DeviceName=GO\n"_qs, u"Western_Europe/map.PNA"_qs, u"voices/"_qs,
                           u"Music/song.mp3"_qs}
            << QByteArray() << QStringList{u"Western_Europe"_qs} << false;
        QTest::newRow("two maps, no current one")
            << (QStringList{u"ttgo.bif=DeviceName=GO\n"_qs} + twoMaps) << QByteArray()
            << QStringList{u"Europe"_qs, u"USA_Canada"_qs} << false;
        // A name without a folder is dropped, and the result is the same as if no current map had
        // been named.
        QTest::newRow("CurrentMap names a folder that is gone")
            << (QStringList{u"ttgo.bif=CurrentMap=Asia\n"_qs} + twoMaps) << QByteArray()
            << QStringList{u"Europe"_qs, u"USA_Canada"_qs} << false;
        QTest::newRow("an older device: ttsystem")
            << QStringList{u"ttsystem=x"_qs, u"Benelux/Benelux.pna"_qs} << QByteArray()
            << QStringList{u"Benelux"_qs} << false;
        // An empty ttgo.bif is enough to make a device. Its empty map list is a different outcome
        // from "-", where no device is found at all.
        QTest::newRow("a device without a map") << QStringList{u"ttgo.bif="_qs, u"Music/"_qs} << QByteArray()
                                                 << QStringList{} << false;
        // Maps and a currentmap.dat do not make a device by themselves; it takes ttgo.bif or
        // ttsystem.
        QTest::newRow("no device") << twoMaps << currentMapDat("/mnt/sdcard/Europe/") << QStringList{u"-"_qs}
                                   << false;
    }
    void detection()
    {
        QFETCH(QStringList, tree);
        QFETCH(QByteArray, dat);
        QFETCH(QStringList, maps);
        QFETCH(bool, current);
        QTemporaryDir dir;
        makeTree(dir.path(), tree);
        // An empty dat means that the file is not made, not that it is made empty.
        if (!dat.isEmpty())
            QVERIFY(writeFile(dir.filePath(u"currentmap.dat"_qs), dat));
        const std::optional<TomTomDevice> device = deviceAt(dir.path());
        if (maps == QStringList{u"-"_qs}) {
            QVERIFY(!device);
            return;
        }
        QVERIFY(device);
        QCOMPARE(device->root, QDir(dir.path()).absolutePath());
        QStringList expected;
        // The folders are compared as a list, so their order is checked as well.
        for (const QString &m : maps)
            expected << dir.filePath(m);
        QCOMPARE(device->mapFolders, expected);
        QCOMPARE(device->currentMapKnown, current);
    }

    // The places themselves and the folders directly in them; each device
    // once, however it is reached.
    void findsDevicesInThePlaces()
    {
        QTemporaryDir dir;
        const QString media = dir.filePath(u"media"_qs);
        const QString mnt = dir.filePath(u"mnt"_qs);
        // deeper/inside lies two levels below the place and must not be found; GO 520 lies one
        // level below it.
        makeTree(media, {u"GO 520/ttgo.bif=CurrentMap=Europe"_qs, u"GO 520/Europe/"_qs, u"USB stick/photo.jpg"_qs,
                         u"deeper/inside/ttgo.bif="_qs});
        makeTree(mnt, {u"ttsystem="_qs, u"Benelux/Benelux.pna"_qs});
        QVERIFY(QFile::link(media + u"/GO 520"_qs, dir.filePath(u"link"_qs)));
        // The link leads to GO 520, which was already found through media, so the device is
        // reported once, under the path of the first place. A place that does not exist is passed
        // over without an error.
        const QList<TomTomDevice> found = findDevices({media, mnt, dir.filePath(u"link"_qs), dir.filePath(u"none"_qs)});
        QStringList roots;
        for (const TomTomDevice &d : found)
            roots << d.root;
        QCOMPARE(roots, (QStringList{media + u"/GO 520"_qs, mnt}));
        QCOMPARE(found.at(0).mapFolders, QStringList{media + u"/GO 520/Europe"_qs});
    }

    void searchPlaces()
    {
        // The doubled colon leaves an empty part, which is dropped instead of becoming a search
        // place.
        qputenv("QUILLMERE_DEVICE_ROOTS", "/a/b::/c");
        QCOMPARE(deviceSearchPlaces(), (QStringList{u"/a/b"_qs, u"/c"_qs}));
        // The variable replaces the mounted volumes too.
        QCOMPARE(mountedVolumeRoots(), QStringList());
        qunsetenv("QUILLMERE_DEVICE_ROOTS");
        const QStringList places = deviceSearchPlaces();
        QVERIFY(places.contains(u"/media"_qs) && places.contains(u"/mnt"_qs));
        QCOMPARE(places.last(), u"/mnt"_qs);
    }

    // The volumes are those mounted from a device file: no proc, sysfs or
    // tmpfs, however many the machine has.
    void volumeRootsSkipPseudoFileSystems()
    {
        // If the variable were still set, mountedVolumeRoots() would return nothing and the loop
        // below would check nothing.
        qunsetenv("QUILLMERE_DEVICE_ROOTS");
        QTemporaryDir dir;
        // Declared after dir, the mount is destroyed before it, while the folder still exists.
        ScopedMount pseudo;
        // Mounting needs rights the test may lack. Without them only the last check is left out,
        // and the machine's own mounts are still tested.
        const bool mounted = pseudo.tmpfs(dir.path(), "size=64k");
        QFile mountInfo(u"/proc/self/mounts"_qs);
        QVERIFY(mountInfo.open(QIODevice::ReadOnly));
        QSet<QString> fromDevices;
        QSet<QString> pseudoRoots;
        for (const QByteArray &line : mountInfo.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            // The file ends in a line break, so split() yields a last empty line, which has too
            // few fields.
            if (fields.size() < 3)
                continue;
            // The mount table separates its fields with blanks and writes a blank inside a path as
            // \040, which must be turned back before paths are compared.
            const QString root = QString::fromUtf8(fields[1]).replace(u"\\040"_qs, u" "_qs);
            (fields[0].startsWith('/') ? fromDevices : pseudoRoots).insert(root);
        }
        const QStringList roots = mountedVolumeRoots();
        // The check goes one way only: each root returned must be mounted from a device file, but
        // a device mount may be missing from the result.
        for (const QString &root : roots)
            QVERIFY2(fromDevices.contains(root), qPrintable(root));
        QVERIFY(!roots.contains(u"/proc"_qs) && !roots.contains(u"/sys"_qs));
        if (mounted)
            QVERIFY(!roots.contains(dir.path()));
    }

    // A volume root is a device itself or nothing: its folders are not
    // searched, as the places' are.
    void findsDevicesAtVolumeRoots()
    {
        QTemporaryDir dir;
        makeTree(dir.path(), {u"card/ttgo.bif=CurrentMap=Europe"_qs, u"card/Europe/"_qs,
                              u"stick/GO/ttgo.bif=CurrentMap=USA"_qs, u"stick/GO/USA/"_qs});
        const QString card = dir.filePath(u"card"_qs);
        // card is given twice and found once. stick holds a device only in its folder GO, which
        // would be found if stick were a place, but not as a volume.
        const QList<TomTomDevice> found = findDevices({}, {card, dir.filePath(u"stick"_qs), card});
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.at(0).root, card);
        QCOMPARE(found.at(0).mapFolders, QStringList{card + u"/Europe"_qs});
        // Found once whether by a place or as a volume.
        QCOMPARE(findDevices({dir.path()}, {card}).size(), 1);
    }

    void nameProblems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("plain") << u"Favourites"_qs << true;
        QTest::newRow("blanks and punctuation") << u"My POIs (2024) - #1"_qs << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("dot") << u"."_qs << false;
        QTest::newRow("dot dot") << u".."_qs << false;
        QTest::newRow("a path out") << u"../Favourites"_qs << false;
        QTest::newRow("backslash") << u"a\\b"_qs << false;
        // Each character stands between two letters, so the refusal cannot come from the rules for
        // the start or end of a name.
        for (const char *c : {"<", ">", ":", "\"", "|", "?", "*"})
            QTest::addRow("forbidden %s", c) << u"a"_qs + QLatin1String(c) + u"b"_qs << false;
        QTest::newRow("a control character") << u"a\tb"_qs << false;
        QTest::newRow("beyond ASCII") << u"Caf\u00e9"_qs << false;
        QTest::newRow("ends in a dot") << u"Favourites."_qs << false;
        QTest::newRow("ends in a blank") << u"Favourites "_qs << false;
        QTest::newRow("dots only") << u"...."_qs << false;
        QTest::newRow("longest for FAT") << QString(kMaxCategoryName, u'x') << true;
        QTest::newRow("too long for FAT with the temporary name") << QString(kMaxCategoryName + 1, u'x') << false;
        // Windows reserves these names in any letter case and also with an extension, so "nul.txt"
        // and "CON .ov2", with a blank before the dot, are refused too.
        for (const char *device : {"CON", "prn", "Aux", "NUL", "com1", "COM9", "lpt1", "LPT9", "nul.txt", "CON .ov2"})
            QTest::addRow("Windows device %s", device) << QString::fromLatin1(device) << false;
        // The rule must not reach too far: a longer word, a number outside 1 to 9, a missing
        // number, or a device name used as the extension is allowed.
        for (const char *like : {"CONTACTS", "com0", "com10", "Console", "nullable", "LPT", "x.con"})
            QTest::addRow("like a device: %s", like) << QString::fromLatin1(like) << true;
    }
    void nameProblems()
    {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        // An empty problem text means that the name is allowed. The wording of the problems is not
        // tested.
        QCOMPARE(categoryNameProblem(name).isEmpty(), allowed);
    }

    void asciiNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("accents dropped") << u"Caf\u00e9 cr\u00e8me \u00c0 la \u00e7a"_qs << u"Cafe creme A la ca"_qs;
        // The umlauts and ß become two letters, while other accents, as in the row above, merely
        // drop off.
        QTest::newRow("German spelt out") << u"M\u00fcller Stra\u00dfe \u00c4rzte \u00f6de"_qs
                                          << u"Mueller Strasse Aerzte oede"_qs;
        // Forbidden characters leave no gap or substitute, so the letters around them move
        // together.
        QTest::newRow("forbidden dropped") << u"a<b>:c\"d/e\\f|g?h*i"_qs << u"abcdefghi"_qs;
        // The result can be empty, so callers need a name to fall back on; categoryNameForFile()
        // gives "Favourites" for such a file.
        QTest::newRow("no Latin letters left") << u"\u6771\u4eac"_qs << QString();
        // The tab and the no-break space count as blanks: a run of them becomes one, and those at
        // either end go.
        QTest::newRow("blanks kept single") << u"  Bars \t and\u00a0Pubs  "_qs << u"Bars and Pubs"_qs;
        QTest::newRow("trailing dots") << u"Stops..."_qs << u"Stops"_qs;
        QTest::newRow("only dots") << u".."_qs << QString();
    }
    void asciiNames()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(asciiCategoryName(text), name);
        // This ties the two functions together: whatever asciiCategoryName() returns, unless
        // empty, must be a name that categoryNameProblem() accepts.
        if (!name.isEmpty())
            QVERIFY2(categoryNameProblem(name).isEmpty(), qPrintable(name));
    }

    void nameForFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::newRow("extension dropped") << u"/home/u/Caf\u00e9s.csv"_qs << u"Cafes"_qs;
        // For a packed file both extensions go, but only if the inner one is a known format:
        // "cams.tar.gz" below loses just its .gz.
        QTest::newRow("packed backup") << u"/tmp/backup.json.gz"_qs << u"backup"_qs;
        QTest::newRow("packed GeoJSON, letter case") << u"/tmp/Places.GeoJSON.GZ"_qs << u"Places"_qs;
        QTest::newRow("other double extension") << u"/tmp/cams.v2.csv"_qs << u"cams.v2"_qs;
        QTest::newRow("packed, not a format") << u"/tmp/cams.tar.gz"_qs << u"cams.tar"_qs;
        QTest::newRow("hidden file") << u"/tmp/.hidden.csv"_qs << u"hidden"_qs;
        // "nul" would be refused as a category name, so the fallback takes its place.
        QTest::newRow("a Windows device") << u"/tmp/nul.csv"_qs << u"Favourites"_qs;
        QTest::newRow("too long") << u"/tmp/"_qs + QString(300, u'y') + u".csv"_qs << QString(kMaxCategoryName, u'y');
        QTest::newRow("nothing left") << u"/tmp/\u6771\u4eac.gpx"_qs << u"Favourites"_qs;
    }
    void nameForFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QCOMPARE(categoryNameForFile(file), name);
    }

    void savesTheCategoryAndItsIcon()
    {
        QTemporaryDir dir;
        const QString map = dir.filePath(u"Europe"_qs);
        makeTree(dir.path(), {u"Europe/Europe.pna"_qs});
        const PoiList list = somePois(100);
        // The fields are the map folder, the category name and the icon's bytes;
        // existingCategory() sets a fourth, whether to replace.
        CategorySave save{map, u"Speed cams"_qs, builtinIcon(u"star"_qs)};
        const QStringList written = saveCategory(list, save).written;
        // The list names the category file before the icon.
        QCOMPARE(written, (QStringList{map + u"/Speed cams.ov2"_qs, map + u"/Speed cams.bmp"_qs}));
        QCOMPARE(readFile(written.at(0)), formatOv2Indexed(list, false));
        QCOMPARE(readFile(written.at(1)), builtinIcon(u"star"_qs));
        // Without an icon only the .ov2 is written.
        QCOMPARE(saveCategory(list, {map, u"Plain"_qs}).written, QStringList{map + u"/Plain.ov2"_qs});
        // The full listing also shows that the map file is still there and that no temporary file
        // stayed behind.
        QCOMPARE(entries(map), (QStringList{u"Europe.pna"_qs, u"Plain.ov2"_qs, u"Speed cams.bmp"_qs,
                                            u"Speed cams.ov2"_qs}));
    }

    // An existing category, in any letter case, is replaced only when asked,
    // and then under its own name: the card does not tell case apart.
    void existingCategory()
    {
        QTemporaryDir dir;
        const QString map = dir.path();
        QVERIFY(writeFile(map + u"/favourites.OV2"_qs, kOldCategory));
        QVERIFY(writeFile(map + u"/FAVOURITES.bmp"_qs, kOldCategory));
        QCOMPARE(existingCategoryFile(map, u"Favourites"_qs), map + u"/favourites.OV2"_qs);
        const PoiList list = somePois(3);
        // Reaching QFAIL means that no exception came. It ends the test there, so the old bytes
        // are compared only after a refusal.
        try {
            saveCategory(list, {map, u"Favourites"_qs, builtinIcon(u"flag"_qs)});
            QFAIL("an existing category was replaced without being asked");
        } catch (const QuillmereError &e) {
            QVERIFY2(e.message().contains(map + u"/favourites.OV2"_qs), qPrintable(e.message()));
        }
        QCOMPARE(readFile(map + u"/favourites.OV2"_qs), kOldCategory);
        const QStringList written =
            saveCategory(list, {map, u"Favourites"_qs, builtinIcon(u"flag"_qs), /*replace=*/true}).written;
        QCOMPARE(written, (QStringList{map + u"/favourites.OV2"_qs, map + u"/FAVOURITES.bmp"_qs}));
        // A file system that tells case apart would keep a newly made "Favourites.ov2" beside the
        // old file, and this listing would then show a third entry.
        QCOMPARE(entries(map), (QStringList{u"FAVOURITES.bmp"_qs, u"favourites.OV2"_qs}));
        QCOMPARE(readFile(map + u"/favourites.OV2"_qs), formatOv2Indexed(list, false));
    }

    // No name ever writes outside the map folder, or at all when refused.
    void refusedNamesWriteNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("dot dot") << u".."_qs;
        QTest::newRow("a path out") << u"../escape"_qs;
        QTest::newRow("absolute") << u"/tmp/escape"_qs;
        QTest::newRow("beyond ASCII") << u"Caf\u00e9"_qs;
        QTest::newRow("Windows device") << u"nul"_qs;
        QTest::newRow("too long") << QString(kMaxCategoryName + 1, u'x');
    }
    void refusedNamesWriteNothing()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        makeTree(dir.path(), {u"Europe/Europe.pna"_qs});
        // The folder and icon are valid, which leaves the name as the reason for the exception.
        QVERIFY_THROWS_EXCEPTION(QuillmereError,
                                 saveCategory(somePois(2), {dir.filePath(u"Europe"_qs), name, builtinIcon(u"home"_qs)}));
        // The parent folder is listed as well because "../escape" would land there and not in
        // Europe.
        QCOMPARE(entries(dir.path()), QStringList{u"Europe"_qs});
        QCOMPARE(entries(dir.filePath(u"Europe"_qs)), QStringList{u"Europe.pna"_qs});
    }

    // A device pulled out mid-write keeps the temporary file; the next save
    // to that folder removes it and says so. Only names with our mark go,
    // and only those that no save holds: never a file of the user's.
    void leftoverTemporaryFilesGo()
    {
        QTemporaryDir dir;
        const QString map = dir.path();
        // What is removed has .ov2 or .bmp in any letter case, then ".quillmere-" and exactly six
        // characters.
        const QStringList leftovers{u"Favourites.ov2.quillmere-aBcdE1"_qs, u"Cams.bmp.quillmere-ZZooQq"_qs,
                                    u"x.OV2.quillmere-000000"_qs};
        // These come close without matching: six characters without the mark, or the mark with
        // three or seven characters after it.
        const QStringList others{u"Europe.pna"_qs, u"Keep.ov2"_qs, u"Keep.ov2.backup"_qs,
                                 u"Speedcams.ov2.Backup"_qs, u"Logo.bmp.Winter"_qs, u"Other.ov2.aB3dE9"_qs,
                                 u"x.ov2.quillmere-abc"_qs, u"x.ov2.quillmere-abcdefg"_qs};
        for (const QString &f : leftovers + others)
            QVERIFY(writeFile(map + u'/' + f, "x"));
        // A save in progress beside it, through a named temporary file.
        setSystemCallFaultHook([](SystemCall c) { return c == SystemCall::CreateUnnamed ? EOPNOTSUPP : 0; });
        // The hook makes the creation of an unnamed file fail, so this save works through a named
        // one. Until commit() that file looks just like a leftover, except that a save holds it.
        AtomicFile live(map + u"/Live.ov2"_qs);
        live.write("live");
        const QStringList inProgress = entries(map).filter(u"Live.ov2.quillmere-"_qs);
        QCOMPARE(inProgress.size(), 1);

        // The new category shares no name with the leftovers: the cleaning covers the whole
        // folder, not just the files of the category being saved.
        const CategorySaved saved = saveCategory(somePois(2), {map, u"New"_qs});
        QStringList removed;
        for (const QString &f : leftovers)
            removed << map + u'/' + f;
        // Both lists are sorted because the order in which leftovers are reported is not part of
        // the test.
        removed.sort();
        QStringList reported = saved.leftovers;
        reported.sort();
        QCOMPARE(reported, removed);
        QStringList expected = others + inProgress + QStringList{u"New.ov2"_qs};
        expected.sort();
        QCOMPARE(entries(map), expected);
        // The save in progress goes on undisturbed.
        live.commit();
        setSystemCallFaultHook({});
        QCOMPARE(readFile(map + u"/Live.ov2"_qs), QByteArray("live"));
    }

    // Two saves into one folder at once, each cleaning up before it writes
    // through a named temporary file, as on FAT: both succeed every time.
    void twoSavesAtOnce()
    {
        QTemporaryDir dir;
        const QString map = dir.path();
        setSystemCallFaultHook([](SystemCall c) { return c == SystemCall::CreateUnnamed ? EOPNOTSUPP : 0; });
        // The exception is caught inside the lambda because one that left the thread would end the
        // program. Each thread writes to a string of its own, so no lock is needed.
        const auto saveMany = [&](const QString &name, QString *error) {
            try {
                // The last argument, true, allows replacing, which is needed from the second round
                // on, when the files of the first are there.
                for (int i = 0; i < 40; ++i)
                    saveCategory(somePois(200 + i), {map, name, builtinIcon(u"star"_qs), true});
            } catch (const QuillmereError &e) {
                *error = e.message();
            }
        };
        QString firstError, secondError;
        {
            // The threads are joined where this block ends. Only after that are the hook taken
            // away and the error strings read.
            std::jthread first(saveMany, u"First"_qs, &firstError);
            std::jthread second(saveMany, u"Second"_qs, &secondError);
        }
        setSystemCallFaultHook({});
        QCOMPARE(firstError, QString());
        QCOMPARE(secondError, QString());
        QCOMPARE(entries(map), (QStringList{u"First.bmp"_qs, u"First.ov2"_qs, u"Second.bmp"_qs, u"Second.ov2"_qs}));
        // The last round has i = 39, so the file must hold the list of 200 + 39 = 239 entries.
        QCOMPARE(readFile(map + u"/Second.ov2"_qs), formatOv2Indexed(somePois(239), false));
    }

    // A full card: the error names the file, the old category stays whole
    // and no temporary file is left; also when a second thread is formatting
    // pieces of the file as the card fills.
    void fullDevice_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one piece") << 4000;
        QTest::newRow("pieces formatted in turns") << 60000;
    }
    void fullDevice()
    {
        QFETCH(int, count);
        QTemporaryDir dir;
        const QString map = dir.path();
        QVERIFY(writeFile(map + u"/Favourites.ov2"_qs, kOldCategory));
        const QStringList before = entries(map);
        QString error;
        {
            // The limit is 16384 bytes, while the names of 4000 entries alone take at least 4000 *
            // 48 = 192000, so the write must fail. The block ends the limit before the checks
            // below.
            FileSizeLimit limit(16 * 1024);
            try {
                saveCategory(somePois(count), {map, u"Favourites"_qs, {}, true});
            } catch (const QuillmereError &e) {
                error = e.message();
            }
        }
        // Had no exception come, error would still be empty and this check would fail.
        QVERIFY2(error.contains(map + u"/Favourites.ov2"_qs), qPrintable(error));
        QCOMPARE(readFile(map + u"/Favourites.ov2"_qs), kOldCategory);
        QCOMPARE(entries(map), before);
    }

    // The same on a real, small card that fills up while the icon is
    // written after the category.
    void fullTmpfs()
    {
        QTemporaryDir dir;
        ScopedMount mount;
        // Without the right to mount the test is skipped, not failed; fullDevice() covers a
        // failing write without mounting anything.
        if (!mount.tmpfs(dir.path(), "size=64k"))
            QSKIP("cannot mount a tmpfs here (needs root or CAP_SYS_ADMIN)");
        const QString map = dir.path();
        QVERIFY(writeFile(map + u"/Favourites.ov2"_qs, kOldCategory));
        // 64k is 65536 bytes, again far less than the 192000 or more that the names need.
        QVERIFY_THROWS_EXCEPTION(QuillmereError, saveCategory(somePois(4000), {map, u"Favourites"_qs, {}, true}));
        QCOMPARE(readFile(map + u"/Favourites.ov2"_qs), kOldCategory);
        QCOMPARE(entries(map), QStringList{u"Favourites.ov2"_qs});
    }

    void readOnlyDevice()
    {
        QTemporaryDir dir;
        const QString map = dir.filePath(u"Europe"_qs);
        makeTree(dir.path(), {u"Europe/Favourites.ov2=old"_qs});
        ScopedMount mount;
        // Permission bits do not stop root, so root gets a read-only mount, while other users lose
        // the write permission on the folder.
        if (geteuid() == 0) {
            if (!mount.readOnlyBind(map))
                QSKIP("running as root without the right to mount: permission bits do not stop root");
        } else {
            QVERIFY(QFile::setPermissions(map, QFile::ReadOwner | QFile::ExeOwner));
        }
        QString error;
        try {
            saveCategory(somePois(5), {map, u"Favourites"_qs, builtinIcon(u"star"_qs), true});
        } catch (const QuillmereError &e) {
            error = e.message();
        }
        // The write permission comes back before the checks, since a failed check returns at once
        // and QTemporaryDir could not then empty the folder.
        QFile::setPermissions(map, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(error.contains(map + u"/Favourites.ov2"_qs), qPrintable(error));
        QCOMPARE(readFile(map + u"/Favourites.ov2"_qs), QByteArray("old"));
        QCOMPARE(entries(map), QStringList{u"Favourites.ov2"_qs});
    }

    // The header of a 24-bit bitmap, rows bottom-up and padded to 4 bytes,
    // and the transparency rule at its edges.
    void bitmapHeaderAndPixels()
    {
        // 3 x 2: rows of 9 bytes padded to 12.
        const std::vector<quint32> argb{
            0xFF102030, 0x7F00FF00, 0x80ABCDEF, // top row: opaque, under half, half
            0xFFFF00FF, 0x00000000, 0xFF000000, // opaque magenta, transparent, black
        };
        const QByteArray bmp = encodeCategoryBitmap(3, 2, argb);
        // 54 is the file header of 14 bytes and the info header of 40; each of the two rows adds
        // 12.
        QCOMPARE(bmp.size(), 54 + 2 * 12);
        QCOMPARE(bmp.left(2), QByteArray("BM"));
        QCOMPARE(u32At(bmp, 2), quint32(bmp.size()));
        QCOMPARE(u32At(bmp, 10), 54u);  // pixels start
        QCOMPARE(u32At(bmp, 14), 40u);  // BITMAPINFOHEADER
        QCOMPARE(u32At(bmp, 18), 3u);   // width
        QCOMPARE(u32At(bmp, 22), 2u);   // height, positive: bottom-up
        QCOMPARE(u16At(bmp, 26), quint16(1));
        QCOMPARE(u16At(bmp, 28), quint16(24));
        QCOMPARE(u32At(bmp, 30), 0u); // uncompressed
        // The size of the pixel data, 2 * 12, padding included.
        QCOMPARE(u32At(bmp, 34), 24u);
        // The bottom row comes first, blue green red.
        QCOMPARE(bmp.mid(54, 12), QByteArray::fromHex("FE00FE" "FF00FF" "000000" "000000"));
        // The second pixel, with alpha 0x7F, becomes magenta, the mark for transparent. The third,
        // with 0x80, keeps its colour in full without blending. Three zero bytes pad the row.
        QCOMPARE(bmp.mid(66, 12), QByteArray::fromHex("302010" "FF00FF" "EFCDAB" "000000"));
        QCOMPARE(pixelAt(bmp, 0, 0), 0x102030u);
        // Magenta that was opaque in the source is stored as FE00FE, one step off, so that it is
        // not taken for transparent.
        QCOMPARE(pixelAt(bmp, 0, 1), 0xFE00FEu);
    }

    void builtinIcons_data()
    {
        QTest::addColumn<QString>("name");
        // The rows come from the list of names itself, so an icon added there is tested without a
        // change here.
        for (const QString &name : builtinIconNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void builtinIcons()
    {
        QFETCH(QString, name);
        const QByteArray bmp = builtinIcon(name);
        // 22 pixels of 3 bytes are 66, padded to 68, so the file has 54 + 22 * 68 = 1550 bytes.
        QCOMPARE(bmp.size(), 54 + 22 * 68);
        QCOMPARE(u32At(bmp, 18), 22u);
        QCOMPARE(u32At(bmp, 22), 22u);
        QCOMPARE(u16At(bmp, 28), quint16(24));
        QCOMPARE(u32At(bmp, 30), 0u);
        // Drawn on a round or rounded plate: transparent corners, a solid middle.
        QCOMPARE(pixelAt(bmp, 0, 0), 0xFF00FFu);
        QCOMPARE(pixelAt(bmp, 21, 21), 0xFF00FFu);
        // (11, 2) lies in the middle near the top edge, where the plate must already cover the
        // transparent ground.
        QVERIFY(pixelAt(bmp, 11, 2) != 0xFF00FFu);
    }

    // An unknown name yields empty bytes rather than an exception, so a caller has to check for
    // them.
    void unknownBuiltinIcon() { QVERIFY(builtinIcon(u"unicorn"_qs).isEmpty()); }
};

QTEST_GUILESS_MAIN(TestDevice)
#include "tst_core_device.moc"
