// The program's own texts in German and French, beside the built-in
// language table.
// German quotes the file name „so“, French « ainsi » with non-breaking
// spaces, which French also puts before a colon.
#include "OwnTexts.h"

namespace quillmere {

namespace {

constexpr OwnText kOwnTexts[] = {
    // Reading files (core).
    {"Quillmere", "Cannot open \"%1\": %2",
     u"„%1“ kann nicht geöffnet werden: %2",
     u"Impossible d'ouvrir «\u00A0%1\u00A0»\u00A0: %2"},
    {"Quillmere", "Cannot read \"%1\": %2",
     u"„%1“ kann nicht gelesen werden: %2",
     u"Impossible de lire «\u00A0%1\u00A0»\u00A0: %2"},
    {"Quillmere", "Cannot read \"%1\": the file is larger than %2.",
     u"„%1“ kann nicht gelesen werden: Die Datei ist größer als %2.",
     u"Impossible de lire «\u00A0%1\u00A0»\u00A0: le fichier dépasse %2."},
    {"Quillmere", "Cannot read \"%1\": there is not enough memory.",
     u"„%1“ kann nicht gelesen werden: Der Arbeitsspeicher reicht nicht aus.",
     u"Impossible de lire «\u00A0%1\u00A0»\u00A0: la mémoire est insuffisante."},
    {"Quillmere", "Cannot read \"%1\": the file holds no JSON.",
     u"„%1“ kann nicht gelesen werden: Die Datei enthält kein JSON.",
     u"Impossible de lire «\u00A0%1\u00A0»\u00A0: le fichier ne contient pas de JSON."},
    {"Quillmere", "%1 MiB",
     u"%1 MiB",
     u"%1\u00A0Mio"},
    {"Quillmere", "%1 bytes",
     u"%1 Bytes",
     u"%1\u00A0octets"},
    {"Quillmere", "\"%1\" is not a readable XML file: %2 (line %3, column %4).",
     u"„%1“ ist keine lesbare XML-Datei: %2 (Zeile %3, Spalte %4).",
     u"«\u00A0%1\u00A0» n'est pas un fichier XML lisible\u00A0: %2 (ligne %3, colonne %4)."},
    {"Quillmere", "it declares an entity, which is not allowed",
     u"sie deklariert eine Entität, was nicht erlaubt ist",
     u"il déclare une entité, ce qui n'est pas permis"},
    {"Quillmere", "undefined entity \"%1\"",
     u"nicht definierte Entität „%1“",
     u"entité non définie «\u00A0%1\u00A0»"},
    {"Quillmere", "\"%1\" is not a MyDrive backup: its top-level JSON value is not an object.",
     u"„%1“ ist keine MyDrive-Sicherung: Der oberste JSON-Wert ist kein Objekt.",
     u"«\u00A0%1\u00A0» n'est pas une sauvegarde MyDrive\u00A0: "
     u"sa valeur JSON de premier niveau n'est pas un objet."},

    // Reading CSV, KML, KMZ and GeoJSON files (core): the messages and the
    // reasons they give.
    {"Quillmere", "\"%1\" is not a readable CSV file: %2 (line %3, column %4).",
     u"„%1“ ist keine lesbare CSV-Datei: %2 (Zeile %3, Spalte %4).",
     u"«\u00A0%1\u00A0» n'est pas un fichier CSV lisible\u00A0: %2 (ligne %3, colonne %4)."},
    {"Quillmere", "\"%1\" is not a readable GeoJSON file: %2.",
     u"„%1“ ist keine lesbare GeoJSON-Datei: %2.",
     u"«\u00A0%1\u00A0» n'est pas un fichier GeoJSON lisible\u00A0: %2."},
    {"Quillmere", "\"%1\" is not a readable KMZ file: %2.",
     u"„%1“ ist keine lesbare KMZ-Datei: %2.",
     u"«\u00A0%1\u00A0» n'est pas un fichier KMZ lisible\u00A0: %2."},
    {"Quillmere", "a quoted field is not closed",
     u"ein Feld in Anführungszeichen wird nicht geschlossen",
     u"un champ entre guillemets n'est pas fermé"},
    {"Quillmere", "text follows a closing quote",
     u"auf ein schließendes Anführungszeichen folgt Text",
     u"du texte suit un guillemet fermant"},
    {"Quillmere", "the header names no latitude and longitude columns",
     u"die Kopfzeile nennt keine Spalten für Breite und Länge",
     u"l'en-tête ne nomme pas de colonnes de latitude et de longitude"},
    {"Quillmere", "the encoding \"%1\" is not supported",
     u"die Kodierung „%1“ wird nicht unterstützt",
     u"l'encodage «\u00A0%1\u00A0» n'est pas pris en charge"},
    {"Quillmere", "entity declarations are not allowed",
     u"Entity-Deklarationen sind nicht erlaubt",
     u"les déclarations d'entités ne sont pas autorisées"},
    {"Quillmere", "elements are nested deeper than %1 levels",
     u"Elemente sind tiefer als %1 Ebenen verschachtelt",
     u"des éléments sont imbriqués sur plus de %1 niveaux"},
    {"Quillmere", "a text is longer than %1",
     u"ein Text ist länger als %1",
     u"un texte dépasse %1"},
    {"Quillmere", "its top-level value is not a FeatureCollection or a Feature",
     u"der oberste Wert ist keine FeatureCollection und kein Feature",
     u"sa valeur de premier niveau n'est ni une FeatureCollection ni une Feature"},
    {"Quillmere", "it is not a zip archive",
     u"es ist kein ZIP-Archiv",
     u"ce n'est pas une archive zip"},
    {"Quillmere", "its table of contents is damaged",
     u"das Inhaltsverzeichnis ist beschädigt",
     u"sa table des matières est endommagée"},
    {"Quillmere", "it holds no .kml document",
     u"es enthält kein .kml-Dokument",
     u"elle ne contient aucun document .kml"},
    {"Quillmere", "its document is encrypted",
     u"das Dokument ist verschlüsselt",
     u"son document est chiffré"},
    {"Quillmere", "its document cannot be unpacked",
     u"das Dokument kann nicht entpackt werden",
     u"son document ne peut pas être décompressé"},
    {"Quillmere", "its document is damaged",
     u"das Dokument ist beschädigt",
     u"son document est endommagé"},
    {"Quillmere", "its document is larger than %1",
     u"das Dokument ist größer als %1",
     u"son document dépasse %1"},

    // Decompressing a ".gz" dump (core).
    {"Quillmere", "\"%1\" cannot be decompressed: there is not enough memory.",
     u"„%1“ kann nicht entpackt werden: Der Arbeitsspeicher reicht nicht aus.",
     u"Impossible de décompresser «\u00A0%1\u00A0»\u00A0: la mémoire est insuffisante."},
    {"Quillmere", "\"%1\" cannot be decompressed: its content is larger than %2.",
     u"„%1“ kann nicht entpackt werden: Der Inhalt ist größer als %2.",
     u"Impossible de décompresser «\u00A0%1\u00A0»\u00A0: son contenu dépasse %2."},
    {"Quillmere", "\"%1\" cannot be decompressed: the compressed data ends too early, the file is truncated.",
     u"„%1“ kann nicht entpackt werden: Die komprimierten Daten enden zu früh, die Datei ist unvollständig.",
     u"Impossible de décompresser «\u00A0%1\u00A0»\u00A0: les données compressées s'arrêtent trop tôt, "
     u"le fichier est tronqué."},
    {"Quillmere", "\"%1\" cannot be decompressed: it is not gzip or zlib data, or it is damaged (%2).",
     u"„%1“ kann nicht entpackt werden: Es sind keine gzip- oder zlib-Daten, oder sie sind beschädigt (%2).",
     u"Impossible de décompresser «\u00A0%1\u00A0»\u00A0: ce ne sont pas des données gzip ou zlib, "
     u"ou elles sont endommagées (%2)."},

    // Writing files (core): POI files and the translator's template.
    {"Quillmere", "Cannot write \"%1\": %2",
     u"„%1“ kann nicht geschrieben werden: %2",
     u"Impossible d'écrire «\u00A0%1\u00A0»\u00A0: %2"},
    {"Quillmere", "Cannot write \"%1\": the file is read-only.",
     u"„%1“ kann nicht geschrieben werden: Die Datei ist schreibgeschützt.",
     u"Impossible d'écrire «\u00A0%1\u00A0»\u00A0: le fichier est en lecture seule."},
    {"Quillmere", "Cannot create \"%1\": %2",
     u"„%1“ kann nicht angelegt werden: %2",
     u"Impossible de créer «\u00A0%1\u00A0»\u00A0: %2"},
    {"Quillmere", "The list is too large for an OV2 file.",
     u"Die Liste ist zu groß für eine OV2-Datei.",
     u"La liste est trop grande pour un fichier OV2."},

    // The main window.
    {"TMain", "There is not enough memory for this operation.",
     u"Für diesen Vorgang reicht der Arbeitsspeicher nicht aus.",
     u"La mémoire est insuffisante pour cette opération."},
    {"TMain", "Open your MyDrive backup (.json, .gz)",
     u"Öffnen Sie Ihre MyDrive-Sicherung (.json, .gz)",
     u"Ouvrez votre sauvegarde MyDrive (.json, .gz)"},
    {"TMain", "Entries skipped for lack of usable coordinates: %1.",
     u"Einträge ohne verwendbare Koordinaten übersprungen: %1.",
     u"Entrées ignorées faute de coordonnées utilisables\u00A0: %1."},
    {"TMain", "Open the POI file of your device (.ov2, .gpx), or copy favourites into a new list",
     u"Öffnen Sie die POI-Datei Ihres Geräts (.ov2, .gpx) oder kopieren Sie Favoriten in eine neue Liste",
     u"Ouvrez le fichier de POIs de votre appareil (.ov2, .gpx) ou copiez des favoris dans une nouvelle liste"},
    // Tool tips and names of the icon-only check buttons; the language
    // table's English entries ("All", "None") come first in English.
    {"TMain", "Check All",
     u"Alle markieren",
     u"Tout cocher"},
    {"TMain", "Check None",
     u"Keine markieren",
     u"Tout décocher"},

    // Files dropped on a list.
    {"TMain", "Each list opens one file: please drop a single file.",
     u"Jede Liste öffnet eine Datei: Bitte legen Sie eine einzelne Datei ab.",
     u"Chaque liste ouvre un seul fichier\u00A0: veuillez déposer un seul fichier."},
    {"TMain", "\"%1\" is a folder: please drop a file.",
     u"„%1“ ist ein Ordner: Bitte legen Sie eine Datei ab.",
     u"«\u00A0%1\u00A0» est un dossier\u00A0: veuillez déposer un fichier."},

    // Recent files (right-click on an Open button).
    {"TMain", "Recent files",
     u"Zuletzt verwendete Dateien",
     u"Fichiers récents"},
    {"TMain", "No recent files",
     u"Keine zuletzt verwendeten Dateien",
     u"Aucun fichier récent"},
    {"TMain", "Clear recent files",
     u"Liste der zuletzt verwendeten Dateien leeren",
     u"Effacer la liste des fichiers récents"},
    {"TMain", "Right-click for recent files",
     u"Rechtsklick für zuletzt verwendete Dateien",
     u"Clic droit pour les fichiers récents"},

    // Find in a list.
    {"TMain", "Find",
     u"Suchen",
     u"Rechercher"},
    {"TMain", "%1 of %2 shown",
     u"%1 von %2 angezeigt",
     u"%1 sur %2 affichés"},
    {"TMain", "Check shown",
     u"Angezeigte abhaken",
     u"Cocher les lignes affichées"},
    {"TMain", "Uncheck shown",
     u"Angezeigte nicht abhaken",
     u"Décocher les lignes affichées"},
    {"TMain", "Checked rows hidden by the filter take part as well: %1.",
     u"Abgehakte Zeilen, die der Filter ausblendet, werden ebenfalls berücksichtigt: %1.",
     u"Les lignes cochées masquées par le filtre sont aussi prises en compte\u00A0: %1."},
    {"TMain", "Rows hidden by the filter are saved as well: %1.",
     u"Zeilen, die der Filter ausblendet, werden ebenfalls gespeichert: %1.",
     u"Les lignes masquées par le filtre sont aussi enregistrées\u00A0: %1."},

    // The version check.
    {"quillmere::VersionCheck", "%1 (HTTP status %2)",
     u"%1 (HTTP-Status %2)",
     u"%1 (statut HTTP %2)"},
    {"quillmere::VersionCheck", "Error transferring %1 - no answer within %2 seconds",
     u"Fehler bei der Übertragung von %1 – keine Antwort innerhalb von %2 Sekunden",
     u"Erreur lors du transfert de %1 – pas de réponse en %2 secondes"},
};

} // namespace

// OwnTextTranslator::translate() searches this table before the map's and the device's, so an
// entry here wins over one with the same context and source there. For "TMain" and "Find" it
// passes over the "Quillmere" entries, reaches the matching one and returns "Suchen" for "de" or
// "Rechercher" for "fr". For "en" the same entry matches but has no column, so the result is null
// and "Find" is shown. Within the table the first match wins as well, so a repeated pair of
// context and source would have no effect.
std::span<const OwnText> ownTexts()
{
    return kOwnTexts;
}

} // namespace quillmere
