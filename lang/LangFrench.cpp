// The French list: exactly the keys of the translator's template except
// "Latitude". Its help text names no route planner but the menu path inside
// MyDrive.
#include "lang/LangTable.h"

namespace quillmere {

namespace {

// Each element is one "key=value" line, which findLangValue() splits at the first "=". In
// "Name=Nom" that sign is at index 4, so the key is "Name" and the value starts at index 5. Keys
// are matched character for character: "Name" and "Name:" are separate entries, an "&" belongs to
// the key, and the spelling must stay that of the source list. Only a comma ends an element. The
// help text is many literals joined into one, so a comma between two of its pieces would cut the
// text short and leave the rest as a line without a key.
constexpr std::u16string_view kFrench[] = {
    u"Open &Dump=Ouvrir",
    u"&Copy to POI=Copier",
    u"Compare=Comparer",
    u"Appearance=Date",
    u"Name=Nom",
    u"Sort by:=Trier par:",
    u"Open &POI File=Ouvrir",
    u"Delete POIs=Supprimer",
    u"Clear POIs=Supprimer liste",
    u"rsCreatePOI=Aucun POI existant. Créer un fichier de POIs?",
    u"rsCopyPOIs=Voulez-vous copier les favoris sélectionnés dans la liste des POIs?",
    u"rsClearPOIs=Voulez-vous supprimer tous les POIs?",
    u"rsDeletePOIs=Voulez-vous supprimer tous les POIs sélectionnés?",
    u"rsDamaged=Le fichier est corrompu certains caractères peuvent manquer.",
    u"rsNoPOISave=Il n'y a pas de POIs à sauvegarder.",
    u"rsOpenPOI=Voulez-vous ouvrir un autre fichier de POIs?",
    u"Name:=Nom:",
    u"Longitude:=Longitude:",
    u"ID:=ID:",
    u"&OK=&OK",
    u"&Cancel=&Cancel",
    u"rsEditPOICaption=Editer",
    // One line of mark-up; split here one paragraph per source line.
    u"rsReadmeText="
    u"<P><B>Aide rapide</B></P>"
    u"<P> </P>"
    u"<P>Quillmere transforme les favoris de votre compte TomTom MyDrive en fichiers de POIs. Téléchargez "
    u"d'abord vos données MyDrive par le menu PARAMETRES/MYDRIVE/Télécharger vos données MyDrive. Le "
    u"fichier téléchargé, xxxMyDrive.json.gz, remplit la colonne de gauche, et tout ou partie de ses "
    u"entrées peut ensuite être copié dans des fichiers .ov2. Un fichier de POIs .ov2 existant peut aussi "
    u"être ouvert dans la colonne de droite et modifié.</P>"
    u"<P> </P>"
    u"<P><B>Utilisation des boutons</B></P>"
    u"<P> </P>"
    u"<P><B>• Ouvrir</B> Ouvre un fichier MyDrive téléchargé ou un fichier de POIs.</P>"
    u"<P><B>• Trier par Date</B> Trie la liste dans l'ordre du fichier.</P>"
    u"<P><B>• Trier par Nom</B> Trie la liste par nom.</P>"
    u"<P><B>• Coche globale active</B> Coche toutes les entrées de la liste.</P>"
    u"<P><B>• Coche globale inactive</B> Décoche toutes les entrées de la liste.</P>"
    u"<P><B>• Comparer</B> Compare les deux listes et ne laisse cochées que les entrées absentes de la "
    u"liste des POIs.</P>"
    u"<P><B>• Copier</B> Copie les entrées cochées dans la liste des POIs; si aucun fichier de POIs n'est "
    u"ouvert, une liste vide peut être créée.</P>"
    u"<P><B>• Ouvrir</B> Ouvre un fichier de POIs.</P>"
    u"<P><B>• Supprimer</B> Supprime les POIs cochés.</P>"
    u"<P><B>• Sauvegarder</B> Sauvegarde la liste des POIs, aussi sous un autre nom.</P>"
    u"<P><B>• Supprimer</B> Vide la liste des POIs; ensuite aucun fichier de POIs n'est plus ouvert.</P>"
    u"<P><B>• Editer</B> Avec un seul POI coché, tous ses détails peuvent être modifiés; avec plusieurs "
    u"POIs cochés, leurs noms.</P>"
    u"<P> </P>"
    u"<P><B>Raccourcis pour le fichier d'entrée (liste de gauche)</B></P>"
    u"<P> </P>"
    u"<P><B>• F5</B> Copier</P>"
    u"<P><B>• o</B> Ouvrir</P>"
    u"<P><B>• c</B> Copier</P>"
    u"<P> </P>"
    u"<P><B>Raccourcis pour les POIs (liste de droite) </B></P>"
    u"<P> </P>"
    u"<P><B>• o</B> Ouvrir</P>"
    u"<P><B>• s</B> Sauvegarder</P>"
    u"<P><P><B>• Del</B> Supprimer</P>",
    u"mAbout=Aide",
    u"mHelp=Aide",
    u"mInfo=Info",
    u"Enter the translation Text in the following field. Use a * as placeholder for the old name."
    u"=Utiliser la ligne ci-dessous pour modifier tous les champs simultanément. Utiliser * pour "
    u"représenter le Nom d'origine.",
    u"rsChangeNameCaption=Modification des Noms en bloc",
    u"Save POIs=Sauvegarder",
    u"Edit POIs=Editer",
    u"Latitude:=Latitude:",
    u"rsUnknownExt=L'extension du fichier est inconnue. Les POIs ne sont pas sauvegardés.",
    u"rsUnknwonExtLoad=L'extension du fichier est inconnue. Les POIs ne sont pas chargés.",
    u"rsNewVersionAvailable=Nouvelle version disponible sur le site du projet.",
    u"rsAlreadyNewest=Vous disposez de la dernière version.",
    u"Eintrag hinzufügen=Ajouter un item",
    u"Untergeordneten Eintrag hinzufügen=Ajouter un sous-item",
    u"Löschen=Supprimer",
    u"mCheck=Rechercher une mise à jour",
};

} // namespace

// Gives builtInLangLists() the lines it files under "fr"; the array has internal linkage, so other
// files reach it through this function. The order is that of the array, and findLangValue() takes
// the first line whose key fits, so a second line with the same key would not be reached. A key
// without a line gives no value rather than a near match: "Latitude" finds nothing here, although
// "Latitude:" does.
std::span<const std::u16string_view> frenchLines()
{
    // The span takes its length from the array type, so adding or removing a line above needs no
    // count changed here. Nothing is copied: the array and its literals have static storage, so
    // the span and the views in it stay valid for the whole run.
    return kFrench;
}

} // namespace quillmere
