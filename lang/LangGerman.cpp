// The German list. It lacks "Untergeordneten Eintrag hinzufügen" and carries
// seven keys outside the translator's template.
#include "lang/LangTable.h"

namespace quillmere {

namespace {

// The key ends at the first "=", so "Latitude=Latitude:" (sign at index 8) and
// "Latitude:=Latitude:" (index 9) are two entries that yield the same value, "Latitude:". Keys
// with umlauts are compared by code unit, without normalisation, so "ö" and "ü" must be encoded as
// the caller's text has them. In the entry that starts with "Enter the translation Text", the
// separator opens the second literal; without it the line would have no key. The help text repeats
// captions such as "Lösche" and "Entferne" as plain words, so a changed caption has to be changed
// there too.
constexpr std::u16string_view kGerman[] = {
    u"Open &Dump=Öffnen",
    u"&Copy to POI=&Kopiere",
    u"Compare=&Vergleich",
    u"Appearance=Datum",
    u"Name=Name",
    u"Sort by:=Sortierung:",
    u"Open &POI File=Öffnen",
    u"Delete POIs=Lösche",
    u"Clear POIs=Entferne",
    u"rsCreatePOI=Derzeit sind keine POIs geladen. Wollen Sie eine leere Datei erstellen?",
    u"rsCopyPOIs=Wollen Sie die markierten Favoriten in die POI-Liste kopieren?",
    u"rsClearPOIs=Wollen Sie die POI-Liste komplett leeren?",
    u"rsDeletePOIs=Wollen Sie alle markierten POIs löschen?",
    u"rsDamaged=Die Datei ist beschädigt und einge Bytes mußten übersprungen werden.",
    u"rsNoPOISave=Es sind keine POIs zum Speichern vorhanden.",
    u"rsOpenPOI=Wollen Sie eine weitere POI-Datei öffnen?",
    u"Name:=Name:",
    u"Longitude:=Longitude:",
    u"Latitude=Latitude:",
    u"ID:=ID:",
    u"&OK=&OK",
    u"&Cancel=&Abbrechen",
    u"rsEditPOICaption=Editieren eines POIs",
    // One line of mark-up; split here one paragraph per source line.
    u"rsReadmeText="
    u"<P><B>Kurzhilfe</B></P>"
    u"<P> </P>"
    u"<P>Quillmere macht aus den Favoriten Ihres TomTom-MyDrive-Kontos POI-Dateien. Laden Sie zuerst Ihre "
    u"MyDrive-Daten herunter: in den Einstellungen von MyDrive unter \"MyDrive-Daten herunterladen\"; im "
    u"Online-Routenplaner von TomTom https://plan.tomtom.com/ steht der Punkt ganz unten im Menü. Quillmere "
    u"liest diese Datei, danach lassen sich alle oder einzelne Einträge in .ov2-Dateien kopieren.</P>"
    u"<P> </P>"
    u"<P><B>Button-Erklärung</B></P>"
    u"<P> </P>"
    u"<P><B>• Öffnen</B> Öffnet eine heruntergeladene MyDrive-Datei oder eine POI-Datei.</P>"
    u"<P><B>• Sortierung Datum</B> Sortiert die Liste in der Reihenfolge der Datei.</P>"
    u"<P><B>• Sortierung Name</B> Sortiert die Liste nach Namen.</P>"
    u"<P><B>• Mark. Alles</B> Markiert alle Einträge der Liste.</P>"
    u"<P><B>• Mark. Nichts</B> Entfernt die Markierung von allen Einträgen der Liste.</P>"
    u"<P><B>• Vergl.</B> Vergleicht beide Listen und markiert nur die Einträge, die in der POI-Liste "
    u"fehlen.</P>"
    u"<P><B>• Kopiere > POI</B> Kopiert die markierten Einträge in die POI-Liste; ist keine POI-Datei "
    u"geöffnet, kann eine leere Liste angelegt werden.</P>"
    u"<P><B>• Öffnen</B> Öffnet eine POI-Datei.</P>"
    u"<P><B>• Lösche</B> Entfernt die markierten POIs.</P>"
    u"<P><B>• Speichern</B> Speichert die POI-Liste, auch unter einem anderen Namen.</P>"
    u"<P><B>• Entferne</B> Leert die POI-Liste; danach ist keine POI-Datei mehr geöffnet.</P>"
    u"<P><B>• Editiere</B> Bei einem markierten POI lassen sich alle Angaben bearbeiten, bei mehreren "
    u"markierten POIs die Namen.</P>"
    u"<P> </P>"
    u"<P><B>Tasten-Abkürzungen Input Liste</B></P>"
    u"<P> </P>"
    u"<P><B>• F5</B> Kopieren</P>"
    u"<P><B>• o</B> Öffnen</P>"
    u"<P><B>• c</B> Kopieren</P>"
    u"<P> </P>"
    u"<P><B>Tasten-Abkürzungen POI Liste</B></P>"
    u"<P> </P>"
    u"<P><B>• o</B> Öffnen</P>"
    u"<P><B>• s</B> Speichern</P>"
    u"<P><B>• Entf</B> Löschen</P>",
    u"mAbout=Hilfe",
    u"mHelp=Kurzhilfe",
    u"mInfo=Info",
    u"Enter the translation Text in the following field. Use a * as placeholder for the old name."
    u"=Geben Sie den Übersetzungstext im folgenden Eingabefeld an. Verwenden Sie das Zeichen * als "
    u"Platzhalter für den alten Namen.",
    u"rsChangeNameCaption=Automatische Namensänderung",
    u"Save POIs=Speichern",
    u"Edit POIs=Änderen",
    u"Latitude:=Latitude:",
    u"rsUnknownExt=Die angegebene Dateierweiterung ist unbekannt. Die POIs wurden daher nicht gespeichert.",
    u"rsUnknwonExtLoad=Die angegebene Dateierweiterung ist unbekannt. Die POIs wurden daher nicht geladen.",
    u"rsNewVersionAvailable=Eine neue Version des Programmes ist zum Download auf der Produktseite verfügbar!",
    u"rsAlreadyNewest=Sie haben bereits die aktuelle Version installiert.",
    u"Eintrag hinzufügen=Eintrag hinzufügen",
    u"Löschen=Löschen",
    u"mCheck=Checke auf neue Version",
    // Keys outside the translator's template.
    u"Save POI File=Speich. POIs",
    u"Edit POI=Editiere POIs",
    u"Export POIs=Export. POIs",
    u"rsNameChangeCaption=Automatische Namensänderung",
    u"About=Über",
    u"Help=Hilfe",
    u"Check for New Version=Checke auf neue Version",
};

} // namespace

// Gives builtInLangLists() the lines it files under "de". A search walks them from the top and
// stops at the first equal key, so the extra keys at the end are found like the others, and their
// position matters only if a key occurs twice. "rsChangeNameCaption" and "rsNameChangeCaption" are
// different keys that happen to share one text; changing the value of one leaves the other as it
// is.
std::span<const std::u16string_view> germanLines()
{
    // Returns a view of the static array, not a copy, with the length deduced from the array.
    // Callers may keep the span, or a value found through it, as long as the program runs; the
    // elements are const and cannot be altered through it.
    return kGerman;
}

} // namespace quillmere
