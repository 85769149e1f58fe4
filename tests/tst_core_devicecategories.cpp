// The categories on a device: listing a map folder (counts, indexed or
// plain, icons, damage, letter case), re-indexing a file record for record,
// and renaming, removing and changing the icon of a category, also on a
// device that lets the program down.
#include "core/device/CategoryIcon.h"
#include "core/device/DeviceCategories.h"
#include "core/formats/Ov2File.h"
#include "core/formats/Ov2Tree.h"
#include "core/io/SystemCallFaults.h"
#include "core/PoiBounds.h"
#include "core/QuillmereError.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/Ov2Bytes.h"
#include "tests/support/PoiTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <functional>

#include <sys/mount.h>

using namespace quillmere;
using namespace testsupport;
using namespace testsupport::ov2bytes;

namespace {

// Builds the same list on each call, so a file written from it can be compared byte for byte with
// one written elsewhere. POIs 0, 3, 6 and so on carry a second string and the others leave it
// empty, which mixes the two cases. The coordinates scatter: POI 0 lies at 1337770, 5251627 and
// POI 1 at 1345689, 5236898. The product i * 104729 is computed in int and passes its range from i
// = 20506 on; the largest list used here has 6000.
PoiList pois(int count)
{
    PoiList list;
    for (int i = 0; i < count; ++i)
        list.append("Place " + QByteArray::number(i), i % 3 ? QByteArray() : "id-" + QByteArray::number(i),
                    1337770 + (i * 7919) % 50000, 5251627 - (i * 104729) % 30000);
    return list;
}

// The bounds are worked out from the same generated list that is written.
QByteArray plainFile(int count) { return formatOv2(pois(count), poiBounds(pois(count)), false); }

// Hidden and system entries are included so that a leftover temporary file or a dangling link
// shows up in a comparison. The order tells letter case apart, capitals first, so expected lists
// have "Bars.BMP" before "Bars.ov2".
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A category as a test writes it down: NAME|POIS|indexed or plain|icon
// file name or -, and "damaged" when it is.
QString describe(const DeviceCategory &c)
{
    // For example "Broken|5|indexed|BROKEN.bmp|damaged". The last part brings its own bar, so a
    // sound category ends right after its icon.
    return u"%1|%2|%3|%4%5"_qs.arg(c.name)
        .arg(c.pois)
        .arg(c.indexed ? u"indexed"_qs : u"plain"_qs)
        .arg(c.iconPath.isEmpty() ? u"-"_qs : QFileInfo(c.iconPath).fileName())
        .arg(c.damage.isEmpty() ? QString() : u"|damaged"_qs);
}

// Turns a throw into a string that a check can search. An empty result means that nothing was
// thrown, so a contains() check on it also fails when the call wrongly succeeds. Exceptions of
// other types pass through and fail the test.
QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const QuillmereError &e) {
        return e.message();
    }
    return {};
}

// Makes each rename that `fails` names (counted from 1) fail with EIO
// while it lives.
class FailingRenames {
public:
    // The hook captures this object to reach its counter, so the object has to stay where it is
    // while the hook is set. The list is captured by value.
    explicit FailingRenames(QList<int> fails)
    {
        setSystemCallFaultHook([this, fails](SystemCall c) {
            // The order of the two conditions matters: && stops at other system calls, so the
            // counter goes up for renames alone. With {2, 3}, the first rename goes through and
            // the next two get EIO.
            return c == SystemCall::Rename && fails.contains(++renames_) ? EIO : 0;
        });
    }
    // An empty hook ends the faults. Without this the hook would go on using a destroyed counter.
    ~FailingRenames() { setSystemCallFaultHook({}); }

private:
    int renames_ = 0;
};

// A file mounted over another, which can then be neither removed nor
// renamed (EBUSY), as a file the system holds on to.
class BusyFile {
public:
    // False when the mount was refused, as it is without the privilege for it. A test has to look
    // at this and skip, since the file is then an ordinary one that can be removed.
    bool mounted = false;
    explicit BusyFile(const QString &path) : path_(QFile::encodeName(path))
    {
        // A bind mount needs an existing target, so the file has to be written before this object
        // is made.
        mounted = ::mount("/dev/null", path_.constData(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~BusyFile()
    {
        // Unmounts only what was mounted here. MNT_DETACH takes the mount out of the tree at once
        // even if something still has the file open, so that the folder can be cleared afterwards.
        if (mounted)
            umount2(path_.constData(), MNT_DETACH);
    }

private:
    // Kept because the destructor needs the same path again to unmount.
    QByteArray path_;
};

// Not a real bitmap. The tests only compare these bytes to tell whether the old icon is still
// there.
const QByteArray kIcon = "an icon of the user's";

} // namespace

// Qt Test calls each private slot as a test, and a slot whose name ends in _data fills the table
// for the slot it is named after. The test then runs once per row, with init() before each run.
// The tests share nothing but the temporary folder, whose map folder starts empty every time.
class TestDeviceCategories : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The map folder under test, set by init(). Some tests mount a file system over it.
    QString map_;

    QString at(const QString &name) const { return map_ + u'/' + name; }

private slots:
    // Clears the map folder before each test and each data row, so files of an earlier row, or of
    // one that failed half-way, cannot show up in a listing. The removal is not checked because
    // the folder does not exist yet the first time.
    void init()
    {
        QVERIFY(dir_.isValid());
        map_ = dir_.filePath(u"Europe"_qs);
        QDir(map_).removeRecursively();
        QVERIFY(QDir().mkpath(map_));
    }

    // A file's POIs, whether it is indexed, and its damage.
    void readsOneFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("indexed");
        QTest::addColumn<QString>("damage");
        // 43 bytes in all: "One" takes 13 bytes before the name, 3 letters and a closing zero, 17
        // together, and the extended record takes 26. The rows below that cut off a third record
        // therefore name byte 43.
        const QByteArray two = simple("One", 1, 2) + extended("Two", "id", "third", 3, 4);
        QTest::newRow("empty file") << QByteArray() << 0 << false << QString();
        QTest::newRow("no skipper") << two << 2 << false << QString();
        // This row and the next pin the limit: a file without skippers still counts as indexed
        // with 64 POIs, since they make up one area, and no longer does with 65.
        QTest::newRow("plain writer, 64 POIs") << plainFile(64) << 64 << true << QString();
        QTest::newRow("plain writer, 65 POIs") << plainFile(65) << 65 << false << QString();
        QTest::newRow("indexed writer, 5000 POIs") << formatOv2Indexed(pois(5000), false) << 5000 << true << QString();
        QTest::newRow("deleted records are not counted")
            << skipper(21) + deleted(7) + two + deleted(0) << 2 << true << QString();
        // A skipper that covers only itself: the POIs after it lie
        // outside every area, where a device cannot step over them.
        QTest::newRow("70 POIs outside a small skipper's area") << skipper(21) + manyRecords(70) << 70 << false
                                                                << QString();
        // The same layout with fewer POIs. What lies outside the areas is held to the same limit
        // as an area, so 60 pass where 70 do not.
        QTest::newRow("60 POIs outside a small skipper's area") << skipper(21) + manyRecords(60) << 60 << true
                                                                << QString();
        const QByteArray sixty = manyRecords(60);
        // A skipper's length includes its own 21 bytes. The outer one covers three skippers and
        // both groups of 60, each inner one itself and its 60. No area holds more than 60 POIs
        // directly, so the 120 count as indexed.
        QTest::newRow("two areas of 60 under one")
            << skipper(quint32(21 * 3 + 2 * sixty.size())) + skipper(quint32(21 + sixty.size())) + sixty
                   + skipper(quint32(21 + sixty.size())) + sixty
            << 120 << true << QString();
        const QByteArray seventy = manyRecords(70);
        // Here the outer skipper holds an area of 60 and, next to it, 70 loose POIs. Those 70
        // belong directly to the outer area and are too many for it, although the skippers cover
        // the whole file.
        QTest::newRow("70 POIs beside an area")
            << skipper(quint32(21 * 2 + sixty.size() + seventy.size())) + skipper(quint32(21 + sixty.size())) + sixty
                   + seventy
            << 130 << false << QString();
        QByteArray wrongLength = simple("Long L", 5, 6);
        // Bytes 1 to 4 hold the record's length, after the type byte. The true length is 20, and
        // 99 would reach past the end of the 63-byte file. The record is still read, and the two
        // after it are found, without any damage reported.
        wrongLength.replace(1, 4, u32(99));
        QTest::newRow("a POI whose L disagrees") << wrongLength + two << 3 << false << QString();
        // "Before" takes 13 + 6 + 1 = 20 bytes, so the first bad byte is byte 20, counted from 0.
        // Reading picks up again at "After", and both POIs count.
        QTest::newRow("unreadable bytes")
            << simple("Before", 1, 1) + QByteArray("\7\7\7") + simple("After", 2, 2) << 2 << false
            << u"Unreadable bytes were skipped: 3 bytes in all, the first at byte 20; stretches skipped: 1."_qs;
        // A deleted record's type byte and length field alone take 5 bytes, so a length of 4
        // cannot be right. Those 5 bytes are skipped as unreadable and the POI after them is still
        // found.
        QTest::newRow("a deleted record too short")
            << simple("Before", 1, 1) + QByteArray(1, '\0') + u32(4) + simple("After", 2, 2) << 2 << false
            << u"Unreadable bytes were skipped: 5 bytes in all, the first at byte 20; stretches skipped: 1."_qs;
        // 16 bytes hold the 13 before the name and the letters "Cut". With its position complete
        // the record still counts as a POI, hence 3, and the file is reported as damaged as well.
        QTest::newRow("cut off inside a name")
            << two + simple("Cut off", 7, 8).left(16) << 3 << false << u"The file ends inside the record at byte 43."_qs;
        // 9 bytes end after the first coordinate. Without a full position there is no POI to
        // count, so the count stays at 2.
        QTest::newRow("cut off before the name")
            << two + simple("Cut off", 7, 8).left(9) << 2 << false << u"The file ends inside the record at byte 43."_qs;
        QTest::newRow("cut off inside a skipper")
            << two + skipper(21).left(10) << 2 << false << u"The file ends inside the record at byte 43."_qs;
    }
    void readsOneFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, count);
        QFETCH(bool, indexed);
        QFETCH(QString, damage);
        QVERIFY(writeFile(at(u"Cafes.ov2"_qs), file));
        const DeviceCategory c = readCategory(at(u"Cafes.ov2"_qs));
        QCOMPARE(c.pois, count);
        QCOMPARE(c.indexed, indexed);
        QCOMPARE(c.damage, damage);
        // The size is that of the file on disk, damaged parts included.
        QCOMPARE(c.bytes, file.size());
        // The count is the reader's.
        QCOMPARE(c.pois, readOv2(file).records.count());
    }

    // A map folder: its .ov2 files only, in their letter case, sorted
    // without regard to case, each with its icon found whatever its case.
    void listsAMapFolder()
    {
        // The files are written out of order and in mixed letter case, so the sorting and the
        // search for icons both have something to do. "Zoo.ov2" has to find "zoo.BMP", where name
        // and extension both differ in case.
        QVERIFY(writeFile(at(u"Zoo.ov2"_qs), plainFile(3)));
        QVERIFY(writeFile(at(u"zoo.BMP"_qs), kIcon));
        QVERIFY(writeFile(at(u"apple.OV2"_qs), plainFile(100)));
        QVERIFY(writeFile(at(u"Broken.ov2"_qs), plainFile(5) + "\7\7"));
        QVERIFY(writeFile(at(u"BROKEN.bmp"_qs), kIcon));
        // Two categories whose names differ in case alone. Both have to be listed, and the
        // expected list puts "Banana" before "banana" so that the order of such a pair is fixed.
        // This needs a test disk that tells letter case apart.
        QVERIFY(writeFile(at(u"banana.ov2"_qs), formatOv2Indexed(pois(1000), false)));
        QVERIFY(writeFile(at(u"Banana.ov2"_qs), plainFile(1)));
        // Not categories: an icon alone, other files, our temporary file, a
        // folder named like a category.
        QVERIFY(writeFile(at(u"Logo.bmp"_qs), kIcon));
        QVERIFY(writeFile(at(u"notes.txt"_qs), "notes"));
        // The name has ".ov2" in the middle but does not end in it.
        QVERIFY(writeFile(at(u"Cafes.ov2.quillmere-Ab3dE9"_qs), plainFile(2)));
        QVERIFY(QDir().mkpath(at(u"Folder.ov2"_qs)));
        // An extension with no name in front of it gives no category.
        QVERIFY(writeFile(at(u".ov2"_qs), plainFile(2)));
        // A link to nowhere: listed, with why it cannot be read.
        QVERIFY(QFile::link(at(u"gone.ov2.target"_qs), at(u"Gone.ov2"_qs)));

        const QList<DeviceCategory> list = categoriesIn(map_);
        QStringList described;
        for (const DeviceCategory &c : list)
            described << describe(c);
        // The parentheses around the list are needed: QCOMPARE is a macro, and the commas inside
        // the braces would otherwise split it into more arguments.
        QCOMPARE(described, (QStringList{u"apple|100|plain|-"_qs, u"Banana|1|indexed|-"_qs,
                                         u"banana|1000|indexed|-"_qs, u"Broken|5|indexed|BROKEN.bmp|damaged"_qs,
                                         u"Gone|0|plain|-|damaged"_qs, u"Zoo|3|indexed|zoo.BMP"_qs}));
        // The path keeps the spelling on disk, "apple.OV2", while the name drops the extension.
        // The positions used from here on follow the sorted order just checked: 3 is "Broken", 4
        // is "Gone" and 5 is "Zoo".
        QCOMPARE(list.at(0).filePath, at(u"apple.OV2"_qs));
        QCOMPARE(list.at(0).bytes, plainFile(100).size());
        QCOMPARE(list.at(5).iconPath, at(u"zoo.BMP"_qs));
        QVERIFY2(list.at(4).damage.contains(at(u"Gone.ov2"_qs)), qPrintable(list.at(4).damage));
        QVERIFY2(list.at(3).damage.contains(u"Unreadable bytes"_qs), qPrintable(list.at(3).damage));
        // readCategory finds the same icon on its own.
        QCOMPARE(readCategory(at(u"Broken.ov2"_qs)).iconPath, at(u"BROKEN.bmp"_qs));
    }

    void emptyAndMissingFolders()
    {
        // An empty folder gives an empty list, while a missing folder, or a file where the folder
        // should be, is an error that names the path.
        QVERIFY(categoriesIn(map_).isEmpty());
        const QString missing = dir_.filePath(u"USA"_qs);
        QVERIFY(errorOf([&] { categoriesIn(missing); }).contains(missing));
        QVERIFY(writeFile(at(u"file"_qs), "a file"));
        QVERIFY(errorOf([&] { categoriesIn(at(u"file"_qs)); }).contains(at(u"file"_qs)));
    }

    // Every POI record comes back byte for byte, in areas that a walk of
    // their own finds sound; only deleted records and old skippers go.
    void reindexKeepsEveryRecord_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<QByteArray>>("expected"); // empty: the file's own POI records
        QTest::newRow("plain writer") << plainFile(1000) << QList<QByteArray>{};
        // The old skippers need not fit the records around them. Both they and the deleted record
        // have to disappear, while all 500 POI records stay.
        QTest::newRow("third strings, deleted records, old skippers")
            << skipper(21) + manyRecords(300) + deleted(40) + skipper(9999, 1, 1, 1, 1) + manyRecords(200, "More ")
            << QList<QByteArray>{};
        QTest::newRow("already indexed") << formatOv2Indexed(pois(3000), false) << QList<QByteArray>{};
        // The names contain 1, 2 and 3, bytes that also open records. A reader that looked for
        // record starts inside a name would cut these apart.
        QTest::newRow("names with bytes of every value")
            << simple("\x01\x02\x03\xff\xe9 \t", 1, 2) + extended("\x03", "\x02", "\x01\x7f", 3, 4)
            << QList<QByteArray>{};
        QTest::newRow("one POI") << simple("Alone", -5, -6) << QList<QByteArray>{};
        // Nothing is left to index here. The expected list is empty both before and after it is
        // filled in from the file, so the result has to be a file without POIs that reads as
        // plain.
        QTest::newRow("only deleted records") << deleted(3) + deleted(10) << QList<QByteArray>{};
        QTest::newRow("empty file") << QByteArray() << QList<QByteArray>{};
        QByteArray wrongLength = extended("Long L", "id", "3rd", 5, 6);
        // Copied before the length is overwritten, so it keeps the true length of 27 bytes where
        // the file claims 7. The row spells out its expected records because the repaired one is
        // not in the file byte for byte.
        const QByteArray right = wrongLength;
        wrongLength.replace(1, 4, u32(7));
        QTest::newRow("a POI whose L disagrees gets the right one")
            << wrongLength + simple("Other", 1, 1) << QList<QByteArray>{right, simple("Other", 1, 1)};
    }
    void reindexKeepsEveryRecord()
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<QByteArray>, expected);
        if (expected.isEmpty())
            expected = poiRecords(file);
        // Indexing may put the records in another order, so the lists are compared sorted. Unlike
        // a set, a sorted list still shows a record that was dropped or written twice.
        std::sort(expected.begin(), expected.end());
        const QString path = at(u"Speedcams.ov2"_qs);
        QVERIFY(writeFile(path, file));
        const ReindexResult result = reindexOv2File(path, false);
        QCOMPARE(result.kept, expected.size());
        QCOMPARE(result.lost, 0);
        QCOMPARE(result.damage, QString());
        const QByteArray indexed = readFile(path);
        const IndexWalk walk = IndexWalker(indexed).run();
        QVERIFY2(walk.fault.isEmpty(), qPrintable(walk.fault));
        QCOMPARE(walk.records, expected);
        // A walk without a fault does not show that the areas are small enough to be of use, so
        // the largest one is checked on its own.
        QVERIFY(walk.largestArea <= kOv2LeafPois);
        QCOMPARE(readCategory(path).indexed, !expected.isEmpty());
        // The new file is written beside the old one first, and nothing of it may remain.
        QCOMPARE(entries(map_), QStringList{u"Speedcams.ov2"_qs});
    }

    // The same tree as the indexed writer's, for a file the indexed writer
    // could have made.
    void reindexGivesTheWritersTree()
    {
        const QString path = at(u"Favourites.ov2"_qs);
        QVERIFY(writeFile(path, plainFile(2000)));
        reindexOv2File(path, false);
        // Byte for byte, so the order of the records and the skippers have to agree as well, not
        // just the set of POIs.
        QCOMPARE(readFile(path), formatOv2Indexed(pois(2000), false));
    }

    // A damaged file is left as it is, unless forced: then what could be
    // read is written, and what was lost counted.
    void reindexDamaged_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<QByteArray>>("readable");
        QTest::addColumn<int>("lost");
        // No byte 2 inside the records: the search after damage stops at
        // the start of a simple record only.
        const QByteArray a = simple("A", 100, 100), b = extended("B", "id", "3rd", 300, 300),
                         c = simple("C", 500, 500);
        // After the two bad bytes the search passes over the extended record B and stops at C,
        // which is a simple one. B goes with the skipped stretch, and the loss is counted as 1.
        QTest::newRow("unreadable bytes") << a + "\7\7" + b + c << QList<QByteArray>{a, c} << 1;
        // Losses are counted by stretch, not by POI: the lone byte before C counts as one although
        // it held no record, and the second stretch, which takes B with it to the end of the file,
        // as the other.
        QTest::newRow("two stretches") << a + "\7" + c + "\x09\x09" + b << QList<QByteArray>{a, c} << 2;
        // 14 of the 15 bytes are there, so only the zero that closes the name is missing.
        // Re-indexing still does not write such a record but counts it as lost.
        QTest::newRow("cut off inside a name") << a + b + c.left(14) << QList<QByteArray>{a, b} << 1;
        QTest::newRow("cut off before the name") << a + b + c.left(8) << QList<QByteArray>{a, b} << 1;
        QTest::newRow("cut off inside the third string") << a + c + b.chopped(2) << QList<QByteArray>{a, c} << 1;
        // A deleted record holds no POI, so the file is damaged but nothing counts as lost.
        QTest::newRow("a deleted record cut off") << a + b + deleted(30).left(20) << QList<QByteArray>{a, b} << 0;
    }
    void reindexDamaged()
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<QByteArray>, readable);
        QFETCH(int, lost);
        const QString path = at(u"Damaged.ov2"_qs);
        QVERIFY(writeFile(path, file));
        QString refused;
        // Only the error for damaged files is caught. Any other exception fails the test, and if
        // none is thrown the message stays empty and the check after this fails.
        try {
            reindexOv2File(path, false);
        } catch (const DamagedOv2Error &e) {
            refused = e.message();
        }
        // The refusal has to give the same description of the damage as the category listing does.
        QVERIFY2(refused.contains(path) && refused.contains(readCategory(path).damage), qPrintable(refused));
        QCOMPARE(readFile(path), file);

        // The same file again, now forced. This relies on the refusal having left its bytes alone,
        // as just checked.
        const ReindexResult result = reindexOv2File(path, true);
        QCOMPARE(result.lost, lost);
        QCOMPARE(result.kept, readable.size());
        QVERIFY(!result.damage.isEmpty());
        const IndexWalk walk = IndexWalker(readFile(path)).run();
        QVERIFY2(walk.fault.isEmpty(), qPrintable(walk.fault));
        std::sort(readable.begin(), readable.end());
        QCOMPARE(walk.records, readable);
        // The rewritten file has to read as sound, so a second run would need no force.
        QCOMPARE(readCategory(path).damage, QString());
    }

    // Failing writes keep the old file whole, with nothing of ours beside it.
    void reindexOntoAFailingCard()
    {
        const QString path = at(u"Favourites.ov2"_qs);
        const QByteArray old = plainFile(3000);
        QVERIFY(writeFile(path, old));
        {
            // The new file is complete by the time it is renamed over the old one, so this fails
            // the very last step. The block ends the fault before the file is read back.
            FailingRenames failing({1});
            QVERIFY(errorOf([&] { reindexOv2File(path, false); }).contains(path));
        }
        QCOMPARE(readFile(path), old);
        QCOMPARE(entries(map_), QStringList{u"Favourites.ov2"_qs});

        // On POSIX systems, replacing a file by a rename needs write permission on the folder and
        // not on the file. The rename alone would therefore not respect a write-protected file,
        // and the call has to refuse it.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
        QVERIFY(errorOf([&] { reindexOv2File(path, false); }).contains(path));
        QCOMPARE(readFile(path), old);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));

        // A card with room for the old file, not for a second one beside it.
        ScopedMount card;
        // The mount covers the map folder, so the file written above is hidden and the same path
        // now names a new one on the small card.
        if (!card.tmpfs(map_, "size=200k"))
            QSKIP("cannot mount a tmpfs here (needs root or CAP_SYS_ADMIN)");
        const QByteArray big = plainFile(6000);
        // Guards the premise of this part: two copies of more than 110 KiB need over 220 KiB and
        // cannot both fit into 200. If the generated POIs ever got shorter, the test would say so
        // here.
        QVERIFY(big.size() > 110 * 1024);
        QVERIFY(writeFile(path, big));
        QVERIFY(errorOf([&] { reindexOv2File(path, false); }).contains(path));
        QCOMPARE(readFile(path), big);
        QCOMPARE(entries(map_), QStringList{u"Favourites.ov2"_qs});
    }

    void renamesThePair_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QStringList>("returned");
        QTest::addColumn<QStringList>("after");
        // The old name is looked up without regard to case, and each file keeps its own extension
        // as spelled, so "cafes.BMP" becomes "Bars.BMP". The returned paths have the category
        // first and then its icon, whereas the last column is in listing order.
        QTest::newRow("with its icon") << QStringList{u"Cafes.ov2"_qs, u"cafes.BMP"_qs} << u"CAFES"_qs << u"Bars"_qs
                                       << QStringList{u"Bars.ov2"_qs, u"Bars.BMP"_qs}
                                       << QStringList{u"Bars.BMP"_qs, u"Bars.ov2"_qs};
        QTest::newRow("without an icon") << QStringList{u"Cafes.OV2"_qs} << u"cafes"_qs << u"My Bars"_qs
                                         << QStringList{u"My Bars.OV2"_qs} << QStringList{u"My Bars.OV2"_qs};
        // Old and new name are the same file on a card that ignores case, so this must not be
        // refused as a name that exists already.
        QTest::newRow("letter case alone") << QStringList{u"cafes.ov2"_qs, u"cafes.bmp"_qs} << u"cafes"_qs
                                           << u"Cafes"_qs << QStringList{u"Cafes.ov2"_qs, u"Cafes.bmp"_qs}
                                           << QStringList{u"Cafes.bmp"_qs, u"Cafes.ov2"_qs};
        QTest::newRow("to its own name") << QStringList{u"Cafes.ov2"_qs} << u"Cafes"_qs << u"Cafes"_qs
                                         << QStringList{u"Cafes.ov2"_qs} << QStringList{u"Cafes.ov2"_qs};
        QTest::newRow("others stay") << QStringList{u"Cafes.ov2"_qs, u"Logo.bmp"_qs, u"Fuel.ov2"_qs} << u"Cafes"_qs
                                     << u"Food"_qs << QStringList{u"Food.ov2"_qs}
                                     << QStringList{u"Food.ov2"_qs, u"Fuel.ov2"_qs, u"Logo.bmp"_qs};
    }
    void renamesThePair()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, name);
        QFETCH(QString, newName);
        QFETCH(QStringList, returned);
        QFETCH(QStringList, after);
        // Each file contains its own old name, which lets the check at the end tell which file
        // ended up under the new name. That check needs the category to come first in both lists
        // of a row.
        for (const QString &f : files)
            QVERIFY(writeFile(at(f), f.toUtf8()));
        QStringList expected;
        for (const QString &f : returned)
            expected << at(f);
        QCOMPARE(renameCategory(map_, name, newName), expected);
        QCOMPARE(entries(map_), after);
        // Each file keeps its bytes.
        QCOMPARE(readFile(expected.first()), files.first().toUtf8());
    }

    // What rename refuses changes nothing.
    void renameRefuses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("message");
        QTest::newRow("a name FAT refuses") << u"Cafes"_qs << u"Bars?"_qs << u"Bars?"_qs;
        QTest::newRow("a name leading out") << u"Cafes"_qs << u"../Bars"_qs << u"../Bars"_qs;
        // "fuel" clashes with "Fuel.ov2" although the spelling differs, since a card that ignores
        // case would hold only one of them.
        QTest::newRow("a category of that name") << u"Cafes"_qs << u"fuel"_qs << u"exists already"_qs;
        // No category is called "Logo", but the icon of "Cafes" would have to take the place of
        // "Logo.bmp".
        QTest::newRow("an icon of that name") << u"Cafes"_qs << u"LOGO"_qs << u"exists already"_qs;
        QTest::newRow("no such category") << u"Bars"_qs << u"Pubs"_qs << u"There is no category \"Bars\""_qs;
        QTest::newRow("an icon alone is no category") << u"Logo"_qs << u"Pubs"_qs << u"There is no category"_qs;
    }
    void renameRefuses()
    {
        QFETCH(QString, name);
        QFETCH(QString, newName);
        QFETCH(QString, message);
        const QStringList files{u"Cafes.ov2"_qs, u"Cafes.bmp"_qs, u"Fuel.ov2"_qs, u"Logo.bmp"_qs};
        for (const QString &f : files)
            QVERIFY(writeFile(at(f), f.toUtf8()));
        const QString error = errorOf([&] { renameCategory(map_, name, newName); });
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(entries(map_), (QStringList{u"Cafes.bmp"_qs, u"Cafes.ov2"_qs, u"Fuel.ov2"_qs, u"Logo.bmp"_qs}));
    }

    // Where the card tells letter case apart, a change of case alone does
    // not take the place of another category's file.
    void caseTwinsStay()
    {
        QVERIFY(writeFile(at(u"CAFES.ov2"_qs), "one"));
        QVERIFY(writeFile(at(u"Cafes.ov2"_qs), "the other"));
        // Whichever of the two the name finds, it is not renamed over the
        // other, to either spelling.
        for (const QString &newName : {u"CAFES"_qs, u"Cafes"_qs}) {
            const QString error = errorOf([&] { renameCategory(map_, u"cafes"_qs, newName); });
            QStringList contents;
            for (const QString &f : entries(map_))
                contents << QString::fromUtf8(readFile(at(f)));
            contents.sort();
            QCOMPARE(contents, (QStringList{u"one"_qs, u"the other"_qs}));
            // Which of the twins is found is left open. If it already has the wanted spelling
            // there is nothing to do and no error; if not, the other twin is in the way and the
            // rename is refused.
            QVERIFY2(error.isEmpty() || error.contains(u"exists already"_qs), qPrintable(error));
        }
    }

    // A rename that fails half-way is undone where it can be, and the
    // message says where each file is.
    void renameFailsHalfWay_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QList<int>>("failing"); // the renames that fail, from 1
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("told");
        // To a different name, rename 1 moves the category, 2 moves the icon, and 3 moves the
        // category back if the icon failed. Failing 2 alone is therefore undone, while failing 2
        // and 3 leaves the category under its new name.
        QTest::newRow("the first") << u"Bars"_qs << QList<int>{1} << QStringList{u"Cafes.bmp"_qs, u"Cafes.ov2"_qs}
                                   << QStringList{u"Nothing on the device was changed."_qs};
        QTest::newRow("the icon, undone") << u"Bars"_qs << QList<int>{2}
                                          << QStringList{u"Cafes.bmp"_qs, u"Cafes.ov2"_qs}
                                          << QStringList{u"Nothing on the device was changed."_qs};
        QTest::newRow("the icon, not undone")
            << u"Bars"_qs << QList<int>{2, 3} << QStringList{u"Bars.ov2"_qs, u"Cafes.bmp"_qs}
            << QStringList{u"\"{map}/Cafes.ov2\" is now \"{map}/Bars.ov2\"."_qs,
                           u"\"{map}/Cafes.bmp\" was not renamed."_qs};
        // A change of case goes through an extra name: rename 1 gives "Cafes.ov2.renaming", 2
        // would give "CAFES.ov2", and 3 is the way back. With 2 and 3 failing, the file stays
        // under the extra name and the message has to tell the user that name.
        QTest::newRow("letter case, half-way")
            << u"CAFES"_qs << QList<int>{2, 3}
            << QStringList{u"Cafes.bmp"_qs, u"Cafes.ov2.renaming"_qs}
            << QStringList{u"\"{map}/Cafes.ov2\" is now \"{map}/Cafes.ov2.renaming\"."_qs,
                           u"\"{map}/Cafes.bmp\" was not renamed."_qs};
        // Renames 1 and 2 have given the category its new spelling, and 3 is the first one for the
        // icon. The ones after it go through, so the category gets its old spelling back.
        QTest::newRow("letter case, the icon, undone")
            << u"CAFES"_qs << QList<int>{3} << QStringList{u"Cafes.bmp"_qs, u"Cafes.ov2"_qs}
            << QStringList{u"Nothing on the device was changed."_qs};
    }
    void renameFailsHalfWay()
    {
        QFETCH(QString, newName);
        QFETCH(QList<int>, failing);
        QFETCH(QStringList, after);
        QFETCH(QStringList, told);
        QVERIFY(writeFile(at(u"Cafes.ov2"_qs), "pois"));
        QVERIFY(writeFile(at(u"Cafes.bmp"_qs), kIcon));
        QString error;
        {
            FailingRenames fail(failing);
            error = errorOf([&] { renameCategory(map_, u"Cafes"_qs, newName); });
        }
        QVERIFY2(error.startsWith(u"Cannot rename"_qs), qPrintable(error));
        // Each text is copied because replace() changes it in place. The folder's path is filled
        // in here, as the table only holds a placeholder for it.
        for (QString t : told)
            QVERIFY2(error.contains(t.replace(u"{map}"_qs, map_)), qPrintable(error));
        QCOMPARE(entries(map_), after);
    }

    void renameOnAReadOnlyCard()
    {
        QVERIFY(writeFile(at(u"Cafes.ov2"_qs), "pois"));
        QVERIFY(writeFile(at(u"Cafes.bmp"_qs), kIcon));
        ScopedMount readOnly;
        // The files are written before this, as nothing can be written afterwards. A read-only
        // mount stops root as well, which file permissions would not.
        if (!readOnly.readOnlyBind(map_))
            QSKIP("cannot mount here (needs root or CAP_SYS_ADMIN)");
        const QString error = errorOf([&] { renameCategory(map_, u"Cafes"_qs, u"Bars"_qs); });
        QVERIFY2(error.contains(at(u"Cafes.ov2"_qs)) && error.contains(u"Nothing on the device was changed."_qs),
                 qPrintable(error));
        const QString removeError = errorOf([&] { removeCategory(map_, u"Cafes"_qs); });
        QVERIFY2(removeError.contains(at(u"Cafes.ov2"_qs)) && removeError.contains(u"Nothing on the device"_qs),
                 qPrintable(removeError));
        QCOMPARE(entries(map_), (QStringList{u"Cafes.bmp"_qs, u"Cafes.ov2"_qs}));
    }

    void removesThePair_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("with its icon") << QStringList{u"Cafes.ov2"_qs, u"CAFES.bmp"_qs, u"Fuel.ov2"_qs}
                                       << QStringList{u"Cafes.ov2"_qs, u"CAFES.bmp"_qs} << QStringList{u"Fuel.ov2"_qs};
        QTest::newRow("without an icon") << QStringList{u"cafes.OV2"_qs, u"Logo.bmp"_qs}
                                         << QStringList{u"cafes.OV2"_qs} << QStringList{u"Logo.bmp"_qs};
    }
    void removesThePair()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, removed);
        QFETCH(QStringList, after);
        for (const QString &f : files)
            QVERIFY(writeFile(at(f), f.toUtf8()));
        QStringList expected;
        for (const QString &f : removed)
            expected << at(f);
        // The returned paths have the category first and then its icon, each as spelled on disk,
        // though "Cafes" is asked for in every row.
        QCOMPARE(removeCategory(map_, u"Cafes"_qs), expected);
        QCOMPARE(entries(map_), after);
        // Removing it a second time is an error and not a silent success.
        QVERIFY(errorOf([&] { removeCategory(map_, u"Cafes"_qs); }).contains(u"There is no category \"Cafes\""_qs));
    }

    // The icon cannot go after the category went: the message says so.
    void removeFailsHalfWay()
    {
        QVERIFY(writeFile(at(u"Cafes.ov2"_qs), "pois"));
        QVERIFY(writeFile(at(u"Cafes.bmp"_qs), kIcon));
        BusyFile busy(at(u"Cafes.bmp"_qs));
        if (!busy.mounted)
            QSKIP("cannot mount here (needs root or CAP_SYS_ADMIN)");
        // The category goes first, so by the time the busy icon refuses there is no way back. The
        // message has to name both the file that stayed and the one that is gone.
        const QString error = errorOf([&] { removeCategory(map_, u"Cafes"_qs); });
        QVERIFY2(error.startsWith(u"Cannot remove \"%1\""_qs.arg(at(u"Cafes.bmp"_qs))), qPrintable(error));
        QVERIFY2(error.contains(u"\"%1\" was removed."_qs.arg(at(u"Cafes.ov2"_qs))), qPrintable(error));
        QVERIFY(!QFile::exists(at(u"Cafes.ov2"_qs)));
    }

    void setsTheIcon()
    {
        QVERIFY(writeFile(at(u"Cafes.OV2"_qs), "pois"));
        const QByteArray star = builtinIcon(u"star"_qs);
        // Without an icon so far, the new file takes its name from the category's file, "Cafes",
        // and not from the "cafes" that was asked for.
        QCOMPARE(setCategoryIcon(map_, u"cafes"_qs, star), at(u"Cafes.bmp"_qs));
        QCOMPARE(readFile(at(u"Cafes.bmp"_qs)), star);
        // An icon that exists is replaced under its own spelling. A second file "Cafes.bmp" beside
        // "CAFES.BMP" would clash on a card that ignores case.
        QVERIFY(QFile::rename(at(u"Cafes.bmp"_qs), at(u"CAFES.BMP"_qs)));
        const QByteArray heart = builtinIcon(u"heart"_qs);
        QCOMPARE(setCategoryIcon(map_, u"Cafes"_qs, heart), at(u"CAFES.BMP"_qs));
        QCOMPARE(readFile(at(u"CAFES.BMP"_qs)), heart);
        // Empty bytes mean no icon: the file is removed and its path returned. With none left to
        // remove, the next such call returns an empty string and is no error.
        QCOMPARE(setCategoryIcon(map_, u"Cafes"_qs, {}), at(u"CAFES.BMP"_qs));
        QCOMPARE(entries(map_), QStringList{u"Cafes.OV2"_qs});
        QCOMPARE(setCategoryIcon(map_, u"Cafes"_qs, {}), QString());
        QVERIFY(errorOf([&] { setCategoryIcon(map_, u"Bars"_qs, star); }).contains(u"There is no category"_qs));
        QVERIFY(!QFile::exists(at(u"Bars.bmp"_qs)));
    }

    // A card too full for the new icon keeps the old one.
    void setIconOnAFullCard()
    {
        ScopedMount card;
        if (!card.tmpfs(map_, "size=8k"))
            QSKIP("cannot mount a tmpfs here (needs root or CAP_SYS_ADMIN)");
        QVERIFY(writeFile(at(u"Cafes.ov2"_qs), "pois"));
        QVERIFY(writeFile(at(u"Cafes.bmp"_qs), kIcon));
        QFile filler(at(u"filler"_qs));
        // Unbuffered, so that a write reports the full card itself. With a buffer, write() could
        // accept bytes that only fail later, and the loop would not stop at the right moment.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Fills the card in steps of 512 bytes until a write fails or comes up short. The filler
        // stays in place while the icon is set, and so appears in the listing at the end.
        while (filler.write(QByteArray(512, 'f')) == 512) {
        }
        filler.close();
        const QString error = errorOf([&] { setCategoryIcon(map_, u"Cafes"_qs, builtinIcon(u"star"_qs)); });
        QVERIFY2(error.contains(at(u"Cafes.bmp"_qs)), qPrintable(error));
        QCOMPARE(readFile(at(u"Cafes.bmp"_qs)), kIcon);
        QCOMPARE(entries(map_), (QStringList{u"Cafes.bmp"_qs, u"Cafes.ov2"_qs, u"filler"_qs}));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file has to be
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestDeviceCategories)
#include "tst_core_devicecategories.moc"
