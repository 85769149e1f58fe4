// Undo and redo of the window's list changes, the question before closing
// with unsaved POIs, and the progress bar of long commands, through the real
// TMain under the offscreen platform.
#include "ui/TChangeName.h"
#include "ui/TEditPOI.h"
#include "ui/TMain.h"
#include "ui/map/MapIntegration.h"
#include "ui/widgets/NumberBox.h"
#include "ui/widgets/PathLabel.h"
#include "ui/QtDialogs.h"
#include "ui/RowModel.h"
#include "lang/WindowTranslators.h"
#include "tests/support/WindowTestSupport.h"
#include "ui/widgets/WorkProgressBar.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace quillmere;

using namespace testsupport;

namespace {

// A side as a whole: what a user sees of it and what the commands use.
QStringList sideState(Window &w, bool left)
{
    TMain &m = w.main;
    const quillmere::PoiSide &s = w.side(left);
    const PathLabel *path = left ? m.lOpen : m.lPOI;
    const QLabel *counter = left ? m.lcJSON : m.lcPOI;
    const QPushButton *byAppearance = left ? m.bSortJSONOrder : m.lSortPOIOrder;
    const QPushButton *byName = left ? m.bSortJSONName : m.lSortPOIName;
    const RowModel *model = left ? m.jsonModel() : m.poiModel();
    QStringList out;
    out << QStringLiteral("list %1, loaded %2").arg(s.hasList()).arg(s.isLoaded());
    out << QStringLiteral("path %1 | file %2").arg(path->text(), s.fileName);
    out << QStringLiteral("counter %1, model rows %2").arg(counter->text()).arg(model->rowCount());
    out << QStringLiteral("sort mode %1, pressed %2%3")
               .arg(s.sortMode())
               .arg(byAppearance->isChecked() ? u"appearance " : u"")
               .arg(byName->isChecked() ? u"name" : u"");
    out << describe(s.records());
    const RowList &rows = s.rows();
    for (qsizetype pos = 0; pos < rows.count(); ++pos)
        out << QStringLiteral("row %1 [%2] %3 | %4")
                   .arg(rows.tag(pos))
                   .arg(rows.checked(pos) ? u'x' : u' ')
                   .arg(rows.text(pos, s.records()), rows.detail(pos, s.records()));
    out << QStringLiteral("bound %1").arg(rowsBound(s));
    return out;
}

QStringList windowState(Window &w)
{
    return sideState(w, true) + sideState(w, false) + QStringList{w.enabled().join(u' ')};
}

// Two lists that differ: compare leaves rows checked on both sides, the
// right one sorted by name, some check marks changed by hand.
void setUp(Window &w)
{
    w.openLeft(w.copy(u"dump.json"_qs, u"dump.json"_qs));
    // A CSV file keeps what the code page lacks: that row shows a text of
    // its own ("Łódź"), its record has "Lodz".
    w.openRight(w.pois(u"in.csv"_qs, {{u"Zoo"_qs, {}, 1333000, 5250800},
                                      {u"Brandenburger Tor"_qs, u"fav-1"_qs, 1337770, 5251627},
                                      {u"Alpha"_qs, u"a-1"_qs, 100, 200},
                                      {u"Łódź"_qs, {}, 1945000, 5175900},
                                      {u"Beta"_qs, {}, 300, 400}}));
    w.main.lSortPOINameClick();
    w.main.jsonRows().setChecked(2, false);
    w.main.poiRows().setChecked(0, false);
    w.dialogs.takeLog();
}

void answerYes(Window &w, int times)
{
    for (int i = 0; i < times; ++i)
        w.dialogs.answerQuestion(true);
}

// Checks, before the step is taken, what the step needs checked.
void prepare(Window &w, const QString &step)
{
    if (step.startsWith(u"copy into a new") || step == u"create an empty list") {
        answerYes(w, 1);
        w.main.bClearPOIClick();
    }
    if (step == u"create an empty list")
        w.main.bNoneJSONClick();
    if (step == u"copy into a new list")
        w.main.bAllJSONClick();
    if (step == u"copy into the list") {
        w.main.bNoneJSONClick();
        w.main.jsonRows().setChecked(1, true);
    }
    if (step == u"edit a POI")
        w.checkOnly({u"Zoo"_qs});
    if (step == u"rename checked POIs" || step == u"delete checked POIs")
        w.checkOnly({u"Zoo"_qs, u"Łódź"_qs, u"Alpha"_qs});
    if (step == u"delete every POI")
        w.main.bAllPOIClick();
    w.dialogs.takeLog();
}

void perform(Window &w, const QString &step)
{
    if (step == u"open a POI file over the list") {
        w.openRight(w.pois(u"other.gpx"_qs, {{u"Alpha"_qs, u"a-1"_qs, 100, 200}, {u"Gamma"_qs, {}, 5, 6}}));
    } else if (step == u"open a backup over the favourites") {
        w.openLeft(w.copy(u"dump.json.gz"_qs, u"dump.json.gz"_qs));
    } else if (step == u"open an unknown extension") {
        w.openRight(w.copy(u"dump.json"_qs, u"pois.xls"_qs));
    } else if (step == u"open a file that fails") {
        w.openRight(w.copy(u"malformed.gpx"_qs, u"malformed.gpx"_qs));
    } else if (step.startsWith(u"copy") || step == u"create an empty list") {
        answerYes(w, w.main.POIs() ? 1 : 2);
        w.main.bCopyClick();
    } else if (step == u"edit a POI") {
        w.edit([](QDialog &d) {
            static_cast<TEditPOI &>(d).eName->setText(u"Aquarium"_qs);
            static_cast<TEditPOI &>(d).eLong->setValue(1.5);
            return int(QDialog::Accepted);
        });
    } else if (step == u"rename checked POIs") {
        w.edit([](QDialog &d) {
            auto &c = static_cast<TChangeName &>(d);
            c.eTranslate->setText(u"A *"_qs);
            c.bOk->click();
            return c.result();
        });
    } else if (step.startsWith(u"delete")) {
        w.deleteChecked();
    } else if (step == u"clear the POI list") {
        answerYes(w, 1);
        w.main.bClearPOIClick();
    }
}

// What check marks and sorting, no steps of their own, may change between
// two steps; on the right side, or on both.
void toggleAndSort(Window &w, bool bothSides)
{
    w.main.bNonePOIClick();
    w.main.lSortPOIOrderClick();
    if (!bothSides)
        return;
    w.main.bAllJSONClick();
    w.main.jsonRows().setChecked(0, false);
    w.main.bSortJSONNameClick();
}

// The window in `lang`, with the translators the start-up installs.
void speak(Window &w, WindowTranslators &translators, const QString &lang)
{
    w.main.MyLang().applyLanguage(lang);
    translators.install(w.main.MyLang());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

} // namespace

class TestUndo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("SOURCE_DATE_EPOCH", "1714566896"); }

    void stepUndoRedo_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bothSides");
        const QStringList steps = {u"open a POI file over the list"_qs, u"open a backup over the favourites"_qs,
                                   u"open an unknown extension"_qs,     u"open a file that fails"_qs,
                                   u"copy into the list"_qs,            u"copy into a new list"_qs,
                                   u"create an empty list"_qs,          u"edit a POI"_qs,
                                   u"rename checked POIs"_qs,           u"delete checked POIs"_qs,
                                   u"delete every POI"_qs,              u"clear the POI list"_qs};
        const QStringList names = {u"Open other.gpx"_qs, u"Open dump.json.gz"_qs, u"Open pois.xls"_qs,
                                   u"Open malformed.gpx"_qs, u"Copy 1 POI"_qs, u"Copy 3 POIs"_qs,
                                   u"New POI list"_qs, u"Edit POI"_qs, u"Rename 3 POIs"_qs, u"Delete 3 POIs"_qs,
                                   u"Delete 5 POIs"_qs, u"Clear the POI list"_qs};
        for (qsizetype i = 0; i < steps.size(); ++i)
            QTest::newRow(qPrintable(steps[i])) << steps[i] << names[i]
                                                << (steps[i].startsWith(u"open") || steps[i].startsWith(u"copy"));
    }
    // Each step, undone and redone: the sides it changes come back as a
    // whole, exactly as they were before and after the step, even when check
    // marks and sorting changed in between. Opening and copying change both
    // (compare and copy set check marks on the other side), the others the
    // right one only.
    void stepUndoRedo()
    {
        QFETCH(QString, step);
        QFETCH(QString, name);
        QFETCH(bool, bothSides);
        Window w;
        setUp(w);
        QVERIFY(w.right().rows().hasOwnTexts(3)); // Łódź
        prepare(w, step);
        QUndoStack &stack = w.main.undoStack();
        const int index = stack.index();
        const QStringList before = windowState(w);

        perform(w, step);
        QCOMPARE(stack.index(), index + 1);
        QCOMPARE(stack.undoText(), name);
        const QStringList after = windowState(w);
        QVERIFY(after != before);

        w.main.mUndo->trigger();
        QCOMPARE(windowState(w), before);
        QCOMPARE(stack.redoText(), name);
        w.main.mRedo->trigger();
        QCOMPARE(windowState(w), after);

        toggleAndSort(w, bothSides);
        w.main.mUndo->trigger();
        QCOMPARE(windowState(w), before);
        toggleAndSort(w, bothSides);
        w.main.mRedo->trigger();
        QCOMPARE(windowState(w), after);
        QCOMPARE(w.dialogs.unanswered, 0);
    }

    // Several steps undone one by one give back the state before each in
    // turn, and redone, the state after each.
    void undoAllRedoAll()
    {
        Window w;
        setUp(w);
        const int first = w.main.undoStack().index();
        // Each step with the rows it needs checked.
        const QList<std::pair<QString, QStringList>> steps = {
            {u"copy into the list"_qs, {}},
            {u"rename checked POIs"_qs, {u"Zoo"_qs, u"Alpha"_qs}},
            {u"edit a POI"_qs, {u"A Zoo"_qs}},
            {u"delete checked POIs"_qs, {u"Aquarium"_qs, u"Łódź"_qs}},
            {u"open a backup over the favourites"_qs, {}},
            {u"open a POI file over the list"_qs, {}},
            {u"clear the POI list"_qs, {}}};
        QList<QStringList> before, after;
        for (const auto &[step, checked] : steps) {
            if (checked.isEmpty())
                prepare(w, step);
            else
                w.checkOnly(checked);
            before << windowState(w);
            perform(w, step);
            after << windowState(w);
        }
        QCOMPARE(w.main.undoStack().index(), first + steps.size());
        for (qsizetype i = steps.size() - 1; i >= 0; --i) {
            w.main.mUndo->trigger();
            QCOMPARE(windowState(w), before[i]);
        }
        for (qsizetype i = 0; i < steps.size(); ++i) {
            w.main.mRedo->trigger();
            QCOMPARE(windowState(w), after[i]);
        }
        QVERIFY(!w.main.mRedo->isEnabled());
        QCOMPARE(w.dialogs.unanswered, 0);
    }

    // Undoing an open gives back the previous file's path: Save then offers
    // the file that list came from, never the file opened since.
    void undoOpenGivesBackThePath()
    {
        Window w;
        w.openPois(QStringList{u"First"_qs});
        const QString first = w.path(u"in.ov2"_qs);
        const QString second = w.pois(u"second.ov2"_qs);
        w.openRight(second);
        QCOMPARE(w.main.lPOI->text(), second);
        w.main.mUndo->trigger();
        QCOMPARE(w.main.lPOI->text(), first);
        QCOMPARE(w.right().fileName, first);
        QCOMPARE(rowTexts(w.right()), QStringList{u"First"_qs});
        w.dialogs.answerFile(QString());
        w.main.bSaveClick();
        QCOMPARE(w.dialogs.fileSpecs.back().fileName, first);
        w.main.mRedo->trigger();
        QCOMPARE(w.main.lPOI->text(), second);
        QCOMPARE(rowTexts(w.right()).size(), 2);
    }

    // A new step after an undo drops the steps that were undone.
    void newStepDropsRedo()
    {
        Window w;
        w.openPois(QStringList{u"A"_qs, u"B"_qs, u"C"_qs});
        w.checkOnly({u"A"_qs});
        w.deleteChecked();
        w.main.mUndo->trigger();
        QVERIFY(w.main.mRedo->isEnabled());
        w.checkOnly({u"C"_qs});
        w.deleteChecked();
        QVERIFY(!w.main.mRedo->isEnabled());
        QCOMPARE(rowTexts(w.right()), (QStringList{u"A"_qs, u"B"_qs}));
        w.main.mUndo->trigger();
        QCOMPARE(rowTexts(w.right()), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
    }

    // No change, no step: cancelled or declined commands, an edit without a
    // change, a delete of nothing; check marks and sorting are none either.
    void noStepWithoutChange()
    {
        Window w;
        setUp(w);
        const int count = w.main.undoStack().count();
        w.dialogs.answerQuestion(false);
        w.main.bDeleteClick();
        w.checkOnly({});
        w.deleteChecked();
        w.checkOnly({u"Zoo"_qs});
        w.edit([](QDialog &) { return int(QDialog::Accepted); });
        w.edit([](QDialog &d) {
            static_cast<TEditPOI &>(d).eName->setText(u"Other"_qs);
            return int(QDialog::Rejected);
        });
        w.dialogs.answerQuestion(false);
        w.main.bClearPOIClick();
        answerYes(w, 1);
        w.dialogs.answerFile(QString());
        w.main.bPOIClick(); // asked, the file dialog cancelled
        answerYes(w, 1);
        w.main.bNoneJSONClick();
        w.main.bCopyClick(); // nothing checked, the list exists
        w.main.bCompareClick();
        w.main.lSortPOIOrderClick();
        QCOMPARE(w.main.undoStack().count(), count);
    }

    void editMenu_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("undoDelete");
        QTest::addColumn<QString>("redoDelete");
        const QString nbsp(QChar(0x00A0));
        QTest::newRow("en") << "en" << "&Edit" << "&Undo" << "&Undo Delete 12 POIs" << "&Redo Delete 12 POIs";
        QTest::newRow("de") << "de" << "&Bearbeiten" << "&Rückgängig" << "&Rückgängig: 12 POIs löschen"
                            << "&Wiederholen: 12 POIs löschen";
        QTest::newRow("fr") << "fr" << "&Édition" << "&Annuler" << "&Annuler" + nbsp + ": Supprimer 12 POI"
                            << "&Rétablir" + nbsp + ": Supprimer 12 POI";
    }
    // The Edit menu stands before the About menu, which stays the last
    // one; its items name the step in the window's language.
    void editMenu()
    {
        QFETCH(QString, lang);
        QFETCH(QString, menu);
        QFETCH(QString, undo);
        QFETCH(QString, undoDelete);
        QFETCH(QString, redoDelete);
        Window w;
        WindowTranslators translators;
        speak(w, translators, lang);

        // Edit, the map's View, Device, and About last.
        QCOMPARE(w.main.menuBar()->actions(),
                 (QList<QAction *>{w.main.mEdit->menuAction(), installMap(w.main)->viewMenu()->menuAction(),
                                   w.main.mDevice->menuAction(), w.main.mAbout->menuAction()}));
        QCOMPARE(w.main.mEdit->actions(), (QList<QAction *>{w.main.mUndo, w.main.mRedo}));
        QCOMPARE(w.main.mEdit->title(), menu);
        QCOMPARE(w.main.mUndo->text(), undo);
        QVERIFY(!w.main.mUndo->isEnabled() && !w.main.mRedo->isEnabled());
        QCOMPARE(w.main.mUndo->shortcut(), QKeySequence(u"Ctrl+Z"_qs));
        QCOMPARE(w.main.mRedo->shortcuts(), (QList<QKeySequence>{QKeySequence(u"Ctrl+Shift+Z"_qs),
                                                                 QKeySequence(u"Ctrl+Y"_qs)}));

        QStringList names;
        for (int i = 0; i < 14; ++i)
            names << QStringLiteral("POI %1").arg(i);
        w.openPois(names);
        w.checkOnly(names.mid(0, 12));
        w.deleteChecked();
        QCOMPARE(w.main.mUndo->text(), undoDelete);
        w.main.mUndo->trigger();
        QCOMPARE(w.main.mRedo->text(), redoDelete);
    }

    // The keys reach the steps from anywhere in the window, the lists too.
    void undoRedoKeys()
    {
        Window w;
        w.main.show();
        w.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.main));
        w.openPois(QStringList{u"A"_qs, u"B"_qs});
        w.checkOnly({u"A"_qs});
        w.deleteChecked();
        w.main.lvPOI->setFocus();
        QTest::keyClick(w.main.lvPOI, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rowTexts(w.right()), (QStringList{u"A"_qs, u"B"_qs}));
        QTest::keyClick(w.main.lvPOI, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(rowTexts(w.right()), QStringList{u"B"_qs});
        QTest::keyClick(w.main.lvPOI, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(w.main.lvPOI, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(rowTexts(w.right()), QStringList{u"B"_qs});
    }

    void closeAsks_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("answer"); // -1: no question
        QTest::addColumn<QString>("saveAs"); // the save dialog's answer, "" cancels
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        constexpr int none = -1;
        const int save = int(quillmere::SaveAnswer::Save);
        const int discard = int(quillmere::SaveAnswer::Discard);
        const int cancel = int(quillmere::SaveAnswer::Cancel);
        QTest::newRow("as read") << "" << none << "" << true << false;
        QTest::newRow("changed: discard") << "delete" << discard << "" << true << false;
        QTest::newRow("changed: cancel") << "delete" << cancel << "" << false << false;
        QTest::newRow("changed: save") << "delete" << save << "out.ov2" << true << true;
        QTest::newRow("changed: save cancelled") << "delete" << save << "" << false << false;
        QTest::newRow("changed: save to an unknown extension") << "delete" << save << "out.txt" << false << false;
        QTest::newRow("changed and undone") << "delete, undo" << none << "" << true << false;
        QTest::newRow("changed and saved") << "delete, save" << none << "" << true << true;
        // The list keeps the saved file's name through the undo: it differs
        // from that file until the redo.
        QTest::newRow("saved, then undone") << "delete, save, undo" << discard << "" << true << true;
        QTest::newRow("saved, undone and redone") << "delete, save, undo, redo" << none << "" << true << true;
        QTest::newRow("cleared") << "clear" << none << "" << true << false;
        QTest::newRow("new list") << "clear, copy" << cancel << "" << false << false;
        QTest::newRow("other file opened") << "delete, open" << none << "" << true << false;
    }
    // Closing while the POI list differs from its file asks to save it;
    // Save runs the save command, and when that does not save, the window
    // stays open.
    void closeAsks()
    {
        QFETCH(QString, before);
        QFETCH(int, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        Window w;
        w.main.show();
        w.openLeft(w.copy(u"dump.json"_qs, u"dump.json"_qs));
        w.openPois(QStringList{u"A"_qs, u"B"_qs});
        const QString out = w.path(u"out.ov2"_qs);
        for (const QString &action : before.split(u", "_qs, Qt::SkipEmptyParts)) {
            if (action == u"delete") {
                w.checkOnly({u"A"_qs});
                w.deleteChecked();
            } else if (action == u"undo") {
                w.main.mUndo->trigger();
            } else if (action == u"redo") {
                w.main.mRedo->trigger();
            } else if (action == u"save") {
                w.dialogs.answerFile(out);
                w.main.bSaveClick();
            } else if (action == u"clear") {
                answerYes(w, 1);
                w.main.bClearPOIClick();
            } else if (action == u"copy") {
                answerYes(w, 2);
                w.main.bCopyClick();
            } else if (action == u"open") {
                w.openRight(w.pois(u"other.ov2"_qs));
            }
        }
        w.dialogs.takeLog();
        QVERIFY(QFile::exists(out) == before.contains(u"save"));

        QStringList expected;
        if (answer >= 0) {
            w.dialogs.answerSaveChanges(quillmere::SaveAnswer(answer));
            expected << u"save changes: The POI list has changes that are not saved. Save them?"_qs;
        }
        if (answer == int(quillmere::SaveAnswer::Save)) {
            w.dialogs.answerFile(saveAs.isEmpty() ? QString() : w.path(saveAs));
            expected << u"save: Please select a filename to save the POIs"_qs;
            if (saveAs.endsWith(u".txt"))
                expected << w.msg("warning", "rsUnknownExt");
        }
        QCOMPARE(w.main.close(), closes);
        QCOMPARE(w.main.isVisible(), !closes);
        QCOMPARE(w.dialogs.takeLog(), expected);
        QCOMPARE(QFile::exists(out), saved);
        QCOMPARE(w.dialogs.unanswered, 0);
        if (saved)
            QCOMPARE(recordNames(loadPath(out).records), QStringList{u"B"_qs});
    }

    void realSaveQuestion_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("press"); // a button's name, or "Escape"
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("answer");
        const QStringList en{u"&Save"_qs, u"&Discard"_qs, u"Cancel"_qs};
        const QStringList de{u"&Speichern"_qs, u"&Verwerfen"_qs, u"Abbrechen"_qs};
        const QStringList fr{u"&Enregistrer"_qs, u"&Ne pas enregistrer"_qs, u"Annuler"_qs};
        QTest::newRow("en save") << "en" << "save" << en << int(quillmere::SaveAnswer::Save);
        QTest::newRow("de discard") << "de" << "discard" << de << int(quillmere::SaveAnswer::Discard);
        QTest::newRow("fr cancel") << "fr" << "cancel" << fr << int(quillmere::SaveAnswer::Cancel);
        QTest::newRow("en Escape") << "en" << "Escape" << en << int(quillmere::SaveAnswer::Cancel);
        QTest::newRow("de Enter") << "de" << "Enter" << de << int(quillmere::SaveAnswer::Save);
    }
    // The real question: a confirmation box with our own three buttons in
    // the window's language, Save the default, Escape for Cancel.
    void realSaveQuestion()
    {
        QFETCH(QString, lang);
        QFETCH(QString, press);
        QFETCH(QStringList, buttons);
        QFETCH(int, answer);
        Window w;
        WindowTranslators translators;
        speak(w, translators, lang);
        QStringList shown;
        QString title;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            title = box->windowTitle();
            for (const char *name : {"save", "discard", "cancel"})
                shown << box->findChild<QPushButton *>(QLatin1String(name))->text();
            if (press == u"Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else if (press == u"Enter")
                QTest::keyClick(box, Qt::Key_Return);
            else
                box->findChild<QPushButton *>(press)->click();
        });
        poll.start(10);
        QtDialogs dialogs;
        QCOMPARE(int(dialogs.askToSave(&w.main, u"Save?"_qs)), answer);
        QCOMPARE(shown, buttons);
        QCOMPARE(title, u"Bestätigen"_qs);
    }

    // While long work repaints its bar, a command that a timer would start
    // (a dropped file opens from one) does not start.
    void noCommandWhileWorkRepaints()
    {
        Window w;
        w.main.show();
        w.openPois(QStringList{u"A"_qs});
        const QString other = w.pois(u"other.ov2"_qs);
        const QString next = w.pois(u"next.ov2"_qs, {{u"N"_qs, {}, 1, 1}});
        w.main.progressBar().setDelay(0);
        bool fired = false;
        connect(&w.main.progressBar(), &quillmere::WorkProgressBar::appeared, this, [&] {
            QTimer::singleShot(0, &w.main, [&] {
                fired = true;
                w.main.openFile(w.right(), next);
            });
        });
        const int steps = w.main.undoStack().count();
        w.openRight(other);
        QVERIFY(fired);
        QCOMPARE(w.main.undoStack().count(), steps + 1);
        QCOMPARE(w.main.lPOI->text(), other);
        QCOMPARE(rowTexts(w.right()).size(), 2);
        QCOMPARE(w.dialogs.unanswered, 0);
    }

    void progressBar_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("shows");
        QTest::newRow("open") << "open" << "Opening… %p%";
        QTest::newRow("compare") << "compare" << "Comparing… %p%";
        QTest::newRow("save") << "save" << "Saving…";
        QTest::newRow("rename") << "rename" << "Renaming… %p%";
        QTest::newRow("rename again") << "redo rename" << "Renaming… %p%";
    }
    // Work made "slow" (no delay before the bar) shows the bar over the menu
    // bar, which keeps its size, as does the client area; it goes with the
    // end of the work.
    void progressBar()
    {
        QFETCH(QString, command);
        QFETCH(QString, shows);
        Window w;
        w.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        w.openLeft(w.copy(u"dump.json"_qs, u"dump.json"_qs));
        w.openPois(QStringList{u"A"_qs, u"B"_qs});
        if (command == u"redo rename") {
            perform(w, u"rename checked POIs"_qs);
            w.main.mUndo->trigger();
        }
        quillmere::WorkProgressBar &bar = w.main.progressBar();
        const QRect client = w.main.centralWidget()->geometry();
        const int menuHeight = w.main.menuBar()->height();
        bar.setDelay(0);
        QRect clientMeanwhile;
        int menuHeightMeanwhile = 0;
        bool barInMenu = false;
        QSignalSpy appeared(&bar, &quillmere::WorkProgressBar::appeared);
        connect(&bar, &quillmere::WorkProgressBar::appeared, this, [&] {
            clientMeanwhile = w.main.centralWidget()->geometry();
            menuHeightMeanwhile = w.main.menuBar()->height();
            barInMenu = bar.isVisible() && w.main.menuBar()->rect().contains(bar.geometry());
        });
        if (command == u"open") {
            w.openRight(w.pois(u"more.gpx"_qs));
        } else if (command == u"compare") {
            w.main.bCompareClick();
        } else if (command == u"save") {
            w.dialogs.answerFile(w.path(u"out.gpx"_qs));
            w.main.bSaveClick();
        } else if (command == u"rename") {
            w.main.bAllPOIClick();
            perform(w, u"rename checked POIs"_qs);
        } else {
            w.main.mRedo->trigger();
        }
        QVERIFY(appeared.count() >= 1);
        QCOMPARE(appeared.first().first().toString(), shows);
        QVERIFY(barInMenu);
        QCOMPARE(clientMeanwhile, client);
        QCOMPARE(menuHeightMeanwhile, menuHeight);
        QVERIFY(bar.isHidden());
        QCOMPARE(w.dialogs.unanswered, 0);
    }

    // Quick work shows no bar.
    void noBarForQuickWork()
    {
        Window w;
        w.main.show();
        QSignalSpy appeared(&w.main.progressBar(), &quillmere::WorkProgressBar::appeared);
        QCOMPARE(w.main.progressBar().delay(), 500);
        w.openLeft(w.copy(u"dump.json"_qs, u"dump.json"_qs));
        w.openPois(QStringList{u"A"_qs, u"B"_qs});
        w.main.bCompareClick();
        QCOMPARE(appeared.count(), 0);
    }

    // Saving is no step: the name a save wrote stays the list's name through
    // undo and redo of the steps before it, the next save offers it, and the
    // close question knows which content the file holds. Undoing an open
    // brings back the name of the list before it, as that list's last save
    // left it.
    void saveNameStaysThroughUndo()
    {
        Window w;
        w.openPois(QStringList{u"A"_qs, u"B"_qs});
        w.checkOnly({u"A"_qs});
        w.deleteChecked();
        const QString out = w.path(u"out1.geojson"_qs);
        w.dialogs.answerFile(out);
        w.main.bSaveClick();
        QVERIFY(!w.main.poisModified());

        w.main.undoStack().undo(); // the delete
        QCOMPARE(w.main.lPOI->text(), out);
        QCOMPARE(w.right().fileName, out);
        QVERIFY(w.main.poisModified());
        w.main.undoStack().redo();
        QCOMPARE(w.main.lPOI->text(), out);
        QVERIFY(!w.main.poisModified());
        w.dialogs.answerFile({});
        w.main.bSaveClick();
        QCOMPARE(w.dialogs.fileSpecs.back().fileName, out);

        // Another file replaces the list; undoing that open brings back the
        // saved list under the name its save gave it.
        w.openRight(w.pois(u"other.ov2"_qs));
        QCOMPARE(w.main.lPOI->text(), w.path(u"other.ov2"_qs));
        w.main.undoStack().undo();
        QCOMPARE(w.main.lPOI->text(), out);
        QVERIFY(!w.main.poisModified());
        // Undoing the first open: no list and no name, as before it.
        w.main.undoStack().undo();
        w.main.undoStack().undo();
        QVERIFY(!w.main.POIs());
        QCOMPARE(w.main.lPOI->text(), QString());
        w.main.undoStack().redo();
        QCOMPARE(w.main.lPOI->text(), out);
    }
};

QTEST_MAIN(TestUndo)
#include "tst_ui_undo.moc"
