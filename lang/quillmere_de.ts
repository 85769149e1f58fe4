<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1
Directory not found.
Please verify the correct directory name was given.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QNetworkReply</name>
    <message>
        <source>Error transferring %1 - server replied: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Quillmere</name>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: the file is larger than %2.</source>
        <translation>„%1“ kann nicht gelesen werden: Die Datei ist größer als %2.</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: there is not enough memory.</source>
        <translation>„%1“ kann nicht gelesen werden: Der Arbeitsspeicher reicht nicht aus.</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 MiB</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a readable XML file: %2 (line %3, column %4).</source>
        <translation>„%1“ ist keine lesbare XML-Datei: %2 (Zeile %3, Spalte %4).</translation>
    </message>
    <message>
        <source>it declares an entity, which is not allowed</source>
        <translation>sie deklariert eine Entität, was nicht erlaubt ist</translation>
    </message>
    <message>
        <source>undefined entity &quot;%1&quot;</source>
        <translation>nicht definierte Entität „%1“</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a MyDrive backup: its top-level JSON value is not an object.</source>
        <translation>„%1“ ist keine MyDrive-Sicherung: Der oberste JSON-Wert ist kein Objekt.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a readable CSV file: %2 (line %3, column %4).</source>
        <translation>„%1“ ist keine lesbare CSV-Datei: %2 (Zeile %3, Spalte %4).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a readable GeoJSON file: %2.</source>
        <translation>„%1“ ist keine lesbare GeoJSON-Datei: %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a readable GeoJSON file: %2 (line %3, column %4).</source>
        <translation>„%1“ ist keine lesbare GeoJSON-Datei: %2 (Zeile %3, Spalte %4).</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: Google&apos;s saved lists hold no coordinates for these places (entries without a position: %2).</source>
        <translation>„%1“ kann nicht gelesen werden: Googles gespeicherte Listen enthalten für diese Orte keine Koordinaten (Einträge ohne Position: %2).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a readable KMZ file: %2.</source>
        <translation>„%1“ ist keine lesbare KMZ-Datei: %2.</translation>
    </message>
    <message>
        <source>a quoted field is not closed</source>
        <translation>ein Feld in Anführungszeichen wird nicht geschlossen</translation>
    </message>
    <message>
        <source>text follows a closing quote</source>
        <translation>auf ein schließendes Anführungszeichen folgt Text</translation>
    </message>
    <message>
        <source>the header names no latitude and longitude columns</source>
        <translation>die Kopfzeile nennt keine Spalten für Breite und Länge</translation>
    </message>
    <message>
        <source>the encoding &quot;%1&quot; is not supported</source>
        <translation>die Kodierung „%1“ wird nicht unterstützt</translation>
    </message>
    <message>
        <source>entity declarations are not allowed</source>
        <translation>Entity-Deklarationen sind nicht erlaubt</translation>
    </message>
    <message>
        <source>elements are nested deeper than %1 levels</source>
        <translation>Elemente sind tiefer als %1 Ebenen verschachtelt</translation>
    </message>
    <message>
        <source>a text is longer than %1</source>
        <translation>ein Text ist länger als %1</translation>
    </message>
    <message>
        <source>its top-level value is not a FeatureCollection or a Feature</source>
        <translation>der oberste Wert ist keine FeatureCollection und kein Feature</translation>
    </message>
    <message>
        <source>it is not a zip archive</source>
        <translation>es ist kein ZIP-Archiv</translation>
    </message>
    <message>
        <source>its table of contents is damaged</source>
        <translation>das Inhaltsverzeichnis ist beschädigt</translation>
    </message>
    <message>
        <source>it holds no .kml document</source>
        <translation>es enthält kein .kml-Dokument</translation>
    </message>
    <message>
        <source>its document is encrypted</source>
        <translation>das Dokument ist verschlüsselt</translation>
    </message>
    <message>
        <source>its document cannot be unpacked</source>
        <translation>das Dokument kann nicht entpackt werden</translation>
    </message>
    <message>
        <source>its document is damaged</source>
        <translation>das Dokument ist beschädigt</translation>
    </message>
    <message>
        <source>its document is larger than %1</source>
        <translation>das Dokument ist größer als %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be decompressed: there is not enough memory.</source>
        <translation>„%1“ kann nicht entpackt werden: Der Arbeitsspeicher reicht nicht aus.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be decompressed: its content is larger than %2.</source>
        <translation>„%1“ kann nicht entpackt werden: Der Inhalt ist größer als %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be decompressed: the compressed data ends too early, the file is truncated.</source>
        <translation>„%1“ kann nicht entpackt werden: Die komprimierten Daten enden zu früh, die Datei ist unvollständig.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be decompressed: it is not gzip or zlib data, or it is damaged (%2).</source>
        <translation>„%1“ kann nicht entpackt werden: Es sind keine gzip- oder zlib-Daten, oder sie sind beschädigt (%2).</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: the file is read-only.</source>
        <translation>„%1“ kann nicht geschrieben werden: Die Datei ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: the file system is read-only.</source>
        <translation>„%1“ kann nicht geschrieben werden: Das Dateisystem ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was saved, but it may be lost if the device is pulled out now: %2</source>
        <translation>„%1“ wurde gespeichert, kann aber verloren gehen, wenn das Gerät jetzt abgezogen wird: %2</translation>
    </message>
    <message>
        <source>Cannot create &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>The list is too large for an OV2 file.</source>
        <translation>Die Liste ist zu groß für eine OV2-Datei.</translation>
    </message>
    <message>
        <source>The category name is empty.</source>
        <translation>Der Kategoriename ist leer.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be a category name.</source>
        <translation>„%1“ kann kein Kategoriename sein.</translation>
    </message>
    <message>
        <source>The category name &quot;%1&quot; may hold only ASCII letters, digits, blanks and punctuation other than &lt;&gt;:&quot;/\|?*.</source>
        <translation>Der Kategoriename „%1“ darf nur ASCII-Buchstaben, Ziffern, Leerzeichen und andere Satzzeichen als &lt;&gt;:&quot;/\|?* enthalten.</translation>
    </message>
    <message>
        <source>The category name &quot;%1&quot; must not end in a dot or a blank.</source>
        <translation>Der Kategoriename „%1“ darf nicht auf einen Punkt oder ein Leerzeichen enden.</translation>
    </message>
    <message>
        <source>The category name &quot;%1&quot; is too long: a device takes at most %2 characters.</source>
        <translation>Der Kategoriename „%1“ ist zu lang: Ein Gerät nimmt höchstens %2 Zeichen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be a category name: Windows keeps it for a device.</source>
        <translation>„%1“ kann kein Kategoriename sein: Windows hält den Namen für ein Gerät frei.</translation>
    </message>
    <message>
        <source>%1 Nothing on the device was changed.</source>
        <translation>%1 Auf dem Gerät wurde nichts geändert.</translation>
    </message>
    <message>
        <source>%1 Only the icon &quot;%2&quot; was written; &quot;%3&quot; was not.</source>
        <translation>%1 Nur das Symbol „%2“ wurde geschrieben, „%3“ nicht.</translation>
    </message>
    <message>
        <source>The category &quot;%1&quot; exists already: &quot;%2&quot;.</source>
        <translation>Die Kategorie „%1“ ist schon vorhanden: „%2“.</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot; as a picture: %2</source>
        <translation>„%1“ kann nicht als Bild gelesen werden: %2</translation>
    </message>
    <message>
        <source>not a valid SVG file</source>
        <translation>keine gültige SVG-Datei</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds no points: its features are lines or areas, and only points become POIs.</source>
        <translation>„%1“ enthält keine Punkte: Die Features der Datei sind Linien oder Flächen, und nur Punkte werden zu POIs.</translation>
    </message>
    <message>
        <source>There is no category &quot;%1&quot; in &quot;%2&quot;.</source>
        <translation>In „%2“ gibt es keine Kategorie „%1“.</translation>
    </message>
    <message>
        <source>Cannot rename &quot;%1&quot; to &quot;%2&quot;: %3</source>
        <translation>„%1“ kann nicht in „%2“ umbenannt werden: %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not renamed.</source>
        <translation>„%1“ wurde nicht umbenannt.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is now &quot;%2&quot;.</source>
        <translation>„%1“ heißt jetzt „%2“.</translation>
    </message>
    <message>
        <source>Cannot rename &quot;%1&quot;: &quot;%2&quot; is in the way.</source>
        <translation>„%1“ kann nicht umbenannt werden: „%2“ steht im Weg.</translation>
    </message>
    <message>
        <source>Cannot remove &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht entfernt werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was removed.</source>
        <translation>„%1“ wurde entfernt.</translation>
    </message>
    <message>
        <source>Unreadable bytes were skipped: %1 bytes in all, the first at byte %2; stretches skipped: %3.</source>
        <translation>Unlesbare Bytes wurden übersprungen: %1 Bytes insgesamt, das erste bei Byte %2; übersprungene Abschnitte: %3.</translation>
    </message>
    <message>
        <source>The file ends inside the record at byte %1.</source>
        <translation>Die Datei endet mitten im Eintrag bei Byte %1.</translation>
    </message>
    <message>
        <source>Reading stopped at byte %1: %2</source>
        <translation>Das Lesen brach bei Byte %1 ab: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is damaged and was left as it was: %2</source>
        <translation>„%1“ ist beschädigt und blieb, wie es war: %2</translation>
    </message>
</context>
<context>
    <name>TChangeName</name>
    <message>
        <source>Enter the translation Text in the following field. Use a * as placeholder for the old name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Translation text</source>
        <translation>Translation text</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TEditPOI</name>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Longitude:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latitude:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TMain</name>
    <message>
        <source>There is not enough memory for this operation.</source>
        <translation>Für diesen Vorgang reicht der Arbeitsspeicher nicht aus.</translation>
    </message>
    <message>
        <source>Open your MyDrive backup (%1) or a POI file (%2)</source>
        <translation>Öffnen Sie Ihre MyDrive-Sicherung (%1) oder eine POI-Datei (%2)</translation>
    </message>
    <message>
        <source>Entries skipped for lack of usable coordinates: %1.</source>
        <translation>Einträge ohne verwendbare Koordinaten übersprungen: %1.</translation>
    </message>
    <message>
        <source>Open the POI file of your device (%1), or copy favourites into a new list</source>
        <translation>Öffnen Sie die POI-Datei Ihres Geräts (%1) oder kopieren Sie Favoriten in eine neue Liste</translation>
    </message>
    <message>
        <source>Check All</source>
        <translation>Alle markieren</translation>
    </message>
    <message>
        <source>Check None</source>
        <translation>Keine markieren</translation>
    </message>
    <message>
        <source>Each list opens one file: please drop a single file.</source>
        <translation>Jede Liste öffnet eine Datei: Bitte legen Sie eine einzelne Datei ab.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder: please drop a file.</source>
        <translation>„%1“ ist ein Ordner: Bitte legen Sie eine Datei ab.</translation>
    </message>
    <message>
        <source>A MyDrive backup opens on the left side: please drop it on the left list.</source>
        <translation>Ein MyDrive-Backup wird auf der linken Seite geöffnet: Bitte legen Sie es auf der linken Liste ab.</translation>
    </message>
    <message>
        <source>Recent files</source>
        <translation>Zuletzt verwendete Dateien</translation>
    </message>
    <message>
        <source>No recent files</source>
        <translation>Keine zuletzt verwendeten Dateien</translation>
    </message>
    <message>
        <source>Clear recent files</source>
        <translation>Liste der zuletzt verwendeten Dateien leeren</translation>
    </message>
    <message>
        <source>&quot;%1&quot; no longer exists; it was removed from the recent files.</source>
        <translation>„%1“ gibt es nicht mehr; die Datei wurde aus den zuletzt verwendeten Dateien entfernt.</translation>
    </message>
    <message>
        <source>Right-click for recent files</source>
        <translation>Rechtsklick für zuletzt verwendete Dateien</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>%1 of %2 shown</source>
        <translation>%1 von %2 angezeigt</translation>
    </message>
    <message>
        <source>Check shown</source>
        <translation>Angezeigte abhaken</translation>
    </message>
    <message>
        <source>Uncheck shown</source>
        <translation>Angezeigte nicht abhaken</translation>
    </message>
    <message>
        <source>Checked rows hidden by the filter take part as well: %1.</source>
        <translation>Abgehakte Zeilen, die der Filter ausblendet, werden ebenfalls berücksichtigt:&#xa0;%1.</translation>
    </message>
    <message>
        <source>Rows hidden by the filter are saved as well: %1.</source>
        <translation>Zeilen, die der Filter ausblendet, werden ebenfalls gespeichert:&#xa0;%1.</translation>
    </message>
    <message>
        <source>Also treat places within N m as present</source>
        <translation>Orte im Umkreis von N m auch als vorhanden werten</translation>
    </message>
    <message>
        <source>Save checked POIs as…</source>
        <translation>Markierte POIs speichern unter…</translation>
    </message>
    <message>
        <source>The POI list has changes that are not saved. Save them?</source>
        <translation>Die POI-Liste hat Änderungen, die nicht gespeichert sind. Speichern?</translation>
    </message>
    <message>
        <source>Opening… %p%</source>
        <translation>Öffnen… %p%</translation>
    </message>
    <message>
        <source>Comparing… %p%</source>
        <translation>Vergleichen… %p%</translation>
    </message>
    <message>
        <source>Renaming… %p%</source>
        <translation>Umbenennen… %p%</translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation>Speichern…</translation>
    </message>
    <message>
        <source>&amp;Device</source>
        <translation>&amp;Gerät</translation>
    </message>
    <message>
        <source>Save to device…</source>
        <translation>Auf dem Gerät speichern…</translation>
    </message>
    <message>
        <source>The POI list is empty.</source>
        <translation>Die POI-Liste ist leer.</translation>
    </message>
    <message>
        <source>Open &amp;Dump</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy to POI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open &amp;POI File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear POIs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete POIs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save POIs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit POIs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Categories on the device…</source>
        <translation>Kategorien auf dem Gerät…</translation>
    </message>
</context>
<context>
    <name>quillmere-cli</name>
    <message>
        <source>SOURCE_DATE_EPOCH is &quot;%1&quot;: it must be a whole number of seconds since 1970-01-01 UTC, at most 253402300799 (the end of the year 9999).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillmere::CategoryIconDialog</name>
    <message>
        <source>Icon of &quot;%1&quot;</source>
        <translation>Symbol von „%1“</translation>
    </message>
    <message>
        <source>Now:</source>
        <translation>Jetzt:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keines</translation>
    </message>
    <message>
        <source>A picture that is not a bitmap</source>
        <translation>Ein Bild, das keine Bitmap ist</translation>
    </message>
    <message>
        <source>&amp;New icon:</source>
        <translation>&amp;Neues Symbol:</translation>
    </message>
</context>
<context>
    <name>quillmere::CompareDistanceDialog</name>
    <message>
        <source>Also treat places within N m as present</source>
        <translation>Orte im Umkreis von N m auch als vorhanden werten</translation>
    </message>
    <message>
        <source>&amp;Distance:</source>
        <translation>&amp;Abstand:</translation>
    </message>
    <message>
        <source> m</source>
        <translation> m</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>A favourite also counts as present when the POI list has a place within this distance and none with its ID or name. The distance is kept until the program ends.</source>
        <translation>Ein Favorit gilt auch dann als vorhanden, wenn die POI-Liste einen Ort in diesem Abstand hat und keinen mit seiner ID oder seinem Namen. Der Abstand gilt bis zum Ende des Programms.</translation>
    </message>
    <message>
        <source>Found by ID: %1, by name: %2, by distance: %3</source>
        <translation>Gefunden über ID: %1, über Namen: %2, über Abstand: %3</translation>
    </message>
</context>
<context>
    <name>quillmere::DeviceCategoriesDialog</name>
    <message>
        <source>Categories on the device</source>
        <translation>Kategorien auf dem Gerät</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>POIs</source>
        <translation>POIs</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Damage</source>
        <translation>Beschädigung</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Opens the category in the POI list; Save writes it back</source>
        <translation>Öffnet die Kategorie in der POI-Liste; Speichern schreibt sie zurück</translation>
    </message>
    <message>
        <source>Re-inde&amp;x</source>
        <translation>Neu &amp;indizieren</translation>
    </message>
    <message>
        <source>Writes the file anew with the index, so the device shows it faster</source>
        <translation>Schreibt die Datei neu mit dem Index, damit das Gerät sie schneller zeigt</translation>
    </message>
    <message>
        <source>Re&amp;name...</source>
        <translation>&amp;Umbenennen...</translation>
    </message>
    <message>
        <source>Change &amp;icon...</source>
        <translation>S&amp;ymbol ändern...</translation>
    </message>
    <message>
        <source>Re&amp;move...</source>
        <translation>&amp;Entfernen...</translation>
    </message>
    <message>
        <source>indexed</source>
        <translation>indiziert</translation>
    </message>
    <message>
        <source>plain</source>
        <translation>ohne Index</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is open in the POI list, which has changes that are not saved. Save the list (an .ov2 file on the device is saved with the index) or undo its changes first.</source>
        <translation>„%1“ ist in der POI-Liste geöffnet, die ungespeicherte Änderungen hat. Speichern Sie zuerst die Liste (eine .ov2-Datei auf dem Gerät wird mit Index gespeichert) oder machen Sie ihre Änderungen rückgängig.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is damaged: %2
Re-index the POIs that can be read? What cannot be read is lost.</source>
        <translation>„%1“ ist beschädigt: %2
Die lesbaren POIs neu indizieren? Was nicht gelesen werden kann, geht verloren.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is indexed now; POIs: %2.</source>
        <translation>„%1“ ist jetzt indiziert; POIs: %2.</translation>
    </message>
    <message>
        <source>Records that could not be read and are gone: %1.</source>
        <translation>Nicht lesbare Einträge, die verloren sind: %1.</translation>
    </message>
    <message>
        <source>Rename category</source>
        <translation>Kategorie umbenennen</translation>
    </message>
    <message>
        <source>New name of the category &quot;%1&quot;:</source>
        <translation>Neuer Name der Kategorie „%1“:</translation>
    </message>
    <message>
        <source>Remove the category &quot;%1&quot; from the device? These files are deleted:
%2</source>
        <translation>Die Kategorie „%1“ vom Gerät entfernen? Diese Dateien werden gelöscht:
%2</translation>
    </message>
</context>
<context>
    <name>quillmere::DeviceChoice</name>
    <message>
        <source>&amp;Device:</source>
        <translation>&amp;Gerät:</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>A&amp;ktualisieren</translation>
    </message>
    <message>
        <source>No device found</source>
        <translation>Kein Gerät gefunden</translation>
    </message>
    <message>
        <source>Connect the device by USB and refresh. Newer devices that sync only through MyDrive do not appear as a drive: save the list as a file and import it on the MyDrive web site instead.</source>
        <translation>Schließen Sie das Gerät per USB an und aktualisieren Sie. Neuere Geräte, die nur über MyDrive synchronisieren, erscheinen nicht als Laufwerk: Speichern Sie die Liste dann als Datei und importieren Sie sie auf der MyDrive-Website.</translation>
    </message>
    <message>
        <source>%1 (map %2)</source>
        <translation>%1 (Karte %2)</translation>
    </message>
</context>
<context>
    <name>quillmere::DeviceSaveDialog</name>
    <message>
        <source>Save to device</source>
        <translation>Auf dem Gerät speichern</translation>
    </message>
    <message>
        <source>&amp;Category:</source>
        <translation>&amp;Kategorie:</translation>
    </message>
    <message>
        <source>&amp;Icon:</source>
        <translation>&amp;Symbol:</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>The category &quot;%1&quot; exists on the device already:
%2
Replace it?</source>
        <translation>Die Kategorie „%1“ ist auf dem Gerät schon vorhanden:
%2
Ersetzen?</translation>
    </message>
    <message>
        <source>Removed, left by an earlier save that was interrupted:
%1</source>
        <translation>Entfernt, von einem früheren, abgebrochenen Speichern übrig:
%1</translation>
    </message>
    <message>
        <source>Written to the device:
%1</source>
        <translation>Auf das Gerät geschrieben:
%1</translation>
    </message>
    <message>
        <source>One category per &amp;layer</source>
        <translation>Eine Kategorie je &amp;Ebene</translation>
    </message>
    <message>
        <source>Each layer of the file becomes a category of its own, named after the layer and with the layer&apos;s icon.</source>
        <translation>Jede Ebene der Datei wird eine eigene Kategorie, benannt nach der Ebene und mit deren Symbol.</translation>
    </message>
    <message>
        <source>The list has changed since it was opened, so its layers no longer match it. Open the file again to save it as one category per layer.</source>
        <translation>Die Liste wurde seit dem Öffnen geändert, daher passen ihre Ebenen nicht mehr zu ihr. Öffnen Sie die Datei erneut, um sie als eine Kategorie je Ebene zu speichern.</translation>
    </message>
    <message>
        <source>Only a list opened from a file with several layers (the folders of a KML or KMZ file, a &quot;category&quot; column of a CSV file) can be saved as one category per layer.</source>
        <translation>Nur eine Liste aus einer Datei mit mehreren Ebenen (den Ordnern einer KML- oder KMZ-Datei, einer Spalte „category“ einer CSV-Datei) kann als eine Kategorie je Ebene gespeichert werden.</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>POIs</source>
        <translation>POIs</translation>
    </message>
    <message>
        <source>These categories exist on the device already:
%1
Replace them?</source>
        <translation>Diese Kategorien sind auf dem Gerät schon vorhanden:
%1
Ersetzen?</translation>
    </message>
    <message>
        <source>Written to the device before that:
%1</source>
        <translation>Davor auf das Gerät geschrieben:
%1</translation>
    </message>
</context>
<context>
    <name>quillmere::IconChoice</name>
    <message>
        <source>star</source>
        <translation>Stern</translation>
    </message>
    <message>
        <source>heart</source>
        <translation>Herz</translation>
    </message>
    <message>
        <source>home</source>
        <translation>Zuhause</translation>
    </message>
    <message>
        <source>fuel</source>
        <translation>Tankstelle</translation>
    </message>
    <message>
        <source>food</source>
        <translation>Essen</translation>
    </message>
    <message>
        <source>camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>parking</source>
        <translation>Parkplatz</translation>
    </message>
    <message>
        <source>flag</source>
        <translation>Flagge</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keines</translation>
    </message>
    <message>
        <source>&amp;Picture...</source>
        <translation>&amp;Bild...</translation>
    </message>
    <message>
        <source>Icon picture</source>
        <translation>Bild für das Symbol</translation>
    </message>
    <message>
        <source>Pictures|*.png;*.jpg;*.jpeg;*.svg;*.bmp|All files|*</source>
        <translation>Bilder|*.png;*.jpg;*.jpeg;*.svg;*.bmp|Alle Dateien|*</translation>
    </message>
</context>
<context>
    <name>quillmere::MapIntegration</name>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Map</source>
        <translation>&amp;Karte</translation>
    </message>
    <message>
        <source>Show on map</source>
        <translation>Auf der Karte zeigen</translation>
    </message>
    <message>
        <source>The list&apos;s filter hides this row.</source>
        <translation>Der Filter der Liste blendet diese Zeile aus.</translation>
    </message>
</context>
<context>
    <name>quillmere::MapView</name>
    <message>
        <source>Favourites (backup)</source>
        <translation>Favoriten (Sicherung)</translation>
    </message>
    <message>
        <source>POI file</source>
        <translation>POI-Datei</translation>
    </message>
    <message>
        <source>Larger, with a dark rim: checked</source>
        <translation>Größer, mit dunklem Rand: abgehakt</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>E</source>
        <translation>O</translation>
    </message>
    <message>
        <source>W</source>
        <translation>W</translation>
    </message>
</context>
<context>
    <name>quillmere::MapWindow</name>
    <message>
        <source>Map</source>
        <translation>Karte</translation>
    </message>
    <message>
        <source>Fit all</source>
        <translation>Alles zeigen</translation>
    </message>
    <message>
        <source>Show all points (Home)</source>
        <translation>Alle Punkte zeigen (Pos1)</translation>
    </message>
    <message>
        <source>Fit checked</source>
        <translation>Abgehakte zeigen</translation>
    </message>
    <message>
        <source>Show the checked points</source>
        <translation>Die abgehakten Punkte zeigen</translation>
    </message>
    <message>
        <source>Shift+drag checks on:</source>
        <translation>Umschalt+Ziehen hakt ab in:</translation>
    </message>
    <message>
        <source>Favourites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>POI file</source>
        <translation>POI-Datei</translation>
    </message>
    <message>
        <source>Find places closer than N m...</source>
        <translation>Orte näher als N m …</translation>
    </message>
    <message>
        <source>Places with another within %1 m: %2</source>
        <translation>Orte mit einem anderen im Umkreis von %1 m: %2</translation>
    </message>
    <message>
        <source>Show OpenStreetMap tiles</source>
        <translation>OpenStreetMap-Kacheln</translation>
    </message>
    <message>
        <source>Load map tiles from the Internet (OpenStreetMap); off, the map needs no network</source>
        <translation>Kartenkacheln aus dem Internet laden (OpenStreetMap); ausgeschaltet braucht die Karte kein Netz</translation>
    </message>
    <message>
        <source>Some map tiles could not be loaded (%1); the offline map shows there.</source>
        <translation>Einige Kartenkacheln konnten nicht geladen werden (%1); dort zeigt sich die Offline-Karte.</translation>
    </message>
</context>
<context>
    <name>quillmere::NearbyDialog</name>
    <message>
        <source>Find places closer than N m</source>
        <translation>Orte näher als N m finden</translation>
    </message>
    <message>
        <source>&amp;Distance:</source>
        <translation>&amp;Abstand:</translation>
    </message>
    <message>
        <source> m</source>
        <translation> m</translation>
    </message>
    <message>
        <source>Checks exactly the places of the chosen side that have another place within this distance.</source>
        <translation>Hakt auf der gewählten Seite genau die Orte ab, die einen anderen Ort in diesem Abstand haben.</translation>
    </message>
</context>
<context>
    <name>quillmere::NumberBox</name>
    <message>
        <source>Not a number. Use a point or a comma as the decimal mark, without thousands separators.</source>
        <translation>Keine Zahl. Verwenden Sie Punkt oder Komma als Dezimalzeichen, ohne Tausendertrennzeichen.</translation>
    </message>
</context>
<context>
    <name>quillmere::QtDialogs</name>
    <message>
        <source>Bestätigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Informationen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillmere::SaveChangesBox</name>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>quillmere::TileLoader</name>
    <message>
        <source>HTTP status %1</source>
        <translation>HTTP-Status %1</translation>
    </message>
</context>
<context>
    <name>quillmere::UndoTexts</name>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Wiederholen: %1</translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>%1 öffnen</translation>
    </message>
    <message>
        <source>Copy 1 POI</source>
        <translation>1 POI kopieren</translation>
    </message>
    <message>
        <source>Copy %1 POIs</source>
        <translation>%1 POIs kopieren</translation>
    </message>
    <message>
        <source>New POI list</source>
        <translation>Neue POI-Liste</translation>
    </message>
    <message>
        <source>Edit POI</source>
        <translation>POI bearbeiten</translation>
    </message>
    <message>
        <source>Rename 1 POI</source>
        <translation>1 POI umbenennen</translation>
    </message>
    <message>
        <source>Rename %1 POIs</source>
        <translation>%1 POIs umbenennen</translation>
    </message>
    <message>
        <source>Delete 1 POI</source>
        <translation>1 POI löschen</translation>
    </message>
    <message>
        <source>Delete %1 POIs</source>
        <translation>%1 POIs löschen</translation>
    </message>
    <message>
        <source>Clear the POI list</source>
        <translation>POI-Liste leeren</translation>
    </message>
</context>
<context>
    <name>quillmere::VersionCheck</name>
    <message>
        <source>%1 (HTTP status %2)</source>
        <translation>%1 (HTTP-Status %2)</translation>
    </message>
    <message>
        <source>Error transferring %1 - no answer within %2 seconds</source>
        <translation>Fehler bei der Übertragung von %1 – keine Antwort innerhalb von %2 Sekunden</translation>
    </message>
</context>
</TS>
