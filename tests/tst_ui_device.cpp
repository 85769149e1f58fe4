// The "Save to device" dialog, driven through scripted dialogs on fake
// device trees that QUILLMERE_DEVICE_ROOTS points to.
#include "core/device/CategoryIcon.h"
#include "core/formats/Ov2File.h"
#include "core/io/SystemCallFaults.h"
#include "tests/support/PoiTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WindowTestSupport.h"
#include "ui/device/DeviceSaveDialog.h"

#include "lang/WindowTranslators.h"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using namespace quillmere;
using namespace testsupport;

namespace {

PoiList twoPois()
{
    // The names are single-byte text, where \xE9 is é. Longitude comes before latitude, in
    // hundred-thousandths of a degree: 1337770 is 13.37770 east and 5251627 is 52.51627 north.
    PoiList list;
    list.append("Brandenburger Tor", "1234-abcd", 1337770, 5251627);
    list.append("Caf\xE9 & Bar", {}, 1157549, 4813743);
    return list;
}

// Creates `root` along with the map folder, then names that folder as CurrentMap in ttgo.bif. It
// must return void, because a failing QVERIFY leaves the function with a plain return; that ends
// this helper, not the test that called it.
void makeDevice(const QString &root, const QString &map)
{
    QVERIFY(QDir().mkpath(root + u'/' + map));
    QVERIFY(writeFile(root + u"/ttgo.bif"_qs, "CurrentMap=" + map.toUtf8() + "\n"));
}

} // namespace

class TestUiDevice : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The folder that QUILLMERE_DEVICE_ROOTS names; a device is a folder directly below it, such
    // as media/GO.
    QString media_;

private slots:
    // Qt Test calls this before each test function and each data row. A device left over from an
    // earlier test would break noDeviceThenRefresh(), which expects to start with none.
    void init()
    {
        // This removes the temporary directory itself as well; the mkpath() below creates it again
        // together with the media folder.
        QDir(dir_.path()).removeRecursively();
        media_ = dir_.filePath(u"media"_qs);
        QVERIFY(QDir().mkpath(media_));
        // Set anew each time, because languages() may point the variable elsewhere.
        qputenv("QUILLMERE_DEVICE_ROOTS", QFile::encodeName(media_));
    }

    // The window's Device menu stands before About, its first entry has
    // Ctrl+Shift+D, and it opens the dialog over the POI list (with no list
    // it says so instead).
    void windowMenu()
    {
        Window w;
        QStringList menus;
        for (QAction *action : w.main.menuBar()->actions())
            menus << (action->menu() ? action->menu()->objectName() : QString());
        // The last two menus, compared by object name, so the check does not depend on the
        // language of the titles.
        QCOMPARE(menus.mid(menus.size() - 2), (QStringList{u"mDevice"_qs, u"mAbout"_qs}));
        QAction *save = w.main.findChild<QAction *>(u"mSaveToDevice"_qs);
        QVERIFY(save);
        QCOMPARE(save->shortcut(), QKeySequence(u"Ctrl+Shift+D"_qs));

        save->trigger();
        QCOMPARE(w.dialogs.takeLog(), QStringList{u"information: The POI list is empty."_qs});
        w.openPois(QStringList{u"A"_qs});
        save->trigger();
        QCOMPARE(w.dialogs.takeLog(), QStringList{u"dialog: quillmere::DeviceSaveDialog"_qs});
    }

    // A device that is plugged in while the dialog is open is found by refresh(). Until then the
    // dialog counts no devices, and save() returns without a message.
    void noDeviceThenRefresh()
    {
        ScriptedDialogs dialogs;
        const PoiList list = twoPois();
        DeviceSaveDialog dialog(list, u"/home/u/M\u00fcller Caf\u00e9s.ov2"_qs, dialogs);
        QVERIFY(dialog.noDeviceShown());
        QCOMPARE(dialog.deviceCount(), 0);
        // The proposed name is the list's file name without folder and extension, put into plain
        // letters: ü becomes ue and é becomes e. The file itself need not exist.
        QCOMPARE(dialog.categoryName(), u"Mueller Cafes"_qs);
        dialog.save(); // nothing to save onto
        QCOMPARE(dialogs.log, QStringList());
        makeDevice(media_ + u"/GO"_qs, u"Europe"_qs);
        dialog.refresh();
        QVERIFY(!dialog.noDeviceShown());
        QCOMPARE(dialog.deviceCount(), 1);
    }

    // The whole way: the dialog runs, the user picks an icon and saves, and
    // is told what was written.
    void savesWithABuiltinIcon()
    {
        makeDevice(media_ + u"/GO"_qs, u"Europe"_qs);
        ScriptedDialogs dialogs;
        // Runs in place of the user when run() opens the dialog, and its return value stands for
        // the dialog's result. The cast holds because DeviceSaveDialog is the one dialog opened
        // here.
        dialogs.answerDialog([](QDialog &d) {
            auto &dialog = static_cast<DeviceSaveDialog &>(d);
            // An unknown icon ends the dialog as cancelled, so the comparison of the written files
            // below fails instead of a wrong icon being saved.
            if (!dialog.selectIcon(u"heart"_qs))
                return int(QDialog::Rejected);
            dialog.setCategoryName(u"Loved places"_qs);
            dialog.save();
            return dialog.result();
        });
        const PoiList list = twoPois();
        const QStringList written = DeviceSaveDialog::run(list, u"/tmp/x.ov2"_qs, dialogs);
        const QString map = media_ + u"/GO/Europe"_qs;
        // The category is listed before its icon, although the icon is put in place first, as
        // pairFailsHalfWay() shows.
        QCOMPARE(written, (QStringList{map + u"/Loved places.ov2"_qs, map + u"/Loved places.bmp"_qs}));
        QCOMPARE(dialogs.takeLog(), (QStringList{u"dialog: quillmere::DeviceSaveDialog"_qs,
                                                 u"information: Written to the device:\n"_qs + written.join(u'\n')}));
        QCOMPARE(readFile(written.at(0)), formatOv2Indexed(list, false));
        QCOMPARE(readFile(written.at(1)), builtinIcon(u"heart"_qs));
    }

    // An existing category: asked first; No leaves it and keeps the dialog
    // open, Yes replaces it.
    void asksBeforeReplacing()
    {
        makeDevice(media_ + u"/GO"_qs, u"Europe"_qs);
        // The file is spelled in lower case while the dialog proposes "Favourites": the search for
        // an existing category ignores case, and the replaced file keeps its old spelling.
        const QString old = media_ + u"/GO/Europe/favourites.ov2"_qs;
        QVERIFY(writeFile(old, "old"));
        ScriptedDialogs dialogs;
        const PoiList list = twoPois();
        DeviceSaveDialog dialog(list, u"/tmp/Favourites.gpx"_qs, dialogs);
        dialogs.answerQuestion(false);
        dialog.save();
        QCOMPARE(dialogs.takeLog().size(), 1);
        QCOMPARE(readFile(old), QByteArray("old"));
        // Rejected is also the result of a dialog that was never closed, so this shows that save()
        // did not accept it.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        dialogs.answerQuestion(true);
        dialog.save();
        const QStringList log = dialogs.takeLog();
        // The question, then the message about what was written.
        QCOMPARE(log.size(), 2);
        QVERIFY2(log.at(0).startsWith(u"question: The category \"Favourites\" exists"_qs), qPrintable(log.at(0)));
        QVERIFY(log.at(0).contains(old));
        QVERIFY(log.at(1).startsWith(u"information: "_qs));
        QCOMPARE(readFile(old), formatOv2Indexed(list, false));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // An icon NAME.bmp without NAME.ov2 is a category too: asked first.
    void asksBeforeReplacingAnIcon()
    {
        makeDevice(media_ + u"/GO"_qs, u"Europe"_qs);
        // The upper-case extension must be found too, on file systems that tell case apart.
        const QString icon = media_ + u"/GO/Europe/Favourites.BMP"_qs;
        QVERIFY(writeFile(icon, "the user's icon"));
        ScriptedDialogs dialogs;
        const PoiList list = twoPois();
        DeviceSaveDialog dialog(list, u"/tmp/Favourites.gpx"_qs, dialogs);
        dialog.selectIcon(u"star"_qs);
        dialogs.answerQuestion(false);
        dialog.save();
        const QStringList log = dialogs.takeLog();
        // One entry means that after No neither an error nor a success message follows.
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.at(0).startsWith(u"question: "_qs) && log.at(0).contains(icon), qPrintable(log.at(0)));
        QCOMPARE(readFile(icon), QByteArray("the user's icon"));
        QVERIFY(!QFile::exists(media_ + u"/GO/Europe/Favourites.ov2"_qs));
    }

    // The category and its icon are replaced as a pair: where the second
    // rename fails, the message says that only the icon was written, and
    // the dialog stays open.
    void pairFailsHalfWay()
    {
        makeDevice(media_ + u"/GO"_qs, u"Europe"_qs);
        const QString map = media_ + u"/GO/Europe"_qs;
        QVERIFY(writeFile(map + u"/Favourites.ov2"_qs, "old POIs"));
        QVERIFY(writeFile(map + u"/Favourites.bmp"_qs, "old icon"));
        ScriptedDialogs dialogs;
        const PoiList list = twoPois();
        DeviceSaveDialog dialog(list, u"/tmp/Favourites.gpx"_qs, dialogs);
        dialog.selectIcon(u"star"_qs);
        dialogs.answerQuestion(true);
        int renames = 0;
        // The counter goes up for renames only, since && stops at other calls. The first rename
        // gets 0 and goes ahead; the second fails with EIO.
        setSystemCallFaultHook([&renames](SystemCall c) { return c == SystemCall::Rename && ++renames == 2 ? EIO : 0; });
        dialog.save();
        // The hook outlives this function unless cleared, and it refers to the local counter. It
        // must also be gone before later tests rename files.
        setSystemCallFaultHook({});
        const QStringList log = dialogs.takeLog();
        QCOMPARE(log.size(), 2);
        QVERIFY2(log.at(1).startsWith(u"error: "_qs) && log.at(1).contains(u"Only the icon"_qs), qPrintable(log.at(1)));
        QCOMPARE(readFile(map + u"/Favourites.ov2"_qs), QByteArray("old POIs"));
        QCOMPARE(readFile(map + u"/Favourites.bmp"_qs), builtinIcon(u"star"_qs));
        // Just the pair is listed, sorted by name, so the failed save left no further visible file
        // behind.
        QCOMPARE(QDir(map).entryList(QDir::Files), (QStringList{u"Favourites.bmp"_qs, u"Favourites.ov2"_qs}));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void refusesABadName()
    {
        makeDevice(media_ + u"/GO"_qs, u"Europe"_qs);
        ScriptedDialogs dialogs;
        const PoiList list = twoPois();
        DeviceSaveDialog dialog(list, u"/tmp/x.ov2"_qs, dialogs);
        dialog.setCategoryName(u"../../escape"_qs);
        dialog.save();
        const QStringList log = dialogs.takeLog();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.at(0).startsWith(u"warning: "_qs), qPrintable(log.at(0)));
        // The map folder starts empty, as ttgo.bif lies one level higher, so a single file here
        // would mean that the refused name was written after all.
        QCOMPARE(QDir(media_ + u"/GO/Europe"_qs).entryList(QDir::Files), QStringList());
        QVERIFY(!QFile::exists(dir_.filePath(u"escape.ov2"_qs)));
    }

    // A picture file as the icon, through the file dialog.
    void pictureAsIcon()
    {
        makeDevice(media_ + u"/GO"_qs, u"Europe"_qs);
        const QString picture = dir_.filePath(u"logo.svg"_qs);
        QVERIFY(writeFile(picture, "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
                                   "<rect width='10' height='10' fill='#00ff00'/></svg>"));
        ScriptedDialogs dialogs;
        dialogs.answerFile(picture);
        const PoiList list = twoPois();
        DeviceSaveDialog dialog(list, u"/tmp/Green.ov2"_qs, dialogs);
        dialog.choosePicture();
        // The picture joins the icon choices as the last one, under its file name, and is then the
        // selected icon that save() writes.
        QCOMPARE(dialog.iconChoices().last(), u"logo.svg"_qs);
        dialog.save();
        const QByteArray bmp = readFile(media_ + u"/GO/Europe/Green.bmp"_qs);
        // A 54-byte header and 22 rows of 22 pixels. A row takes 22 * 3 = 66 bytes, padded to 68
        // because BMP rows end on a multiple of four; in total 54 + 1496 = 1550.
        QCOMPARE(bmp.size(), 54 + 22 * 68);
        // The pixel at row 11, column 11, near the middle: 54 + 748 + 33 = byte 835. Pure green
        // reads the same in BGR and RGB order.
        QCOMPARE(bmp.mid(54 + 11 * 68 + 11 * 3, 3), QByteArray::fromHex("00FF00"));
    }

    // The dialog in each language of the window. With
    // QUILLMERE_SCREENSHOT_DIR set, it is also saved there as
    // screenshot-device-LANG.png (the pictures of docs/device.md).
    void languages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("noDevice");
        QTest::newRow("en") << u"en"_qs << u"Save to device"_qs << u"No device found"_qs;
        QTest::newRow("de") << u"de"_qs << u"Auf dem Gerät speichern"_qs << u"Kein Gerät gefunden"_qs;
        QTest::newRow("fr") << u"fr"_qs << u"Enregistrer sur l'appareil"_qs << u"Aucun appareil trouvé"_qs;
    }
    void languages()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, noDevice);
        QTranslator own;
        QCOMPARE(own.load(WindowTranslators::ownTranslationFile(language)), language != u"en");
        QTranslator qt;
        // Qt's own texts may not be installed on the machine, so a failed load is no test failure;
        // the translator is then just not installed.
        const bool qtTexts = qt.load(WindowTranslators::qtTranslationFile(language));
        QCoreApplication::installTranslator(&own);
        if (qtTexts)
            QCoreApplication::installTranslator(&qt);
        ScriptedDialogs dialogs;
        const PoiList list = twoPois();
        {
            // Built before makeDevice() below, while the media folder is still empty, and
            // destroyed at the end of the block.
            DeviceSaveDialog empty(list, u"/tmp/Favourites.ov2"_qs, dialogs);
            bool found = false;
            // Only the start of a label is compared, so further text may follow the translated
            // words.
            for (const QLabel *label : empty.findChildren<QLabel *>())
                found = found || label->text().startsWith(noDevice);
            QVERIFY2(found, qPrintable(noDevice));
        }
        // The pictures show a device where a desktop mounts one, not the
        // test's temporary folder.
        const QString shots = qEnvironmentVariable("QUILLMERE_SCREENSHOT_DIR");
        const QString media = shots.isEmpty() ? media_ : u"/media/me"_qs;
        if (!shots.isEmpty())
            qputenv("QUILLMERE_DEVICE_ROOTS", QFile::encodeName(media));
        makeDevice(media + u"/GO 520"_qs, u"Europe"_qs);
        DeviceSaveDialog dialog(list, u"/home/me/M\u00fcller Caf\u00e9s.ov2"_qs, dialogs);
        QCOMPARE(dialog.windowTitle(), title);
        dialog.selectIcon(u"star"_qs);
        if (!shots.isEmpty()) {
            dialog.adjustSize();
            QVERIFY(dialog.grab().save(shots + u"/screenshot-device-"_qs + language + u".png"_qs));
            // This device lies outside the temporary directory, where init() does not clear it
            // away.
            QDir(media + u"/GO 520"_qs).removeRecursively();
        }
        // Both go before the next row, which expects its own language. Removing a translator that
        // was not installed has no effect.
        QCoreApplication::removeTranslator(&qt);
        QCoreApplication::removeTranslator(&own);
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestUiDevice)
#include "tst_ui_device.moc"
