// The window's texts in the language chosen at start-up, beyond the
// built-in language table: Qt's own texts (message-box buttons, the context menu of
// text fields, the file dialog) from Qt's translations, and the messages the
// program writes itself from its own table, shown by the real window. Also
// the error box of the "dump" word, which stands centred on the screen.
#include "ui/TEditPOI.h"
#include "ui/TMain.h"
#include "tests/support/ScriptedDialogs.h"
#include "app/Shell.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>
#include <utility>

using namespace quillmere;

namespace {

const QString kData = QStringLiteral(QUILLMERE_TEST_DATA);

// Hands the next modal widget that shows to `handler`, which must close it.
// A watchdog closes it anyway after 20 s, so a dialog that never shows or
// never closes fails the test instead of hanging it.
class WhenModal : public QObject {
public:
    explicit WhenModal(std::function<void(QWidget *)> handler) : handler_(std::move(handler))
    {
        connect(&poll_, &QTimer::timeout, this, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || !handler_)
                return;
            poll_.stop();
            std::exchange(handler_, nullptr)(w);
        });
        poll_.start(20);
        QTimer::singleShot(20000, this, [this] {
            if (!handler_)
                return;
            poll_.stop();
            handler_ = nullptr;
            while (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
    }
    bool handled() const { return !handler_; }

private:
    std::function<void(QWidget *)> handler_;
    QTimer poll_;
};

// `pattern` with "*" for any text, the rest literal.
bool matches(const QString &text, const QString &pattern)
{
    QStringList pieces = pattern.split(u'*');
    for (QString &piece : pieces)
        piece = QRegularExpression::escape(piece);
    return QRegularExpression(QRegularExpression::anchoredPattern(pieces.join(QStringLiteral(".*"))),
                              QRegularExpression::DotMatchesEverythingOption)
        .match(text)
        .hasMatch();
}

QString withoutShortcut(const QString &menuText)
{
    return menuText.section(u'\t', 0, 0);
}

} // namespace

class TestAppTranslations : public QObject {
    Q_OBJECT
private slots:
    void questionButtons_data();
    void questionButtons();
    void textFieldMenu_data();
    void textFieldMenu();
    void fileDialog_data();
    void fileDialog();
    void ownMessages_data();
    void ownMessages();
    void templateErrorBox_data();
    void templateErrorBox();
};

void TestAppTranslations::questionButtons_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    QTest::newRow("en") << "en" << "&Yes" << "&No";
    QTest::newRow("de") << "de" << "&Ja" << "&Nein";
    QTest::newRow("fr") << "fr" << "&Oui" << "&Non";
}

// A real question box of the window (Clear POIs asks one).
void TestAppTranslations::questionButtons()
{
    QFETCH(QString, lang);
    QFETCH(QString, yes);
    QFETCH(QString, no);
    TMain main; // the real Qt dialogs
    auto *shell = new Shell(main);
    QVERIFY(shell->start({QStringLiteral("lang=") + lang}, QDir::tempPath(), QStringLiteral("it")).run);

    QString title, yesText, noText;
    WhenModal answer([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box) {
            w->close();
            return;
        }
        title = box->windowTitle();
        yesText = box->button(QMessageBox::Yes)->text();
        noText = box->button(QMessageBox::No)->text();
        box->button(QMessageBox::No)->click();
    });
    QVERIFY(!main.dialogs().question(&main, main.Getressource(QStringLiteral("rsClearPOIs"))));
    QVERIFY(answer.handled());
    QCOMPARE(yesText, yes);
    QCOMPARE(noText, no);
    // The title is the table's business: it reads the same in every language.
    QCOMPARE(title, QStringLiteral("Bestätigen"));
}

void TestAppTranslations::textFieldMenu_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("deleteItem");
    QTest::addColumn<QString>("selectAllItem");
    // The delete item as the language table has it ("Löschen"); the others
    // from Qt's translations.
    QTest::newRow("en") << "en" << "Delete" << "Select All";
    QTest::newRow("de") << "de" << "Löschen" << "Alles auswählen";
    QTest::newRow("fr") << "fr" << "Supprimer" << "Tout sélectionner";
}

// The context menu of the edit dialog's name field.
void TestAppTranslations::textFieldMenu()
{
    QFETCH(QString, lang);
    QFETCH(QString, deleteItem);
    QFETCH(QString, selectAllItem);
    ScriptedDialogs dialogs;
    TMain main(&dialogs);
    auto *shell = new Shell(main);
    QVERIFY(shell->start({QStringLiteral("lang=") + lang}, QDir::tempPath(), QStringLiteral("it")).run);
    QLineEdit *field = main.EditPOI->eName;
    field->setText(QStringLiteral("Home"));
    field->selectAll();

    std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    QAction *deleteAction = nullptr;
    QStringList texts;
    for (QAction *action : menu->actions()) {
        texts << withoutShortcut(action->text());
        if (withoutShortcut(action->text()) == deleteItem)
            deleteAction = action;
    }
    QVERIFY2(deleteAction, qPrintable(texts.join(u" | ")));
    QVERIFY2(texts.contains(selectAllItem), qPrintable(texts.join(u" | ")));

    // It is the delete item: the selection goes, the clipboard stays.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    deleteAction->trigger();
    QCOMPARE(field->text(), QString());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

void TestAppTranslations::fileDialog_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("sortButton");
    // Qt's column "Name" is not the sort button "Name" of the table.
    QTest::newRow("en") << "en" << QStringList{"Name", "Size"} << "Name";
    QTest::newRow("de") << "de" << QStringList{"Name", "Größe"} << "Name";
    QTest::newRow("fr") << "fr" << QStringList{"Nom", "Taille"} << "Nom";
}

// The open dialog of the left side, as the window shows it.
void TestAppTranslations::fileDialog()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, columns);
    QFETCH(QString, sortButton);
    TMain main; // the real Qt dialogs
    auto *shell = new Shell(main);
    QVERIFY(shell->start({QStringLiteral("lang=") + lang}, QDir::tempPath(), QStringLiteral("it")).run);

    QStringList headers;
    WhenModal answer([&](QWidget *w) {
        auto *view = w->findChild<QTreeView *>(QStringLiteral("treeView"));
        if (view && view->model()) {
            for (int column = 0; column < columns.size(); ++column)
                headers << view->model()->headerData(column, Qt::Horizontal).toString();
        }
        w->close();
    });
    main.bOpen->click();
    QVERIFY(answer.handled());
    QCOMPARE(headers, columns);
    QCOMPARE(main.bSortJSONName->text(), sortButton);
}

void TestAppTranslations::ownMessages_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("fixture"); // written into the test's folder
    QTest::addColumn<QString>("file");    // the file the user picks there
    QTest::addColumn<bool>("save");       // picked to save the POI list into
    QTest::addColumn<QString>("shown");

    const QString nbsp(QChar(0x00A0));
    QTest::newRow("en cannot open") << "en" << "" << "missing.json" << false
                                    << "error: Cannot open \"*missing.json\": *";
    QTest::newRow("de cannot open") << "de" << "" << "missing.json" << false
                                    << "error: „*missing.json“ kann nicht geöffnet werden: *";
    QTest::newRow("fr cannot open") << "fr" << "" << "missing.json" << false
                                    << "error: Impossible d'ouvrir «" + nbsp + "*missing.json" + nbsp + "»"
            + nbsp + ": *";
    QTest::newRow("de not gzip") << "de" << "not gzip" << "dump.gz" << false
                                 << "error: „*dump.gz“ kann nicht entpackt werden: Es sind keine gzip- oder "
                                    "zlib-Daten, oder sie sind beschädigt (*).";
    QTest::newRow("fr not gzip") << "fr" << "not gzip" << "dump.gz" << false
                                 << "error: Impossible de décompresser «" + nbsp + "*dump.gz" + nbsp + "»" + nbsp
            + ": ce ne sont pas des données gzip ou zlib, ou elles sont endommagées (*).";
    QTest::newRow("de truncated gzip") << "de" << "truncated gzip" << "dump.gz" << false
                                       << "error: „*dump.gz“ kann nicht entpackt werden: Die komprimierten Daten "
                                          "enden zu früh, die Datei ist unvollständig.";
    QTest::newRow("de no backup") << "de" << "[1, 2]" << "dump.json" << false
                                  << "error: „*dump.json“ ist keine MyDrive-Sicherung: Der oberste JSON-Wert ist "
                                     "kein Objekt.";
    QTest::newRow("fr no backup") << "fr" << "[1, 2]" << "dump.json" << false
                                  << "error: «" + nbsp + "*dump.json" + nbsp + "» n'est pas une sauvegarde MyDrive"
            + nbsp + ": sa valeur JSON de premier niveau n'est pas un objet.";
    QTest::newRow("de not XML") << "de" << "<gpx><wpt></gpx>" << "pois.gpx" << false
                                << "error: „*pois.gpx“ ist keine lesbare XML-Datei: * (Zeile 1, Spalte *).";
    QTest::newRow("fr not XML") << "fr" << "<gpx><wpt></gpx>" << "pois.gpx" << false
                                << "error: «" + nbsp + "*pois.gpx" + nbsp + "» n'est pas un fichier XML lisible"
            + nbsp + ": * (ligne 1, colonne *).";
    const QString lines = QStringLiteral(R"({"type":"LineString","coordinates":[[1,2],[3,4]]})");
    QTest::newRow("de GeoJSON without points")
        << "de" << lines << "lines.geojson" << false
        << "error: „*lines.geojson“ enthält keine Punkte: Die Features der Datei sind Linien oder Flächen, und "
           "nur Punkte werden zu POIs.";
    QTest::newRow("fr GeoJSON without points")
        << "fr" << lines << "lines.geojson" << false
        << "error: «" + nbsp + "*lines.geojson" + nbsp + "» ne contient aucun point" + nbsp
            + ": ses Features sont des lignes ou des surfaces, et seuls les points deviennent des POI.";
    QTest::newRow("de read-only") << "de" << "read-only" << "device.ov2" << true
                                  << "error: „*device.ov2“ kann nicht geschrieben werden: Die Datei ist "
                                     "schreibgeschützt.";
    QTest::newRow("fr read-only") << "fr" << "read-only" << "device.ov2" << true
                                  << "error: Impossible d'écrire «" + nbsp + "*device.ov2" + nbsp + "»" + nbsp
            + ": le fichier est en lecture seule.";
}

// A failing open or save of the real window: the core's message in the
// window's language.
void TestAppTranslations::ownMessages()
{
    QFETCH(QString, lang);
    QFETCH(QString, fixture);
    QFETCH(QString, file);
    QFETCH(bool, save);
    QFETCH(QString, shown);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(file);
    if (fixture == QLatin1String("truncated gzip")) {
        QFile source(kData + QStringLiteral("/dump/favourites.json.gz"));
        QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(source.fileName()));
        const QByteArray whole = source.readAll();
        QFile target(path);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write(whole.first(whole.size() / 2));
    } else if (fixture == QLatin1String("read-only")) {
        QVERIFY(QFile::copy(kData + QStringLiteral("/ov2/favourites.ov2"), path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else if (!fixture.isEmpty()) {
        QFile target(path);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write(fixture.toUtf8());
    }

    ScriptedDialogs dialogs;
    TMain main(&dialogs);
    auto *shell = new Shell(main);
    QVERIFY(shell->start({QStringLiteral("lang=") + lang}, dir.path(), QStringLiteral("it")).run);
    if (save) {
        // The POI list to save: the same file, opened on the right.
        dialogs.answerFile(path);
        main.bPOI->click();
        QCOMPARE(dialogs.takeLog(), QStringList{QStringLiteral("open: Please select your poi file")});
        dialogs.answerFile(path);
        main.bSave->click();
    } else {
        dialogs.answerFile(path);
        if (file.endsWith(QLatin1String(".gpx")))
            main.bPOI->click();
        else
            main.bOpen->click();
    }

    const QStringList log = dialogs.takeLog();
    QCOMPARE(log.size(), 2); // the file dialog, then the error
    QVERIFY2(matches(log.last(), shown), qPrintable(log.last()));
}

void TestAppTranslations::templateErrorBox_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("text");
    const QString nbsp(QChar(0x00A0));
    QTest::newRow("system language") << QStringList{"dump"} << "de"
                                     << "„*langdump_en.txt“ kann nicht angelegt werden: *";
    QTest::newRow("lang= before dump") << QStringList{"lang=fr", "dump"} << "de"
                                       << "Impossible de créer «" + nbsp + "*langdump_en.txt" + nbsp + "»" + nbsp
            + ": *";
    QTest::newRow("lang= after dump is not read") << QStringList{"dump", "lang=fr"} << "en"
                                                  << "Cannot create \"*langdump_en.txt\": *";
}

// The "dump" word when the template cannot be written: an error box before
// any window, in the middle of the screen and in the user's language.
void TestAppTranslations::templateErrorBox()
{
    QFETCH(QStringList, words);
    QFETCH(QString, system);
    QFETCH(QString, text);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A file where the program's folder should be.
    const QString notADirectory = dir.filePath(QStringLiteral("quillmere"));
    QFile blocker(notADirectory);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TMain main; // the real Qt dialogs
    auto *shell = new Shell(main);
    QString shown;
    QPoint boxCentre;
    WhenModal answer([&](QWidget *w) {
        shown = qobject_cast<QMessageBox *>(w) ? qobject_cast<QMessageBox *>(w)->text() : QString();
        boxCentre = w->frameGeometry().center();
        w->close();
    });
    const Shell::StartResult result = shell->start(words, notADirectory, system);

    QVERIFY(answer.handled());
    QCOMPARE(result.run, false);
    QCOMPARE(result.exitCode, 1);
    QVERIFY(!main.isVisible());
    QVERIFY2(matches(shown, text), qPrintable(shown));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    QVERIFY2((boxCentre - screenCentre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("box centre %1,%2, screen centre %3,%4")
                            .arg(boxCentre.x())
                            .arg(boxCentre.y())
                            .arg(screenCentre.x())
                            .arg(screenCentre.y())));
}

QTEST_MAIN(TestAppTranslations)
#include "tst_app_translations.moc"
