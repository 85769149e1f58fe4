// The program's own texts beyond the built-in language table (the Qt
// Linguist files lang/quillmere_de.ts and lang/quillmere_fr.ts, embedded as
// .qm files), and the translators the window installs for its language: Qt's
// own translations, the own texts, and the table's control texts in front
// of both.
#include "lang/TLang.h"
#include "lang/WindowTranslators.h"
#include "tests/support/TsMessages.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTranslator>

#include <memory>

using namespace quillmere;
using testsupport::TsMessage;

namespace {

// The placeholders %1, %2 ... of a message, sorted, each once.
QStringList placeholders(const QString &text)
{
    QStringList out;
    // The digits are matched greedily, so %10 is one placeholder and not %1 with a 0 behind it.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("%\\d+")).globalMatch(text);
    while (it.hasNext())
        out << it.next().captured();
    // Sorted as text, so "%10" comes before "%2"; that does no harm, as both sides of a comparison
    // are sorted the same way. "%2 of %1" and "%1: %2" give the same list, which lets a
    // translation change the order.
    out.sort();
    out.removeDuplicates();
    return out;
}

// Used as a lookup key, so it has to match the source text in the language files character by
// character.
const char kCannotOpen[] = "Cannot open \"%1\": %2";

// A line break joins the two parts. entries_data() splits the key at the first one, which works as
// long as the context has none; the source may contain line breaks of its own.
QString keyOf(const TsMessage &m)
{
    return m.context + u'\n' + m.source;
}

// The finished translations of a language's file, by context and source.
QHash<QString, QString> translations(const QString &language)
{
    // Unfinished texts are left out, so entries() gets an empty string for them and fails. If a
    // key came twice the later one would win here unnoticed; eachKeyOnce() is the test for that.
    QHash<QString, QString> out;
    for (const TsMessage &m : testsupport::readTs(testsupport::tsFile(language)))
        if (m.finished())
            out.insert(keyOf(m), m.translation);
    return out;
}

// The program's own translator for `language` as the window loads it.
std::unique_ptr<QTranslator> ownTranslator(const QString &language)
{
    // Null when the file cannot be loaded, which throughQt() expects for languages without one.
    // The translator is not installed: the caller does that if needed and has to keep the pointer
    // as long as it should answer, because a QTranslator takes itself out of the application when
    // destroyed.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(WindowTranslators::ownTranslationFile(language)))
        return nullptr;
    return translator;
}

} // namespace

// Three levels are tested: the language files themselves, the program's own translator on its own,
// and the full set that WindowTranslators installs beside the table. Translators are global to the
// application, so each test has to take its own out again before the next row runs.
class TestLangOwnTexts : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before all tests and skips them if it fails, so entries() can use
    // both pointers without a check. Neither translator is installed; they are asked directly.
    void initTestCase()
    {
        german_ = ownTranslator(u"de"_qs);
        french_ = ownTranslator(u"fr"_qs);
        QVERIFY(german_ && french_);
    }

    void entries_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("french");
        const QHash<QString, QString> de = translations(u"de"_qs), fr = translations(u"fr"_qs);
        // The keys of both files together: a text found in only one of them still gets a row, and
        // value() gives an empty string for the other language, which entries() rejects.
        QStringList keys = de.keys() + fr.keys();
        keys.sort();
        keys.removeDuplicates();
        for (const QString &key : keys) {
            // The context is the part before the first line break, and the English text is
            // everything after it, further line breaks included.
            const QString context = key.section(u'\n', 0, 0), english = key.section(u'\n', 1);
            // The texts go in as arguments of the format, so that a %1 inside them is not itself
            // read as part of a format.
            QTest::addRow("%s: %s", qPrintable(context), qPrintable(english))
                << context << english << de.value(key) << fr.value(key);
        }
    }
    // Every text in both languages, with the same placeholders as the
    // English one, so that arg() fills in every value; the program shows
    // exactly the text of the file (the embedded .qm files are up to date).
    void entries()
    {
        QFETCH(QString, context);
        QFETCH(QString, english);
        QFETCH(QString, german);
        QFETCH(QString, french);
        QVERIFY(!context.isEmpty());
        // Trimmed first, so that a translation of nothing but spaces counts as missing.
        QVERIFY(!german.trimmed().isEmpty());
        QVERIFY(!french.trimmed().isEmpty());
        // Compared without order or repetition: a translation may move %1 behind %2, but it may
        // not lose one or bring in a %3 that no value would fill.
        QCOMPARE(placeholders(german), placeholders(english));
        QCOMPARE(placeholders(french), placeholders(english));
        // translate() takes plain char pointers, so the UTF-8 bytes are held in named variables
        // that last through both calls.
        const QByteArray c = context.toUtf8(), e = english.toUtf8();
        QCOMPARE(german_->translate(c.constData(), e.constData()), german);
        QCOMPARE(french_->translate(c.constData(), e.constData()), french);
    }

    // Each of the map's texts is the source of a tr() call in its class's
    // file (ui/map/MapView.cpp for "quillmere::MapView"): a text changed on
    // one side only would stay English without a word.
    void mapTextsUsed_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        for (const TsMessage &m : testsupport::readTs(testsupport::tsFile(u"de"_qs))) {
            // The last part of the context names the class: "quillmere::MapView" leads to
            // MapView.cpp. Contexts without such a file in ui/map get no row.
            const QString classFile = QStringLiteral(QUILLMERE_TEST_DATA "/../../ui/map/")
                                      + m.context.section(u"::"_qs, -1) + u".cpp"_qs;
            if (m.context.startsWith(u"quillmere::") && QFile::exists(classFile))
                QTest::addRow("%s: %s", qPrintable(m.context), qPrintable(m.source)) << m.context << m.source;
        }
    }
    void mapTextsUsed()
    {
        QFETCH(QString, context);
        QFETCH(QString, english);
        // The next line cuts off 11 characters, the length of "quillmere::", so the prefix has to
        // be there.
        QVERIFY(context.startsWith(u"quillmere::"));
        const QString fileName = context.mid(11) + u".cpp"_qs;
        // Searches the whole ui folder by file name and takes the first hit, so the test relies on
        // the class's file name being found once.
        QDirIterator files(QStringLiteral(QUILLMERE_TEST_DATA "/../../ui"), {fileName}, QDir::Files,
                           QDirIterator::Subdirectories);
        QVERIFY2(files.hasNext(), qPrintable(fileName));
        QFile source(files.next());
        QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(source.fileName()));
        // Joins string literals that are split over lines: a closing quote, a line break and an
        // opening quote are removed with the spaces around them. A call written as "Favourites "
        // on one line and "(backup)" on the next is then found as one text.
        const QString text = QString::fromUtf8(source.readAll()).remove(QRegularExpression(QStringLiteral("\"\\s*\n\\s*\"")));
        // The text must follow the opening bracket of tr directly and reach up to the closing one,
        // so a longer text that merely begins in the same way does not count.
        QVERIFY2(text.contains(u"tr(\""_qs + english + u"\")"_qs), qPrintable(english));
    }

    // Each file holds a text of a context once.
    void eachKeyOnce_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("de") << "de";
        QTest::newRow("fr") << "fr";
    }
    void eachKeyOnce()
    {
        QFETCH(QString, language);
        // The messages are read one by one, not through translations(), whose hash has already
        // merged equal keys. Unfinished entries count here too.
        QSet<QString> seen;
        for (const TsMessage &m : testsupport::readTs(testsupport::tsFile(language))) {
            QVERIFY2(!seen.contains(keyOf(m)), qPrintable(keyOf(m)));
            seen.insert(keyOf(m));
        }
    }

    void throughQt_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("shown");
        // A no-break space cannot be told from a normal one in the source, so it is written by its
        // code. The French rows need it inside the quotation marks and before the colon.
        const QString nbsp(QChar(0x00A0));
        QTest::newRow("de") << "de" << QByteArray("Quillmere") << QByteArray(kCannotOpen)
                            << QStringLiteral("„%1“ kann nicht geöffnet werden: %2");
        QTest::newRow("fr") << "fr" << QByteArray("Quillmere") << QByteArray(kCannotOpen)
                            << "Impossible d'ouvrir «" + nbsp + "%1" + nbsp + "»" + nbsp + ": %2";
        // Capital letters in the language must lead to the same file as small ones.
        QTest::newRow("DE, any case") << "DE" << QByteArray("Quillmere") << QByteArray("%1 bytes")
                                      << QStringLiteral("%1 Bytes");
        QTest::newRow("en is the source") << "en" << QByteArray("Quillmere") << QByteArray(kCannotOpen)
                                          << QString::fromUtf8(kCannotOpen);
        QTest::newRow("no column") << "it" << QByteArray("Quillmere") << QByteArray(kCannotOpen)
                                   << QString::fromUtf8(kCannotOpen);
        // The text exists, but under another context. A lookup goes by both, so the source comes
        // back.
        QTest::newRow("other context") << "de" << QByteArray("TMain") << QByteArray(kCannotOpen)
                                       << QString::fromUtf8(kCannotOpen);
        // The beginning of a known text is not a match: the whole source has to be equal.
        QTest::newRow("other text") << "de" << QByteArray("Quillmere") << QByteArray("Cannot open")
                                    << QStringLiteral("Cannot open");
        // Shared by the German and the French row, so both look up exactly the same source text.
        const QByteArray withoutPoints(
            "\"%1\" holds no points: its features are lines or areas, and only points become POIs.");
        QTest::newRow("de GeoJSON without points")
            << "de" << QByteArray("Quillmere") << withoutPoints
            << QStringLiteral("„%1“ enthält keine Punkte: Die Features der Datei sind Linien oder Flächen, und nur "
                              "Punkte werden zu POIs.");
        QTest::newRow("fr GeoJSON without points")
            << "fr" << QByteArray("Quillmere") << withoutPoints
            << "«" + nbsp + "%1" + nbsp + "» ne contient aucun point" + nbsp +
                   ": ses Features sont des lignes ou des surfaces, et seuls les points deviennent des POI.";
        QTest::newRow("map menu de") << "de" << QByteArray("quillmere::MapIntegration") << QByteArray("&View")
                                     << QStringLiteral("&Ansicht");
        QTest::newRow("map legend fr") << "fr" << QByteArray("quillmere::MapView")
                                       << QByteArray("Favourites (backup)") << QStringLiteral("Favoris (sauvegarde)");
        QTest::newRow("map text, other class") << "de" << QByteArray("TMain") << QByteArray("&View")
                                               << QStringLiteral("&View");
        QTest::newRow("hint of the window") << "fr" << QByteArray("TMain")
                                            << QByteArray("Open your MyDrive backup (%1) or a POI file (%2)")
                                            << QStringLiteral("Ouvrez votre sauvegarde MyDrive (%1) ou un fichier de POIs (%2)");
    }
    // Installs only the program's own translator, without Qt's files and without the table, so
    // each result comes from the own texts or is the unchanged source.
    void throughQt()
    {
        QFETCH(QString, lang);
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, source);
        QFETCH(QString, shown);
        // English and a language the window does not speak have no file.
        const std::unique_ptr<QTranslator> translator = ownTranslator(lang);
        // A translator must exist for German and French, in capital or small letters, and for no
        // other row: "en" and "it" have to give null.
        QCOMPARE(translator != nullptr, lang.toLower() == u"de" || lang.toLower() == u"fr");
        // The pointer is local to the test, so the translator leaves the application at the end of
        // the row, also when a check fails, and does not answer in the next one.
        if (translator)
            QCoreApplication::installTranslator(translator.get());
        QCOMPARE(QCoreApplication::translate(context.constData(), source.constData()), shown);
    }

    // Each group of rows needs another source of texts, so a translator that is missing or answers
    // for too much shows up in one of them. The English rows check that nothing is left translated
    // that should not be.
    void windowTranslators_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("shown");
        // Qt's own texts from Qt's translations.
        QTest::newRow("de Yes") << "de" << QByteArray("QPlatformTheme") << QByteArray("&Yes") << "&Ja";
        QTest::newRow("fr Yes") << "fr" << QByteArray("QPlatformTheme") << QByteArray("&Yes") << "&Oui";
        QTest::newRow("en Yes") << "en" << QByteArray("QPlatformTheme") << QByteArray("&Yes") << "&Yes";
        QTest::newRow("fr file column Name") << "fr" << QByteArray("QFileSystemModel") << QByteArray("Name")
                                             << "Nom";
        QTest::newRow("de file column Name") << "de" << QByteArray("QFileSystemModel") << QByteArray("Name")
                                             << "Name";
        QTest::newRow("fr file column Size") << "fr" << QByteArray("QFileSystemModel") << QByteArray("Size")
                                             << "Taille";
        QTest::newRow("de select all") << "de" << QByteArray("QLineEdit") << QByteArray("Select All")
                                       << "Alles auswählen";
        // The table's entry for the delete item, in every language.
        QTest::newRow("en delete item") << "en" << QByteArray("QLineEdit") << QByteArray("Delete") << "Delete";
        // The word is short for Qt's text field menu, but the expected form is the one of the
        // table, under Qt's own context.
        QTest::newRow("de delete item") << "de" << QByteArray("QLineEdit") << QByteArray("Delete") << "Löschen";
        QTest::newRow("fr delete item") << "fr" << QByteArray("QLineEdit") << QByteArray("Delete")
                                        << "Supprimer";
        // The table for the program's controls; the box titles stay.
        QTest::newRow("fr sort button Name") << "fr" << QByteArray("TMain") << QByteArray("Name") << "Nom";
        QTest::newRow("de cancel") << "de" << QByteArray("TEditPOI") << QByteArray("&Cancel") << "&Abbrechen";
        // The source text is German already and must come back unchanged, although other texts
        // around it are translated.
        QTest::newRow("de box title") << "de" << QByteArray("quillmere::QtDialogs") << QByteArray("Warnung") << "Warnung";
        // The program's own texts.
        QTest::newRow("de own text") << "de" << QByteArray("Quillmere")
                                     << QByteArray("The list is too large for an OV2 file.")
                                     << "Die Liste ist zu groß für eine OV2-Datei.";
        QTest::newRow("en own text") << "en" << QByteArray("Quillmere")
                                     << QByteArray("The list is too large for an OV2 file.")
                                     << "The list is too large for an OV2 file.";
    }
    // Builds the set as the window does. Qt asks the translator installed last first; the table's
    // is installed before the others here, and its control texts still have to come out in front.
    void windowTranslators()
    {
        QFETCH(QString, lang);
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, source);
        QFETCH(QString, shown);
        TLang table;
        table.installTranslator();
        // The last argument differs from the languages of all rows, so German or French texts can
        // only come from the "lang=" entry. The language has to be settled before install(), which
        // takes it from the table.
        settleLanguage(table, {QStringLiteral("lang=") + lang}, QStringLiteral("it"));
        // Declared after the table and so destroyed before it, at the end of each row.
        WindowTranslators translators;
        translators.install(table);
        QCOMPARE(QCoreApplication::translate(context.constData(), source.constData()), shown);
    }

    // Qt's files for German and French are where the window looks for them
    // (package qt6-translations-l10n, which scripts/deps installs).
    void qtFilesPresent_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("de") << "de";
        QTest::newRow("fr") << "fr";
    }
    void qtFilesPresent()
    {
        QFETCH(QString, lang);
        // The message is the path itself, so a failure shows where the file was expected.
        QVERIFY2(QFile::exists(WindowTranslators::qtTranslationFile(lang)),
                 qPrintable(WindowTranslators::qtTranslationFile(lang)));
        // The table's translator is not installed, since this test asks only whether the files
        // were loaded and looks up no text.
        TLang table;
        settleLanguage(table, {QStringLiteral("lang=") + lang}, QStringLiteral("en"));
        WindowTranslators translators;
        translators.install(table);
        QVERIFY(translators.qtTextsLoaded());
        QVERIFY(translators.ownTextsLoaded());
    }

    // The count at the end of a notice about hidden rows never starts a
    // line of its box: "4." alone on the last line reads as a stray mark.
    void countKeepsItsLine_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QByteArray>("source");
        // Two languages with two notices each give four rows. The sources end in "%1.", the place
        // where the count goes.
        for (const char *lang : {"de", "fr"})
            for (const char *source : {"Checked rows hidden by the filter take part as well: %1.",
                                       "Rows hidden by the filter are saved as well: %1."})
                QTest::addRow("%s: %s", lang, source) << QString::fromLatin1(lang) << QByteArray(source);
    }
    // Fills 4 into the translated notice and asks Qt's line breaking rules whether a line could
    // begin at the "4.".
    void countKeepsItsLine()
    {
        QFETCH(QString, lang);
        QFETCH(QByteArray, source);
        const std::unique_ptr<QTranslator> translator = ownTranslator(lang);
        QVERIFY(translator);
        // Installed just for the lookup and removed right after it, before any check that could
        // leave the test early; the text is a finished string by then.
        QCoreApplication::installTranslator(translator.get());
        const QString text = QCoreApplication::translate("TMain", source.constData()).arg(4);
        QCoreApplication::removeTranslator(translator.get());
        // An untranslated notice would otherwise be tested in its English form, and the result
        // would say nothing about the translation.
        QVERIFY(text != QString::fromLatin1(source).arg(4));
        // Searched from the end, because the count is the last thing in the notice. The position
        // must be above 0, which rules out both "not found" (-1) and a text that starts with it.
        const qsizetype count = text.lastIndexOf(u"4."_qs);
        QVERIFY(count > 0);
        // In Line mode a boundary is a place where the text may be wrapped. A normal space before
        // the count would make one there; a no-break space does not.
        QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
        lines.setPosition(count);
        QVERIFY2(!lines.isAtBoundary(), qPrintable(text));
        // Nor may the words just before it go without it: the break
        // before the last word but one stays.
        QVERIFY(lines.toPreviousBoundary() > 0);
    }

    // Follows one WindowTranslators object through its life: installed for German, installed again
    // for French, then destroyed while the table stays.
    void replacedAndRemoved()
    {
        TLang table;
        table.installTranslator();
        // Held by a pointer so that it can be destroyed in the middle of the test, while the table
        // lives on to the end.
        auto translators = std::make_unique<WindowTranslators>();
        // Settling the language changes the table alone; the texts of Qt and of the program follow
        // with the install() after it. The same order is used again for French.
        settleLanguage(table, {QStringLiteral("lang=de")}, QStringLiteral("en"));
        translators->install(table);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));

        // A second install replaces the first: nothing German is left.
        settleLanguage(table, {QStringLiteral("lang=fr")}, QStringLiteral("en"));
        translators->install(table);
        // A text of Qt and one of the program are both checked, as they come from different files
        // and each has to be replaced.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&Non"));
        // The first ten letters are enough to know the French text, and they stop before its
        // no-break spaces.
        QCOMPARE(QCoreApplication::translate("Quillmere", kCannotOpen).left(10), QStringLiteral("Impossible"));

        // Destroying the object has to take its translators out of the application, so both
        // lookups below fall back to the English source.
        translators.reset();
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&No"));
        QCOMPARE(QCoreApplication::translate("Quillmere", kCannotOpen), QString::fromUtf8(kCannotOpen));
        // The table's own translator stays.
        QCOMPARE(QCoreApplication::translate("TMain", "Open &Dump"), QStringLiteral("Ouvrir"));
    }

private:
    // Loaded once in initTestCase() and kept for all rows of entries(), which asks them without
    // installing them.
    std::unique_ptr<QTranslator> german_;
    std::unique_ptr<QTranslator> french_;
};

// The lookups need an application object but no window, so a QCoreApplication will do.
QTEST_GUILESS_MAIN(TestLangOwnTexts)
#include "tst_lang_owntexts.moc"
