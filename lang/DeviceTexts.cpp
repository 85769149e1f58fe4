// The device texts in German and French. German quotes „so“, French
// « ainsi » with non-breaking spaces, which French also puts before a colon.
#include "lang/DeviceTexts.h"

namespace quillmere {

namespace {

// Each row holds the context, the English source text, the German and the French. The first two
// form the key and must match the tr() call to the character: "Save to device…" has a single
// ellipsis character, "&Picture..." three dots. Translations keep the placeholders, the line
// breaks and the bars between filter names and patterns. "not a valid SVG file" starts in lower
// case because it fills %2 of "Cannot read", giving "„a.svg“ kann nicht als Bild gelesen werden:
// keine gültige SVG-Datei". In "%1 Nothing on the device was changed." a new sentence follows %1,
// so the text put there must bring its own full stop.
constexpr OwnText kDeviceTexts[] = {
    // The main window's "Device" menu (tr() in TMain), which opens the dialog.
    {"TMain", "&Device",
     u"&Gerät",
     u"&Appareil"},
    {"TMain", "Save to device…",
     u"Auf dem Gerät speichern…",
     u"Enregistrer sur l'appareil…"},
    {"TMain", "The POI list is empty.",
     u"Die POI-Liste ist leer.",
     u"La liste de POI est vide."},

    // The dialog.
    {"quillmere::DeviceSaveDialog", "Save to device",
     u"Auf dem Gerät speichern",
     u"Enregistrer sur l'appareil"},
    {"quillmere::DeviceSaveDialog", "&Device:",
     u"&Gerät:",
     u"&Appareil\u00A0:"},
    {"quillmere::DeviceSaveDialog", "&Refresh",
     u"A&ktualisieren",
     u"A&ctualiser"},
    {"quillmere::DeviceSaveDialog", "No device found",
     u"Kein Gerät gefunden",
     u"Aucun appareil trouvé"},
    {"quillmere::DeviceSaveDialog",
     "Connect the device by USB and refresh. Newer devices that sync only through MyDrive do not appear as a "
     "drive: save the list as a file and import it on the MyDrive web site instead.",
     u"Schließen Sie das Gerät per USB an und aktualisieren Sie. Neuere Geräte, die nur über MyDrive "
     u"synchronisieren, erscheinen nicht als Laufwerk: Speichern Sie die Liste dann als Datei und importieren "
     u"Sie sie auf der MyDrive-Website.",
     u"Branchez l'appareil en USB puis actualisez. Les appareils récents, qui se synchronisent uniquement par "
     u"MyDrive, n'apparaissent pas comme un lecteur\u00A0: enregistrez alors la liste dans un fichier et "
     u"importez-la sur le site web MyDrive."},
    {"quillmere::DeviceSaveDialog", "&Category:",
     u"&Kategorie:",
     u"&Catégorie\u00A0:"},
    {"quillmere::DeviceSaveDialog", "&Icon:",
     u"&Symbol:",
     u"&Icône\u00A0:"},
    {"quillmere::DeviceSaveDialog", "None",
     u"Keines",
     u"Aucune"},
    {"quillmere::DeviceSaveDialog", "&Picture...",
     u"&Bild...",
     u"&Image..."},
    {"quillmere::DeviceSaveDialog", "&Save",
     u"&Speichern",
     u"&Enregistrer"},
    {"quillmere::DeviceSaveDialog", "%1 (map %2)",
     u"%1 (Karte %2)",
     u"%1 (carte %2)"},
    {"quillmere::DeviceSaveDialog", "Icon picture",
     u"Bild für das Symbol",
     u"Image de l'icône"},
    {"quillmere::DeviceSaveDialog", "Pictures|*.png;*.jpg;*.jpeg;*.svg;*.bmp|All files|*",
     u"Bilder|*.png;*.jpg;*.jpeg;*.svg;*.bmp|Alle Dateien|*",
     u"Images|*.png;*.jpg;*.jpeg;*.svg;*.bmp|Tous les fichiers|*"},
    {"quillmere::DeviceSaveDialog", "The category \"%1\" exists on the device already:\n%2\nReplace it?",
     u"Die Kategorie „%1“ ist auf dem Gerät schon vorhanden:\n%2\nErsetzen?",
     u"La catégorie «\u00A0%1\u00A0» existe déjà sur l'appareil\u00A0:\n%2\nLa remplacer\u00A0?"},
    {"quillmere::DeviceSaveDialog", "Removed, left by an earlier save that was interrupted:\n%1",
     u"Entfernt, von einem früheren, abgebrochenen Speichern übrig:\n%1",
     u"Supprimé, laissé par un enregistrement antérieur interrompu\u00A0:\n%1"},
    {"quillmere::DeviceSaveDialog", "Written to the device:\n%1",
     u"Auf das Gerät geschrieben:\n%1",
     u"Écrit sur l'appareil\u00A0:\n%1"},

    // Category names, icons and categories (core, icon library).
    {"Quillmere", "The category name is empty.",
     u"Der Kategoriename ist leer.",
     u"Le nom de catégorie est vide."},
    {"Quillmere", "\"%1\" cannot be a category name.",
     u"„%1“ kann kein Kategoriename sein.",
     u"«\u00A0%1\u00A0» ne peut pas être un nom de catégorie."},
    {"Quillmere",
     "The category name \"%1\" may hold only ASCII letters, digits, blanks and punctuation other than "
     "<>:\"/\\|?*.",
     u"Der Kategoriename „%1“ darf nur ASCII-Buchstaben, Ziffern, Leerzeichen und andere Satzzeichen als "
     u"<>:\"/\\|?* enthalten.",
     u"Le nom de catégorie «\u00A0%1\u00A0» ne peut contenir que des lettres ASCII, des chiffres, des espaces "
     u"et une ponctuation autre que <>:\"/\\|?*."},
    {"Quillmere", "The category name \"%1\" must not end in a dot or a blank.",
     u"Der Kategoriename „%1“ darf nicht auf einen Punkt oder ein Leerzeichen enden.",
     u"Le nom de catégorie «\u00A0%1\u00A0» ne doit pas finir par un point ou une espace."},
    {"Quillmere", "The category name \"%1\" is too long: a device takes at most %2 characters.",
     u"Der Kategoriename „%1“ ist zu lang: Ein Gerät nimmt höchstens %2 Zeichen.",
     u"Le nom de catégorie «\u00A0%1\u00A0» est trop long\u00A0: un appareil en accepte au plus %2 caractères."},
    {"Quillmere", "\"%1\" cannot be a category name: Windows keeps it for a device.",
     u"„%1“ kann kein Kategoriename sein: Windows hält den Namen für ein Gerät frei.",
     u"«\u00A0%1\u00A0» ne peut pas être un nom de catégorie\u00A0: Windows le réserve à un périphérique."},
    {"Quillmere", "%1 Nothing on the device was changed.",
     u"%1 Auf dem Gerät wurde nichts geändert.",
     u"%1 Rien n'a été modifié sur l'appareil."},
    {"Quillmere", "%1 Only the icon \"%2\" was written; \"%3\" was not.",
     u"%1 Nur das Symbol „%2“ wurde geschrieben, „%3“ nicht.",
     u"%1 Seule l'icône «\u00A0%2\u00A0» a été écrite, «\u00A0%3\u00A0» ne l'a pas été."},
    {"Quillmere", "The category \"%1\" exists already: \"%2\".",
     u"Die Kategorie „%1“ ist schon vorhanden: „%2“.",
     u"La catégorie «\u00A0%1\u00A0» existe déjà\u00A0: «\u00A0%2\u00A0»."},
    {"Quillmere", "Cannot read \"%1\" as a picture: %2",
     u"„%1“ kann nicht als Bild gelesen werden: %2",
     u"Impossible de lire «\u00A0%1\u00A0» comme image\u00A0: %2"},
    {"Quillmere", "not a valid SVG file",
     u"keine gültige SVG-Datei",
     u"fichier SVG non valide"},
};

} // namespace

// The span refers to the constant array itself, which lives as long as the program, so callers may
// keep it and the string views in it without copying. Its length comes from the array, so a new
// row needs no count changed elsewhere. The two TMain rows share their context with the control
// texts: ControlTranslator takes contexts such as "TMain" as its own, but returns a null string
// for a key its table lacks, and Qt then asks the other installed translators. A TMain text that
// also stood in the language table could therefore be answered from there instead.
std::span<const OwnText> DeviceTexts() { return kDeviceTexts; }

} // namespace quillmere
