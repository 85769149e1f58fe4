// The built-in text table: the lists and their keys, keyed lookup, the
// control-text rule and the help texts.
#include "lang/TLang.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace quillmere;

namespace {

// The keys offered to translators, in template order, written out here
// independently of the table so a lost, doubled or moved entry shows.
const QStringList kSourceKeys = {
    "Open &Dump", "&Copy to POI", "Compare", "Appearance", "Name", "Sort by:", "Open &POI File",
    "Delete POIs", "Clear POIs", "rsCreatePOI", "rsCopyPOIs", "rsClearPOIs", "rsDeletePOIs", "rsDamaged",
    "rsNoPOISave", "rsOpenPOI", "Name:", "Longitude:", "Latitude", "ID:", "&OK", "&Cancel",
    "rsEditPOICaption", "rsReadmeText", "mAbout", "mHelp", "mInfo",
    "Enter the translation Text in the following field. Use a * as placeholder for the old name.",
    "rsChangeNameCaption", "Save POIs", "Edit POIs", "Latitude:", "rsUnknownExt", "rsUnknwonExtLoad",
    "rsNewVersionAvailable", "rsAlreadyNewest", "Eintrag hinzufügen", "Untergeordneten Eintrag hinzufügen",
    "Löschen", "mCheck"};

// Keys outside the template, and which languages carry them.
const QStringList kGermanExtra = {"Save POI File", "Edit POI", "Export POIs", "rsNameChangeCaption",
                                  "About", "Help", "Check for New Version"};
// Six of these eight keys are German extras too; "Check All" and "Check None" stand in English
// alone, as "Export POIs" does in German. The two lists together add 7 + 8 - 6 = 9 keys to the 40
// source keys.
const QStringList kEnglishExtra = {"Save POI File", "Edit POI", "rsNameChangeCaption", "About", "Help",
                                   "Check for New Version", "Check All", "Check None"};

// Cuts each line at its first "=", so "Sum=a=b" would give "Sum". A line without "=" comes back
// whole as if it were a key, which is why listKeys() also looks for the sign in the raw lines.
QStringList keysOf(const QStringList &lines)
{
    QStringList keys;
    for (const QString &line : lines)
        keys << line.section(u'=', 0, 0);
    return keys;
}

// Works on its own copy, so the shared constants stay whole. The match is on the full text: taking
// out "Latitude" leaves "Latitude:" in place.
QStringList without(QStringList list, const QString &key)
{
    list.removeAll(key);
    return list;
}

// Sorts a copy. Two lists compared through it must hold the same strings equally often, while
// their order no longer counts.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The caller owns the result; the tests below put it into a unique_ptr at once.
// installTranslator() is not called here, so lookups are made on the object itself and do not pass
// through Qt.
TLang *langIn(const QString &code)
{
    auto *lang = new TLang;
    lang->applyLanguage(code);
    return lang;
}

} // namespace

class TestLangTable : public QObject {
    Q_OBJECT

private slots:
    // Compared as lists, so order and repeats count here, unlike in listKeys(), which sorts both
    // sides first.
    void sourceListInOrder() { QCOMPARE(TLang::sourceList(), kSourceKeys); }

    // The line count is written as a number and not taken from the expected keys, so a slip in
    // those lists shows as well.
    void listKeys_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QStringList>("keys");
        // 40 source keys, less the one missing in German, plus 7 extras make 46.
        QTest::newRow("de") << "de" << 46
                            << without(kSourceKeys, "Untergeordneten Eintrag hinzufügen") + kGermanExtra;
        // English leaves out no source key: 40 + 8 = 48. The template test relies on this, since
        // it expects an English value for each source key.
        QTest::newRow("en") << "en" << 48 << kSourceKeys + kEnglishExtra;
        // 40 - 1 = 39, with no extras. "Latitude" and "Latitude:" are separate keys, and French
        // lacks just the one without the colon.
        QTest::newRow("fr") << "fr" << 39 << without(kSourceKeys, "Latitude");
        QTest::newRow("code in capitals") << "FR" << 39 << without(kSourceKeys, "Latitude");
        // A code without a list yields no lines at all, not those of another language, and
        // hasList() has to agree.
        QTest::newRow("no list") << "it" << 0 << QStringList();
    }
    void listKeys()
    {
        QFETCH(QString, code);
        QFETCH(int, lines);
        QFETCH(QStringList, keys);
        const QStringList table = TLang::listLines(code);
        QCOMPARE(table.size(), lines);
        QCOMPARE(TLang::hasList(code), lines > 0);
        const QStringList tableKeys = keysOf(table);
        // The set folds repeated keys together: 46 lines with one key doubled would leave 45
        // entries and fail.
        QCOMPARE(QSet<QString>(tableKeys.begin(), tableKeys.end()).size(), tableKeys.size());
        QCOMPARE(sorted(tableKeys), sorted(keys));
        for (const QString &line : table) {
            // indexOf() gives -1 when "=" is missing and 0 when the key is empty; both are
            // refused. An empty value is allowed by this check.
            QVERIFY2(line.indexOf(u'=') > 0, qPrintable(line));
            // Entries are written one to a line in the template, so a break inside a value would
            // cut the entry in two.
            QVERIFY2(!line.contains(u'\n') && !line.contains(u'\r'), qPrintable(line));
        }
    }

    void distinctKeysOverAllLists()
    {
        QSet<QString> keys;
        for (const char *code : {"de", "en", "fr"}) {
            const QStringList k = keysOf(TLang::listLines(code));
            keys.unite(QSet<QString>(k.begin(), k.end()));
        }
        // The 40 source keys plus 9 distinct extras. A key spelled differently in one language
        // would count as a new one and raise the sum.
        QCOMPARE(keys.size(), 49);
    }

    // Getressource() answers with the value of the exact key in the current language, or with an
    // empty string when that list has no such key.
    void getressource_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Typos are the table's own and stay.
        QTest::newRow("de typo") << "de" << "rsDamaged"
                                 << "Die Datei ist beschädigt und einge Bytes mußten übersprungen werden.";
        QTest::newRow("en typo") << "en" << "rsUnknwonExtLoad"
                                 << "The given file extionsion is unknwon. The POIs were therefore not loaded.";
        QTest::newRow("fr") << "fr" << "rsNoPOISave" << "Il n'y a pas de POIs à sauvegarder.";
        QTest::newRow("value with =") << "en" << "Löschen" << "Delete";
        // Keys are matched by case, unlike language codes: "rsDamaged" has a text, "rsdamaged" has
        // none.
        QTest::newRow("lower-case key") << "de" << "rsdamaged" << "";
        QTest::newRow("unknown key") << "en" << "rsNoSuchKey" << "";
        QTest::newRow("empty key") << "en" << "" << "";
        // The key exists in German alone, and "Check All" in the next row in English alone. Asking
        // another language for them must give an empty string, so a text borrowed from a second
        // list would show.
        QTest::newRow("no fall-back to de") << "en" << "Export POIs" << "";
        QTest::newRow("no fall-back to en") << "fr" << "Check All" << "";
        QTest::newRow("no list") << "it" << "mHelp" << "";
        // The menu captions of each language.
        QTest::newRow("de mAbout") << "de" << "mAbout" << "Hilfe";
        QTest::newRow("de mInfo") << "de" << "mInfo" << "Info";
        QTest::newRow("de mHelp") << "de" << "mHelp" << "Kurzhilfe";
        QTest::newRow("de mCheck") << "de" << "mCheck" << "Checke auf neue Version";
        // English and French use one text for both mAbout and mHelp. Two keys mixed up would
        // therefore show in the German rows, where the texts are "Hilfe" and "Kurzhilfe".
        QTest::newRow("en mAbout") << "en" << "mAbout" << "Help";
        QTest::newRow("en mHelp") << "en" << "mHelp" << "Help";
        QTest::newRow("en mCheck") << "en" << "mCheck" << "Check for New version";
        QTest::newRow("fr mAbout") << "fr" << "mAbout" << "Aide";
        QTest::newRow("fr mHelp") << "fr" << "mHelp" << "Aide";
        QTest::newRow("fr mCheck") << "fr" << "mCheck" << "Rechercher une mise à jour";
        QTest::newRow("fr caption") << "fr" << "rsChangeNameCaption" << "Modification des Noms en bloc";
    }
    void getressource()
    {
        QFETCH(QString, code);
        QFETCH(QString, key);
        QFETCH(QString, value);
        // QCOMPARE leaves the function on a mismatch; the unique_ptr frees the table on that path
        // too.
        std::unique_ptr<TLang> lang(langIn(code));
        QCOMPARE(lang->Getressource(key), value);
    }

    // translateControlText() uses the text of a control as the key. Where Getressource() gives an
    // empty string for an unknown key, this one hands the text back unchanged, so a control
    // without an entry keeps its caption.
    void controlText_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("en open POI") << "en" << "Open &POI File" << "Open";
        QTest::newRow("en open dump") << "en" << "Open &Dump" << "Open";
        // The text in the control is no more than a key and need not resemble what is shown:
        // "Appearance" becomes "Date", even in English.
        QTest::newRow("en sort date") << "en" << "Appearance" << "Date";
        QTest::newRow("en sort name") << "en" << "Name" << "Name";
        QTest::newRow("fr sort name") << "fr" << "Name" << "Nom";
        QTest::newRow("en cancel") << "en" << "&Cancel" << "&Cancel";
        QTest::newRow("de cancel") << "de" << "&Cancel" << "&Abbrechen";
        QTest::newRow("fr cancel") << "fr" << "&Cancel" << "&Cancel";
        QTest::newRow("de typo") << "de" << "Edit POIs" << "Änderen";
        // "Edit" alone is no key, though "Edit POI" and "Edit POIs" are; a part of a key does not
        // match.
        QTest::newRow("de edit caption is keyed only") << "de" << "Edit" << "Edit";
        // "&OK" is a key but "&Ok" differs in case, so it is returned as it came. The ampersand
        // belongs to the key as well.
        QTest::newRow("&Ok is not &OK") << "de" << "&Ok" << "&Ok";
        QTest::newRow("key case") << "en" << "open &dump" << "open &dump";
        QTest::newRow("empty") << "de" << "" << "";
        QTest::newRow("caption") << "fr" << "Quillmere" << "Quillmere";
        QTest::newRow("box title") << "fr" << "Warnung" << "Warnung";
        QTest::newRow("context menu en") << "en" << "Löschen" << "Delete";
        QTest::newRow("context menu fr") << "fr" << "Löschen" << "Supprimer";
        QTest::newRow("context menu de") << "de" << "Löschen" << "Löschen";
        // The lookup draws no line between captions and message keys: a control whose text happens
        // to be "rsNoPOISave" would show the message.
        QTest::newRow("keyed text is a key too") << "en" << "rsNoPOISave" << "There are no POIs to save.";
    }
    void controlText()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        std::unique_ptr<TLang> lang(langIn(code));
        QCOMPARE(lang->translateControlText(text), shown);
    }

    // "bold" lists the labels in reading order with their repeats, such as the two "• Open" items.
    // "unclosedBeforeLast" tells whether the text has one more opening than closing paragraph tag,
    // and "mentions" holds fragments that may stand anywhere.
    void helpText_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("bold");
        QTest::addColumn<bool>("unclosedBeforeLast");
        QTest::addColumn<QStringList>("mentions");
        QTest::newRow("en") << "en"
                            << QStringList{"Quick Help", "Button-Explanations", "• Open", "• Sort Date",
                                           "• Sort Name", "• Check All", "• Check None", "• Compare", "• Copy",
                                           "• Open", "• Delete", "• Save", "• Clear", "• Edit",
                                           "Keys using the input list", "• F5", "• o", "• c",
                                           "Keys using the POI list", "• o", "• s", "• Del"}
                            << true
                            << QStringList{"Quillmere", "Download MyDrive-data", "https://plan.tomtom.com/",
                                           ".ov2", "no POI file is open..</P>"};
        QTest::newRow("de") << "de"
                            << QStringList{"Kurzhilfe", "Button-Erklärung", "• Öffnen", "• Sortierung Datum",
                                           "• Sortierung Name", "• Mark. Alles", "• Mark. Nichts", "• Vergl.",
                                           "• Kopiere > POI", "• Öffnen", "• Lösche", "• Speichern",
                                           "• Entferne", "• Editiere", "Tasten-Abkürzungen Input Liste", "• F5",
                                           "• o", "• c", "Tasten-Abkürzungen POI Liste", "• o", "• s", "• Entf"}
                            << false
                            << QStringList{"Quillmere", "MyDrive-Daten herunterladen",
                                           "https://plan.tomtom.com/", ".ov2"};
        QTest::newRow("fr") << "fr"
                            << QStringList{"Aide rapide", "Utilisation des boutons", "• Ouvrir",
                                           "• Trier par Date", "• Trier par Nom", "• Coche globale active",
                                           "• Coche globale inactive", "• Comparer", "• Copier", "• Ouvrir",
                                           "• Supprimer", "• Sauvegarder", "• Supprimer", "• Editer",
                                           "Raccourcis pour le fichier d'entrée (liste de gauche)", "• F5",
                                           "• o", "• c", "Raccourcis pour les POIs (liste de droite) ", "• o",
                                           "• s", "• Del"}
                            << true
                            << QStringList{"Quillmere", "PARAMETRES/MYDRIVE/Télécharger vos données MyDrive",
                                           "xxxMyDrive.json.gz", ".ov2"};
    }
    void helpText()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, bold);
        QFETCH(bool, unclosedBeforeLast);
        QFETCH(QStringList, mentions);
        std::unique_ptr<TLang> lang(langIn(code));
        const QString text = lang->Getressource("rsReadmeText");
        QVERIFY(!text.contains(u'\n') && !text.contains(u'\r'));

        // Only paragraphs and bold.
        static const QRegularExpression tag("<[^>]*>");
        // Walks over all tags and accepts four exact spellings, so a lower-case tag or one with
        // attributes fails.
        for (auto it = tag.globalMatch(text); it.hasNext();) {
            const QString t = it.next().captured();
            QVERIFY2(t == "<P>" || t == "</P>" || t == "<B>" || t == "</B>", qPrintable(t));
        }

        // 30 paragraphs end to end; the extra opening tag sits right before
        // the last one.
        QVERIFY(text.endsWith("</P>"));
        // The text ends in the separator, so 30 closing tags split into 31 pieces, the last one
        // empty. That piece is dropped before counting, and the check just above makes sure it
        // really is empty.
        QStringList paragraphs = text.split("</P>");
        paragraphs.removeLast();
        QCOMPARE(paragraphs.size(), 30);
        for (qsizetype i = 0; i < paragraphs.size() - 1; ++i)
            QVERIFY2(paragraphs[i].startsWith("<P>") && paragraphs[i].count("<P>") == 1,
                     qPrintable(paragraphs[i]));
        QCOMPARE(paragraphs.last().startsWith("<P><P><B>"), unclosedBeforeLast);
        // The loop above found one opening tag in each of the first 29 pieces. A total of 30 thus
        // leaves one for the last piece, a total of 31 leaves two.
        QCOMPARE(text.count("<P>"), unclosedBeforeLast ? 31 : 30);

        // The empty lines between the blocks.
        for (int i : {1, 3, 5, 18, 20, 24, 26})
            QCOMPARE(paragraphs[i], QStringLiteral("<P> "));

        // The match is non-greedy; a greedy one would run from the first opening tag to the last
        // closing tag and return a single label. The dot stops at line breaks, which were ruled
        // out at the top.
        static const QRegularExpression boldText("<B>(.*?)</B>");
        QStringList labels;
        for (auto it = boldText.globalMatch(text); it.hasNext();)
            labels << it.next().captured(1);
        QCOMPARE(labels, bold);
        // Items carry a sentence after their label.
        for (const QString &p : paragraphs) {
            // Splitting has already taken away the closing paragraph tag, so what follows the
            // label is plain text and must not be blank.
            if (p.contains("<B>•"))
                QVERIFY2(!p.section("</B>", 1).trimmed().isEmpty(), qPrintable(p));
        }

        for (const QString &m : mentions)
            QVERIFY2(text.contains(m), qPrintable(m));
        // The French text describes the way to the download by menu names, so the address found in
        // the other two must be absent.
        if (code == "fr")
            QVERIFY(!text.contains("tomtom.com"));
        // Three dots in a row are refused; the two that end an English sentence still pass.
        QVERIFY(!text.contains("..."));
    }
};

// Runs with a QCoreApplication and no GUI. The moc file has to be included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestLangTable)
#include "tst_lang_table.moc"
