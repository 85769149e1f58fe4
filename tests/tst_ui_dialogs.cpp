// The real dialogs behind Dialogs: Qt's modal message boxes and file
// dialogs, answered by polling QApplication::activeModalWidget(), with a
// watchdog so a dialog that never shows (or never closes) fails the test
// instead of hanging it. Also the filter notation, the general error
// handler of a real window, and saving through the real save dialog.
#include "core/ListCommands.h"
#include "tests/support/PoiTestSupport.h"
#include "ui/TMain.h"
#include "ui/widgets/PathLabel.h"
#include "ui/QtDialogs.h"
#include "lang/WindowTranslators.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <deque>
#include <functional>

using namespace quillmere;

namespace {

// Answers the modal widgets that appear, one handler each, in order.
class ModalAnswers : public QObject {
public:
    explicit ModalAnswers(std::deque<std::function<void(QWidget *)>> handlers) : handlers_(std::move(handlers))
    {
        connect(&poll_, &QTimer::timeout, this, &ModalAnswers::tick);
        poll_.start(20);
        // The watchdog: close whatever is open so the test can fail.
        QTimer::singleShot(20000, this, [this] {
            if (handlers_.empty())
                return;
            timedOut = true;
            poll_.stop();
            while (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
    }
    bool timedOut = false;
    bool allAnswered() const { return handlers_.empty() && !timedOut; }

private:
    void tick()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w == last_ || handlers_.empty() || !w->isVisible())
            return;
        last_ = w;
        auto handler = std::move(handlers_.front());
        handlers_.pop_front();
        handler(w);
    }

    std::deque<std::function<void(QWidget *)>> handlers_;
    QTimer poll_;
    QPointer<QWidget> last_;
};

struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Records a message box and presses `press` (NoButton: Return, the default).
std::function<void(QWidget *)> answerBox(BoxSeen *seen, QMessageBox::StandardButton press)
{
    return [seen, press](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box) {
            w->close();
            return;
        }
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->buttons = box->standardButtons();
        seen->icon = box->icon();
        seen->defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        if (press == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Return);
        else
            box->button(press)->click();
    };
}

// Types the full path of `file` into a file dialog and accepts it, as a
// user would. (selectFile() races with the dialog's asynchronous directory
// loading; accept() is a protected slot.)
void acceptFile(QWidget *w, const QString &file)
{
    auto *fd = qobject_cast<QFileDialog *>(w);
    auto *edit = fd ? fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!edit) {
        w->close();
        return;
    }
    edit->setText(file);
    QMetaObject::invokeMethod(fd, "accept");
}

// Waits until a file dialog lists its folder (Qt reads folders in a thread
// and may select the preset file, and so rewrite its name, once they are
// read), then lets the dialog take what that queued.
bool waitForListing(QFileDialog *fd)
{
    auto *view = fd->findChild<QListView *>(QStringLiteral("listView"));
    if (!view || !QTest::qWaitFor([view] { return view->model()->rowCount(view->rootIndex()) > 0; }, 10000))
        return false;
    QTest::qWait(50);
    return true;
}

// The name a file dialog offers in its name field.
QString offeredName(QWidget *w)
{
    auto *edit = w->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    return edit ? edit->text() : QStringLiteral("(no name field)");
}

// Presses the save dialog's Save button, taking the name as it stands.
void pressSave(QWidget *w)
{
    auto *buttons = w->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    if (QPushButton *save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr)
        save->click();
    else
        w->close();
}

// Runs a handler from the event loop rather than from the answering poll:
// for a handler whose action opens a further modal box (the question
// before replacing a file), which the poll must then be free to answer.
std::function<void(QWidget *)> later(std::function<void(QWidget *)> handler)
{
    return [handler = std::move(handler)](QWidget *w) {
        QTimer::singleShot(0, w, [handler, w] { handler(w); });
    };
}

// Clicks `button` from the event loop, so the modal dialogs of its command
// run inside this wait, and waits until the command has returned (a box
// that nobody answers is closed by the watchdog of ModalAnswers).
bool clickAndWait(QPushButton *button)
{
    bool done = false;
    QTimer::singleShot(0, button, [button, &done] {
        button->click();
        done = true;
    });
    return QTest::qWaitFor([&done] { return done; }, 25000);
}

// Maps one source text, to show that a text passes through translation.
class OneEntryTranslator : public QTranslator {
public:
    QString translate(const char *, const char *source, const char *, int) const override
    {
        return QByteArray(source) == "Warnung" ? QStringLiteral("Achtung") : QString();
    }
    bool isEmpty() const override { return false; }
};

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void qtFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qt");
        QTest::newRow("dump") << "TomTom Dump (.txt, .gz, .json)|*.txt;*.json;*.gz|TomTom POI (.ov2)|*.ov2"
                              << "TomTom Dump (.txt, .gz, .json) (*.txt *.json *.gz);;TomTom POI (.ov2) (*.ov2)";
        QTest::newRow("blank before a pattern") << "TomTom POI (.ov2)|*.ov2|Garmin POI (.gpx)| *.gpx"
                                                << "TomTom POI (.ov2) (*.ov2);;Garmin POI (.gpx) (*.gpx)";
    }

    void qtFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, qt);
        QCOMPARE(QtFileFilter(filter), qt);
    }

    void questionBox_data()
    {
        QTest::addColumn<int>("press");
        QTest::addColumn<bool>("result");
        QTest::newRow("Return takes the default, Yes") << int(QMessageBox::NoButton) << true;
        QTest::newRow("No") << int(QMessageBox::No) << false;
    }

    void questionBox()
    {
        QFETCH(int, press);
        QFETCH(bool, result);
        QtDialogs dialogs;
        BoxSeen seen;
        ModalAnswers answers({answerBox(&seen, QMessageBox::StandardButton(press))});
        QCOMPARE(dialogs.question(nullptr, u"Do you want to clear all POIs?"_qs), result);
        QVERIFY(answers.allAnswered());
        QCOMPARE(seen.title, u"Bestätigen"_qs);
        QCOMPARE(seen.text, u"Do you want to clear all POIs?"_qs);
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(seen.defaultButton, QMessageBox::Yes);
        QCOMPARE(seen.icon, QMessageBox::Question);
    }

    void okBoxes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::newRow("warning") << 0 << "Warnung" << int(QMessageBox::Warning);
        QTest::newRow("information") << 1 << "Informationen" << int(QMessageBox::Information);
        QTest::newRow("error") << 2 << "Fehler" << int(QMessageBox::Critical);
    }

    void okBoxes()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QtDialogs dialogs;
        BoxSeen seen;
        ModalAnswers answers({answerBox(&seen, QMessageBox::NoButton)});
        const QString text = u"Some text"_qs;
        if (kind == 0)
            dialogs.warning(nullptr, text);
        else if (kind == 1)
            dialogs.information(nullptr, text);
        else
            dialogs.error(nullptr, text);
        QVERIFY(answers.allAnswered());
        QCOMPARE(seen.title, title);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(seen.defaultButton, QMessageBox::Ok);
        QCOMPARE(int(seen.icon), icon);
    }

    void titlesPassThroughTranslation()
    {
        OneEntryTranslator translator;
        QCoreApplication::installTranslator(&translator);
        QtDialogs dialogs;
        BoxSeen seen;
        ModalAnswers answers({answerBox(&seen, QMessageBox::NoButton)});
        dialogs.warning(nullptr, u"x"_qs);
        QCoreApplication::removeTranslator(&translator);
        QVERIFY(answers.allAnswered());
        QCOMPARE(seen.title, u"Achtung"_qs);
    }

    void openFileDialog()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"pois.gpx"_qs);
        QFile(file).open(QIODevice::WriteOnly);
        QtDialogs dialogs;
        QString title;
        QStringList filters;
        ModalAnswers answers({[&](QWidget *w) {
                                  auto *fd = qobject_cast<QFileDialog *>(w);
                                  title = w->windowTitle();
                                  filters = fd ? fd->nameFilters() : QStringList();
                                  acceptFile(w, file);
                              },
                              [&](QWidget *w) { w->close(); }});
        const FileDialogSetup setup{u"Please select your poi file"_qs,
                                   u"TomTom POI (.ov2)|*.ov2|Garmin POI (.gpx)| *.gpx"_qs, u"ov2"_qs, {}, {}};
        QCOMPARE(dialogs.openFile(nullptr, setup), file);
        QCOMPARE(title, setup.title);
        QCOMPARE(filters, (QStringList{u"TomTom POI (.ov2) (*.ov2)"_qs, u"Garmin POI (.gpx) (*.gpx)"_qs}));
        // Closed without a choice: empty.
        QCOMPARE(dialogs.openFile(nullptr, setup), QString());
        QVERIFY(answers.allAnswered());
    }

    // The filter the open dialog starts with: the one naming the preset's
    // extension, else the first. The window presets the last folder (a
    // name ending in "/"), whose empty extension must choose no filter.
    void openDialogFilter_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<int>("filter");
        QTest::newRow("folder: the first") << "folder/" << 0;
        QTest::newRow("no extension: the first") << "folder/backup" << 0;
        QTest::newRow("backup .json") << "folder/backup.json" << 0;
        QTest::newRow(".GPX in capitals") << "folder/device.GPX" << 2;
        QTest::newRow(".kmz, the filter's second pattern") << "folder/trip.kmz" << 4;
        QTest::newRow(".geojson") << "folder/pois.geojson" << 5;
        QTest::newRow("unknown extension: the first") << "folder/notes.doc" << 0;
    }

    void openDialogFilter()
    {
        QFETCH(QString, preset);
        QFETCH(int, filter);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(u"folder"_qs);
        QtDialogs dialogs;
        QString selected;
        QStringList filters;
        ModalAnswers answers({[&](QWidget *w) {
            auto *fd = qobject_cast<QFileDialog *>(w);
            filters = fd ? fd->nameFilters() : QStringList();
            selected = fd ? fd->selectedNameFilter() : QString();
            w->close();
        }});
        const FileDialogSetup setup{u"Please select your mydrive backup file"_qs,
                                   u"TomTom Dump (.txt, .gz, .json)|*.txt;*.json;*.gz|TomTom POI (.ov2)|*.ov2|"
                                   "Garmin POI (.gpx)|*.gpx|CSV (.csv)|*.csv|KML (.kml, .kmz)|*.kml;*.kmz|"
                                   "GeoJSON (.geojson)|*.geojson"_qs,
                                   u"txt"_qs, {}, dir.filePath(preset)};
        QCOMPARE(dialogs.openFile(nullptr, setup), QString());
        QVERIFY(answers.allAnswered());
        QCOMPARE(filters.size(), 6);
        QCOMPARE(selected, filters.value(filter));
    }

    void windowShowsReaderErrorAndGoesOn()
    {
        // A real window with the real dialogs: the reader's error reaches an
        // error box and the event loop carries on afterwards.
        QTemporaryDir dir;
        const QString file = dir.filePath(u"malformed.gpx"_qs);
        QFile::copy(QStringLiteral(QUILLMERE_TEST_DATA "/ui/malformed.gpx"), file);
        TMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        BoxSeen seen;
        ModalAnswers answers({[&](QWidget *w) { acceptFile(w, file); }, answerBox(&seen, QMessageBox::NoButton)});
        QTimer::singleShot(0, main.bPOI, &QPushButton::click);
        QTRY_VERIFY_WITH_TIMEOUT(answers.allAnswered() || answers.timedOut, 25000);
        QVERIFY(!answers.timedOut);
        QCOMPARE(seen.title, u"Fehler"_qs);
        QVERIFY2(seen.text.contains(u"malformed.gpx"_qs), qPrintable(seen.text));
        QCOMPARE(main.lPOI->text(), file);
        QVERIFY(!main.POILoaded() && main.poiRows().count() == 0);
        QTest::qWait(50); // the loop still runs
        QVERIFY(main.isVisible());
    }

    // The open file saved over itself, as a user saves the device's file:
    // the dialog offers the name exactly as it was opened (a filter must not
    // turn DEVICE.OV2 into DEVICE.ov2, another file on Linux), asks before
    // replacing it, and the file is replaced in place.
    void saveOverTheOpenFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("capital .OV2") << "DEVICE.OV2";
        QTest::newRow("mixed .Gpx") << "saved1.Gpx";
        QTest::newRow("lower .ov2") << "pois.ov2";
    }

    void saveOverTheOpenFile()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        testsupport::writePois(file, {{u"Home"_qs, {}, 1337770, 5251627}, {u"Work"_qs, {}, 1333000, 5250800}});
        TMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        ModalAnswers opening({[&](QWidget *w) { acceptFile(w, file); }});
        QVERIFY(clickAndWait(main.bPOI) && opening.allAnswered());
        QCOMPARE(main.poiRows().count(), 2);
        renameChecked(main.poiRows(), *main.POIs(), u"Fav: *"_qs);

        QString offered;
        BoxSeen replace;
        ModalAnswers saving({later([&](QWidget *w) {
                                 auto *fd = qobject_cast<QFileDialog *>(w);
                                 if (!fd || !waitForListing(fd)) {
                                     w->close();
                                     return;
                                 }
                                 offered = offeredName(fd);
                                 pressSave(fd);
                             }),
                             answerBox(&replace, QMessageBox::Yes)});
        QVERIFY(clickAndWait(main.bSave));
        QCOMPARE(offered, name);
        QVERIFY(saving.allAnswered()); // the question before replacing came
        QVERIFY2(replace.text.contains(name), qPrintable(replace.text));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QCOMPARE(main.lPOI->text(), file);
        QCOMPARE(testsupport::recordNames(testsupport::loadPath(file).records),
                 (QStringList{u"Fav: Home"_qs, u"Fav: Work"_qs}));
    }

    // A name typed without an extension gets the extension of the type the
    // user picked, in Save and in "Save checked POIs as…"; the first type
    // keeps .ov2.
    void saveTakesThePickedType_data()
    {
        QTest::addColumn<bool>("checkedOnly");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("written");
        for (const bool checkedOnly : {false, true}) {
            const char *command = checkedOnly ? "Save checked POIs as" : "Save";
            QTest::addRow("%s, GPX", command) << checkedOnly << u"gpx"_qs << u"trip.gpx"_qs;
            QTest::addRow("%s, CSV", command) << checkedOnly << u"csv"_qs << u"trip.csv"_qs;
            QTest::addRow("%s, KML", command) << checkedOnly << u"kml"_qs << u"trip.kml"_qs;
            QTest::addRow("%s, OV2", command) << checkedOnly << u"ov2"_qs << u"trip.ov2"_qs;
            QTest::addRow("%s, GeoJSON", command) << checkedOnly << u"geojson"_qs << u"trip.geojson"_qs;
        }
    }
    void saveTakesThePickedType()
    {
        QFETCH(bool, checkedOnly);
        QFETCH(QString, type);
        QFETCH(QString, written);
        QTemporaryDir dir;
        const QString source = dir.filePath(u"source.ov2"_qs);
        testsupport::writePois(source, {{u"Home"_qs, {}, 1337770, 5251627}, {u"Work"_qs, {}, 1333000, 5250800}});
        TMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        ModalAnswers opening({[&](QWidget *w) { acceptFile(w, source); }});
        QVERIFY(clickAndWait(main.bPOI) && opening.allAnswered());
        ModalAnswers saving({later([&](QWidget *w) {
            auto *fd = qobject_cast<QFileDialog *>(w);
            if (!fd || !waitForListing(fd)) {
                w->close();
                return;
            }
            for (const QString &filter : fd->nameFilters())
                if (filter.contains(u"*."_qs + type))
                    fd->selectNameFilter(filter);
            acceptFile(fd, dir.filePath(u"trip"_qs));
        })});
        if (checkedOnly) {
            main.bAllPOIClick();
            main.saveCheckedClick();
        } else {
            QVERIFY(clickAndWait(main.bSave));
        }
        QVERIFY(saving.allAnswered());
        QStringList files{u"source.ov2"_qs, written};
        files.sort();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), files);
        QCOMPARE(testsupport::recordNames(testsupport::loadPath(dir.filePath(written)).records),
                 (QStringList{u"Home"_qs, u"Work"_qs}));
    }

    // Qt's save dialog would take a name in a folder that does not exist
    // (the write fails only afterwards); ours says so, in Qt's words in the
    // window's language, and stays open.
    void saveRefusesMissingFolder_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("saying");
        QTest::newRow("en") << "en" << "Directory not found";
        QTest::newRow("de") << "de" << "Das Verzeichnis konnte nicht gefunden werden";
        QTest::newRow("fr") << "fr" << "Dossier introuvable";
    }

    void saveRefusesMissingFolder()
    {
        QFETCH(QString, lang);
        QFETCH(QString, saying);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"device.ov2"_qs);
        testsupport::writePois(file, {{u"Home"_qs, {}, 1337770, 5251627}});
        WindowTranslators translators; // outlives the window
        TMain main;
        settleLanguage(main.MyLang(), {u"lang="_qs + lang}, u"en"_qs);
        translators.install(main.MyLang());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        ModalAnswers opening({[&](QWidget *w) { acceptFile(w, file); }});
        QVERIFY(clickAndWait(main.bPOI) && opening.allAnswered());

        const QString missing = dir.filePath(u"no-such-folder"_qs);
        BoxSeen refused;
        bool stayedOpen = false;
        QPointer<QWidget> saveDialog;
        ModalAnswers saving({later([&](QWidget *w) {
                                 saveDialog = w;
                                 acceptFile(w, missing + u"/out.ov2"_qs);
                             }),
                             [&](QWidget *w) {
                                 answerBox(&refused, QMessageBox::NoButton)(w);
                                 // Back in the save dialog, which the user then cancels.
                                 QTimer::singleShot(0, saveDialog, [&] {
                                     stayedOpen = saveDialog && saveDialog->isVisible() &&
                                                  QApplication::activeModalWidget() == saveDialog;
                                     if (saveDialog)
                                         saveDialog->close();
                                 });
                             }});
        QVERIFY(clickAndWait(main.bSave));
        QVERIFY(saving.allAnswered());
        QVERIFY(stayedOpen);
        QCOMPARE(refused.icon, QMessageBox::Warning);
        QVERIFY2(refused.text.contains(missing) && refused.text.contains(saying), qPrintable(refused.text));
        QCOMPARE(main.lPOI->text(), file);
        QVERIFY(!QFileInfo::exists(missing));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"device.ov2"_qs});
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_ui_dialogs.moc"
