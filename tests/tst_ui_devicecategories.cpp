// "Categories on the device", the save of an .ov2 into a device's map
// folder, and "Save to device" one category per layer: driven through
// scripted dialogs on fake device trees that QUILLMERE_DEVICE_ROOTS points
// to, with the faults of a real read-only folder and of failing renames.
#include "core/device/CategoryIcon.h"
#include "core/formats/Ov2File.h"
#include "core/io/SystemCallFaults.h"
#include "core/PoiBounds.h"
#include "icon/CategoryImage.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/PoiTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WindowTestSupport.h"
#include "ui/device/CategoryIconDialog.h"
#include "ui/device/DeviceCategoriesDialog.h"
#include "ui/device/DeviceSaveDialog.h"
#include "ui/device/IconChoice.h"
#include "ui/ListSession.h"
#include "ui/widgets/PathLabel.h"

#include "lang/WindowTranslators.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QInputDialog>
#include <QMenu>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <unistd.h>

using namespace quillmere;
using namespace testsupport;

namespace {

// `count` POIs spread over Germany, named "NAME 1", "NAME 2" ...
PoiList somePois(int count, const QByteArray &name = "POI")
{
    // The steps 7919 and 6007 repeat after 97 and 89 POIs, and adding i keeps even repeated
    // columns apart: POI 98 (i = 97) lies at longitude 600000 + 0 + 97 = 600097 and latitude
    // 4800000 + 6007 * 8 + 97 = 4848153. The result depends only on `count` and `name`, so a test
    // may call this again to get the expected list instead of keeping a copy.
    PoiList list;
    for (int i = 0; i < count; ++i)
        list.append(name + ' ' + QByteArray::number(i + 1), {}, 600000 + 7919 * (i % 97) + i,
                    4800000 + 6007 * (i % 89) + i);
    return list;
}

// More POIs than one area of an indexed file holds, under one skipper: plain.
QByteArray plainOv2(const PoiList &list) { return formatOv2(list, poiBounds(list), false); }

// A device here is a folder with a ttgo.bif whose CurrentMap line names the map folder beside it.
// A QVERIFY that fails in here returns from this helper only; the calling test is marked as failed
// but runs on.
void makeDevice(const QString &root, const QString &map)
{
    QVERIFY(QDir().mkpath(root + u'/' + map));
    QVERIFY(writeFile(root + u"/ttgo.bif"_qs, "CurrentMap=" + map.toUtf8() + "\n"));
}

// Files only, subfolders left out, and sorted by name, so that a test can compare the whole
// content of a folder with one fixed list and notice a file too many as well as one missing.
QStringList entries(const QString &folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

// A 22x22 PNG of one colour, as a My Maps export holds its layer icons.
QByteArray pngOf(QRgb colour)
{
    // QImage::save needs a device that is already open, hence the explicit open of the buffer.
    // Tests that expect an icon pass these bytes through categoryIconFromImage themselves and
    // compare the results.
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// `records` are indexes into the POI list that the layer belongs to. A layer without picture bytes
// gets an empty picture path too, so the two fields agree on whether there is an icon.
PoiLayer layerOf(const QString &name, QList<quint32> records, const QByteArray &picture = {})
{
    return PoiLayer{name, std::move(records), picture.isEmpty() ? QString() : u"images/icon-1.png"_qs, picture};
}

// Of `list`, the records `records` in that order.
PoiList part(const PoiList &list, const QList<quint32> &records)
{
    // Builds the list a per-layer save is expected to write, so the order of `records` matters:
    // the result goes into formatOv2Indexed and is compared byte for byte. Each record must be a
    // valid index of `list`.
    PoiList out;
    for (const quint32 r : records)
        out.append(list.at(r).name, list.at(r).id, list.at(r).lon, list.at(r).lat);
    return out;
}

// Whether the file holds exactly the POIs of `list`, in any order.
bool holdsThePois(const QString &file, const PoiList &list)
{
    // Both sides are sorted because writing the index may regroup the records. Comparing sorted
    // lists rather than sets still notices a POI that was lost or written twice.
    QStringList read = describe(loadPath(file).records);
    QStringList expected = describe(list);
    read.sort();
    expected.sort();
    return read == expected;
}

// A KML file shaped like a Google My Maps export with two layers.
QByteArray twoLayerKml()
{
    // Coordinates in KML are longitude, latitude, height. Two placemarks in Cafes and one in
    // Museums give the layer rows "Cafes 2" and "Museums 1" that perLayerOffer expects; no layer
    // has an icon.
    return "<?xml version='1.0' encoding='UTF-8'?>\n"
           "<kml xmlns='http://www.opengis.net/kml/2.2'><Document><name>Trip</name>\n"
           "<Folder><name>Cafes</name>\n"
           "<Placemark><name>Flore</name><Point><coordinates>2.3326,48.854,0</coordinates></Point></Placemark>\n"
           "<Placemark><name>Sacher</name><Point><coordinates>16.3692,48.2039,0</coordinates></Point></Placemark>\n"
           "</Folder>\n"
           "<Folder><name>Museums</name>\n"
           "<Placemark><name>Orsay</name><Point><coordinates>2.32656,48.85997,0</coordinates></Point></Placemark>\n"
           "</Folder>\n"
           "</Document></kml>\n";
}

} // namespace

// The tests follow one pattern: queue the answers on ScriptedDialogs, run the action, then read
// the log of the dialogs and messages that appeared. An answer has to be queued before the action,
// since the action waits for its dialog to finish. Where a count of log entries is checked, it
// also proves that no further question or message came up. The file system is real, so results are
// checked on disk as well as in the dialog's rows.
class TestUiDeviceCategories : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The folder that is searched for devices; GO is a subfolder of it. Set anew by init, together
    // with map_.
    QString media_;
    QString map_; // the map folder of the device GO

    // Runs "Categories on the device…" of the window with `step` done in
    // the dialog; the dialog's result.
    int inCategories(Window &w, const std::function<void(DeviceCategoriesDialog &)> &step)
    {
        // Stays -1 if the menu action opens no dialog, which no QDialog result used here equals.
        // `step` and `result` may be captured by reference because trigger() returns only after
        // the dialog was answered.
        int result = -1;
        // The cast is unchecked: the first dialog to open has to be the categories dialog. A step
        // that opens a further dialog must queue the answer for it itself, as renamesThePair does.
        // A QVERIFY that fails inside `step` leaves only the step, not the test.
        w.dialogs.answerDialog([&](QDialog &d) {
            auto &dialog = static_cast<DeviceCategoriesDialog &>(d);
            step(dialog);
            result = dialog.result();
            return result;
        });
        w.main.mDeviceCategories->trigger();
        return result;
    }

    // The right list saved to `path` by Save, the file dialog answered.
    void saveAs(Window &w, const QString &path)
    {
        // The answer comes first, because bSaveClick asks for the path before it returns.
        w.dialogs.answerFile(path);
        w.main.bSaveClick();
    }

private slots:
    // Qt Test calls init before each test function and before each data row, so no test sees files
    // left by another. The helpers above are not slots, or Qt Test would take them for tests.
    void init()
    {
        // This removes the temporary folder itself with its content; the mkpath below creates it
        // again along with the media folder.
        QDir(dir_.path()).removeRecursively();
        media_ = dir_.filePath(u"media"_qs);
        QVERIFY(QDir().mkpath(media_));
        // Set before any window or dialog exists, so the search for devices looks at the fake tree
        // and not at the cards of the machine the tests run on.
        qputenv("QUILLMERE_DEVICE_ROOTS", QFile::encodeName(media_));
        makeDevice(media_ + u"/GO"_qs, u"Europe"_qs);
        map_ = media_ + u"/GO/Europe"_qs;
    }

    // The Device menu: "Categories on the device…" after "Save to device…".
    void windowMenu()
    {
        Window w;
        QCOMPARE(w.main.mDevice->actions(), (QList<QAction *>{w.main.mSaveToDevice, w.main.mDeviceCategories}));
        QCOMPARE(w.main.mDeviceCategories->text(), u"Categories on the device…"_qs);
        // No answer is queued here: the log entry alone shows that the menu item is connected and
        // which dialog it opens.
        w.main.mDeviceCategories->trigger();
        QCOMPARE(w.dialogs.takeLog(), QStringList{u"dialog: quillmere::DeviceCategoriesDialog"_qs});
    }

    // Every .ov2 of the map folder (letter case ignored), sorted by name
    // without regard to case, with its count, index state, icon and damage.
    void listsTheCategories()
    {
        // The names mix letter case on purpose. "speedcams.BMP" has to be found as the icon of
        // "Speedcams.ov2", and "big.OV2" has to count as a category; a sort that minds case would
        // put "big" last instead of first.
        QVERIFY(writeFile(map_ + u"/Speedcams.ov2"_qs, plainOv2(somePois(300))));
        QVERIFY(writeFile(map_ + u"/speedcams.BMP"_qs, builtinIcon(u"camera"_qs)));
        QVERIFY(writeFile(map_ + u"/big.OV2"_qs, formatOv2Indexed(somePois(300), false)));
        // Written without an index, yet listed as indexed below: three POIs fit into one area, so
        // there is nothing left to divide. The 300 of Speedcams do not fit, and that file is
        // listed as plain.
        QVERIFY(writeFile(map_ + u"/Small.ov2"_qs, plainOv2(somePois(3))));
        QVERIFY(QFile::copy(QStringLiteral(QUILLMERE_TEST_DATA "/ui/damaged.ov2"), map_ + u"/Damaged.ov2"_qs));
        QVERIFY(writeFile(map_ + u"/notes.txt"_qs, "not a category"));
        ScriptedDialogs dialogs;
        DeviceCategoriesDialog dialog(dialogs, {});
        QCOMPARE(dialog.deviceCount(), 1);
        QVERIFY(!dialog.noDeviceShown());
        const QStringList rows = dialog.categoryRows();
        // Four rows for the four .ov2 files; notes.txt is left out. The fields of a row are name,
        // count, index state, icon and damage, separated by tabs, so a row of an intact file ends
        // with a tab and an empty last field.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(0), u"big\t300\tindexed\t-\t"_qs);
        // The wording of the damage is not fixed here, only that there is some: a row that does
        // not end with a tab has text in its last field.
        QVERIFY2(rows.at(1).startsWith(u"Damaged\t"_qs) && !rows.at(1).endsWith(u'\t'), qPrintable(rows.at(1)));
        QCOMPARE(rows.at(2), u"Small\t3\tindexed\t-\t"_qs);
        QCOMPARE(rows.at(3), u"Speedcams\t300\tplain\ticon\t"_qs);
        QCOMPARE(dialogs.log, QStringList());
    }

    void noDevice()
    {
        // Only the device goes; the searched folder stays, so this is the case of a search that
        // finds nothing.
        QDir(media_ + u"/GO"_qs).removeRecursively();
        ScriptedDialogs dialogs;
        DeviceCategoriesDialog dialog(dialogs, {});
        QVERIFY(dialog.noDeviceShown());
        QCOMPARE(dialog.categoryRows(), QStringList());
        // With nothing to select, both calls must return without a question or a message, and
        // opening must not close the dialog as accepted.
        dialog.openSelected();
        dialog.removeSelected();
        QCOMPARE(dialogs.log, QStringList());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // Open puts the category into the right list under its own file name;
    // Save writes it back with the index.
    void openAndSaveBackIndexed()
    {
        const QString file = map_ + u"/Speedcams.ov2"_qs;
        const PoiList pois = somePois(300);
        QVERIFY(writeFile(file, plainOv2(pois)));
        Window w;
        // Opening closes the dialog with Accepted, which tells the window to take over the chosen
        // file. Selecting by name comes first, as the operations of the dialog work on the
        // selected row.
        QCOMPARE(inCategories(w, [](DeviceCategoriesDialog &d) {
                     QVERIFY(d.select(u"Speedcams"_qs));
                     d.openSelected();
                 }),
                 int(QDialog::Accepted));
        QCOMPARE(w.dialogs.takeLog(), QStringList{u"dialog: quillmere::DeviceCategoriesDialog"_qs});
        QCOMPARE(w.right().fileName, file);
        QCOMPARE(w.main.lPOI->text(), file);
        QCOMPARE(w.right().records().count(), 300);
        saveAs(w, file);
        // The file was plain when it was opened, so these bytes can only come from the save, which
        // added the index because the target lies in a map folder.
        QCOMPARE(readFile(file), formatOv2Indexed(pois, false));
        QVERIFY(!w.main.poisModified());
    }

    // The index goes into the map folders of a device only.
    void savesIndexedIntoMapFolders_data()
    {
        // `folder` is relative to the media folder. `indexed` tells which of the two formats the
        // saved file must match byte for byte.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("indexed");
        QTest::newRow("the current map's folder") << u"GO/Europe"_qs << true;
        QTest::newRow("the device's root") << u"GO"_qs << false;
        QTest::newRow("another folder of the device") << u"GO/Europe/sub"_qs << false;
        QTest::newRow("a folder of no device") << u"elsewhere"_qs << false;
        // Resolves to the folder "other/Benelux" beside the media folder, where no search for
        // devices looks. The save therefore has to recognise a map folder by what surrounds it,
        // not by the list of devices found.
        QTest::newRow("a map folder on a device not searched") << u"../other/Benelux"_qs << true;
    }
    void savesIndexedIntoMapFolders()
    {
        QFETCH(QString, folder);
        QFETCH(bool, indexed);
        // Created for every row although only the last one saves there; a second device elsewhere
        // must not change the outcome of the others.
        makeDevice(dir_.filePath(u"other"_qs), u"Benelux"_qs);
        const QString target = QDir::cleanPath(media_ + u'/' + folder);
        // Makes the folders that are not part of a device, such as "GO/Europe/sub" and
        // "elsewhere"; for a folder that exists already mkpath does nothing and reports success.
        QVERIFY(QDir().mkpath(target));
        Window w;
        const PoiList pois = somePois(300);
        QVERIFY(writeFile(w.path(u"in.ov2"_qs), plainOv2(pois)));
        // The list is read from the window's own folder, not from the target, so the format of the
        // saved file depends on where it goes and not on where it came from.
        w.openRight(w.path(u"in.ov2"_qs));
        saveAs(w, target + u"/Out.ov2"_qs);
        QCOMPARE(readFile(target + u"/Out.ov2"_qs), indexed ? formatOv2Indexed(pois, false) : plainOv2(pois));
    }

    // Re-index writes the file anew with the index; the list then says so.
    void reindexes()
    {
        const QString file = map_ + u"/Speedcams.ov2"_qs;
        const PoiList pois = somePois(300);
        QVERIFY(writeFile(file, plainOv2(pois)));
        ScriptedDialogs dialogs;
        DeviceCategoriesDialog dialog(dialogs, {});
        QVERIFY(dialog.select(u"Speedcams"_qs));
        dialog.reindexSelected();
        // One entry only: an undamaged file is re-indexed without a question, and the message
        // names the number of POIs written.
        const QStringList log = dialogs.takeLog();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.at(0).startsWith(u"information: "_qs) && log.at(0).contains(u"300"_qs), qPrintable(log.at(0)));
        QCOMPARE(dialog.categoryRows(), QStringList{u"Speedcams\t300\tindexed\t-\t"_qs});
        // The two checks belong together: the content must be the same set of POIs, while the
        // bytes must no longer be those of the plain file.
        QVERIFY(holdsThePois(file, pois));
        QVERIFY(readFile(file) != plainOv2(pois));
    }

    // A damaged file is re-indexed only when the user agrees to lose what
    // cannot be read.
    void reindexesADamagedFileWhenAsked()
    {
        const QString file = map_ + u"/Damaged.ov2"_qs;
        QVERIFY(QFile::copy(QStringLiteral(QUILLMERE_TEST_DATA "/ui/damaged.ov2"), file));
        // QFile::copy takes over the permissions of the source, and test data may be read-only.
        // Without write permission the re-index could fail for a reason this test is not about.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray before = readFile(file);
        ScriptedDialogs dialogs;
        DeviceCategoriesDialog dialog(dialogs, {});
        QVERIFY(dialog.select(u"Damaged"_qs));
        // The first round answers No: the question is the only entry in the log, and the file
        // keeps its bytes.
        dialogs.answerQuestion(false);
        dialog.reindexSelected();
        QStringList log = dialogs.takeLog();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.at(0).startsWith(u"question: "_qs), qPrintable(log.at(0)));
        QCOMPARE(readFile(file), before);
        dialogs.answerQuestion(true);
        dialog.reindexSelected();
        log = dialogs.takeLog();
        // The second round asks again, since a No is not remembered as a decision, and then
        // reports success: question first, information second.
        QCOMPARE(log.size(), 2);
        QVERIFY2(log.at(1).startsWith(u"information: "_qs), qPrintable(log.at(1)));
        QVERIFY(readFile(file) != before);
        // The row now ends with an empty damage field, because what could not be read is no longer
        // in the file.
        QVERIFY(dialog.categoryRows().at(0).endsWith(u"\tindexed\t-\t"_qs));
    }

    // The file open in the window is not re-indexed while the list has
    // changes not saved; once they are undone, it is.
    void reindexRefusedWithUnsavedChanges()
    {
        const QString file = map_ + u"/Speedcams.ov2"_qs;
        QVERIFY(writeFile(file, plainOv2(somePois(300))));
        Window w;
        inCategories(w, [](DeviceCategoriesDialog &d) {
            d.select(u"Speedcams"_qs);
            d.openSelected();
        });
        // Deleting one POI makes the list differ from the file it was opened from, which is the
        // state in which the re-index has to be refused.
        w.checkOnly({u"POI 1"_qs});
        w.deleteChecked();
        QVERIFY(w.main.poisModified());
        // Drops the entry of the first visit to the dialog, so the counts below cover the second
        // visit alone.
        w.dialogs.takeLog();
        inCategories(w, [](DeviceCategoriesDialog &d) {
            d.select(u"Speedcams"_qs);
            d.reindexSelected();
        });
        QStringList log = w.dialogs.takeLog();
        // The first entry is the categories dialog itself, the second the warning, which has to
        // name the file concerned.
        QCOMPARE(log.size(), 2);
        QVERIFY2(log.at(1).startsWith(u"warning: "_qs) && log.at(1).contains(file), qPrintable(log.at(1)));
        QCOMPARE(readFile(file), plainOv2(somePois(300)));

        // Undo brings the list back to its saved state while the file stays open in the window.
        // The re-index that follows shows that unsaved changes were the obstacle, not the open
        // file.
        w.main.undoStack().undo();
        QVERIFY(!w.main.poisModified());
        inCategories(w, [](DeviceCategoriesDialog &d) {
            d.select(u"Speedcams"_qs);
            d.reindexSelected();
        });
        log = w.dialogs.takeLog();
        QVERIFY2(log.size() == 2 && log.at(1).startsWith(u"information: "_qs), qPrintable(log.join(u'\n')));
        QVERIFY(readFile(file) != plainOv2(somePois(300)));
        QVERIFY(holdsThePois(file, somePois(300)));
    }

    // Rename takes the .ov2 and its .bmp together; the window's list read
    // from it follows the new name.
    void renamesThePair()
    {
        QVERIFY(writeFile(map_ + u"/Cams.ov2"_qs, plainOv2(somePois(3))));
        QVERIFY(writeFile(map_ + u"/Cams.bmp"_qs, builtinIcon(u"camera"_qs)));
        Window w;
        // The category is opened in the window first, so that there is a list whose file name has
        // to follow the rename.
        inCategories(w, [](DeviceCategoriesDialog &d) {
            d.select(u"Cams"_qs);
            d.openSelected();
        });
        w.dialogs.takeLog();
        inCategories(w, [&w](DeviceCategoriesDialog &d) {
            // Queued from inside the step, while the categories dialog is already open, because
            // the question for the new name comes up within it.
            w.dialogs.answerDialog([](QDialog &asked) {
                auto &ask = static_cast<QInputDialog &>(asked);
                // The question has to start with the present name. If it does not, it is
                // cancelled, nothing is renamed and the comparison of the rows below fails.
                if (ask.textValue() != u"Cams"_qs)
                    return int(QDialog::Rejected);
                ask.setTextValue(u"Speed cameras"_qs);
                return int(QDialog::Accepted);
            });
            d.select(u"Cams"_qs);
            d.renameSelected();
            QCOMPARE(d.categoryRows(), QStringList{u"Speed cameras\t3\tindexed\ticon\t"_qs});
        });
        QCOMPARE(w.dialogs.takeLog(),
                 (QStringList{u"dialog: quillmere::DeviceCategoriesDialog"_qs, u"dialog: QInputDialog"_qs}));
        QCOMPARE(entries(map_), (QStringList{u"Speed cameras.bmp"_qs, u"Speed cameras.ov2"_qs}));
        QCOMPARE(readFile(map_ + u"/Speed cameras.bmp"_qs), builtinIcon(u"camera"_qs));
        // The list now points to the new path, so a later save goes there and does not create the
        // old file again. A rename alters no POI, so the list does not count as modified.
        QCOMPARE(w.right().fileName, map_ + u"/Speed cameras.ov2"_qs);
        QVERIFY(!w.main.poisModified());
    }

    // A name the card cannot hold, or another category's, is refused before
    // anything is renamed, and the user is told why.
    void renameRefused_data()
    {
        // `kind` is how the refusal is reported: a warning for a name that is not allowed as such,
        // an error for one that is already taken on the device.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::newRow("a slash") << u"a/b"_qs << u"warning"_qs;
        QTest::newRow("a question mark") << u"why?"_qs << u"warning"_qs;
        QTest::newRow("a name Windows keeps") << u"CON"_qs << u"warning"_qs;
        QTest::newRow("a trailing dot") << u"Cams."_qs << u"warning"_qs;
        QTest::newRow("not ASCII") << u"Caf\u00e9"_qs << u"warning"_qs;
        // Differs from "Other.ov2" only in letter case and still counts as taken, as on the card's
        // file system, where both names would mean one file.
        QTest::newRow("another category's") << u"other"_qs << u"error"_qs;
        // Only Lonely.bmp exists, no category of that name. Renaming the pair would still put
        // Cams.bmp in its place, so both target names have to be free.
        QTest::newRow("another category's icon") << u"Lonely"_qs << u"error"_qs;
    }
    void renameRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        // The contents are plain words, not POI data: a rename moves files without having to
        // understand them, and the words tell at the end which file is which.
        QVERIFY(writeFile(map_ + u"/Cams.ov2"_qs, "cams"));
        QVERIFY(writeFile(map_ + u"/Cams.bmp"_qs, "cams icon"));
        QVERIFY(writeFile(map_ + u"/Other.ov2"_qs, "other"));
        QVERIFY(writeFile(map_ + u"/Lonely.bmp"_qs, "an icon alone"));
        const QStringList before = entries(map_);
        ScriptedDialogs dialogs;
        DeviceCategoriesDialog dialog(dialogs, {});
        QVERIFY(dialog.select(u"Cams"_qs));
        dialogs.answerDialog([name](QDialog &d) {
            static_cast<QInputDialog &>(d).setTextValue(name);
            return int(QDialog::Accepted);
        });
        dialog.renameSelected();
        const QStringList log = dialogs.takeLog();
        // The question for the name and one message: after a refusal the name is not asked for
        // again.
        QCOMPARE(log.size(), 2);
        QVERIFY2(log.at(1).startsWith(kind + u": "_qs), qPrintable(log.at(1)));
        QCOMPARE(entries(map_), before);
        QCOMPARE(readFile(map_ + u"/Cams.ov2"_qs), QByteArray("cams"));
    }

    // Where the second rename fails, the first is renamed back; where that
    // fails too, the pair stays split. Either way the message says where
    // each file is, and the list shows what is on the card.
    void renameFailsHalfWay_data()
    {
        // `failing` holds the numbers of the rename calls that fail, counted from 1; `renamed` is
        // how many files bear the new name afterwards. With {2} the first file is renamed, the
        // second fails, and call 3 takes the first back: 0. With {2, 3} that step back fails as
        // well: 1.
        QTest::addColumn<QList<int>>("failing");
        QTest::addColumn<int>("renamed");
        QTest::addColumn<QString>("says");
        QTest::newRow("the second rename, undone") << QList<int>{2} << 0 << u"Nothing on the device was changed"_qs;
        QTest::newRow("the second rename and its undoing") << QList<int>{2, 3} << 1 << u"is now"_qs;
    }
    void renameFailsHalfWay()
    {
        QFETCH(QList<int>, failing);
        QFETCH(int, renamed);
        QFETCH(QString, says);
        QVERIFY(writeFile(map_ + u"/Cams.ov2"_qs, "cams"));
        QVERIFY(writeFile(map_ + u"/Cams.bmp"_qs, "cams icon"));
        ScriptedDialogs dialogs;
        DeviceCategoriesDialog dialog(dialogs, {});
        QVERIFY(dialog.select(u"Cams"_qs));
        dialogs.answerDialog([](QDialog &d) {
            static_cast<QInputDialog &>(d).setTextValue(u"Blitzer"_qs);
            return int(QDialog::Accepted);
        });
        int renames = 0;
        // The counter goes up only for renames, since && skips its right side for other calls;
        // otherwise the numbers in `failing` would not match. Returning 0 lets a call through, any
        // other value is the error it fails with.
        setSystemCallFaultHook([&](SystemCall c) { return c == SystemCall::Rename && failing.contains(++renames) ? EIO : 0; });
        dialog.renameSelected();
        // The hook holds for the whole process and refers to local variables of this test, so it
        // has to go before the test ends.
        setSystemCallFaultHook({});
        const QStringList log = dialogs.takeLog();
        QCOMPARE(log.size(), 2);
        const QString &error = log.at(1);
        QVERIFY2(error.startsWith(u"error: "_qs), qPrintable(error));
        const QStringList now = entries(map_);
        // Two files in either case: a rename that fails half way may split the pair but must not
        // lose or copy a file.
        QCOMPARE(now.size(), 2);
        QCOMPARE(now.filter(u"Blitzer"_qs).size(), renamed);
        QVERIFY2(error.contains(says), qPrintable(error));
        if (renamed > 0)
            for (const QString &file : now)
                QVERIFY2(error.contains(file), qPrintable(file + u": "_qs + error));
        // One row in either case, as there is still exactly one .ov2 in the folder, under the old
        // name or the new one.
        QCOMPARE(dialog.categoryRows().size(), 1);
    }

    // Change icon: a built-in one, a picture file, and none.
    void changesTheIcon()
    {
        QVERIFY(writeFile(map_ + u"/Cams.ov2"_qs, plainOv2(somePois(3))));
        // Lies outside the map folder, so the icon found there later was converted and written,
        // not merely picked up.
        const QString picture = dir_.filePath(u"logo.svg"_qs);
        QVERIFY(writeFile(picture, "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
                                   "<rect width='10' height='10' fill='#00ff00'/></svg>"));
        ScriptedDialogs dialogs;
        DeviceCategoriesDialog dialog(dialogs, {});
        QVERIFY(dialog.select(u"Cams"_qs));
        // Answers the icon dialog with `choose` and accepts it. The references captured here stay
        // valid, because changeIconSelected returns only after the dialog is done.
        const auto change = [&](const std::function<void(IconChoice &)> &choose) {
            dialogs.answerDialog([&](QDialog &d) {
                choose(static_cast<CategoryIconDialog &>(d).icons());
                return int(QDialog::Accepted);
            });
            dialog.changeIconSelected();
        };
        change([](IconChoice &icons) { QVERIFY(icons.select(u"heart"_qs)); });
        QCOMPARE(readFile(map_ + u"/Cams.bmp"_qs), builtinIcon(u"heart"_qs));
        QCOMPARE(dialog.categoryRows(), QStringList{u"Cams\t3\tindexed\ticon\t"_qs});

        // The file answer has to be queued before the icon dialog opens, since choosePicture asks
        // for the file from inside it.
        dialogs.answerFile(picture);
        change([](IconChoice &icons) { icons.choosePicture(); });
        const QByteArray bmp = readFile(map_ + u"/Cams.bmp"_qs);
        QCOMPARE(bmp, categoryIconFromFile(picture));

        // Choosing no icon deletes the .bmp; the category itself stays.
        change([](IconChoice &icons) { QVERIFY(icons.select(u"None"_qs)); });
        QCOMPARE(entries(map_), QStringList{u"Cams.ov2"_qs});
        // Each of the dialogs opened above found its queued answer, so none was closed by default
        // and passed for a choice.
        QCOMPARE(dialogs.unanswered, 0);
        QCOMPARE(dialogs.log.filter(u"error"_qs), QStringList());
    }

    // Remove asks first, naming both files; No keeps them.
    void removesAfterTheQuestion()
    {
        QVERIFY(writeFile(map_ + u"/Cams.ov2"_qs, plainOv2(somePois(3))));
        // The icon is spelt differently from its category. The question has to show the name as it
        // stands on the card, and Yes has to remove this file too.
        QVERIFY(writeFile(map_ + u"/cams.BMP"_qs, builtinIcon(u"camera"_qs)));
        QVERIFY(writeFile(map_ + u"/Other.ov2"_qs, plainOv2(somePois(2))));
        ScriptedDialogs dialogs;
        DeviceCategoriesDialog dialog(dialogs, {});
        QVERIFY(dialog.select(u"Cams"_qs));
        dialogs.answerQuestion(false);
        dialog.removeSelected();
        QStringList log = dialogs.takeLog();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.at(0).startsWith(u"question: "_qs) && log.at(0).contains(map_ + u"/Cams.ov2"_qs) &&
                     log.at(0).contains(map_ + u"/cams.BMP"_qs),
                 qPrintable(log.at(0)));
        // After No all three files are still there; Other.ov2 serves to show that Yes removes the
        // selected pair alone.
        QCOMPARE(entries(map_).size(), 3);
        dialogs.answerQuestion(true);
        dialog.removeSelected();
        log = dialogs.takeLog();
        QCOMPARE(log.size(), 1);
        QCOMPARE(entries(map_), QStringList{u"Other.ov2"_qs});
        QCOMPARE(dialog.categoryRows(), QStringList{u"Other\t2\tindexed\t-\t"_qs});
    }

    // On a card mounted read-only every change fails, says so and changes
    // nothing.
    void readOnlyDevice_data()
    {
        // One row for each operation that changes files; the test body picks the call by this
        // word.
        QTest::addColumn<QString>("operation");
        QTest::newRow("re-index") << u"reindex"_qs;
        QTest::newRow("rename") << u"rename"_qs;
        QTest::newRow("change icon") << u"icon"_qs;
        QTest::newRow("remove") << u"remove"_qs;
    }
    void readOnlyDevice()
    {
        QFETCH(QString, operation);
        QVERIFY(writeFile(map_ + u"/Cams.ov2"_qs, plainOv2(somePois(300))));
        QVERIFY(writeFile(map_ + u"/Cams.bmp"_qs, builtinIcon(u"camera"_qs)));
        ScopedMount mount;
        // Permission bits stop an ordinary user, but root writes regardless of them, so as root
        // the folder is mounted read-only instead. Where that is not permitted either, the test is
        // skipped, because it could not make a change fail.
        if (geteuid() != 0)
            QVERIFY(QFile::setPermissions(map_, QFile::ReadOwner | QFile::ExeOwner));
        else if (!mount.readOnlyBind(map_))
            QSKIP("running as root without the right to mount: permission bits do not stop root");
        ScriptedDialogs dialogs;
        DeviceCategoriesDialog dialog(dialogs, {});
        QVERIFY(dialog.select(u"Cams"_qs));
        // Both kinds of answer are queued for every operation. Remove uses the question, rename
        // and change icon use the dialog, and the unused answer does no harm.
        dialogs.answerQuestion(true);
        dialogs.answerDialog([operation](QDialog &d) {
            if (operation == u"rename")
                static_cast<QInputDialog &>(d).setTextValue(u"Blitzer"_qs);
            else
                static_cast<CategoryIconDialog &>(d).icons().select(u"star"_qs);
            return int(QDialog::Accepted);
        });
        if (operation == u"reindex")
            dialog.reindexSelected();
        else if (operation == u"rename")
            dialog.renameSelected();
        else if (operation == u"icon")
            dialog.changeIconSelected();
        else
            dialog.removeSelected();
        // Write permission comes back before the checks: a failed check leaves the function at
        // once, and init could then not empty the folder for the next test.
        QFile::setPermissions(map_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Only the last entry is checked, as the number of questions before it differs between the
        // operations.
        QVERIFY2(dialogs.log.last().startsWith(u"error: "_qs), qPrintable(dialogs.log.join(u'\n')));
        QCOMPARE(entries(map_), (QStringList{u"Cams.bmp"_qs, u"Cams.ov2"_qs}));
        QCOMPARE(readFile(map_ + u"/Cams.ov2"_qs), plainOv2(somePois(300)));
        QCOMPARE(readFile(map_ + u"/Cams.bmp"_qs), builtinIcon(u"camera"_qs));
    }

    // "One category per layer": offered for a list read from a file with
    // several layers and unchanged since; otherwise off, saying why.
    void perLayerOffer()
    {
        Window w;
        QVERIFY(writeFile(w.path(u"trip.kml"_qs), twoLayerKml()));
        QVERIFY(writeFile(w.path(u"plain.ov2"_qs), plainOv2(somePois(3))));
        // Opens "Save to device", reads the state of the per-layer choice and cancels, so looking
        // at the offer writes nothing to the device.
        const auto offer = [&w](bool &offered, QString &why, QStringList &rows) {
            w.dialogs.answerDialog([&](QDialog &d) {
                auto &dialog = static_cast<DeviceSaveDialog &>(d);
                offered = dialog.perLayerOffered();
                why = dialog.perLayerToolTip();
                rows = dialog.layerRows();
                return int(QDialog::Rejected);
            });
            w.main.mSaveToDevice->trigger();
        };
        bool offered = false;
        QString why;
        QStringList rows;
        w.openRight(w.path(u"trip.kml"_qs));
        offer(offered, why, rows);
        QVERIFY(offered);
        QCOMPARE(rows, (QStringList{u"Cafes\t2\t-"_qs, u"Museums\t1\t-"_qs}));

        // Layers refer to POIs by their position in the list. Once one is deleted those positions
        // no longer fit, so the offer has to be withdrawn.
        w.checkOnly({u"Orsay"_qs});
        w.deleteChecked();
        offer(offered, why, rows);
        QVERIFY(!offered);
        QVERIFY2(why.contains(u"changed"_qs), qPrintable(why));

        // Undo restores the list exactly as it was read, the positions fit again and the offer
        // returns without the file being opened anew.
        w.main.undoStack().undo();
        offer(offered, why, rows);
        QVERIFY(offered);

        w.openRight(w.path(u"plain.ov2"_qs));
        offer(offered, why, rows);
        QVERIFY(!offered);
        QVERIFY2(why.contains(u"several layers"_qs), qPrintable(why));
        // Undoing that open brings the layered list back, layers and all.
        w.main.undoStack().undo();
        offer(offered, why, rows);
        QVERIFY(offered);
    }

    // The session keeps the layers of the POI list's file with the list,
    // through undo and redo, and knows whether the list is still as read.
    void sessionKeepsTheLayers()
    {
        // Works on the session alone, without window or dialogs, to show that layers and the "as
        // opened" state are kept there.
        ListSession session;
        const auto open = [&session](const QString &name, int layers) {
            session.openList(
                ListSide::Pois, name,
                [layers] {
                    // Three POIs and up to three layers, layer i holding just record i: open(...,
                    // 2) gives L0 with A and L1 with B, while C belongs to no layer.
                    LoadResult read = resultOf({{u"A"_qs}, {u"B"_qs}, {u"C"_qs}});
                    for (int i = 0; i < layers; ++i)
                        read.layers << layerOf(u"L"_qs + QString::number(i), {quint32(i)});
                    return std::optional<LoadResult>(std::move(read));
                },
                [] {});
        };
        open(u"trip.kml"_qs, 2);
        QCOMPARE(session.poiSide().layers().size(), 2);
        QVERIFY(session.poisAsOpened());
        session.poiSide().rows().setChecked(0, false);
        session.deleteChecked();
        QVERIFY(!session.poisAsOpened());
        session.undoStack().undo();
        QVERIFY(session.poisAsOpened());
        session.undoStack().redo();
        QVERIFY(!session.poisAsOpened());
        session.undoStack().undo();

        // The deletion was undone just before, so the step that this open adds to the undo stack
        // follows the unchanged list.
        open(u"other.gpx"_qs, 0);
        QCOMPARE(session.poiSide().layers().size(), 0);
        QVERIFY(session.poisAsOpened());
        // Undoing an open restores the list, its layers and its file name together. Were the
        // layers left behind, they would refer to positions in another file's list.
        session.undoStack().undo();
        QCOMPARE(session.poiSide().layers().size(), 2);
        QCOMPARE(session.poiSide().fileName, u"trip.kml"_qs);
        QVERIFY(session.poisAsOpened());

        session.clearPois();
        QCOMPARE(session.poiSide().layers().size(), 0);
        // A cleared list counts as changed and not as freshly read, although it has neither POIs
        // nor layers that could disagree.
        QVERIFY(!session.poisAsOpened());
        session.undoStack().undo();
        QCOMPARE(session.poiSide().layers().size(), 2);
        QVERIFY(session.poisAsOpened());
        session.copyChecked(false); // nothing checked on the left: no change
        QVERIFY(session.poisAsOpened());
    }

    // One category per layer, each with its layer's icon: shown before,
    // written as a pair each, and existing ones replaced only when the user
    // agrees, all named in one question.
    void savesOneCategoryPerLayer()
    {
        // Cafes takes POIs 1, 3 and 5, Museums 2 and 4. The layers interleave, so a save that
        // merely cut the list into consecutive pieces would fail the comparisons below.
        const PoiList list = somePois(5);
        const QByteArray red = pngOf(qRgb(255, 0, 0));
        const QList<PoiLayer> layers{layerOf(u"Cafes"_qs, {0, 2, 4}, red), layerOf(u"Museums"_qs, {1, 3}),
                                     layerOf(u"Empty"_qs, {})};
        // Each category meets one leftover: "museums.ov2" matches Museums only when case is
        // ignored, and "Cafes.bmp" is an icon without its .ov2. Both have to be named in the
        // question.
        QVERIFY(writeFile(map_ + u"/museums.ov2"_qs, "old museums"));
        QVERIFY(writeFile(map_ + u"/Cafes.bmp"_qs, "old icon"));
        ScriptedDialogs dialogs;
        DeviceSaveDialog dialog(list, u"/tmp/trip.kml"_qs, dialogs);
        dialog.offerLayers(layers, false);
        QVERIFY(dialog.perLayerOffered());
        // The empty layer gets no row, since it would make a category without POIs; two layers
        // remain, enough for the choice to be offered.
        QCOMPARE(dialog.layerRows(), (QStringList{u"Cafes\t3\ticon"_qs, u"Museums\t2\t-"_qs}));
        dialog.setPerLayer(true);

        // No keeps the whole save from starting: the old files stay, and the dialog remains usable
        // for a second attempt.
        dialogs.answerQuestion(false);
        dialog.save();
        QStringList log = dialogs.takeLog();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.at(0).startsWith(u"question: "_qs) && log.at(0).contains(map_ + u"/museums.ov2"_qs) &&
                     log.at(0).contains(map_ + u"/Cafes.bmp"_qs),
                 qPrintable(log.at(0)));
        QCOMPARE(readFile(map_ + u"/museums.ov2"_qs), QByteArray("old museums"));

        dialogs.answerQuestion(true);
        dialog.save();
        log = dialogs.takeLog();
        QCOMPARE(log.size(), 2);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Layer by layer, the .ov2 before its icon. Museums has no icon and so adds one path only,
        // under the spelling already on the card.
        QCOMPARE(dialog.written(), (QStringList{map_ + u"/Cafes.ov2"_qs, map_ + u"/Cafes.bmp"_qs,
                                                map_ + u"/museums.ov2"_qs}));
        QCOMPARE(log.at(1), u"information: Written to the device:\n"_qs + dialog.written().join(u'\n'));
        QCOMPARE(readFile(map_ + u"/Cafes.ov2"_qs), formatOv2Indexed(part(list, {0, 2, 4}), false));
        QCOMPARE(readFile(map_ + u"/Cafes.bmp"_qs), categoryIconFromImage(QImage::fromData(red)));
        QCOMPARE(readFile(map_ + u"/museums.ov2"_qs), formatOv2Indexed(part(list, {1, 3}), false));
        // No "Museums.ov2" beside "museums.ov2": the existing file was replaced under its own
        // name, so the card does not end up with two names that differ only in case.
        QCOMPARE(entries(map_), (QStringList{u"Cafes.bmp"_qs, u"Cafes.ov2"_qs, u"museums.ov2"_qs}));
    }

    // A per-layer save that fails at the second category says what the
    // first put onto the device.
    void perLayerFailsHalfWay()
    {
        const PoiList list = somePois(4);
        ScriptedDialogs dialogs;
        DeviceSaveDialog dialog(list, u"/tmp/trip.kml"_qs, dialogs);
        dialog.offerLayers({layerOf(u"One"_qs, {0, 1}), layerOf(u"Two"_qs, {2, 3})}, false);
        dialog.setPerLayer(true);
        // Neither layer has a picture, so each category takes a single rename: the first puts
        // One.ov2 in place, the second, for Two.ov2, fails with EIO.
        int renames = 0;
        setSystemCallFaultHook([&renames](SystemCall c) { return c == SystemCall::Rename && ++renames == 2 ? EIO : 0; });
        dialog.save();
        setSystemCallFaultHook({});
        const QStringList log = dialogs.takeLog();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.at(0).startsWith(u"error: "_qs) && log.at(0).contains(map_ + u"/One.ov2"_qs) &&
                     log.at(0).contains(u"Two.ov2"_qs),
                 qPrintable(log.at(0)));
        // What was already written stays on the device, and nothing is left of the second
        // category. The dialog is not accepted, since the save as a whole did not succeed.
        QCOMPARE(entries(map_), QStringList{u"One.ov2"_qs});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // The choice is off, with its reason, for one layer or a changed list.
    void perLayerOff_data()
    {
        // A `layers` value of -1 stands for the special case of a full layer and an empty one;
        // other values are the number of layers with two POIs each.
        QTest::addColumn<int>("layers");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no layers") << 0 << false << u"several layers"_qs;
        QTest::newRow("one layer") << 1 << false << u"several layers"_qs;
        QTest::newRow("two layers, one of them empty") << -1 << false << u"several layers"_qs;
        QTest::newRow("two layers, list changed") << 2 << true << u"changed"_qs;
    }
    void perLayerOff()
    {
        QFETCH(int, layers);
        QFETCH(bool, changed);
        QFETCH(QString, reason);
        const PoiList list = somePois(4);
        QList<PoiLayer> given;
        if (layers == -1)
            given = {layerOf(u"Full"_qs, {0, 1, 2, 3}), layerOf(u"Empty"_qs, {})};
        // Layer i holds the records 2i and 2i + 1, so two layers cover the four POIs: {0, 1} and
        // {2, 3}. For -1 and 0 the loop does not run.
        for (int i = 0; i < layers; ++i)
            given << layerOf(u"L"_qs + QString::number(i), {quint32(2 * i), quint32(2 * i + 1)});
        ScriptedDialogs dialogs;
        DeviceSaveDialog dialog(list, u"/tmp/trip.kml"_qs, dialogs);
        dialog.offerLayers(given, changed);
        QVERIFY(!dialog.perLayerOffered());
        QVERIFY2(dialog.perLayerToolTip().contains(reason), qPrintable(dialog.perLayerToolTip()));
        // Switching on a choice that is not offered must have no effect: the save below still
        // writes the whole list as one category under the given name.
        dialog.setPerLayer(true);
        dialog.setCategoryName(u"Whole"_qs);
        dialog.save();
        QCOMPARE(entries(map_), QStringList{u"Whole.ov2"_qs});
    }

    // The built-in icons' names in the window's language; the files keep
    // theirs.
    void builtinIconTitles_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("star");
        QTest::addColumn<QString>("title");
        QTest::newRow("en") << u"en"_qs << u"star"_qs << u"Categories on the device"_qs;
        QTest::newRow("de") << u"de"_qs << u"Stern"_qs << u"Kategorien auf dem Gerät"_qs;
        QTest::newRow("fr") << u"fr"_qs << u"étoile"_qs << u"Catégories sur l'appareil"_qs;
    }
    void builtinIconTitles()
    {
        QFETCH(QString, language);
        QFETCH(QString, star);
        QFETCH(QString, title);
        QTranslator own;
        // English has no translation file of its own, its texts being those in the source, so load
        // has to fail for "en" and succeed for the other languages.
        QCOMPARE(own.load(WindowTranslators::ownTranslationFile(language)), language != u"en");
        // Installed before the dialogs are built, as they fetch their texts while being
        // constructed.
        QCoreApplication::installTranslator(&own);
        ScriptedDialogs dialogs;
        const PoiList list = somePois(2);
        DeviceSaveDialog save(list, u"/tmp/x.ov2"_qs, dialogs);
        QVERIFY(save.iconChoices().contains(star));
        // The list shows the translated title, but an icon is still selected by its untranslated
        // name, so the same call works in every language.
        QVERIFY(save.selectIcon(u"star"_qs));
        // Each its own title: none is mistaken for another.
        QSet<QString> titles;
        for (const QString &name : builtinIconNames())
            titles << builtinIconTitle(name);
        QCOMPARE(titles.size(), builtinIconNames().size());
        save.setCategoryName(u"Stars"_qs);
        save.save();
        // The translated title must not reach the file: the icon written is the one known
        // internally as "star", whatever the user saw.
        QCOMPARE(readFile(map_ + u"/Stars.bmp"_qs), builtinIcon(u"star"_qs));
        DeviceCategoriesDialog categories(dialogs, {});
        QCOMPARE(categories.windowTitle(), title);
        QCoreApplication::removeTranslator(&own);
    }
};

// Provides main() with a QApplication, which widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestUiDeviceCategories)
#include "tst_ui_devicecategories.moc"
