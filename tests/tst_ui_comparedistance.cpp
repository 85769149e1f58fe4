// The distance of "Also treat places within N m as present" and the left
// counter's tool tip after a compare.
#include "lang/WindowTranslators.h"
#include "ui/CompareDistanceDialog.h"

#include <QApplication>
#include <QSpinBox>
#include <QTest>
#include <QTranslator>

using namespace quillmere;

// Checks the compare distance dialog from outside: how its value is bounded, typed and shown, and
// how its texts follow the language. A test with a `_data` partner runs once a row of the table
// that partner fills, and QTEST compares with the named column of the current row. Translators are
// installed on the application, which the tests share, so a test that installs one removes it
// again; otherwise later tests would meet German or French texts.
class TestCompareDistance : public QObject {
    Q_OBJECT

private slots:
    void distanceStaysWithinRange_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("kept");
        QTest::newRow("off") << 0 << 0;
        QTest::newRow("50 m") << 50 << 50;
        QTest::newRow("the largest") << 100000 << 100000;
        QTest::newRow("beyond the largest") << 250000 << 100000;
        QTest::newRow("negative") << -5 << 0;
    }
    void distanceStaysWithinRange()
    {
        QFETCH(int, given);
        CompareDistanceDialog dialog(given);
        QTEST(dialog.metres(), "kept");
        // The setter has to bound the value just as the constructor does: 250000 becomes 100000
        // and -5 becomes 0 on both ways.
        dialog.setMetres(given);
        QTEST(dialog.metres(), "kept");
    }

    // Typed digits reach the value; 0 shows as "off".
    void typingSetsTheDistance()
    {
        CompareDistanceDialog dialog(0);
        auto *box = dialog.findChild<QSpinBox *>();
        QVERIFY(box);
        QCOMPARE(box->text(), u"off"_qs);
        // Selecting the whole text first lets the typed digits replace "off" instead of being
        // added to it.
        box->selectAll();
        QTest::keyClicks(box, u"75"_qs);
        QCOMPARE(dialog.metres(), 75);
        QCOMPARE(box->text(), u"75 m"_qs);
    }

    void toolTipInEachLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("tip");
        QTest::newRow("en") << "en" << "Found by ID: 3, by name: 2, by distance: 1";
        QTest::newRow("de") << "de" << "Gefunden über ID: 3, über Namen: 2, über Abstand: 1";
        QTest::newRow("fr") << "fr" << u"Trouvés par ID\u00A0: 3, par nom\u00A0: 2, par distance\u00A0: 1"_qs;
    }
    void toolTipInEachLanguage()
    {
        QFETCH(QString, language);
        // English has no file: the source text shows.
        QTranslator translator;
        QCOMPARE(translator.load(WindowTranslators::ownTranslationFile(language)), language != u"en");
        QCoreApplication::installTranslator(&translator);
        // Three different counts, so that two swapped placeholders would show in the tip.
        const QString tip = CompareDistanceDialog::foundToolTip({3, 2, 1});
        QCoreApplication::removeTranslator(&translator);
        QTEST(tip, "tip");
    }

    // The dialog follows a change of language while it exists.
    void titleFollowsTheLanguage()
    {
        CompareDistanceDialog dialog;
        QCOMPARE(dialog.windowTitle(), u"Also treat places within N m as present"_qs);
        QTranslator german;
        QVERIFY(german.load(WindowTranslators::ownTranslationFile(u"de"_qs)));
        QCoreApplication::installTranslator(&german);
        // Qt posts the language change to top-level widgets, so the title changes only once events
        // run; QTRY_COMPARE runs them while it waits.
        QTRY_COMPARE(dialog.windowTitle(), u"Orte im Umkreis von N m auch als vorhanden werten"_qs);
        QCoreApplication::removeTranslator(&german);
        QTRY_COMPARE(dialog.windowTitle(), u"Also treat places within N m as present"_qs);
    }
};

QTEST_MAIN(TestCompareDistance)
#include "tst_ui_comparedistance.moc"
