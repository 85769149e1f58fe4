// quillmere-cli devices, send, categories, index and convert --index, run
// as a user runs them, on fake device trees that QUILLMERE_DEVICE_ROOTS
// points to.
#include "core/device/CategoryIcon.h"
#include "core/device/DeviceCategories.h"
#include "core/formats/Ov2File.h"
#include "core/PoiBounds.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/Ov2Bytes.h"
#include "tests/support/PoiTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace quillmere;
using namespace testsupport;
using testsupport::ScopedMount;
using testsupport::ov2bytes::IndexWalk;
using testsupport::ov2bytes::IndexWalker;
using testsupport::ov2bytes::poiRecords;

namespace {

// Starts the built command line program as a child process and judges it by its exit code, its two
// output streams and the files it leaves. Before every row init() rebuilds a temporary folder with
// an empty "media" folder and the input files; a test then lays out devices there with
// makeDevice() or makeSetup() and calls run(), which passes "media" to the program through the
// environment. Expected files are made with the library's own formatting functions and compared
// byte for byte. Exit code 0 stands for success, 1 for a command that could not be carried out, 2
// for arguments that are not accepted.
const QString kCli = QStringLiteral(QUILLMERE_BIN_DIR "/quillmere-cli");
// Whether this build's CLI decodes pictures (not without the window).
#ifdef QUILLMERE_ICON_IMAGES
constexpr bool kPictures = true;
#else
// In such a build the per-layer test expects no .bmp files from the KMZ and one message that says
// so.
constexpr bool kPictures = false;
#endif

// An exitCode of -1 means that the program did not start, did not end in time or crashed. No test
// expects -1, so such a run fails at the first comparison of the status.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

PoiList threePois()
{
    PoiList list;
    list.append("Brandenburger Tor", "1234-abcd", 1337770, 5251627);
    list.append("Caf\xE9 & Bar", {}, 1157549, 4813743);
    list.append("Sydney", {}, 15121530, -3385678);
    return list;
}

} // namespace

class TestCliDevice : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString places_; // QUILLMERE_DEVICE_ROOTS for the next run

    QString path(const QString &name) const { return dir_.filePath(name); }

    // The variable is set in a copy of the environment that goes to the child alone, so the test
    // process and later runs are not affected.
    CliRun run(const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QUILLMERE_DEVICE_ROOTS"_qs, places_);
        p.setProcessEnvironment(env);
        p.start(kCli, args);
        CliRun r;
        // QVERIFY cannot be used here because it returns without a value, so a failed run is
        // reported through the untouched default result. waitForFinished also returns false when
        // the program could not be started.
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            return r;
        r.exitCode = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // A device at `root` with the map folders given; CurrentMap names the
    // first unless `current` is false.
    static void makeDevice(const QString &root, const QStringList &maps, bool current = true)
    {
        QVERIFY(QDir().mkpath(root));
        // Without a current map the file still exists but holds a Name line instead, so the folder
        // remains a device and the choice of the map is left open.
        QVERIFY(writeFile(root + u"/ttgo.bif"_qs,
                          current && !maps.isEmpty() ? "CurrentMap=" + maps.first().toUtf8() + "\n" : "Name=GO\n"));
        for (const QString &m : maps) {
            QVERIFY(QDir().mkpath(root + u'/' + m));
            // Tests that compare the whole listing of a map folder have to count this .pna file
            // in.
            QVERIFY(writeFile(root + u'/' + m + u'/' + m + u".pna"_qs, "map"));
        }
    }

    // The devices of a case: "none", "one", "two" devices, one with two
    // "maps" and no current one, or one with an "icon" in its map.
    void makeSetup(const QString &setup)
    {
        // "none" matches no branch and leaves the media folder empty. A misspelt setup would do
        // the same.
        if (setup == u"one") {
            makeDevice(path(u"media/GO"_qs), {u"Europe"_qs});
        } else if (setup == u"two") {
            makeDevice(path(u"media/GO"_qs), {u"Europe"_qs});
            makeDevice(path(u"media/GO 2"_qs), {u"USA"_qs});
        } else if (setup == u"maps") {
            makeDevice(path(u"media/GO"_qs), {u"Europe"_qs, u"USA"_qs}, false);
        } else if (setup == u"icon") {
            makeDevice(path(u"media/GO"_qs), {u"Europe"_qs});
            // The capital extension and small first letter are deliberate: the row that sends
            // under the name "Cafes" must still find this icon.
            QVERIFY(writeFile(path(u"media/GO/Europe/cafes.BMP"_qs), "the user's icon"));
        }
    }

    // The columns setup, options, status and message, and the rows of a
    // command that chooses a device and its map as send does.
    static void deviceChoiceRows()
    {
        // Adds the columns as well as the rows, so a _data slot has to call it before it adds rows
        // of its own.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no device") << u"none"_qs << QStringList{} << 1 << u"No TomTom device found"_qs;
        QTest::newRow("several devices") << u"two"_qs << QStringList{} << 1 << u"choose one with --device"_qs;
        // The text {dir} stands for the temporary folder, which a static function cannot reach;
        // runCase() fills it in. That folder exists but holds no device itself.
        QTest::newRow("ROOT is no device")
            << u"two"_qs << QStringList{u"--device"_qs, u"{dir}"_qs} << 1 << u"is no TomTom device"_qs;
        QTest::newRow("several maps, no current") << u"maps"_qs << QStringList{} << 1 << u"choose one with --map"_qs;
        QTest::newRow("no such map") << u"maps"_qs << QStringList{u"--map"_qs, u"Asia"_qs} << 1 << u"Asia"_qs;
    }

    // Runs `command` with the options of the current row on its setup.
    CliRun runCase(const QStringList &command)
    {
        // QFETCH reads the row that is running, so it works in a helper too. It needs the columns
        // setup and options in the table of the calling test.
        QFETCH(QString, setup);
        QFETCH(QStringList, options);
        makeSetup(setup);
        // The options are a local copy of the row's data, so replacing in place does not change
        // the table.
        for (QString &o : options)
            o.replace(u"{dir}"_qs, dir_.path());
        return run(command + options);
    }

private slots:
    // Qt Test calls this before each test and each row. Everything in the folder is deleted and
    // made anew, so no row sees files or devices of an earlier one.
    void init()
    {
        QVERIFY(dir_.isValid());
        QDir(dir_.path()).removeRecursively();
        QVERIFY(QDir().mkpath(dir_.path()));
        // The devices are subfolders of this one folder. Input files lie beside it, so a search of
        // "media" for written files does not meet them.
        places_ = path(u"media"_qs);
        QVERIFY(QDir().mkpath(places_));
        // The accent in the file name matters: send derives the category name from it. The content
        // is written without the index, so a test can tell whether a command added one.
        QVERIFY(writeFile(path(u"Caf\u00e9s.ov2"_qs), formatOv2(threePois(), poiBounds(threePois()), false)));
        // A PNG cut short after its header.
        QVERIFY(writeFile(path(u"broken.png"_qs),
                          QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000000100000001008060000001f")));
    }

    void devicesListsEveryMap()
    {
        // One line per map is expected, device and map folder separated by a tab. "Old GO" has no
        // current map and is still listed with both of its maps, while "stick" lacks ttgo.bif and
        // must not appear.
        makeDevice(path(u"media/GO"_qs), {u"Europe"_qs, u"USA"_qs});
        makeDevice(path(u"media/Old GO"_qs), {u"Benelux"_qs, u"Iberia"_qs}, false);
        QVERIFY(QDir().mkpath(path(u"media/stick"_qs)));
        const CliRun r = run({u"devices"_qs});
        QCOMPARE(r.exitCode, 0);
        const QString media = path(u"media"_qs);
        QCOMPARE(r.out, media + u"/GO\t"_qs + media + u"/GO/Europe\n"_qs + media + u"/Old GO\t"_qs + media +
                            u"/Old GO/Benelux\n"_qs + media + u"/Old GO\t"_qs + media + u"/Old GO/Iberia\n"_qs);
    }

    void devicesWithoutADevice()
    {
        // An empty result is a success for this command: the note goes to stderr and stdout stays
        // empty for scripts. send treats the same situation as a failure with exit code 1.
        const CliRun r = run({u"devices"_qs});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains(u"No TomTom device found"_qs), qPrintable(r.err));
    }

    void sendToTheOnlyDevice()
    {
        makeDevice(path(u"media/GO"_qs), {u"Europe"_qs});
        // No --name is given, so the category is named after the input file, with the accent
        // dropped: the file Cafés.ov2 becomes Cafes.ov2, and the icon takes the same base name.
        const CliRun r = run({u"send"_qs, path(u"Caf\u00e9s.ov2"_qs), u"--icon"_qs, u"builtin:food"_qs});
        QCOMPARE(r.exitCode, 0);
        const QString map = path(u"media/GO/Europe"_qs);
        QCOMPARE(r.out, map + u"/Cafes.ov2\n"_qs + map + u"/Cafes.bmp\n"_qs);
        QCOMPARE(readFile(map + u"/Cafes.ov2"_qs), formatOv2Indexed(threePois(), false));
        QCOMPARE(readFile(map + u"/Cafes.bmp"_qs), builtinIcon(u"food"_qs));
    }

    void sendWithNameMapAndReplace()
    {
        // The device has no current map, so the command depends on --map, and "usa" has to match
        // the folder USA without regard to case.
        makeDevice(path(u"media/GO"_qs), {u"Europe"_qs, u"USA"_qs}, false);
        const QString in = path(u"Caf\u00e9s.ov2"_qs);
        const QString usa = path(u"media/GO/USA"_qs);
        // Differs from the requested name "My POIs" in case alone, which is one and the same file
        // on a memory card with a FAT file system.
        QVERIFY(writeFile(usa + u"/my pois.ov2"_qs, "old"));
        const QStringList args{u"send"_qs, in, u"--map"_qs, u"usa"_qs, u"--name"_qs, u"My POIs"_qs};
        CliRun r = run(args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(usa + u"/my pois.ov2"_qs), qPrintable(r.err));
        QCOMPARE(readFile(usa + u"/my pois.ov2"_qs), QByteArray("old"));
        // The second run overwrites the file under its existing spelling, "my pois.ov2", rather
        // than adding "My POIs.ov2" beside it. No icon was asked for, so a single path is printed.
        r = run(args + QStringList{u"--replace"_qs, u"--device"_qs, path(u"media/GO"_qs)});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, usa + u"/my pois.ov2\n"_qs);
        QCOMPARE(readFile(usa + u"/my pois.ov2"_qs), formatOv2Indexed(threePois(), false));
    }

    // What send refuses: the status and one line naming what is wrong.
    void sendRefuses_data()
    {
        deviceChoiceRows();
        QTest::newRow("name empty") << u"one"_qs << QStringList{u"--name"_qs, u""_qs} << 2
                                    << u"The category name is empty."_qs;
        QTest::newRow("name leads out") << u"one"_qs << QStringList{u"--name"_qs, u"../x"_qs} << 2 << u"../x"_qs;
        QTest::newRow("name ends in a dot") << u"one"_qs << QStringList{u"--name=x."_qs} << 2
                                            << u"must not end in a dot"_qs;
        QTest::newRow("name of dots only") << u"one"_qs << QStringList{u"--name"_qs, u"..."_qs} << 2
                                           << u"cannot be a category name"_qs;
        // 235 letters and ".ov2" make 239 characters. A temporary name such as the one in
        // sendRemovesOnlyOurLeftovers() adds 17 more, ".quillmere-Ab3dE9", which gives 256, one
        // above the 255 that a long FAT name may have.
        QTest::newRow("name too long for FAT")
            << u"one"_qs << QStringList{u"--name"_qs, QString(235, u'x')} << 2 << u"is too long"_qs;
        // Windows reserves these names in either case and also with an extension after them, hence
        // the small letters and the .txt and .ov2 forms.
        for (const char *device : {"CON", "nul", "com1", "LPT9.txt", "aux.ov2"})
            QTest::addRow("Windows device name %s", device)
                << u"one"_qs << QStringList{u"--name"_qs, QString::fromLatin1(device)} << 2
                << u"Windows keeps it for a device"_qs;
        // No icon is sent here, yet an icon of the same name is enough to refuse. The exit code is
        // 1, because the arguments are fine and the state of the card is the obstacle.
        QTest::newRow("an icon of that name exists")
            << u"icon"_qs << QStringList{u"--name"_qs, u"Cafes"_qs} << 1 << u"exists already"_qs;
        QTest::newRow("unknown built-in icon") << u"one"_qs << QStringList{u"--icon"_qs, u"builtin:unicorn"_qs} << 2
                                               << u"unicorn"_qs;
        QTest::newRow("damaged PNG picture")
            << u"one"_qs << QStringList{u"--icon"_qs, u"{dir}/broken.png"_qs} << 2 << u"broken.png"_qs;
        // The file exists and can be opened, but its content is no picture.
        QTest::newRow("unreadable picture")
            << u"one"_qs << QStringList{u"--icon"_qs, u"{dir}/Caf\u00e9s.ov2"_qs} << 2 << u"Caf\u00e9s.ov2"_qs;
    }
    void sendRefuses()
    {
        QFETCH(QString, setup);
        QFETCH(int, status);
        QFETCH(QString, message);
        // The input is valid in every row, so a refusal comes from the row's setup or options.
        const CliRun r = runCase(QStringList{u"send"_qs, path(u"Caf\u00e9s.ov2"_qs)});
        QCOMPARE(r.exitCode, status);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Exactly one line is demanded, so a usage text or a second message after the error would
        // fail the test.
        QCOMPARE(r.err.count(u'\n'), 1);
        QCOMPARE(r.out, QString());
        // Nothing was written on any device.
        QDirIterator it(path(u"media"_qs), {u"*.ov2"_qs, u"*.bmp"_qs}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString found = it.next();
            // The single file allowed here is the icon that makeSetup() placed, and its content
            // must be unchanged. The iterator's filters ignore case by default, so *.bmp also
            // finds cafes.BMP.
            QVERIFY2(setup == u"icon" && readFile(found) == "the user's icon", qPrintable(found));
        }
    }

    // The clean-up before a send removes only the temporary files of our
    // own interrupted saves, says so, and leaves every file of the user's.
    void sendRemovesOnlyOurLeftovers()
    {
        makeDevice(path(u"media/GO"_qs), {u"Europe"_qs});
        const QString map = path(u"media/GO/Europe"_qs);
        // Each name resembles a temporary file but misses part of the pattern. "Cafes.ov2.AbCdEf"
        // has six random-looking characters without the quillmere mark; "notes.quillmere-12345"
        // has the mark, but five characters and no .ov2 or .bmp before it.
        const QStringList users{u"Speedcams.ov2.Backup"_qs, u"Logo.bmp.Winter"_qs, u"Cafes.ov2.AbCdEf"_qs,
                                u"notes.quillmere-12345"_qs};
        for (const QString &f : users)
            QVERIFY(writeFile(map + u'/' + f, "the user's"));
        // The full pattern: the name of the target file, then ".quillmere-" and six characters. It
        // belongs to another category than the one being sent, so the clean-up has to look at the
        // whole map folder.
        const QString ours = map + u"/Old.ov2.quillmere-Ab3dE9"_qs;
        QVERIFY(writeFile(ours, "half a category"));
        const CliRun r = run({u"send"_qs, path(u"Caf\u00e9s.ov2"_qs)});
        QCOMPARE(r.exitCode, 0);
        // The removal is the one thing reported on stderr; the send itself succeeds and adds no
        // line there.
        QCOMPARE(r.err.count(u'\n'), 1);
        QVERIFY2(r.err.contains(ours), qPrintable(r.err));
        QVERIFY(!QFile::exists(ours));
        for (const QString &f : users)
            QCOMPARE(readFile(map + u'/' + f), QByteArray("the user's"));
        QCOMPARE(readFile(map + u"/Cafes.ov2"_qs), formatOv2Indexed(threePois(), false));
    }

    // send --per-layer: one category per layer, each .ov2 before its .bmp,
    // named after its layer and holding exactly the layer's POIs.
    void sendPerLayer_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("categories"); // NAME:POIS, with "+icon" when a .bmp is written
        // A My Maps export: two folders, each with its picture in the KMZ.
        QTest::newRow("My Maps KMZ") << u"mymaps.kmz"_qs
                                     << QStringList{u"Viewpoints:3+icon"_qs, u"Cafes:2+icon"_qs};
        // The order of the list is the order in which the categories must be written and printed.
        QTest::newRow("CSV category column")
            << u"category.csv"_qs << QStringList{u"Food:2"_qs, u"Culture:2"_qs, u"Layer 1:1"_qs};
        // With no folders to take a name from, the category is named after the input file.
        QTest::newRow("KML without folders") << u"no-folders.kml"_qs << QStringList{u"no-folders:2"_qs};
    }
    void sendPerLayer()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, categories);
        makeDevice(path(u"media/GO"_qs), {u"Europe"_qs});
        const QString in = QStringLiteral(QUILLMERE_TEST_DATA "/layers/") + file;
        const CliRun r = run({u"send"_qs, in, u"--per-layer"_qs});
        QCOMPARE(r.exitCode, 0);
        const QString map = path(u"media/GO/Europe"_qs);
        QString expected;
        qsizetype total = 0;
        // An entry such as "Viewpoints:3+icon" splits at the colon into the name Viewpoints and
        // "3+icon"; without the suffix the latter gives the count 3.
        for (const QString &c : categories) {
            const QString name = c.section(u':', 0, 0);
            const bool icon = kPictures && c.endsWith(u"+icon");
            const qsizetype pois = c.section(u':', 1).remove(u"+icon"_qs).toInt();
            expected += map + u'/' + name + u".ov2\n"_qs;
            if (icon)
                expected += map + u'/' + name + u".bmp\n"_qs;
            const LoadResult written = readOv2(readFile(map + u'/' + name + u".ov2"_qs));
            QCOMPARE(written.records.count(), pois);
            total += pois;
            // The picture comes from the input, so its exact bytes are not known here. The size is
            // compared with that of a built-in icon, which shows that it was brought to the same
            // format and dimensions.
            if (icon)
                QCOMPARE(readFile(map + u'/' + name + u".bmp"_qs).size(), builtinIcon(u"star"_qs).size());
        }
        // One comparison covers the order of the categories, each .ov2 before its .bmp, and the
        // absence of further lines.
        QCOMPARE(r.out, expected);
        // Without pictures the icons are left out, and that is said once.
        QCOMPARE(r.err.count(u"built without pictures"_qs), qsizetype(!kPictures && categories.first().endsWith(u"+icon")));
        // Every POI of the file went into one category.
        const CliRun list = run({u"list"_qs, in});
        // list prints a line per POI. For the KMZ the total is 3 + 2 = 5, so a POI that was
        // dropped or written twice would show here.
        QCOMPARE(list.out.count(u'\n'), total);
        // The same again refuses, naming every category, and writes nothing.
        const QByteArray before = readFile(map + u'/' + categories.first().section(u':', 0, 0) + u".ov2"_qs);
        // The categories of the first run are now in the way. The message has to name each of
        // them, not just the first one met.
        const CliRun again = run({u"send"_qs, in, u"--per-layer"_qs});
        QCOMPARE(again.exitCode, 1);
        QCOMPARE(again.out, QString());
        for (const QString &c : categories)
            QVERIFY2(again.err.contains(map + u'/' + c.section(u':', 0, 0) + u".ov2"_qs), qPrintable(again.err));
        QCOMPARE(readFile(map + u'/' + categories.first().section(u':', 0, 0) + u".ov2"_qs), before);
        // With --replace the repeated send prints the same paths in the same order as the first.
        QCOMPARE(run({u"send"_qs, in, u"--per-layer"_qs, u"--replace"_qs}).out, expected);
    }

    // One existing category (here only its icon) stops the whole send.
    void sendPerLayerRefusesWhenOneExists()
    {
        makeDevice(path(u"media/GO"_qs), {u"Europe"_qs});
        const QString map = path(u"media/GO/Europe"_qs);
        // The CSV file yields Food, Culture and Layer 1. The clash is with the second one, and in
        // case alone, so the test also proves that existing files are looked for before Food is
        // written.
        QVERIFY(writeFile(map + u"/CULTURE.bmp"_qs, "the user's icon"));
        const CliRun r =
            run({u"send"_qs, QStringLiteral(QUILLMERE_TEST_DATA "/layers/category.csv"), u"--per-layer"_qs});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(map + u"/CULTURE.bmp"_qs), qPrintable(r.err));
        // entryList sorts by name, so the expected list has a fixed order. Any category written
        // before the refusal would add an entry.
        QCOMPARE(QDir(map).entryList(QDir::Files), (QStringList{u"CULTURE.bmp"_qs, u"Europe.pna"_qs}));
    }

    void sendPerLayerUsage_data()
    {
        QTest::addColumn<QStringList>("options");
        // One name or one icon cannot serve several categories, so both options are usage errors
        // together with --per-layer.
        QTest::newRow("with --name") << QStringList{u"--name"_qs, u"Trip"_qs};
        QTest::newRow("with --icon") << QStringList{u"--icon"_qs, u"builtin:star"_qs};
    }
    void sendPerLayerUsage()
    {
        QFETCH(QStringList, options);
        makeDevice(path(u"media/GO"_qs), {u"Europe"_qs});
        const CliRun r = run(QStringList{u"send"_qs, QStringLiteral(QUILLMERE_TEST_DATA "/layers/mymaps.kmz"),
                                         u"--per-layer"_qs} +
                             options);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(u"--name and --icon do not go with it"_qs), qPrintable(r.err));
        // The map folder must hold nothing but the file that makeDevice() put there.
        QCOMPARE(QDir(path(u"media/GO/Europe"_qs)).entryList(QDir::Files), QStringList{u"Europe.pna"_qs});
    }

    // Saves onto a real, small file system that is full or fills up part
    // way, as a memory card does: exit 1 with one line naming the file, the
    // old files as they were, nothing of ours left.
    void savesOntoAFullCard_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("fill");
        // Each way of saving is tried twice. With 10 POIs the new file is small and fails because
        // no room is left at all. With 3000 the names alone take over 33 bytes each, more than
        // 99000 bytes in total, so a card of 65536 bytes runs full in the middle of writing.
        for (const char *command : {"convert", "convert --index", "missing -o", "send --replace"}) {
            QTest::addRow("%s, 10 POIs, card full", command) << QString::fromLatin1(command) << 10 << true;
            QTest::addRow("%s, 3000 POIs, the end does not fit", command)
                << QString::fromLatin1(command) << 3000 << false;
        }
    }
    void savesOntoAFullCard()
    {
        QFETCH(QString, command);
        QFETCH(int, count);
        QFETCH(bool, fill);
        const QString root = path(u"media/GO"_qs);
        // Creates the device folder first, without a map, because the mount needs an existing
        // folder to go onto.
        makeDevice(root, {});
        const QString map = root + u"/Europe"_qs;
        QVERIFY(QDir().mkpath(map));
        ScopedMount card;
        // Mounting needs privileges that an ordinary user lacks, so the row is skipped there
        // instead of failing.
        if (!card.tmpfs(map, "size=64k"))
            QSKIP("cannot mount a tmpfs here (needs root or CAP_SYS_ADMIN)");
        // This has to follow the mount, which hides what the folder held before: the map's .pna
        // file must lie on the card itself. It also rewrites ttgo.bif so that Europe is the
        // current map.
        makeDevice(root, {u"Europe"_qs});
        // The category as an earlier send left it.
        CliRun r = run({u"send"_qs, path(u"Caf\u00e9s.ov2"_qs), u"--name"_qs, u"Favs"_qs, u"--icon"_qs,
                        u"builtin:star"_qs});
        QCOMPARE(r.exitCode, 0);
        const QString target = map + u"/Favs.ov2"_qs;
        // Both files are read back after the failed command, to prove that neither was truncated
        // or replaced.
        const QByteArray oldPois = readFile(target);
        const QByteArray oldIcon = readFile(map + u"/Favs.bmp"_qs);
        PoiList many;
        for (int i = 0; i < count; ++i)
            many.append("A place with a long name, number " + QByteArray::number(i), "id-" + QByteArray::number(i),
                        1337770 + i, 5251627 - i);
        // The input lies outside the mounted folder and takes no space on the card.
        const QString in = path(u"many.ov2"_qs);
        QVERIFY(writeFile(in, formatOv2(many, poiBounds(many), false)));
        if (fill) {
            QFile filler(map + u"/filler"_qs);
            // Unbuffered, so that each write reaches the file system and reports a full disk at
            // once. With a buffer, writes would seem to succeed after the space had run out.
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            // Ends at the first write that is short or fails, which is when less than 512 bytes
            // are free.
            while (filler.write(QByteArray(512, 'f')) == 512) {
            }
        }
        // Hidden files are included so that a leftover temporary file cannot escape the comparison
        // at the end. The filler is part of the list too.
        const QStringList before = QDir(map).entryList(QDir::Files | QDir::Hidden, QDir::Name);

        QStringList args;
        // The new icon is a heart while the card holds a star, so an icon replaced before the POIs
        // failed to fit would be noticed.
        if (command == u"send --replace")
            args = {u"send"_qs, in, u"--name"_qs, u"Favs"_qs, u"--icon"_qs, u"builtin:heart"_qs, u"--replace"_qs};
        else if (command == u"missing -o")
            args = {u"missing"_qs, in, path(u"Caf\u00e9s.ov2"_qs), u"-o"_qs, target};
        else
            args = {u"convert"_qs, in, target};
        if (command == u"convert --index")
            args << u"--index"_qs;
        r = run(args);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err.count(u'\n'), 1);
        // The folder is checked rather than the full file name, which keeps the check independent
        // of which file in it failed.
        QVERIFY2(r.err.contains(map), qPrintable(r.err));
        QCOMPARE(readFile(target), oldPois);
        QCOMPARE(readFile(map + u"/Favs.bmp"_qs), oldIcon);
        QCOMPARE(QDir(map).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
    }

    void convertIndex()
    {
        // The capital extension must be recognised as OV2 as well, otherwise --index would be
        // refused.
        const QString out = path(u"out.OV2"_qs);
        const CliRun r = run({u"convert"_qs, path(u"Caf\u00e9s.ov2"_qs), out, u"--index"_qs});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readFile(out), formatOv2Indexed(threePois(), false));
        // Without the option the same input has to come out without an index, so the index is not
        // added unasked.
        const CliRun plain = run({u"convert"_qs, path(u"Caf\u00e9s.ov2"_qs), path(u"plain.ov2"_qs)});
        QCOMPARE(plain.exitCode, 0);
        QCOMPARE(readFile(path(u"plain.ov2"_qs)), formatOv2(threePois(), poiBounds(threePois()), false));
    }

    void indexNeedsAnOv2Output()
    {
        const CliRun r = run({u"convert"_qs, path(u"Caf\u00e9s.ov2"_qs), path(u"out.gpx"_qs), u"--index"_qs});
        // GPX has no such index, so this is a usage error, found before the output file is
        // created.
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(u"--index"_qs), qPrintable(r.err));
        QVERIFY(!QFile::exists(path(u"out.gpx"_qs)));
    }

    // categories: a line of four fields per category, sorted without
    // regard to case, icons found whatever their case, a line on stderr for
    // a damaged file.
    void categoriesListsTheMap()
    {
        makeDevice(path(u"media/GO"_qs), {u"Europe"_qs, u"USA"_qs});
        const QString map = path(u"media/GO/Europe"_qs);
        PoiList many;
        // With 100 POIs the output of formatOv2() is reported as "plain", while the three POIs of
        // Broken.ov2, written by the same function, count as "indexed".
        for (int i = 0; i < 100; ++i)
            many.append("Camera " + QByteArray::number(i), {}, 1337770 + i, 5251627 + i);
        QVERIFY(writeFile(map + u"/Speedcams.OV2"_qs, formatOv2(many, poiBounds(many), false)));
        QVERIFY(writeFile(map + u"/cafes.ov2"_qs, formatOv2Indexed(threePois(), false)));
        QVERIFY(writeFile(map + u"/CAFES.bmp"_qs, builtinIcon(u"food"_qs)));
        // The extra byte at the end is no valid record. The three POIs before it are still counted
        // and listed on stdout, and the damage is told on stderr.
        QVERIFY(writeFile(map + u"/Broken.ov2"_qs, formatOv2(threePois(), poiBounds(threePois()), false) + "\7"));
        // A tab separates the fields of a line, so one inside a name has to be printed as a
        // backslash and a t, or the line would seem to have five fields.
        QVERIFY(writeFile(map + u"/Tab\tName.ov2"_qs, formatOv2Indexed(threePois(), false)));
        // An icon without an .ov2 file of the same name is not a category and must not be listed.
        QVERIFY(writeFile(map + u"/Logo.bmp"_qs, builtinIcon(u"star"_qs)));
        // Sorted by plain character codes, "cafes" would come last, after the names with capitals;
        // here it stands between Broken and Speedcams.
        const QString expected = u"Broken\t3\tindexed\t-\n"_qs + u"cafes\t3\tindexed\t"_qs + map
            + u"/CAFES.bmp\n"_qs + u"Speedcams\t100\tplain\t-\n"_qs + u"Tab\\tName\t3\tindexed\t-\n"_qs;
        const CliRun r = run({u"categories"_qs});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, expected);
        QCOMPARE(r.err.count(u'\n'), 1);
        QVERIFY2(r.err.contains(map + u"/Broken.ov2"_qs), qPrintable(r.err));
        // Europe is the current map anyway, so naming it has to give the same lines. This also
        // covers the --map=VALUE form and a map name in another case.
        const CliRun chosen =
            run({u"categories"_qs, u"--device"_qs, path(u"media/GO"_qs), u"--map=europe"_qs});
        QCOMPARE(chosen.exitCode, 0);
        QCOMPARE(chosen.out, expected);
        // A map without categories is no error and causes no message on either stream.
        const CliRun empty = run({u"categories"_qs, u"--map"_qs, u"USA"_qs});
        QCOMPARE(empty.exitCode, 0);
        QCOMPARE(empty.out, QString());
        QCOMPARE(empty.err, QString());
    }

    void categoriesRefuses_data()
    {
        deviceChoiceRows();
        // --name is an option of send, and it must be rejected here rather than silently ignored.
        QTest::newRow("a send option") << u"one"_qs << QStringList{u"--name"_qs, u"x"_qs} << 2
                                       << u"Unknown option \"--name\""_qs;
        QTest::newRow("a file") << u"one"_qs << QStringList{u"x.ov2"_qs} << 2 << u"Wrong number of file names"_qs;
        QTest::newRow("--map without a value") << u"one"_qs << QStringList{u"--map"_qs} << 2 << u"needs a value"_qs;
    }
    void categoriesRefuses()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        const CliRun r = runCase(QStringList{u"categories"_qs});
        QCOMPARE(r.exitCode, status);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A refusal with exit code 1 is a single line. For usage errors the number of lines is
        // left open.
        if (status == 1)
            QCOMPARE(r.err.count(u'\n'), 1);
        QCOMPARE(r.out, QString());
    }

    // index: each file rewritten with the index and its POI records byte
    // for byte; damaged files only with --force; not an .ov2, nothing.
    void index_data()
    {
        // The columns files, indexed and unchanged hold bare names that index() looks up in its
        // table of contents, so a name used in the last two must have an entry there.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message"); // on stderr; empty: stderr is empty
        QTest::addColumn<QStringList>("indexed");
        QTest::addColumn<QStringList>("unchanged");
        const QString plain = u"plain.ov2"_qs, other = u"other.OV2"_qs, damaged = u"damaged.ov2"_qs;
        QTest::newRow("one file") << QStringList{plain} << QStringList{} << 0 << QString() << QStringList{plain}
                                  << QStringList{};
        QTest::newRow("several") << QStringList{plain, other} << QStringList{} << 0 << QString()
                                 << QStringList{plain, other} << QStringList{};
        QTest::newRow("damaged") << QStringList{damaged} << QStringList{} << 1 << u"--force"_qs << QStringList{}
                                 << QStringList{damaged};
        QTest::newRow("damaged, forced") << QStringList{damaged} << QStringList{u"--force"_qs} << 0
                                         << u"Records lost: 1"_qs << QStringList{damaged} << QStringList{};
        // The first two files fail and the third is still rewritten, so one bad file does not stop
        // the rest. The exit code reports the failure all the same.
        QTest::newRow("goes on after failures")
            << QStringList{u"missing.ov2"_qs, damaged, plain} << QStringList{} << 1 << u"missing.ov2"_qs
            << QStringList{plain} << QStringList{damaged};
        // The good file comes first in the list and still stays unchanged: the names are checked
        // before any file is touched.
        QTest::newRow("not an OV2 file") << QStringList{plain, u"notes.gpx"_qs} << QStringList{} << 2
                                         << u"notes.gpx"_qs << QStringList{} << QStringList{plain};
        QTest::newRow("no file") << QStringList{} << QStringList{} << 2 << u"Wrong number of file names"_qs
                                 << QStringList{} << QStringList{};
        QTest::newRow("a send option") << QStringList{plain} << QStringList{u"--replace"_qs} << 2
                                       << u"Unknown option"_qs << QStringList{} << QStringList{plain};
    }
    void index()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QStringList, indexed);
        QFETCH(QStringList, unchanged);
        using namespace testsupport::ov2bytes;
        // What can be recovered from damaged.ov2: the 100 records before the two stray bytes and
        // the one after them, which shows that reading resumes behind the damage.
        const QByteArray readable = manyRecords(100) + simple("After", 500, 500);
        // Written anew for every row, whether the row uses the files or not. There is no entry for
        // missing.ov2, so that file does not exist.
        const QMap<QString, QByteArray> contents{
            {u"plain.ov2"_qs, skipper(21) + manyRecords(500) + deleted(9)},
            {u"other.OV2"_qs, manyRecords(70, "Other ")},
            {u"damaged.ov2"_qs, manyRecords(100) + "\7\7" + simple("After", 500, 500)},
            {u"notes.gpx"_qs, "<gpx/>"}};
        // An exception list: a file whose surviving records differ from its content gets an entry
        // here. For other names the lookup below falls back to contents.
        const QMap<QString, QByteArray> records{{u"damaged.ov2"_qs, readable}};
        for (auto it = contents.begin(); it != contents.end(); ++it)
            QVERIFY(writeFile(path(it.key()), it.value()));
        QStringList args{u"index"_qs};
        for (const QString &f : files)
            args << path(f);
        const CliRun r = run(args + options);
        QCOMPARE(r.exitCode, status);
        // The command rewrites files in place and prints nothing on stdout, even on success.
        QCOMPARE(r.out, QString());
        if (message.isEmpty())
            QCOMPARE(r.err, QString());
        else
            QVERIFY2(r.err.contains(message), qPrintable(r.err));
        for (const QString &f : indexed) {
            // The walker follows the index through the written file and reports the first thing
            // that does not fit as a fault, so the structure is checked independently of the
            // program's reader.
            const IndexWalk walk = IndexWalker(readFile(path(f))).run();
            QVERIFY2(walk.fault.isEmpty(), qPrintable(f + u": "_qs + walk.fault));
            // Compares the POI records alone, so the index records may change while each POI keeps
            // its bytes and its place in the order.
            QCOMPARE(walk.records, poiRecords(records.value(f, contents.value(f))));
            // The program's own reader has to recognise the result as indexed too, as the
            // categories command would show it.
            QVERIFY(readCategory(path(f)).indexed);
        }
        for (const QString &f : unchanged)
            QCOMPARE(readFile(path(f)), contents.value(f));
    }

    void helpNamesTheNewCommands()
    {
        const CliRun r = run({u"--help"_qs});
        QCOMPARE(r.exitCode, 0);
        // Fragments of the help text, not whole lines, so its layout can change without breaking
        // the test.
        for (const QString &word : {u"devices"_qs, u"send IN"_qs, u"--index"_qs, u"QUILLMERE_DEVICE_ROOTS"_qs,
                                    u"MyDrive"_qs, u"categories [--device ROOT]"_qs, u"index FILE.ov2"_qs,
                                    u"--force"_qs, u"mounted volume"_qs})
            QVERIFY2(r.out.contains(word), qPrintable(word));
        // The names come from the library, so a newly added icon fails here until the help text
        // mentions it.
        for (const QString &icon : builtinIconNames())
            QVERIFY2(r.out.contains(icon), qPrintable(icon));
    }
};

QTEST_GUILESS_MAIN(TestCliDevice)
#include "tst_cli_device.moc"
