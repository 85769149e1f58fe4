// Editing the right list through the real TMain (offscreen, dialogs answered
// by the test): delete and clear, sorting, the single-POI edit dialog, the
// batch name change, and the keyboard shortcuts of both lists.
#include "ui/TChangeName.h"
#include "ui/TEditPOI.h"
#include "ui/TMain.h"
#include "ui/widgets/NumberBox.h"
#include "ui/widgets/PathLabel.h"
#include "ui/RowModel.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WindowTestSupport.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace quillmere;

using namespace testsupport;

namespace {

// A key as the platform reports it: code plus the character it typed.
void press(QWidget *w, int key, Qt::KeyboardModifiers mods, const QString &text)
{
    // sendEvent delivers synchronously, so the event can live on the stack. Building it by hand
    // lets key code, modifiers and text disagree, which the Caps Lock row in shortcuts_data needs:
    // Key_C, no modifier, text "C".
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(w, &e);
}

// The lines the rename dialog's preview shows, top to bottom.
QStringList previewLines(const TChangeName &c)
{
    QStringList lines;
    const QAbstractItemModel *m = c.mErg->model();
    // The null test sits in the loop condition, so a view without a model yields an empty list
    // instead of a crash.
    for (int row = 0; m && row < m->rowCount(); ++row)
        lines << m->index(row, 0).data().toString();
    return lines;
}

} // namespace

// Each test builds its own Window, so lists, sort modes and dialogs never carry over from one test
// to the next. Answers for message and file dialogs are queued before the command that asks, and
// takeLog() hands over what was asked since it was last called. Form dialogs are driven by a
// callback given to edit(), whose return value counts as the dialog's result.
class TestEditing : public QObject {
    Q_OBJECT

private slots:
    // Checks that rows still point at their own records once a deletion has shifted the indexes:
    // with A gone, C moves from index 2 to 1, and a row holding on to the old index would edit or
    // delete the wrong record.
    void deleteKeepsBinding()
    {
        Window w;
        w.openPois(QStringList{u"A"_qs, u"B"_qs, u"C"_qs});
        w.checkOnly({u"A"_qs});
        w.deleteChecked();
        QCOMPARE(rowTexts(w.right()), (QStringList{u"B"_qs, u"C"_qs}));
        QVERIFY(rowsBound(w.right()));
        QCOMPARE(w.main.lcPOI->text(), u"2"_qs);

        // Editing C edits C's own record.
        w.checkOnly({u"C"_qs});
        // The static_cast is unchecked and holds only because exactly one row is checked here. Two
        // or more checked rows open TChangeName instead, as editButtonChoosesDialog shows.
        w.edit([](QDialog &d) {
            static_cast<TEditPOI &>(d).eName->setText(u"C2"_qs);
            return int(QDialog::Accepted);
        });
        QCOMPARE(recordNames(w.right().records()), (QStringList{u"B"_qs, u"C2"_qs}));

        // Deleting B next removes B, not C2.
        w.checkOnly({u"B"_qs});
        w.deleteChecked();
        QCOMPARE(recordNames(w.right().records()), QStringList{u"C2"_qs});
        QVERIFY(rowsBound(w.right()));
        QVERIFY(w.main.POILoaded() && w.main.bSave->isEnabled());
    }

    // Deletes by position in a sorted view, where a row's position differs from its record's
    // index. Sorted, the names run Alpha, bravo, Charlie, Delta, Echo, golf, hotel, India, juliet,
    // kilo, so rows 1, 4 and 8 are bravo, Echo and juliet. Their records sit at 4, 3 and 2 in the
    // list, a run that must go without taking a neighbour along.
    void deleteSortedThenSave()
    {
        Window w;
        const QStringList names = {u"kilo"_qs, u"Alpha"_qs, u"juliet"_qs, u"Echo"_qs, u"bravo"_qs,
                                   u"India"_qs, u"golf"_qs, u"Delta"_qs, u"hotel"_qs, u"Charlie"_qs};
        w.openPois(names);
        w.main.lSortPOINameClick();
        QCOMPARE(rowTexts(w.right()).first(), u"Alpha"_qs);
        // Scattered checks in the sorted view: rows 1, 4 and 8.
        w.main.bNonePOIClick();
        // Opening a file checks every row, so the marks are cleared above first; otherwise all ten
        // rows would be deleted.
        for (int pos : {1, 4, 8})
            w.main.poiRows().setChecked(pos, true);
        w.deleteChecked();
        QCOMPARE(rowTexts(w.right()), (QStringList{u"Alpha"_qs, u"Charlie"_qs, u"Delta"_qs, u"golf"_qs, u"hotel"_qs,
                                         u"India"_qs, u"kilo"_qs}));
        QVERIFY(rowsBound(w.right()));
        // Appearance: the remaining POIs in reading order, no gaps.
        w.main.lSortPOIOrderClick();
        QCOMPARE(rowTexts(w.right()), (QStringList{u"kilo"_qs, u"Alpha"_qs, u"India"_qs, u"golf"_qs, u"Delta"_qs,
                                         u"hotel"_qs, u"Charlie"_qs}));

        w.dialogs.answerFile(w.path(u"out.ov2"_qs));
        w.main.bSaveClick();
        // The file is written in record order. The comparison with the visible rows works because
        // the view was put back to order of appearance before saving.
        QCOMPARE(recordNames(loadPath(w.path(u"out.ov2"_qs)).records), rowTexts(w.right()));
    }

    // A declined question must leave the rows and also their check marks: the second deletion
    // relies on both rows still being checked.
    void deleteDeclinedAndDeleteAll()
    {
        Window w;
        w.openPois(QStringList{u"A"_qs, u"B"_qs});
        w.dialogs.answerQuestion(false);
        w.main.bDeleteClick();
        QCOMPARE(rowTexts(w.right()).size(), 2);
        w.deleteChecked(); // every row checked after opening
        // Deleting the last row leaves an open list with no entries, so POIs() is not null and
        // Clear stays enabled. Clearing, tested next, drops the list itself.
        QVERIFY(w.main.POIs() && w.main.POIs()->isEmpty());
        QCOMPARE(w.main.lcPOI->text(), u"0"_qs);
        QVERIFY(w.main.POILoaded() && w.main.bClearPOI->isEnabled());
    }

    void clear()
    {
        Window w;
        w.openPois(QStringList{u"B"_qs, u"A"_qs});
        w.main.lSortPOINameClick();
        w.main.bNonePOIClick();
        // No row is checked at this point, so the test also shows that Clear works on the whole
        // list and not on the checked rows.
        w.dialogs.answerQuestion(false);
        w.main.bClearPOIClick();
        QCOMPARE(rowTexts(w.right()).size(), 2);

        w.dialogs.answerQuestion(true);
        w.main.bClearPOIClick();
        // After a clear there is no list at all: POIs() is null, unlike the empty list that
        // deleting all rows leaves behind.
        QVERIFY(!w.main.POIs() && !w.main.POILoaded());
        QCOMPARE(w.main.poiRows().count(), 0);
        QCOMPARE(w.main.poiModel()->rowCount(), 0);
        QCOMPARE(w.main.lcPOI->text(), u"0"_qs);
        QVERIFY(w.main.lPOI->text().isEmpty());
        QVERIFY(!w.main.bSave->isEnabled() && !w.main.lvPOI->isEnabled());
        // The sort mode and its toggles stay as they were.
        QCOMPARE(w.right().sortMode(), 1);
        QVERIFY(w.main.lSortPOIName->isChecked());
        // No POI file open: opening one asks nothing.
        w.dialogs.takeLog();
        w.main.bPOIClick();
        QCOMPARE(w.dialogs.takeLog(), QStringList{u"open: Please select your poi file"_qs});
    }

    // Sorting by name ignores case and changes only the view; the records keep their file order
    // throughout, which is what lets the second toggle restore it.
    void sortByName()
    {
        Window w;
        w.openPois(QStringList{u"b"_qs, u"A"_qs, u"_x"_qs, u"Ä"_qs, u"a"_qs});
        w.main.lSortPOIName->click();
        QStringList t = rowTexts(w.right());
        // "A" and "a" count as equal when case is ignored, so the test accepts them in either
        // order by comparing a set. The remaining three have a fixed order: the underscore comes
        // after the letter b, and "Ä" comes last.
        QCOMPARE(QSet<QString>(t.begin(), t.begin() + 2), (QSet<QString>{u"A"_qs, u"a"_qs}));
        QCOMPARE(t.mid(2), (QStringList{u"b"_qs, u"_x"_qs, u"Ä"_qs}));
        QCOMPARE(w.right().sortMode(), 1);
        QVERIFY(w.main.lSortPOIName->isChecked() && !w.main.lSortPOIOrder->isChecked());
        // A second click on the pressed toggle keeps it pressed.
        w.main.lSortPOIName->click();
        QVERIFY(w.main.lSortPOIName->isChecked());
        QCOMPARE(recordNames(w.right().records()), (QStringList{u"b"_qs, u"A"_qs, u"_x"_qs, u"Ä"_qs, u"a"_qs})); // lists never move

        w.main.lSortPOIOrder->click();
        QCOMPARE(rowTexts(w.right()), (QStringList{u"b"_qs, u"A"_qs, u"_x"_qs, u"Ä"_qs, u"a"_qs}));
        QCOMPARE(w.right().sortMode(), 0);
        QVERIFY(!w.main.lSortPOIName->isChecked() && w.main.lSortPOIOrder->isChecked());
    }

    // Each side has its own sort mode: 1 is by name, 0 is order of appearance. Sorting the left
    // list must not touch the right one.
    void sortLeftList()
    {
        Window w;
        w.openPois(QStringList{u"x"_qs});
        w.dialogs.answerFile(w.path(u"in.ov2"_qs)); // the same file on the left
        w.main.bOpenClick();
        w.main.bSortJSONName->click();
        QCOMPARE(w.left().sortMode(), 1);
        QVERIFY(w.main.bSortJSONName->isChecked() && !w.main.bSortJSONOrder->isChecked());
        QCOMPARE(w.right().sortMode(), 0); // the other list keeps its mode
        w.main.bSortJSONOrder->click();
        QCOMPARE(w.left().sortMode(), 0);
    }

    void editRoundTrip()
    {
        Window w;
        w.openPois(QList<Poi>{{u"Home"_qs, u"id-1"_qs, 1234567, -1234567}, {u"Work"_qs, {}, 0, 0}});
        w.checkOnly({u"Home"_qs});
        // The values are copied out and compared after the dialog closes, because a failing
        // QCOMPARE leaves its function with a plain return, which a callback returning int cannot
        // do.
        double shownLon = 0, shownLat = 0;
        w.edit([&](QDialog &d) {
            auto &e = static_cast<TEditPOI &>(d);
            shownLon = e.eLong->value();
            shownLat = e.eLat->value();
            return int(QDialog::Accepted);
        });
        QCOMPARE(w.dialogs.takeLog(), QStringList{u"dialog: TEditPOI"_qs});
        // Records hold coordinates as whole numbers of 1/100000 degree, so 1234567 is shown as
        // 12.34567.
        QCOMPARE(shownLon, 12.34567);
        QCOMPARE(shownLat, -12.34567);
        const TPOIData home = w.main.POIs()->at(0).toData();
        // Accepting without a change must give back the exact integers; a conversion that cut off
        // instead of rounding could lose the last digit.
        QCOMPARE(home.lon, 1234567);
        QCOMPARE(home.lat, -1234567);
        QCOMPARE(home.name, QByteArray("Home"));
        QCOMPARE(home.id, QByteArray("id-1"));

        // Blanks typed around name and ID are trimmed; the row shows what is stored.
        w.edit([](QDialog &d) {
            auto &e = static_cast<TEditPOI &>(d);
            e.eName->setText(u"  Zuhause  "_qs);
            e.eID->setText(u"\tid-2 "_qs);
            return int(QDialog::Accepted);
        });
        QCOMPARE(w.main.POIs()->at(0).name, QByteArray("Zuhause"));
        QCOMPARE(w.main.POIs()->at(0).id, QByteArray("id-2"));
        QCOMPARE(w.main.poiModel()->index(0).data(RowModel::DetailRole).toString(), u"id-2"_qs);
        QVERIFY(w.main.poiRows().checked(0)); // the check mark stays

        // Cancel changes nothing.
        w.edit([](QDialog &d) {
            static_cast<TEditPOI &>(d).eName->setText(u"Other"_qs);
            return int(QDialog::Rejected);
        });
        QCOMPARE(w.main.POIs()->at(0).name, QByteArray("Zuhause"));
        QVERIFY(w.main.EditPOI); // created once and kept
    }

    void editClampsCoordinates()
    {
        Window w;
        // These stand for 200 and 95 degrees, both outside the boxes' ranges. The only row is
        // already checked after opening, so no checkOnly is needed.
        w.openPois(QList<Poi>{{u"Far"_qs, {}, 20000000, 9500000}});
        w.edit([](QDialog &d) {
            auto &e = static_cast<TEditPOI &>(d);
            // Rejected serves as the failure signal: if the boxes do not show the bounds, the
            // record keeps 20000000 and 9500000 and the comparisons below fail.
            if (e.eLong->value() != 180.0 || e.eLat->value() != 90.0)
                return int(QDialog::Rejected);
            return int(QDialog::Accepted);
        });
        QCOMPARE(w.main.POIs()->at(0).lon, 18000000);
        QCOMPARE(w.main.POIs()->at(0).lat, 9000000);

        // Typed beyond a bound: the box holds the bound.
        w.edit([](QDialog &d) {
            auto &e = static_cast<TEditPOI &>(d);
            // Selecting the old text first makes the typed keys replace it instead of being
            // inserted into it.
            e.eLong->selectAll();
            QTest::keyClicks(e.eLong, u"-200"_qs);
            QTest::keyClick(e.eLong, Qt::Key_Return);
            e.eLat->selectAll();
            QTest::keyClicks(e.eLat, u"12.5"_qs);
            QTest::keyClick(e.eLat, Qt::Key_Return);
            return int(QDialog::Accepted);
        });
        QCOMPARE(w.main.POIs()->at(0).lon, -18000000);
        QCOMPARE(w.main.POIs()->at(0).lat, 1250000);
    }

    // The coordinate boxes take "," and "." alike as the decimal mark and
    // no group separators, in every language; what is no such number is
    // refused: the old value comes back and the box shows the refusal.
    void numberBoxInput_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("refused");
        // Must equal the value numberBoxInput sets before typing, since a refused text is expected
        // to bring that value back.
        const double old = 7.5;
        for (const char *lang : {"en", "de", "fr"}) {
            const auto row = [&](const char *typed, double value, bool refused) {
                QTest::addRow("%s %s", lang, typed) << QString::fromLatin1(lang) << QString::fromLatin1(typed) << value
                                                    << refused;
            };
            row("9,95", 9.95, false);
            row("9.95", 9.95, false);
            row("48.123", 48.123, false);
            row("48,123", 48.123, false);
            row("-0,5", -0.5, false);
            row("10,5", 10.5, false);
            // Mixed marks are refused in all three languages, even in German, where "1.234,5" is
            // the usual way to write 1234.5. Taking it would mean reading one mark as a group
            // separator.
            row("1.234,5", old, true);
            row("1,234.5", old, true);
            row("abc", old, true);
            // A well-formed number beyond the range is clamped, not refused: 200 becomes 180 and
            // the box shows no refusal.
            row("200", 180, false); // beyond the range: the bound
            row("-1.234,5", old, true);
        }
    }

    void numberBoxInput()
    {
        QFETCH(QString, lang);
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(bool, refused);
        // A default-constructed QLocale is a copy of the current default, kept here to be put
        // back.
        const QLocale before;
        QLocale::setDefault(QLocale(lang)); // as the program sets it at start
        NumberBox box(-180, 180, 5);
        // The box takes its locale when it is constructed, so the default can be restored at once.
        // Doing it before the first check matters, since a failing check returns early and would
        // leave the language set for later tests.
        QLocale::setDefault(before);
        box.setValue(7.5);
        box.selectAll();
        QTest::keyClicks(&box, typed);
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.value(), value);
        QCOMPARE(box.isRefused(), refused);
        QCOMPARE(box.text(), box.textFromValue(value)); // the box shows the value it holds
        QCOMPARE(box.toolTip().isEmpty(), !refused);
        if (refused) {
            // A refusal is visible in two ways, a changed background and a tool tip, and both
            // belong to the refused state.
            QVERIFY(box.palette().color(QPalette::Base) != QPalette().color(QPalette::Base));
            QTest::keyClick(&box, Qt::Key_Backspace); // the next keystroke ends the refusal
            QVERIFY(!box.isRefused());
            QVERIFY(box.toolTip().isEmpty());
        }
    }

    // In French, "9,95" and "48,5" typed into the Edit dialog reach the
    // record as 9.95 and 48.5; a refused text keeps the dialog open once.
    void editTakesDecimalComma()
    {
        const QLocale before;
        // Set before the window exists and kept until the edit is over, because the dialog is
        // created only when first needed and its boxes must be born under French.
        QLocale::setDefault(QLocale(u"fr"_qs));
        Window w;
        w.openPois(QList<Poi>{{u"Home"_qs, u"id-1"_qs, 100000, 200000}});
        w.checkOnly({u"Home"_qs});
        bool keptOpen = false;
        w.edit([&](QDialog &d) {
            auto &e = static_cast<TEditPOI &>(d);
            e.eLong->selectAll();
            QTest::keyClicks(e.eLong, u"abc"_qs);
            // A marker: an accept() that goes through would set the result to Accepted, so a
            // result still at Rejected afterwards proves that the dialog held back.
            e.setResult(QDialog::Rejected);
            e.accept(); // OK by its access key: the focus is still in the box
            // The box must be back at 1.0, the record's 100000 in degrees, with "abc" refused.
            keptOpen = e.result() == QDialog::Rejected && e.eLong->isRefused() && e.eLong->value() == 1.0;
            e.eLong->selectAll();
            QTest::keyClicks(e.eLong, u"9,95"_qs);
            e.eLat->selectAll();
            QTest::keyClicks(e.eLat, u"48,5"_qs);
            // No Return is sent after either number, so accept() itself has to take over the typed
            // texts. The second try goes through, as the refusal holds the dialog only once.
            e.accept();
            return e.result();
        });
        QLocale::setDefault(before);
        QVERIFY(keptOpen);
        QCOMPARE(w.main.POIs()->at(0).lon, 995000);
        QCOMPARE(w.main.POIs()->at(0).lat, 4850000);
    }

    void editDialogLayout()
    {
        Window w;
        // Fills the window's own pointer without running the dialog, so that its layout can be
        // read directly. The window is the parent and deletes it.
        w.main.EditPOI = new TEditPOI(&w.main);
        TEditPOI &e = *w.main.EditPOI;
        QCOMPARE(e.windowTitle(), u"Edit"_qs);
        QCOMPARE(e.size(), QSize(319, 140));
        QCOMPARE(e.eLong->decimals(), 5);
        QCOMPARE(e.eLat->minimum(), -90.0);
        QVERIFY(e.bOK->isDefault());
        QCOMPARE(e.eName->placeholderText(), u"Name"_qs);
        QCOMPARE(e.bCancel->text(), u"&Cancel"_qs);
        QList<QWidget *> chain;
        // The focus chain is a ring. With fewer than six matching widgets the walk would pass
        // eName again and collect it twice, so the comparison fails instead of the loop running
        // on.
        for (QWidget *f = e.eName; chain.size() < 6; f = f->nextInFocusChain())
            if ((f->focusPolicy() & Qt::TabFocus) && !qobject_cast<NumberBox *>(f->parentWidget()))
                chain << f; // a number box's inner line edit is the box itself
        // Tab goes from the name and ID to the two buttons first and reaches the coordinates last.
        QCOMPARE(chain, (QList<QWidget *>{e.eName, e.eID, e.bOK, e.bCancel, e.eLong, e.eLat}));
    }

    // The number of checked rows picks the dialog: none opens nothing, one opens the single edit,
    // and more open the batch rename.
    void editButtonChoosesDialog()
    {
        Window w;
        w.openPois(QStringList{u"A"_qs, u"B"_qs, u"C"_qs});
        w.main.bNonePOIClick();
        w.main.bEditPOIClick();
        QVERIFY(w.dialogs.takeLog().isEmpty()); // none checked: nothing
        w.checkOnly({u"A"_qs, u"B"_qs});
        w.checkOnly({u"B"_qs}); // checked before, unchecked since: one left
        w.edit([](QDialog &) { return int(QDialog::Rejected); });
        w.checkOnly({u"A"_qs, u"C"_qs});
        w.edit([](QDialog &) { return int(QDialog::Rejected); });
        QCOMPARE(w.dialogs.takeLog(), (QStringList{u"dialog: TEditPOI"_qs, u"dialog: TChangeName"_qs}));
    }

    void batchRename_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QStringList>("renamed");
        QTest::newRow("prefix") << QStringList{u"Home"_qs, u"Work"_qs} << u"Fav: *"_qs
                                << QStringList{u"Fav: Home"_qs, u"Fav: Work"_qs};
        QTest::newRow("twice") << QStringList{u"Home"_qs, u"Work"_qs} << u"* (*)"_qs
                               << QStringList{u"Home (Home)"_qs, u"Work (Work)"_qs};
        // The star inside a name is plain text: "A*B" put into "x*" gives "xA*B", so inserted
        // names must not be searched for placeholders again.
        QTest::newRow("name holds *") << QStringList{u"A*B"_qs, u"C"_qs} << u"x*"_qs
                                      << QStringList{u"xA*B"_qs, u"xC"_qs};
        QTest::newRow("no placeholder") << QStringList{u"A"_qs, u"B"_qs} << u"Same"_qs
                                        << QStringList{u"Same"_qs, u"Same"_qs};
        // Unlike the single edit dialog, which trims, the batch rename keeps blanks around the
        // name as the template gives them.
        QTest::newRow("blanks kept") << QStringList{u"A"_qs, u"B"_qs} << u" * "_qs
                                     << QStringList{u" A "_qs, u" B "_qs};
        QTest::newRow("empty") << QStringList{u"A"_qs, u"B"_qs} << QString() << QStringList{QString(), QString()};
    }

    void batchRename()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, templ);
        QFETCH(QStringList, renamed);
        Window w;
        // The extra row stays unchecked, to show that a rename reaches the checked rows alone.
        w.openPois(names + QStringList{u"Untouched"_qs});
        w.checkOnly(names);
        QString initialTemplate;
        QStringList initialPreview, preview;
        bool focusInTemplate = false;
        w.edit([&](QDialog &d) {
            auto &c = static_cast<TChangeName &>(d);
            initialTemplate = c.eTranslate->text();
            initialPreview = previewLines(c);
            focusInTemplate = c.focusWidget() == c.eTranslate;
            // Typed key by key, as a user does.
            c.eTranslate->clear();
            QTest::keyClicks(c.eTranslate, templ);
            // Read before the click, so this is what the preview promised; the list must later
            // show the same names.
            preview = previewLines(c);
            c.bOk->click();
            return c.result();
        });
        QCOMPARE(initialTemplate, u"*"_qs);
        QCOMPARE(initialPreview, names);
        QVERIFY(focusInTemplate);
        QCOMPARE(preview, renamed);
        QCOMPARE(rowTexts(w.right()), renamed + QStringList{u"Untouched"_qs});
        QCOMPARE(recordNames(w.right().records()), renamed + QStringList{u"Untouched"_qs});
        // Renaming keeps the check marks, so the same rows can be renamed again.
        QCOMPARE(w.main.poiRows().checkedCount(), qsizetype(names.size()));
    }

    // Renames in a sorted view. The records are b, c, a and the view shows a, b, c, so the preview
    // lists za before zb while the records end up as zb, c, za.
    void batchRenameWhileSortedAndCancelled()
    {
        Window w;
        w.openPois(QStringList{u"b"_qs, u"c"_qs, u"a"_qs});
        w.main.lSortPOINameClick();
        w.checkOnly({u"a"_qs, u"b"_qs});
        QString title, okText;
        QStringList preview;
        QSize minimum;
        w.edit([&](QDialog &d) {
            auto &c = static_cast<TChangeName &>(d);
            title = c.windowTitle();
            minimum = c.minimumSize();
            okText = c.bOk->text();
            c.eTranslate->setText(u"z*"_qs);
            preview = previewLines(c);
            c.bOk->click();
            return c.result();
        });
        QCOMPARE(title, u"Batch Name Change"_qs);
        QCOMPARE(minimum, QSize(350, 220));
        QCOMPARE(okText, u"&Ok"_qs);
        // The preview follows the display order, sorted by name here.
        QCOMPARE(preview, (QStringList{u"za"_qs, u"zb"_qs}));
        // The view is sorted anew after the rename: c was last and now comes first.
        QCOMPARE(rowTexts(w.right()), (QStringList{u"c"_qs, u"za"_qs, u"zb"_qs}));

        // Both renamed rows are still checked, so the batch dialog opens again. Cancelling it must
        // leave the names alone.
        w.edit([](QDialog &d) {
            auto &c = static_cast<TChangeName &>(d);
            c.eTranslate->setText(u"gone"_qs);
            c.bCancel->click();
            return c.result();
        });
        QCOMPARE(recordNames(w.right().records()), (QStringList{u"zb"_qs, u"c"_qs, u"za"_qs}));
    }

    // Each row sends one key to one list and names what should be asked; an empty "asked" means
    // that the key does nothing there.
    void shortcuts_data()
    {
        QTest::addColumn<bool>("left");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("asked"); // a key of the language table, or a dialog title
        const int none = Qt::NoModifier, shift = Qt::ShiftModifier;
        QTest::newRow("left F5 copies") << true << int(Qt::Key_F5) << none << "" << "rsCopyPOIs";
        QTest::newRow("left c copies") << true << int(Qt::Key_C) << none << "c" << "rsCopyPOIs";
        QTest::newRow("left o opens") << true << int(Qt::Key_O) << none << "o"
                                      << "open: Please select your mydrive backup file";
        QTest::newRow("left Shift+C") << true << int(Qt::Key_C) << shift << "C" << "";
        // Same key code as "left c copies" and no modifier, but the typed character is "C". The
        // command must not run, so the key code alone cannot decide.
        QTest::newRow("left Caps Lock c") << true << int(Qt::Key_C) << none << "C" << "";
        QTest::newRow("left Shift+O") << true << int(Qt::Key_O) << shift << "O" << "";
        // The reverse case: the text is "c", yet the modifier has to stop the command.
        QTest::newRow("left Ctrl+C") << true << int(Qt::Key_C) << int(Qt::ControlModifier) << "c" << "";
        QTest::newRow("left Delete") << true << int(Qt::Key_Delete) << none << "\x7f" << "";
        QTest::newRow("left s") << true << int(Qt::Key_S) << none << "s" << "";
        QTest::newRow("right Delete deletes") << false << int(Qt::Key_Delete) << none << "\x7f" << "rsDeletePOIs";
        QTest::newRow("right o opens") << false << int(Qt::Key_O) << none << "o"
                                       << "open: Please select your poi file";
        QTest::newRow("right s saves") << false << int(Qt::Key_S) << none << "s" << "rsNoPOISave";
        QTest::newRow("right Shift+S") << false << int(Qt::Key_S) << shift << "S" << "";
        QTest::newRow("right F5") << false << int(Qt::Key_F5) << none << "" << "";
        QTest::newRow("right c") << false << int(Qt::Key_C) << none << "c" << "";
    }

    void shortcuts()
    {
        QFETCH(bool, left);
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QString, text);
        QFETCH(QString, asked);
        // At start both lists are enabled and empty, and every command
        // button is disabled: the keys still run the commands.
        Window w;
        QVERIFY(!w.main.bCopy->isEnabled() && !w.main.bSave->isEnabled());
        // The key goes straight to the list widget, so the test needs neither a shown window nor
        // the focus.
        press(left ? w.main.lvJson : w.main.lvPOI, key, Qt::KeyboardModifiers(mods), text);
        const QStringList log = w.dialogs.takeLog();
        if (asked.isEmpty()) {
            QCOMPARE(log, QStringList());
            return;
        }
        // Guards the first() below, which must not be called on an empty list.
        QVERIFY(!log.isEmpty());
        const QString first = log.first();
        // A file dialog is compared by its whole log line. Other entries are keys of the language
        // table; their log line has the kind in front, such as "question: ", so only its end is
        // compared with the text.
        QVERIFY2(asked.startsWith(u"open:"_qs) ? first == asked : first.endsWith(w.main.Getressource(asked)),
                 qPrintable(first));
    }

    // A shortcut must not swallow the key: the same "o" asks to open a file and moves the current
    // row from Alpha to Oslo by type-ahead.
    void listStillHandlesTheKey()
    {
        Window w;
        w.openPois(QStringList{u"Alpha"_qs, u"Oslo"_qs, u"Zed"_qs});
        w.main.lvPOI->setCurrentIndex(w.main.poiModel()->index(0));
        // With a list loaded, opening asks first. Declining ends it there, so the log has one
        // entry and the three rows stay for the type-ahead check.
        w.dialogs.answerQuestion(false);
        QTest::keyClick(w.main.lvPOI, Qt::Key_O); // also type-ahead in the list
        QCOMPARE(w.dialogs.takeLog(), QStringList{u"question: "_qs + w.main.Getressource(u"rsOpenPOI"_qs)});
        QCOMPARE(w.main.lvPOI->currentIndex().row(), 1);
    }
};

// Creates the application and runs the private slots, feeding each test the rows of the slot with
// the same name plus "_data". The moc file is included below because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_MAIN(TestEditing)
#include "tst_ui_edit.moc"
