// The control-text translation attached to Qt, applying a language, and the
// start-up choice of the language.
#include "lang/TLang.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>

using namespace quillmere;

namespace {

// A table of our own for the rules the built-in table has no line for: an
// empty value, a value holding "=", a doubled key, a line without "=".
constexpr std::u16string_view kTestLines[] = {
    u"Blank=", u"Sum=a=b", u"Twice=first", u"Twice=second", u"NoEquals", u"Open &Dump=Auf",
};
// Gives "Open &Dump" a different text than the "xx" list, so the result tells which of the two
// lists answered.
constexpr std::u16string_view kOtherLines[] = {u"Open &Dump=Open up"};
const LangList kTestLists[] = {{u"xx", kTestLines}, {u"en", kOtherLines}};

// Counts the LanguageChange events the application receives: those are what
// Qt forwards to every open window.
class LanguageChangeCounter : public QObject {
public:
    // The application object must already exist. A filter installed on it sees the events of other
    // objects too, hence the test of "watched" below. QObject's destructor takes the filter out
    // again.
    LanguageChangeCounter() { QCoreApplication::instance()->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
            ++count;
        // False lets the event travel on; the counter watches without swallowing anything.
        return false;
    }
};

// Looks up the way a form would, through Qt and all installed translators. Qt hands back the
// source text when none of them has an answer.
QString qtTranslate(const char *text)
{
    return QCoreApplication::translate("TMain", text);
}

} // namespace

class TestLangTranslation : public QObject {
    Q_OBJECT

private slots:
    // The context decides whether the table is asked at all. Forms such as TMain and TEditPOI use
    // the control-text rule, Qt's text fields get one special case, and other contexts keep their
    // text even if it equals a key.
    void throughQt_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("de open") << "de" << QByteArray("TMain") << QByteArray("Open &Dump") << "Öffnen";
        QTest::newRow("en open") << "en" << QByteArray("TMain") << QByteArray("Open &Dump") << "Open";
        QTest::newRow("fr open") << "fr" << QByteArray("TMain") << QByteArray("Open &Dump") << "Ouvrir";
        QTest::newRow("de cancel") << "de" << QByteArray("TEditPOI") << QByteArray("&Cancel") << "&Abbrechen";
        QTest::newRow("fr sort name") << "fr" << QByteArray("TMain") << QByteArray("Name") << "Nom";
        QTest::newRow("en umlaut key") << "en" << QByteArray("TMain") << QByteArray("Löschen") << "Delete";
        QTest::newRow("box title, no entry") << "fr" << QByteArray("quillmere::QtDialogs") << QByteArray("Warnung")
                                             << "Warnung";
        QTest::newRow("no entry") << "de" << QByteArray("TMain") << QByteArray("Quillmere") << "Quillmere";
        QTest::newRow("other case") << "de" << QByteArray("TChangeName") << QByteArray("&Ok") << "&Ok";
        QTest::newRow("empty") << "de" << QByteArray("TMain") << QByteArray("") << "";
        // Qt's context menu of text fields: its delete item is the table's
        // "Löschen"; the other items have no entry.
        QTest::newRow("en line edit delete") << "en" << QByteArray("QLineEdit") << QByteArray("Delete") << "Delete";
        // "Delete" is not a key itself; in this context it stands for "Löschen", whose German
        // value is the same word. In English that entry reads "Delete", so the row above sees no
        // change.
        QTest::newRow("de line edit delete") << "de" << QByteArray("QLineEdit") << QByteArray("Delete") << "Löschen";
        QTest::newRow("fr line edit delete") << "fr" << QByteArray("QLineEdit") << QByteArray("Delete")
                                             << "Supprimer";
        QTest::newRow("fr text edit delete") << "fr" << QByteArray("QWidgetTextControl") << QByteArray("Delete")
                                             << "Supprimer";
        QTest::newRow("line edit copy") << "de" << QByteArray("QLineEdit") << QByteArray("&Copy") << "&Copy";
        // Qt's other texts are Qt's business, even where one equals a key:
        // the file dialog's column "Name" is no sort button.
        QTest::newRow("file dialog column") << "fr" << QByteArray("QFileSystemModel") << QByteArray("Name")
                                            << "Name";
        // French does have "Name=Nom", yet in a text field nothing but the delete item is mapped,
        // so the text stays.
        QTest::newRow("line edit, other key") << "fr" << QByteArray("QLineEdit") << QByteArray("Name") << "Name";
        QTest::newRow("standard button") << "de" << QByteArray("QPlatformTheme") << QByteArray("&Cancel")
                                         << "&Cancel";
        // "Compare" would be "Comparer" under TMain; here the context alone keeps it as it is.
        QTest::newRow("core message") << "fr" << QByteArray("Quillmere") << QByteArray("Compare") << "Compare";
    }
    void throughQt()
    {
        QFETCH(QString, code);
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, text);
        QFETCH(QString, shown);
        TLang lang;
        // Installed first and given its language afterwards, the reverse of lineRules(); both
        // orders have to work.
        lang.installTranslator();
        lang.applyLanguage(code);
        QCOMPARE(QCoreApplication::translate(context.constData(), text.constData()), shown);
    }

    void lineRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // An entry with an empty value counts as found and blanks the control, whereas a missing
        // entry leaves its text alone.
        QTest::newRow("empty value") << "Blank" << "";
        QTest::newRow("value with =") << "Sum" << "a=b";
        QTest::newRow("first line wins") << "Twice" << "first";
        // A line without "=" defines nothing. The text comes back because no key matched, not
        // because the line did.
        QTest::newRow("line without =") << "NoEquals" << "NoEquals";
        QTest::newRow("part of a key") << "Twi" << "Twi";
        // The line "Sum=a=b" begins with "Sum=a=", so a search for the text followed by "=" would
        // wrongly yield "b". The key ends at the first "=".
        QTest::newRow("key with = appended") << "Sum=a" << "Sum=a";
    }
    void lineRules()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        TLang lang(kTestLists);
        lang.applyLanguage("xx");
        lang.installTranslator();
        QCOMPARE(lang.translateControlText(text), shown);
        const QByteArray utf8 = text.toUtf8();
        // Qt takes a null string as "no translation" and falls back to the source text. For
        // "Blank" the translator therefore has to return a string that is empty but not null.
        const QString viaQt = QCoreApplication::translate("TMain", utf8.constData());
        QCOMPARE(viaQt, shown);
    }

    // Keyed lookup cannot tell an empty value from a missing key: "Blank" and "NoEquals" both give
    // an empty string. The code given as "XX" is stored in lower case.
    void keyedEmptyValue()
    {
        TLang lang(kTestLists);
        lang.applyLanguage("XX");
        QCOMPARE(lang.Lang(), QStringLiteral("xx"));
        QCOMPARE(lang.Getressource("Blank"), QString());
        QCOMPARE(lang.Getressource("Sum"), QStringLiteral("a=b"));
        QCOMPARE(lang.Getressource("NoEquals"), QString());
    }

    void applyingRederivesOpenWindows()
    {
        LanguageChangeCounter counter;
        TLang lang;
        lang.applyLanguage("de");
        QCOMPARE(counter.count, 0); // nothing installed yet, nothing to re-derive
        lang.installTranslator();
        // Installing sends a LanguageChange by itself, so windows pick up the language that was
        // applied before.
        QCOMPARE(counter.count, 1);
        QCOMPARE(qtTranslate("Compare"), QStringLiteral("&Vergleich"));

        lang.applyLanguage("fr");
        QCOMPARE(counter.count, 2);
        QCOMPARE(qtTranslate("Compare"), QStringLiteral("Comparer"));

        // No list: the language changes, the texts on screen stay.
        lang.applyLanguage("it");
        QCOMPARE(counter.count, 2);
        QCOMPARE(lang.Lang(), QStringLiteral("it"));
        QCOMPARE(qtTranslate("Compare"), QStringLiteral("Comparer"));
        // Keyed lookup follows the new code at once and finds no list, while the control texts
        // above still come from French. The two can thus stand on different languages.
        QCOMPARE(lang.Getressource("mHelp"), QString());

        // Installing again does not stack a second copy in Qt.
        lang.installTranslator();
        lang.installTranslator();
        QCOMPARE(qtTranslate("Compare"), QStringLiteral("Comparer"));
    }

    // The inner block ends the life of the table. Afterwards Qt must give the source text again
    // and must not reach into a destroyed translator.
    void translatorLeavesWithItsTable()
    {
        {
            TLang lang;
            lang.installTranslator();
            lang.applyLanguage("de");
            QCOMPARE(qtTranslate("Open &Dump"), QStringLiteral("Öffnen"));
        }
        QCOMPARE(qtTranslate("Open &Dump"), QStringLiteral("Open &Dump"));
    }

    // Qt asks the translator installed last first. "first" has had no language applied, yet it
    // answers with "Open up" from its "en" list, so English is in force from the start.
    void laterTranslatorWins()
    {
        TLang first(kTestLists);
        first.installTranslator();
        TLang second;
        second.installTranslator();
        second.applyLanguage("fr");
        QCOMPARE(qtTranslate("Open &Dump"), QStringLiteral("Ouvrir"));
        // Re-installing brings a translator to the front again.
        first.installTranslator();
        QCOMPARE(qtTranslate("Open &Dump"), QStringLiteral("Open up"));
    }

    // The last "lang=" argument decides, and the system language counts when there is none.
    // Whichever is chosen, a code without a list ends in English.
    void settle_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("help");
        QTest::newRow("German system") << "de" << QStringList() << "de" << "Kurzhilfe";
        QTest::newRow("Italian system") << "it" << QStringList() << "en" << "Help";
        QTest::newRow("Chinese system") << "zh" << QStringList() << "en" << "Help";
        QTest::newRow("system unknown") << "" << QStringList() << "en" << "Help";
        QTest::newRow("lang=FR") << "de" << QStringList{"lang=FR"} << "fr" << "Aide";
        QTest::newRow("LANG=fr") << "de" << QStringList{"LANG=fr"} << "fr" << "Aide";
        // An empty value is still a choice: it overrides the German system and, having no list,
        // leads to English.
        QTest::newRow("lang= empty") << "de" << QStringList{"lang="} << "en" << "Help";
        QTest::newRow("lang=it") << "de" << QStringList{"lang=it"} << "en" << "Help";
        // The code is not shortened to "de", and the French system is not consulted either; an
        // argument that fits no list goes straight to English.
        QTest::newRow("lang=de-AT") << "fr" << QStringList{"lang=de-AT"} << "en" << "Help";
        QTest::newRow("last wins") << "en" << QStringList{"lang=fr", "lang=de"} << "de" << "Kurzhilfe";
        // An unknown last argument does not bring back the valid one before it.
        QTest::newRow("last wins, even unknown") << "fr" << QStringList{"lang=de", "lang=xx"} << "en" << "Help";
        // The word must begin with "lang=": a slash, a dash or a letter in front, or a missing
        // "=", makes it count for nothing. That leaves "lang=de".
        QTest::newRow("other words ignored")
            << "en" << QStringList{"foo", "lang=de", "/lang=fr", "-lang=fr", "xlang=fr", "lang"} << "de"
            << "Kurzhilfe";
        QTest::newRow("dump is not a language") << "de" << QStringList{"dump"} << "de" << "Kurzhilfe";
    }
    void settle()
    {
        QFETCH(QString, system);
        QFETCH(QStringList, args);
        QFETCH(QString, lang);
        QFETCH(QString, help);
        TLang table;
        settleLanguage(table, args, system);
        QCOMPARE(table.Lang(), lang);
        QCOMPARE(table.Getressource("mHelp"), help);
        // Relies on "Open &Dump" being the first entry of each list used here, so the value of the
        // first line is the expected caption. No translator is installed; the table is asked
        // directly.
        QCOMPARE(table.translateControlText("Open &Dump"), TLang::listLines(lang).first().section('=', 1));
    }

    void languageOfLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("code");
        QTest::newRow("de-AT") << QLocale(QLocale::German, QLocale::Austria) << "de";
        QTest::newRow("de-CH") << QLocale(QLocale::German, QLocale::Switzerland) << "de";
        QTest::newRow("fr-CA") << QLocale(QLocale::French, QLocale::Canada) << "fr";
        QTest::newRow("it") << QLocale(QLocale::Italian, QLocale::Italy) << "it";
        QTest::newRow("zh") << QLocale(QLocale::Chinese, QLocale::China) << "zh";
        // Hawaiian has no two-letter code, so the result can be three letters long and must not be
        // cut to "ha".
        QTest::newRow("no two-letter name") << QLocale(QLocale::Hawaiian) << "haw";
        // QLocale names this locale "C", which is no language code; it has to be mapped to
        // English.
        QTest::newRow("C locale") << QLocale::c() << "en";
    }
    void languageOfLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, code);
        // The slot has the same name and hides the free function inside the class, so the
        // namespace must be written out.
        QCOMPARE(quillmere::languageOfLocale(locale), code);
    }
};

QTEST_GUILESS_MAIN(TestLangTranslation)
#include "tst_lang_translation.moc"
