// The start-up of the window program on a real main window: the command-line
// words ("dump", "lang="), the menu captions in each language, the version
// and the info window with its timed close.
#include "ui/TEditPOI.h"
#include "tests/support/PoiTestSupport.h"
#include "ui/TMain.h"
#include "ui/widgets/PathLabel.h"
#include "tests/support/ScriptedDialogs.h"
#include "app/Shell.h"
#include "app/TSplash.h"
#include "core/formats/PoiFormats.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace quillmere;

// Starts the shell on a real main window and checks what the command-line words, the system
// language and the program folder lead to. Each test builds a ScriptedDialogs, a TMain and a
// Shell, calls start() and then reads the result, the widgets and the dialog log; an error shown
// to the user appears as a log line. Settings such as splashInterval are read when an info window
// is made, so they must be set before start() or before the menu action that makes one. Tests that
// change the current folder, the default locale or the environment put it back, since all tests
// share one process.
class TestAppStartup : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void templateNotWritable();
    void menuCaptions_data();
    void menuCaptions();
    void infoWindow();
    void infoWindowCloses();
    void infoTwice();
    void noVersion();
    void openFiles_data();
    void openFiles();
    void openErrorInLanguage_data();
    void openErrorInLanguage();
    void localeFollowsLanguage_data();
    void localeFollowsLanguage();
    void savedFilesIgnoreLanguage();
};

void TestAppStartup::commandLine_data()
{
    // For a row that dumps, the language stays empty, as commandLine() returns before it would
    // compare it.
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("dumped");
    QTest::addColumn<QString>("lang");

    // The system language here is German; "lang=" words override it.
    QTest::newRow("no words") << QStringList() << false << "de";
    QTest::newRow("lang=fr dump") << QStringList{"lang=fr", "dump"} << true << "";
    QTest::newRow("dump lang=de") << QStringList{"dump", "lang=de"} << true << "";
    QTest::newRow("Dump in any case") << QStringList{"DuMp"} << true << "";
    // The test makes no file.ov2. As commandLine() wants an empty dialog log, the row also shows
    // that a dump leaves the other words unopened.
    QTest::newRow("dump after other words") << QStringList{"file.ov2", "dump"} << true << "";
    // Only the bare word counts, in upper or lower case: a prefix or a "=value" makes it an
    // unknown word, and the start goes on in German.
    QTest::newRow("/dump is no dump") << QStringList{"/dump"} << false << "de";
    QTest::newRow("-dump is no dump") << QStringList{"-dump"} << false << "de";
    QTest::newRow("dump= is no dump") << QStringList{"dump=1"} << false << "de";
    QTest::newRow("LANG=fr") << QStringList{"LANG=fr"} << false << "fr";
    QTest::newRow("lang=FR") << QStringList{"lang=FR"} << false << "fr";
    QTest::newRow("last lang= wins") << QStringList{"lang=fr", "lang=en"} << false << "en";
    // A "lang=" word that names no known language leads to English, not back to the German of the
    // system. The same holds for an empty value, and "de-AT" is not cut down to "de".
    QTest::newRow("unknown language") << QStringList{"lang=it"} << false << "en";
    QTest::newRow("empty language") << QStringList{"lang="} << false << "en";
    QTest::newRow("region is not a language") << QStringList{"lang=de-AT"} << false << "en";
    // "lang" without "=" and "=fr" without a name are no language words, so the system's German
    // stays.
    QTest::newRow("unknown words ignored") << QStringList{"--verbose", "x.xyz", "lang", "=fr"} << false << "de";
}

void TestAppStartup::commandLine()
{
    QFETCH(QStringList, words);
    QFETCH(bool, dumped);
    QFETCH(QString, lang);

    QTemporaryDir programDir;
    QVERIFY(programDir.isValid());
    ScriptedDialogs dialogs;
    TMain main(&dialogs);
    auto *shell = new Shell(main);

    // The folder is where the template goes; the last argument is the system language, which
    // counts when no "lang=" word is given.
    const Shell::StartResult result = shell->start(words, programDir.path(), QStringLiteral("de"));

    const QString templatePath = QDir(programDir.path()).filePath(QStringLiteral("langdump_en.txt"));
    QCOMPARE(QFile::exists(templatePath), dumped);
    // A dump and a running program exclude each other; a successful dump also ends with exit code
    // 0.
    QCOMPARE(result.run, !dumped);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(dialogs.log, QStringList());
    if (dumped) {
        // Written in English whatever the words before said; no window.
        QFile file(templatePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // The file begins with the three bytes of the UTF-8 byte order mark. The literal can go on
        // directly after \xBF because "#" is not a hex digit and so ends the escape.
        QVERIFY(content.startsWith("\xEF\xBB\xBF### This is a UTF8 file with BOM\r\n"));
        // The line ends on both sides tie the match to a whole line. The key keeps its "&", the
        // text after "=" has none.
        QVERIFY(content.contains("\r\nOpen &Dump=Open\r\n"));
        QVERIFY(content.contains("\r\nmHelp=Help\r\n"));
        // Counts the template's line ends, so adding or removing a line there changes this number.
        QCOMPARE(content.count("\r\n"), 44);
        QVERIFY(!main.isVisible());
        // A dump ends the start before the info window, the edit window and the version are set
        // up.
        QVERIFY(!shell->Splash);
        QVERIFY(!main.EditPOI);
        QVERIFY(main.VersionString.isEmpty());
        return;
    }
    // Lang() gives the code in lower case: the word "lang=FR" has to come out as "fr".
    QCOMPARE(main.MyLang().Lang(), lang);
    QVERIFY(main.isVisible());
    QVERIFY(main.EditPOI);
    QVERIFY(!main.DumpLoaded());
    QVERIFY(!main.POILoaded());
    QVERIFY(!main.Options.NoExtEntries);
    QCOMPARE(main.VersionString, QStringLiteral("0.9.7.1"));
    QVERIFY(shell->Splash);
    QVERIFY(shell->Splash->isVisible());
}

void TestAppStartup::templateNotWritable()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A file where the program's folder should be: no user, root included,
    // can create the template inside it.
    const QString notADirectory = dir.filePath(QStringLiteral("quillmere"));
    // Opening for writing creates the file, and that is all it is needed for; it stays empty.
    QFile blocker(notADirectory);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ScriptedDialogs dialogs;
    TMain main(&dialogs);
    auto *shell = new Shell(main);
    const Shell::StartResult result = shell->start({QStringLiteral("dump")}, notADirectory, QStringLiteral("en"));

    // A failed dump does not fall back to running the program. The exit code tells it from a dump
    // that worked, where run is false as well.
    QVERIFY(!result.run);
    QVERIFY(result.exitCode != 0);
    QCOMPARE(dialogs.log.size(), 1);
    QVERIFY2(dialogs.log.first().startsWith(QStringLiteral("error: ")), qPrintable(dialogs.log.first()));
    // The message has to name the file that could not be written.
    QVERIFY2(dialogs.log.first().contains(QStringLiteral("langdump_en.txt")), qPrintable(dialogs.log.first()));
    QVERIFY(!main.isVisible());
}

void TestAppStartup::menuCaptions_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("captions"); // mAbout, mInfo, mHelp, mNewVersion

    QTest::newRow("en") << "en" << QStringList{"Help", "Info", "Help", "Check for New version"};
    QTest::newRow("de") << "de" << QStringList{"Hilfe", "Info", "Kurzhilfe", "Checke auf neue Version"};
    QTest::newRow("fr") << "fr" << QStringList{"Aide", "Info", "Aide", "Rechercher une mise à jour"};
}

void TestAppStartup::menuCaptions()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, captions);

    ScriptedDialogs dialogs;
    TMain main(&dialogs);
    auto *shell = new Shell(main);
    // The system language differs from the chosen one, so the captions
    // must follow the command line.
    QVERIFY(shell->start({QStringLiteral("lang=") + lang}, QDir::tempPath(), QStringLiteral("it")).run);

    QCOMPARE((QStringList{main.mAbout->title(), main.mInfo->text(), main.mHelp->text(), main.mNewVersion->text()}),
             captions);
    // actions() lists separators too, so this fixes the order of the entries and that nothing
    // stands between them.
    QCOMPARE(main.mAbout->actions(), (QList<QAction *>{main.mInfo, main.mHelp, main.mNewVersion}));
}

void TestAppStartup::infoWindow()
{
    ScriptedDialogs dialogs;
    TMain main(&dialogs);
    auto *shell = new Shell(main);
    QVERIFY(shell->start({QStringLiteral("lang=de")}, QDir::tempPath(), QStringLiteral("de")).run);
    // The positions compared below are read after the main window has appeared on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    TSplash *splash = shell->Splash;
    QVERIFY(splash);
    QCOMPARE(splash->parentWidget(), &main);
    QCOMPARE(splash->size(), QSize(350, 300));
    QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!splash->isModal());
    QVERIFY(main.isEnabled());
    // QRect::center() works in whole pixels: a frame 350 wide that starts at 0 has its centre at
    // 174, half of 349 rounded down. One pixel of difference is therefore still centred.
    QVERIFY(qAbs(splash->frameGeometry().center().x() - main.frameGeometry().center().x()) <= 1);
    QVERIFY(qAbs(splash->frameGeometry().center().y() - main.frameGeometry().center().y()) <= 1);

    // The version, in bold amber, never translated.
    QCOMPARE(splash->lVersion->text(), QStringLiteral("0.9.7.1"));
    QVERIFY(splash->lVersion->font().bold());
    // The value is read as alpha, red, green, blue: FF is opaque, then FF, B7 and 00.
    QCOMPARE(splash->lVersion->palette().color(QPalette::WindowText).rgba(), 0xFFFFB700u);
    QCOMPARE(splash->lVersion->pos(), QPoint(19, 272));
    // With its top at 272 in a window 300 high, the label may be at most 28 high before the text
    // would be cut off.
    QVERIFY(splash->rect().contains(splash->lVersion->geometry()));

    // It closes 5000 ms after it was created.
    QCOMPARE(splash->MyTimer->interval(), 5000);
    QVERIFY(splash->MyTimer->isActive());
    // The timer has been running since the window was made, so a little under 5000 is expected;
    // the test allows up to a second for the steps before.
    QVERIFY(splash->MyTimer->remainingTime() > 4000);
}

void TestAppStartup::infoWindowCloses()
{
    ScriptedDialogs dialogs;
    TMain main(&dialogs);
    auto *shell = new Shell(main);
    // Has to come before start(), which makes the first info window and its timer.
    shell->splashInterval = 50;
    QVERIFY(shell->start({}, QDir::tempPath(), QStringLiteral("en")).run);
    // Kept in a local, because "Info" makes shell->Splash point to the new window.
    TSplash *splash = shell->Splash;
    QVERIFY(splash->isVisible());

    // Runs the event loop while it waits; without that the timer could not fire.
    QTRY_VERIFY(!splash->isVisible());
    // Closed means hidden: the main window still owns it.
    QVERIFY(main.findChildren<TSplash *>().contains(splash));
    QVERIFY(main.isVisible());

    // "Info" shows a new one, which closes the same way.
    main.mInfo->trigger();
    QVERIFY(shell->Splash != splash);
    QVERIFY(shell->Splash->isVisible());
    QCOMPARE(shell->Splash->lVersion->text(), QStringLiteral("0.9.7.1"));
    QTRY_VERIFY(!shell->Splash->isVisible());
}

void TestAppStartup::infoTwice()
{
    ScriptedDialogs dialogs;
    TMain main(&dialogs);
    auto *shell = new Shell(main);
    QVERIFY(shell->start({}, QDir::tempPath(), QStringLiteral("en")).run);
    TSplash *first = shell->Splash;
    // Set after start(), so the first window keeps its 5000 ms and only the second gets 200.
    shell->splashInterval = 200;

    main.mInfo->trigger();
    TSplash *second = shell->Splash;
    QVERIFY(second != first);
    QVERIFY(first->isVisible());
    QVERIFY(second->isVisible());
    // The second window lies exactly over the first, so both are centred in the same way.
    QCOMPARE(second->geometry(), first->geometry());

    // Each has its own timer: the second closes while the first stays.
    QTRY_VERIFY(!second->isVisible());
    // The first still has most of its 5000 ms left when the second closes after 200. A timer
    // shared by both would have hidden it too.
    QVERIFY(first->isVisible());
}

void TestAppStartup::noVersion()
{
    ScriptedDialogs dialogs;
    TMain main(&dialogs);
    auto *shell = new Shell(main);
    QVERIFY(shell->start({}, QDir::tempPath(), QStringLiteral("en")).run);
    // start() fills in the version, so it can be cleared only afterwards. The window opened next
    // takes the text as it is at that moment.
    main.VersionString.clear();

    main.mInfo->trigger();
    QVERIFY(shell->Splash->isVisible());
    QCOMPARE(shell->Splash->lVersion->text(), QString());
}

void TestAppStartup::openFiles_data()
{
    // Words name files of the test's folder by their names; a name in the
    // expected columns is the file that side shows, "" none; `errors` are
    // the names whose open error is shown, in that order.
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("backup goes left") << QStringList{"backup.json"} << "backup.json" << "" << QStringList();
    QTest::newRow("OV2 goes right") << QStringList{"device.ov2"} << "" << "device.ov2" << QStringList();
    // The capitals show that the extension is matched without regard to case.
    QTest::newRow("GPX goes right") << QStringList{"device.GPX"} << "" << "device.GPX" << QStringList();
    // The extension decides the side, not the position of the word.
    QTest::newRow("both, either order") << QStringList{"device.ov2", "backup.json"} << "backup.json"
                                        << "device.ov2" << QStringList();
    QTest::newRow("with a language word") << QStringList{"lang=fr", "backup.json"} << "backup.json" << ""
                                          << QStringList();
    // The second POI file is passed over without an error: the right side stays with the one named
    // first.
    QTest::newRow("first POI file wins") << QStringList{"device.ov2", "device.GPX"} << "" << "device.ov2"
                                         << QStringList();
    // The file exists and holds the same POIs as device.ov2, so it is the extension that rules it
    // out and not the content.
    QTest::newRow("unknown extension ignored") << QStringList{"notes.xls"} << "" << "" << QStringList();
    QTest::newRow("word without extension ignored") << QStringList{"nothere"} << "" << "" << QStringList();
    // A word with a known extension names a file: one that cannot be
    // opened says so, as an open would, and the program goes on.
    QTest::newRow("missing file: its error") << QStringList{"gone.ov2"} << "" << "" << QStringList{"gone.ov2"};
    QTest::newRow("folder: its error") << QStringList{"folder.ov2"} << "" << "" << QStringList{"folder.ov2"};
    QTest::newRow("two missing, each its error") << QStringList{"nothere.json", "nothere.ov2"} << "" << ""
                                                 << QStringList{"nothere.json", "nothere.ov2"};
    // A file that fails does not use up its side: gone.ov2 comes first and gives its error, yet
    // device.ov2 still opens on the right.
    QTest::newRow("missing beside present") << QStringList{"gone.ov2", "device.ov2"} << "" << "device.ov2"
                                            << QStringList{"gone.ov2"};
}

// Files named on the command line (the desktop's "open with") open on their
// side as the side's open command would: label, rows, counter, compare.
void TestAppStartup::openFiles()
{
    QFETCH(QStringList, words);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QStringList, errors);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::copy(QStringLiteral(QUILLMERE_TEST_DATA "/ui/dump.json"), dir.filePath("backup.json")));
    const QList<testsupport::Poi> pois{{u"Zoo"_qs, {}, 1333000, 5250800}, {u"Tor"_qs, {}, 1337770, 5251627}};
    testsupport::writePois(dir.filePath("device.ov2"), pois);
    // One POI here against two in device.ov2, so the counter on the right tells which of the two
    // files was opened.
    testsupport::writePois(dir.filePath("device.GPX"), pois.first(1));
    // Written under a name ending in .ov2 and then renamed, which leaves a real POI file behind an
    // extension the program does not open.
    testsupport::writePois(dir.filePath("notes.xls.ov2"), pois);
    QVERIFY(QFile::rename(dir.filePath("notes.xls.ov2"), dir.filePath("notes.xls")));
    // This name exists and has a known extension, but a folder cannot be read as a file.
    QVERIFY(QDir(dir.path()).mkdir("folder.ov2"));
    // Relative words, as a shell in that folder passes them.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));

    ScriptedDialogs dialogs;
    TMain main(&dialogs);
    auto *shell = new Shell(main);
    shell->splashInterval = 10;
    const Shell::StartResult result = shell->start(words, dir.path(), QStringLiteral("en"));
    // Put back before the first check, as a failing check returns at once. The words were
    // relative, but the labels and errors below must show full paths.
    QDir::setCurrent(before);

    QVERIFY(result.run);
    // Compared before the loop, which reads the log by the index of the expected errors and would
    // run past the end of a shorter log.
    QCOMPARE(dialogs.log.size(), errors.size());
    // Only the start of each message is compared, up to the colon after the path; the reason
    // behind it is left open. The errors must come in the order of the words.
    for (qsizetype i = 0; i < errors.size(); ++i)
        QVERIFY2(dialogs.log[i].startsWith(u"error: Cannot open \""_qs + dir.filePath(errors[i]) + u"\": "_qs),
                 qPrintable(dialogs.log[i]));
    QCOMPARE(main.lOpen->text(), left.isEmpty() ? QString() : dir.filePath(left));
    QCOMPARE(main.lPOI->text(), right.isEmpty() ? QString() : dir.filePath(right));
    QCOMPARE(main.DumpLoaded(), !left.isEmpty());
    QCOMPARE(main.POILoaded(), !right.isEmpty());
    QCOMPARE(main.lcJSON->text(), left.isEmpty() ? u"0"_qs : u"3"_qs);
    // No file gives 0, device.ov2 gives 2 and device.GPX gives 1. For the words device.ov2 and
    // device.GPX a 1 would mean that the later file had replaced the first.
    QCOMPARE(main.lcPOI->text(), right.isEmpty() ? u"0"_qs : QString::number(right == u"device.ov2" ? 2 : 1));
}

// A file that cannot be opened is named in the user's language.
void TestAppStartup::openErrorInLanguage_data()
{
    QTest::addColumn<QString>("lang");
    // The test puts the full path in place of %1 and compares the start of the message, so the
    // reason after the colon does not matter.
    QTest::addColumn<QString>("start");
    QTest::newRow("de") << "de" << u"error: „%1“ kann nicht geöffnet werden: "_qs;
    // Written as escapes because a no-break space looks like a plain one in the source: there is
    // one inside each quotation mark and one before the colon.
    QTest::newRow("fr") << "fr" << u"error: Impossible d'ouvrir «\u00A0%1\u00A0»\u00A0: "_qs;
}

void TestAppStartup::openErrorInLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, start);
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"nothere.json"_qs);
    ScriptedDialogs dialogs;
    TMain main(&dialogs);
    auto *shell = new Shell(main);
    shell->splashInterval = 10;
    // The language word must already be in force when the file fails to open, or the message would
    // come in English, the system language here.
    QVERIFY(shell->start({u"lang="_qs + lang, missing}, dir.path(), QStringLiteral("en")).run);
    QCOMPARE(dialogs.log.size(), 1);
    QVERIFY2(dialogs.log[0].startsWith(start.arg(missing)), qPrintable(dialogs.log[0]));
    // The error does not stop the start: the window is there, with nothing opened on the left.
    QVERIFY(main.isVisible());
    QVERIFY(main.lOpen->text().isEmpty());
}

// The program's locale is its language: numbers on the screen and Qt's own
// texts follow it.
void TestAppStartup::localeFollowsLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("thousand");
    QTest::addColumn<QString>("half");
    QTest::newRow("en") << "en" << "1,000" << "0.5";
    QTest::newRow("de") << "de" << "1.000" << "0,5";
    // Asked from Qt and not written out, as the French group separator depends on Qt's own locale
    // data.
    QTest::newRow("fr") << "fr" << QLocale(QLocale::French).toString(1000) << "0,5";
}

void TestAppStartup::localeFollowsLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, thousand);
    QFETCH(QString, half);
    // A QLocale made without arguments is a copy of the current default, kept here to restore it.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Hungarian)); // another system's locale
    ScriptedDialogs dialogs;
    TMain main(&dialogs);
    auto *shell = new Shell(main);
    shell->splashInterval = 10;
    QVERIFY(shell->start({u"lang="_qs + lang}, QDir::tempPath(), QStringLiteral("en")).run);
    // Takes the default that start() has set. It is a copy too, so restoring the old default on
    // the next line does not change it, and the checks can follow in any order.
    const QLocale now;
    QLocale::setDefault(before);
    QCOMPARE(QLocale::languageToCode(now.language()), lang);
    QCOMPARE(now.toString(1000), thousand);
    QCOMPARE(now.toString(0.5), half);
}

// No file the program writes changes with its language: every format
// saved under lang=de and lang=fr has the bytes of lang=en.
void TestAppStartup::savedFilesIgnoreLanguage()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qputenv("SOURCE_DATE_EPOCH", "1700000000"); // the same moment in every GPX
    const QString source = dir.filePath(u"device.ov2"_qs);
    // Texts and numbers that a locale could touch: a comma and a dot between digits, an accented
    // letter, negative coordinates, and values close to zero.
    testsupport::writePois(source, {{u"Café Zoo"_qs, u"id 1,5"_qs, 1333012, 5250801},
                                    {u"Tor"_qs, {}, -7012345, -3345678},
                                    {u"1.000 m"_qs, u"x"_qs, 5, -5}});
    const QLocale before;
    QStringList extensions;
    for (const PoiFormat &format : poiFormats())
        if (format.writable())
            extensions << QString::fromLatin1(format.extensions.front());
    // Guards the loops below, which would pass without comparing anything if the list were empty.
    QVERIFY(extensions.size() >= 5);
    // Each language gets its own window and dialog log, so the counts at the end of the loop body
    // belong to one language.
    for (const char *lang : {"en", "de", "fr"}) {
        ScriptedDialogs dialogs;
        TMain main(&dialogs);
        auto *shell = new Shell(main);
        shell->splashInterval = 10;
        QVERIFY(shell->start({u"lang="_qs + QLatin1StringView(lang), source}, dir.path(), u"en"_qs).run);
        // Makes sure that the source was opened with all its POIs; otherwise three equal but
        // incomplete sets of files could pass.
        QCOMPARE(main.lcPOI->text(), u"3"_qs);
        // A folder for each language: GPX names its file inside.
        QVERIFY(QDir(dir.path()).mkdir(QLatin1StringView(lang)));
        for (const QString &extension : std::as_const(extensions)) {
            // The answer must be waiting before bSaveClick() asks for a file name. Each format
            // gets one answer and one save.
            dialogs.answerFile(dir.filePath(QLatin1StringView(lang) + u"/pois"_qs + extension));
            main.bSaveClick();
        }
        // The save dialogs, nothing else (no warning, no error).
        QCOMPARE(dialogs.log.filter(QRegularExpression(u"^save: "_qs)).size(), extensions.size());
        QCOMPARE(dialogs.log.size(), extensions.size());
    }
    // Each start() has changed the default locale, the last one to French.
    QLocale::setDefault(before);
    qunsetenv("SOURCE_DATE_EPOCH");
    for (const QString &extension : std::as_const(extensions)) {
        // The English files are the reference for the other two languages.
        const QByteArray english = testsupport::readFile(dir.filePath(u"en/pois"_qs + extension));
        // An empty reference would let empty German and French files pass as equal.
        QVERIFY2(!english.isEmpty(), qPrintable(extension));
        for (const char *lang : {"de", "fr"})
            QVERIFY2(testsupport::readFile(dir.filePath(QLatin1StringView(lang) + u"/pois"_qs + extension)) == english,
                     qPrintable(QLatin1StringView(lang) + extension));
    }
}

QTEST_MAIN(TestAppStartup)
#include "tst_app_startup.moc"
