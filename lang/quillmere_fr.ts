<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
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
        <translation>Impossible d&apos;ouvrir «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>Impossible de lire «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: the file is larger than %2.</source>
        <translation>Impossible de lire «&#xa0;%1&#xa0;»&#xa0;: le fichier dépasse %2.</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: there is not enough memory.</source>
        <translation>Impossible de lire «&#xa0;%1&#xa0;»&#xa0;: la mémoire est insuffisante.</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1&#xa0;Mio</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1&#xa0;octets</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a readable XML file: %2 (line %3, column %4).</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;est pas un fichier XML lisible&#xa0;: %2 (ligne %3, colonne %4).</translation>
    </message>
    <message>
        <source>it declares an entity, which is not allowed</source>
        <translation>il déclare une entité, ce qui n&apos;est pas permis</translation>
    </message>
    <message>
        <source>undefined entity &quot;%1&quot;</source>
        <translation>entité non définie «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a MyDrive backup: its top-level JSON value is not an object.</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;est pas une sauvegarde MyDrive&#xa0;: sa valeur JSON de premier niveau n&apos;est pas un objet.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a readable CSV file: %2 (line %3, column %4).</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;est pas un fichier CSV lisible&#xa0;: %2 (ligne %3, colonne %4).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a readable GeoJSON file: %2.</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;est pas un fichier GeoJSON lisible&#xa0;: %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a readable GeoJSON file: %2 (line %3, column %4).</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;est pas un fichier GeoJSON lisible&#xa0;: %2 (ligne %3, colonne %4).</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: Google&apos;s saved lists hold no coordinates for these places (entries without a position: %2).</source>
        <translation>Impossible de lire «&#xa0;%1&#xa0;»&#xa0;: les listes enregistrées de Google ne contiennent pas de coordonnées pour ces lieux (entrées sans position&#xa0;: %2).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a readable KMZ file: %2.</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;est pas un fichier KMZ lisible&#xa0;: %2.</translation>
    </message>
    <message>
        <source>a quoted field is not closed</source>
        <translation>un champ entre guillemets n&apos;est pas fermé</translation>
    </message>
    <message>
        <source>text follows a closing quote</source>
        <translation>du texte suit un guillemet fermant</translation>
    </message>
    <message>
        <source>the header names no latitude and longitude columns</source>
        <translation>l&apos;en-tête ne nomme pas de colonnes de latitude et de longitude</translation>
    </message>
    <message>
        <source>the encoding &quot;%1&quot; is not supported</source>
        <translation>l&apos;encodage «&#xa0;%1&#xa0;» n&apos;est pas pris en charge</translation>
    </message>
    <message>
        <source>entity declarations are not allowed</source>
        <translation>les déclarations d&apos;entités ne sont pas autorisées</translation>
    </message>
    <message>
        <source>elements are nested deeper than %1 levels</source>
        <translation>des éléments sont imbriqués sur plus de %1 niveaux</translation>
    </message>
    <message>
        <source>a text is longer than %1</source>
        <translation>un texte dépasse %1</translation>
    </message>
    <message>
        <source>its top-level value is not a FeatureCollection or a Feature</source>
        <translation>sa valeur de premier niveau n&apos;est ni une FeatureCollection ni une Feature</translation>
    </message>
    <message>
        <source>it is not a zip archive</source>
        <translation>ce n&apos;est pas une archive zip</translation>
    </message>
    <message>
        <source>its table of contents is damaged</source>
        <translation>sa table des matières est endommagée</translation>
    </message>
    <message>
        <source>it holds no .kml document</source>
        <translation>elle ne contient aucun document .kml</translation>
    </message>
    <message>
        <source>its document is encrypted</source>
        <translation>son document est chiffré</translation>
    </message>
    <message>
        <source>its document cannot be unpacked</source>
        <translation>son document ne peut pas être décompressé</translation>
    </message>
    <message>
        <source>its document is damaged</source>
        <translation>son document est endommagé</translation>
    </message>
    <message>
        <source>its document is larger than %1</source>
        <translation>son document dépasse %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be decompressed: there is not enough memory.</source>
        <translation>Impossible de décompresser «&#xa0;%1&#xa0;»&#xa0;: la mémoire est insuffisante.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be decompressed: its content is larger than %2.</source>
        <translation>Impossible de décompresser «&#xa0;%1&#xa0;»&#xa0;: son contenu dépasse %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be decompressed: the compressed data ends too early, the file is truncated.</source>
        <translation>Impossible de décompresser «&#xa0;%1&#xa0;»&#xa0;: les données compressées s&apos;arrêtent trop tôt, le fichier est tronqué.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be decompressed: it is not gzip or zlib data, or it is damaged (%2).</source>
        <translation>Impossible de décompresser «&#xa0;%1&#xa0;»&#xa0;: ce ne sont pas des données gzip ou zlib, ou elles sont endommagées (%2).</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>Impossible d&apos;écrire «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: the file is read-only.</source>
        <translation>Impossible d&apos;écrire «&#xa0;%1&#xa0;»&#xa0;: le fichier est en lecture seule.</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: the file system is read-only.</source>
        <translation>Impossible d&apos;écrire «&#xa0;%1&#xa0;»&#xa0;: le système de fichiers est en lecture seule.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was saved, but it may be lost if the device is pulled out now: %2</source>
        <translation>«&#xa0;%1&#xa0;» a été enregistré, mais risque d&apos;être perdu si l&apos;appareil est débranché maintenant&#xa0;: %2</translation>
    </message>
    <message>
        <source>Cannot create &quot;%1&quot;: %2</source>
        <translation>Impossible de créer «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>The list is too large for an OV2 file.</source>
        <translation>La liste est trop grande pour un fichier OV2.</translation>
    </message>
    <message>
        <source>The category name is empty.</source>
        <translation>Le nom de catégorie est vide.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be a category name.</source>
        <translation>«&#xa0;%1&#xa0;» ne peut pas être un nom de catégorie.</translation>
    </message>
    <message>
        <source>The category name &quot;%1&quot; may hold only ASCII letters, digits, blanks and punctuation other than &lt;&gt;:&quot;/\|?*.</source>
        <translation>Le nom de catégorie «&#xa0;%1&#xa0;» ne peut contenir que des lettres ASCII, des chiffres, des espaces et une ponctuation autre que &lt;&gt;:&quot;/\|?*.</translation>
    </message>
    <message>
        <source>The category name &quot;%1&quot; must not end in a dot or a blank.</source>
        <translation>Le nom de catégorie «&#xa0;%1&#xa0;» ne doit pas finir par un point ou une espace.</translation>
    </message>
    <message>
        <source>The category name &quot;%1&quot; is too long: a device takes at most %2 characters.</source>
        <translation>Le nom de catégorie «&#xa0;%1&#xa0;» est trop long&#xa0;: un appareil en accepte au plus %2 caractères.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be a category name: Windows keeps it for a device.</source>
        <translation>«&#xa0;%1&#xa0;» ne peut pas être un nom de catégorie&#xa0;: Windows le réserve à un périphérique.</translation>
    </message>
    <message>
        <source>%1 Nothing on the device was changed.</source>
        <translation>%1 Rien n&apos;a été modifié sur l&apos;appareil.</translation>
    </message>
    <message>
        <source>%1 Only the icon &quot;%2&quot; was written; &quot;%3&quot; was not.</source>
        <translation>%1 Seule l&apos;icône «&#xa0;%2&#xa0;» a été écrite, «&#xa0;%3&#xa0;» ne l&apos;a pas été.</translation>
    </message>
    <message>
        <source>The category &quot;%1&quot; exists already: &quot;%2&quot;.</source>
        <translation>La catégorie «&#xa0;%1&#xa0;» existe déjà&#xa0;: «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot; as a picture: %2</source>
        <translation>Impossible de lire «&#xa0;%1&#xa0;» comme image&#xa0;: %2</translation>
    </message>
    <message>
        <source>not a valid SVG file</source>
        <translation>fichier SVG non valide</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds no points: its features are lines or areas, and only points become POIs.</source>
        <translation>«&#xa0;%1&#xa0;» ne contient aucun point&#xa0;: ses Features sont des lignes ou des surfaces, et seuls les points deviennent des POI.</translation>
    </message>
    <message>
        <source>There is no category &quot;%1&quot; in &quot;%2&quot;.</source>
        <translation>Il n&apos;y a pas de catégorie «&#xa0;%1&#xa0;» dans «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>Cannot rename &quot;%1&quot; to &quot;%2&quot;: %3</source>
        <translation>Impossible de renommer «&#xa0;%1&#xa0;» en «&#xa0;%2&#xa0;»&#xa0;: %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not renamed.</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;a pas été renommé.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is now &quot;%2&quot;.</source>
        <translation>«&#xa0;%1&#xa0;» s&apos;appelle maintenant «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>Cannot rename &quot;%1&quot;: &quot;%2&quot; is in the way.</source>
        <translation>Impossible de renommer «&#xa0;%1&#xa0;»&#xa0;: «&#xa0;%2&#xa0;» est dans le chemin.</translation>
    </message>
    <message>
        <source>Cannot remove &quot;%1&quot;: %2</source>
        <translation>Impossible de supprimer «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was removed.</source>
        <translation>«&#xa0;%1&#xa0;» a été supprimé.</translation>
    </message>
    <message>
        <source>Unreadable bytes were skipped: %1 bytes in all, the first at byte %2; stretches skipped: %3.</source>
        <translation>Des octets illisibles ont été ignorés&#xa0;: %1&#xa0;octets en tout, le premier à l&apos;octet %2&#xa0;; passages ignorés&#xa0;: %3.</translation>
    </message>
    <message>
        <source>The file ends inside the record at byte %1.</source>
        <translation>Le fichier se termine au milieu de l&apos;enregistrement à l&apos;octet %1.</translation>
    </message>
    <message>
        <source>Reading stopped at byte %1: %2</source>
        <translation>La lecture s&apos;est arrêtée à l&apos;octet %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is damaged and was left as it was: %2</source>
        <translation>«&#xa0;%1&#xa0;» est endommagé et a été laissé tel quel&#xa0;: %2</translation>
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
        <translation>La mémoire est insuffisante pour cette opération.</translation>
    </message>
    <message>
        <source>Open your MyDrive backup (%1) or a POI file (%2)</source>
        <translation>Ouvrez votre sauvegarde MyDrive (%1) ou un fichier de POIs (%2)</translation>
    </message>
    <message>
        <source>Entries skipped for lack of usable coordinates: %1.</source>
        <translation>Entrées ignorées faute de coordonnées utilisables&#xa0;: %1.</translation>
    </message>
    <message>
        <source>Open the POI file of your device (%1), or copy favourites into a new list</source>
        <translation>Ouvrez le fichier de POIs de votre appareil (%1) ou copiez des favoris dans une nouvelle liste</translation>
    </message>
    <message>
        <source>Check All</source>
        <translation>Tout cocher</translation>
    </message>
    <message>
        <source>Check None</source>
        <translation>Tout décocher</translation>
    </message>
    <message>
        <source>Each list opens one file: please drop a single file.</source>
        <translation>Chaque liste ouvre un seul fichier&#xa0;: veuillez déposer un seul fichier.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder: please drop a file.</source>
        <translation>«&#xa0;%1&#xa0;» est un dossier&#xa0;: veuillez déposer un fichier.</translation>
    </message>
    <message>
        <source>A MyDrive backup opens on the left side: please drop it on the left list.</source>
        <translation>Une sauvegarde MyDrive s’ouvre du côté gauche&#xa0;: veuillez la déposer sur la liste de gauche.</translation>
    </message>
    <message>
        <source>Recent files</source>
        <translation>Fichiers récents</translation>
    </message>
    <message>
        <source>No recent files</source>
        <translation>Aucun fichier récent</translation>
    </message>
    <message>
        <source>Clear recent files</source>
        <translation>Effacer la liste des fichiers récents</translation>
    </message>
    <message>
        <source>&quot;%1&quot; no longer exists; it was removed from the recent files.</source>
        <translation>«&#xa0;%1&#xa0;» n’existe plus&#xa0;; le fichier a été retiré des fichiers récents.</translation>
    </message>
    <message>
        <source>Right-click for recent files</source>
        <translation>Clic droit pour les fichiers récents</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>%1 of %2 shown</source>
        <translation>%1 sur %2 affichés</translation>
    </message>
    <message>
        <source>Check shown</source>
        <translation>Cocher les lignes affichées</translation>
    </message>
    <message>
        <source>Uncheck shown</source>
        <translation>Décocher les lignes affichées</translation>
    </message>
    <message>
        <source>Checked rows hidden by the filter take part as well: %1.</source>
        <translation>Les lignes cochées masquées par le filtre sont aussi prises en compte&#xa0;:&#xa0;%1.</translation>
    </message>
    <message>
        <source>Rows hidden by the filter are saved as well: %1.</source>
        <translation>Les lignes masquées par le filtre sont aussi enregistrées&#xa0;:&#xa0;%1.</translation>
    </message>
    <message>
        <source>Also treat places within N m as present</source>
        <translation>Considérer aussi comme présents les lieux à moins de N&#xa0;m</translation>
    </message>
    <message>
        <source>Save checked POIs as…</source>
        <translation>Enregistrer les POI cochés sous…</translation>
    </message>
    <message>
        <source>The POI list has changes that are not saved. Save them?</source>
        <translation>La liste de POI contient des modifications non enregistrées. Les enregistrer&#xa0;?</translation>
    </message>
    <message>
        <source>Opening… %p%</source>
        <translation>Ouverture… %p%</translation>
    </message>
    <message>
        <source>Comparing… %p%</source>
        <translation>Comparaison… %p%</translation>
    </message>
    <message>
        <source>Renaming… %p%</source>
        <translation>Renommage… %p%</translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation>Enregistrement…</translation>
    </message>
    <message>
        <source>&amp;Device</source>
        <translation>&amp;Appareil</translation>
    </message>
    <message>
        <source>Save to device…</source>
        <translation>Enregistrer sur l&apos;appareil…</translation>
    </message>
    <message>
        <source>The POI list is empty.</source>
        <translation>La liste de POI est vide.</translation>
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
        <translation>Catégories sur l&apos;appareil…</translation>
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
        <translation>Icône de «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Now:</source>
        <translation>Actuelle&#xa0;:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>A picture that is not a bitmap</source>
        <translation>Une image qui n&apos;est pas un bitmap</translation>
    </message>
    <message>
        <source>&amp;New icon:</source>
        <translation>&amp;Nouvelle icône&#xa0;:</translation>
    </message>
</context>
<context>
    <name>quillmere::CompareDistanceDialog</name>
    <message>
        <source>Also treat places within N m as present</source>
        <translation>Considérer aussi comme présents les lieux à moins de N&#xa0;m</translation>
    </message>
    <message>
        <source>&amp;Distance:</source>
        <translation>&amp;Distance&#xa0;:</translation>
    </message>
    <message>
        <source> m</source>
        <translation>&#xa0;m</translation>
    </message>
    <message>
        <source>off</source>
        <translation>désactivé</translation>
    </message>
    <message>
        <source>A favourite also counts as present when the POI list has a place within this distance and none with its ID or name. The distance is kept until the program ends.</source>
        <translation>Un favori compte aussi comme présent quand la liste des POI a un lieu à cette distance ou moins et aucun avec son ID ou son nom. La distance est gardée jusqu&apos;à la fin du programme.</translation>
    </message>
    <message>
        <source>Found by ID: %1, by name: %2, by distance: %3</source>
        <translation>Trouvés par ID&#xa0;: %1, par nom&#xa0;: %2, par distance&#xa0;: %3</translation>
    </message>
</context>
<context>
    <name>quillmere::DeviceCategoriesDialog</name>
    <message>
        <source>Categories on the device</source>
        <translation>Catégories sur l&apos;appareil</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Catégorie</translation>
    </message>
    <message>
        <source>POIs</source>
        <translation>POI</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Damage</source>
        <translation>Dommages</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message>
        <source>Opens the category in the POI list; Save writes it back</source>
        <translation>Ouvre la catégorie dans la liste de POI&#xa0;; l&apos;enregistrement l&apos;y réécrit</translation>
    </message>
    <message>
        <source>Re-inde&amp;x</source>
        <translation>Réin&amp;dexer</translation>
    </message>
    <message>
        <source>Writes the file anew with the index, so the device shows it faster</source>
        <translation>Réécrit le fichier avec l&apos;index, pour que l&apos;appareil l&apos;affiche plus vite</translation>
    </message>
    <message>
        <source>Re&amp;name...</source>
        <translation>Re&amp;nommer...</translation>
    </message>
    <message>
        <source>Change &amp;icon...</source>
        <translation>Changer l&apos;&amp;icône...</translation>
    </message>
    <message>
        <source>Re&amp;move...</source>
        <translation>&amp;Supprimer...</translation>
    </message>
    <message>
        <source>indexed</source>
        <translation>indexé</translation>
    </message>
    <message>
        <source>plain</source>
        <translation>sans index</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is open in the POI list, which has changes that are not saved. Save the list (an .ov2 file on the device is saved with the index) or undo its changes first.</source>
        <translation>«&#xa0;%1&#xa0;» est ouvert dans la liste de POI, qui a des modifications non enregistrées. Enregistrez d&apos;abord la liste (un fichier .ov2 sur l&apos;appareil est enregistré avec l&apos;index) ou annulez ses modifications.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is damaged: %2
Re-index the POIs that can be read? What cannot be read is lost.</source>
        <translation>«&#xa0;%1&#xa0;» est endommagé&#xa0;: %2
Réindexer les POI lisibles&#xa0;? Ce qui ne peut pas être lu est perdu.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is indexed now; POIs: %2.</source>
        <translation>«&#xa0;%1&#xa0;» est maintenant indexé&#xa0;; POI&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Records that could not be read and are gone: %1.</source>
        <translation>Enregistrements illisibles, perdus&#xa0;: %1.</translation>
    </message>
    <message>
        <source>Rename category</source>
        <translation>Renommer la catégorie</translation>
    </message>
    <message>
        <source>New name of the category &quot;%1&quot;:</source>
        <translation>Nouveau nom de la catégorie «&#xa0;%1&#xa0;»&#xa0;:</translation>
    </message>
    <message>
        <source>Remove the category &quot;%1&quot; from the device? These files are deleted:
%2</source>
        <translation>Supprimer la catégorie «&#xa0;%1&#xa0;» de l&apos;appareil&#xa0;? Ces fichiers sont effacés&#xa0;:
%2</translation>
    </message>
</context>
<context>
    <name>quillmere::DeviceChoice</name>
    <message>
        <source>&amp;Device:</source>
        <translation>&amp;Appareil&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>A&amp;ctualiser</translation>
    </message>
    <message>
        <source>No device found</source>
        <translation>Aucun appareil trouvé</translation>
    </message>
    <message>
        <source>Connect the device by USB and refresh. Newer devices that sync only through MyDrive do not appear as a drive: save the list as a file and import it on the MyDrive web site instead.</source>
        <translation>Branchez l&apos;appareil en USB puis actualisez. Les appareils récents, qui se synchronisent uniquement par MyDrive, n&apos;apparaissent pas comme un lecteur&#xa0;: enregistrez alors la liste dans un fichier et importez-la sur le site web MyDrive.</translation>
    </message>
    <message>
        <source>%1 (map %2)</source>
        <translation>%1 (carte %2)</translation>
    </message>
</context>
<context>
    <name>quillmere::DeviceSaveDialog</name>
    <message>
        <source>Save to device</source>
        <translation>Enregistrer sur l&apos;appareil</translation>
    </message>
    <message>
        <source>&amp;Category:</source>
        <translation>&amp;Catégorie&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Icon:</source>
        <translation>&amp;Icône&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>The category &quot;%1&quot; exists on the device already:
%2
Replace it?</source>
        <translation>La catégorie «&#xa0;%1&#xa0;» existe déjà sur l&apos;appareil&#xa0;:
%2
La remplacer&#xa0;?</translation>
    </message>
    <message>
        <source>Removed, left by an earlier save that was interrupted:
%1</source>
        <translation>Supprimé, laissé par un enregistrement antérieur interrompu&#xa0;:
%1</translation>
    </message>
    <message>
        <source>Written to the device:
%1</source>
        <translation>Écrit sur l&apos;appareil&#xa0;:
%1</translation>
    </message>
    <message>
        <source>One category per &amp;layer</source>
        <translation>Une catégorie par ca&amp;lque</translation>
    </message>
    <message>
        <source>Each layer of the file becomes a category of its own, named after the layer and with the layer&apos;s icon.</source>
        <translation>Chaque calque du fichier devient une catégorie à part, nommée d&apos;après le calque et avec son icône.</translation>
    </message>
    <message>
        <source>The list has changed since it was opened, so its layers no longer match it. Open the file again to save it as one category per layer.</source>
        <translation>La liste a changé depuis son ouverture, ses calques ne lui correspondent donc plus. Rouvrez le fichier pour l&apos;enregistrer en une catégorie par calque.</translation>
    </message>
    <message>
        <source>Only a list opened from a file with several layers (the folders of a KML or KMZ file, a &quot;category&quot; column of a CSV file) can be saved as one category per layer.</source>
        <translation>Seule une liste ouverte depuis un fichier à plusieurs calques (les dossiers d&apos;un fichier KML ou KMZ, une colonne «&#xa0;category&#xa0;» d&apos;un fichier CSV) peut être enregistrée en une catégorie par calque.</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Catégorie</translation>
    </message>
    <message>
        <source>POIs</source>
        <translation>POI</translation>
    </message>
    <message>
        <source>These categories exist on the device already:
%1
Replace them?</source>
        <translation>Ces catégories existent déjà sur l&apos;appareil&#xa0;:
%1
Les remplacer&#xa0;?</translation>
    </message>
    <message>
        <source>Written to the device before that:
%1</source>
        <translation>Écrit sur l&apos;appareil auparavant&#xa0;:
%1</translation>
    </message>
</context>
<context>
    <name>quillmere::IconChoice</name>
    <message>
        <source>star</source>
        <translation>étoile</translation>
    </message>
    <message>
        <source>heart</source>
        <translation>cœur</translation>
    </message>
    <message>
        <source>home</source>
        <translation>maison</translation>
    </message>
    <message>
        <source>fuel</source>
        <translation>carburant</translation>
    </message>
    <message>
        <source>food</source>
        <translation>restauration</translation>
    </message>
    <message>
        <source>camera</source>
        <translation>caméra</translation>
    </message>
    <message>
        <source>parking</source>
        <translation>parking</translation>
    </message>
    <message>
        <source>flag</source>
        <translation>drapeau</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>&amp;Picture...</source>
        <translation>&amp;Image...</translation>
    </message>
    <message>
        <source>Icon picture</source>
        <translation>Image de l&apos;icône</translation>
    </message>
    <message>
        <source>Pictures|*.png;*.jpg;*.jpeg;*.svg;*.bmp|All files|*</source>
        <translation>Images|*.png;*.jpg;*.jpeg;*.svg;*.bmp|Tous les fichiers|*</translation>
    </message>
</context>
<context>
    <name>quillmere::MapIntegration</name>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Map</source>
        <translation>&amp;Carte</translation>
    </message>
    <message>
        <source>Show on map</source>
        <translation>Afficher sur la carte</translation>
    </message>
    <message>
        <source>The list&apos;s filter hides this row.</source>
        <translation>Le filtre de la liste masque cette ligne.</translation>
    </message>
</context>
<context>
    <name>quillmere::MapView</name>
    <message>
        <source>Favourites (backup)</source>
        <translation>Favoris (sauvegarde)</translation>
    </message>
    <message>
        <source>POI file</source>
        <translation>Fichier POI</translation>
    </message>
    <message>
        <source>Larger, with a dark rim: checked</source>
        <translation>Plus grand, cerclé de foncé&#xa0;: coché</translation>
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
        <translation>E</translation>
    </message>
    <message>
        <source>W</source>
        <translation>O</translation>
    </message>
</context>
<context>
    <name>quillmere::MapWindow</name>
    <message>
        <source>Map</source>
        <translation>Carte</translation>
    </message>
    <message>
        <source>Fit all</source>
        <translation>Tout afficher</translation>
    </message>
    <message>
        <source>Show all points (Home)</source>
        <translation>Afficher tous les points (Origine)</translation>
    </message>
    <message>
        <source>Fit checked</source>
        <translation>Afficher les cochés</translation>
    </message>
    <message>
        <source>Show the checked points</source>
        <translation>Afficher les points cochés</translation>
    </message>
    <message>
        <source>Shift+drag checks on:</source>
        <translation>Maj+glisser coche dans&#xa0;:</translation>
    </message>
    <message>
        <source>Favourites</source>
        <translation>Favoris</translation>
    </message>
    <message>
        <source>POI file</source>
        <translation>Fichier POI</translation>
    </message>
    <message>
        <source>Find places closer than N m...</source>
        <translation>Lieux à moins de N&#xa0;m…</translation>
    </message>
    <message>
        <source>Places with another within %1 m: %2</source>
        <translation>Lieux ayant un autre lieu à %1&#xa0;m ou moins&#xa0;: %2</translation>
    </message>
    <message>
        <source>Show OpenStreetMap tiles</source>
        <translation>Tuiles OpenStreetMap</translation>
    </message>
    <message>
        <source>Load map tiles from the Internet (OpenStreetMap); off, the map needs no network</source>
        <translation>Charger les tuiles de carte depuis Internet (OpenStreetMap)&#xa0;; désactivée, la carte n&apos;a pas besoin du réseau</translation>
    </message>
    <message>
        <source>Some map tiles could not be loaded (%1); the offline map shows there.</source>
        <translation>Certaines tuiles n&apos;ont pas pu être chargées (%1)&#xa0;; la carte hors ligne s&apos;affiche à leur place.</translation>
    </message>
</context>
<context>
    <name>quillmere::NearbyDialog</name>
    <message>
        <source>Find places closer than N m</source>
        <translation>Trouver les lieux à moins de N&#xa0;m</translation>
    </message>
    <message>
        <source>&amp;Distance:</source>
        <translation>&amp;Distance&#xa0;:</translation>
    </message>
    <message>
        <source> m</source>
        <translation>&#xa0;m</translation>
    </message>
    <message>
        <source>Checks exactly the places of the chosen side that have another place within this distance.</source>
        <translation>Coche exactement les lieux du côté choisi qui ont un autre lieu à cette distance ou moins.</translation>
    </message>
</context>
<context>
    <name>quillmere::NumberBox</name>
    <message>
        <source>Not a number. Use a point or a comma as the decimal mark, without thousands separators.</source>
        <translation>Ce n&apos;est pas un nombre. Utilisez le point ou la virgule comme séparateur décimal, sans séparateur de milliers.</translation>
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
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Ne pas enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>quillmere::TileLoader</name>
    <message>
        <source>HTTP status %1</source>
        <translation>statut HTTP %1</translation>
    </message>
</context>
<context>
    <name>quillmere::UndoTexts</name>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Édition</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Annuler&#xa0;: %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Rétablir&#xa0;: %1</translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>Ouvrir %1</translation>
    </message>
    <message>
        <source>Copy 1 POI</source>
        <translation>Copier 1 POI</translation>
    </message>
    <message>
        <source>Copy %1 POIs</source>
        <translation>Copier %1 POI</translation>
    </message>
    <message>
        <source>New POI list</source>
        <translation>Nouvelle liste de POI</translation>
    </message>
    <message>
        <source>Edit POI</source>
        <translation>Modifier le POI</translation>
    </message>
    <message>
        <source>Rename 1 POI</source>
        <translation>Renommer 1 POI</translation>
    </message>
    <message>
        <source>Rename %1 POIs</source>
        <translation>Renommer %1 POI</translation>
    </message>
    <message>
        <source>Delete 1 POI</source>
        <translation>Supprimer 1 POI</translation>
    </message>
    <message>
        <source>Delete %1 POIs</source>
        <translation>Supprimer %1 POI</translation>
    </message>
    <message>
        <source>Clear the POI list</source>
        <translation>Vider la liste de POI</translation>
    </message>
</context>
<context>
    <name>quillmere::VersionCheck</name>
    <message>
        <source>%1 (HTTP status %2)</source>
        <translation>%1 (statut HTTP %2)</translation>
    </message>
    <message>
        <source>Error transferring %1 - no answer within %2 seconds</source>
        <translation>Erreur lors du transfert de %1 – pas de réponse en %2 secondes</translation>
    </message>
</context>
</TS>
